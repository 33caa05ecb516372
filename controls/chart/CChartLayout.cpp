/*
 * Works out the plot's edges, the row spacing and the bar slots in the constructor, after which
 * the accessors only read them. RowWalk carries the quotient and remainder of RowStart's division
 * from row to row, so both agree wherever the plot has width.
 */
#include "controls/chart/CChartLayout.h"

#include "controls/chart/CChartScale.h"

#include <algorithm>

int CChartLayout::Clamp(long long coordinate)
{
    return int(std::clamp<long long>(coordinate, -CChartScale::kMaxOffset, CChartScale::kMaxOffset));
}

CChartLayout::CChartLayout(const Input& in)
{
    const long long w = in.width;
    const long long h = in.height;
    // Labels 60 wide with no ExpOfsX stand out by 60 - 32 = 28; up to 32 they cost the plot
    // nothing.
    m_overhang = std::max(0, Clamp(static_cast<long long>(in.rightLabelWidth) - in.expOfsX - kLegendGap));
    m_left = Clamp(w / 10);
    m_bottom = Clamp((9 * h) / 10);
    m_top = std::max(kMinPlotEdge, Clamp((2 * h) / 10 + in.chartOfsY));
    // A control 1000 wide, without offsets or overhang, has its plot from 100 to 800.
    m_right = std::max(kMinPlotEdge, Clamp((8 * w) / 10 + in.chartOfsX - m_overhang));
    m_plotWidth = m_right - m_left;
    m_rowCount = std::max(1, in.rowCount);
    m_rowWidth = m_plotWidth / m_rowCount;
    const int columns = std::clamp(in.columnCount, 1, kColumnSlots);
    for (int c = 0; c < columns; ++c) {
        if (in.types[size_t(c)] != kBarColumn)
            continue;
        m_barPosition[size_t(c)] = m_barColumns;
        ++m_barColumns;
    }
    // Without bar columns there is no bar width to share out.
    m_barWidth = m_barColumns > 0 ? std::max(kMinBarWidth, m_rowWidth / m_barColumns) : 0;
}

int CChartLayout::RowStart(int row) const
{
    // Multiplying before dividing spreads the rest: 4 rows over 11 units start at 0, 2, 5 and 8.
    return m_left + int((static_cast<long long>(row) * m_plotWidth) / m_rowCount);
}

// The quotient and remainder of row × PlotWidth / RowCount step with the
// row; a plot without width (no rows drawn) has nothing to step.
CChartLayout::RowWalk::RowWalk(const CChartLayout& layout, int row)
    : m_row(row)
    , m_left(layout.m_left)
    , m_rowWidth(layout.m_rowWidth)
    , m_rowCount(layout.m_rowCount)
    , m_wholeStep(std::max(0, layout.m_plotWidth) / m_rowCount)
    , m_restStep(std::max(0, layout.m_plotWidth) % m_rowCount)
{
    const long long product = static_cast<long long>(row) * std::max(0, layout.m_plotWidth);
    m_quotient = product / m_rowCount;
    m_remainder = product % m_rowCount;
}

void CChartLayout::RowWalk::Next()
{
    ++m_row;
    m_quotient += m_wholeStep;
    m_remainder += m_restStep;
    // One carry is enough, as both addends were below the row count. In that example 2 rest 3
    // becomes 4 rest 6, then 5 rest 2.
    if (m_remainder >= m_rowCount) {
        m_remainder -= m_rowCount;
        ++m_quotient;
    }
}

void CChartLayout::RowWalk::Previous()
{
    --m_row;
    m_quotient -= m_wholeStep;
    m_remainder -= m_restStep;
    // The borrow undoes the carry.
    if (m_remainder < 0) {
        m_remainder += m_rowCount;
        --m_quotient;
    }
}
