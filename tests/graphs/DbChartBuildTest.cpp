// What the database graph window's charts receive for each graph kind, read
// back through the chart's properties, from rows as the recorder keeps them.

#include "DbGraphFixture.h"

#include "graphs/dbwindow/CDbChartBuilder.h"
#include "graphs/dbwindow/DbGraphData.h"
#include "graphs/plot/CPlotrix.h"
#include "reports/WorkbookReadBack.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <functional>
#include <vector>

namespace {

// Builds database graphs on a real chart control and checks what the control ends up holding.
// SetUp creates the control in a host widget, attaches m_chart to it and writes stations, a group
// and readings; a test then calls build, which fetches the data of a spec and hands it to
// CDbChartBuilder. Facts of a single column or axis are read from the control's model, chart-wide
// ones through GetProperty, and the returned DbOptionView shows what the options would display.
// Tests that loop build on the same chart again, so they also rely on each build replacing what
// the last one left.
constexpr int kChartId = 2618;
const QDate kDay(2024, 5, 1);

struct ColumnFacts {
    int type;
    int axis;
    int marker;
};

bool operator==(const ColumnFacts& a, const ColumnFacts& b)
{
    return a.type == b.type && a.axis == b.axis && a.marker == b.marker;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ColumnFacts. Without it a failed comparison would print the struct as raw bytes.
void PrintTo(const ColumnFacts& c, std::ostream* out)
{
    *out << "{type " << c.type << ", axis " << c.axis << ", marker " << c.marker << "}";
}

// Holds copies of the axis values, so the facts a test has read stay as they were when the chart
// is built again.
struct AxisFacts {
    QString title;
    double max;
    double min;
    double interval;
};

class DbChartBuildTest : public ::testing::Test, public DbGraphFixture
{
protected:
    void SetUp() override
    {
        // The chart is made the way a dialog makes it: a custom control whose class property names
        // the class id, created by the factory that DbGraphFixture registers in its constructor.
        // Attach then needs the control to exist under kChartId, so the order of these steps
        // matters.
        DialogTemplate dialog;
        dialog.id = 1;
        dialog.size = QSize(500, 300);
        ControlTemplate chart;
        chart.kind = ControlKind::Custom;
        chart.id = kChartId;
        chart.rect = QRect(0, 0, 480, 280);
        chart.props = {{QStringLiteral("class"), QString::fromLatin1(CPlotrix::kClassId)}};
        dialog.controls.push_back(chart);
        CreateDialogControls(dialog, &m_host);
        ASSERT_TRUE(m_chart.Attach(GetDlgItem(&m_host, kChartId)));

        // Stations 5 and 7 get group index 0, which specs and group() call number 1; stations 6
        // and 9 belong to no group.
        station(5, StationType::QZ6C, QStringLiteral("Line A"), 0);
        station(6, StationType::QZ3T, QStringLiteral("Press"));
        station(7, StationType::QZ6C, QStringLiteral("Line B"), 0);
        station(9, StationType::QZ2E, QStringLiteral("Office"));
        // The blanks around the name are there to be trimmed: the chart's comment is expected to
        // say "Hall".
        group(1).m_name = QStringLiteral(" Hall ");
        // Over 48 half hours station 5 adds up to 48 x 5 = 240 and station 7 to 48 x 2 = 96, the
        // numbers behind the totals of 240 and 336 expected below.
        energyDay(5, kDay, 1000, 5);
        energyDay(7, kDay, 200, 2);
        instantDay(6, kDay, 40, 10, 200);
        instantDay(9, kDay, 40, 10, 200);
        // Six readings from 30 April to 5 May, 100 to 150, are one more than the five days a
        // monthly spec shows, and leave five differences of 10.
        for (int d = 0; d <= 5; ++d)
            monthly(5, QDate(2024, 4, 30).addDays(d).toString(QStringLiteral("yyyy-MM-dd")), {{1, 100.0 + 10 * d}});
    }

    // The fetched data stays in m_data because the builder works from it and some tests look into
    // it afterwards, for membersLeftOut or firstDate. The graphCount is the number of graphs in
    // the window, which decides the font sizes.
    DbOptionView build(const DbGraphSpec& spec, const GraphSlot& slot = Slot(), int graphCount = 1)
    {
        m_data = FetchDbGraph(*config, spec);
        return CDbChartBuilder(*config, graphCount, false).Build(m_chart, spec, slot, m_data);
    }

    // A daily graph takes the first two colours for columns 0 and 1. Group members and limit lines
    // do not use these but the constants of CDbChartBuilder.
    static GraphSlot Slot()
    {
        GraphSlot slot;
        slot.colours = {0xFF0000, 0x00FF00, 0xFF00FF};
        return slot;
    }

    static DbGraphSpec Spec(int kind, int number, int item = 0, bool isGroup = false)
    {
        DbGraphSpec spec;
        spec.kind = kind;
        spec.number = number;
        spec.item = item;
        spec.isGroup = isGroup;
        spec.firstDate = QDateTime(kDay, QTime(0, 0));
        // The second date is included: a monthly spec covers 1 to 5 May, hence the 5 rows expected
        // of it. The other kinds stay within kDay.
        spec.secondDate = QDateTime(kind == GraphKind::Monthly ? kDay.addDays(4) : kDay, QTime(0, 0));
        return spec;
    }

    const CChartModel& model() const { return ChartModel(m_chart); }
    ColumnFacts column(int c) const
    {
        const ColumnSlot& slot = model().Slot(c);
        return {slot.type, slot.axis, slot.marker};
    }
    QString columnTitle(int c) const { return model().Slot(c).title; }
    unsigned columnColour(int c) const { return model().Slot(c).pen.spec.color; }
    AxisFacts axis(int a) const
    {
        const AxisRecord& record = model().AxisAt(a);
        return {record.title, record.maximum, record.minimum, record.interval};
    }
    QString rowLabel(int r) const { return model().RowLabels().at(size_t(r)); }
    // For properties of the chart as a whole, such as its title or row count; what belongs to one
    // column or axis is read from the model above.
    QString text(int id) { return m_chart.GetProperty(id).toString(); }
    int number(int id) { return m_chart.GetProperty(id).toInt(); }

    // The host is declared before m_chart and so destroyed after it: the wrapper goes before the
    // widget that holds its control.
    QWidget m_host;
    CPlotrix m_chart;
    DbGraphData m_data;
};

// The column shapes expected of the builder. kFlatLeft differs from kLineLeft only in having
// marker 0 and is the shape of a limit line, such as a demand target; kStacked is the shape of a
// group's members.
constexpr ColumnFacts kBarLeft{CPlotrix::kBarType, CPlotrix::kLeftAxis, 1};
constexpr ColumnFacts kLineRight{CPlotrix::kLineType, CPlotrix::kRightAxis, 1};
constexpr ColumnFacts kLineLeft{CPlotrix::kLineType, CPlotrix::kLeftAxis, 1};
constexpr ColumnFacts kFlatLeft{CPlotrix::kLineType, CPlotrix::kLeftAxis, 0};
constexpr ColumnFacts kStacked{CPlotrix::kStackedType, CPlotrix::kLeftAxis, 0};

// One graph of each kind: the columns, their types and axes, the titles of
// the chart and its axes, and the first row labels.
struct KindCase {
    const char* name;
    DbGraphSpec spec;
    std::vector<ColumnFacts> columns;
    QString title;
    QString xTitle;
    QString leftTitle;
    // Empty where no column uses the right axis.
    QString rightTitle;
    int rows;
    // Only as many labels as are given here get compared. On half-hour rows the full hours alone
    // are labelled: row 0 is "0", row 1 is empty, row 2 is "1".
    std::vector<QString> firstLabels;
    QString comment;
};

TEST_F(DbChartBuildTest, EachKindSetsItsColumnsAxesTitlesAndLabels)
{
    const KindCase cases[] = {
        {"daily station", Spec(GraphKind::Daily, 5), {kBarLeft, kLineRight}, QStringLiteral("日報 - 2024/05/01"),
         QStringLiteral("時(h)"), QStringLiteral("時間積算(kWh)"), QStringLiteral("累計積算(kWh)"), 48,
         {QStringLiteral("0"), QString(), QStringLiteral("1")}, QStringLiteral("個別: 5\nコメント: Line A")},
        {"daily group", Spec(GraphKind::Daily, 1, 0, true), {kBarLeft, kLineRight, kStacked, kStacked},
         QStringLiteral("日報 - 2024/05/01"), QStringLiteral("時(h)"), QStringLiteral("時間積算(kWh)"),
         QStringLiteral("累計積算(kWh)"), 48, {QStringLiteral("0")}, QStringLiteral("グループ: 1\nコメント: Hall")},
        {"monthly station", Spec(GraphKind::Monthly, 5), {kBarLeft, kLineRight}, QStringLiteral("月報 - 2024/05"),
         QStringLiteral("日"), QStringLiteral("日積算(kWh)"), QStringLiteral("累計積算(kWh)"), 5,
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, QStringLiteral("個別: 5\nコメント: Line A")},
        {"historical current", Spec(GraphKind::Historical, 6, HistoricalQuantity::Current),
         {kLineLeft, kLineLeft, kLineLeft}, QStringLiteral("ヒストリカルグラフ - 2024/05/01"), QStringLiteral("時"),
         QStringLiteral("電流(A)"), QString(), 48, {QStringLiteral("0"), QString()},
         QStringLiteral("個別: 6\nコメント: Press")},
        {"power factor", Spec(GraphKind::PowerFactor, 6), {kLineLeft, kFlatLeft},
         QStringLiteral("力率グラフ - 2024/05/01"), QStringLiteral("時(h)"), QStringLiteral("力率"), QString(), 48,
         {QStringLiteral("0")}, QStringLiteral("個別: 6\nコメント: Press")},
    };
    // All cases share one chart, so the empty right title of the historical graph also proves that
    // the title of the monthly graph before it was cleared.
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.spec);
        // A wrong count ends the test here, before column(k) asks for slots the chart may not
        // have.
        ASSERT_EQ(number(CPlotrix::kColumnCount), int(c.columns.size()));
        for (int k = 0; k < int(c.columns.size()); ++k)
            EXPECT_EQ(column(k), c.columns[size_t(k)]) << "column " << k;
        EXPECT_EQ(number(CPlotrix::kRowCount), c.rows);
        EXPECT_EQ(text(CPlotrix::kTitle), c.title);
        EXPECT_EQ(text(CPlotrix::kComment), c.comment);
        EXPECT_EQ(axis(CPlotrix::kXAxis).title, c.xTitle);
        EXPECT_EQ(axis(CPlotrix::kLeftAxis).title, c.leftTitle);
        EXPECT_EQ(axis(CPlotrix::kRightAxis).title, c.rightTitle);
        for (int r = 0; r < int(c.firstLabels.size()); ++r)
            EXPECT_EQ(rowLabel(r), c.firstLabels[size_t(r)]) << "row " << r;
    }
}

