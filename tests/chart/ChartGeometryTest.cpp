#include "RecordingDevice.h"

#include "controls/chart/CGdiMapping.h"
#include "controls/chart/CPlotrixCtrl.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr uint kLeftAxisColour = 0x000000C0;   // dark red
constexpr uint kRightAxisColour = 0x0000C000;  // dark green
constexpr uint kXAxisColour = 0x00C00000;      // dark blue
constexpr uint kSeparatorColour = 0x00808000;  // teal
constexpr uint kGridColour = 0x00008080;       // olive
constexpr uint kBackColour = 0x00C8D0D4;
const QColor kPlotGrey(200, 200, 200);

QColor qcolour(uint ole) { return CGdiMapping::ToQColor(ole); }

// The system's button highlight and shadow, in which raised edges are drawn.
QColor edgeLight() { return qcolour(CGdiMapping::TranslateColor(0x80000014)); }
QColor edgeShadow() { return qcolour(CGdiMapping::TranslateColor(0x80000010)); }

// A colour of its own for each column slot.
uint slotColour(int slot) { return uint((0x30 + 12 * slot) | (0x40 + 9 * slot) << 8 | (0xF0 - 11 * slot) << 16); }

struct Edges
{
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Edges&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Edges& e)
{
    return os << "(" << e.left << ", " << e.top << ", " << e.right << ", " << e.bottom << ")";
}

// A chart painted into a recording device; the axis lines and the X axis's
// separators get colours of their own so that the plot's edges can be read
// back from them.
class ChartGeometry : public ::testing::Test
{
protected:
    CPlotrixCtrl chart;

    void SetUp() override
    {
        chart.SetBackColor(kBackColour);
        setAxisColours(0, kXAxisColour, kSeparatorColour);
        setAxisColours(1, kLeftAxisColour, kGridColour);
        setAxisColours(2, kRightAxisColour, kGridColour);
        chart.SetColumnCount(16);
        for (int c = 0; c < 16; ++c) {
            chart.SetColumn(c);
            chart.SetColumnColor(slotColour(c));
        }
        chart.SetColumnCount(1);
        chart.SetColumn(0);
    }

    void setAxisColours(int axis, uint line, uint scale)
    {
        chart.SetAxis(axis);
        chart.SetAxisColor(line);
        chart.SetAxisScaleColor(scale);
    }

    std::unique_ptr<RecordingDevice> paint(QSize size, QRect bounds = QRect())
    {
        auto device = std::make_unique<RecordingDevice>(size);
        QPainter painter(device.get());
        chart.OnDraw(&painter, bounds.isNull() ? QRect(QPoint(0, 0), size) : bounds);
        return device;
    }

    static QFontMetrics metrics(const QVariant& font, const RecordingDevice& device)
    {
        return QFontMetrics(font.value<QFont>(), &device);
    }

    QFontMetrics axisLabelMetrics(int axis, const RecordingDevice& device)
    {
        chart.SetAxis(axis);
        return metrics(chart.GetAxisLabelFont(), device);
    }

    static Edges edgesOf(const RecordingDevice& device)
    {
        Edges e;
        const std::vector<QLine> left = device.LinesOf(qcolour(kLeftAxisColour));
        const std::vector<QLine> right = device.LinesOf(qcolour(kRightAxisColour));
        EXPECT_EQ(left.size(), 1u);
        EXPECT_EQ(right.size(), 1u);
        if (left.empty() || right.empty())
            return e;
        // Both value axes are drawn from the bottom edge up to the top edge.
        e.left = left[0].x1();
        e.bottom = left[0].y1();
        e.top = left[0].y2();
        e.right = right[0].x1();
        return e;
    }

    void setColumns(const std::vector<int>& types)
    {
        chart.SetColumnCount(int(types.size()));
        for (size_t c = 0; c < types.size(); ++c) {
            chart.SetColumn(int(c));
            chart.SetColumnType(types[c]);
        }
    }

    void setValues(int column, const std::vector<double>& values)
    {
        for (size_t r = 0; r < values.size(); ++r)
            chart.SetData1(column, int(r), values[r]);
    }

    void setAxisRange(int axis, double minimum, double maximum, double interval)
    {
        chart.SetAxis(axis);
        chart.SetAxisMin(minimum);
        chart.SetAxisMax(maximum);
        chart.SetAxisInterval(interval);
    }

    // The legend far enough right that the right axis's numbers never push
    // the plot's right edge.
    void narrowRightLabels() { chart.SetExpOfsX(kClearOfLabels); }
    static constexpr int kClearOfLabels = 100;
};

// Rectangles of a column's colour, in drawing order: those that start in the
// plot (bars and markers) or those of the legend.
std::vector<QRect> rectsOf(const RecordingDevice& device, int slot, bool legend)
{
    const std::vector<QLine> right = device.LinesOf(qcolour(kRightAxisColour));
    const int plotRight = right.empty() ? 0 : right[0].x1();
    std::vector<QRect> found;
    for (const QRect& r : device.RectsOf(qcolour(slotColour(slot))))
        if ((r.left() > plotRight + 3) == legend)
            found.push_back(r);
    return found;
}

