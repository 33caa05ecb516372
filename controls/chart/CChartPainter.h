#pragma once

#include "controls/chart/CChartLayout.h"
#include "controls/chart/CChartScale.h"
#include "controls/chart/CRowLabelLayouts.h"
#include "controls/chart/ChartRecords.h"

#include <QFontMetrics>
#include <QImage>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

class CChartModel;
class CPixelMask;
class QPainter;

// One paint of the whole chart, the same for the screen, a printer and a
// PDF: the background with its raised edge, the plot, the value axes and the
// X axis, bars and stacked bars, lines with markers, row labels, comment,
// title and legend, back to front. Positions are device units of the painter
// counted from the bounds' top-left corner; fonts take their size from the
// device's resolution. The paint reads the chart and keeps nothing but the
// layouts of the row labels that it measured, in the layouts it is lent.
class CChartPainter
{
public:
    // Below this width or height only the background and its edge are drawn.
    static constexpr int kMinDrawnSize = 10;
    // Scale numbers stand this far from their axis line; grid lines reach as
    // far past it.
    static constexpr int kScaleGap = 2;
    static constexpr int kRowLabelGap = 8;
    static constexpr int kMarkerHalf = 3;
    static constexpr int kCommentMargin = 2;
    static constexpr int kTitleGapAfterComment = 16;
    static constexpr int kTitleTopDivisor = 64;
    static constexpr int kLegendTitleLines = 4;
    // Separators that stand side by side on at least this many units are
    // drawn as the rows of one separator's picture, the run's width wide.
    static constexpr int kSeparatorRun = 32;
    // The markers' picture covers the plot a strip of this many units at a time.
    static constexpr int kMarkerStrip = 128;

    // labelLayouts: the row labels measured by earlier paints, kept by the
    // control; without them the paint measures what it needs for itself.
    CChartPainter(QPainter& painter, const CChartModel& model, CRowLabelLayouts* labelLayouts = nullptr);

    void Paint(const QRect& bounds);

private:
    void paintBackground();
    void workOutLayout();
    void paintLeftAxis();
    void paintRightAxis();
    void paintScale(int axis, bool rightSide, int rightTextEnd);
    void paintAxisTitle(int axis);
    void paintXAxis();
    struct SeparatorPixel
    {
        int y;
        QColor colour;
    };
    void paintSeparators(const std::vector<int>& xs);
    std::vector<SeparatorPixel> separatorPixels() const;
    // A bar, or a stack in one row: its fills stand on the X axis and cover
    // the units left to right - 1 from top down.
    struct BarShape
    {
        int left;
        int right;
        int top;
        int firstFill;
        int fillCount;
        QRect edge; // empty for a stack whose top member is not drawn
    };
    struct BarFill
    {
        QRect rect;
        int slot;
    };

    void paintBars();
    // x: where the bar's left edge stands in its row.
    std::optional<BarShape> barShape(int column, int row, int x, std::vector<BarFill>& fills) const;
    std::optional<BarShape> stackShape(int column, int row, int x, const std::vector<int>& members,
                                       std::vector<BarFill>& fills) const;
    bool uncover(const BarShape& shape, std::vector<int>& coveredFrom) const;
    void paintLines();
    void paintLine(int column);
    void drawRun(const QPolygon& run, const QPen& pen);
    void workOutPoints(int column, const AxisRecord& axis);
    std::optional<QPoint> linePoint(const CChartLayout::RowWalk& row) const;
    void paintMarkers(int column);
    void paintMarkerStrip(int column, const QRect& strip);
    std::pair<int, int> rowsNear(int left, int right) const;
    void clearMarkerPicture(const QRect& part);
    static QRect markerBox(const std::optional<QPoint>& point);
    bool paintsUnitForUnit() const;
    // A row label that has room, and the units it covers along the axis.
    struct ShownLabel
    {
        int row;
        int flags;
        int from;
        int to;
        QString text;
    };
    void paintRowLabels();
    std::vector<ShownLabel> shownRowLabels(int top, QSize boxSize);
    bool surelyOverlaps(const ShownLabel& previous, int rowStart, int boxWidth) const;
    int paintComment();
    void paintTitle(int commentWidth);
    void paintLegend();
    // The legend's left edge: ExpOfsX right of the legend's gap, and never on
    // the right axis's numbers, whatever the device's resolution makes of
    // their font beside the offsets.
    int legendLeft() const;

    // The stack members of bar column c: the stacked columns that name it, in
    // slot order.
    const std::vector<int>& stackMembers(int column);
    bool usesRightAxis() const;
    // An axis as a paint uses it for one row after another: whether it can
    // be drawn, and its span, worked out once.
    struct RowScale
    {
        RowScale(const AxisRecord& axis, int span)
            : minimum(axis.minimum)
            , maximum(axis.maximum)
            , range(axis.maximum - axis.minimum)
            , span(span)
            , drawable(CChartScale::Drawable(axis.minimum, axis.maximum))
        {
        }
        // Where a value stands, measured up from base: none for a value below
        // the axis minimum or no finite number, or an axis that cannot be
        // drawn. On an axis whose ends are equal every value stands at flatY.
        std::optional<int> Y(double value, int base, int flatY) const
        {
            if (!(value >= minimum) || !std::isfinite(value) || !drawable)
                return std::nullopt;
            if (maximum == minimum)
                return flatY;
            // A huge value may overflow the product: its place is then far
            // beyond the plot's edge on that side, which the limit stands
            // for. The conversion cuts the fraction off towards zero.
            const double offset = (value - minimum) * span / range;
            if (std::isnan(offset))
                return std::nullopt;
            return base - int(std::clamp(offset, -double(CChartScale::kMaxOffset), double(CChartScale::kMaxOffset)));
        }

        double minimum;
        double maximum;
        double range;
        int span;
        bool drawable;
    };
    RowScale rowScale(const AxisRecord& axis) const { return RowScale(axis, m_layout->Bottom() - m_layout->Top()); }
    std::optional<int> valueY(double value, const AxisRecord& axis, int base, int flatY) const
    {
        return rowScale(axis).Y(value, base, flatY);
    }

    void selectFont(const FontHolder& font);
    void setTextColour(const TextColour& colour);
    QSize extent(const QString& text) const;
    void textOut(int x, int y, const QString& text);
    // Draws wrapped (or centred) text in a box; returns the height of the
    // text laid out.
    int drawText(const QRect& box, int flags, const QString& text);

    static QRect fillRect(int left, int top, int right, int bottom);
    void raisedEdge(const QRect& box);
    void raisedBox(const QRect& box, const QBrush& brush);

    QPainter& m_painter;
    const CChartModel& m_model;
    int m_width = 0;
    int m_height = 0;
    std::optional<CChartLayout> m_layout;
    // Where the right axis's numbers end, and a digit of their font: the
    // legend stays that far clear of them.
    int m_rightNumbersEnd = 0;
    int m_rightDigitWidth = 0;
    QFontMetrics m_metrics;
    QBrush m_backBrush;
    QPen m_textPen;
    std::vector<int> m_members;
    // The heights of the points of the column being drawn, row by row.
    static constexpr int kNoPoint = std::numeric_limits<int>::min();
    std::vector<int> m_pointY;
    QImage m_markerPicture;
    QRect m_markerPictureUsed; // the part of it that the last strip's markers touched
    CRowLabelLayouts m_ownLabelLayouts;
    CRowLabelLayouts& m_labelLayouts;
};
