#include "controls/chart/CChartPainter.h"

#include "controls/chart/CChartModel.h"
#include "controls/chart/CChartScale.h"
#include "controls/chart/CGdiMapping.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCentred = Qt::AlignHCenter | Qt::AlignTop;
constexpr int kWrapped = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// Numbers of the scales: two decimals and a decimal point, whatever the
// user's locale.
QString scaleNumber(double value) { return QString::number(value, 'f', 2); }

} // namespace

CChartPainter::CChartPainter(QPainter& painter, const CChartModel& model)
    : m_painter(painter), m_model(model), m_metrics(model.StockProperties().font, painter.device())
{
}

void CChartPainter::Paint(const QRect& bounds)
{
    m_painter.save();
    m_painter.translate(bounds.topLeft());
    m_width = bounds.width();
    m_height = bounds.height();
    m_boundsRight = m_width;
    const CChartModel::Stock& stock = m_model.StockProperties();
    m_painter.setFont(stock.font);
    m_metrics = QFontMetrics(stock.font, m_painter.device());
    m_backBrush = QBrush(CGdiMapping::ToQColor(CGdiMapping::TranslateColor(stock.backColor)));
    // As on a fresh device context, the texts up to the row labels stand on
    // the background colour.
    m_painter.setBackground(m_backBrush);
    m_painter.setBackgroundMode(Qt::OpaqueMode);
    m_painter.setRenderHint(QPainter::Antialiasing, false);

    paintBackground();
    if (m_width >= kMinDrawnSize && m_height >= kMinDrawnSize) {
        workOutLayout();
        paintLeftAxis();
        paintRightAxis();
        paintXAxis();
        if (m_layout->HasRows()) {
            paintBars();
            paintLines();
        }
        m_painter.setBackgroundMode(Qt::TransparentMode);
        if (m_layout->HasRows())
            paintRowLabels();
        paintTitle(paintComment());
        paintLegend();
    }
    m_painter.restore();
}

// ---- background and plot ----

void CChartPainter::paintBackground() { raisedBox(0, 0, m_width, m_height, m_backBrush); }

void CChartPainter::workOutLayout()
{
    const AxisRecord& right = m_model.AxisAt(kRightAxis);
    selectFont(right.labelFont);
    const WrittenValues& w = m_model.Written();
    CChartLayout::Input in;
    in.width = m_width;
    in.height = m_height;
    in.rightLabelWidth = extent(scaleNumber(right.maximum)).width();
    in.chartOfsX = w.ChartOfsX;
    in.chartOfsY = w.ChartOfsY;
    in.expOfsX = w.ExpOfsX;
    in.rowCount = m_model.RowCount();
    in.columnCount = m_model.ColumnCount();
    for (int c = 0; c < kColumnSlots; ++c)
        in.types[size_t(c)] = m_model.Slot(c).type;
    m_layout.emplace(in);
    const QRect plot = fillRect(m_layout->Left(), m_layout->Top(), m_layout->Right(), m_layout->Bottom());
    if (!plot.isEmpty())
        m_painter.fillRect(plot, m_model.Fields().plotBrush);
}

// ---- value axes ----

void CChartPainter::paintLeftAxis()
{
    const CChartLayout& l = *m_layout;
    const AxisRecord& axis = m_model.AxisAt(kLeftAxis);
    m_painter.setPen(axis.axisPen.pen);
    m_painter.drawLine(l.Left(), l.Bottom(), l.Left(), l.Top());
    setTextColour(axis.labelColor);
    selectFont(axis.labelFont);
    paintScale(kLeftAxis, false, 0);
    paintAxisTitle(kLeftAxis);
}

void CChartPainter::paintRightAxis()
{
    const CChartLayout& l = *m_layout;
    const AxisRecord& axis = m_model.AxisAt(kRightAxis);
    m_painter.setPen(axis.axisPen.pen);
    m_painter.drawLine(l.Right(), l.Bottom(), l.Right(), l.Top());
    if (!usesRightAxis())
        return;
    setTextColour(axis.labelColor);
    selectFont(axis.labelFont);
    // Every number ends where the maximum's text ends.
    const int numbersEnd = l.Right() + kScaleGap + extent(scaleNumber(axis.maximum)).width();
    paintScale(kRightAxis, true, numbersEnd);
    paintAxisTitle(kRightAxis);
}