TEST_F(DbChartBuildTest, ADailyGraphScalesItsAxesFromItsSeriesAndNamesTheLastValues)
{
    const DbOptionView view = build(Spec(GraphKind::Daily, 5));
    // 5 kWh a half hour: 5 x 1.2 = 6; the running total 240 x 1.2 = 288.
    const AxisFacts left = axis(CPlotrix::kLeftAxis);
    EXPECT_DOUBLE_EQ(left.max, 6);
    EXPECT_DOUBLE_EQ(left.min, 0);
    // The interval is the range divided by the number of scales, which is four when automatic: 6 /
    // 4 = 1.5.
    EXPECT_DOUBLE_EQ(left.interval, 1.5);
    EXPECT_DOUBLE_EQ(axis(CPlotrix::kRightAxis).max, 288);
    // A title is the series name, a line break and the last value with two decimals, padded on the
    // left to eight characters.
    EXPECT_EQ(columnTitle(0), QStringLiteral("時間積算:\n    5.00"));
    EXPECT_EQ(columnTitle(1), QStringLiteral("累計積算:\n  240.00"));
    EXPECT_EQ(columnColour(0), 0xFF0000u);
    EXPECT_EQ(columnColour(1), 0x00FF00u);
    EXPECT_EQ(view.headings[0], QStringLiteral("時間積算(kWh)"));
    EXPECT_TRUE(view.editsShown[0] && view.editsShown[1] && !view.editsShown[2]);
    EXPECT_TRUE(view.timeUnitShown);
    EXPECT_DOUBLE_EQ(view.maxUsed[1], 288);
}