std::vector<QRect> barsOf(const RecordingDevice& device, int slot) { return rectsOf(device, slot, false); }
std::vector<QRect> legendBoxesOf(const RecordingDevice& device, int slot) { return rectsOf(device, slot, true); }

std::vector<QRect> markersOf(const RecordingDevice& device, int slot)
{
    std::vector<QRect> markers;
    for (const QRect& r : barsOf(device, slot))
        if (r.size() == QSize(6, 6))
            markers.push_back(r);
    return markers;
}

std::vector<std::string> textsIn(const RecordingDevice& device)
{
    std::vector<std::string> texts;
    for (const RecordedText& t : device.texts)
        texts.push_back(t.text.toStdString());
    return texts;
}

} // namespace

TEST_F(ChartGeometry, BoundsBelowTenUnitsShowOnlyTheBackgroundAndItsEdge)
{
    for (QSize size : {QSize(9, 300), QSize(300, 9), QSize(9, 9)}) {
        const auto device = paint(size);
        ASSERT_EQ(device->rects.size(), 5u) << size.width() << "x" << size.height();
        EXPECT_EQ(device->rects[0].rect, QRect(QPoint(0, 0), size));
        EXPECT_EQ(device->rects[0].colour, qcolour(kBackColour));
        // The raised edge: highlight left and top, shadow bottom and right.
        const int w = size.width(), h = size.height();
        EXPECT_EQ(device->RectsOf(edgeLight()), (std::vector<QRect>{QRect(0, 0, 1, h - 1), QRect(0, 0, w - 1, 1)}));
        EXPECT_EQ(device->RectsOf(edgeShadow()), (std::vector<QRect>{QRect(0, h - 1, w, 1), QRect(w - 1, 0, 1, h)}));
        EXPECT_TRUE(device->lines.empty());
        EXPECT_TRUE(device->texts.empty());
    }
}

TEST_F(ChartGeometry, PlotRectangleFollowsTheSizeTheOffsetsAndTheRightLabelOverhang)
{
    struct Case
    {
        QSize size;
        int chartOfsX, chartOfsY, expOfsX;
        double rightMax;
        Edges expected; // before the right labels' overhang
    };
    const Case cases[] = {
        {{500, 300}, 0, 0, 0, 0, {50, 60, 400, 270}},
        {{500, 300}, 0, -100, 0, 0, {50, 32, 400, 270}},
        {{1000, 600}, 50, 20, 0, 0, {100, 140, 850, 540}},
        {{500, 300}, -400, 0, 0, 0, {50, 60, 32, 270}},
        {{500, 300}, 0, 0, 0, 10000, {50, 60, 400, 270}},
        {{500, 300}, 0, 0, 20, 10000, {50, 60, 400, 270}},
        {{500, 300}, 0, 0, 200, 123456789, {50, 60, 400, 270}},
    };
    for (const Case& c : cases) {
        chart.SetChartOfsX(c.chartOfsX);
        chart.SetChartOfsY(c.chartOfsY);
        chart.SetExpOfsX(c.expOfsX);
        setAxisRange(2, 0, c.rightMax, c.rightMax > 0 ? c.rightMax / 4 : 1);
        const auto device = paint(c.size);
        const int labelWidth = axisLabelMetrics(2, *device).horizontalAdvance(QString::number(c.rightMax, 'f', 2));
        const int overhang = std::max(0, labelWidth - c.expOfsX - 32);
        Edges expected = c.expected;
        expected.right = std::max(32, expected.right - overhang);
        const std::string scene = std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()) + " max "
                                  + std::to_string(c.rightMax) + " exp " + std::to_string(c.expOfsX);
        EXPECT_EQ(edgesOf(*device), expected) << scene;
        const std::vector<QRect> plot = device->RectsOf(kPlotGrey);
        if (expected.right > expected.left) {
            ASSERT_EQ(plot.size(), 1u) << scene;
            EXPECT_EQ(plot[0], QRect(QPoint(expected.left, expected.top), QPoint(expected.right - 1, expected.bottom - 1)))
                << scene;
        } else {
            EXPECT_TRUE(plot.empty()) << scene;
        }
    }
}

// A plot 101 wide with three rows: rows begin at L, L + 33 and L + 67, the
// row width is 33 and the points lie at the rows' centres.
TEST_F(ChartGeometry, RowsSpreadExactlyOverThePlotWhileTheRowWidthIsRoundedDown)
{
    narrowRightLabels();
    chart.SetChartOfsX(-249); // R = 400 - 249 = 151, L = 50
    chart.SetRowCount(3);
    setValues(0, {1000, 2000, 3000});
    const auto device = paint({500, 300});
    const Edges e = edgesOf(*device);
    ASSERT_EQ(e.right - e.left, 101);
    const std::vector<QLine> separators = device->LinesOf(qcolour(kSeparatorColour));
    ASSERT_EQ(separators.size(), 2u);
    EXPECT_EQ(separators[0], QLine(e.left + 33, e.bottom, e.left + 33, e.top));
    EXPECT_EQ(separators[1], QLine(e.left + 67, e.bottom, e.left + 67, e.top));
    const std::vector<QRect> markers = markersOf(*device, 0);
    ASSERT_EQ(markers.size(), 3u);
    const int centres[] = {16, 49, 83};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(markers[size_t(r)].center().x() + 1, e.left + centres[r]) << "row " << r;
}

