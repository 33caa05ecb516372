#include "controls/chart/CChartFonts.h"
#include "controls/chart/CGdiMapping.h"
#include "controls/chart/CPlotrixCtrl.h"
#include "controls/chart/PlotrixIdentity.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMetaProperty>
#include <QPalette>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr uint kRed = 0x000000FF;
constexpr uint kGreen = 0x0000FF00;
constexpr uint kGrey = 0x00C8C8C8;

bool isDefaultChartFont(const QVariant& font)
{
    return font.typeId() == QMetaType::QFont
           && CChartFonts::SameFont(font.value<QFont>(), CChartFonts::DefaultChartFont());
}

bool isNaN(double value) { return std::isnan(value); }

} // namespace

TEST(ChartProperties, ANewChartReadsItsInitialValues)
{
    CPlotrixCtrl chart;
    struct Initial
    {
        const char* name;
        QVariant value;
    };
    const Initial initial[] = {
        {"Column", 0},           {"ColumnCount", 1},         {"ColumnColor", 0u},      {"ColumnLineStyle", 0},
        {"ColumnLineWidth", 0},  {"ColumnMarker", 1},        {"ColumnAxis", 1},        {"ColumnTitle", QString()},
        {"ColumnType", 0},       {"ColumnFontColor", 0u},    {"Row", 0},               {"RowCount", 4},
        {"RowLabel", QString()}, {"RowType", 0},             {"Axis", 0},              {"AxisDisp", 3},
        {"AxisColor", 0u},       {"AxisLineStyle", 0},       {"AxisLineWidth", 0},     {"AxisMax", 10000.0},
        {"AxisMin", 0.0},        {"AxisInterval", 1000.0},   {"AxisScaleColor", 0u},   {"AxisScaleStyle", 2},
        {"AxisScaleWidth", 0},   {"AxisLabelFontColor", 0u}, {"AxisTitle", QString()}, {"AxisTitleFontColor", 0u},
        {"ChartColor", kGrey},   {"Title", QStringLiteral("Title")}, {"TitleFontColor", 0u}, {"ChartOfsX", 0},
        {"ChartOfsY", 0},        {"ExpOfsX", 0},             {"ExpOfsY", 0},           {"Comment", QString()},
        {"CommentFontColor", 0u}, {"CommentBackColor", kGrey},
    };
    for (const Initial& i : initial)
        EXPECT_EQ(chart.property(i.name), i.value) << i.name;
    for (const char* font : {"ColumnFont", "AxisLabelFont", "AxisTitleFont", "TitleFont"})
        EXPECT_TRUE(isDefaultChartFont(chart.property(font))) << font;
    EXPECT_FALSE(chart.property("CommentFont").isValid()) << "no comment font until one is written";

    const CChartModel& model = chart.Model();
    const double column0[] = {100, 200, 300, 400};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(model.Value(0, r), column0[r]);
        EXPECT_EQ(model.RowLabels()[size_t(r)], QStringLiteral("row%1").arg(r));
    }
    EXPECT_EQ(model.Value(3, 3), 100);
    EXPECT_TRUE(isNaN(model.Value(4, 0))) << "slots 4 to 15 start without values";
    EXPECT_EQ(model.Slot(0).title, QStringLiteral("col0"));
    EXPECT_EQ(model.Slot(3).title, QStringLiteral("col3"));
    EXPECT_EQ(model.Slot(4).title, QString());
    for (int slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(model.Slot(slot).type, 0);
        EXPECT_EQ(model.Slot(slot).marker, 1);
        EXPECT_EQ(model.Slot(slot).brush.color(), QColor(0, 0, 255));
        EXPECT_EQ(model.Slot(slot).fontColor.pen.color(), QColor(Qt::black));
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(model.AxisAt(axis).title, QStringLiteral("axis%1").arg(axis));
        EXPECT_EQ(model.AxisAt(axis).interval, 1000.0);
        EXPECT_EQ(model.AxisAt(axis).scalePen.pen.style(), Qt::DotLine);
    }
    EXPECT_EQ(model.Fields().plotBrush.color(), QColor(200, 200, 200));
    EXPECT_EQ(model.Fields().commentBack, 0u) << "the comment's background field holds 0 until written";
    EXPECT_FALSE(chart.IsModified());
}

