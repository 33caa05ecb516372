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
        std::vector<int> separators;
        separators.reserve(size_t(std::min(l.RowCount(), std::max(0, l.PlotWidth()) + 1)));
        // Rows narrower than a unit share their separators: each is drawn once.
        CChartLayout::RowWalk row(l, 1);
        for (; row.Row() < l.RowCount(); row.Next())
            if (separators.empty() || separators.back() != row.Start())
                separators.push_back(row.Start());
        m_painter.setPen(axis.scalePen.pen);
        paintSeparators(separators);
    }
    setTextColour(axis.titleColor);
    selectFont(axis.titleFont);
    textOut(l.Right() + kScaleGap, l.Bottom() + extent(axis.title).height(), axis.title);
    // The row labels, and the comment while it has no font of its own, are
    // drawn in these.
    setTextColour(axis.labelColor);
    selectFont(axis.labelFont);
}

// Each separator runs from the X axis up to the plot's top. Where rows are
// narrower than a unit the separators stand side by side in long runs: a
// day of seconds puts one on every unit of the plot, and a dotted pen draws
// them pixel by pixel. Every separator of a run leaves the same pixels in
// its unit (the pen's pattern starts afresh with each line), so a run is
// drawn as the rows of the picture one separator leaves, each the run's
// width wide; where the painter cannot be read unit for unit the lines are
// drawn one by one.
void CChartPainter::paintSeparators(const std::vector<int>& xs)
{
    const CChartLayout& l = *m_layout;
    const std::vector<SeparatorPixel> column = separatorPixels();
    std::vector<QLine> lines;
    for (size_t first = 0; first < xs.size();) {
        size_t end = first + 1;
        while (end < xs.size() && xs[end] == xs[end - 1] + 1)
            ++end;
        const int runWidth = int(end - first);
        if (!column.empty() && runWidth >= kSeparatorRun) {
            for (const SeparatorPixel& pixel : column)
                m_painter.fillRect(QRect(xs[first], pixel.y, runWidth, 1), pixel.colour);
        } else {
            for (size_t i = first; i < end; ++i)
                lines.emplace_back(xs[i], l.Bottom(), xs[i], l.Top());
        }
        first = end;
    }
    if (!lines.empty())
        m_painter.drawLines(lines.data(), int(lines.size()));
}