// Bar columns share a row in slot order, whatever lies between them; each bar
// is RowWidth / bars wide but never less than 4.
TEST_F(ChartGeometry, BarColumnsStandSideBySideInEveryRowForEveryColumnCount)
{
    narrowRightLabels();
    chart.SetRowCount(3);
    for (int count = 1; count <= 16; ++count) {
        std::vector<int> types;
        for (int c = 0; c < count; ++c)
            types.push_back(c % 3 == 1 ? 0 : 1); // every third slot a line
        setColumns(types);
        for (int c = 0; c < count; ++c)
            setValues(c, {5000, 5000, 5000});
        const auto device = paint({800, 400});
        const Edges e = edgesOf(*device);
        const int rowWidth = (e.right - e.left) / 3;
        const int bars = int(std::count(types.begin(), types.end(), 1));
        const int barWidth = std::max(4, rowWidth / bars);
        int position = 0;
        for (int c = 0; c < count; ++c) {
            if (types[size_t(c)] != 1)
                continue;
            const std::vector<QRect> drawn = barsOf(*device, c);
            ASSERT_EQ(drawn.size(), 3u) << count << " columns, slot " << c;
            for (int r = 0; r < 3; ++r) {
                const int rowStart = e.left + r * (e.right - e.left) / 3;
                EXPECT_EQ(drawn[size_t(r)].left(), rowStart + position * barWidth) << count << " columns, slot " << c;
                EXPECT_EQ(drawn[size_t(r)].width(), barWidth);
                EXPECT_EQ(drawn[size_t(r)].bottom(), e.bottom - 1);
            }
            ++position;
        }
    }
}

// Rows 10 wide with 4 bar columns: every bar is 4 wide, so that the bars of
// a row reach into the next one and hide the first ones there.
TEST_F(ChartGeometry, NarrowRowsGiveBarsOfFourUnitsThatReachIntoTheNextRow)
{
    narrowRightLabels();
    chart.SetChartOfsX(-310); // R = 90, L = 50: 40 wide
    chart.SetRowCount(4);     // rows 10 wide
    setColumns({1, 1, 1, 1});
    for (int c = 0; c < 4; ++c)
        setValues(c, {5000, 5000, 5000, 5000});
    const auto device = paint({500, 300});
    const Edges e = edgesOf(*device);
    ASSERT_EQ(e.right - e.left, 40);
    const std::vector<QRect> last = barsOf(*device, 3);
    ASSERT_EQ(last.size(), 4u);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(last[size_t(r)].left(), e.left + 10 * r + 12);
        EXPECT_EQ(last[size_t(r)].width(), 4);
    }
    // Slot 0's bars of rows 1 to 3 lie under slots 2 and 3 of the row before.
    const std::vector<QRect> first = barsOf(*device, 0);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].left(), e.left);
}

// The bar of a value: from the X axis up to its height, cut at the plot's
// top; nothing for the minimum or below it.
TEST_F(ChartGeometry, BarsRiseFromTheXAxisAndStopAtThePlotTop)
{
    narrowRightLabels();
    setAxisRange(1, 0, 10000, 1000);
    chart.SetRowCount(4);
    setColumns({1});
    setValues(0, {5000, 0, -10, 20000});
    const auto device = paint({500, 300});
    const Edges e = edgesOf(*device);
    const std::vector<QRect> drawn = barsOf(*device, 0);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].top(), e.bottom - (e.bottom - e.top) / 2);
    EXPECT_EQ(drawn[0].bottom(), e.bottom - 1);
    EXPECT_EQ(drawn[1].top(), e.top);
}

// 5, -1 and 7 on an axis from 0 to 10: two points with markers and no line,
// since the value below the minimum lifts the pen.
TEST_F(ChartGeometry, AValueBelowTheMinimumLiftsTheLinePen)
{
    narrowRightLabels();
    setAxisRange(1, 0, 10, 1);
    chart.SetRowCount(3);
    setColumns({0});
    setValues(0, {5, -1, 7});
    const auto device = paint({500, 300});
    EXPECT_EQ(markersOf(*device, 0).size(), 2u);
    EXPECT_TRUE(device->LinesOf(qcolour(slotColour(0))).empty());

    setValues(0, {5, 6, 7});
    const auto joined = paint({500, 300});
    EXPECT_EQ(joined->LinesOf(qcolour(slotColour(0))).size(), 2u);
}