// Selectors and counts outside their ranges become their first value.
TEST(ChartProperties, OutOfRangeSelectorsAndCountsAreCorrected)
{
    struct Case
    {
        std::function<void(CPlotrixCtrl&)> before;
        const char* name;
        int written;
        int reads;
    };
    const auto none = [](CPlotrixCtrl&) {};
    const auto twoColumns = [](CPlotrixCtrl& c) { c.SetColumnCount(2); };
    const Case cases[] = {
        {none, "Column", 16, 0},         {twoColumns, "Column", 2, 0},   {twoColumns, "Column", 1, 1},
        {none, "Column", -1, 0},         {none, "ColumnCount", 0, 1},    {none, "ColumnCount", 17, 1},
        {none, "ColumnCount", -5, 1},    {none, "ColumnCount", 16, 16},  {none, "Row", 4, 0},
        {none, "Row", 3, 3},             {none, "RowCount", 0, 1},       {none, "RowCount", -3, 1},
        {none, "RowCount", 100000, 100000},
        {none, "Axis", 3, 0},            {none, "Axis", -1, 0},          {none, "Axis", 2, 2},
        {none, "ColumnAxis", 0, 1},      {none, "ColumnAxis", 3, 1},     {none, "ColumnAxis", -1, 1},
        {none, "ColumnAxis", 2, 2},
    };
    for (const Case& c : cases) {
        CPlotrixCtrl chart;
        c.before(chart);
        chart.setProperty(c.name, c.written);
        EXPECT_EQ(chart.property(c.name).toInt(), c.reads) << c.name << " " << c.written;
    }
}

TEST(ChartProperties, LoweringColumnCountKeepsTheSelectedSlotAndWritesStillGoThere)
{
    CPlotrixCtrl chart;
    chart.SetColumnCount(8);
    chart.SetColumn(7);
    chart.SetColumnCount(2);
    EXPECT_EQ(chart.GetColumn(), 7);
    chart.SetColumnTitle(QStringLiteral("hidden"));
    EXPECT_EQ(chart.Model().Slot(7).title, QStringLiteral("hidden"));
    EXPECT_EQ(chart.Model().Slot(0).title, QStringLiteral("col0"));
}

// A write of RowCount, even of its current value, empties every label and
// discards every value; Row and RowLabel keep what they read.
TEST(ChartProperties, WritingRowCountEmptiesTheLabelsAndValues)
{
    CPlotrixCtrl chart;
    chart.SetRow(2);
    chart.SetRowLabel(QStringLiteral("kept"));
    chart.SetRowCount(4);
    EXPECT_EQ(chart.GetRow(), 2);
    EXPECT_EQ(chart.GetRowLabel(), QStringLiteral("kept"));
    for (int r = 0; r < 4; ++r) {
        EXPECT_TRUE(chart.Model().RowLabels()[size_t(r)].isEmpty());
        for (int c = 0; c < 16; ++c)
            EXPECT_TRUE(isNaN(chart.Model().Value(c, r)));
    }
    chart.SetRowCount(7);
    for (int c = 0; c < 16; ++c) {
        EXPECT_TRUE(isNaN(chart.Model().Value(c, 6)));
        chart.SetData1(c, 6, c);
        EXPECT_EQ(chart.Model().Value(c, 6), c) << "every slot has the new rows";
    }
    EXPECT_EQ(chart.Model().RowLabels().size(), 7u);
}

// A per-element property reads the last value written, whatever element was
// selected since; only Axis refreshes AxisMax and AxisMin.
TEST(ChartProperties, ReadsReturnTheLastValueWrittenNotTheSelectedElement)
{
    CPlotrixCtrl chart;
    EXPECT_EQ(chart.GetColumnColor(), 0u) << "although every column is blue";
    chart.SetColumnCount(2);
    chart.SetColumnColor(kRed);
    chart.SetColumn(1);
    EXPECT_EQ(chart.GetColumnColor(), kRed);
    EXPECT_EQ(chart.Model().Slot(1).brush.color(), QColor(0, 0, 255));

    chart.SetAxis(2);
    chart.SetAxisMax(50);
    chart.SetAxisMin(-5);
    chart.SetAxisInterval(5);
    chart.SetAxisDisp(1);
    chart.SetAxis(1);
    EXPECT_EQ(chart.GetAxisMax(), 10000.0);
    EXPECT_EQ(chart.GetAxisMin(), 0.0);
    EXPECT_EQ(chart.GetAxisInterval(), 5.0);
    EXPECT_EQ(chart.GetAxisDisp(), 1);
    chart.SetAxis(2);
    EXPECT_EQ(chart.GetAxisMax(), 50.0);
    EXPECT_EQ(chart.GetAxisMin(), -5.0);
}

