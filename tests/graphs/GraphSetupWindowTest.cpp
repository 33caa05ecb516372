/*
 * These tests drive the graph setup window and its station and group pickers by clicking their
 * controls, with a fake main frame that records what it is handed. SetupFixture writes an ini file
 * and database rows, loads both stores and then creates the window, so its lists reflect that
 * data. A choice travels from the lists through a picker into a GraphRequest, which the fake graph
 * window keeps for inspection. The picker tests at the end skip the setup window and set the
 * pickers' inputs directly before showing them.
 */
#include "GraphDatabaseFixture.h"
#include "GraphWindowsKit.h"
#include "app/BoxAnswer.h"
#include "config/DialogDriver.h"

#include "config/TerminalIni.h"
#include "graphs/setup/CGraphGroupDlg.h"
#include "graphs/setup/CGraphSTNoDlg.h"
#include "graphs/setup/CGraphSetupDlg.h"
#include "graphs/data/GraphCodes.h"
#include "graphs/setup/GraphWindowFactories.h"
#include "model/CodeSpaces.h"
#include "platform/DialogResources.h"
#include "platform/MsgBoxTypes.h"
#include "platform/MeasTime.h"
#include "reports/CExcelReport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace GraphWindowsKit;

namespace {

// Stations 2 (QZ6D) and 3 in group 1, the QZ5P 5 in group 5 with a pulse
// unit, station 8 in group 2 but not registered, and twelve members of
// group 4, of which 30 is registered.
QByteArray TerminalIni()
{
    QByteArray ini = "[CONN]\r\nKNO2=1\r\nKNO3=1\r\nKNO5=1\r\nKNO30=1\r\n"
                     "[TERMINAL]\r\nTYPE2=2\r\nCOMMENT2=Line\r\nGROUP2=0\r\nTYPE3=0\r\nGROUP3=0\r\n"
                     "TYPE5=6\r\nCOMMENT5=Plant\r\nGROUP5=4\r\nTYPE8=3\r\nGROUP8=1\r\n";
    // GROUP is zero-based, so 3 means group 4. Twelve members are two more than the group picker
    // shows in a row, which its test relies on.
    for (int s = 30; s < 42; ++s)
        ini += "GROUP" + QByteArray::number(s) + "=3\r\n";
    ini += "COMMENT31=Pump\r\n[GROUP]\r\nNAME1=Hall\r\nNAME5=Works\r\n";
    return ini;
}

// The order of the constructor counts: the ini file comes before the two loads that depend on it,
// and rows and window factory come before the dialog that fills its lists and sets its buttons
// from them.
struct SetupFixture : GraphDatabaseFixture {
    SetupFixture()
    {
        folder.write(QStringLiteral("work/Terminal.ini"), TerminalIni());
        LoadStationTable(app);
        // The unit kind is set after the station table is loaded, so that the load cannot
        // overwrite it.
        app.m_stationTable[5].unitKind[1] = UnitKind::Pulse;
        config->LoadGraphSettings();
        config->m_logging = 1;
        // A day a row, as the recorder writes them, and a Monthly row.
        for (int s : {2, 3})
            for (QDate d(2024, 1, 31); d <= QDate(2024, 3, 2); d = d.addDays(1))
                record(s, d);
        monthly(2, QStringLiteral("2024-03-01"), {});
        RegisterGraphWindowFactory(GraphWindowKind::Database, [](QWidget* parent) { return new QWidget(parent); });
        setup = new CGraphSetupDlg(app, *config, excel, frame);
        setup->m_reloadSettings = [this] { config->LoadGraphSettings(); };
        setup->Create();
    }
    ~SetupFixture()
    {
        // The dialog holds references to excel and frame, so it has to go before those members are
        // destroyed. If a test has already deleted it, the QPointer is null and this does nothing.
        delete setup.data();
        ClearGraphWindowFactories();
    }
    void record(int n, const QDate& day) { daily(n, MeasTime::FromDateTime(QDateTime(day, QTime(12, 0))), {}); }
    QAbstractButton* button(int id) { return setup->Item<QAbstractButton>(id); }
    QComboBox* combo(int id) { return setup->Combo(id); }
    QStringList texts(int id)
    {
        QStringList list;
        for (int i = 0; i < combo(id)->count(); ++i)
            list << combo(id)->itemText(i);
        return list;
    }
    // Qt emits activated for a choice by the user, not for setCurrentIndex, so the helper emits it
    // by hand to make the dialog react.
    void choose(int id, int index)
    {
        combo(id)->setCurrentIndex(index);
        emit combo(id)->activated(index);
    }
    // isVisibleTo asks whether the control would show if the dialog did, so the answer holds while
    // the dialog itself is hidden.
    bool shown(int id) { return setup->GetDlgItem(id)->isVisibleTo(setup); }

