// The database graph window: paging and selection, the options and their
// checks, refresh and day steps, printing to PDF, saving the selected graph
// as a workbook, and screenshots of a page of each kind.

// The report headers come before the read-back helpers, whose function
// ChartAxis would hide their type of that name.
#include "reports/CExcelReport.h"
#include "reports/WorkbookReadBack.h"

#include "DbGraphFixture.h"
#include "GraphWindowsKit.h"
#include "app/BoxAnswer.h"
#include "app/DbGraphWindow.h"
#include "graphs/dbwindow/CGraphDispDlg.h"
#include "graphs/dbwindow/DbGraphReport.h"
#include "platform/MsgBoxTypes.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// The fixture's readings lie on this day, and the tests count on the window taking it for today:
// an update answered with Yes must end a graph here, while a graph already on this day is updated
// without a question.
const QDate kDay(2024, 5, 1);

// Gives each test a fresh window over a small database whose numbers tell the stations apart:
// station n counts up by n kWh a half hour, so a value alone shows which station a graph was built
// from.
class DbGraphWindowTest : public ::testing::Test, public DbGraphFixture
{
protected:
    void SetUp() override
    {
        for (int n = 1; n <= 12; ++n) {
            // Station 6 alone is a QZ3T, because the historical and power factor pages need a
            // station with electrical values. Stations 1 to 3 get group index 0, which is group
            // number 1 in requests and in group(1); -1 means no group.
            station(n, n == 6 ? StationType::QZ3T : StationType::QZ6C, QStringLiteral("Line %1").arg(n),
                    n <= 3 ? 0 : -1);
            // The counters start far apart (1000, 2000 and so on) and rise by n, so station 4
            // reads 4 in its first half hour and 48 x 4 = 192 as its total of the day.
            energyDay(n, kDay, 1000 * n, n);
        }
        group(1).m_name = QStringLiteral("Hall");
        instantDay(6, kDay, 40, 10, 200);
        m_window = std::make_unique<CGraphDispDlg>();
        m_window->resize(1200, 800);
        // The window must really be shown: Qt's isVisible is false for a child of a hidden window,
        // and chartShown would then be false for charts the layout does show.
        m_window->show();
    }
    void TearDown() override
    {
        m_window.reset();
        // Takes away the writer a test has set. Some of the tests install a lambda that holds a
        // local of the test body by reference, and that local is gone once the body has ended, so
        // no later save may reach it.
        SetDbGraphReportWriter({});
    }

    // Builds a page through the same call the program uses. With isGroup the numbers in terminals
    // are group numbers, not stations. No Excel report is passed, so this serves tests with a
    // stand-alone writer; a test that writes a real workbook calls InitGraphs itself.
    void show(int kind, std::vector<int> terminals, int item = 0, bool isGroup = false, QDate first = kDay,
              QDate second = kDay)
    {
        GraphRequest request;
        request.terminals = std::move(terminals);
        request.kind = kind;
        request.isGroup = isGroup ? 1 : 0;
        request.item = item;
        request.firstDate = first;
        request.secondDate = second;
        m_window->InitGraphs(config.get(), nullptr, request);
    }

    QWidget* item(int id) const { return m_window->GetDlgItem(id); }
    bool chartShown(int k) const { return m_window->GetDlgItem(CGraphDispDlg::kFirstChart + k)->isVisible(); }
    QRect chartRect(int k) const { return m_window->GetDlgItem(CGraphDispDlg::kFirstChart + k)->geometry(); }
    QString chartTitle(int k) { return m_window->Chart(k).GetProperty(CPlotrix::kTitle).toString(); }
    QString chartComment(int k) { return m_window->Chart(k).GetProperty(CPlotrix::kComment).toString(); }

    std::unique_ptr<CGraphDispDlg> m_window;
};

// Station numbers count from 1 while chart positions count from 0, so the chart at position k
// shows station k + 1 on the first page.
std::vector<int> Stations(int count)
{
    std::vector<int> stations;
    for (int n = 1; n <= count; ++n)
        stations.push_back(n);
    return stations;
}