TEST(ChartProperties, AnIntervalOfZeroTakesTheMaximumOrOne)
{
    struct Case
    {
        double maximum, written, stored;
    };
    const Case cases[] = {{500, 0, 500}, {0, 0, 1}, {-10, 0, 1}, {500, -20, -20}, {500, 25, 25}};
    for (const Case& c : cases) {
        CPlotrixCtrl chart;
        chart.SetAxis(1);
        chart.SetAxisMax(c.maximum);
        chart.SetAxisInterval(c.written);
        EXPECT_EQ(chart.GetAxisInterval(), c.written);
        EXPECT_EQ(chart.Model().AxisAt(1).interval, c.stored) << c.maximum << " " << c.written;
    }
}

// A pen's colour, style and width are written one at a time; each write
// keeps the other two.
TEST(ChartProperties, EachPenPropertyChangesOnlyItsOwnField)
{
    CPlotrixCtrl chart;
    chart.SetColumnLineWidth(1);
    chart.SetColumnLineStyle(1);
    chart.SetColumnColor(kRed);
    const QPen column = chart.Model().Slot(0).pen.pen;
    EXPECT_EQ(column.style(), Qt::DashLine);
    EXPECT_EQ(column.width(), 1);
    EXPECT_EQ(column.color(), QColor(255, 0, 0));
    EXPECT_EQ(chart.Model().Slot(0).brush.color(), QColor(255, 0, 0));

    chart.SetAxis(1);
    chart.SetAxisScaleColor(kGreen);
    chart.SetAxisScaleWidth(0);
    chart.SetAxisScaleStyle(0);
    chart.SetAxisColor(kRed);
    chart.SetAxisLineWidth(3);
    const AxisRecord& axis = chart.Model().AxisAt(1);
    EXPECT_EQ(axis.scalePen.pen.style(), Qt::SolidLine);
    EXPECT_EQ(axis.scalePen.pen.color(), QColor(0, 255, 0));
    EXPECT_EQ(axis.axisPen.pen.color(), QColor(255, 0, 0));
    EXPECT_EQ(axis.axisPen.pen.width(), 3);
    EXPECT_EQ(chart.Model().AxisAt(0).axisPen.pen.color(), QColor(Qt::black)) << "other axes keep theirs";
}

// Styles the system has no pen for, and dashes on wide pens, draw solid;
// widths are kept within what a plot can show.
TEST(ChartProperties, PenStylesAndWidthsWithoutASystemPenDrawSolid)
{
    struct Case
    {
        int style, width;
        Qt::PenStyle drawn;
        int drawnWidth;
    };
    const Case cases[] = {
        {0, 0, Qt::SolidLine, 0}, {2, 0, Qt::DotLine, 0},    {2, 3, Qt::SolidLine, 3}, {5, 0, Qt::NoPen, 0},
        {9, 0, Qt::SolidLine, 0}, {-4, 1, Qt::SolidLine, 1}, {0, -7, Qt::SolidLine, 0}, {0, 1 << 30, Qt::SolidLine, 256},
    };
    for (const Case& c : cases) {
        CPlotrixCtrl chart;
        chart.SetColumnLineStyle(c.style);
        chart.SetColumnLineWidth(c.width);
        EXPECT_EQ(chart.GetColumnLineStyle(), c.style);
        EXPECT_EQ(chart.GetColumnLineWidth(), c.width);
        EXPECT_EQ(chart.Model().Slot(0).pen.pen.style(), c.drawn) << c.style << " " << c.width;
        EXPECT_EQ(chart.Model().Slot(0).pen.pen.width(), c.drawnWidth) << c.style << " " << c.width;
    }
}

// A system colour is translated when it is written and keeps that value.
TEST(ChartProperties, SystemColoursAreTranslatedWhenWritten)
{
    CPlotrixCtrl chart;
    constexpr uint kButtonFace = 0x8000000F;
    chart.SetChartColor(kButtonFace);
    EXPECT_EQ(chart.GetChartColor(), kButtonFace);
    const QColor face = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
    EXPECT_EQ(chart.Model().Fields().plotBrush.color(), face);
    chart.SetColumnColor(0x80000063); // no such system colour
    EXPECT_EQ(chart.Model().Slot(0).brush.color(), QColor(Qt::black));
    chart.SetColumnColor(0x02336699); // a palette-relative RGB value
    EXPECT_EQ(chart.Model().Slot(0).brush.color(), QColor(0x99, 0x66, 0x33));
}

