/*
 * Drives CFrontPanelKeys with the down, up and click calls a panel would cause and watches the
 * panel's mode and value, the host's targets and the station record. A test registers a station,
 * opens the view kind, puts the station on a panel and then presses keys. Label pauses and long
 * presses end by timers, so SpinUntil waits for a condition while the test goes on. The host
 * reports which station and unit a panel shows, and the record supplies the value and keeps the
 * demand choice.
 */
#include "MonitorTestKit.h"

#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "monitor/CFrontPanelKeys.h"
#include "platform/CVeltrameter1.h"
#include "monitor/PanelValueText.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

// The keys of the panels, run against real front-panel controls: labels stay
// without blocking the window, events wait for a pause, long presses are
// timed, and the demand-log choice goes into the station table.

namespace {

using ST = StationType::Code;
constexpr int kFaceQZ2ESmall = 5;
constexpr int kFaceQZ3T = 4;
constexpr int kFaceQZ5P = 6;
// Key numbers belong to a face: 2 is SHIFT on the QZ2E and QZ3T faces but ITEM on the QZ5P.
constexpr int kShift = 2;
constexpr int kItem = 2;   // QZ5P
constexpr int kMode = 0;   // QZ5P
constexpr int kRight = 7;  // QZ2E
constexpr int kSlots = 4;

// A view of four panels whose stations and units the test sets.
class FakeHost : public IPanelKeysHost
{
public:
    Target TargetOf(int panel) const override { return targets[static_cast<std::size_t>(panel)]; }
    bool OwnsDemandSlot(int panel) const override { return panel == demandPanel || demandPanel < 0; }
    // Stands in for the view's own reaction to a unit change: the target gets the new unit
    // together with its kind, which the next key is judged by.
    void SetPanelUnit(int panel, int unit) override
    {
        targets[static_cast<std::size_t>(panel)].unit = unit;
        targets[static_cast<std::size_t>(panel)].unitKind = unitKinds[static_cast<std::size_t>(unit)];
    }

    std::array<Target, kSlots> targets{};
    // Indexed by unit, not by panel, and separate from the station record, so a test that changes
    // units has to fill in both alike.
    std::array<int, 8> unitKinds{};
    int demandPanel = -1;  // -1: every panel owns the slot (group view)
};

class FrontPanelKeys : public ::testing::Test
{
protected:
    // Must run before Show, which sets faces and modes on controls that are created here.
    void Open(MonitorKind kind)
    {
        keys = std::make_unique<CFrontPanelKeys>(kind, app, host);
        for (int i = 0; i < kSlots; ++i) {
            ASSERT_TRUE(panels[static_cast<std::size_t>(i)].Create(QStringLiteral("panel%1").arg(i), QRect(), &window));
            keys->AddPanel(i, panels[static_cast<std::size_t>(i)]);
        }
    }

    // Letter n of units becomes the kind of unit n; units without a letter keep the kind of a
    // fresh record.
    void Station(int station, int type, const QString& units = QString())
    {
        StationRecord& record = app.m_stationTable.Record(station, 0);
        record.registered = true;
        record.type = type;
        for (int u = 0; u < units.size(); ++u)
            record.unitKind[static_cast<std::size_t>(u)] = units[u].unicode();
    }

    // Call Station first: the unit kind given to the host is copied from the record at this moment
    // and does not follow later changes.
    void Show(int panel, int station, int face, int mode, int unit = 0)
    {
        CVeltrameter1& p = panels[static_cast<std::size_t>(panel)];
        p.SetVeltraType(face);
        p.SetModeOfFace(face, mode);
        const int kind = app.m_stationTable.Record(station, 0).unitKind[static_cast<std::size_t>(unit)];
        host.targets[static_cast<std::size_t>(panel)] = {station, unit, kind};
    }

    QString ValueOf(int panel) { return PanelValue(panels[static_cast<std::size_t>(panel)]); }
    int ModeOf(int panel, int face) { return static_cast<int>(panels[static_cast<std::size_t>(panel)].GetModeOfFace(face)); }

    // The text the panel shows once its value follows the record.
    QString RecordText(int panel, int station)
    {
        CVeltrameter1& p = panels[static_cast<std::size_t>(panel)];
        const int face = static_cast<int>(p.GetVeltraType());
        const StationRecord& record = app.m_stationTable.Record(station, 0);
        return PanelValueText(face, static_cast<int>(p.GetModeOfFace(face)), record, record)->value;
    }

    COrdovaApp app;
    FakeHost host;
    QWidget window;
    std::array<CVeltrameter1, kSlots> panels;
    // Declared after app, host and panels, so it is destroyed before them and never outlives what
    // it was given.
    std::unique_ptr<CFrontPanelKeys> keys;
    ControlFactoryScope factory;
};

} // namespace