TEST_F(ChartGeometry, LinePointsAboveTheMaximumLieOnTheTopEdge)
{
    narrowRightLabels();
    setAxisRange(1, 0, 10, 1);
    chart.SetRowCount(2);
    setColumns({0});
    setValues(0, {20, 1e300});
    const auto device = paint({500, 300});
    const Edges e = edgesOf(*device);
    const std::vector<QLine> line = device->LinesOf(qcolour(slotColour(0)));
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].y1(), e.top);
    EXPECT_EQ(line[0].y2(), e.top);
}

// An axis whose ends are equal: one number at the plot's top, no bars, and
// line points on the X axis.
TEST_F(ChartGeometry, AnAxisWithEqualEndsDrawsOneNumberNoBarsAndFlatLines)
{
    narrowRightLabels();
    setAxisRange(1, 500, 500, 100);
    chart.SetRowCount(3);
    setColumns({1, 0});
    setValues(0, {600, 700, 800});
    setValues(1, {600, 400, 800});
    const auto device = paint({500, 300});
    const Edges e = edgesOf(*device);
    const auto numbers = device->TextsStartingWith(QStringLiteral("500.00"));
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->topLeft.y(), e.top - axisLabelMetrics(1, *device).height() / 2);
    EXPECT_TRUE(barsOf(*device, 0).empty());
    const std::vector<QRect> markers = markersOf(*device, 1);
    ASSERT_EQ(markers.size(), 2u); // 400 lies below the minimum
    for (const QRect& m : markers)
        EXPECT_EQ(m.top() + 3, e.bottom);
}

TEST_F(ChartGeometry, ScaleNumbersStepUpFromTheMinimumAndTheRightAxisDrawsOneStepMore)
{
    narrowRightLabels();
    setAxisRange(1, 0, 10, 4);
    setAxisRange(2, 0, 10, 4);
    chart.SetColumnCount(2);
    chart.SetColumn(1);
    chart.SetColumnAxis(2);
    const auto device = paint({500, 300});
    const Edges e = edgesOf(*device);
    const QFontMetrics fm = axisLabelMetrics(1, *device);
    const QStringList numbers = {QStringLiteral("0.00"), QStringLiteral("4.00"), QStringLiteral("8.00"),
                                 QStringLiteral("12.00")};
    std::vector<const RecordedText*> left, right;
    for (const RecordedText& t : device->texts)
        if (numbers.contains(t.text))
            (t.topLeft.x() < e.left ? left : right).push_back(&t);
    ASSERT_EQ(left.size(), 3u);
    ASSERT_EQ(right.size(), 4u);
    const int widest = fm.horizontalAdvance(QStringLiteral("10.00"));
    for (int i = 0; i < 4; ++i) {
        const int y = e.bottom - int(std::trunc(4.0 * i * (e.bottom - e.top) / 10)) - fm.height() / 2;
        const int w = fm.horizontalAdvance(numbers[i]);
        if (i < 3) {
            EXPECT_EQ(left[size_t(i)]->text, numbers[i]);
            EXPECT_EQ(left[size_t(i)]->topLeft, QPoint(e.left - w - 2, y));
        }
        EXPECT_EQ(right[size_t(i)]->text, numbers[i]);
        // Right-aligned where the maximum's text ends.
        EXPECT_EQ(right[size_t(i)]->topLeft, QPoint(e.right + 2 + widest - w, y));
    }
    // Grid lines: the left axis's reach 2 units left of its line, the right
    // axis's 2 units right of its own.
    const std::vector<QLine> grid = device->LinesOf(qcolour(kGridColour));
    ASSERT_EQ(grid.size(), 7u);
    EXPECT_EQ(grid[0], QLine(e.left - 2, e.bottom, e.right, e.bottom));
    EXPECT_EQ(grid[3], QLine(e.left, e.bottom, e.right + 2, e.bottom));
}

// An interval not above 0, or one that would take more than 1000 steps: the
// scale takes a step of its own choosing and shows at most 20 numbers.
TEST_F(ChartGeometry, AnIntervalThatCannotEndTheScaleIsReplacedByAChosenStep)
{
    struct Case
    {
        double minimum, maximum, interval;
        const char* firstSteps[3];
    };
    const Case cases[] = {
        {0, 10000, -1000, {"0.00", "1000.00", "2000.00"}},
        {0, 10000, 1e-9, {"0.00", "1000.00", "2000.00"}},
        {0, 100, std::numeric_limits<double>::quiet_NaN(), {"0.00", "10.00", "20.00"}},
        {-50, 50, -5, {"-50.00", "-40.00", "-30.00"}},
        {0, 10000, 10, {"0.00", "10.00", "20.00"}}, // 1000 steps are still the axis's own
    };
    for (const Case& c : cases) {
        setAxisRange(1, c.minimum, c.maximum, c.interval);
        if (std::isnan(c.interval) || c.interval < 0) {
            EXPECT_TRUE(std::isnan(chart.GetAxisInterval()) || chart.GetAxisInterval() == c.interval)
                << "a negative interval is kept as written";
        }
        const auto device = paint({500, 300});
        const Edges e = edgesOf(*device);
        std::vector<std::string> left;
        for (const RecordedText& t : device->texts)
            if (t.topLeft.x() < e.left && t.text.endsWith(QStringLiteral(".00")))
                left.push_back(t.text.toStdString());
        ASSERT_GE(left.size(), 3u) << c.interval;
        EXPECT_EQ(left[0], c.firstSteps[0]);
        EXPECT_EQ(left[1], c.firstSteps[1]);
        EXPECT_EQ(left[2], c.firstSteps[2]);
        if (c.interval > 1)
            EXPECT_EQ(left.size(), 1001u);
        else
            EXPECT_LE(left.size(), 20u) << c.interval;
    }
}