TEST(ChartProperties, FontPropertiesTakeACopyOrTheDefaultChartFont)
{
    CPlotrixCtrl chart;
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    chart.SetCommentFont(tahoma);
    EXPECT_EQ(chart.GetCommentFont().value<QFont>().family(), QStringLiteral("Tahoma"));
    for (const QVariant& noFont : {QVariant(), QVariant(42), QVariant(QStringLiteral("Tahoma"))}) {
        chart.SetCommentFont(noFont);
        EXPECT_TRUE(isDefaultChartFont(chart.GetCommentFont()));
    }
    // Fonts of per-element properties go to the selected element.
    chart.SetColumnCount(3);
    chart.SetColumn(2);
    chart.SetColumnFont(tahoma);
    chart.SetAxis(2);
    chart.SetAxisTitleFont(tahoma);
    EXPECT_EQ(chart.Model().Slot(2).font->family(), QStringLiteral("Tahoma"));
    EXPECT_TRUE(isDefaultChartFont(QVariant(*chart.Model().Slot(0).font)));
    EXPECT_EQ(chart.GetColumnFont().value<QFont>().family(), QStringLiteral("Tahoma"));
    chart.SetColumn(0);
    EXPECT_TRUE(isDefaultChartFont(chart.GetColumnFont())) << "a font read is the selected element's";
    EXPECT_EQ(chart.Model().AxisAt(2).titleFont->family(), QStringLiteral("Tahoma"));
    EXPECT_TRUE(isDefaultChartFont(QVariant(*chart.Model().AxisAt(2).labelFont)));
    // A font read, changed and written back is the host's way to change one.
    QFont bigger = chart.GetTitleFont().value<QFont>();
    bigger.setPointSize(20);
    chart.SetTitleFont(bigger);
    EXPECT_EQ(chart.Model().TitleFont()->pointSize(), 20);
}

TEST(ChartProperties, CommentBackColorReadsGreyWhileItsFieldHoldsZeroUntilWritten)
{
    CPlotrixCtrl chart;
    EXPECT_EQ(chart.GetCommentBackColor(), kGrey);
    EXPECT_EQ(chart.Model().Fields().commentBack, 0u);
    chart.SetCommentBackColor(kGreen);
    EXPECT_EQ(chart.Model().Fields().commentBack, CGdiMapping::TranslateColor(kGreen));
}

// Cells and labels outside the tables are left alone; a RowCount too large
// is refused with the tables as they were.
TEST(ChartProperties, WritesOutsideTheTablesAreIgnoredAndHugeRowCountsRefused)
{
    CPlotrixCtrl chart;
    const struct
    {
        int column, row;
    } outside[] = {{-1, 0}, {16, 0}, {0, -1}, {0, 4}, {15, 4}, {INT_MIN, INT_MAX}};
    for (const auto& cell : outside)
        EXPECT_EQ(chart.SetData1(cell.column, cell.row, 1.0), 0);
    EXPECT_EQ(chart.Model().Value(0, 3), 400);
    EXPECT_EQ(chart.SetData1(15, 3, 7.5), 0);
    EXPECT_EQ(chart.Model().Value(15, 3), 7.5);

    chart.SetRowCount(6);
    chart.SetRow(5);
    chart.SetRowCount(3); // Row 5 is now beyond the table
    chart.SetRowLabel(QStringLiteral("lost"));
    EXPECT_EQ(chart.Model().RowLabels().size(), 3u);
    EXPECT_NE(chart.GetRowLabel(), QStringLiteral("lost"));

    chart.SetData1(2, 1, 9);
    for (int rows : {100001, INT_MAX}) {
        EXPECT_FALSE(chart.dispatchPut(DISPID_RowCount, rows));
        EXPECT_EQ(chart.GetRowCount(), 3);
        EXPECT_EQ(chart.Model().RowLabels().size(), 3u);
        EXPECT_EQ(chart.Model().Value(2, 1), 9) << "the tables stay as they were";
    }
    EXPECT_TRUE(chart.dispatchPut(DISPID_RowCount, 100000));
    EXPECT_EQ(chart.GetRowCount(), 100000);
    EXPECT_EQ(chart.SetData1(15, 99999, 2.5), 0);
    EXPECT_EQ(chart.Model().Value(15, 99999), 2.5);
}