TEST_F(DbGraphWindowTest, TenGraphsMakeTwoPagesAndTheSecondShowsOneChartTopLeft)
{
    show(GraphKind::Daily, Stations(10));
    EXPECT_FALSE(item(CGraphDispDlg::kPrevPageButton)->isEnabled());
    EXPECT_TRUE(item(CGraphDispDlg::kNextPageButton)->isEnabled());
    for (int k = 0; k < 9; ++k)
        EXPECT_TRUE(chartShown(k)) << k;
    const QRect topLeft = chartRect(0);
    // Selects the last position of the full page on purpose: the second page has just one graph,
    // so a selection kept at 8 would point at a position without a graph.
    m_window->OnChartClicked(8);
    EXPECT_EQ(m_window->Selected(), 8);
    m_window->OnNextPage();
    EXPECT_EQ(m_window->Page(), 1);
    // The selected position has no graph on the new page.
    EXPECT_EQ(m_window->Selected(), 0);
    EXPECT_TRUE(chartShown(0));
    EXPECT_EQ(chartRect(0), topLeft);
    for (int k = 1; k < 9; ++k)
        EXPECT_FALSE(chartShown(k)) << k;
    // The line break after the number makes the match end there, so the comment must name station
    // 10 itself and not merely a number that begins with 10.
    EXPECT_TRUE(chartComment(0).contains(QStringLiteral(" 10\n")));
    EXPECT_TRUE(item(CGraphDispDlg::kPrevPageButton)->isEnabled());
    EXPECT_FALSE(item(CGraphDispDlg::kNextPageButton)->isEnabled());
    m_window->OnPrevPage();
    EXPECT_EQ(m_window->Page(), 0);
}