// Bar column 1 with members 3 and 5: member 3 at the bottom, member 5 on it,
// each one unit narrower on both sides; one edge round the whole stack, none
// where the top member is below the minimum.
TEST_F(ChartGeometry, StackMembersStandOnEachOtherWithOneEdgeRoundTheStack)
{
    narrowRightLabels();
    setAxisRange(1, 0, 100, 10);
    chart.SetRowCount(2);
    setColumns({0, 1, 0, 2, 0, 2});
    for (int member : {3, 5}) {
        chart.SetColumn(member);
        chart.SetColumnMarker(1);
    }
    setValues(1, {90, 90});
    setValues(3, {20, 30});
    setValues(5, {50, -1});
    const auto device = paint({600, 300});
    const Edges e = edgesOf(*device);
    const int span = e.bottom - e.top;
    const int rowWidth = (e.right - e.left) / 2;
    const int barWidth = rowWidth; // one bar column
    EXPECT_TRUE(barsOf(*device, 1).empty()) << "the bar column's own values are not drawn";
    const std::vector<QRect> bottom = barsOf(*device, 3);
    const std::vector<QRect> top = barsOf(*device, 5);
    ASSERT_EQ(bottom.size(), 2u);
    ASSERT_EQ(top.size(), 1u);
    const int y3 = e.bottom - int(20.0 * span / 100);
    EXPECT_EQ(bottom[0], QRect(QPoint(e.left + 1, y3), QPoint(e.left + barWidth - 2, e.bottom - 1)));
    const int y5 = y3 - int(50.0 * span / 100);
    EXPECT_EQ(top[0], QRect(QPoint(e.left + 1, y5), QPoint(e.left + barWidth - 2, y3 - 1)));
    // The edge round the stack of row 0 only: its shadow's right column runs
    // from the stack's top down to the X axis.
    const std::vector<QRect> shadows = device->RectsOf(edgeShadow());
    const int stackEdges = int(std::count(shadows.begin(), shadows.end(), QRect(e.left + barWidth - 2, y5, 1, e.bottom - y5)));
    EXPECT_EQ(stackEdges, 1);
    EXPECT_EQ(std::count_if(shadows.begin(), shadows.end(),
                            [&](const QRect& r) { return r.width() == 1 && r.bottom() == e.bottom - 1 && r.left() < e.right; }),
              1);
}

TEST_F(ChartGeometry, LegendListsColumnsInOrderWithStackMembersIndentedTopFirst)
{
    chart.SetExpOfsX(40);
    chart.SetExpOfsY(7);
    setColumns({0, 1, 2, 2, 3, 2});
    const QStringList titles = {QStringLiteral("line"), QStringLiteral("bar"), QStringLiteral("lower"),
                                QStringLiteral("upper"), QStringLiteral("other"), QStringLiteral("stray")};
    for (int c = 0; c < 6; ++c) {
        chart.SetColumn(c);
        chart.SetColumnTitle(titles[c]);
        chart.SetColumnMarker(c == 5 ? 0 : 1); // slot 5 names slot 0, which is no bar
    }
    setValues(5, {5000, 5000, 5000, 5000});
    const auto device = paint({800, 300});
    const Edges e = edgesOf(*device);
    ASSERT_EQ(e.right, 640) << "the right axis's numbers stay within the legend's offset";
    chart.SetColumn(0);
    const int h = metrics(chart.GetColumnFont(), *device).height();
    const int x0 = e.right + 40 + 32;
    struct Entry
    {
        const char* title;
        int x;
        int y;
    };
    const int y0 = e.top + 7;
    const Entry entries[] = {
        {"line", x0 + h, y0},
        {"bar", x0 + h, y0 + h + h / 2},
        {"upper", x0 + 2 * h, y0 + 2 * h + h / 2},
        {"lower", x0 + 2 * h, y0 + 3 * h + h / 2},
        {"other", x0 + h, y0 + 4 * h + 2 * (h / 2)},
    };
    std::vector<std::string> legend;
    for (const RecordedText& t : device->texts)
        if (t.topLeft.x() > e.right && t.topLeft.y() < e.bottom)
            legend.push_back(t.text.toStdString());
    EXPECT_EQ(legend, (std::vector<std::string>{"line", "bar", "upper", "lower", "other"}));
    for (const Entry& entry : entries) {
        const RecordedText* t = device->Text(QString::fromLatin1(entry.title));
        ASSERT_NE(t, nullptr) << entry.title;
        EXPECT_EQ(t->topLeft, QPoint(entry.x, entry.y)) << entry.title;
    }
    // Boxes: one per entry, the members' indented by one box.
    EXPECT_EQ(legendBoxesOf(*device, 0), std::vector<QRect>{QRect(x0, y0, h, h)});
    EXPECT_EQ(legendBoxesOf(*device, 1), std::vector<QRect>{QRect(x0, y0 + h + h / 2, h, h)});
    EXPECT_EQ(legendBoxesOf(*device, 3), std::vector<QRect>{QRect(x0 + h, y0 + 2 * h + h / 2, h, h)});
    EXPECT_EQ(legendBoxesOf(*device, 2), std::vector<QRect>{QRect(x0 + h, y0 + 3 * h + h / 2, h, h)});
    EXPECT_TRUE(barsOf(*device, 5).empty()) << "a stray stack member is drawn nowhere";
    EXPECT_TRUE(legendBoxesOf(*device, 5).empty());
}