// Generic calls convert their values as automation coerces arguments.
TEST(ChartProperties, DispatchIdsReachEveryMemberWithConvertedValues)
{
    CPlotrixCtrl chart;
    struct Put
    {
        int dispId;
        QVariant value;
        bool accepted;
        QVariant reads;
    };
    const Put puts[] = {
        {DISPID_ColumnCount, QStringLiteral(" 3 "), true, 3},
        {DISPID_ColumnCount, 2.5, true, 2},       // halves round to even
        {DISPID_ColumnCount, QStringLiteral("abc"), false, 2},
        {DISPID_ColumnCount, 1e10, false, 2},
        {DISPID_ColumnCount, true, true, 1},      // true is -1, corrected to 1
        {DISPID_AxisMax, QStringLiteral("1.5e3"), true, 1500.0},
        {DISPID_AxisMax, 250, true, 250.0},
        {DISPID_Title, 12, true, QStringLiteral("12")},
        {DISPID_Title, QVariant(QSize(1, 1)), false, QStringLiteral("12")},
        {DISPID_ColumnColor, QStringLiteral("0x00C8D0D4"), true, 0x00C8D0D4u},
        {DISPID_ColumnColor, -2147483633, true, 0x8000000Fu},
        {DISPID_ColumnColor, QStringLiteral("0x1FFFFFFFF"), false, 0x8000000Fu},
        {DISPID_BackColor, 0x00FF00FFu, true, 0x00FF00FFu},
        {DISPID_AboutBox, 1, false, QVariant()},
        {DISPID_SetData1, 1, false, QVariant()},
        {11, 1, false, QVariant()},                // an identifier the interface leaves out
    };
    for (const Put& p : puts) {
        EXPECT_EQ(chart.dispatchPut(p.dispId, p.value), p.accepted) << p.dispId << " " << p.value.toString().toStdString();
        EXPECT_EQ(chart.dispatchGet(p.dispId), p.reads) << p.dispId;
    }
    for (const PlotrixDispatchEntry& entry : kPlotrixDispatchTable) {
        if (entry.type != DispType::Method && entry.dispId != DISPID_CommentFont) {
            EXPECT_TRUE(chart.dispatchGet(entry.dispId).isValid()) << entry.name;
        }
    }

    EXPECT_EQ(chart.dispatchCall(DISPID_SetData1, {1, QStringLiteral("2"), QStringLiteral("3.25")}), QVariant(0));
    EXPECT_EQ(chart.Model().Value(1, 2), 3.25);
    EXPECT_FALSE(chart.dispatchCall(DISPID_SetData1, {1, 2}).isValid());
    EXPECT_FALSE(chart.dispatchCall(DISPID_SetData1, {1, QStringLiteral("x"), 3}).isValid());
    EXPECT_FALSE(chart.dispatchCall(DISPID_Title, {}).isValid());

    QFont arial(QStringLiteral("Arial"));
    EXPECT_TRUE(chart.dispatchPut(DISPID_TitleFont, arial));
    EXPECT_EQ(chart.dispatchGet(DISPID_TitleFont).value<QFont>().family(), QStringLiteral("Arial"));
    EXPECT_TRUE(chart.dispatchPut(DISPID_TitleFont, QVariant()));
    EXPECT_TRUE(isDefaultChartFont(chart.dispatchGet(DISPID_TitleFont)));
    EXPECT_FALSE(chart.dispatchPut(DISPID_Font, 3)) << "the stock font takes only a font";
    EXPECT_TRUE(chart.dispatchPut(DISPID_Font, arial));
    EXPECT_EQ(chart.GetFont().family(), QStringLiteral("Arial"));
}

// Every property is known by its name and its dispatch id alike.
TEST(ChartProperties, TheDispatchTableNamesFortySixPropertiesAndTwoMethods)
{
    CPlotrixCtrl chart;
    int properties = 0;
    for (const PlotrixDispatchEntry& entry : kPlotrixDispatchTable) {
        if (entry.type == DispType::Method) {
            EXPECT_GE(chart.metaObject()->indexOfMethod(QMetaObject::normalizedSignature(
                          entry.dispId == DISPID_SetData1 ? "SetData1(int,int,double)" : "AboutBox()")),
                      0)
                << entry.name;
            continue;
        }
        ++properties;
        const int index = chart.metaObject()->indexOfProperty(entry.name);
        ASSERT_GE(index, 0) << entry.name;
        EXPECT_TRUE(chart.metaObject()->property(index).isWritable()) << entry.name;
    }
    EXPECT_EQ(properties, 46);
}
