#include "controls/chart/CGdiMapping.h"
#include "controls/chart/CPlotrixAboutBox.h"
#include "controls/chart/CPlotrixCtrl.h"
#include "controls/chart/CPlotrixPropPage.h"
#include "controls/chart/PlotrixIdentity.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

namespace {

constexpr uint kClassicFace = 0x00C8D0D4;

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A chart on the screen, whose paints are counted.
class ShownChart : public ::testing::Test
{
protected:
    CPlotrixCtrl chart;
    PaintCounter counter;

    void SetUp() override
    {
        chart.resize(400, 250);
        chart.installEventFilter(&counter);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        settle();
    }

    void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        counter.paints = 0;
        chart.SetModifiedFlag(false);
    }

    // Whether a write repainted the chart and set its modified flag.
    std::pair<bool, bool> effectOf(const std::function<void()>& write)
    {
        settle();
        write();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return {counter.paints > 0, chart.IsModified()};
    }
};

QVariant sampleValue(DispType type)
{
    switch (type) {
    case DispType::I4: return 0;
    case DispType::R8: return 5.0;
    case DispType::Text: return QStringLiteral("x");
    case DispType::Color: return 0x00FF0000u;
    case DispType::Font: return QFont(QStringLiteral("Arial"));
    case DispType::Method: break;
    }
    return {};
}

QRgb rgb(QRgb c) { return c & 0xFFFFFF; }

QRgb rgbOf(uint oleColour) { return rgb(CGdiMapping::ToQColor(oleColour).rgb()); }