TEST_F(DbChartBuildTest, TheUsersScaleReplacesTheAutomaticOneUnlessItIsEmpty)
{
    // For autoMax and autoMin, 0 means that the user's value counts and 1 that the scale is
    // computed. A scaleCount of 0 stands for the automatic count.
    struct Case {
        const char* name;
        int autoMax, autoMin;
        double max, min;
        int scaleCount;
        double expectedMax, expectedMin, expectedInterval;
    };
    // Worked intervals: (50 - 10) / 4 = 10, 20 / 4 = 5 and, with eight scales on the automatic
    // maximum, 6 / 8 = 0.75.
    const Case cases[] = {
        {"fixed maximum and minimum", 0, 0, 50, 10, 0, 50, 10, 10},
        {"fixed maximum only", 0, 1, 20, 0, 0, 20, 0, 5},
        {"fixed count of scales", 1, 1, 0, 0, 8, 6, 0, 0.75},
        // A maximum below the minimum: the automatic maximum with the minimum 0.
        {"maximum below minimum", 0, 0, 5, 30, 0, 6, 0, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphSlot slot = Slot();
        slot.autoMax = c.autoMax;
        slot.autoMin = c.autoMin;
        slot.axisMax[0] = c.max;
        slot.axisMin[0] = c.min;
        slot.autoScaleCount = c.scaleCount == 0;
        slot.scaleCount = c.scaleCount;
        const DbOptionView view = build(Spec(GraphKind::Daily, 5), slot);
        const AxisFacts left = axis(CPlotrix::kLeftAxis);
        EXPECT_DOUBLE_EQ(left.max, c.expectedMax);
        EXPECT_DOUBLE_EQ(left.min, c.expectedMin);
        EXPECT_DOUBLE_EQ(left.interval, c.expectedInterval);
        // The view reports the scale in use, not the one asked for: in the last case 6 and 0,
        // although the slot holds 5 and 30.
        EXPECT_DOUBLE_EQ(view.maxUsed[0], c.expectedMax);
        EXPECT_DOUBLE_EQ(view.minUsed[0], c.expectedMin);
    }
}

TEST_F(DbChartBuildTest, AScaleNeverEndsWhateverTheSettingsHold)
{
    // Used for both limits, these give a range of NaN or 0, from which no interval could lead from
    // one end to the other. The builder has to fall back to finite limits with the maximum above
    // the minimum.
    const double bad[] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 0.0};
    for (double value : bad) {
        GraphSlot slot = Slot();
        slot.autoMax = 0;
        slot.autoMin = 0;
        // Every limit is filled, and historical power is the graph built because it uses both
        // axes, so the left and the right scale are both put to the test.
        slot.axisMax.fill(value);
        slot.axisMin.fill(value);
        build(Spec(GraphKind::Historical, 9, HistoricalQuantity::Power), slot);
        for (int a : {CPlotrix::kLeftAxis, CPlotrix::kRightAxis}) {
            const AxisFacts facts = axis(a);
            EXPECT_TRUE(std::isfinite(facts.max) && std::isfinite(facts.min)) << value;
            EXPECT_GT(facts.max, facts.min) << value;
            EXPECT_GT(facts.interval, 0) << value;
        }
    }
}