    CExcelReport excel;
    FakeGraphFrame frame;
    QPointer<CGraphSetupDlg> setup;
};

// Button ids follow the station number directly, without an offset of one; number 0 has a box too,
// and it stays disabled.
QAbstractButton* StationBox(const CGraphSTNoDlg& picker, int station)
{
    return picker.Item<QAbstractButton>(CGraphSTNoDlg::kFirstStationBox + station);
}

} // namespace

TEST(GraphSetupWindow, KindsThatNeedLoggingFollowItAndPowerFactorIsForStationsOnly)
{
    SetupFixture f;
    EXPECT_TRUE(f.button(2522)->isEnabled());
    f.button(2522)->click();
    EXPECT_EQ(f.setup->m_kind, GraphKind::Demand);
    EXPECT_FALSE(f.shown(CGraphSetupDlg::kOptionsBox));

    f.config->m_logging = 0;
    // Changing m_logging does nothing to the window by itself. This call makes it drop the Demand
    // kind chosen above, return to Daily and disable the three kinds that need logging.
    f.setup->CheckLoggingState();
    EXPECT_EQ(f.setup->m_kind, GraphKind::Daily);
    EXPECT_TRUE(f.button(2520)->isChecked());
    for (int id : {2522, 2523, 2524})
        EXPECT_FALSE(f.button(id)->isEnabled()) << id;
    EXPECT_TRUE(f.shown(CGraphSetupDlg::kDateList));

    f.button(CGraphSetupDlg::kGroupsRadio)->click();
    // Group 2 is absent because its one member, station 8, is not registered. Group 4 is listed
    // through station 30 and has no name, hence the empty text after the colon.
    EXPECT_EQ(f.texts(CGraphSetupDlg::kTerminalList), (QStringList{QStringLiteral("01 : Hall"), QStringLiteral("04 : "),
                                                                    QStringLiteral("05 : Works")}));
    EXPECT_FALSE(f.combo(CGraphSetupDlg::kItemList)->isEnabled());
    EXPECT_EQ(f.setup->GetDlgItem(CGraphSetupDlg::kListLabel)->property("text").toString(), QStringLiteral("グループ:"));

    f.config->m_logging = 1;
    f.setup->CheckLoggingState();
    // This kind is for stations, so choosing it while groups are selected switches back to the
    // station list. The new list starts without a selection, since an index into the groups would
    // mean a different entry here.
    f.button(2524)->click();
    EXPECT_FALSE(f.button(CGraphSetupDlg::kGroupsRadio)->isEnabled());
    EXPECT_TRUE(f.button(CGraphSetupDlg::kStationsRadio)->isChecked());
    EXPECT_EQ(f.texts(CGraphSetupDlg::kTerminalList).first(), QStringLiteral("02 : Line"));
    EXPECT_EQ(f.combo(CGraphSetupDlg::kTerminalList)->currentIndex(), -1);
}