TEST(DbGraphWindowFrame, TheFramesCloseBoxHidesTheWindowWithItsFrameForTheNextGraphs)
{
    QMdiArea area;
    // Made with a bare new because the frame takes the window as its child and the area owns the
    // frame; deleting it here as well would free it twice.
    auto* window = new CGraphDispDlg();
    QMdiSubWindow* frame = area.addSubWindow(window);
    area.show();
    frame->show();
    ASSERT_TRUE(window->isVisible());

    // Either way of closing will do, an accepted close or one refused after hiding the frame. What
    // counts follows: the frame is hidden but still in the area's list, so it can be shown again
    // with the same window inside.
    EXPECT_TRUE(frame->close() || !frame->isVisible());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(area.subWindowList().size(), 1);
    frame->show();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(DbGraphWindowTest, TheLayoutFollowsTheCountOfGraphs)
{
    struct Case {
        int graphs;
        int shown;
        bool commentEnabled;
        // The columns expected in the grid. It is also the position of the first chart in the
        // second row: with 3 graphs in 2 columns, chart 2 lies under chart 0.
        int columns;
    };
    for (const Case& c : {Case{1, 1, true, 1}, Case{3, 3, false, 2}, Case{9, 9, false, 3}}) {
        show(GraphKind::Daily, Stations(c.graphs));
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(chartShown(k), k < c.shown) << c.graphs << " graphs, chart " << k;
        EXPECT_EQ(item(CGraphDispDlg::kCommentLabel)->isEnabled(), c.commentEnabled) << c.graphs;
        EXPECT_FALSE(item(CGraphDispDlg::kNextPageButton)->isEnabled()) << c.graphs;
        // A single graph has no neighbour to measure against. For the others the step from one
        // chart to the next must equal the chart's own width and height, so the cells touch
        // without gap or overlap.
        if (c.columns > 1) {
            EXPECT_EQ(chartRect(1).left() - chartRect(0).left(), chartRect(0).width()) << c.graphs;
            EXPECT_EQ(chartRect(c.columns).top() - chartRect(0).top(), chartRect(0).height()) << c.graphs;
        }
    }
}

TEST_F(DbGraphWindowTest, ClickingTheSelectedChartEnlargesItAndAgainReturnsToTheGrid)
{
    show(GraphKind::Daily, Stations(4));
    // Kept so that the third click can be checked to restore exactly the same rectangle, not just
    // some smaller one.
    const QRect cell = chartRect(2);
    // Position 0 is selected after building, so this first click only moves the selection; a click
    // enlarges just when it hits the chart already selected. The station list and the comment
    // label must follow the selection.
    m_window->OnChartClicked(2);
    EXPECT_EQ(m_window->Selected(), 2);
    EXPECT_FALSE(m_window->IsEnlarged());
    EXPECT_TRUE(chartComment(2).contains(QStringLiteral("Line 3")));
    auto* list = static_cast<QComboBox*>(item(CGraphDispDlg::kStationList));
    EXPECT_EQ(list->currentData().toInt(), 3);
    EXPECT_EQ(GetDlgItemText(m_window.get(), CGraphDispDlg::kCommentLabel), QStringLiteral("Line 3"));
    m_window->OnChartClicked(2);
    EXPECT_TRUE(m_window->IsEnlarged());
    EXPECT_TRUE(chartShown(2));
    EXPECT_FALSE(chartShown(0));
    // Asks for more than one and a half times the cell's width instead of an exact size, which
    // leaves room for margins but still fails if the chart stays in its grid cell.
    EXPECT_GT(chartRect(2).width(), cell.width() * 3 / 2);
    m_window->OnChartClicked(2);
    EXPECT_FALSE(m_window->IsEnlarged());
    EXPECT_EQ(chartRect(2), cell);
}

TEST_F(DbGraphWindowTest, DayStepsCrossAMonthEndOnCalendarDays)
{
    // Gives the day after the month end a step of 3, not station 1's usual 1, so the 3.00 in the
    // legend below proves that the step read the new day's rows and did not only change the title.
    energyDay(1, QDate(2024, 6, 1), 5000, 3);
    show(GraphKind::Daily, {1}, 0, false, QDate(2024, 5, 31));
    m_window->OnNextDay();
    EXPECT_EQ(m_window->Slot(0).firstDate.date(), QDate(2024, 6, 1));
    EXPECT_EQ(chartTitle(0), QStringLiteral("日報 - 2024/06/01"));
    EXPECT_EQ(ChartModel(m_window->Chart(0)).Slot(0).title, QStringLiteral("時間積算:\n    3.00"));
    // Two steps back from 1 June pass 31 May and end on 30 May, so the month end is crossed in
    // both directions.
    m_window->OnPrevDay();
    m_window->OnPrevDay();
    EXPECT_EQ(m_window->Slot(0).firstDate.date(), QDate(2024, 5, 30));
    EXPECT_EQ(chartTitle(0), QStringLiteral("日報 - 2024/05/30"));
}

TEST_F(DbGraphWindowTest, UpdatingAnOldMonthlyGraphMovesTheWholeRangeToEndToday)
{
    show(GraphKind::Monthly, {1}, 0, false, QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_FALSE(item(CGraphDispDlg::kUpdateAllButton)->isEnabled());
    EXPECT_FALSE(item(CGraphDispDlg::kNextDayButton)->isEnabled());
    // Answers the question the update asks about an old graph and counts the boxes shown. It has
    // to be in place before the call, which waits for the answer.
    BoxAnswer yes(IDYES);
    m_window->OnUpdateGraph();
    EXPECT_EQ(yes.Count(), 1);
    EXPECT_EQ(m_window->Slot(0).secondDate.date(), kDay);
    // The length of the range is kept: 1 to 31 March are 30 days apart, so with the end moved to 1
    // May the start becomes 1 April, and the title names the month of the start.
    EXPECT_EQ(m_window->Slot(0).firstDate.date(), kDay.addDays(-30));
    EXPECT_EQ(chartTitle(0), QStringLiteral("月報 - 2024/04"));
}

TEST_F(DbGraphWindowTest, UpdatingWithNoKeepsTheDayAndAppliesTheTypedOptions)
{
    show(GraphKind::Daily, {1}, 0, false, kDay.addDays(-1));
    CheckDlgButton(m_window.get(), CGraphDispDlg::kAutoMaxCheck, false);
    // Setting the check box does not by itself enable the edit; the handler does, so the test
    // calls it as a click would.
    m_window->OnAutoMax();
    EXPECT_TRUE(item(CGraphDispDlg::kMaxEdits[0])->isEnabled());
    SetDlgItemText(m_window.get(), CGraphDispDlg::kMaxEdits[0], QStringLiteral("40"));
    BoxAnswer no(IDNO);
    m_window->OnUpdateGraph();
    EXPECT_EQ(no.Count(), 1);
    // No refuses only the move to today. The update itself goes on, and the typed maximum of 40
    // reaches the axis as it stands, without rounding to a nicer scale.
    EXPECT_EQ(m_window->Slot(0).firstDate.date(), kDay.addDays(-1));
    EXPECT_DOUBLE_EQ(ChartModel(m_window->Chart(0)).AxisAt(CPlotrix::kLeftAxis).maximum, 40);
}

TEST_F(DbGraphWindowTest, AxisEditsRefuseWhatWouldBreakTheScale)
{
    struct Case {
        int kind;
        int edit;
        const char* text;
        bool accepted;
        const char* after;  // the text after the check, when it changes
        const char* message;
    };
    // Two ways of handling a bad number are told apart. On a daily graph a number out of range is
    // accepted and pulled to the limit (123456789 becomes 100000000.00, a minimum of -5 becomes
    // 0.00), while a power factor outside 0 to 1 or a scale outside 1 to 20 is refused with a
    // message. The words inf and nan need cases of their own because Qt's number parser takes them
    // as valid doubles.
    const Case cases[] = {
        {GraphKind::Daily, CGraphDispDlg::kMaxEdits[0], "1e3", true, nullptr, nullptr},
        {GraphKind::Daily, CGraphDispDlg::kMaxEdits[0], "", true, nullptr, nullptr},
        {GraphKind::Daily, CGraphDispDlg::kMaxEdits[0], "12a", false, nullptr, "数値を入力して下さい。"},
        {GraphKind::Daily, CGraphDispDlg::kMaxEdits[0], "inf", false, nullptr, "数値を入力して下さい。"},
        {GraphKind::Daily, CGraphDispDlg::kMaxEdits[0], "nan", false, nullptr, "数値を入力して下さい。"},
        {GraphKind::Daily, CGraphDispDlg::kMaxEdits[0], "123456789", true, "100000000.00", nullptr},
        {GraphKind::Daily, CGraphDispDlg::kMinEdits[1], "-5", true, "0.00", nullptr},
        {GraphKind::PowerFactor, CGraphDispDlg::kMinEdits[0], "-0.1", false, nullptr, "数値　0～1を入力して下さい。"},
        {GraphKind::PowerFactor, CGraphDispDlg::kMaxEdits[0], "0.95", true, nullptr, nullptr},
        {GraphKind::Daily, CGraphDispDlg::kScaleEdits[0], "2.5", false, nullptr, "整数値の1～20を入力してください。"},
        {GraphKind::Daily, CGraphDispDlg::kScaleEdits[0], "0", false, nullptr, "整数値の1～20を入力してください。"},
        {GraphKind::Daily, CGraphDispDlg::kScaleEdits[0], "21", false, nullptr, "整数値の1～20を入力してください。"},
        {GraphKind::Daily, CGraphDispDlg::kScaleEdits[0], "20", true, nullptr, nullptr},
    };
    int shownKind = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The page is built anew only when the kind changes, so cases of one kind share a window.
        // Each case therefore sets its own edit first. Station 6 serves both kinds, having energy
        // and electrical values.
        if (c.kind != shownKind)
            show(c.kind, {6});
        shownKind = c.kind;
        SetDlgItemText(m_window.get(), c.edit, QString::fromUtf8(c.text));
        // Made anew for each case so that its count starts at zero, and an accepted text can be
        // checked to show no box at all.
        BoxAnswer ok(IDOK);
        EXPECT_EQ(m_window->OnAxisEditKillFocus(c.edit), c.accepted);
        EXPECT_EQ(ok.Count(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(ok.Text(), QString::fromUtf8(c.message));
        }
        if (c.after) {
            EXPECT_EQ(GetDlgItemText(m_window.get(), c.edit), QString::fromUtf8(c.after));
        }
    }
}

TEST_F(DbGraphWindowTest, AFixedMaximumNotAboveTheFixedMinimumIsRefusedOnUpdate)
{
    show(GraphKind::Daily, {1});
    for (int id : {CGraphDispDlg::kAutoMaxCheck, CGraphDispDlg::kAutoMinCheck})
        CheckDlgButton(m_window.get(), id, false);
    // Equal values are the edge of the rule: 10 and 10 would give an axis without height, so the
    // maximum must be strictly greater.
    SetDlgItemText(m_window.get(), CGraphDispDlg::kMaxEdits[0], QStringLiteral("10"));
    SetDlgItemText(m_window.get(), CGraphDispDlg::kMinEdits[0], QStringLiteral("10"));
    BoxAnswer ok(IDOK);
    m_window->OnUpdateGraph();
    EXPECT_EQ(ok.Count(), 1);
    EXPECT_EQ(ok.Text(), QStringLiteral("最大値には最小値より大きい値を入力して下さい。"));
    // Nothing was stored.
    EXPECT_EQ(m_window->Slot(0).autoMax, 1);
    // The refusal leaves the update early, and the window must still take input afterwards.
    EXPECT_TRUE(m_window->isEnabled());
}

TEST_F(DbGraphWindowTest, AQz6dPowerFactorGraphIsNotUpdated)
{
    // Replaces the QZ6C that SetUp made as station 2. It stands at position 1, and the update
    // works on the selected graph, hence the click before it.
    station(2, StationType::QZ6D, QStringLiteral("Old meter"));
    show(GraphKind::PowerFactor, {1, 2});
    m_window->OnChartClicked(1);
    BoxAnswer ok(IDOK);
    m_window->OnUpdateGraph();
    EXPECT_EQ(ok.Text(), QStringLiteral("QZ6Dは力率グラフを表示できません。"));
}

TEST_F(DbGraphWindowTest, APenColourShowsOnTheChartAtTheNextUpdate)
{
    show(GraphKind::Daily, {1});
    // Writes the colour straight into the graph's options. The chart has its own copy in its pen
    // and keeps the old one until the update, which passes the number on with its bytes in the
    // same order.
    m_window->Slot(0).colours[1] = 0x123456;
    EXPECT_EQ(ChartModel(m_window->Chart(0)).Slot(1).pen.spec.color, 0x00FF00u);
    m_window->OnUpdateGraph();
    EXPECT_EQ(ChartModel(m_window->Chart(0)).Slot(1).pen.spec.color, 0x123456u);
}

// --- Print -------------------------------------------------------------------------

QString PdfText(const QString& pdf)
{
    // Needs the pdftotext program on the machine. If it can't be started the text comes back
    // empty, so the calling test fails on its counts and doesn't crash. The last argument sends
    // the text to standard output.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPages(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    process.waitForFinished(60000);
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

TEST_F(DbGraphWindowTest, PrintingPutsThePagesChartsOnOneLandscapePage)
{
    show(GraphKind::Daily, Stations(4));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Set to portrait on purpose, so that landscape afterwards can only come from PrintGraphs
    // itself.
    printer.setPageOrientation(QPageLayout::Portrait);
    const QString pdf = folder.file(QStringLiteral("graphs.pdf"));
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(m_window->PrintGraphs(printer));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.docName(), QStringLiteral("Ordova Graph print"));
    EXPECT_EQ(PdfPages(pdf), 1);
    const QString text = PdfText(pdf);
    // The date stands once in each chart's title, so four hits mean that none of the four graphs
    // was left out or printed twice.
    EXPECT_EQ(text.count(QStringLiteral("2024/05/01")), 4) << text.toStdString();
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(text.contains(QStringLiteral("Line %1").arg(n))) << n;
}

// --- Save ----------------------------------------------------------------------------

TEST_F(DbGraphWindowTest, SavingTakesTheSelectedGraphNotTheLastBuiltOne)
{
    // Stays empty until the writer is called, which tells a save that never reached the writer
    // from one with wrong contents.
    std::optional<DbGraphReport> written;
    // Stands in for the workbook writer: it keeps a copy of the report for the checks, and the
    // empty string it returns means success.
    SetDbGraphReportWriter([&](CExcelReport*, const DbGraphReport& report, QString&) {
        written = report;
        return QString();
    });
    show(GraphKind::Daily, {4, 5, 6});
    QString path = folder.file(QStringLiteral("out.xlsx"));
    EXPECT_EQ(m_window->SaveGraph(path), QString());
    ASSERT_TRUE(written);
    // Position 0 is selected after building, so station 4 is expected. Data left from the graph
    // built last would give station 6, with 6 in the first slot and 288 as the total in place of 4
    // and 192.
    EXPECT_EQ(written->number, 4);
    EXPECT_EQ(written->displayName, QStringLiteral("Line 4"));
    ASSERT_EQ(written->rows, 48);
    EXPECT_DOUBLE_EQ(written->series[0][0], 4);
    EXPECT_DOUBLE_EQ(written->series[1][47], 192);
}

TEST_F(DbGraphWindowTest, AGroupWithMoreMembersThanASheetHoldsIsSavedWithANote)
{
    std::optional<DbGraphReport> written;
    SetDbGraphReportWriter([&](CExcelReport*, const DbGraphReport& report, QString&) {
        written = report;
        return QString();
    });
    // Puts the 12 stations of SetUp into group 1, two more than the sheet takes.
    for (int n = 1; n <= 12; ++n)
        terminal(n).m_group = 0;
    show(GraphKind::Daily, {1}, 0, true);
    QString path = folder.file(QStringLiteral("group.xlsx"));
    EXPECT_EQ(m_window->SaveGraph(path), QString());
    ASSERT_TRUE(written);
    EXPECT_EQ(int(written->members.size()), CGraphDispDlg::kMaxReportMembers);
    // Leaving members out is no error: SaveGraph still returns an empty string, and the shortened
    // list is reported through the note, which has to be read after the save.
    EXPECT_EQ(m_window->SaveNote(),
              QStringLiteral("グループのメンバーが12局あるため、最初の10局だけをシートに書きました。"));
}

TEST_F(DbGraphWindowTest, AGroupsMembersAreSavedWithTheDecimalsOfItsSheet)
{
    std::optional<DbGraphReport> written;
    SetDbGraphReportWriter([&](CExcelReport*, const DbGraphReport& report, QString&) {
        written = report;
        return QString();
    });
    station(13, StationType::QZ6C, QStringLiteral("Line 13"), 0);
    // Steps of 0.12 kWh, which the sums of their doubles show a little off.
    energyDay(13, kDay, 500, 0.12);
    show(GraphKind::Daily, {1}, 0, true);
    QString path = folder.file(QStringLiteral("group.xlsx"));
    ASSERT_EQ(m_window->SaveGraph(path), QString());
    ASSERT_TRUE(written);
    // Stations 1 to 3 from SetUp and the new 13, in the order of their numbers, so the last member
    // is the one with the odd steps.
    ASSERT_EQ(written->members.size(), 4u);
    const GroupMemberSeries& member = written->members.back();
    EXPECT_EQ(member.station, 13);
    ASSERT_EQ(member.values.size(), 48u);
    // The comparison allows only a few units in the last binary place. A plain difference of two
    // counter values near 500 is further off than that, so this holds only when the values are
    // rounded to the sheet's decimals.
    for (double value : member.values)
        EXPECT_DOUBLE_EQ(value, 0.12);
}

TEST_F(DbGraphWindowTest, SavingWritesAWorkbookWithTheGraphsSheet)
{
    SetDbGraphReportWriter(&WriteDbGraphReport);
    CExcelReport excel;
    GraphRequest request;
    request.terminals = {2};
    request.kind = GraphKind::Daily;
    // The second date is left unset, since a daily graph is defined by its first date alone.
    request.firstDate = kDay;
    m_window->InitGraphs(config.get(), &excel, request);
    QString path = folder.file(QStringLiteral("daily.xlsx"));
    ASSERT_EQ(m_window->SaveGraph(path), QString());
    const WorkbookReadBack book = WorkbookReadBack::Read(path);
    ASSERT_TRUE(book.Ok()) << book.errors.toStdString();
    ASSERT_EQ(book.SheetNames().size(), 1);
    const QString sheet = book.SheetNames().first();
    EXPECT_EQ(book.ChartCount(sheet), 1);
    // Looks through the cells of the sheet for the station's name, so the test doesn't depend on
    // where the layout puts it.
    bool found = false;
    for (const QJsonValue& cell : book.Sheet(sheet).value(QStringLiteral("cells")).toObject())
        found = found || CellValue(cell.toObject()).toString() == QStringLiteral("Line 2");
    EXPECT_TRUE(found);
}

// Hostile rows that no recorder writes: finite readings whose difference
// lies beyond every double. The screen and the
// workbook leave the same slots empty, the increase and the running total
// alike; nothing is drawn as "inf" or a full-height bar.
TEST_F(DbGraphWindowTest, HostileRowsLeaveTheSameSlotsEmptyOnScreenAndInTheWorkbook)
{
    struct Case {
        const char* what;
        int stationType;
        std::vector<double> halfHourReadings;
        std::vector<int> emptySlots;       // of the increases (the others measured use)
        int firstEmptyTotal;               // the running total is empty from this slot on (-1: never)
    };
    // A QZ6C shows no value above 9 999 999.99: such a row is no reading,
    // and the slots go across it to the next reading. A counter of a model
    // the program does not know counts to the largest range of any model.
    constexpr int kUnknownModel = 7;
    const Case cases[] = {
        // The rise from -1.7e308 to 5 crosses the whole range: a preset.
        {"a rise across the whole range beside a row beyond it", StationType::QZ6C, {-1.7e308, 1.7e308, 5, 6}, {0}, -1},
        // The low reading is a false one, and counting goes on from 101 to
        // 102 across the row beyond the range.
        {"a false reading far below the others", StationType::QZ6C, {100, 101, -1.7e308, 1.7e308, 102, 103}, {1}, -1},
        {"rows beyond every model's range beside a counter of no model known", kUnknownModel,
         {0, 1.7e308, 1.0, 1.6e308, 1.6e308, 2.0}, {3}, -1},
    };
    SetDbGraphReportWriter(&WriteDbGraphReport);
    CExcelReport excel;
    // The stations made here start at 21, clear of the 12 from SetUp, and the number also names
    // the file, so no case reads another's rows or workbook.
    int n = 20;
    for (const Case& c : cases) {
        ++n;
        station(n, c.stationType, QStringLiteral("Hostile %1").arg(n));
        // Reading k is logged k half hours after midnight, so its index is also the slot the
        // expectations below speak of.
        for (size_t k = 0; k < c.halfHourReadings.size(); ++k)
            energy(n, DailyTimeText(kDay, int(k) * 30), c.halfHourReadings[k]);
        GraphRequest request;
        request.terminals = {n};
        request.kind = GraphKind::Daily;
        request.firstDate = kDay;
        m_window->InitGraphs(config.get(), &excel, request);
        QString path = folder.file(QStringLiteral("hostile%1.xlsx").arg(n));
        ASSERT_EQ(m_window->SaveGraph(path), QString()) << c.what;
        const WorkbookReadBack book = WorkbookReadBack::Read(path);
        ASSERT_TRUE(book.Ok()) << book.errors.toStdString();
        const QString sheet = book.SheetNames().first();

        const CChartModel& chart = ChartModel(m_window->Chart(0));
        // A zero counts as shown, because a half hour without use is a measured one; only a
        // negative or non-finite value stands for an empty slot.
        const auto shown = [&](int column, int slot) {
            const double v = chart.Values()[size_t(column)][size_t(slot)];
            return std::isfinite(v) && v >= 0;
        };
        const auto written = [&](const char* column, int slot) {
            // The sheet's first slot is in row 5, so slot 3 is read from row 8. Column B holds the
            // increase and column C the running total.
            const QJsonValue cell = CellValue(book.Cell(sheet, QLatin1String(column) + QString::number(slot + 5)));
            return cell.isDouble();
        };
        for (int slot = 0; slot < int(c.halfHourReadings.size()); ++slot) {
            const bool measured =
                std::find(c.emptySlots.begin(), c.emptySlots.end(), slot) == c.emptySlots.end();
            // With -1 the first part is already true, so a total is expected in the slots checked,
            // even where the increase is empty.
            const bool totalled = c.firstEmptyTotal < 0 || slot < c.firstEmptyTotal;
            // Screen and workbook are held against the same expectation, not against each other,
            // so an error they share is found too.
            EXPECT_EQ(shown(0, slot), measured) << c.what << ", slot " << slot << " on screen";
            EXPECT_EQ(written("B", slot), measured) << c.what << ", slot " << slot << " in the workbook";
            EXPECT_EQ(shown(1, slot), totalled) << c.what << ", total of slot " << slot << " on screen";
            EXPECT_EQ(written("C", slot), totalled) << c.what << ", total of slot " << slot << " in the workbook";
        }
    }
}

TEST_F(DbGraphWindowTest, TheSavePathComesFromTheStationsPatternAndFolder)
{
    config->m_stationFolder = folder.file(QStringLiteral("reports/"));
    // The pattern's %T becomes the title of the graph's kind and %N the station number; the
    // extension is added to the result.
    config->m_stationFileName = QStringLiteral("%T_No%N");
    show(GraphKind::Daily, {3});
    EXPECT_EQ(m_window->DefaultSavePath(0), folder.file(QStringLiteral("reports/日報_No3.xlsx")));
}

// --- Screenshots --------------------------------------------------------------------------

// The largest value a chart draws, over every series and row it shows.
double LargestDrawnValue(const CPlotrix& chart)
{
    const CChartModel& model = ChartModel(chart);
    // Starts at 0, so a chart with nothing but missing values gives 0. NaN slots are skipped, but
    // an infinity is kept and so breaks the caller's limit.
    double largest = 0;
    for (int c = 0; c < model.ColumnCount(); ++c)
        for (int r = 0; r < model.RowCount() && r < static_cast<int>(model.Values()[size_t(c)].size()); ++r)
            if (const double v = model.Values()[size_t(c)][size_t(r)]; !std::isnan(v))
                largest = std::max(largest, v);
    return largest;
}

// The stations log a counter that rises by n kWh a half hour (at most 9 on
// the page), and station 6 writes its electrical values in rows of their
// own whose energy is 0, a false reading between every two true ones: what
// the charts draw stays within what those loads can make.
TEST_F(DbGraphWindowTest, APageOfNineGraphsOfEachKindIsDrawn)
{
    terminal(6).m_pfLimit = 0.85;
    constexpr double kLargestStep = 9;  // kWh a half hour, station 9
    // Station 9's running total at the end of the day, 9 x 48 = 432 kWh, is the highest a daily
    // page can reach. Group 1 adds stations 1 to 3, which gives 6 x 48 = 288.
    constexpr double kDayTotal = kLargestStep * kHalfHourSlots;
    constexpr double kGroupDayTotal = (1 + 2 + 3) * kHalfHourSlots;
    struct Shot {
        const char* name;
        int kind;
        int item;
        bool isGroup;
        std::vector<int> numbers;
        double largest;  // no chart draws more
    };
    // Demand is a rate in kW, so the use of a half hour counts double: 9 kWh become 18. The group
    // page repeats group 1 because SetUp gives no other group any members.
    const Shot shots[] = {
        {"daily", GraphKind::Daily, 0, false, Stations(9), kDayTotal},
        {"daily-group", GraphKind::Daily, 0, true, {1, 1, 1, 1, 1, 1, 1, 1, 1}, kGroupDayTotal},
        {"monthly", GraphKind::Monthly, 0, false, Stations(9), kDayTotal},
        {"demand", GraphKind::Demand, 0, false, Stations(9), 2 * kLargestStep},
        {"historical", GraphKind::Historical, HistoricalQuantity::Current, false, {6, 6, 6, 6, 6, 6, 6, 6, 6}, 12},
        {"power-factor", GraphKind::PowerFactor, 0, false, {6, 6, 6, 6, 6, 6, 6, 6, 6}, 1},
    };
    for (const Shot& shot : shots) {
        show(shot.kind, shot.numbers, shot.item, shot.isGroup, shot.kind == GraphKind::Monthly ? QDate(2024, 4, 1) : kDay,
             shot.kind == GraphKind::Monthly ? QDate(2024, 4, 30) : kDay);
        const QImage image = GraphWindowsKit::SaveScreenshot(m_window.get(), QStringLiteral("dbgraph-%1").arg(QLatin1String(shot.name)));
        EXPECT_FALSE(image.isNull()) << shot.name;
        for (int k = 0; k < 9; ++k) {
            EXPECT_FALSE(chartTitle(k).isEmpty()) << shot.name << " " << k;
            // The small allowance covers rounding in the sums of doubles only; a false reading
            // taken for real use would overshoot by far more.
            EXPECT_LE(LargestDrawnValue(m_window->Chart(k)), shot.largest + 1e-9) << shot.name << " " << k;
        }
    }
    // Station 6's demand: its true readings at 09:00 and 09:30 are 6 kWh
    // apart, the false 0 at 09:01 between them measures nothing.
    show(GraphKind::Demand, {6});
    // 6 kWh within a half hour make 12 kW.
    EXPECT_NEAR(LargestDrawnValue(m_window->Chart(0)), 12.0, 1e-9);
}

} // namespace
