#include "controls/chart/CChartPainter.h"

#include "controls/chart/CChartModel.h"
#include "controls/chart/CChartScale.h"
#include "controls/chart/CGdiMapping.h"
#include "controls/chart/CPixelMask.h"
#include "controls/chart/CPolylineBuilder.h"

#include <QPaintEngine>
#include <QPainter>
#include <QLine>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int kWrapped = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// Numbers of the scales: two decimals and a decimal point, whatever the
// user's locale.
QString scaleNumber(double value) { return QString::number(value, 'f', 2); }

} // namespace

CChartPainter::CChartPainter(QPainter& painter, const CChartModel& model, CRowLabelLayouts* labelLayouts)
    : m_painter(painter)
    , m_model(model)
    , m_metrics(model.StockProperties().font, painter.device())
    , m_labelLayouts(labelLayouts ? *labelLayouts : m_ownLabelLayouts)
{
}

void CChartPainter::Paint(const QRect& bounds)
{
    m_painter.save();
    m_painter.translate(bounds.topLeft());
    m_width = bounds.width();
    m_height = bounds.height();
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

void CChartPainter::paintBackground() { raisedBox(fillRect(0, 0, m_width, m_height), m_backBrush); }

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
    m_rightNumbersEnd = m_layout->Right() + kScaleGap + in.rightLabelWidth;
    m_rightDigitWidth = extent(QStringLiteral("0")).width();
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
        // Rows narrower than a unit share their separators: each is drawn once.
        for (int k = 1; k < l.RowCount(); ++k)
            if (separators.empty() || separators.back().x1() != l.RowStart(k))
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

// Every bar and every stack stands on the X axis, drawn in slot and row
// order. Where more rows than units make them overlap, a bar that later ones
// cover entirely is left out: it would not show. Going backwards, a bar is
// covered when every unit of its width is covered from its top down already.
void CChartPainter::paintBars()
{
    constexpr int kUncovered = std::numeric_limits<int>::max();
    std::vector<int> coveredFrom(size_t(std::max(0, m_width)), kUncovered);
    std::vector<BarShape> shown; // last drawn first
    std::vector<BarFill> fills;
    for (int c = m_model.ColumnCount() - 1; c >= 0; --c) {
        if (m_model.Slot(c).type != kBarColumn)
            continue;
        const std::vector<int> members = stackMembers(c);
        for (int r = m_layout->RowCount() - 1; r >= 0; --r) {
            const size_t firstFill = fills.size();
            const std::optional<BarShape> shape = members.empty() ? barShape(c, r, fills) : stackShape(c, r, members, fills);
            if (shape && uncover(*shape, coveredFrom))
                shown.push_back(*shape);
            else
                fills.resize(firstFill);
        }
    }
    for (auto shape = shown.rbegin(); shape != shown.rend(); ++shape) {
        for (int f = shape->firstFill; f < shape->firstFill + shape->fillCount; ++f)
            m_painter.fillRect(fills[size_t(f)].rect, m_model.Slot(fills[size_t(f)].slot).brush);
        raisedEdge(shape->edge);
    }
}

std::optional<CChartPainter::BarShape> CChartPainter::barShape(int column, int row, std::vector<BarFill>& fills) const
{
    const CChartLayout& l = *m_layout;
    const AxisRecord& axis = m_model.AxisAt(m_model.Slot(column).axis);
    // On an axis whose ends are equal no bar rises.
    const std::optional<int> y = valueY(m_model.Value(column, row), axis, l.Bottom(), l.Bottom());
    if (!y || *y >= l.Bottom())
        return std::nullopt;
    const int x = l.BarLeft(column, row);
    const QRect fill = fillRect(x, std::max(*y, l.Top()), x + l.BarWidth(), l.Bottom());
    fills.push_back({fill, column});
    return BarShape{fill.left(), fill.right() + 1, fill.top(), int(fills.size()) - 1, 1, fill};
}

// The members stand on each other from the bottom, each one unit narrower on
// both sides than a plain bar; one raised edge goes round the whole stack
// when its top member is drawn. The bar column's own values are not drawn.
std::optional<CChartPainter::BarShape> CChartPainter::stackShape(int column, int row, const std::vector<int>& members,
                                                               std::vector<BarFill>& fills) const
{
    const CChartLayout& l = *m_layout;
    const AxisRecord& axis = m_model.AxisAt(m_model.Slot(column).axis);
    const int x = l.BarLeft(column, row);
    // A bar too narrow to give up a unit on each side and still show a fill
    // inside its raised edge keeps its width, so that a stack of many rows
    // on a small chart still shows.
    constexpr int kNarrowestInsetStack = 5;
    const int inset = l.BarWidth() >= kNarrowestInsetStack ? 1 : 0;
    const int left = x + inset;
    const int right = x + l.BarWidth() - inset;
    BarShape shape{left, right, l.Bottom(), int(fills.size()), 0, QRect()};
    int base = l.Bottom();
    for (size_t i = 0; i < members.size(); ++i) {
        const double v = m_model.Value(members[i], row);
        const std::optional<int> y = valueY(v, axis, base, base);
        if (!y || *y >= l.Bottom())
            continue;
        const int top = std::max(*y, l.Top());
        const QRect fill = fillRect(left, top, right, base);
        if (!fill.isEmpty()) {
            fills.push_back({fill, members[i]});
            ++shape.fillCount;
        }
        base = top;
        shape.top = top;
        if (i + 1 == members.size())
            shape.edge = fillRect(left, top, right, l.Bottom());
    }
    if (shape.fillCount == 0 && shape.edge.isEmpty())
        return std::nullopt;
    return shape;
}

// Whether a shape shows beside those drawn after it; covers its units if so.
// A shape beyond the control's width always shows.
bool CChartPainter::uncover(const BarShape& shape, std::vector<int>& coveredFrom) const
{
    if (shape.left < 0 || shape.right > int(coveredFrom.size()) || shape.left >= shape.right)
        return true;
    const auto first = coveredFrom.begin() + shape.left;
    const auto last = coveredFrom.begin() + shape.right;
    if (*std::max_element(first, last) <= shape.top)
        return false;
    std::for_each(first, last, [&](int& from) { from = std::min(from, shape.top); });
    return true;
}

// ---- lines ----

void CChartPainter::paintLines()
{
    for (int c = 0; c < m_model.ColumnCount(); ++c)
        if (m_model.Slot(c).type == kLineColumn)
            paintLine(c);
}

// A point that cannot be drawn (below the axis minimum, below the plot, or
// no finite number) lifts the pen: the line starts afresh after it. The
// column's markers are drawn over its line.
void CChartPainter::paintLine(int column)
{
    const ColumnSlot& slot = m_model.Slot(column);
    const std::vector<std::optional<QPoint>> points = linePoints(column);
    CPolylineBuilder line;
    for (const std::optional<QPoint>& point : points) {
        if (point)
            line.Add(*point);
        else
            line.Break();
    }
    for (const QPolygon& run : line.Runs())
        drawRun(run, slot.pen.pen);
    if (slot.marker == kSquareMarker)
        paintMarkers(column, points);
}

// One pen-down run of a line. A solid one-pixel line painted unit for unit
// is drawn as what its pixels are: a fill for the strokes at each x and the
// segments from one x to the next.
void CChartPainter::drawRun(const QPolygon& run, const QPen& pen)
{
    if (run.size() < 2)
        return;
    m_painter.setPen(pen);
    if (pen.width() > 1 || pen.style() != Qt::SolidLine || !paintsUnitForUnit()) {
        m_painter.drawPolyline(run);
        return;
    }
    std::vector<QLine> between;
    for (qsizetype i = 0; i < run.size();) {
        qsizetype last = i;
        int low = run[i].y();
        int high = low;
        while (last + 1 < run.size() && run[last + 1].x() == run[i].x()) {
            ++last;
            low = std::min(low, run[last].y());
            high = std::max(high, run[last].y());
        }
        m_painter.fillRect(QRect(run[i].x(), low, 1, high - low + 1), pen.color());
        if (last + 1 < run.size())
            between.emplace_back(run[last], run[last + 1]);
        i = last + 1;
    }
    m_painter.drawLines(between.data(), int(between.size()));
}

// Each row's point of a column, worked out once for its line and its markers.
std::vector<std::optional<QPoint>> CChartPainter::linePoints(int column) const
{
    const CChartLayout& l = *m_layout;
    const AxisRecord& axis = m_model.AxisAt(m_model.Slot(column).axis);
    std::vector<std::optional<QPoint>> points(size_t(l.RowCount()));
    if (!CChartScale::Drawable(axis.minimum, axis.maximum))
        return points;
    for (int r = 0; r < l.RowCount(); ++r) {
        // On an axis whose ends are equal the points lie on the X axis.
        const std::optional<int> y = valueY(m_model.Value(column, r), axis, l.Bottom(), l.Bottom());
        if (y && *y <= l.Bottom())
            points[size_t(r)] = QPoint(l.RowCentre(r), std::max(*y, l.Top()));
    }
    return points;
}

// The markers of a column, one after the other. Going backwards, those that
// later ones cover entirely are left out; on a raster device painted unit
// for unit, the pixels each marker leaves showing are set in one picture
// laid over the line, which shows the same.
void CChartPainter::paintMarkers(int column, const std::vector<std::optional<QPoint>>& points)
{
    const CChartLayout& l = *m_layout;
    const QRect area(QPoint(l.Left() - kMarkerHalf, l.Top() - kMarkerHalf),
                     QPoint(l.Right() + kMarkerHalf - 1, l.Bottom() + kMarkerHalf - 1));
    if (area.isEmpty())
        return;
    CPixelMask covered(area);
    if (paintsUnitForUnit()) {
        paintMarkerPixels(column, points, covered);
        return;
    }
    std::vector<QRect> shown; // last drawn first
    for (int r = l.RowCount() - 1; r >= 0; --r) {
        const QRect box = markerBox(points[size_t(r)]);
        if (box.isEmpty() || !covered.AnyUncovered(box))
            continue;
        covered.Cover(box);
        shown.push_back(box);
    }
    const QBrush& brush = m_model.Slot(column).brush;
    for (auto box = shown.rbegin(); box != shown.rend(); ++box)
        raisedBox(*box, brush);
}

// Only the part of the picture that markers touched is cleared and laid
// over the plot: the rest is transparent and would change no pixel.
void CChartPainter::paintMarkerPixels(int column, const std::vector<std::optional<QPoint>>& points,
                                      CPixelMask& covered)
{
    const QRect& area = covered.Area();
    if (m_markerPicture.size() != area.size()) {
        m_markerPicture = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        m_markerPicture.fill(Qt::transparent);
    } else {
        clearMarkerPicture(m_markerPictureUsed);
    }
    uchar* bits = m_markerPicture.bits();
    const qsizetype stride = m_markerPicture.bytesPerLine();
    const QRgb fill = m_model.Slot(column).brush.color().rgba();
    const QRgb light = m_model.Fields().edgeLight.rgba();
    const QRgb shadow = m_model.Fields().edgeShadow.rgba();
    QRect used;
    std::optional<QPoint> later;
    for (int r = m_layout->RowCount() - 1; r >= 0; --r) {
        // A marker on the point of the one drawn after it is covered whole:
        // rows closer than a unit often share their point.
        const std::optional<QPoint>& point = points[size_t(r)];
        if (point && point == later)
            continue;
        later = point;
        const QRect box = markerBox(point);
        if (box.isEmpty())
            continue;
        used |= box;
        covered.CoverPainting(box, [&](int x, int y) {
            const QRgb colour = y == box.bottom() || x == box.right() ? shadow
                                : x == box.left() || y == box.top()  ? light
                                                                     : fill;
            reinterpret_cast<QRgb*>(bits + (y - area.top()) * stride)[x - area.left()] = colour;
        });
    }
    m_markerPictureUsed = used.translated(-area.topLeft()) & m_markerPicture.rect();
    if (!m_markerPictureUsed.isEmpty())
        m_painter.drawImage(area.topLeft() + m_markerPictureUsed.topLeft(), m_markerPicture, m_markerPictureUsed);
}

void CChartPainter::clearMarkerPicture(const QRect& part)
{
    const qsizetype rowBytes = qsizetype(part.width()) * qsizetype(sizeof(QRgb));
    for (int y = part.top(); y <= part.bottom(); ++y)
        std::memset(m_markerPicture.scanLine(y) + qsizetype(part.left()) * qsizetype(sizeof(QRgb)), 0, size_t(rowBytes));
}

QRect CChartPainter::markerBox(const std::optional<QPoint>& point)
{
    if (!point)
        return QRect();
    return fillRect(point->x() - kMarkerHalf, point->y() - kMarkerHalf, point->x() + kMarkerHalf,
                    point->y() + kMarkerHalf);
}

// Whether device units are the painter's units, one for one, on a raster
// device whose pixels the paint may set itself.
bool CChartPainter::paintsUnitForUnit() const
{
    const QPaintEngine* engine = m_painter.paintEngine();
    const QTransform transform = m_painter.deviceTransform();
    return engine && engine->type() == QPaintEngine::Raster && transform.type() <= QTransform::TxTranslate
           && transform.dx() == std::trunc(transform.dx()) && transform.dy() == std::trunc(transform.dy());
}

// ---- texts ----

// Only the labels that have room are drawn. Along the axis, a label whose
// box would overlap the one drawn before it is left out; the last label is
// drawn whatever it overlaps, in place of those before it that it would
// overlap (never the first). Where the labels fit, every label is drawn as
// it always was. A label that is left out is not laid out, unless it might
// stand clear of the one before it.
void CChartPainter::paintRowLabels()
{
    const CChartLayout& l = *m_layout;
    const int top = l.Bottom() + kRowLabelGap;
    if (top >= m_height)
        return;
    const QSize boxSize(l.RowWidth() + kRowLabelGap, m_height - top);
    m_labelLayouts.Begin(m_painter, l.RowWidth(), boxSize);
    const std::vector<ShownLabel> shown = shownRowLabels(top, boxSize);
    m_painter.setPen(m_textPen);
    for (const ShownLabel& label : shown)
        m_painter.drawText(QRect(QPoint(l.RowStart(label.row), top), boxSize), label.flags, label.text);
}

std::vector<CChartPainter::ShownLabel> CChartPainter::shownRowLabels(int top, QSize boxSize)
{
    const CChartLayout& l = *m_layout;
    int last = l.RowCount() - 1;
    while (last >= 0 && !m_model.HasRowLabel(last))
        --last;
    const auto overlap = [](const ShownLabel& a, const ShownLabel& b) { return a.from < b.to && b.from < a.to; };
    std::vector<ShownLabel> shown;
    for (int r = 0; r <= last; ++r) {
        if (!m_model.HasRowLabel(r))
            continue;
        const int rowStart = l.RowStart(r);
        const bool kept = shown.empty() || r == last;
        if (!kept && surelyOverlaps(shown.back(), rowStart, boxSize.width()))
            continue;
        // The drawing cuts off what reaches beyond the box: what shows of a
        // label is what lies inside it.
        const QRect box(QPoint(rowStart, top), boxSize);
        QString label = m_model.RowLabel(r);
        const CRowLabelLayouts::Layout layout = m_labelLayouts.Measure(m_painter, label);
        const QRect visible = layout.laidOut.translated(box.topLeft()) & box;
        if (visible.isEmpty())
            continue;
        ShownLabel candidate{r, layout.flags, visible.left(), visible.right() + 1, std::move(label)};
        if (!kept && overlap(shown.back(), candidate))
            continue;
        while (r == last && shown.size() > 1 && overlap(shown.back(), candidate))
            shown.pop_back();
        shown.push_back(std::move(candidate));
    }
    return shown;
}

// Whether a label of the row that starts at rowStart overlaps the previous
// one whatever its text: a wrapped label starts at its row, a centred one no
// further right than the middle of its box, and no label is centred in rows
// without width. (A painter laid out from right to left puts the wrapped
// labels at their boxes' right edges instead.)
bool CChartPainter::surelyOverlaps(const ShownLabel& previous, int rowStart, int boxWidth) const
{
    if (m_painter.layoutDirection() == Qt::RightToLeft || previous.from > rowStart)
        return false;
    const int latestStart = m_layout->RowWidth() > 0 ? rowStart + boxWidth / 2 : rowStart;
    return latestStart < previous.to;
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
    const int x0 = legendLeft();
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
        raisedBox(fillRect(x0, top, x0 + h, top + h), slot.brush);
        const QRect box(x0 + h, top, m_width - (x0 + h), kLegendTitleLines * h);
        y += drawText(box, kWrapped, slot.title);
        for (auto it = members.rbegin(); it != members.rend(); ++it) {
            const ColumnSlot& member = m_model.Slot(*it);
            top = CChartLayout::Clamp(y);
            raisedBox(fillRect(x0 + h, top, x0 + 2 * h, top + h), member.brush);
            textOut(x0 + 2 * h, top, member.title);
            y += h;
        }
        y += h / 2;
    }
}