TEST_F(DbChartBuildTest, AGroupStacksItsMembersInTheirColours)
{
    build(Spec(GraphKind::Daily, 1, 0, true));
    // Columns 0 and 1 belong to the group as a whole. Its members follow from column 2 in the
    // order of their numbers, written with two digits.
    EXPECT_EQ(columnTitle(2), QStringLiteral("05"));
    EXPECT_EQ(columnTitle(3), QStringLiteral("07"));
    EXPECT_EQ(columnColour(2), CDbChartBuilder::kGroupMemberColours[0]);
    EXPECT_EQ(columnColour(3), CDbChartBuilder::kGroupMemberColours[1]);
    // The group's running total: 48 x (5 + 2).
    EXPECT_EQ(columnTitle(1), QStringLiteral("累計積算:\n  336.00"));
}

TEST_F(DbChartBuildTest, AGroupsSeriesIsTheSameAsTheDataServiceGivesForTheGroup)
{
    for (int kind : {GraphKind::Daily, GraphKind::Monthly}) {
        for (bool fill : {false, true}) {
            DbGraphSpec spec = Spec(kind, 1, 0, true);
            spec.fillGaps = fill;
            const DbGraphData data = FetchDbGraph(*config, spec);
            // Asks the data service for group 1 directly, with the same dates and gap filling as
            // the spec, so both ways to a group's series must agree. The values are compared
            // exactly, without a tolerance.
            const EnergySeries expected =
                kind == GraphKind::Daily
                    ? config->GetDailyData(true, 1, kDay, TimeUnit::HalfHour, fill, 0, 0, 0)
                    : config->GetMonthlyData(true, 1, kDay, spec.secondDate.date(), fill, 0, 0, 0);
            EXPECT_EQ(data.series[0], expected.values) << kind << fill;
            EXPECT_EQ(data.series[1], expected.cumulative) << kind << fill;
        }
    }
}

