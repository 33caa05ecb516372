/*
 * Turns the calls a QPainter makes into lists of rectangles, lines and texts that a test can
 * search. The painter reports pen, brush, font and transform changes through updateState; the
 * engine keeps them, because the draw calls carry geometry only, and combines both into records in
 * the device's public vectors. Where Qt sends a background and its foreground as two calls, the
 * engine joins them into one record, which relies on the order of the calls. The device owns the
 * engine, and the engine refers back to the device.
 */
#include "RecordingDevice.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QTextItem>
#include <QTransform>

class RecordingEngine : public QPaintEngine
{
public:
    explicit RecordingEngine(RecordingDevice& device) : QPaintEngine(QPaintEngine::AllFeatures), m_device(device) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // The state object is meaningful only for the parts flagged as changed, so the other members
    // keep their earlier values.
    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        if (flags & DirtyFont)
            m_font = state.font();
        if (flags & DirtyBackground)
            m_background = state.backgroundBrush();
        if (flags & DirtyTransform)
            m_transform = state.transform();
    }

    // The record holds the rectangle after the transform; under a rotation mapRect gives the
    // bounding rectangle, not the turned shape.
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_device.rects.push_back({m_transform.mapRect(rects[i]), m_brush.color()});
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_device.rects.push_back({m_transform.mapRect(rects[i]).toRect(), m_brush.color()});
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            addLine(m_transform.map(lines[i]));
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            addLine(m_transform.map(lines[i]).toLine());
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
    {
        // An open run of n points gives n - 1 lines.
        for (int i = 1; i < count; ++i)
            addLine(m_transform.map(QLine(points[i - 1], points[i])));
        // A closed shape gets one more line back to its start: four points give four lines. With
        // two points that line would only repeat the first one backwards.
        if (mode != PolylineMode && count > 2)
            addLine(m_transform.map(QLine(points[count - 1], points[0])));
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        // The points are rounded before the transform here, whereas drawLines for QLineF rounds
        // after it.
        QPolygon polygon;
        for (int i = 0; i < count; ++i)
            polygon << points[i].toPoint();
        drawPolygon(polygon.constData(), int(polygon.size()), mode);
    }
    // Lines of a pen that is not solid reach the engine as paths; QPainter
    // first strokes them in the background colour when the background mode
    // is opaque.
    void drawPath(const QPainterPath& path) override
    {
        // Keeps the end of the previous element, so a move-to adds no line and only sets where the
        // next one starts.
        QPointF from;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isLineTo())
                addLine(m_transform.map(QLineF(from, QPointF(e.x, e.y))).toLine());
            from = QPointF(e.x, e.y);
        }
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        RecordedText t;
        t.text = item.text();
        // Qt passes the baseline position; subtracting the ascent gives the top of the text.
        t.topLeft = m_transform.map(QPointF(p.x(), p.y() - item.ascent())).toPoint();
        t.width = qRound(item.width());
        t.colour = m_pen.color();
        t.font = m_font;
        // Opaque text reaches the engine as a rectangle of the background
        // colour behind it, then the text itself.
        const QColor background = painter() ? painter()->background().color() : m_background.color();
        if (!m_device.rects.empty() && m_device.rects.back().rect.topLeft() == t.topLeft
            && m_device.rects.back().colour == background) {
            // The background rectangle moves into the text record and leaves the list, so that
            // RectsOf does not count it as a filled shape. Only the last rectangle is compared, so
            // no other may come between the two.
            t.opaque = true;
            t.background = background;
            m_device.rects.pop_back();
        }
        m_device.texts.push_back(t);
    }

private:
    void addLine(const QLine& line)
    {
        std::vector<RecordedLine>& lines = m_device.lines;
        RecordedLine recorded{line, m_pen.color(), m_pen.style(), m_pen.width(), QColor()};
        // The background stroke under a dashed line is part of that line.
        if (m_pen.style() != Qt::SolidLine && !lines.empty() && lines.back().line == line
            && lines.back().style == Qt::SolidLine && lines.back().colour == m_background.color()) {
            // A dashed line on an opaque background arrives as two strokes over the same points.
            // The solid one is dropped and its colour kept, leaving one record.
            recorded.background = lines.back().colour;
            lines.pop_back();
        }
        lines.push_back(recorded);
    }

    RecordingDevice& m_device;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QBrush m_background;
    QTransform m_transform;
};

RecordingDevice::RecordingDevice(QSize size) : m_size(size), m_engine(std::make_unique<RecordingEngine>(*this)) {}

// Defined here because the unique_ptr needs the complete RecordingEngine to delete it, and the
// header only declares the class.
RecordingDevice::~RecordingDevice() = default;

QPaintEngine* RecordingDevice::paintEngine() const { return m_engine.get(); }

int RecordingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
    // Millimetres from pixels in whole numbers, 25.4 to the inch: 960 pixels at 96 dpi give 254
    // mm, and fractions are cut off.
    case PdmWidthMM: return m_size.width() * 254 / (10 * kDpi);
    case PdmHeightMM: return m_size.height() * 254 / (10 * kDpi);
    case PdmNumColors: return 0x7FFFFFFF;
    case PdmDepth: return 32;
    case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return kDpi;
    case PdmDevicePixelRatio: return 1;
    // Qt expects the ratio multiplied by this scale, so the scale itself means a ratio of 1.
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return 0;
    }
}

void RecordingDevice::clear()
{
    rects.clear();
    lines.clear();
    texts.clear();
}

// Compares rgb(), which leaves alpha out, and returns the matches in drawing order.
std::vector<QRect> RecordingDevice::RectsOf(const QColor& colour) const
{
    std::vector<QRect> found;
    for (const RecordedRect& r : rects)
        if (r.colour.rgb() == colour.rgb())
            found.push_back(r.rect);
    return found;
}

std::vector<QLine> RecordingDevice::LinesOf(const QColor& colour) const
{
    std::vector<QLine> found;
    for (const RecordedLine& l : lines)
        if (l.colour.rgb() == colour.rgb())
            found.push_back(l.line);
    return found;
}

// Gives the first match in drawing order, or null. The pointer leads into the texts vector, so
// further painting or clear() can invalidate it.
const RecordedText* RecordingDevice::Text(const QString& text) const
{
    for (const RecordedText& t : texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

std::vector<const RecordedText*> RecordingDevice::TextsStartingWith(const QString& prefix) const
{
    std::vector<const RecordedText*> found;
    for (const RecordedText& t : texts)
        if (t.text.startsWith(prefix))
            found.push_back(&t);
    return found;
}