TEST_F(FrontPanelKeys, LabelStaysForItsPauseWhileTheWindowGoesOnAndTheValueFollows)
{
    Station(5, ST::QZ2E);
    app.m_stationTable.Record(5, 0).demandSetR = 5.55;
    // A leftover day offset, which has to be back at 0 as soon as the click returns.
    app.m_stationTable.Record(5, 0).demandView.index[1] = 9;
    Open(MonitorKind::Group);
    Show(0, 5, kFaceQZ2ESmall, 1002);

    keys->OnBtnClick(0, kShift);
    // The click returns with the label on the panel.
    EXPECT_EQ(ValueOf(0), QStringLiteral("SEt.r        "));
    EXPECT_EQ(ModeOf(0, kFaceQZ2ESmall), 1003);
    EXPECT_TRUE(keys->IsPaused(0));
    EXPECT_EQ(app.m_stationTable.Record(5, 0).demandView.index[1], 0);

    bool ranDuringPause = false;
    // The timer runs in the event loop. If the click blocked for the length of the label, this
    // would fire only afterwards and find the pause over; it also means the pause must last longer
    // than 100 ms.
    QTimer::singleShot(100, [&] { ranDuringPause = keys->IsPaused(0); });
    ASSERT_TRUE(SpinUntil([&] { return !keys->IsPaused(0); }));
    EXPECT_TRUE(ranDuringPause);
    EXPECT_EQ(ValueOf(0), QStringLiteral("5.5    "));
    // Slot 1 of demandView belongs to the group view and slot 0 to the one-station view, whichever
    // panel is used: here panel 0 writes slot 1, further down panel 1 writes slot 0.
    EXPECT_EQ(app.m_stationTable.Record(5, 0).demandView.kind[1], 1003);
}

TEST_F(FrontPanelKeys, ClicksDuringAPauseRunAfterItInTheirOrder)
{
    Station(5, ST::QZ2E);
    app.m_stationTable.Record(5, 0).demandTarget = 4.25;
    Open(MonitorKind::Group);
    Show(0, 5, kFaceQZ2ESmall, 1002);

    keys->OnBtnClick(0, kShift);  // SV → SET.R, with its label
    keys->OnBtnClick(0, kShift);  // then back to the demand screen left last
    // Still 1003: the second click is held back and changes neither mode nor label until the first
    // label has had its time.
    EXPECT_EQ(ModeOf(0, kFaceQZ2ESmall), 1003);
    ASSERT_TRUE(SpinUntil([&] { return ValueOf(0) == QStringLiteral("SV          "); }));
    EXPECT_EQ(ModeOf(0, kFaceQZ2ESmall), 1002);
    // The second click has a pause of its own for the SV label, and only after that does the value
    // 4.25 appear.
    ASSERT_TRUE(SpinUntil([&] { return !keys->IsPausing(); }));
    EXPECT_EQ(ValueOf(0), QStringLiteral("4.25    "));
    EXPECT_EQ(app.m_stationTable.Record(5, 0).demandView.kind[1], 1002);
}

TEST_F(FrontPanelKeys, OnlyTheDemandPanelChoosesTheDemandLogOfTheOneStationView)
{
    Station(5, ST::QZ2E);
    // A reference into the table, so it shows what the key handler writes.
    DemandSlots& demand = app.m_stationTable.Record(5, 0).demandView;
    demand.kind[0] = 1004;
    demand.index[0] = 3;
    host.demandPanel = 1;
    Open(MonitorKind::OneStation);
    Show(0, 5, kFaceQZ2ESmall, 1);
    Show(1, 5, kFaceQZ2ESmall, 1004);

    keys->OnBtnClick(0, kShift);  // the energy panel
    EXPECT_EQ(ModeOf(0, kFaceQZ2ESmall), 2);
    EXPECT_EQ(demand.kind[0], 1004);
    EXPECT_EQ(demand.index[0], 3);
    // A key on a panel that does not own the demand slot must not ask for an early update either.
    EXPECT_FALSE(app.m_monitorUpdateNow);

    keys->OnBtnClick(1, kRight);  // a day further back on the demand panel
    EXPECT_EQ(demand.kind[0], 1004);
    EXPECT_EQ(demand.index[0], 4);
    EXPECT_TRUE(app.m_monitorUpdateNow);
    // Each view kind has its own update flag, and only the one of the view in use is raised.
    EXPECT_FALSE(app.m_groupMonitorUpdateNow);
}

