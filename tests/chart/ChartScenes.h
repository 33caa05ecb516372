/*
 * Fills a chart control with four fixed scenes: lines, bars, stacked bars, and bars with a second
 * axis. A scene sets up its columns first, then the rows and their labels, then the axes, and last
 * writes the values by column and row. The helpers work through the control's current selection:
 * they pick a column, axis or row, and the setters after it carry no index of their own. The
 * values come from plain formulas, so repeated runs give the same data.
 */
#pragma once

#include "controls/chart/CPlotrixCtrl.h"

#include <QString>

#include <cmath>
#include <initializer_list>

// Charts filled as a host fills them: through the properties, cell by cell.
namespace ChartScenes {

// Red sits in the low byte and blue in the third: kOrange, 0x000080FF, is red FF, green 80, blue
// 00.
constexpr uint kRed = 0x000000FF;
constexpr uint kGreen = 0x0000A000;
constexpr uint kBlue = 0x00FF0000;
constexpr uint kOrange = 0x000080FF;
constexpr uint kPurple = 0x00800080;
constexpr uint kClassicFace = 0x00C8D0D4;

// The scenes use type 0 for lines, 1 for bars and 2 for stacked bars. A braced entry has to spell
// out the axis to reach the marker, as in {2, kBlue, title, 1, 0}.
struct Column
{
    int type;
    uint colour;
    QString title;
    int axis = 1;
    int marker = 1;
};

inline void setColumns(CPlotrixCtrl& chart, std::initializer_list<Column> columns)
{
    // The count is set before a slot is picked, since the slots run from 0 to count - 1.
    chart.SetColumnCount(int(columns.size()));
    int slot = 0;
    for (const Column& c : columns) {
        chart.SetColumn(slot++);
        chart.SetColumnType(c.type);
        chart.SetColumnColor(c.colour);
        chart.SetColumnTitle(c.title);
        chart.SetColumnAxis(c.axis);
        chart.SetColumnMarker(c.marker);
    }
}

inline void setAxis(CPlotrixCtrl& chart, int axis, double minimum, double maximum, double interval,
                    const QString& title)
{
    chart.SetAxis(axis);
    chart.SetAxisMin(minimum);
    chart.SetAxisMax(maximum);
    chart.SetAxisInterval(interval);
    chart.SetAxisTitle(title);
}

inline void setRows(CPlotrixCtrl& chart, int count, const QString& labelFormat, int first)
{
    chart.SetRowCount(count);
    for (int r = 0; r < count; ++r) {
        chart.SetRow(r);
        // With first = 1, row 0 of "%1月" is labelled "1月".
        chart.SetRowLabel(labelFormat.arg(r + first));
    }
}

// Hourly load of one day, two lines with markers.
inline void lineChart(CPlotrixCtrl& chart)
{
    setColumns(chart, {{0, kBlue, QStringLiteral("今日")}, {0, kRed, QStringLiteral("前日"), 1, 0}});
    setRows(chart, 24, QStringLiteral("%1"), 0);
    setAxis(chart, 0, 0, 0, 1, QStringLiteral("時"));
    setAxis(chart, 1, 0, 500, 100, QStringLiteral("kWh"));
    for (int r = 0; r < 24; ++r) {
        // Runs from 50 at hour 0 to 350 at hour 12, inside the axis range of 0 to 500.
        chart.SetData1(0, r, 200 + 150 * std::sin((r - 6) * 3.14159 / 12));
        chart.SetData1(1, r, 180 + 120 * std::sin((r - 7) * 3.14159 / 12));
    }
    chart.SetTitle(QStringLiteral("日報グラフ 2024/05/01"));
    chart.SetComment(QStringLiteral("局番号 01\n受電点"));
}

// Monthly energy of a year, three bar columns.
inline void barChart(CPlotrixCtrl& chart)
{
    setColumns(chart, {{1, kBlue, QStringLiteral("2022")}, {1, kGreen, QStringLiteral("2023")},
                       {1, kOrange, QStringLiteral("2024")}});
    setRows(chart, 12, QStringLiteral("%1月"), 1);
    setAxis(chart, 0, 0, 0, 1, QStringLiteral("月"));
    setAxis(chart, 1, 0, 12000, 2000, QStringLiteral("kWh"));
    // The highest value is 9400, at r = 1 and c = 2 (5000 + 3000 + 1400), under the axis maximum
    // of 12000.
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 3; ++c)
            chart.SetData1(c, r, 5000 + 3000 * std::cos((r - 1) * 3.14159 / 6) + 700 * c);
    chart.SetTitle(QStringLiteral("月報グラフ"));
}

// Daily energy by tariff, stacked on one bar column, with the total as a line.
inline void stackedBarChart(CPlotrixCtrl& chart)
{
    setColumns(chart, {{1, kBlue, QStringLiteral("合計")},
                       {2, kBlue, QStringLiteral("昼間"), 1, 0},
                       {2, kOrange, QStringLiteral("夜間"), 1, 0},
                       {2, kGreen, QStringLiteral("休日"), 1, 0},
                       {0, kPurple, QStringLiteral("目標")}});
    setRows(chart, 10, QStringLiteral("5/%1"), 1);
    setAxis(chart, 0, 0, 0, 1, QStringLiteral("日"));
    setAxis(chart, 1, 0, 3000, 500, QStringLiteral("kWh"));
    // The tallest stack is row 5: 890 + 620 + 900 = 2410, above the line at 2000 and below the
    // axis maximum of 3000.
    for (int r = 0; r < 10; ++r) {
        chart.SetData1(1, r, 800 + 90 * (r % 4));
        chart.SetData1(2, r, 500 + 60 * (r % 3));
        chart.SetData1(3, r, r % 7 == 5 ? 900 : 200);
        chart.SetData1(4, r, 2000);
    }
    chart.SetTitle(QStringLiteral("日別使用量"));
}

// Energy as bars on the left axis, power factor as a line on the right one.
inline void twoAxisChart(CPlotrixCtrl& chart)
{
    setColumns(chart, {{1, kGreen, QStringLiteral("電力量")}, {0, kRed, QStringLiteral("力率"), 2}});
    setRows(chart, 12, QStringLiteral("%1月"), 1);
    setAxis(chart, 0, 0, 0, 1, QStringLiteral("月"));
    setAxis(chart, 1, 0, 10000, 2000, QStringLiteral("kWh"));
    setAxis(chart, 2, 80, 100, 5, QStringLiteral("%"));
    // SetAxisDisp takes no axis number, so the right axis must be the selected one.
    chart.SetAxis(2);
    chart.SetAxisDisp(1);
    for (int r = 0; r < 12; ++r) {
        chart.SetData1(0, r, 4000 + 2500 * std::cos((r - 1) * 3.14159 / 6));
        chart.SetData1(1, r, 92 + 5 * std::sin(r * 3.14159 / 6));
    }
    // The legend stands clear of the right axis's numbers.
    chart.SetExpOfsX(60);
    chart.SetTitle(QStringLiteral("電力量と力率"));
}

} // namespace ChartScenes