TEST_F(ChartGeometry, RightAxisShowsItsScaleAndTitleOnlyWhenADrawnColumnUsesIt)
{
    struct Case
    {
        std::vector<int> types;
        std::vector<int> axes;
        bool shown;
    };
    const Case cases[] = {
        {{0, 1}, {1, 1}, false},
        {{0, 1}, {1, 2}, true},
        {{1, 2}, {1, 2}, true},   // a stack member scaled by its bar's axis
        {{0, 3}, {1, 2}, true},   // a column that draws nothing
    };
    setAxisRange(2, 0, 50, 10);
    chart.SetAxis(2);
    chart.SetAxisTitle(QStringLiteral("right"));
    for (const Case& c : cases) {
        setColumns(c.types);
        for (size_t i = 0; i < c.axes.size(); ++i) {
            chart.SetColumn(int(i));
            chart.SetColumnAxis(c.axes[i]);
            chart.SetColumnMarker(0);
        }
        const auto device = paint({600, 300});
        EXPECT_EQ(device->LinesOf(qcolour(kRightAxisColour)).size(), 1u);
        EXPECT_EQ(device->Text(QStringLiteral("right")) != nullptr, c.shown);
        EXPECT_EQ(device->Text(QStringLiteral("50.00")) != nullptr, c.shown);
    }
    // Hidden scale: with ColumnCount lowered the right-axis slot is not drawn.
    chart.SetColumnCount(1);
    EXPECT_EQ(paint({600, 300})->Text(QStringLiteral("right")), nullptr);
}

TEST_F(ChartGeometry, AxisTitlesStandCentredOnTheirAxesAboveThePlot)
{
    narrowRightLabels();
    chart.SetColumnCount(2);
    chart.SetColumn(1);
    chart.SetColumnAxis(2);
    const auto device = paint({500, 300});
    const Edges e = edgesOf(*device);
    for (int axis : {0, 1, 2}) {
        chart.SetAxis(axis);
        const QFontMetrics fm = metrics(chart.GetAxisTitleFont(), *device);
        const QString title = QStringLiteral("axis%1").arg(axis);
        const RecordedText* t = device->Text(title);
        ASSERT_NE(t, nullptr) << axis;
        const int w = fm.horizontalAdvance(title);
        const int h = fm.height();
        const QPoint expected = axis == 0   ? QPoint(e.right + 2, e.bottom + h)
                                : axis == 1 ? QPoint(std::max(0, e.left - w / 2), e.top - h / 2 - h)
                                            : QPoint(e.right - w / 2, e.top - h / 2 - h);
        EXPECT_EQ(t->topLeft, expected) << axis;
    }
}

