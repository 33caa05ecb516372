/*
 * Walks the four-connected area around a seed with an explicit stack and hands each pixel once to
 * a visitor: Fill paints it, Region collects it. The stamp buffer and the stack are kept between
 * calls, so one object must not be used by two walks at the same time. A pixel counts as seen when
 * its stamp equals the current generation, which spares clearing the buffer for each walk.
 */
#include "controls/frontpanel/CFloodFill.h"

namespace {

constexpr QRgb kRgbMask = 0x00FFFFFF;

bool sameRgb(QRgb a, QRgb b) { return ((a ^ b) & kRgbMask) == 0; }

} // namespace

template <typename Visit>
int CFloodFill::walk(const QImage& image, QPoint seed, QRgb border, Visit visit)
{
    const int w = image.width();
    const int h = image.height();
    if (seed.x() < 0 || seed.y() < 0 || seed.x() >= w || seed.y() >= h)
        return 0;
    if (sameRgb(image.pixel(seed), border))
        return 0;
    const size_t size = size_t(w) * size_t(h);
    if (m_stamp.size() != size) {
        m_stamp.assign(size, 0);
        m_generation = 0;
    }
    // A new generation makes the old stamps stale. When the counter wraps to 0, the value of fresh
    // stamps, the buffer is cleared and counting restarts at 1.
    if (++m_generation == 0) {
        std::fill(m_stamp.begin(), m_stamp.end(), 0);
        m_generation = 1;
    }
    int count = 0;
    m_stack.clear();
    m_stack.push_back(seed);
    m_stamp[size_t(seed.y()) * size_t(w) + size_t(seed.x())] = m_generation;
    while (!m_stack.empty()) {
        const QPoint p = m_stack.back();
        m_stack.pop_back();
        visit(p);
        ++count;
        const QPoint neighbours[4] = {{p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}};
        for (const QPoint& n : neighbours) {
            if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h)
                continue;
            uint32_t& stamp = m_stamp[size_t(n.y()) * size_t(w) + size_t(n.x())];
            if (stamp == m_generation)
                continue;
            // Stamping before the colour test means that a pixel enters the stack at most once and
            // a border pixel is tested only once.
            stamp = m_generation;
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(n.y()));
            if (!sameRgb(line[n.x()], border))
                m_stack.push_back(n);
        }
    }
    return count;
}

int CFloodFill::Fill(QImage& image, QPoint seed, QRgb fill, QRgb border)
{
    // The conversion comes first, because the pointer and stride taken below must belong to the
    // buffer that the walk reads.
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    // Painting as the walk goes is safe: a painted pixel is never looked at again.
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    return walk(image, seed, border, [&](QPoint p) {
        reinterpret_cast<QRgb*>(bits + p.y() * stride)[p.x()] = fill | 0xFF000000u;
    });
}

std::vector<QPoint> CFloodFill::Region(const QImage& image, QPoint seed, QRgb border)
{
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    std::vector<QPoint> pixels;
    walk(rgb, seed, border, [&](QPoint p) { pixels.push_back(p); });
    return pixels;
}