int CChartPainter::legendLeft() const
{
    const int offsetLeft = CChartLayout::Clamp(static_cast<long long>(m_layout->Right()) + m_model.Written().ExpOfsX
                                               + CChartLayout::kLegendGap);
    if (!usesRightAxis())
        return offsetLeft;
    return std::max(offsetLeft, CChartLayout::Clamp(static_cast<long long>(m_rightNumbersEnd) + m_rightDigitWidth));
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
    const int lineHeight = m_metrics.height();
    if (box.width() <= 0 || box.height() <= 0)
        return lineHeight;
    QRect laidOut;
    m_painter.setPen(m_textPen);
    m_painter.drawText(box, flags, text, &laidOut);
    // The height counts whole lines of the font's height, as the system's
    // text drawing reports it; the layout's own lines are a fraction taller.
    const QFontMetricsF exact(m_painter.font(), m_painter.device());
    return lineHeight * qMax(1, qRound(laidOut.height() / exact.height()));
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
// bottom and right, inside the rectangle. Drawn as one-unit fills, which
// change no pen.
void CChartPainter::raisedEdge(const QRect& box)
{
    if (box.isEmpty())
        return;
    const QColor& light = m_model.Fields().edgeLight;
    const QColor& shadow = m_model.Fields().edgeShadow;
    m_painter.fillRect(QRect(box.left(), box.top(), 1, box.height() - 1), light);
    m_painter.fillRect(QRect(box.left(), box.top(), box.width() - 1, 1), light);
    m_painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), shadow);
    m_painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), shadow);
}

void CChartPainter::raisedBox(const QRect& box, const QBrush& brush)
{
    if (box.isEmpty())
        return;
    m_painter.fillRect(box, brush);
    raisedEdge(box);
}