// The numbers and grid lines of a value axis, upward from its minimum. The
// left axis stops below maximum + half a step, the right one draws that step
// too.
void CChartPainter::paintScale(int axisIndex, bool rightSide, int numbersEnd)
{
    const CChartLayout& l = *m_layout;
    const AxisRecord& axis = m_model.AxisAt(axisIndex);
    const double minimum = axis.minimum;
    const double maximum = axis.maximum;
    if (!CChartScale::Drawable(minimum, maximum))
        return;
    const double interval = CChartScale::DrawnInterval(minimum, maximum, axis.interval);
    const double end = maximum + interval * 0.5;
    double v = minimum;
    // The step count also ends a scale whose steps vanish beside its values.
    for (int step = 0; step <= CChartScale::kMaxSteps + 1; ++step) {
        if (rightSide ? !(v <= end) : !(v < end))
            break;
        const std::optional<int> y = valueY(v, axis, l.Bottom(), l.Top());
        if (y && (axis.display & kShowGrid)) {
            m_painter.setPen(axis.scalePen.pen);
            if (rightSide)
                m_painter.drawLine(l.Left(), *y, l.Right() + kScaleGap, *y);
            else
                m_painter.drawLine(l.Left() - kScaleGap, *y, l.Right(), *y);
        }
        if (y && (axis.display & kShowScaleNumbers)) {
            const QString text = scaleNumber(v);
            const QSize size = extent(text);
            const int x = rightSide ? numbersEnd - size.width() : l.Left() - size.width() - kScaleGap;
            textOut(x, *y - size.height() / 2, text);
        }
        const double next = v + interval;
        if (next == v)
            break;
        v = next;
    }
}

// Centred on the axis line, one and a half lines above the plot; the left
// one never starts left of the control.
void CChartPainter::paintAxisTitle(int axisIndex)
{
    const CChartLayout& l = *m_layout;
    const AxisRecord& axis = m_model.AxisAt(axisIndex);
    setTextColour(axis.titleColor);
    selectFont(axis.titleFont);
    const QSize size = extent(axis.title);
    const int x = axisIndex == kLeftAxis ? std::max(0, l.Left() - size.width() / 2) : l.Right() - size.width() / 2;
    textOut(x, l.Top() - size.height() / 2 - size.height(), axis.title);
}

// ---- X axis ----

void CChartPainter::paintXAxis()
{
    const CChartLayout& l = *m_layout;
    const AxisRecord& axis = m_model.AxisAt(kXAxis);
    m_painter.setPen(axis.axisPen.pen);
    m_painter.drawLine(l.Left(), l.Bottom(), l.Right(), l.Bottom());
    if ((axis.display & kShowGrid) && l.HasRows()) {
        std::vector<QLine> separators;
        separators.reserve(size_t(l.RowCount()));
        for (int k = 1; k < l.RowCount(); ++k)
            separators.emplace_back(l.RowStart(k), l.Bottom(), l.RowStart(k), l.Top());
        m_painter.setPen(axis.scalePen.pen);
        m_painter.drawLines(separators.data(), int(separators.size()));
    }
    setTextColour(axis.titleColor);
    selectFont(axis.titleFont);
    textOut(l.Right() + kScaleGap, l.Bottom() + extent(axis.title).height(), axis.title);
    // The row labels, and the comment while it has no font of its own, are
    // drawn in these.
    setTextColour(axis.labelColor);
    selectFont(axis.labelFont);
}

// ---- bars ----

void CChartPainter::paintBars()
{
    for (int c = 0; c < m_model.ColumnCount(); ++c) {
        if (m_model.Slot(c).type != kBarColumn)
            continue;
        if (stackMembers(c).empty())
            paintBar(c);
        else
            paintStack(c);
    }
}