TEST(GraphSetupWindow, DaysAndMonthsComeFromTheDatabaseAndAMonthlyRangeEndsAMonthLater)
{
    SetupFixture f;
    const QStringList days = f.texts(CGraphSetupDlg::kDateList);
    // One day of January, 29 of February in a leap year and two of March make 32.
    ASSERT_EQ(days.size(), 32);
    EXPECT_EQ(days.first(), QStringLiteral("2024/03/02"));
    EXPECT_EQ(days.last(), QStringLiteral("2024/01/31"));
    EXPECT_EQ(f.texts(CGraphSetupDlg::kMonthList),
              (QStringList{QStringLiteral("2024/03"), QStringLiteral("2024/02"), QStringLiteral("2024/01")}));

    f.button(2521)->click();
    EXPECT_TRUE(f.shown(CGraphSetupDlg::kMonthList));
    EXPECT_FALSE(f.shown(CGraphSetupDlg::kDateList));
    f.choose(CGraphSetupDlg::kMonthList, 1);
    EXPECT_EQ(f.combo(CGraphSetupDlg::kDayList)->count(), 29);
    // Index 14 is 15 February. The range runs to the day before the same day of the next month, so
    // it ends on 14 March.
    f.choose(CGraphSetupDlg::kDayList, 14);
    EXPECT_EQ(GetDlgItemText(f.setup, CGraphSetupDlg::kEndDateEdit), QStringLiteral("2024/03/14"));
    SaveScreenshot(f.setup, QStringLiteral("graph-setup-window"));

    QDate start, end;
    int station = -1, item = -1;
    // The variables start with values the call must replace. No station was chosen, which is
    // reported as 0, and a successful selection also hides the window.
    ASSERT_TRUE(f.setup->GetGraphSelection(start, station, end, item, false));
    EXPECT_EQ(start, QDate(2024, 2, 15));
    EXPECT_EQ(end, QDate(2024, 3, 14));
    EXPECT_EQ(station, 0);
    EXPECT_EQ(item, GraphItem::ActiveEnergy);
    EXPECT_FALSE(f.setup->isVisible());

    // A newer day in the Monthly table renews both lists, without a selection.
    f.record(2, QDate(2024, 3, 3));
    f.monthly(2, QStringLiteral("2024-03-03"), {});
    f.setup->RefreshDateLists();
    EXPECT_EQ(f.texts(CGraphSetupDlg::kDateList).first(), QStringLiteral("2024/03/03"));
    EXPECT_EQ(f.combo(CGraphSetupDlg::kMonthList)->currentIndex(), -1);
    EXPECT_TRUE(f.frame.m_notes.isEmpty());

    // A ring whose oldest row is years old is cut, with a note: station 3
    // writes next into the slot of a row from 2019.
    f.daily(3, QStringLiteral("2019-01-01 00:00:00"), {});
    // Station 3 has 32 rows from the fixture, so the 2019 row is its 33rd. Pointing NextID at it
    // makes it the next to be overwritten, and so the oldest of the ring.
    f.writer.Execute(QStringLiteral("UPDATE IndexID SET NextID = 33 WHERE TypeID = 3"));
    f.record(2, QDate(2024, 3, 4));
    f.monthly(2, QStringLiteral("2024-03-04"), {});
    f.setup->RefreshDateLists();
    // The list is capped at 366 days counted back from the newest: 2023/03/05 to 2024/03/04, both
    // included, with the leap day in between.
    EXPECT_EQ(f.combo(CGraphSetupDlg::kDateList)->count(), 366);
    ASSERT_EQ(f.frame.m_notes.size(), 1);
    EXPECT_TRUE(f.frame.m_notes.first().contains(QStringLiteral("2023/03/05")));
}

