/*
 * Draws display cells with all their segments in one colour, separated by gaps in which the image
 * shows through, so that a segment can later be filled on its own. The seven-segment cell is
 * computed from seed pixels and a stroke width: pixels are first given to segments, then thinned
 * where segments touch, and only then plotted. The sixteen-segment cell is copied from a fixed
 * pattern. Both write through CPanelPainter::PlotPixel, which drops pixels outside the image.
 */
#include "controls/frontpanel/CSegmentArt.h"

#include "controls/frontpanel/CPanelPainter.h"

#include <QLineF>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace {

constexpr int kSegments = 7;
constexpr int kPointSize = 2;

// The sixteen-segment cell, 15 x 25 pixels: letters a to p are segments 0 to
// 15, "." is the border between them.
constexpr std::array<std::string_view, 25> kSixteenSegmentCell = {{
    ".aaaaa...bbbbb.",
    "..aaaa.i.bbbb..",
    "hh.....i.....cc",
    "hh.p...i...j.cc",
    "hh.pp..i..jj.cc",
    "hh..p..i..j..cc",
    "hh..pp.i.jj..cc",
    "hh...p.i.j...cc",
    "hh...p.i.j...cc",
    "hh.....i.....cc",
    "...............",
    "..oooo...kkkk..",
    ".ooooo...kkkkk.",
    "...............",
    "gg.....m.....dd",
    "gg...n.m.l...dd",
    "gg...n.m.l...dd",
    "gg..nn.m.ll..dd",
    "gg..n..m..l..dd",
    "gg.nn..m..ll.dd",
    "gg.n...m...l.dd",
    "gg.....m.....dd",
    "gg.....m.....dd",
    "..ffff.m.eeee..",
    ".fffff...eeeee.",
}};

// Finds the nearest place on the line from a to b and measures to it. Clamping t to 0..1 stops at
// the ends, which gives strokes round ends; a line of zero length counts as the point a.
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    double t = lengthSquared > 0 ? QPointF::dotProduct(p - a, ab) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = a + t * ab - p;
    return std::hypot(q.x(), q.y());
}

void drawPoint(QImage& image, int left, int top, QRgb colour)
{
    for (int y = 0; y < kPointSize; ++y)
        for (int x = 0; x < kPointSize; ++x)
            CPanelPainter::PlotPixel(image, {left + x, top + y}, colour);
}

} // namespace

void CSegmentArt::DrawSevenSegmentCell(QImage& image, PixelPoint origin, const std::array<PixelPoint, 8>& seeds,
                                       const SevenSegmentStyle& style, QRgb colour)
{
    // Centre lines through the seeds; an even stroke sits half a pixel inside.
    const double inset = style.stroke % 2 == 0 ? 0.5 : 0.0;
    // Seeds 0 to 6 belong to segments a to g and seed 7 to the point. With a left seed at x = 3, a
    // stroke of 3 centres on 3.5 and covers pixels 2 to 4, while a stroke of 4 centres on 4 and
    // covers 2 to 5.
    const double left = seeds[5].x + 0.5 + inset;
    const double right = seeds[1].x + 0.5 - inset;
    const double top = seeds[0].y + 0.5 + inset;
    const double bottom = seeds[3].y + 0.5 - inset;
    const double middle = seeds[6].y + 0.5 - inset;
    const std::array<QLineF, kSegments> lines = {{
        {left, top, right, top},        // a
        {right, top, right, middle},    // b
        {right, middle, right, bottom}, // c
        {left, bottom, right, bottom},  // d
        {left, middle, left, bottom},   // e
        {left, top, left, middle},      // f
        {left, middle, right, middle},  // g
    }};
    const double half = style.stroke / 2.0;
    // The work area reaches a pixel beyond the strokes on each side. It is in cell coordinates and
    // may start below 0, which is why the lookup subtracts x0 and y0.
    const int x0 = int(std::floor(left - half)) - 1;
    const int x1 = int(std::ceil(right + half)) + 1;
    const int y0 = int(std::floor(top - half)) - 1;
    const int y1 = int(std::ceil(bottom + half)) + 1;
    const int w = x1 - x0 + 1;
    const int h = y1 - y0 + 1;
    // Holds the segment number of each pixel, or -1 for none.
    std::vector<int> label(size_t(w * h), -1);
    const auto at = [&](int x, int y) -> int& { return label[size_t((y - y0) * w + (x - x0))]; };

    // Each pixel belongs to the nearest segment within half a stroke; where two
    // segments are nearly as near, the joint is cut.
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const QPointF c(x + 0.5, y + 0.5);
            double best = std::numeric_limits<double>::max();
            double second = best;
            int bestSegment = -1;
            for (int s = 0; s < kSegments; ++s) {
                const double d = distanceToSegment(c, lines[size_t(s)].p1(), lines[size_t(s)].p2());
                if (d < best) {
                    // The old best becomes the runner-up, so both distances are known when the
                    // joint is judged.
                    second = best;
                    best = d;
                    bestSegment = s;
                } else if (d < second) {
                    second = d;
                }
            }
            if (best >= half)
                continue;
            // Cuts only where two strokes overlap. On the diagonal of a corner both distances are
            // equal, so the difference is 0 and any positive miter clears the pixel; a larger
            // miter widens the gap.
            if (second < half && second - best < style.miter)
                continue;
            at(x, y) = bestSegment;
        }
    }

    // No two segments may touch side by side, or a fill would run from one
    // into the other; a seed pixel keeps its place.
    const auto isSeed = [&](int x, int y, int segment) {
        return seeds[size_t(segment)].x == x && seeds[size_t(segment)].y == y;
    };
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const int s = at(x, y);
            if (s < 0)
                continue;
            // Looking right and down is enough to find a touching pair, as the scan reaches its
            // left or upper pixel first.
            for (const auto& [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
                if (nx > x1 || ny > y1 || at(nx, ny) < 0 || at(nx, ny) == s)
                    continue;
                // Losing its seed would leave a segment with no starting pixel for a fill, so the
                // neighbour gives way instead.
                if (isSeed(x, y, s))
                    at(nx, ny) = -1;
                else
                    at(x, y) = -1;
                break;
            }
        }
    }

    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (at(x, y) >= 0)
                CPanelPainter::PlotPixel(image, {origin.x + x, origin.y + y}, colour);
    // The point is a block of 2 x 2 pixels with the seed, moved by pointShift, at its top left.
    drawPoint(image, origin.x + seeds[7].x + style.pointShift, origin.y + seeds[7].y, colour);
}

// The letters of the pattern only tell the segments apart for the reader; here each one is drawn
// alike. Different letters may meet at a corner, as a and h do, but not side by side, and an edit
// of the pattern has to keep that.
void CSegmentArt::DrawSixteenSegmentCell(QImage& image, PixelPoint origin, bool point, PixelPoint pointSeed,
                                         QRgb colour)
{
    for (int y = 0; y < int(kSixteenSegmentCell.size()); ++y)
        for (int x = 0; x < int(kSixteenSegmentCell[size_t(y)].size()); ++x)
            if (kSixteenSegmentCell[size_t(y)][size_t(x)] != '.')
                CPanelPainter::PlotPixel(image, {origin.x + x, origin.y + y}, colour);
    // Here the seed is in the right column of the block: a seed at x = 16 covers pixels 15 and 16.
    if (point)
        drawPoint(image, origin.x + pointSeed.x - 1, origin.y + pointSeed.y, colour);
}