// The pixels one separator leaves, by the painter's own drawing of one on a
// picture of its own, with the painter's pen, background and hints; none
// when the separators cannot be drawn so: a device that is not painted unit
// for unit, a separator that the device's edge would cut (which moves the
// pen's pattern), or a pixel that is not wholly one colour.
std::vector<CChartPainter::SeparatorPixel> CChartPainter::separatorPixels() const
{
    const CChartLayout& l = *m_layout;
    const QPaintDevice* device = m_painter.paintEngine() ? m_painter.paintEngine()->paintDevice() : nullptr;
    if (!device || !paintsUnitForUnit())
        return {};
    const QRect plot(QPoint(l.Left(), l.Top()), QPoint(l.Right(), l.Bottom()));
    if (!QRect(0, 0, device->width(), device->height()).contains(m_painter.deviceTransform().mapRect(plot)))
        return {};
    const int height = l.Bottom() - l.Top() + 1;
    QImage probe(1, height, QImage::Format_ARGB32_Premultiplied);
    if (probe.isNull())
        return {};
    probe.fill(Qt::transparent);
    {
        QPainter one(&probe);
        one.setRenderHints(m_painter.renderHints());
        one.setPen(m_painter.pen());
        one.setBackground(m_painter.background());
        one.setBackgroundMode(m_painter.backgroundMode());
        one.drawLine(0, height - 1, 0, 0);
    }
    std::vector<SeparatorPixel> pixels;
    for (int y = 0; y < height; ++y) {
        const QRgb pixel = probe.pixel(0, y);
        if (qAlpha(pixel) == 0)
            continue;
        if (qAlpha(pixel) != 255)
            return {};
        pixels.push_back({l.Top() + y, QColor::fromRgb(pixel)});
    }
    return pixels;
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
        for (CChartLayout::RowWalk row(*m_layout, m_layout->RowCount() - 1); row.Row() >= 0; row.Previous()) {
            const int r = row.Row();
            const int x = row.Start() + m_layout->BarPosition(c) * m_layout->BarWidth();
            const size_t firstFill = fills.size();
            const std::optional<BarShape> shape =
                members.empty() ? barShape(c, r, x, fills) : stackShape(c, r, x, members, fills);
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

std::optional<CChartPainter::BarShape> CChartPainter::barShape(int column, int row, int x,
                                                             std::vector<BarFill>& fills) const
{
    const CChartLayout& l = *m_layout;
    const AxisRecord& axis = m_model.AxisAt(m_model.Slot(column).axis);
    // On an axis whose ends are equal no bar rises.
    const std::optional<int> y = valueY(m_model.Value(column, row), axis, l.Bottom(), l.Bottom());
    if (!y || *y >= l.Bottom())
        return std::nullopt;
    const QRect fill = fillRect(x, std::max(*y, l.Top()), x + l.BarWidth(), l.Bottom());
    fills.push_back({fill, column});
    return BarShape{fill.left(), fill.right() + 1, fill.top(), int(fills.size()) - 1, 1, fill};
}

// The members stand on each other from the bottom, each one unit narrower on
// both sides than a plain bar; one raised edge goes round the whole stack
// when its top member is drawn. The bar column's own values are not drawn.
std::optional<CChartPainter::BarShape> CChartPainter::stackShape(int column, int row, int x,
                                                               const std::vector<int>& members,
                                                               std::vector<BarFill>& fills) const
{
    const CChartLayout& l = *m_layout;
    const AxisRecord& axis = m_model.AxisAt(m_model.Slot(column).axis);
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
    const AxisRecord& axis = m_model.AxisAt(slot.axis);
    if (!CChartScale::Drawable(axis.minimum, axis.maximum))
        return;
    workOutPoints(column, axis);
    CPolylineBuilder line;
    for (CChartLayout::RowWalk row(*m_layout, 0); row.Row() < m_layout->RowCount(); row.Next()) {
        if (const std::optional<QPoint> point = linePoint(row))
            line.Add(*point);
        else
            line.Break();
    }
    for (const QPolygon& run : line.Runs())
        drawRun(run, slot.pen.pen);
    if (slot.marker == kSquareMarker)
        paintMarkers(column);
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

// Where each row's point of a column stands, worked out once for its line
// and its markers: the height alone, since a row's place along the axis
// follows from the row (a point a row kept whole would be three times the
// memory, a megabyte a column for a day of seconds).
void CChartPainter::workOutPoints(int column, const AxisRecord& axis)
{
    const CChartLayout& l = *m_layout;
    const RowScale scale = rowScale(axis);
    const CChartModel::ColumnCells cells = m_model.CellsOf(column);
    m_pointY.resize(size_t(l.RowCount()));
    for (int r = 0; r < l.RowCount(); ++r) {
        // On an axis whose ends are equal the points lie on the X axis.
        const std::optional<int> y = scale.Y(cells.At(r), l.Bottom(), l.Bottom());
        m_pointY[size_t(r)] = y && *y <= l.Bottom() ? std::max(*y, l.Top()) : kNoPoint;
    }
}

std::optional<QPoint> CChartPainter::linePoint(const CChartLayout::RowWalk& row) const
{
    const int y = m_pointY[size_t(row.Row())];
    if (y == kNoPoint)
        return std::nullopt;
    return QPoint(row.Centre(), y);
}

// The markers of a column, one after the other. Going backwards, those that
// later ones cover entirely are left out; on a raster device painted unit
// for unit, the pixels each marker leaves showing are set in a picture laid
// over the line, which shows the same.
void CChartPainter::paintMarkers(int column)
{
    const CChartLayout& l = *m_layout;
    const QRect area(QPoint(l.Left() - kMarkerHalf, l.Top() - kMarkerHalf),
                     QPoint(l.Right() + kMarkerHalf - 1, l.Bottom() + kMarkerHalf - 1));
    if (area.isEmpty())
        return;
    if (paintsUnitForUnit()) {
        for (int left = area.left(); left <= area.right(); left += kMarkerStrip)
            paintMarkerStrip(column, QRect(left, area.top(), std::min(kMarkerStrip, area.right() - left + 1),
                                           area.height()));
        return;
    }
    CPixelMask covered(area);
    std::vector<QRect> shown; // last drawn first
    for (CChartLayout::RowWalk row(l, l.RowCount() - 1); row.Row() >= 0; row.Previous()) {
        const QRect box = markerBox(linePoint(row));
        if (box.isEmpty() || !covered.AnyUncovered(box))
            continue;
        covered.Cover(box);
        shown.push_back(box);
    }
    const QBrush& brush = m_model.Slot(column).brush;
    for (auto box = shown.rbegin(); box != shown.rend(); ++box)
        raisedBox(*box, brush);
}

// The markers' pixels in one strip of the plot, from the last marker to the
// first: each pixel takes the colour of the last marker drawn over it. A
// strip at a time keeps the picture small (the markers of a line that
// climbs across the plot touch every line of a picture as wide as the
// plot), and only the part that markers touched is laid over the plot.
void CChartPainter::paintMarkerStrip(int column, const QRect& strip)
{
    const CChartLayout& l = *m_layout;
    const auto [firstRow, lastRow] = rowsNear(strip.left() - kMarkerHalf, strip.right() + kMarkerHalf);
    if (firstRow > lastRow)
        return;
    // One picture serves every strip of the paint, the narrower last ones too.
    const QSize pictureSize(kMarkerStrip, strip.height());
    if (m_markerPicture.size() != pictureSize) {
        m_markerPicture = QImage(pictureSize, QImage::Format_ARGB32_Premultiplied);
        if (m_markerPicture.isNull())
            return;
        m_markerPicture.fill(Qt::transparent);
    } else {
        clearMarkerPicture(m_markerPictureUsed);
    }
    CPixelMask covered(strip);
    // A marker on the point of one drawn after it is covered whole: rows
    // closer than a unit often share their point, next to each other or not.
    CPixelMask drawnPoints(strip.adjusted(-kMarkerHalf, -kMarkerHalf, kMarkerHalf, kMarkerHalf));
    uchar* bits = m_markerPicture.bits();
    const qsizetype stride = m_markerPicture.bytesPerLine();
    const QRgb fill = m_model.Slot(column).brush.color().rgba();
    const QRgb light = m_model.Fields().edgeLight.rgba();
    const QRgb shadow = m_model.Fields().edgeShadow.rgba();
    QRect used;
    for (CChartLayout::RowWalk row(l, lastRow); row.Row() >= firstRow; row.Previous()) {
        const std::optional<QPoint> point = linePoint(row);
        if (!point || drawnPoints.IsCovered(*point))
            continue;
        drawnPoints.CoverPixel(*point);
        const QRect whole = markerBox(point);
        const QRect box = whole & strip;
        if (box.isEmpty())
            continue;
        used |= box;
        covered.CoverPainting(box, [&](int x, int y) {
            const QRgb colour = y == whole.bottom() || x == whole.right() ? shadow
                                : x == whole.left() || y == whole.top()  ? light
                                                                         : fill;
            reinterpret_cast<QRgb*>(bits + (y - strip.top()) * stride)[x - strip.left()] = colour;
        });
    }
    m_markerPictureUsed = used.translated(-strip.topLeft()) & m_markerPicture.rect();
    if (!m_markerPictureUsed.isEmpty())
        m_painter.drawImage(strip.topLeft() + m_markerPictureUsed.topLeft(), m_markerPicture, m_markerPictureUsed);
}

// The rows whose centres lie from left to right, as the first and the last
// (the first above the last when there are none).
std::pair<int, int> CChartPainter::rowsNear(int left, int right) const
{
    const CChartLayout& l = *m_layout;
    // Row r's centre is RowStart(r) + RowWidth / 2, and RowStart grows with r.
    const auto firstAtOrRight = [&](int x) {
        int low = 0;
        int high = l.RowCount();
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (l.RowStart(middle) + l.RowWidth() / 2 < x)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    };
    return {firstAtOrRight(left), firstAtOrRight(right + 1) - 1};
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
