/*
 * Works the one-station view, the group view and the connection-status window through their
 * handlers and controls, and compares what they show with the station records. A polling test adds
 * simulated meters to a MeterRig, picks TCP or a pty, calls Start, opens a view and calls
 * OnStartStop, then spins until panels and records agree. The expected text is computed from the
 * records by PanelValueText, so no reading is written down here. Tests that need no polls use a
 * bare COrdovaApp with a ControlFactoryScope and fill in the records themselves.
 */
#include "MonitorTestKit.h"
#include "app/BoxAnswer.h"
#include "comm/CommLinks.h"

#include "model/CodeSpaces.h"
#include "model/SettingItem.h"
#include "model/SettingRequest.h"
#include "monitor/CConnMonitorDlg.h"
#include "monitor/CFrmGMonitorView.h"
#include "monitor/CVeltraMeterView.h"
#include "monitor/MonitorLayouts.h"
#include "monitor/MonitorViewHelpers.h"
#include "monitor/PanelValueText.h"
#include "monitor/QZ5PModeTables.h"
#include "platform/CCommChannel.h"
#include "platform/CControlHost.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/MsgBoxTypes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>

// The monitor views offscreen, against the polling engine and the meter
// simulator.

using metersim::Model;
using ST = StationType::Code;

namespace {

constexpr int kDispIdQZ2EMode = 1745027103;
constexpr int kUnitCombo = 2137;
constexpr int kGroupCombo = 1860;
const QSize kViewSize(1200, 1000);

// The view works on a context that points into the rig, so the rig must outlive the view. The
// tests declare the rig first, and the view is then destroyed before it.
std::unique_ptr<CVeltraMeterView> OpenMonitor(MeterRig& rig)
{
    auto view = std::make_unique<CVeltraMeterView>(rig.Context());
    view->resize(kViewSize);
    view->show();
    return view;
}

std::unique_ptr<CFrmGMonitorView> OpenGroupMonitor(MonitorViewContext context)
{
    auto view = std::make_unique<CFrmGMonitorView>(context);
    view->resize(kViewSize);
    view->show();
    return view;
}

// Whether a panel shows the text of its face and screen for the records.
bool ShowsRecord(CVeltrameter1& panel, const StationRecord& main, const StationRecord& unit)
{
    const int face = static_cast<int>(panel.GetVeltraType());
    // Face and mode are asked of the panel itself, so the check follows whatever screen the panel
    // is on at the moment.
    const std::optional<PanelText> text =
        PanelValueText(face, static_cast<int>(panel.GetModeOfFace(face)), main, unit);
    // A screen that has no text for these records counts as shown; callers that need a real value
    // check for one themselves.
    return !text || PanelValue(panel) == text->value;
}

// Every panel of the monitor's layout shows what the station's last poll gave.
bool MonitorShowsItsStation(CVeltraMeterView& view, MeterRig& rig)
{
    const StationRecord main = rig.Record(view.Station());
    if (main.connState != ConnState::Connected)
        return false;
    // Only a QZ5P has further units. For the other models unit 0 makes both records the same one.
    const int unit = main.type == ST::QZ5P ? view.Unit() : 0;
    const StationRecord unitRecord = rig.Record(view.Station(), unit);
    const LayoutSpec& spec = LayoutOf(view.Layout());
    for (std::size_t i = 0; i < spec.panels.size(); ++i)
        if (!ShowsRecord(view.Panel(static_cast<int>(i)), main, unitRecord))
            return false;
    // A record still full of zeros would match panels that show zeros, so a first panel showing
    // "0" is not taken as proof of a poll.
    return PanelValue(view.Panel(0)) != QStringLiteral("0");
}

// A slot shows the station's unit 0, hence the same record twice. The value must also be
// non-empty, because ShowsRecord accepts a screen without a text.
bool SlotShowsItsStation(CFrmGMonitorView& view, MeterRig& rig, int slot)
{
    const int station = view.SlotStation(slot);
    const StationRecord main = rig.Record(station);
    return main.connState == ConnState::Connected && ShowsRecord(view.Panel(slot), main, main)
           && !PanelValue(view.Panel(slot)).isEmpty();
}

// The slots must all agree in one pass; a slot that was right in an earlier pass counts for
// nothing.
bool SlotsShowTheirStations(CFrmGMonitorView& view, MeterRig& rig, int count)
{
    for (int slot = 0; slot < count; ++slot)
        if (!SlotShowsItsStation(view, rig, slot))
            return false;
    return true;
}

// The distinct colours of a part of a picture: a lit face has many.
int ColoursIn(const QImage& image, const QRect& area)
{
    QSet<QRgb> colours;
    // The bottom and right of a QRect are the last pixels inside it, so both loops include them.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

QImage Screenshot(QWidget& window, const QString& name)
{
    const QImage image = window.grab().toImage();
    // Saving an image does not create its directory, so the path is made first.
    QDir().mkpath(QStringLiteral(ORDOVA_MONITOR_SCREENS_DIR));
    image.save(QDir(QStringLiteral(ORDOVA_MONITOR_SCREENS_DIR)).filePath(name));
    return image;
}

QRect ControlArea(CVeltrameter1& panel)
{
    // The geometry is relative to the parent widget, so it fits a picture of the view in which the
    // control lies directly.
    return panel.GetControl()->geometry();
}

// The picture of a control that was online when it was given the panel's
// face, screen and value: the panel with its labels lit.
QImage LitPicture(CVeltrameter1& panel)
{
    CVeltrameter1 reference;
    QWidget host;
    // The reference gets the size of the real control, since images of different sizes never
    // compare equal. If it cannot be created, the empty image matches no grabbed panel and the
    // comparison fails.
    if (!reference.Create(QStringLiteral("reference"), QRect(QPoint(0, 0), panel.GetControl()->size()), &host))
        return {};
    const int face = static_cast<int>(panel.GetVeltraType());
    reference.SetVeltraType(face);
    reference.SetOnline(true);
    // The unit properties are copied too, so that they cannot be what makes the two pictures
    // differ.
    reference.SetUnitNo(static_cast<short>(panel.GetControl()->property("UnitNo").toInt()));
    reference.SetUnit(static_cast<short>(panel.GetControl()->property("Unit").toInt()));
    reference.SetModeOfFace(face, panel.GetModeOfFace(face));
    reference.SetValue(PanelValue(panel));
    return reference.GetControl()->grab().toImage();
}

// The faces whose lamps blink repaint them with every blink; the others only
// when a screen is put.
bool BlinksItsLamps(Model model)
{
    return model == Model::QZ9H || model == Model::QZ2E;
}

// One model to run the parameterized test on. Each letter in units adds a unit after the main one,
// so "BCD" makes unit 1 a 'B', unit 2 a 'C' and unit 3 a 'D'.
struct ModelCase
{
    const char* name;
    Model model;
    QByteArray units;
    PanelLayout layout;
};

// Lets a failing case be printed by its name instead of as the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ModelCase& c)
{
    return out << c.name;
}

const ModelCase kModels[] = {
    {"QZ6C", Model::QZ6C, {}, PanelLayout::QZ6CPower},
    {"QZ6CPulse", Model::QZ6CPulse, {}, PanelLayout::QZ6CPulse},
    {"QZ6D", Model::QZ6D, {}, PanelLayout::QZ6D},
    {"QZ9H", Model::QZ9H, {}, PanelLayout::QZ9H},
    {"QZ2E", Model::QZ2E, {}, PanelLayout::QZ2ESmall},
    {"QZ3T", Model::QZ3T, {}, PanelLayout::QZ3T},
    {"QZ5P", Model::QZ5P, "BCD", PanelLayout::QZ5PPower},
};

class MonitorOfModel : public ::testing::TestWithParam<ModelCase>
{
};

} // namespace

TEST_P(MonitorOfModel, ShowsTheModelsScreensWithTheValuesOfTheLastPoll)
{
    const ModelCase& c = GetParam();
    MeterRig rig;
    rig.AddMeter(7, c.model, c.units);
    rig.UseTcp();
    rig.Start();
    auto view = OpenMonitor(rig);
    // The test chooses no station: the view opens on the one that is registered, and takes its
    // layout before any poll has run.
    ASSERT_EQ(view->Station(), 7);
    ASSERT_EQ(view->Layout(), c.layout);

    view->OnStartStop();
    ASSERT_TRUE(view->IsRunning());
    ASSERT_TRUE(SpinUntil([&] { return MonitorShowsItsStation(*view, rig); }));
    // The layout is checked again because the answers of the meter, which have arrived by now,
    // must not have changed it.
    EXPECT_EQ(view->Layout(), c.layout);
    const LayoutSpec& spec = LayoutOf(c.layout);
    for (std::size_t i = 0; i < spec.panels.size(); ++i) {
        CVeltrameter1& panel = view->Panel(static_cast<int>(i));
        EXPECT_EQ(panel.GetVeltraType(), spec.face) << i;
        EXPECT_TRUE(panel.GetControl()->isVisible()) << i;
        EXPECT_TRUE(panel.GetControl()->property("Online").toBool()) << i;
    }
    // A QZ5P panel's screen follows the wiring of its unit.
    const int firstMode = c.model == Model::QZ5P ? OneStationWiringMode(0, rig.Record(7).syst, spec.panels[0].mode)
                                                 : spec.panels[0].mode;
    EXPECT_EQ(view->Panel(0).GetModeOfFace(spec.face), firstMode);
    // The panels that the layout does not use exist all the same and must be hidden.
    for (int i = static_cast<int>(spec.panels.size()); i < kMonitorPanels; ++i)
        EXPECT_FALSE(view->Panel(i).GetControl()->isVisible()) << i;
    // The first update shows each panel's labels ("kW", "L1 A", "ON-h") with
    // its value, without a key being pressed.
    for (std::size_t i = 0; i < spec.panels.size() && !BlinksItsLamps(c.model); ++i) {
        CVeltrameter1& panel = view->Panel(static_cast<int>(i));
        // The comparison is exact to the pixel, so a label left dark on one panel is enough to
        // fail it.
        EXPECT_EQ(panel.GetControl()->grab().toImage(), LitPicture(panel)) << "panel " << i;
    }
    {
        // The model is shared with the polling thread, so it is read under its lock, and the block
        // gives the lock back before OnStartStop is called again.
        const auto lock = rig.app.LockModel();
        EXPECT_TRUE(rig.app.m_monitoring);
        EXPECT_EQ(rig.app.m_monitorStation, 7);
        EXPECT_EQ(rig.app.m_monitorInterval, 5);
    }

    view->OnStartStop();
    EXPECT_FALSE(view->IsRunning());
    const auto lock = rig.app.LockModel();
    EXPECT_FALSE(rig.app.m_monitoring);
}

INSTANTIATE_TEST_SUITE_P(EveryModel, MonitorOfModel, ::testing::ValuesIn(kModels));

TEST(MonitorOfQZ5P, FollowsTheKindOfTheUnitChosen)
{
    MeterRig rig;
    rig.AddMeter(7, Model::QZ5P, "BCD");
    rig.UseTcp();
    rig.Start();
    auto view = OpenMonitor(rig);
    view->OnStartStop();
    ASSERT_TRUE(SpinUntil([&] { return MonitorShowsItsStation(*view, rig); }));
    EXPECT_TRUE(GetDlgItem(view.get(), kUnitCombo)->isVisible());

    SelectComboItem(view.get(), kUnitCombo, 2);  // the analog input unit
    // The test calls the selection handler itself after it has chosen the item.
    view->OnSelchangeUnit();
    EXPECT_EQ(view->Layout(), PanelLayout::QZ5PAnalog);
    EXPECT_EQ(view->Panel(0).GetQZ5PMode(), 46);
    EXPECT_EQ(GetDlgItemText(view.get(), 1020), LoadResString(3054));
    EXPECT_FALSE(view->Panel(1).GetControl()->isVisible());
    // Matching text alone could come from a record that the poll of unit 2 has not filled yet, so
    // the wait also asks for a divisor above zero.
    ASSERT_TRUE(SpinUntil([&] { return MonitorShowsItsStation(*view, rig) && rig.Record(7, 2).analogDivisor[0] > 0; }));

    SelectComboItem(view.get(), kUnitCombo, 3);  // the pulse input unit
    view->OnSelchangeUnit();
    EXPECT_EQ(view->Layout(), PanelLayout::QZ5PPulse);
    EXPECT_EQ(view->Panel(0).GetQZ5PMode(), 48);
    EXPECT_EQ(view->Panel(0).GetControl()->property("UnitNo").toInt(), 3);
    const auto lock = rig.app.LockModel();
    EXPECT_EQ(rig.app.m_monitorUnit, 3);
    // The chosen unit is kept in two places, m_monitorUnit and the view's settings in m_vsMonitor,
    // and both must follow the choice.
    EXPECT_EQ(rig.app.m_vsMonitor.exNo, 3);
}

TEST(MonitorOfQZ5P, KeepsItsUnitChoiceWhateverKindOfUnitItShows)
{
    MeterRig rig;
    rig.AddMeter(3, Model::QZ3T);
    rig.AddMeter(7, Model::QZ5P, "BCDE");
    // This rig is never started, so no answer brings the unit kinds and the test writes them. The
    // index is the unit number: 2 is 'C', 3 is 'D' and 4 is 'E'.
    rig.app.m_stationTable.Record(7, 0).unitKind = {'B', 'B', 'C', 'D', 'E', 'B', 'B', 'B'};
    auto view = OpenMonitor(rig);
    auto* units = GetDlgItemAs<QComboBox>(view.get(), kUnitCombo);
    const auto unitChoiceShown = [&view, units] {
        return units->isVisible() && GetDlgItem(view.get(), 2136)->isVisible();
    };
    EXPECT_FALSE(unitChoiceShown()) << "a QZ3T has no units";

    // The station list is in station order, so item 0 is station 3 and item 1 is station 7.
    SelectComboItem(view.get(), 1010, 1);
    view->OnSelchangeStation();
    // The sequence enters the analog and the pulse layout more than once and from different
    // layouts, so a unit choice that vanished on one such change would be noticed.
    const struct {
        int unit;
        PanelLayout layout;
    } cases[] = {{2, PanelLayout::QZ5PAnalog}, {3, PanelLayout::QZ5PPulse}, {4, PanelLayout::QZ5PPower},
                 {2, PanelLayout::QZ5PAnalog}, {0, PanelLayout::QZ5PPower}, {3, PanelLayout::QZ5PPulse}};
    for (const auto& c : cases) {
        SelectComboItem(view.get(), kUnitCombo, c.unit);
        view->OnSelchangeUnit();
        EXPECT_EQ(view->Layout(), c.layout) << "unit " << c.unit;
        EXPECT_TRUE(unitChoiceShown()) << "unit " << c.unit;
        EXPECT_EQ(units->currentIndex(), c.unit);
    }
    // Back from another model, the unit chosen last is still chosen and shown.
    SelectComboItem(view.get(), 1010, 0);
    view->OnSelchangeStation();
    EXPECT_FALSE(unitChoiceShown());
    SelectComboItem(view.get(), 1010, 1);
    view->OnSelchangeStation();
    // Unit 3 was the last one chosen, so the pulse layout returns and not the power layout of the
    // main unit.
    EXPECT_EQ(view->Layout(), PanelLayout::QZ5PPulse);
    EXPECT_TRUE(unitChoiceShown());
    EXPECT_EQ(units->currentIndex(), 3);
}

// Every QZ5P face of the layout names the unit whose values the view shows.
bool FacesNameTheUnitShown(CVeltraMeterView& view)
{
    const LayoutSpec& spec = LayoutOf(view.Layout());
    for (std::size_t i = 0; i < spec.panels.size(); ++i)
        if (view.Panel(static_cast<int>(i)).GetControl()->property("UnitNo").toInt() != view.Unit())
            return false;
    return true;
}

// A unit chosen after the monitor showed another model names itself on every
// face, not the unit chosen before: the faces of the other model's layout
// took no unit number, and kept the old one for when they are QZ5P faces
// again.
TEST(MonitorOfQZ5P, TheFacesNameTheUnitTheyShowAfterStartsStopsAndStationChanges)
{
    MeterRig rig;
    rig.AddMeter(6, Model::QZ3T);
    rig.AddMeter(7, Model::QZ5P, "BCDE");
    // The kinds are written before Start, so the unit choice leads to the right layout even before
    // the first answer.
    rig.app.m_stationTable.Record(7, 0).unitKind = {'B', 'B', 'C', 'D', 'E', 'B', 'B', 'B'};
    rig.UseTcp();
    rig.Start();
    auto view = OpenMonitor(rig);
    const auto choose = [&](int combo, int item) {
        SelectComboItem(view.get(), combo, item);
        if (combo == kUnitCombo)
            view->OnSelchangeUnit();
        else
            view->OnSelchangeStation();
    };
    choose(1010, 1);  // station 07
    choose(kUnitCombo, 2);  // its analog unit: one face
    EXPECT_TRUE(FacesNameTheUnitShown(*view));
    choose(1010, 0);  // station 06, started and stopped
    // The first call starts the monitor and the second stops it, without waiting for an answer in
    // between.
    view->OnStartStop();
    view->OnStartStop();
    choose(1010, 1);  // back to 07, still on its unit 2
    EXPECT_TRUE(FacesNameTheUnitShown(*view));
    view->OnStartStop();
    // The monitor is running at this point, so the layout grows from one face to nine while polls
    // are under way.
    choose(kUnitCombo, 4);  // a power unit: nine faces
    ASSERT_EQ(view->Layout(), PanelLayout::QZ5PPower);
    EXPECT_TRUE(FacesNameTheUnitShown(*view));
    // The values of unit 4 arrive, and its number stays on every face.
    ASSERT_TRUE(SpinUntil([&] { return MonitorShowsItsStation(*view, rig); }));
    EXPECT_EQ(view->Unit(), 4);
    EXPECT_TRUE(FacesNameTheUnitShown(*view));
    view->OnStartStop();
}

TEST(MonitorOfQZ5P, UnitOfAKindWithoutLayoutGetsThePowerLayout)
{
    MeterRig rig;
    rig.AddMeter(7, Model::QZ5P);
    auto view = OpenMonitor(rig);
    std::array<int, 8> kinds{};
    kinds.fill('X');
    // No unit has the kind 'X', so the layout has to come from the fallback whichever unit is
    // chosen.
    view->StoreUnitKinds(7, kinds);
    SelectComboItem(view.get(), kUnitCombo, 1);
    view->OnSelchangeUnit();
    EXPECT_EQ(view->Layout(), PanelLayout::QZ5PPower);
    view->RefreshPanels();
    // Panel 8 is the last of the nine, so its mode shows that the power layout was applied to the
    // end.
    EXPECT_EQ(view->Panel(8).GetQZ5PMode(), 45);
}

TEST(GroupMonitor, ShowsFiveMixedMetersOfTheGroupSideBySide)
{
    MeterRig rig;
    rig.app.m_groups[0].name = QStringLiteral("Line A");
    rig.app.m_groups[1].name = QStringLiteral("Line B");
    const int stations[] = {1, 2, 3, 5, 7};
    const Model models[] = {Model::QZ6C, Model::QZ6D, Model::QZ9H, Model::QZ2E, Model::QZ5P};
    // The last argument is the index of the group, and only the QZ5P gets an extra unit.
    for (int i = 0; i < 5; ++i)
        rig.AddMeter(stations[i], models[i], models[i] == Model::QZ5P ? QByteArray("B") : QByteArray(), 0);
    // These two stations belong to the second group and must stay out of the view until that group
    // is chosen.
    rig.AddMeter(9, Model::QZ3T, {}, 1);
    rig.AddMeter(11, Model::QZ3T, {}, 1);
    rig.UsePty();
    rig.Start();
    auto view = OpenGroupMonitor(rig.Context());

    // The faces follow the model of each slot's station: the QZ2E in slot 3 gets its small face 5,
    // the QZ5P in slot 4 face 6.
    const int faces[] = {0, 1, 2, 5, 6};
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(view->SlotStation(slot), stations[slot]);
        EXPECT_EQ(view->Panel(slot).GetVeltraType(), faces[slot]);
        EXPECT_EQ(GetDlgItemText(view.get(), 1891 + slot), QStringLiteral("Meter %1").arg(stations[slot]));
    }
    for (int slot = 5; slot < kGroupSlots; ++slot) {
        // Station 0 marks a slot without a station; its face stays dark and its label takes the
        // text for an empty slot.
        EXPECT_EQ(view->SlotStation(slot), 0);
        EXPECT_FALSE(view->Panel(slot).GetControl()->property("Online").toBool());
        EXPECT_EQ(GetDlgItemText(view.get(), 1871 + slot), LoadResString(1578));
    }
    {
        const auto lock = rig.app.LockModel();
        // The list for the polls is filled as soon as the view opens, before any start, with zeros
        // after the last station.
        EXPECT_EQ(rig.app.m_groupMonitorStations, (std::array<int, 10>{1, 2, 3, 5, 7, 0, 0, 0, 0, 0}));
    }