TEST_F(DbChartBuildTest, AGroupWithMoreMembersThanTheChartHoldsIsCutAndSaysSo)
{
    // Twenty stations with group index 1, which is group 2. Two columns go to the group itself and
    // 20 - 6 = 14 to members, stations 10 to 23, so the last column is titled "23". The test
    // writes no readings for them; they count as members all the same.
    for (int n = 10; n < 30; ++n)
        station(n, StationType::QZ6C, QString(), 1);
    group(2).m_name = QStringLiteral("Big");
    build(Spec(GraphKind::Daily, 2, 0, true));
    EXPECT_EQ(number(CPlotrix::kColumnCount), kChartColumns);
    EXPECT_EQ(m_data.membersLeftOut, 6);
    EXPECT_EQ(columnTitle(kChartColumns - 1), QStringLiteral("23"));
    EXPECT_EQ(text(CPlotrix::kComment), QStringLiteral("グループ: 2\nコメント: Big\n（他 6 局は表示しきれません）"));
}

TEST_F(DbChartBuildTest, AUnitIsNamedByItsOwnCommentElseByItsStations)
{
    station(8, StationType::QZ5P, QStringLiteral("Main"));
    {
        // The lock covers just these two writes; the inner block releases it before build fetches
        // the data.
        auto lock = app.LockModel();
        app.m_stationTable[8].unitKind[2] = UnitKind::Analog;
        app.m_stationTable[8].unitKind[3] = UnitKind::PowerB;
    }
    // A unit's number is its unit times 100 plus the station: 308 is unit 3 of station 8 and 208
    // its unit 2. Unit 308 has a comment of its own, while the one of 208 is cleared so that the
    // station's "Main" has to step in.
    terminal(308).m_comment = QStringLiteral("Boiler");
    terminal(208).m_comment.clear();
    build(Spec(GraphKind::Daily, 308));
    EXPECT_EQ(text(CPlotrix::kComment), QStringLiteral("個別: 8(3)\nコメント: Boiler"));
    // The second graph of an analog unit in a row is its channel 1.
    DbGraphSpec second = Spec(GraphKind::Daily, 208, GraphItem::DigitalValue);
    second.previousNumber = 208;
    build(second);
    EXPECT_EQ(text(CPlotrix::kComment), QStringLiteral("個別: 8(2-CH1)\nコメント: Main"));
    EXPECT_EQ(number(CPlotrix::kColumnCount), 1);
    EXPECT_EQ(column(0), kLineLeft);
    // One line break means two lines: the notice about members left out must not appear here.
    EXPECT_EQ(text(CPlotrix::kComment).count(QLatin1Char('\n')), 1);
}