void CChartPainter::paintBar(int column)
{
    const CChartLayout& l = *m_layout;
    const ColumnSlot& slot = m_model.Slot(column);
    const AxisRecord& axis = m_model.AxisAt(slot.axis);
    const std::vector<double>& values = m_model.Values()[size_t(column)];
    Boxes boxes;
    for (int r = 0; r < l.RowCount(); ++r) {
        // On an axis whose ends are equal no bar rises.
        const std::optional<int> y = valueY(values[size_t(r)], axis, l.Bottom(), l.Bottom());
        if (!y || *y >= l.Bottom())
            continue;
        const int x = l.BarLeft(column, r);
        addBox(boxes, x, std::max(*y, l.Top()), x + l.BarWidth(), l.Bottom());
    }
    flush(boxes, slot.brush);
}

// The members stand on each other from the bottom, each one unit narrower on
// both sides than a plain bar; one raised edge goes round the whole stack
// when its top member is drawn. The bar column's own values are not drawn.
void CChartPainter::paintStack(int column)
{
    const CChartLayout& l = *m_layout;
    const AxisRecord& axis = m_model.AxisAt(m_model.Slot(column).axis);
    const std::vector<int> members = stackMembers(column);
    std::vector<std::vector<QRect>> fills(members.size());
    Boxes edges;
    for (int r = 0; r < l.RowCount(); ++r) {
        const int x = l.BarLeft(column, r);
        int base = l.Bottom();
        for (size_t i = 0; i < members.size(); ++i) {
            const double v = m_model.Values()[size_t(members[i])][size_t(r)];
            const std::optional<int> y = valueY(v, axis, base, base);
            if (!y || *y >= l.Bottom())
                continue;
            const int top = std::max(*y, l.Top());
            const QRect fill = fillRect(x + 1, top, x + l.BarWidth() - 1, base);
            if (!fill.isEmpty())
                fills[i].push_back(fill);
            base = top;
            if (i + 1 == members.size())
                addEdge(edges, x + 1, top, x + l.BarWidth() - 1, l.Bottom());
        }
    }
    for (size_t i = 0; i < members.size(); ++i) {
        Boxes memberFills;
        memberFills.fills.swap(fills[i]);
        flush(memberFills, m_model.Slot(members[i]).brush);
    }
    flush(edges, Qt::NoBrush);
}

// ---- lines ----

void CChartPainter::paintLines()
{
    for (int c = 0; c < m_model.ColumnCount(); ++c)
        if (m_model.Slot(c).type == kLineColumn)
            paintLine(c);
}

// A point that cannot be drawn (below the axis minimum, below the plot, or
// no finite number) lifts the pen: the line starts afresh after it.
void CChartPainter::paintLine(int column)
{
    const CChartLayout& l = *m_layout;
    const ColumnSlot& slot = m_model.Slot(column);
    const AxisRecord& axis = m_model.AxisAt(slot.axis);
    const std::vector<double>& values = m_model.Values()[size_t(column)];
    std::vector<QPolygon> runs(1);
    Boxes markers;
    for (int r = 0; r < l.RowCount(); ++r) {
        // On an axis whose ends are equal the points lie on the X axis.
        const std::optional<int> y = valueY(values[size_t(r)], axis, l.Bottom(), l.Bottom());
        if (!y || *y > l.Bottom()) {
            if (!runs.back().isEmpty())
                runs.emplace_back();
            continue;
        }
        const QPoint point(l.RowCentre(r), std::max(*y, l.Top()));
        runs.back().append(point);
        if (slot.marker == kSquareMarker)
            addBox(markers, point.x() - kMarkerHalf, point.y() - kMarkerHalf, point.x() + kMarkerHalf,
                   point.y() + kMarkerHalf);
    }
    m_painter.setPen(slot.pen.pen);
    for (const QPolygon& run : runs)
        if (run.size() > 1)
            m_painter.drawPolyline(run);
    flush(markers, slot.brush);
}