TEST(GraphSetupWindow, ShowGraphHandsTheChosenStationsOrGroupsToTheGraphWindowAtOnce)
{
    SetupFixture f;
    f.choose(CGraphSetupDlg::kDateList, 0);
    f.choose(CGraphSetupDlg::kTerminalList, 2);  // station 5
    bool preselected = false;
    // The answer has to be arranged before the click, because the click opens the picker and the
    // handler must operate it from inside. Button 1 accepts and button 2 cancels.
    DialogDriver::WhenShown<CGraphSTNoDlg>([&](CGraphSTNoDlg* picker) {
        preselected = StationBox(*picker, 5)->isChecked();
        picker->Item<QAbstractButton>(1)->click();
    });
    f.button(CGraphSetupDlg::kShowGraphButton)->click();
    EXPECT_TRUE(preselected);
    ASSERT_TRUE(f.frame.m_graph);
    ASSERT_EQ(f.frame.m_graph->m_requests.size(), 1u);
    const GraphRequest& daily = f.frame.m_graph->m_requests[0];
    // A QZ5P is handed over as the station followed by its seven units, though one box was ticked.
    EXPECT_EQ(daily.terminals, (std::vector<int>{5, 105, 205, 305, 405, 505, 605, 705}));
    EXPECT_EQ(daily.kind, GraphKind::Daily);
    EXPECT_EQ(daily.isGroup, 0);
    EXPECT_EQ(daily.firstDate, QDate(2024, 3, 2));
    EXPECT_EQ(f.frame.m_graph->m_config, f.config.get());
    EXPECT_EQ(f.frame.m_graph->m_excel, &f.excel);
    EXPECT_FALSE(f.setup->isVisible());
    EXPECT_TRUE(f.setup->isEnabled());

    // Demand needs no date; a cancelled picker opens nothing and the choice comes back.
    f.setup->show();
    f.button(2522)->click();
    DialogDriver::WhenShown<CGraphSTNoDlg>([](CGraphSTNoDlg* picker) { picker->Item<QAbstractButton>(2)->click(); });
    f.button(CGraphSetupDlg::kShowGraphButton)->click();
    EXPECT_EQ(f.frame.m_graph->m_requests.size(), 1u);
    EXPECT_TRUE(f.setup->isVisible());

    // Groups: the picker marks the group chosen in the list, by its number.
    f.button(2520)->click();
    f.button(CGraphSetupDlg::kGroupsRadio)->click();
    // Newest first, index 3 counts 2 March, 1 March, 29 February, 28 February.
    f.choose(CGraphSetupDlg::kDateList, 3);
    f.choose(CGraphSetupDlg::kTerminalList, 2);  // group 5
    DialogDriver::WhenShown<CGraphGroupDlg>([](CGraphGroupDlg* picker) { picker->Item<QAbstractButton>(1)->click(); });
    f.button(CGraphSetupDlg::kShowGraphButton)->click();
    ASSERT_EQ(f.frame.m_graph->m_requests.size(), 2u);
    // A group is passed as its number and not as its member stations; isGroup tells the graph
    // window how to read the list.
    EXPECT_EQ(f.frame.m_graph->m_requests[1].terminals, std::vector<int>{5});
    EXPECT_EQ(f.frame.m_graph->m_requests[1].isGroup, 1);
    EXPECT_EQ(f.frame.m_graph->m_requests[1].firstDate, QDate(2024, 2, 28));

    // An incomplete choice is named; without a database graph window the button is off.
    f.setup->show();
    f.button(2521)->click();
    {
        // The answer object lives just for this block, so its count covers this one click: no
        // month is chosen, which must raise a single message and send no request.
        BoxAnswer answer(IDOK);
        f.button(CGraphSetupDlg::kShowGraphButton)->click();
        EXPECT_EQ(answer.Count(), 1);
    }
    EXPECT_EQ(f.frame.m_graph->m_requests.size(), 2u);
    // Whether graphs can be shown depends on the registered factory, so it is cleared before a new
    // dialog is created. Deleting the old one here leaves the fixture's pointer null for its
    // destructor.
    ClearGraphWindowFactories();
    delete f.setup.data();
    CGraphSetupDlg bare(f.app, *f.config, f.excel, f.frame);
    bare.Create();
    EXPECT_FALSE(bare.GetDlgItem(CGraphSetupDlg::kShowGraphButton)->isEnabled());
}