TEST_F(FrontPanelKeys, LongPressOfItemStepsThePhaseAndSwallowsTheClickThatEndsIt)
{
    Station(7, ST::QZ5P, QStringLiteral("B"));
    app.m_stationTable.Record(7, 0).syst = 0;
    Open(MonitorKind::OneStation);
    Show(1, 7, kFaceQZ5P, 19);

    keys->OnBtnDown(1, kItem);
    EXPECT_TRUE(keys->IsTimingLongPress());
    EXPECT_EQ(ModeOf(1, kFaceQZ5P), 19);
    // The step from 19 to 20 happens when the time runs out, while the key is still down, not on
    // release.
    ASSERT_TRUE(SpinUntil([&] { return !keys->IsTimingLongPress(); }));
    EXPECT_EQ(ModeOf(1, kFaceQZ5P), 20);
    keys->OnBtnUp(1, kItem);
    // A click still follows the release of a long press; if it counted, the mode would move on a
    // second time.
    keys->OnBtnClick(1, kItem);
    EXPECT_EQ(ModeOf(1, kFaceQZ5P), 20);

    // A short press is a click.
    Show(0, 7, kFaceQZ5P, 4);
    keys->OnBtnDown(0, kItem);
    // The release comes before the time is up, which ends the timing and lets the click below act:
    // 4 goes to 7.
    keys->OnBtnUp(0, kItem);
    keys->OnBtnClick(0, kItem);
    EXPECT_EQ(ModeOf(0, kFaceQZ5P), 7);
}

TEST_F(FrontPanelKeys, LongPressOfModeMovesAGroupSlotToTheNextUnit)
{
    Station(7, ST::QZ5P, QStringLiteral("BBBBBBBC"));
    // Repeats the letters of the station above, because SetPanelUnit takes the kind from here.
    host.unitKinds = {'B', 'B', 'B', 'B', 'B', 'B', 'B', 'C'};
    Open(MonitorKind::Group);
    Show(2, 7, kFaceQZ5P, 4, 6);

    keys->OnBtnDown(2, kMode);
    ASSERT_TRUE(SpinUntil([&] { return host.targets[2].unit == 7; }));
    EXPECT_EQ(panels[2].GetControl()->property("UnitNo").toInt(), 7);
    EXPECT_EQ(ModeOf(2, kFaceQZ5P), 46);  // an analog unit starts on its channel 0
    keys->OnBtnUp(2, kMode);
    keys->OnBtnClick(2, kMode);  // swallowed
    EXPECT_EQ(ModeOf(2, kFaceQZ5P), 46);

    keys->OnBtnDown(2, kMode);
    // After unit 7 comes unit 0, and with a B unit again the mode goes from 46 back to 4.
    ASSERT_TRUE(SpinUntil([&] { return host.targets[2].unit == 0; }));
    keys->OnBtnUp(2, kMode);
    EXPECT_EQ(ModeOf(2, kFaceQZ5P), 4);
}

TEST_F(FrontPanelKeys, LongPressOnAQZ3TSlotOnlySwallowsTheNextClick)
{
    Station(6, ST::QZ3T);
    Open(MonitorKind::Group);
    Show(0, 6, kFaceQZ3T, 5);
    keys->OnBtnDown(0, kShift);
    ASSERT_TRUE(SpinUntil([&] { return !keys->IsTimingLongPress(); }));
    keys->OnBtnUp(0, kShift);
    keys->OnBtnClick(0, kShift);
    EXPECT_EQ(ModeOf(0, kFaceQZ3T), 5);
    // Only one click is swallowed, so this one acts and moves the mode from 5 to 6.
    keys->OnBtnClick(0, kShift);
    EXPECT_EQ(ModeOf(0, kFaceQZ3T), 6);
}

TEST_F(FrontPanelKeys, EmptySlotIgnoresEveryKey)
{
    Open(MonitorKind::Group);
    // The panel is set up directly and not through Show, which would give the slot a station.
    panels[3].SetVeltraType(kFaceQZ3T);
    panels[3].SetQZ3TMode(5);
    // A refresh or a label would overwrite this text, so finding it unchanged proves that no key
    // reached the display.
    panels[3].SetValue(QStringLiteral("x"));
    for (int key = 0; key < 5; ++key) {
        keys->OnBtnDown(3, key);
        keys->OnBtnUp(3, key);
        keys->OnBtnClick(3, key);
    }
    EXPECT_EQ(ModeOf(3, kFaceQZ3T), 5);
    EXPECT_EQ(ValueOf(3), QStringLiteral("x"));
    EXPECT_FALSE(keys->IsPausing());
}

TEST_F(FrontPanelKeys, ClickRefreshesThePanelFromTheRecord)
{
    Station(3, ST::QZ9H);
    app.m_stationTable.Record(3, 0).current = {10.25, 20.5, 0};
    Open(MonitorKind::Group);
    Show(0, 3, 2, 3);
    keys->OnBtnClick(0, 3);  // SHIFT: L1 → L2
    EXPECT_EQ(ValueOf(0), QStringLiteral("20.5"));
    // The panel must agree with PanelValueText, so the display after a click and the text made
    // from the record cannot drift apart.
    EXPECT_EQ(ValueOf(0), RecordText(0, 3));
}