TEST_F(DbChartBuildTest, ADemandGraphDrawsItsTargetAsARedLineAndLabelsTheWindowsMinutes)
{
    // The limit has to be set before build, which turns it into the third column.
    terminal(5).m_demandLimit = 50;
    build(Spec(GraphKind::Demand, 5));
    EXPECT_EQ(number(CPlotrix::kColumnCount), 3);
    EXPECT_EQ(number(CPlotrix::kRowCount), kDemandPoints);
    EXPECT_EQ(column(2), kFlatLeft);
    EXPECT_EQ(columnColour(2), CDbChartBuilder::kLimitLineColour);
    EXPECT_EQ(columnTitle(2), QStringLiteral("目標(設定)値:\n   50.00"));
    EXPECT_EQ(axis(CPlotrix::kXAxis).title, QStringLiteral("分"));
    // Minutes of the window, from its start on, not wrapped at 60.
    const int start = m_data.firstDate.time().minute();
    EXPECT_TRUE(start == 0 || start == 30) << m_data.firstDate.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(rowLabel(0), QString::number(start));
    EXPECT_EQ(rowLabel(30), QString::number(start + 30));
    // The target counts toward the scale like a series: 50 x 1.2 = 60 is the least maximum,
    // however low the readings are.
    EXPECT_GE(axis(CPlotrix::kLeftAxis).max, 60);
}

TEST_F(DbChartBuildTest, AHistoricalPowerGraphPutsTheApparentPowerOnTheRightAxis)
{
    const DbOptionView view = build(Spec(GraphKind::Historical, 9, HistoricalQuantity::Power));
    ASSERT_EQ(number(CPlotrix::kColumnCount), 3);
    EXPECT_EQ(column(2), kLineRight);
    EXPECT_EQ(axis(CPlotrix::kLeftAxis).title, QStringLiteral("有効電力(kW), 無効電力(kvar)"));
    EXPECT_EQ(axis(CPlotrix::kRightAxis).title, QStringLiteral("皮相電力(kVA)"));
    // The edits go by column, not by axis. Active and reactive power share the left axis and edit
    // 0, so edit 1 is hidden, while edit 2 serves the third column on the right axis.
    EXPECT_TRUE(view.editsShown[0] && !view.editsShown[1] && view.editsShown[2]);
    // The largest power instantDay writes for 40 kW is 40 x 1.2 = 48, and the axis must end above
    // it.
    EXPECT_GT(axis(CPlotrix::kRightAxis).max, 48);
}

TEST_F(DbChartBuildTest, APowerFactorScaleStaysZeroToOneWithTheSetValueDrawn)
{
    terminal(6).m_pfLimit = 0.85;
    build(Spec(GraphKind::PowerFactor, 6));
    const AxisFacts left = axis(CPlotrix::kLeftAxis);
    // The headroom of 1.2 that the other scales get is not added here, so the maximum stays 1.
    EXPECT_DOUBLE_EQ(left.max, 1);
    EXPECT_DOUBLE_EQ(left.min, 0);
    EXPECT_EQ(columnColour(1), CDbChartBuilder::kLimitLineColour);
    EXPECT_EQ(columnTitle(1), QStringLiteral("設定値:\n    0.85"));
}

TEST_F(DbChartBuildTest, FontsFollowTheLayoutOfTheWindow)
{
    struct Case {
        int graphs;
        double titlePoints;
        double legendPoints;
        bool bold;
    };
    // Each count is built on the same chart, so a bold legend left over from the single graph
    // would fail the case of three.
    for (const Case& c : {Case{1, 11, 11, true}, Case{3, 9, 7, false}, Case{9, 8, 6, false}}) {
        build(Spec(GraphKind::Daily, 5), Slot(), c.graphs);
        EXPECT_DOUBLE_EQ(m_chart.GetTitleFont().GetSize(), c.titlePoints) << c.graphs;
        EXPECT_EQ(m_chart.GetTitleFont().GetName(), QStringLiteral("MS UI Gothic"));
        m_chart.SetColumn(1);
        EXPECT_DOUBLE_EQ(m_chart.GetColumnFont().GetSize(), c.legendPoints) << c.graphs;
        EXPECT_EQ(m_chart.GetColumnFont().GetBold(), c.bold) << c.graphs;
        m_chart.SetAxis(CPlotrix::kLeftAxis);
        EXPECT_EQ(m_chart.GetAxisLabelFont().GetName(), QStringLiteral("Arial"));
    }
}

} // namespace