// ---- texts ----

void CChartPainter::paintRowLabels()
{
    const CChartLayout& l = *m_layout;
    const int top = l.Bottom() + kRowLabelGap;
    if (top >= m_height)
        return;
    const std::vector<QString>& labels = m_model.RowLabels();
    for (int r = 0; r < l.RowCount(); ++r) {
        const QString& label = labels[size_t(r)];
        if (label.isEmpty())
            continue;
        const QRect box(l.RowStart(r), top, l.RowWidth() + kRowLabelGap, m_height - top);
        drawText(box, l.RowWidth() > m_metrics.horizontalAdvance(label) ? kCentred : kWrapped, label);
    }
}

// One line for each run of characters between line feeds, on the comment's
// background colour (the control's own while none was written). Returns the
// width of the widest line.
int CChartPainter::paintComment()
{
    const ChartFields& fields = m_model.Fields();
    setTextColour(fields.commentColor);
    selectFont(fields.commentFont);
    m_painter.setBackground(fields.commentBack == 0 ? m_backBrush : fields.commentBackBrush);
    m_painter.setBackgroundMode(Qt::OpaqueMode);
    int widest = 0;
    int y = kCommentMargin;
    for (const QString& line : m_model.Written().Comment.split(u'\n', Qt::SkipEmptyParts)) {
        const QSize size = extent(line);
        textOut(kCommentMargin, y, line);
        y = CChartLayout::Clamp(static_cast<long long>(y) + size.height());
        widest = std::max(widest, size.width());
    }
    m_painter.setBackground(m_backBrush);
    m_painter.setBackgroundMode(Qt::TransparentMode);
    return widest;
}

// Centred at the top, but never left of the comment.
void CChartPainter::paintTitle(int commentWidth)
{
    const ChartFields& fields = m_model.Fields();
    setTextColour(fields.titleColor);
    selectFont(fields.titleFont);
    const QString& title = m_model.Written().Title;
    const int x = std::max((m_width - extent(title).width()) / 2, commentWidth + kTitleGapAfterComment);
    textOut(x, m_height / kTitleTopDivisor, title);
}

// A box and the title of every drawn column that is no stack member, and
// under a bar column its stack members, top of the stack first, indented by
// one box.
void CChartPainter::paintLegend()
{
    const CChartLayout& l = *m_layout;
    const WrittenValues& w = m_model.Written();
    const int x0 = CChartLayout::Clamp(static_cast<long long>(l.Right()) + w.ExpOfsX + CChartLayout::kLegendGap);
    long long y = static_cast<long long>(l.Top()) + w.ExpOfsY;
    for (int c = 0; c < m_model.ColumnCount(); ++c) {
        const ColumnSlot& slot = m_model.Slot(c);
        if (slot.type == kStackMember)
            continue;
        const std::vector<int> members = slot.type == kBarColumn ? stackMembers(c) : std::vector<int>();
        setTextColour(slot.fontColor);
        selectFont(slot.font);
        const int h = extent(slot.title).height();
        int top = CChartLayout::Clamp(y);
        raisedBox(x0, top, x0 + h, top + h, slot.brush);
        const QRect box(x0 + h, top, m_boundsRight - (x0 + h), kLegendTitleLines * h);
        y += std::max(h, drawText(box, kWrapped, slot.title));
        for (auto it = members.rbegin(); it != members.rend(); ++it) {
            const ColumnSlot& member = m_model.Slot(*it);
            top = CChartLayout::Clamp(y);
            raisedBox(x0 + h, top, x0 + 2 * h, top + h, member.brush);
            textOut(x0 + 2 * h, top, member.title);
            y += h;
        }
        y += h / 2;
    }
}

// ---- helpers ----

const std::vector<int>& CChartPainter::stackMembers(int column)
{
    m_members.clear();
    for (int i = 0; i < m_model.ColumnCount(); ++i)
        if (m_model.Slot(i).type == kStackMember && m_model.Slot(i).marker == column)
            m_members.push_back(i);
    return m_members;
}