// A comment of "A", two line feeds, "B" and a line feed: two lines at the
// top left, and the title at least 16 units right of the wider one.
TEST_F(ChartGeometry, CommentLinesStandAtTheTopLeftAndKeepTheTitleClear)
{
    chart.SetComment(QStringLiteral("A\n\nB\n"));
    const auto device = paint({500, 300});
    chart.SetAxis(0);
    const QFontMetrics labels = metrics(chart.GetAxisLabelFont(), *device);
    const RecordedText* a = device->Text(QStringLiteral("A"));
    const RecordedText* b = device->Text(QStringLiteral("B"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->topLeft, QPoint(2, 2));
    EXPECT_EQ(b->topLeft, QPoint(2, 2 + labels.height()));
    // Without a comment font of its own the comment takes the row labels'.
    EXPECT_EQ(a->font, chart.GetAxisLabelFont().value<QFont>());
    const RecordedText* title = device->Text(QStringLiteral("Title"));
    ASSERT_NE(title, nullptr);
    const int titleWidth = metrics(chart.GetTitleFont(), *device).horizontalAdvance(QStringLiteral("Title"));
    EXPECT_EQ(title->topLeft, QPoint((500 - titleWidth) / 2, 300 / 64));

    chart.SetComment(QStringLiteral("a comment wide enough to push the title to the right"));
    const auto pushed = paint({500, 300});
    const int commentWidth =
        labels.horizontalAdvance(QStringLiteral("a comment wide enough to push the title to the right"));
    EXPECT_EQ(pushed->Text(QStringLiteral("Title"))->topLeft.x(), commentWidth + 16);
}

// The comment stands on its own background colour; while none was written,
// on the control's. The texts of the axes stand on the control's background,
// the row labels, title and legend are drawn without one.
TEST_F(ChartGeometry, CommentStandsOnItsBackgroundColourAndRowLabelsOnNone)
{
    chart.SetComment(QStringLiteral("note"));
    const auto before = paint({500, 300});
    const RecordedText* note = before->Text(QStringLiteral("note"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->opaque);
    EXPECT_EQ(note->background, qcolour(kBackColour));
    EXPECT_TRUE(before->Text(QStringLiteral("axis1"))->opaque);
    EXPECT_EQ(before->Text(QStringLiteral("axis1"))->background, qcolour(kBackColour));
    EXPECT_FALSE(before->Text(QStringLiteral("row0"))->opaque);
    EXPECT_FALSE(before->Text(QStringLiteral("Title"))->opaque);
    EXPECT_FALSE(before->Text(QStringLiteral("col0"))->opaque);

    chart.SetCommentBackColor(0x0000FFFF);
    const auto after = paint({500, 300});
    EXPECT_EQ(after->Text(QStringLiteral("note"))->background, QColor(255, 255, 0));
    EXPECT_EQ(after->Text(QStringLiteral("axis1"))->background, qcolour(kBackColour));
}

// A label narrower than its row is centred in a box RowWidth + 8 wide from
// the row's left edge; a wider one is wrapped in that box.
TEST_F(ChartGeometry, RowLabelsAreCentredInTheirBoxOrWrappedWhenTooWide)
{
    narrowRightLabels();
    chart.SetRowCount(2);
    chart.SetRow(0);
    chart.SetRowLabel(QStringLiteral("ab"));
    chart.SetRow(1);
    chart.SetRowLabel(QStringLiteral("wrapped words here"));
    chart.SetChartOfsX(-250); // 100 wide, rows 50
    const auto device = paint({500, 300});
    const Edges e = edgesOf(*device);
    chart.SetAxis(0);
    const QFontMetrics fm = metrics(chart.GetAxisLabelFont(), *device);
    const RecordedText* narrow = device->Text(QStringLiteral("ab"));
    ASSERT_NE(narrow, nullptr);
    const double centred = e.left + (50 + 8 - fm.horizontalAdvance(QStringLiteral("ab"))) / 2.0;
    EXPECT_NEAR(narrow->topLeft.x(), centred, 1.0);
    EXPECT_EQ(narrow->topLeft.y(), e.bottom + 8);
    std::vector<const RecordedText*> wrapped;
    for (const RecordedText& t : device->texts)
        if (t.topLeft.x() == e.left + 50 && t.topLeft.y() >= e.bottom + 8)
            wrapped.push_back(&t);
    ASSERT_GE(wrapped.size(), 2u) << "the wide label takes more than one line";
    EXPECT_EQ(wrapped[0]->topLeft.y(), e.bottom + 8);
    EXPECT_GT(wrapped[1]->topLeft.y(), wrapped[0]->topLeft.y());
}

TEST_F(ChartGeometry, ForeColorAndTheStockFontChangeNothingInThePicture)
{
    const auto before = paint({500, 300});
    chart.SetForeColor(0x000000FF);
    QFont huge(QStringLiteral("DejaVu Serif"));
    huge.setPointSize(40);
    chart.SetFont(huge);
    const auto after = paint({500, 300});
    ASSERT_EQ(before->texts.size(), after->texts.size());
    for (size_t i = 0; i < before->texts.size(); ++i) {
        EXPECT_EQ(before->texts[i].topLeft, after->texts[i].topLeft);
        EXPECT_EQ(before->texts[i].font, after->texts[i].font);
        EXPECT_EQ(before->texts[i].colour, after->texts[i].colour);
    }
    EXPECT_EQ(before->rects.size(), after->rects.size());
    EXPECT_EQ(before->lines.size(), after->lines.size());
}

// Values that are no finite number are not drawn; a huge one is cut at the
// plot's top like any value above the maximum; cells no SetData1 wrote since
// RowCount are not drawn either.
TEST_F(ChartGeometry, ValuesThatAreNoFiniteNumberOrWereNeverWrittenAreNotDrawn)
{
    narrowRightLabels();
    setAxisRange(1, 0, 100, 10);
    chart.SetRowCount(6);
    setColumns({1, 0});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    setValues(0, {50, nan, inf, -inf, 1e308});
    setValues(1, {50, 60, nan, 70, inf});
    const auto device = paint({600, 300});
    const Edges e = edgesOf(*device);
    const std::vector<QRect> bars = barsOf(*device, 0);
    ASSERT_EQ(bars.size(), 2u) << "rows 0 and 4; row 5 was never written";
    EXPECT_EQ(bars[1].top(), e.top);
    EXPECT_EQ(markersOf(*device, 1).size(), 3u);
    EXPECT_EQ(device->LinesOf(qcolour(slotColour(1))).size(), 1u) << "the NaN lifts the pen";
}

TEST_F(ChartGeometry, AnAxisWithEndsThatAreNoNumbersDrawsNoScaleAndNoData)
{
    setAxisRange(1, 0, std::numeric_limits<double>::infinity(), 10);
    chart.SetRowCount(2);
    setColumns({1, 0});
    setValues(0, {5, 5});
    setValues(1, {5, 5});
    const auto device = paint({500, 300});
    EXPECT_TRUE(barsOf(*device, 0).empty());
    EXPECT_TRUE(markersOf(*device, 1).empty());
    EXPECT_TRUE(device->LinesOf(qcolour(kGridColour)).empty());
}

// A plot without width (its right edge at or left of its left edge) stays
// empty: no separators, data or row labels; no bar column at all needs no
// bar width.
TEST_F(ChartGeometry, APlotWithoutWidthStaysEmpty)
{
    narrowRightLabels();
    chart.SetChartOfsX(-1000);
    setColumns({1, 0});
    setValues(0, {5000, 5000, 5000, 5000});
    setValues(1, {5000, 5000, 5000, 5000});
    const auto device = paint({500, 300});
    const Edges e = edgesOf(*device);
    EXPECT_LE(e.right, e.left);
    EXPECT_TRUE(barsOf(*device, 0).empty());
    EXPECT_TRUE(markersOf(*device, 1).empty());
    EXPECT_TRUE(device->LinesOf(qcolour(kSeparatorColour)).empty());
    EXPECT_EQ(device->Text(QStringLiteral("row0")), nullptr);
    EXPECT_NE(device->Text(QStringLiteral("Title")), nullptr);
}

// More rows than the plot has units: every row still has its place, the
// points spread over the plot, and points that share a unit are joined by
// one vertical stroke from the lowest to the highest.
TEST_F(ChartGeometry, MoreRowsThanUnitsStillSpreadOverThePlot)
{
    narrowRightLabels();
    chart.SetRowCount(2000);
    setColumns({0});
    for (int r = 0; r < 2000; ++r)
        chart.SetData1(0, r, r % 2 ? 5000 : 6000);
    chart.SetColumn(0);
    chart.SetColumnMarker(0);
    const auto device = paint({500, 300});
    const Edges e = edgesOf(*device);
    const std::vector<QLine> line = device->LinesOf(qcolour(slotColour(0)));
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.front().p1(), QPoint(e.left, e.bottom - (e.bottom - e.top) * 6 / 10));
    EXPECT_EQ(line.back().x2(), e.left + 1999 * (e.right - e.left) / 2000);
    std::set<int> units;
    for (const QLine& segment : line) {
        EXPECT_TRUE(segment.x1() == segment.x2() || segment.x2() == segment.x1() + 1) << "strokes join neighbours";
        units.insert(segment.x1());
    }
    EXPECT_EQ(int(units.size()), e.right - e.left);
    EXPECT_LE(line.size(), 4 * units.size());
}

// Everything is placed from the bounds' top-left corner, wherever that is.
TEST_F(ChartGeometry, BoundsAwayFromTheOriginMoveTheWholePicture)
{
    narrowRightLabels();
    const auto device = paint({700, 500}, QRect(100, 50, 500, 300));
    EXPECT_EQ(edgesOf(*device), (Edges{150, 110, 500, 320}));
    EXPECT_EQ(device->RectsOf(qcolour(kBackColour)).front(), QRect(100, 50, 500, 300));
    EXPECT_EQ(device->Text(QStringLiteral("axis1"))->topLeft.y() > 50, true);
}

// The texts a new chart shows: its demo data with the axes' titles, the
// rows' labels, the title and the first column's legend entry.
TEST_F(ChartGeometry, ANewChartShowsItsDemoContent)
{
    CPlotrixCtrl fresh;
    auto device = std::make_unique<RecordingDevice>(QSize(500, 300));
    QPainter painter(device.get());
    fresh.OnDraw(&painter, QRect(0, 0, 500, 300));
    painter.end();
    const std::vector<std::string> texts = textsIn(*device);
    const std::set<std::string> seen(texts.begin(), texts.end());
    for (const char* text : {"axis0", "axis1", "row0", "row1", "row2", "row3", "Title", "col0", "0.00", "10000.00"})
        EXPECT_TRUE(seen.count(text)) << text;
    EXPECT_FALSE(seen.count("col1")) << "one column is drawn";
    EXPECT_FALSE(seen.count("axis2")) << "no drawn column uses the right axis";
    // Slot 0, blue, is a line with square markers.
    const std::vector<QRect> markers = device->RectsOf(QColor(0, 0, 255));
    EXPECT_EQ(std::count_if(markers.begin(), markers.end(), [](const QRect& r) { return r.size() == QSize(6, 6); }), 4);
}