    view->OnStartStop();
    ASSERT_TRUE(view->IsRunning());
    ASSERT_TRUE(SpinUntil([&] { return SlotsShowTheirStations(*view, rig, 5); }));
    // The QZ2E of row 1 makes row 2 start below its tall face.
    EXPECT_EQ(view->Panel(3).GetQZ2EMode(), 1);

    // Another group re-targets the polls at once.
    SelectComboItem(view.get(), kGroupCombo, 1);
    view->OnSelchangeGroup();
    {
        // Read straight after the handler, without spinning or restarting: the new group must
        // already stand in the list.
        const auto lock = rig.app.LockModel();
        EXPECT_EQ(rig.app.m_groupMonitorStations, (std::array<int, 10>{9, 11, 0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(rig.app.m_vsGMonitor.group, 1);
    }
    ASSERT_TRUE(SpinUntil([&] { return SlotsShowTheirStations(*view, rig, 2); }));
    view->OnStartStop();
    const auto lock = rig.app.LockModel();
    EXPECT_FALSE(rig.app.m_groupMonitoring);
}

TEST(GroupMonitor, StationWhoseAnswersStopGoesBlankWhileTheOthersGoOn)
{
    MeterRig rig;
    // A time-out of one second and no retries let the silent station fail soon enough for the
    // test.
    rig.app.m_timeoutSec = 1;
    rig.app.m_retryMax = 0;
    rig.app.m_groups[0].name = QStringLiteral("Pair");
    rig.AddMeter(1, Model::QZ6C, {}, 0);
    rig.AddMeter(3, Model::QZ9H, {}, 0);
    rig.UsePty();
    rig.Start();
    auto view = OpenGroupMonitor(rig.Context());
    view->OnStartStop();
    ASSERT_TRUE(SpinUntil([&] { return SlotsShowTheirStations(*view, rig, 2); }));

    metersim::Fault silence(metersim::FaultKind::Silence);
    // The fault must not run out, or station 3 would answer again and fill its panel while the
    // test waits for it to be blank.
    silence.count = metersim::kForever;
    rig.sim.addFault(3, silence);
    // Asks for a poll now instead of waiting for the next interval.
    view->OnUpdateNow();
    ASSERT_TRUE(SpinUntil([&] { return PanelValue(view->Panel(1)).isEmpty(); }));
    // Only the value goes. The slot still belongs to the running monitor, so its face stays
    // online, unlike the face of an empty slot.
    EXPECT_TRUE(view->Panel(1).GetControl()->property("Online").toBool());
    // Counted before the next update, so that a higher number afterwards shows station 1 still
    // being polled while station 3 is silent.
    const int framesBefore = rig.FrameCount(1, "#MG");
    view->OnUpdateNow();
    ASSERT_TRUE(SpinUntil([&] { return rig.FrameCount(1, "#MG") > framesBefore; }));
    EXPECT_TRUE(SlotShowsItsStation(*view, rig, 0));
}

TEST(GroupMonitor, GroupOfMoreThanTenStationsShowsTheFirstTenAndSaysSo)
{
    ControlFactoryScope factory;
    COrdovaApp app;
    app.m_groups[4].name = QStringLiteral("Big");
    // The stations are written from 12 down to 1, so the ten that are shown must be picked by
    // number.
    for (int station = 12; station >= 1; --station) {
        app.m_stationTable.Record(station, 0).registered = true;
        app.m_stationTable.Record(station, 0).group = 4;
    }
    // The view needs a main window around it here, because it reports the cut in that window's
    // status bar.
    QMainWindow frame;
    // The main window takes ownership through setCentralWidget, so the view is not deleted by
    // hand.
    auto* view = new CFrmGMonitorView(MonitorViewContext{app, nullptr, {}});
    frame.setCentralWidget(view);
    frame.resize(kViewSize);
    frame.show();
    ASSERT_TRUE(SpinUntil([&] { return view->isVisible(); }));
    EXPECT_EQ(view->SlotStation(9), 10);
    // The message has to name the size of the whole group, 12, not the ten that fit.
    EXPECT_TRUE(frame.statusBar()->currentMessage().contains(QStringLiteral("12")));
    EXPECT_EQ(app.m_groupMonitorStations, (std::array<int, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(GroupMonitor, WithoutAGroupSaysSoAndStaysBlank)
{
    ControlFactoryScope factory;
    COrdovaApp app;
    // The answer to the message box must stand ready before the view opens, since the box comes up
    // from the view itself.
    BoxAnswer ok(IDOK);
    auto view = OpenGroupMonitor(MonitorViewContext{app, nullptr, {}});
    ASSERT_TRUE(SpinUntil([&] { return ok.Count() == 1; }));
    EXPECT_EQ(ok.Text(), LoadResString(3604));
    EXPECT_EQ(view->SlotStation(0), 0);
}

TEST(OneStationMonitor, DemandKeyChoosesTheLogEntryThatTheNextPollReads)
{
    MeterRig rig;
    rig.AddMeter(5, Model::QZ2E);
    rig.UseTcp();
    rig.Start();
    auto view = OpenMonitor(rig);
    view->OnStartStop();
    ASSERT_TRUE(SpinUntil([&] { return MonitorShowsItsStation(*view, rig); }));
    constexpr int kDemandPanel = 9;
    CVeltrameter1& demand = view->Panel(kDemandPanel);
    {
        // The layout left the demand screen that the panel shows as the kind
        // the polls read for this view, and only that one.
        const auto lock = rig.app.LockModel();
        // Entry 0 of demandView is the one that this view fills. The layout put the panel on mode
        // 1000, and the record must hold the same number.
        EXPECT_EQ(rig.app.m_stationTable.Record(5, 0).demandView.kind[0], 1000);
    }
    // No log frame has gone out so far, so the one awaited at the end can only come from the key
    // press.
    EXPECT_EQ(rig.FrameCount(5, "#RDD00315"), 0);

    // On the daily demand log, RIGHT goes a day back.
    CControlHost::DispatchPut(demand.GetControl(), kDispIdQZ2EMode, 1004);
    // The point is in the control's own coordinates and must fall on the RIGHT key of the small
    // face; another face size would need another point.
    QTest::mouseClick(demand.GetControl(), Qt::LeftButton, {}, QPoint(70, 148));
    {
        const auto lock = rig.app.LockModel();
        // The mode was put into the control behind the view's back, so the key press has to carry
        // both the new kind 1004 and the step to index 1 into the record.
        EXPECT_EQ(rig.app.m_stationTable.Record(5, 0).demandView.kind[0], 1004);
        EXPECT_EQ(rig.app.m_stationTable.Record(5, 0).demandView.index[0], 1);
    }
    ASSERT_TRUE(SpinUntil([&] { return rig.FrameCount(5, "#RDD00315") > 0; }));
}

// Every panel of the layout dark and without a value, as before a station's
// first answer.
bool ShowsBlankFaces(CVeltraMeterView& view)
{
    const LayoutSpec& spec = LayoutOf(view.Layout());
    for (std::size_t i = 0; i < spec.panels.size(); ++i) {
        CVeltrameter1& panel = view.Panel(static_cast<int>(i));
        // A face is blank only when both hold: it has no value and it is offline. A lit face
        // without a value does not pass.
        if (!PanelValue(panel).isEmpty() || panel.GetControl()->property("Online").toBool())
            return false;
    }
    return true;
}

// A stopped monitor switched to another meter shows none of the numbers of
// the one before on the new faces: blank until the new station answers.
TEST(OneStationMonitor, AStationChangeShowsBlankFacesUntilTheNewStationAnswers)
{
    MeterRig rig;
    rig.AddMeter(1, Model::QZ6C);
    rig.AddMeter(7, Model::QZ5P);
    rig.UseTcp();
    rig.Start();
    auto view = OpenMonitor(rig);
    // With two stations registered, the view opens on the lower one.
    ASSERT_EQ(view->Station(), 1);
    view->OnStartStop();
    ASSERT_TRUE(SpinUntil([&] { return MonitorShowsItsStation(*view, rig); }));
    view->OnStartStop();
    ASSERT_FALSE(view->IsRunning());

    // Station 1 still has a connected record with values from the run before, so going back to it
    // shows that old records do not reach the faces either. Station 7 is then entered a second
    // time.
    const struct {
        int item;
        int station;
        PanelLayout layout;
    } switches[] = {{1, 7, PanelLayout::QZ5PPower}, {0, 1, PanelLayout::QZ6CPower}, {1, 7, PanelLayout::QZ5PPower}};
    for (const auto& s : switches) {
        SelectComboItem(view.get(), 1010, s.item);
        view->OnSelchangeStation();
        EXPECT_EQ(view->Station(), s.station);
        EXPECT_EQ(view->Layout(), s.layout);
        EXPECT_TRUE(ShowsBlankFaces(*view)) << "station " << s.station;
        // Lets events run for 50 ms, so that an update still waiting in the queue would show
        // itself before the second check.
        QTest::qWait(50);
        EXPECT_TRUE(ShowsBlankFaces(*view)) << "station " << s.station << " while stopped";
    }
    view->OnStartStop();
    EXPECT_TRUE(SpinUntil([&] { return MonitorShowsItsStation(*view, rig); }));
    view->OnStartStop();
}

TEST(OneStationMonitor, RefusesAStationThatLeftTheStationTable)
{
    ControlFactoryScope factory;
    COrdovaApp app;
    app.m_stationTable.Record(4, 0).registered = true;
    auto view = std::make_unique<CVeltraMeterView>(MonitorViewContext{app, nullptr, {}});
    view->show();
    ASSERT_EQ(view->Station(), 4);
    // The station leaves the table after the view has listed it, so the start must look it up
    // again and not rely on the list.
    app.m_stationTable.Record(4, 0).registered = false;
    // Set up before the start, because OnStartStop brings up the box and needs its answer to
    // return.
    BoxAnswer ok(IDOK);
    view->OnStartStop();
    EXPECT_EQ(ok.Count(), 1);
    EXPECT_EQ(ok.Text(), LoadResString(3604));
    EXPECT_FALSE(view->IsRunning());
    // A refused start must leave no trace in the model either, or the polls would take the monitor
    // for running.
    EXPECT_FALSE(app.m_monitoring);
}

TEST(OneStationMonitor, TakesTheTitleOfANewLanguageSoThatThePollsStillReachIt)
{
    ControlFactoryScope factory;
    COrdovaApp app;
    CViewRegistry registry;
    auto view = std::make_unique<CVeltraMeterView>(MonitorViewContext{app, &registry, {}});
    view->show();
    // The built-in language is Japanese, and the registry holds the title that the view reported
    // on opening.
    ASSERT_EQ(registry.ReportOf(ViewRole::Monitor)->windowText, QStringLiteral("モニタ"));
    ASSERT_TRUE(CResources::LoadLanguageLibrary(QString::fromLatin1(CResources::kLanguageLibraries[1])));
    // The engine compares a monitor view's title with the title in the
    // language of the moment; the main frame tells its views of the switch.
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers the event before it returns, so the new title can be read on the next
    // line.
    QCoreApplication::sendEvent(view.get(), &change);
    // The title is kept and the language put back before the checks, so that a failing check does
    // not leave the other tests in English.
    const QString reported = registry.ReportOf(ViewRole::Monitor)->windowText;
    CResources::UseBuiltIn();
    EXPECT_EQ(reported, QStringLiteral("Monitor"));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Monitor"));
}

TEST(OneStationMonitor, QZ2ESizeRadiosSwitchTheFaceAndTheDemandScreenSurvives)
{
    ControlFactoryScope factory;
    COrdovaApp app;
    app.m_stationTable.Record(5, 0).registered = true;
    // The types are set by hand because no meter answers here, and the view chooses its layout by
    // them.
    app.m_stationTable.Record(5, 0).type = ST::QZ2E;
    app.m_stationTable.Record(6, 0).registered = true;
    app.m_stationTable.Record(6, 0).type = ST::QZ3T;
    auto view = std::make_unique<CVeltraMeterView>(MonitorViewContext{app, nullptr, {}});
    view->resize(kViewSize);
    view->show();
    EXPECT_EQ(view->Layout(), PanelLayout::QZ2ESmall);
    // Radio 2116 is the small size and 2115 the large one.
    EXPECT_TRUE(IsDlgButtonChecked(view.get(), 2116));
    EXPECT_TRUE(GetDlgItem(view.get(), 2115)->isEnabled());

    view->Panel(9).SetQZ2EMode(1004);
    view->OnSizeRadio(2115);
    EXPECT_EQ(view->Layout(), PanelLayout::QZ2ELarge);
    EXPECT_EQ(view->Panel(9).GetVeltraType(), 3);
    // The size change swaps face 5 for face 3, yet the panel must stay on the screen chosen before
    // and not return to the layout's start mode.
    EXPECT_EQ(view->Panel(9).GetQZ2EMode(), 1004);
    EXPECT_EQ(view->Panel(0).GetControl()->size(), QSize(176, 351));

    SelectComboItem(view.get(), 1010, 1);
    view->OnSelchangeStation();
    EXPECT_EQ(view->Layout(), PanelLayout::QZ3T);
    // A model without a choice of size disables the radios and leaves the small one unchecked, so
    // no size appears to be in force.
    EXPECT_FALSE(GetDlgItem(view.get(), 2115)->isEnabled());
    EXPECT_FALSE(IsDlgButtonChecked(view.get(), 2116));
}

TEST(Screenshots, MonitorShowsLitFacesOfAQZ3T)
{
    MeterRig rig;
    rig.AddMeter(6, Model::QZ3T);
    rig.UseTcp();
    rig.Start();
    auto view = OpenMonitor(rig);
    view->OnStartStop();
    ASSERT_TRUE(SpinUntil([&] { return MonitorShowsItsStation(*view, rig); }));
    const QImage image = Screenshot(*view, QStringLiteral("monitor-qz3t.png"));
    // Panels 0, 5 and 10 begin the three rows of five, so each row of the form is sampled once.
    for (int panel : {0, 5, 10})
        EXPECT_GT(ColoursIn(image, ControlArea(view->Panel(panel))), 8) << panel;
}

TEST(Screenshots, GroupMonitorShowsLitFacesOfItsStations)
{
    MeterRig rig;
    rig.app.m_groups[0].name = QStringLiteral("Plant");
    rig.AddMeter(1, Model::QZ6C, {}, 0);
    rig.AddMeter(5, Model::QZ2E, {}, 0);
    rig.AddMeter(6, Model::QZ3T, {}, 0);
    rig.AddMeter(7, Model::QZ5P, "B", 0);
    rig.UsePty();
    rig.Start();
    auto view = OpenGroupMonitor(rig.Context());
    view->OnStartStop();
    // The picture is taken only when the four slots show values, since a face before its first
    // answer would be dark.
    ASSERT_TRUE(SpinUntil([&] { return SlotsShowTheirStations(*view, rig, 4); }));
    const QImage image = Screenshot(*view, QStringLiteral("group-monitor.png"));
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_GT(ColoursIn(image, ControlArea(view->Panel(slot))), 8) << slot;
}

TEST(Screenshots, ConnectionStatusColoursEachStationByItsState)
{
    ControlFactoryScope factory;
    COrdovaApp app;
    app.m_stationTable.Record(1, 0).registered = true;
    app.m_stationTable.Record(1, 0).connState = ConnState::Connected;
    app.m_stationTable.Record(2, 0).registered = true;
    app.m_stationTable.Record(2, 0).connState = ConnState::Failed;
    // Station 3 is registered but gets no connection state, so it shows the neutral grey, the same
    // as an unregistered station.
    app.m_stationTable.Record(3, 0).registered = true;
    // The state alone must not colour a cell: connected but not registered stays grey.
    app.m_stationTable.Record(4, 0).connState = ConnState::Connected;  // not registered
    QWidget owner;
    auto* dialog = new CConnMonitorDlg(app, &owner);
    ASSERT_TRUE(dialog->Create());
    const QImage image = Screenshot(*dialog, QStringLiteral("connection-status.png"));
    auto colourOf = [&](int station) {
        // The cells have consecutive ids in station order, so station 1 is the first cell itself.
        const QRect cell = GetDlgItem(dialog, CConnMonitorDlg::kFirstCell + station - 1)->geometry();
        // Two pixels in from the corner lies on the background, clear of the cell's edge and its
        // number.
        return QColor(image.pixel(cell.left() + 2, cell.top() + 2));
    };
    EXPECT_EQ(colourOf(1), QColor(0, 255, 0));
    EXPECT_EQ(colourOf(2), QColor(255, 0, 0));
    EXPECT_EQ(colourOf(3), QColor(64, 64, 64));
    EXPECT_EQ(colourOf(4), QColor(64, 64, 64));
    EXPECT_EQ(GetDlgItemText(dialog, 1471), QStringLiteral("01"));
    // Id 1570 is 99 above 1471, where station 01 is shown, which is the place of a hundredth cell;
    // it must not be visible.
    EXPECT_FALSE(GetDlgItem(dialog, 1570)->isVisible());
    dialog->close();
}

TEST(ConnectionStatus, DoubleClickStartsOneStationAfreshAndClearAllEveryStation)
{
    ControlFactoryScope factory;
    COrdovaApp app;
    for (int station : {5, 6}) {
        StationRecord& record = app.m_stationTable.Record(station, 0);
        record.registered = true;
        record.connState = ConnState::Failed;
        record.pollState = PollState::Failed;
        record.errorFlag = true;
    }
    // A record of another unit of the same station, there to show that clearing touches unit 0 and
    // leaves the rest.
    app.m_stationTable.Record(5, 1).connState = ConnState::Failed;
    QPointer<CConnMonitorDlg> dialog = new CConnMonitorDlg(app);
    ASSERT_TRUE(dialog->Create());
    // The first cell plus 4 is station 5.
    QTest::mouseDClick(GetDlgItem(dialog, CConnMonitorDlg::kFirstCell + 4), Qt::LeftButton);
    EXPECT_EQ(app.m_stationTable.Record(5, 0).pollState, PollState::ClearMonitorSet);
    EXPECT_EQ(app.m_stationTable.Record(5, 0).connState, ConnState::NotConnected);
    EXPECT_FALSE(app.m_stationTable.Record(5, 0).errorFlag);
    EXPECT_EQ(app.m_stationTable.Record(5, 1).connState, ConnState::Failed);
    EXPECT_EQ(app.m_stationTable.Record(6, 0).connState, ConnState::Failed);

    dialog->OnClearAll();
    // Station 6 kept its failure through the double click and is cleared only now, with all the
    // others.
    EXPECT_EQ(app.m_stationTable.Record(6, 0).pollState, PollState::ClearMonitorSet);
    EXPECT_EQ(app.m_stationTable.Record(5, 1).connState, ConnState::Failed);

    // OK destroys the modeless window.
    QTest::mouseClick(GetDlgItemAs<QAbstractButton>(dialog, 1), Qt::LeftButton);
    ASSERT_TRUE(SpinUntil([&] {
        // Processing events does not by itself carry out deferred deletes, so they are sent by
        // hand until the QPointer turns null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }));
}

// A link that the polls need and that cannot be opened is named below the
// cells, with its stations and the reason; the window grows to hold it.
TEST(ConnectionStatus, NamesALinkThatCannotBeOpenedBelowTheCells)
{
    ControlFactoryScope factory;
    COrdovaApp app;
    app.m_netType = NetworkType::Ethernet;
    app.m_stationTable.Record(3, 0).registered = true;
    app.m_stationTable.Record(4, 0).registered = true;
    ChannelSettings settings;
    settings.type = NetworkType::Ethernet;
    settings.remoteAddress = "127.0.0.1";
    settings.remotePort = 1;  // nothing listens on a privileged port of the loopback
    settings.connectTimeoutMs = 1000;
    app.m_channels[0]->Configure(settings);
    OpenCommLinks(app, {});
    // The test depends on the link failing to open; without that failure there would be nothing
    // for the window to name.
    ASSERT_FALSE(app.m_channels[0]->IsOpen());
    // Makes the link one that the polls need, since a closed link that no job uses is not worth
    // naming.
    app.m_monitoring = true;
    QWidget owner;
    auto* dialog = new CConnMonitorDlg(app, &owner);
    // Taken before Create, as the size to compare with once the window has made room for the line.
    const QSize templateSize = dialog->size();
    ASSERT_TRUE(dialog->Create());
    const auto labels = dialog->findChildren<QLabel*>();
    // The label is searched for by its text and must be visible, so a hidden label that still
    // holds the text does not count.
    const auto named = std::find_if(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->isVisible() && label->text().contains(QStringLiteral("127.0.0.1:1"));
    });
    ASSERT_NE(named, labels.end());
    // Neighbouring stations on the same link are joined into a range, so 3 and 4 appear as 03-04.
    EXPECT_TRUE((*named)->text().contains(QStringLiteral("03-04"))) << (*named)->text().toStdString();
    EXPECT_GT(dialog->height(), templateSize.height());
    EXPECT_EQ(dialog->width(), templateSize.width());
    dialog->close();
}

namespace {

// The connection-status window, counting what the polling engine told it.
class CountingConnMonitor : public CConnMonitorDlg
{
public:
    using CConnMonitorDlg::CConnMonitorDlg;
    void OnEngineMessage(unsigned message, quintptr wParam) override
    {
        // Counted before the message is passed on, so the number rises with each message whatever
        // the window then does with it.
        ++told;
        CConnMonitorDlg::OnEngineMessage(message, wParam);
    }
    QColor CellColour(int station)
    {
        // The leading colons choose the free function over any member of that name. The cell is
        // grabbed by itself, so the pixel position is relative to the cell and not to the window.
        QWidget* cell = ::GetDlgItem(this, kFirstCell + station - 1);
        return QColor(cell->grab().toImage().pixel(2, 2));
    }
    int told = 0;
};

} // namespace

// The meters' converter goes away and comes back while the one-station
// monitor and the connection-status window are open: the panels go blank
// and the cell red as the failure is found, and without any reopening both
// show the station live again once it answers.
TEST(OneStationMonitor, AStationWhoseLineDropsGoesBlankAndComesBackByItselfAsTheStatusWindowShows)
{
    MeterRig rig;
    rig.app.m_timeoutSec = 1;
    rig.AddMeter(7, Model::QZ6C);
    rig.UseTcp();
    rig.Start();
    QWidget owner;
    // The registry is handed over so that the engine can reach this window with its messages; the
    // windows in the tests above were made without it.
    QPointer<CountingConnMonitor> status = new CountingConnMonitor(rig.app, &owner, &rig.registry);
    ASSERT_TRUE(status->Create());
    auto view = OpenMonitor(rig);
    view->OnStartStop();
    ASSERT_TRUE(SpinUntil([&] { return MonitorShowsItsStation(*view, rig); }));
    ASSERT_TRUE(SpinUntil([&] { return status->told > 0; }));
    EXPECT_EQ(status->CellColour(7), QColor(0, 255, 0));

    // Noted before the line drops, because the simulator has to come back on the port that the
    // channel is set to.
    const quint16 port = rig.app.m_channels[0]->Settings().remotePort;
    rig.sim.closeEndpoints();
    view->OnUpdateNow();
    const int toldBefore = status->told;
    // The wait is longer than usual, since the failure shows only after the time-out and any
    // retries have passed.
    ASSERT_TRUE(SpinUntil([&] { return PanelValue(view->Panel(0)).isEmpty(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(SpinUntil([&] { return status->told > toldBefore; }));
    EXPECT_EQ(status->CellColour(7), QColor(255, 0, 0));

    // Counted afresh while the line is down, so that the later wait needs a message sent after the
    // return.
    const int toldWhileDown = status->told;
    // The call must return the very port asked for; on another one the program would never find
    // its meters again.
    ASSERT_EQ(rig.sim.listenTcp(port), port);
    // The interval is 5 s: the view's own cycle brings it back, no click needed.
    EXPECT_TRUE(SpinUntil([&] { return MonitorShowsItsStation(*view, rig); }, std::chrono::seconds(30)));
    EXPECT_TRUE(SpinUntil([&] { return status->told > toldWhileDown; }));
    EXPECT_EQ(status->CellColour(7), QColor(0, 255, 0));
    view->OnStartStop();
    // The engine is stopped before the window is deleted, so that no message can be on its way to
    // a window that is gone.
    rig.Stop();
    delete status.data();
}

// The monitor on a meter that answers later than the time-out: the
// connection-status window names it below the cells with its answer time,
// and forgets it as soon as the monitor stops, though no station's state
// changes then. The meter is late by more than the time-out and the second
// it may round up to, and its answer time is shown as measured, which a
// loaded machine may lengthen a little.
TEST(ConnectionStatus, NamesALateMeterWhileAJobRunsAndForgetsItWhenTheJobStops)
{
    MeterRig rig;
    rig.app.m_timeoutSec = 1;
    rig.AddMeter(7, Model::QZ6C);
    rig.UseTcp();
    rig.MakeLate(7, 2500);
    rig.Start();
    QWidget owner;
    QPointer<CountingConnMonitor> status = new CountingConnMonitor(rig.app, &owner, &rig.registry);
    ASSERT_TRUE(status->Create());
    const QSize templateSize = status->size();
    auto view = OpenMonitor(rig);
    view->OnStartStop();
    // Returns the visible line that begins its sentence with station 07, or an empty string when
    // there is none. It searches anew on each call because the line comes and goes.
    const auto lateLine = [&] {
        for (const QLabel* label : status->findChildren<QLabel*>())
            if (label->isVisible() && label->text().contains(QString::fromUtf8("局番07は")))
                return label->text();
        return QString();
    };
    ASSERT_TRUE(SpinUntil([&] { return !lateLine().isEmpty(); }, std::chrono::seconds(30)));
    // The line also names the time-out in force, which is the one second set above.
    EXPECT_TRUE(lateLine().contains(QString::fromUtf8("タイムアウト（1秒）"))) << lateLine().toStdString();
    const QRegularExpression answerTime(QString::fromUtf8("局番07は([0-9.]+)秒後"));
    const double shownSec = answerTime.match(lateLine()).captured(1).toDouble();
    // The meter waits 2.5 s, so less would mean a wrong measurement; the upper bound of 4 leaves
    // room for a slow machine.
    EXPECT_TRUE(shownSec >= 2.5 && shownSec < 4.0) << lateLine().toStdString();
    EXPECT_GT(status->height(), templateSize.height());
    // A late answer still counts: the panels get their values although each answer comes after the
    // time-out.
    ASSERT_TRUE(SpinUntil([&] { return MonitorShowsItsStation(*view, rig); }, std::chrono::seconds(30)));
    view->OnStartStop();
    EXPECT_TRUE(SpinUntil([&] { return lateLine().isEmpty(); }, std::chrono::seconds(10)));
    // With the line gone the window shrinks back to its template height instead of keeping an
    // empty strip.
    EXPECT_EQ(status->height(), templateSize.height());
    rig.Stop();
    delete status.data();
}

// Stopping a monitor closes the line only when no other job needs it: not
// under a running device-log read-out, nor under setting requests waiting in
// the queue.
TEST(OneStationMonitor, AStopLeavesTheLineOpenWhileAnotherJobNeedsIt)
{
    struct Case {
        const char* what;
        // Called with true to begin the job and with false to end it, each time with the model
        // locked by the caller.
        std::function<void(COrdovaApp&, bool)> job;
        int queued;  // setting requests the stop leaves queued
    };
    const Case jobs[] = {
        {"a device-log read-out", [](COrdovaApp& app, bool on) { app.m_readoutBusy = on; }, 0},
        {"a queued setting request",
         [](COrdovaApp& app, bool on) {
             if (on)
                 app.m_settingQueue.Append({7, 0, SettingItem::VT_Ratio, SettingRequest::kReadValue, true});
             else
                 app.m_settingQueue.Clear();
         },
         1},
    };
    for (const Case& c : jobs) {
        MeterRig rig;
        rig.AddMeter(7, Model::QZ2E);
        // The rig is given a pty but never started, so no engine takes the request from the queue
        // and its count can be checked after the stop.
        rig.UsePty();
        auto view = OpenMonitor(rig);
        view->OnStartStop();
        // The start alone opens the line; without this check, a line that was never open could
        // pass for one that was closed later.
        ASSERT_TRUE(rig.app.m_channels[0]->IsOpen()) << c.what;
        {
            const auto lock = rig.app.LockModel();
            c.job(rig.app, true);
        }
        view->OnStartStop();
        EXPECT_TRUE(rig.app.m_channels[0]->IsOpen()) << c.what;
        // The stop must not empty the queue either: the setting request is still there, and the
        // read-out case has none.
        EXPECT_EQ(rig.app.m_settingQueue.Count(), c.queued) << c.what;
        {
            const auto lock = rig.app.LockModel();
            c.job(rig.app, false);
        }
        // With the job ended, one more start and stop shows that the line was held by the job
        // alone, for now the stop closes it.
        view->OnStartStop();
        view->OnStartStop();
        EXPECT_FALSE(rig.app.m_channels[0]->IsOpen()) << c.what << ": closed once nothing needs it";
    }
}