bool CChartPainter::usesRightAxis() const
{
    for (int c = 0; c < m_model.ColumnCount(); ++c)
        if (m_model.Slot(c).axis == kRightAxis)
            return true;
    return false;
}

// Where a value stands, measured up from base on the axis that scales it:
// none for a value below the axis minimum or no finite number, or an axis
// that cannot be drawn. On an axis whose ends are equal every value stands
// at flatY.
std::optional<int> CChartPainter::valueY(double value, const AxisRecord& axis, int base, int flatY) const
{
    if (!(value >= axis.minimum) || !std::isfinite(value) || !CChartScale::Drawable(axis.minimum, axis.maximum))
        return std::nullopt;
    if (axis.maximum == axis.minimum)
        return flatY;
    const std::optional<int> offset =
        CChartScale::Offset(value, axis.minimum, axis.maximum, m_layout->Bottom() - m_layout->Top());
    if (!offset)
        return std::nullopt;
    return base - *offset;
}

// A holder without a font selects nothing: the font selected before stays.
void CChartPainter::selectFont(const FontHolder& font)
{
    if (!font)
        return;
    m_painter.setFont(*font);
    m_metrics = QFontMetrics(*font, m_painter.device());
}

// The text colour is kept apart from the pen that draws lines, as a device
// context keeps it.
void CChartPainter::setTextColour(const TextColour& colour) { m_textPen = colour.pen; }

QSize CChartPainter::extent(const QString& text) const
{
    return QSize(m_metrics.horizontalAdvance(text), m_metrics.height());
}

void CChartPainter::textOut(int x, int y, const QString& text)
{
    if (text.isEmpty())
        return;
    m_painter.setPen(m_textPen);
    m_painter.drawText(QPoint(x, y + m_metrics.ascent()), text);
}

int CChartPainter::drawText(const QRect& box, int flags, const QString& text)
{
    if (box.width() <= 0 || box.height() <= 0)
        return m_metrics.height();
    QRect laidOut;
    m_painter.setPen(m_textPen);
    m_painter.drawText(box, flags, text, &laidOut);
    return laidOut.height();
}

// A rectangle given by its edges, filled as the system fills one: without
// its right column and bottom row.
QRect CChartPainter::fillRect(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return QRect();
    return QRect(left, top, right - left, bottom - top);
}

// A raised inner edge: highlight along the top and left, shadow along the
// bottom and right, inside the rectangle.
void CChartPainter::addEdge(Boxes& boxes, int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    boxes.light.emplace_back(left, top, left, bottom - 2);
    boxes.light.emplace_back(left, top, right - 2, top);
    boxes.shadow.emplace_back(left, bottom - 1, right - 1, bottom - 1);
    boxes.shadow.emplace_back(right - 1, top, right - 1, bottom - 1);
}

void CChartPainter::addBox(Boxes& boxes, int left, int top, int right, int bottom)
{
    const QRect fill = fillRect(left, top, right, bottom);
    if (fill.isEmpty())
        return;
    boxes.fills.push_back(fill);
    addEdge(boxes, left, top, right, bottom);
}

void CChartPainter::flush(Boxes& boxes, const QBrush& brush)
{
    if (!boxes.fills.empty()) {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(brush);
        m_painter.drawRects(boxes.fills.data(), int(boxes.fills.size()));
        m_painter.setBrush(Qt::NoBrush);
    }
    if (!boxes.light.empty()) {
        m_painter.setPen(m_model.Fields().edgeLight);
        m_painter.drawLines(boxes.light.data(), int(boxes.light.size()));
    }
    if (!boxes.shadow.empty()) {
        m_painter.setPen(m_model.Fields().edgeShadow);
        m_painter.drawLines(boxes.shadow.data(), int(boxes.shadow.size()));
    }
    boxes = Boxes();
}

void CChartPainter::raisedBox(int left, int top, int right, int bottom, const QBrush& brush)
{
    Boxes box;
    addBox(box, left, top, right, bottom);
    flush(box, brush);
}
