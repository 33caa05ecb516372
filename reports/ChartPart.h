#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class CReportSheet;

// Where a chart sits on its sheet: its top left corner lies in the cell of
// row and column (0-based), left and top points from that cell's top left.
// Anchoring in a cell keeps the chart beside the cells it must not cover in
// every spreadsheet program, whatever widths the program gives the columns
// before it.
struct ChartPlacement {
    int row = 0;
    int column = 0;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

enum class ChartSeriesType {
    ClusteredColumn,
    StackedColumn,
    LineMarkers,   // a line with circle markers
    Line,          // a line without markers
};

// A block of cells of the chart's own sheet: one column, rows first..last (0-based).
struct ChartRange {
    int column = 0;
    int firstRow = 0;
    int lastRow = 0;
};

// Every part of a series refers to cells of its sheet: spreadsheet programs
// that meet a literal array beside cell references drop the literal series.
struct ChartSeries {
    ChartSeriesType type = ChartSeriesType::LineMarkers;
    bool secondaryAxis = false;
    // The cell (row, column) that holds the series' name.
    std::pair<int, int> nameCell;
    ChartRange values;
    // Category labels; a series without its own takes the first series'.
    std::optional<ChartRange> categories;
    // RGB fill (columns) or line colour; none for the automatic colour.
    std::optional<std::uint32_t> colour;
};

struct ChartAxis {
    QString title;                 // no title when empty
    int tickMarkSkip = 0;          // a tick mark every n categories; 0 automatic
    int labelRotation = 0;         // degrees, counter-clockwise
    std::optional<double> minimum;
    std::optional<double> maximum;
};

struct ChartSpec {
    ChartPlacement placement;
    QString title;
    std::vector<ChartSeries> series;
    ChartAxis categoryAxis;
    ChartAxis valueAxis;
    ChartAxis secondaryValueAxis;  // shown when a series uses the secondary axis
    int gapWidth = 150;            // percent, for column groups
    int fontSize = 11;             // chart-wide text size, points
    int titleFontSize = 14;        // the title is bold
};

// Colours of the spreadsheet's classic palette that the reports use.
inline constexpr std::uint32_t kPaletteBlue = 0x0000FF;   // colour index 5
inline constexpr std::uint32_t kPaletteGreen = 0x00FF00;  // colour index 4

// Writes the DrawingML chart part (c:chartSpace) of a chart of the given
// sheet: column and line groups on primary and secondary axes, series from
// cells (with the cells' current values cached), titles, legend at the
// bottom, and blank cells shown as gaps.
QByteArray WriteChartPart(const ChartSpec& chart, const CReportSheet& sheet);