void send(QWidget& w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(pos), QPointF(w.mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

} // namespace

// Every property write repaints and sets the modified flag, but Row and Axis
// only set the flag.
TEST_F(ShownChart, EveryWriteRepaintsAndSetsTheModifiedFlagButRowAndAxisOnlySetTheFlag)
{
    for (const PlotrixDispatchEntry& entry : kPlotrixDispatchTable) {
        if (entry.type == DispType::Method)
            continue;
        const bool selectorOnly = entry.dispId == DISPID_Row || entry.dispId == DISPID_Axis;
        const auto [repainted, modified] = effectOf([&] { EXPECT_TRUE(chart.dispatchPut(entry.dispId, sampleValue(entry.type))); });
        EXPECT_EQ(repainted, !selectorOnly) << entry.name;
        EXPECT_TRUE(modified) << entry.name;
    }
}

TEST_F(ShownChart, WritesThatChangeNothingNeitherRepaintNorSetTheFlag)
{
    const std::pair<bool, bool> nothing{false, false};
    EXPECT_EQ(effectOf([&] { chart.SetData1(0, 0, 42); }), nothing);
    EXPECT_EQ(effectOf([&] { chart.SetData1(16, 0, 42); }), nothing);
    EXPECT_EQ(effectOf([&] { chart.SetRowCount(100001); }), nothing);
    chart.SetRow(3);
    chart.SetRowCount(2);
    EXPECT_EQ(effectOf([&] { chart.SetRowLabel(QStringLiteral("beyond")); }), nothing);
    // The values written cell by cell show with the next repaint.
    EXPECT_EQ(effectOf([&] { chart.SetTitle(QStringLiteral("Title")); }), std::make_pair(true, true));
}

// Rows handed over at once repaint once and set the flag; none, or rows
// refused, change nothing.
TEST_F(ShownChart, RowsWrittenAtOnceRepaintOnceAndSetTheModifiedFlag)
{
    chart.SetRowCount(3);
    const QStringList labels{QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_EQ(effectOf([&] { EXPECT_TRUE(chart.SetRows(2, {1, 2, 3, 4}, labels)); }), std::make_pair(true, true));
    EXPECT_EQ(effectOf([&] { EXPECT_TRUE(chart.SetRows(2, {}, {})); }), std::make_pair(false, false));
    EXPECT_EQ(effectOf([&] { EXPECT_FALSE(chart.SetRows(2, {1, 2, 3}, labels)); }), std::make_pair(false, false));
}

// A font read from the chart, changed and written back repaints it.
TEST_F(ShownChart, AFontChangedByTheHostRepaintsWhenWrittenBack)
{
    QFont font = chart.GetColumnFont().value<QFont>();
    font.setPointSize(14);
    font.setBold(false);
    EXPECT_EQ(effectOf([&] { chart.SetColumnFont(font); }), std::make_pair(true, true));
    EXPECT_EQ(chart.Model().Slot(0).font->pointSize(), 14);
}

TEST(ChartClicks, ALeftButtonReleaseTellsTheParentWithTheChartAndThePosition)
{
    QWidget parent;
    CPlotrixCtrl chart(&parent);
    chart.resize(300, 200);
    QSignalSpy spy(&chart, &CPlotrixCtrl::Command);
    send(chart, QEvent::MouseButtonPress, {40, 50}, Qt::LeftButton, Qt::LeftButton);
    send(chart, QEvent::MouseButtonRelease, {40, 50}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toUInt(), 0x02020000u);
    EXPECT_EQ(spy[0][1].value<QWidget*>(), &chart);
    EXPECT_EQ(spy[0][2].toPoint(), QPoint(40, 50));

    spy.clear();
    send(chart, QEvent::MouseButtonPress, {5, 6}, Qt::RightButton, Qt::RightButton);
    send(chart, QEvent::MouseButtonRelease, {5, 6}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(spy.count(), 0) << "only the left button is reported";
}

// A double click: the first release, the double click, the second release.
TEST(ChartClicks, ADoubleClickIsReportedBetweenItsTwoReleases)
{
    QWidget parent;
    CPlotrixCtrl chart(&parent);
    chart.resize(300, 200);
    QSignalSpy spy(&chart, &CPlotrixCtrl::Command);
    const QPoint at(120, 80);
    send(chart, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(chart, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    send(chart, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    send(chart, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[0][0].toUInt(), CommandWParam(kNotifyLButtonUp));
    EXPECT_EQ(spy[1][0].toUInt(), CommandWParam(kNotifyLButtonDblClk));
    EXPECT_EQ(spy[2][0].toUInt(), CommandWParam(kNotifyLButtonUp));
    for (const QVariantList& args : spy) {
        EXPECT_EQ(args[1].value<QWidget*>(), &chart);
        EXPECT_EQ(args[2].toPoint(), at);
    }
}

TEST(ChartClicks, AChartWithoutAParentTellsNobody)
{
    CPlotrixCtrl chart;
    QSignalSpy spy(&chart, &CPlotrixCtrl::Command);
    send(chart, QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton, Qt::LeftButton);
    send(chart, QEvent::MouseButtonRelease, {1, 1}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(spy.count(), 0);
}

// What a person sees: the background, its raised edge, the plot, a bar and
// the comment on its own background.
TEST(ChartPixels, ColoursOfTheBackgroundPlotBarsAndComment)
{
    CPlotrixCtrl chart;
    chart.resize(500, 300);
    chart.SetBackColor(kClassicFace);
    chart.SetChartColor(0x00E0FFFF);
    for (int axis = 0; axis < 3; ++axis) {
        chart.SetAxis(axis);
        chart.SetAxisDisp(0);
    }
    chart.SetColumnType(1);
    chart.SetColumnColor(0x00008000);
    chart.SetComment(QStringLiteral("      "));
    // The plot's left edge is 50, its bottom 270; row 1 begins at about 130
    // and its bar rises halfway up.
    chart.SetData1(0, 1, 5000);
    QImage shot = chart.grab().toImage();
    EXPECT_EQ(rgb(shot.pixel(470, 200)), rgbOf(kClassicFace));
    EXPECT_EQ(rgb(shot.pixel(0, 150)), rgb(QApplication::palette().color(QPalette::Light).rgb()));
    EXPECT_EQ(rgb(shot.pixel(499, 150)), rgb(QApplication::palette().color(QPalette::Dark).rgb()));
    EXPECT_EQ(rgb(shot.pixel(180, 100)), rgbOf(0x00E0FFFF)) << "the plot above the bar";
    EXPECT_EQ(rgb(shot.pixel(180, 250)), rgbOf(0x00008000)) << "inside the bar of row 1";
    EXPECT_EQ(rgb(shot.pixel(6, 6)), rgbOf(kClassicFace)) << "the comment on the control's background";

    chart.SetCommentBackColor(0x0000FFFF);
    shot = chart.grab().toImage();
    EXPECT_EQ(rgb(shot.pixel(6, 6)), rgbOf(0x0000FFFF)) << "the comment on its own background";
}

TEST(ChartPixels, ARepaintShowsValuesWrittenCellByCell)
{
    CPlotrixCtrl chart;
    chart.resize(500, 300);
    chart.SetColumnType(1);
    chart.SetColumnColor(0x00008000);
    chart.SetData1(0, 1, 0);
    EXPECT_NE(rgb(chart.grab().toImage().pixel(180, 250)), rgbOf(0x00008000));
    chart.SetData1(0, 1, 5000);
    EXPECT_EQ(rgb(chart.grab().toImage().pixel(180, 250)), rgbOf(0x00008000));
}

// A chart filled as hosts fill it cell by cell.
void writeRowByRow(CPlotrixCtrl& chart, int columns, const QList<double>& cells, const QStringList& labels)
{
    for (int r = 0; r < int(labels.size()); ++r) {
        chart.SetRow(r);
        chart.SetRowLabel(labels[r]);
        for (int c = 0; c < columns; ++c)
            chart.SetData1(c, r, cells[r * columns + c]);
    }
}

// Cells written by both ways are the same when both hold no value (NaN).
bool sameValues(const ValueTable& a, const ValueTable& b)
{
    for (size_t c = 0; c < a.size(); ++c)
        if (a[c].size() != b[c].size()
            || !std::equal(a[c].begin(), a[c].end(), b[c].begin(),
                           [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); }))
            return false;
    return true;
}

CPlotrixCtrl& barChart(CPlotrixCtrl& chart, int rows, int columns)
{
    chart.resize(500, 300);
    chart.SetRowCount(rows);
    chart.SetColumnCount(columns);
    for (int c = 0; c < columns; ++c) {
        chart.SetColumn(c);
        chart.SetColumnType(c % 2);
        chart.SetColumnColor(0x00102030u * uint(c + 1));
    }
    chart.SetModifiedFlag(false);
    return chart;
}

// The rows handed over in one call leave the chart as the same rows written
// row by row through Row, RowLabel and SetData1: labels, cells, the Row and
// RowLabel read back, the modified flag and the picture.
TEST(ChartRowsAtOnce, LeaveTheChartAsRowByRowWritesDo)
{
    struct Case
    {
        const char* name;
        int rowCount;
        int columns;
        int rows; // handed over
    };
    const Case cases[] = {
        {"some rows of two columns", 5, 2, 3},
        {"every row of sixteen columns", 40, 16, 40},
        {"labels without cells", 4, 0, 4},
    };
    for (const Case& c : cases) {
        QStringList labels;
        QList<double> cells;
        for (int r = 0; r < c.rows; ++r) {
            labels << QStringLiteral("%1:00").arg(r);
            for (int col = 0; col < c.columns; ++col)
                cells << 1000.0 * (col + 1) + 37.0 * r;
        }
        CPlotrixCtrl byRow;
        writeRowByRow(barChart(byRow, c.rowCount, c.columns), c.columns, cells, labels);
        CPlotrixCtrl atOnce;
        CPlotrixCtrl bySource;
        EXPECT_TRUE(barChart(atOnce, c.rowCount, c.columns).SetRows(c.columns, cells, labels)) << c.name;
        EXPECT_TRUE(barChart(bySource, c.rowCount, c.columns)
                        .SetRowsLabelledBy(c.columns, cells, c.rows, [&labels](int row) { return labels[row]; }))
            << c.name;
        for (CPlotrixCtrl* chart : {&atOnce, &bySource}) {
            const char* how = chart == &atOnce ? "labels handed over" : "labels made when drawn";
            EXPECT_EQ(chart->Model().RowLabels(), byRow.Model().RowLabels()) << c.name << ", " << how;
            EXPECT_TRUE(sameValues(chart->Model().Values(), byRow.Model().Values())) << c.name << ", " << how;
            EXPECT_EQ(chart->GetRow(), byRow.GetRow()) << c.name << ", " << how;
            EXPECT_EQ(chart->GetRowLabel(), byRow.GetRowLabel()) << c.name << ", " << how;
            EXPECT_EQ(chart->IsModified(), byRow.IsModified()) << c.name << ", " << how;
            EXPECT_EQ(chart->grab().toImage(), byRow.grab().toImage()) << c.name << ", " << how;
        }
    }
}

// Every cell as the chart reads it (reading the runs would make the runs).
bool sameCells(const CChartModel& a, const CChartModel& b)
{
    for (int c = 0; c < kColumnSlots; ++c)
        for (int r = 0; r < std::max(a.RowCount(), b.RowCount()); ++r) {
            const double x = a.Value(c, r);
            const double y = b.Value(c, r);
            if (!(x == y || (std::isnan(x) && std::isnan(y))))
                return false;
        }
    return true;
}

// Cells of every row handed over at once are read where the host keeps
// them; cells written later, by row or by rows handed over for fewer
// columns or rows, and a host that changes its cells afterwards leave the
// chart as writing every cell in turn leaves it.
TEST(ChartRowsAtOnce, CellsOfEveryRowTakeLaterWritesAsCellByCellWritesDo)
{
    constexpr int kRowCount = 6;
    const auto cellsOf = [](int columns, int rows, double base) {
        QList<double> cells;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                cells << base + 100.0 * c + 7.0 * r;
        return cells;
    };
    // Rows without labels: the pictures show the cells alone.
    const auto label = [](int) { return QString(); };
    QList<double> first = cellsOf(3, kRowCount, 1000);
    QList<double> second = cellsOf(2, kRowCount, 3000);
    const QList<double> third = cellsOf(3, 3, 5000);
    CPlotrixCtrl atOnce;
    CPlotrixCtrl byCell;
    barChart(atOnce, kRowCount, 3);
    barChart(byCell, kRowCount, 3);
    const auto writeCells = [&byCell](int columns, const QList<double>& cells) {
        for (int i = 0; i < int(cells.size()); ++i)
            byCell.SetData1(i % columns, i / columns, cells[i]);
    };
    const struct Step {
        const char* name;
        std::function<void()> atOnce;
        std::function<void()> byCell;
    } steps[] = {
        {"every row of three columns", [&] { atOnce.SetRowsLabelledBy(3, first, kRowCount, label); },
         [&] { writeCells(3, first); }},
        {"a cell written after them", [&] { atOnce.SetData1(1, 2, 999); }, [&] { byCell.SetData1(1, 2, 999); }},
        {"every row of two columns", [&] { atOnce.SetRowsLabelledBy(2, second, kRowCount, label); },
         [&] { writeCells(2, second); }},
        {"three rows of three columns", [&] { atOnce.SetRowsLabelledBy(3, third, 3, label); },
         [&] { writeCells(3, third); }},
        {"the host's cells changed afterwards", [&] { first.fill(-1); second.fill(-1); }, [] {}},
    };
    for (const Step& step : steps) {
        step.atOnce();
        step.byCell();
        EXPECT_TRUE(sameCells(atOnce.Model(), byCell.Model())) << step.name;
        EXPECT_EQ(atOnce.grab().toImage(), byCell.grab().toImage()) << step.name;
    }
    EXPECT_TRUE(sameValues(atOnce.Model().Values(), byCell.Model().Values()));
    atOnce.SetRowCount(kRowCount);
    EXPECT_TRUE(std::isnan(atOnce.Model().Value(0, 0))) << "RowCount drops the cells";
}

// Labels made when drawn stay the chart's own once a label is written by
// row, and go with the rows when RowCount is written.
TEST(ChartRowsAtOnce, LabelsMadeWhenDrawnMixWithLabelsWrittenByRow)
{
    CPlotrixCtrl chart;
    barChart(chart, 4, 1);
    int made = 0;
    ASSERT_TRUE(chart.SetRowsLabelledBy(1, {1, 2, 3}, 3, [&made](int row) {
        ++made;
        return QStringLiteral("made %1").arg(row);
    }));
    chart.SetRow(1);
    chart.SetRowLabel(QStringLiteral("written"));
    chart.SetRow(3);
    chart.SetRowLabel(QStringLiteral("last"));
    const int madeOnceWritten = made;
    EXPECT_EQ(chart.Model().RowLabels(), (std::vector<QString>{QStringLiteral("made 0"), QStringLiteral("written"),
                                                               QStringLiteral("made 2"), QStringLiteral("last")}));
    EXPECT_EQ(made, madeOnceWritten) << "the source is no longer asked";
    chart.SetRowCount(2);
    EXPECT_EQ(chart.Model().RowLabels(), (std::vector<QString>{QString(), QString()}));
    EXPECT_FALSE(chart.SetRowsLabelledBy(1, {1, 2}, 2, {})) << "no source";
    EXPECT_FALSE(chart.SetRowsLabelledBy(1, {1, 2, 3}, 3, [](int) { return QStringLiteral("x"); }))
        << "more rows than RowCount";
}

// Rows that do not fit the chart, or cells that do not match them, are
// refused whole: the chart stays as it was.
TEST(ChartRowsAtOnce, AreRefusedWholeWhenTheyDoNotFit)
{
    struct Case
    {
        const char* name;
        int columns;
        int rows;
        int cells;
    };
    const Case cases[] = {
        {"more rows than RowCount", 1, 5, 5},
        {"more columns than the chart has", 17, 1, 17},
        {"a negative column count", -1, 1, 0},
        {"a cell short", 2, 3, 5},
        {"a cell over", 2, 3, 7},
    };
    for (const Case& c : cases) {
        CPlotrixCtrl chart;
        barChart(chart, 4, 2);
        chart.SetRow(1);
        chart.SetRowLabel(QStringLiteral("kept"));
        chart.SetModifiedFlag(false);
        const std::vector<QString> labelsBefore = chart.Model().RowLabels();
        const ValueTable valuesBefore = chart.Model().Values();
        QStringList labels;
        for (int r = 0; r < c.rows; ++r)
            labels << QStringLiteral("new");
        EXPECT_FALSE(chart.SetRows(c.columns, QList<double>(c.cells, 1.0), labels)) << c.name;
        EXPECT_EQ(chart.Model().RowLabels(), labelsBefore) << c.name;
        EXPECT_TRUE(sameValues(chart.Model().Values(), valuesBefore)) << c.name;
        EXPECT_EQ(chart.GetRow(), 1) << c.name;
        EXPECT_EQ(chart.GetRowLabel(), QStringLiteral("kept")) << c.name;
        EXPECT_FALSE(chart.IsModified()) << c.name;
    }
}

// The raised box of a bar or marker, drawn on its own.
void raisedBox(QPainter& p, int left, int top, int right, int bottom, const QColor& fill)
{
    p.fillRect(QRect(left, top, right - left, bottom - top), fill);
    p.setPen(QApplication::palette().color(QPalette::Light));
    p.drawLine(left, top, left, bottom - 2);
    p.drawLine(left, top, right - 2, top);
    p.setPen(QApplication::palette().color(QPalette::Dark));
    p.drawLine(left, bottom - 1, right - 1, bottom - 1);
    p.drawLine(right - 1, top, right - 1, bottom - 1);
}

// A chart of 600 x 300 without a title and with no axis shown, of rows and
// columns: its plot runs from (60, 60) to (480, 270), a tenth, a fifth,
// eight and nine tenths.
const QSize kBareChartSize(600, 300);
void bareChart(CPlotrixCtrl& chart, int rows, int columns)
{
    chart.resize(kBareChartSize);
    chart.SetExpOfsX(200); // the right axis's numbers push nothing
    chart.SetTitle(QString());
    for (int axis = 0; axis < 3; ++axis) {
        chart.SetAxis(axis);
        chart.SetAxisDisp(0);
    }
    chart.SetRowCount(rows);
    chart.SetColumnCount(columns);
}

// The pixels in which two pictures of one size differ.
int differingPixels(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

// However many rows: the chart leaves out what later bars and markers cover
// and joins points that share a unit, and still shows what drawing every
// bar, line segment and marker in turn shows. The points come in runs of
// equal readings (rows closer than a unit then share a point with the next
// one), or cycle through a few levels (they share a point with rows further
// on).
enum class Readings { Runs, Levels };
class ChartRows : public ::testing::TestWithParam<std::tuple<int, Readings>>
{
};

TEST_P(ChartRows, BarsLinesAndMarkersLookAsIfDrawnOneByOne)
{
    const int kRows = std::get<0>(GetParam());
    const Readings readings = std::get<1>(GetParam());
    const int left = 60, top = 60, right = 480, bottom = 270;
    CPlotrixCtrl chart;
    bareChart(chart, kRows, 2);
    chart.SetColumn(0);
    chart.SetColumnType(1);
    chart.SetColumnColor(0x00008000);
    chart.SetColumn(1);
    chart.SetColumnColor(0x000000C0);
    // The picture without values, then the values drawn over it in turn.
    QImage expected = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<double> bars(kRows), points(kRows);
    uint32_t seed = 12345;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) % 10000u; };
    for (int r = 0; r < kRows; ++r) {
        bars[size_t(r)] = next();
        constexpr double kLevels[] = {1200, 7300, 4100, 9900, 2500};
        points[size_t(r)] = readings == Readings::Levels ? kLevels[r % 5]
                            : r % 3 == 0                 ? next()
                                                         : points[size_t(r) - 1];
        chart.SetData1(0, r, bars[size_t(r)]);
        chart.SetData1(1, r, points[size_t(r)]);
    }
    const QImage shown = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const int span = bottom - top;
    const int rowWidth = (right - left) / kRows;
    const int barWidth = std::max(4, rowWidth);
    const auto x = [&](int r) { return left + r * (right - left) / kRows; };
    const auto y = [&](double v) { return bottom - int(v * span / 10000); };
    QPainter p(&expected);
    for (int r = 0; r < kRows; ++r)
        if (y(bars[size_t(r)]) < bottom)
            raisedBox(p, x(r), y(bars[size_t(r)]), x(r) + barWidth, bottom, QColor(0, 128, 0));
    QPolygon line;
    for (int r = 0; r < kRows; ++r)
        line << QPoint(x(r) + rowWidth / 2, y(points[size_t(r)]));
    p.setPen(QColor(0xC0, 0, 0));
    p.drawPolyline(line);
    for (const QPoint& point : line)
        raisedBox(p, point.x() - 3, point.y() - 3, point.x() + 3, point.y() + 3, QColor(0xC0, 0, 0));
    p.end();

    EXPECT_EQ(differingPixels(shown, expected), 0);
}

INSTANTIATE_TEST_SUITE_P(FewAndMany, ChartRows,
                         ::testing::Combine(::testing::Values(7, 40, 3000),
                                            ::testing::Values(Readings::Runs, Readings::Levels)));

// The dotted separators of the X axis, however many rows: one between every
// two rows, those of rows narrower than a unit drawn once, and each as if
// drawn on its own with the scale pen on the chart's background, as a
// device context draws a dotted line (its pattern starts afresh with each).
class ChartSeparators : public ::testing::TestWithParam<int>
{
protected:
    // A bare chart of rows on the classic face, without separators until
    // showSeparators.
    static void separatorChart(CPlotrixCtrl& chart, int rows)
    {
        chart.SetBackColor(kClassicFace);
        bareChart(chart, rows, 1);
    }
    static void showSeparators(CPlotrixCtrl& chart)
    {
        chart.SetAxis(0);
        chart.SetAxisDisp(2);
    }

    // Draws each separator in turn on a picture of the bare chart, as the
    // chart would draw it alone; how many were drawn.
    static int drawSeparators(QImage& picture, int rows)
    {
        const int left = 60, top = 60, right = 480, bottom = 270;
        QPainter p(&picture);
        p.setPen(CGdiMapping::MakePen({2, 0, 0}));
        p.setBackground(CGdiMapping::ToQColor(kClassicFace));
        p.setBackgroundMode(Qt::OpaqueMode);
        int drawn = 0;
        int last = -1;
        for (int r = 1; r < rows; ++r) {
            const int x = left + r * (right - left) / rows;
            if (x == last)
                continue;
            p.drawLine(x, bottom, x, top);
            last = x;
            ++drawn;
        }
        return drawn;
    }
};

TEST_P(ChartSeparators, LookAsIfEachWereDrawnInTurn)
{
    const int kRows = GetParam();
    const int left = 60, right = 480;
    CPlotrixCtrl chart;
    separatorChart(chart, kRows);
    QImage expected = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    showSeparators(chart);
    const QImage shown = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);

    EXPECT_EQ(drawSeparators(expected, kRows), std::min(kRows - 1, right - left));

    EXPECT_EQ(differingPixels(shown, expected), 0);
}

// On a picture whose edge cuts the plot (a separator's pattern then starts
// where the edge cuts it) the separators are drawn one by one, and still
// look as if each were drawn in turn.
TEST_P(ChartSeparators, CutByThePicturesEdgeLookAsIfEachWereDrawnInTurn)
{
    const int kRows = GetParam();
    CPlotrixCtrl chart;
    separatorChart(chart, kRows);
    // The picture ends 69 units above the plot's bottom (270), an odd count:
    // a separator cut there starts its dots at the edge, where a whole one
    // has a gap.
    const auto render = [&chart] {
        QImage picture(kBareChartSize.width(), 201, QImage::Format_RGB32);
        chart.render(&picture);
        return picture;
    };
    QImage expected = render();
    showSeparators(chart);
    const QImage shown = render();
    drawSeparators(expected, kRows);

    EXPECT_EQ(differingPixels(shown, expected), 0);
}

INSTANTIATE_TEST_SUITE_P(FewAndMany, ChartSeparators, ::testing::Values(7, 300, 3000, 86400));

// Dialogs are closed by the test itself once they are up.
void whenModal(const std::function<void(QWidget*)>& act)
{
    QTimer::singleShot(0, [act] { act(QApplication::activeModalWidget()); });
}

TEST(ChartDialogs, TheAboutBoxShowsTheControlsNameAndClosesWithOk)
{
    CPlotrixCtrl chart;
    QString caption;
    QStringList texts;
    whenModal([&](QWidget* box) {
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        for (QLabel* label : box->findChildren<QLabel*>())
            texts << label->text();
        EXPECT_EQ(box->findChildren<QLabel*>().size(), 2) << "the icon and the text";
        box->findChild<QPushButton*>(QStringLiteral("IDOK"))->click();
    });
    chart.AboutBox();
    EXPECT_EQ(caption, QStringLiteral("Plotrix Control のバージョン情報"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Plotrix Control, Version 1.0")));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    whenModal([](QWidget* box) { box->findChild<QPushButton*>(QStringLiteral("IDOK"))->click(); });
    EXPECT_EQ(chart.dispatchCall(DISPID_AboutBox, {}), QVariant(0));
}

TEST(ChartDialogs, ThePropertyPageShowsItsPlaceholderAndChangesNothing)
{
    CPlotrixCtrl chart;
    chart.SetTitle(QStringLiteral("mine"));
    chart.SetModifiedFlag(false);
    const QVariantMap before = chart.saveProperties();
    QString caption;
    QStringList texts;
    whenModal([&](QWidget* page) {
        ASSERT_NE(page, nullptr);
        caption = page->windowTitle();
        for (QLabel* label : page->findChildren<QLabel*>())
            texts << label->text();
        page->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    chart.OnProperties();
    EXPECT_EQ(caption, QStringLiteral("全般"));
    EXPECT_EQ(texts, QStringList{QString::fromUtf16(CPlotrixPropPage::kPlaceholder)});
    EXPECT_EQ(chart.saveProperties(), before);
    EXPECT_EQ(chart.GetTitle(), QStringLiteral("mine"));
    EXPECT_FALSE(chart.IsModified());
}