TEST(GraphPickers, TheStationPickerMarksWhatTheGraphCanShow)
{
    SetupFixture f;
    struct Case {
        int kind, item;
        bool qz6dEnabled;
    };
    // Station 2 is a QZ6D, which cannot be picked for power factor or historical power but can for
    // current and daily energy. Station 3 stays available in all four cases and serves as the
    // control.
    const Case cases[] = {{GraphKind::PowerFactor, 0, false},
                          {GraphKind::Historical, HistoricalQuantity::Power, false},
                          {GraphKind::Historical, HistoricalQuantity::Current, true},
                          {GraphKind::Daily, 0, true}};
    for (const Case& c : cases) {
        CGraphSTNoDlg picker(f.app);
        picker.m_kind = c.kind;
        picker.m_item = c.item;
        picker.show();
        EXPECT_EQ(StationBox(picker, 2)->isEnabled(), c.qz6dEnabled) << c.kind << " " << c.item;
        EXPECT_TRUE(StationBox(picker, 3)->isEnabled());
        EXPECT_FALSE(StationBox(picker, 0)->isEnabled());
        for (int s = 1; s <= 99; ++s)
            EXPECT_FALSE(StationBox(picker, s)->isChecked()) << s;
    }

    CGraphSTNoDlg picker(f.app);
    picker.m_kind = GraphKind::PowerFactor;
    picker.m_preselectedStation = 3;
    picker.show();
    EXPECT_TRUE(StationBox(picker, 3)->isChecked());
    // The decade button ticks the boxes from 1 to 9 and passes over the disabled 2. Station 3 was
    // ticked already and stays so: the button sets the boxes and does not flip them one by one.
    picker.Item<QAbstractButton>(CGraphSTNoDlg::kFirstDecade)->click();
    for (int s : {1, 3, 4, 9})
        EXPECT_TRUE(StationBox(picker, s)->isChecked()) << s;
    EXPECT_FALSE(StationBox(picker, 2)->isChecked());
    EXPECT_FALSE(StationBox(picker, 10)->isChecked());
    SaveScreenshot(&picker, QStringLiteral("graph-station-picker"));
    // A second click clears the decade, the preselected station 3 included, which is why nothing
    // is collected afterwards.
    picker.Item<QAbstractButton>(CGraphSTNoDlg::kFirstDecade)->click();
    EXPECT_FALSE(StationBox(picker, 4)->isChecked());
    EXPECT_TRUE(picker.CollectStations(GraphItem::ActiveEnergy).empty());

    StationBox(picker, 5)->click();
    // Unit 105 was made a pulse unit by the fixture and appears twice for CountValue, giving nine
    // entries for eight numbers. Code that uses this list must accept repeats.
    EXPECT_EQ(picker.CollectStations(GraphItem::CountValue),
              (std::vector<int>{5, 105, 105, 205, 305, 405, 505, 605, 705}));
    EXPECT_EQ(picker.m_stations[2].ToolTipText(), QStringLiteral("QZ6D(ZENALINK):Line"));
}

TEST(GraphPickers, TheGroupPickerOffersGroupsWithARegisteredMemberAndPreselectsByNumber)
{
    SetupFixture f;
    CGraphGroupDlg picker(f.app, *f.config);
    picker.m_preselectedGroup = 5;
    picker.show();
    // Groups are numbered from 1 but their ids from 0, hence the minus one. The member labels use
    // the same shift, multiplied by the width of a row.
    const auto box = [&](int group) { return picker.Item<QAbstractButton>(CGraphGroupDlg::kFirstGroupBox + group - 1); };
    const auto label = [&](int group, int k) {
        return picker.Item<QLabel>(CGraphGroupDlg::kFirstMemberLabel + (group - 1) * CGraphGroupDlg::kMembersPerRow + k);
    };
    EXPECT_TRUE(box(1)->isEnabled());
    EXPECT_FALSE(box(2)->isEnabled());  // its only member is not registered
    EXPECT_TRUE(box(4)->isEnabled());
    EXPECT_FALSE(box(3)->isEnabled());
    EXPECT_TRUE(box(5)->isChecked());
    EXPECT_FALSE(box(1)->isChecked());
    EXPECT_EQ(box(1)->text(), QStringLiteral("グループ1:"));
    // A disabled group still lists its members, so the user can see station 8 although the group
    // cannot be chosen.
    EXPECT_EQ(label(2, 0)->text(), QStringLiteral("08"));
    // Group 4 has twelve members: the lowest ten are shown, a commented one bold.
    EXPECT_EQ(label(4, 0)->text(), QStringLiteral("30"));
    EXPECT_EQ(label(4, 9)->text(), QStringLiteral("39"));
    // Station 31 is second in the row and has the comment Pump; station 30 has none.
    EXPECT_TRUE(label(4, 1)->font().bold());
    EXPECT_FALSE(label(4, 0)->font().bold());
    SaveScreenshot(&picker, QStringLiteral("graph-group-picker"));

    box(1)->click();
    box(4)->click();
    picker.Item<QAbstractButton>(1)->click();
    // Groups 1 and 4 join the preselected 5. The result is in ascending order, and the entry after
    // the last chosen group is 0.
    EXPECT_EQ(picker.m_groupCount, 3);
    EXPECT_EQ(picker.m_groups[0], 1);
    EXPECT_EQ(picker.m_groups[1], 4);
    EXPECT_EQ(picker.m_groups[2], 5);
    EXPECT_EQ(picker.m_groups[3], 0);
}
