#pragma once

#include "controls/chart/ChartRecords.h"

#include <array>

// Where a paint puts the plot and its rows, worked out afresh from the size
// of the control and the data at every paint, in device units.
class CChartLayout
{
public:
    // The plot's top and right edges never come closer to the control's
    // top and left edges than this.
    static constexpr int kMinPlotEdge = 32;
    // The legend's left edge stands this far right of the plot (before
    // ExpOfsX), and so may the right axis's numbers.
    static constexpr int kLegendGap = 32;
    static constexpr int kMinBarWidth = 4;

    struct Input
    {
        int width = 0;
        int height = 0;
        int rightLabelWidth = 0; // the right axis's maximum as text
        int chartOfsX = 0;
        int chartOfsY = 0;
        int expOfsX = 0;
        int rowCount = 1;
        int columnCount = 1;
        std::array<int, kColumnSlots> types{};
    };

    explicit CChartLayout(const Input& in);

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Right() const { return m_right; }
    int Bottom() const { return m_bottom; }
    int PlotWidth() const { return m_plotWidth; }
    int RowWidth() const { return m_rowWidth; }
    int BarWidth() const { return m_barWidth; }
    int BarColumns() const { return m_barColumns; }
    int RowCount() const { return m_rowCount; }
    // The right axis's numbers reach beyond the legend's gap by this much;
    // the plot gives way to them.
    int RightLabelOverhang() const { return m_overhang; }

    // A plot without width draws no rows: nothing of the data, no separators
    // and no row labels.
    bool HasRows() const { return m_plotWidth > 0; }

    // Row r begins at Left + r × PlotWidth / RowCount, so that the rows
    // spread exactly over the plot while RowWidth is rounded down.
    int RowStart(int row) const;
    // Where bar column c's bar stands in its row, in bar widths from the row's start.
    int BarPosition(int column) const { return m_barPosition[size_t(column)]; }

    // Sums of coordinates that hosts' offsets may push beyond int, limited.
    static int Clamp(long long coordinate);

    // The rows one after the other, each with the start RowStart gives it,
    // without a division per row: a day of seconds has 86 400 rows, and a
    // paint goes through them several times.
    class RowWalk
    {
    public:
        RowWalk(const CChartLayout& layout, int row);
        int Row() const { return m_row; }
        int Start() const { return m_left + int(m_quotient); }
        int Centre() const { return Start() + m_rowWidth / 2; }
        void Next();
        void Previous();

    private:
        int m_row;
        int m_left;
        int m_rowWidth;
        long long m_rowCount;
        long long m_wholeStep;
        long long m_restStep;
        // row × PlotWidth as RowCount divides it.
        long long m_quotient;
        long long m_remainder;
    };

private:
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
    int m_overhang = 0;
    int m_plotWidth = 0;
    int m_rowCount = 1;
    int m_rowWidth = 0;
    int m_barColumns = 0;
    int m_barWidth = 0;
    std::array<int, kColumnSlots> m_barPosition{};
};
