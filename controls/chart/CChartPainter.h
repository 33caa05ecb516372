#pragma once

#include "controls/chart/CChartLayout.h"
#include "controls/chart/ChartRecords.h"

#include <QFontMetrics>
#include <QLine>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class CChartModel;
class QPainter;

// One paint of the whole chart, the same for the screen, a printer and a
// PDF: the background with its raised edge, the plot, the value axes and the
// X axis, bars and stacked bars, lines with markers, row labels, comment,
// title and legend, back to front. Positions are device units of the painter
// counted from the bounds' top-left corner; fonts take their size from the
// device's resolution. The paint reads the chart and keeps nothing.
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

    CChartPainter(QPainter& painter, const CChartModel& model);

    void Paint(const QRect& bounds);

private:
    // Raised boxes of one brush, drawn together.
    struct Boxes
    {
        std::vector<QRect> fills;
        std::vector<QLine> light;
        std::vector<QLine> shadow;
    };

    void paintBackground();
    void workOutLayout();
    void paintLeftAxis();
    void paintRightAxis();
    void paintScale(int axis, bool rightSide, int rightTextEnd);
    void paintAxisTitle(int axis);
    void paintXAxis();
    void paintBars();
    void paintBar(int column);
    void paintStack(int column);
    void paintLines();
    void paintLine(int column);
    void paintRowLabels();
    int paintComment();
    void paintTitle(int commentWidth);
    void paintLegend();

    // The stack members of bar column c: the stacked columns that name it, in
    // slot order.
    const std::vector<int>& stackMembers(int column);
    bool usesRightAxis() const;
    std::optional<int> valueY(double value, const AxisRecord& axis, int base, int flatY) const;

    void selectFont(const FontHolder& font);
    void setTextColour(const TextColour& colour);
    QSize extent(const QString& text) const;
    void textOut(int x, int y, const QString& text);
    // Draws wrapped (or centred) text in a box; returns the height of the
    // text laid out.
    int drawText(const QRect& box, int flags, const QString& text);

    static QRect fillRect(int left, int top, int right, int bottom);
    static void addEdge(Boxes& boxes, int left, int top, int right, int bottom);
    static void addBox(Boxes& boxes, int left, int top, int right, int bottom);
    void flush(Boxes& boxes, const QBrush& brush);
    void raisedBox(int left, int top, int right, int bottom, const QBrush& brush);

    QPainter& m_painter;
    const CChartModel& m_model;
    int m_width = 0;
    int m_height = 0;
    int m_boundsRight = 0;
    std::optional<CChartLayout> m_layout;
    QFontMetrics m_metrics;
    QBrush m_backBrush;
    QPen m_textPen;
    std::vector<int> m_members;
};
