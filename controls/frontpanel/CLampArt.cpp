/*
 * Draws lamps in their off colour and, for legend plates and unit boxes, makes sure that a later
 * flood fill can reach every part. Legends are cut in the border colour, which stops the fill, so
 * PlaceLegend looks for positions that leave the lamp seeds uncovered. Once the pixels are final,
 * anchorUnseededParts searches them for areas that no seed reaches and appends a lamp area for
 * each. CFacePicture::Load takes such a list along with the artwork, so the drawing has to be
 * finished before that call.
 */
#include "controls/frontpanel/CLampArt.h"

#include "controls/frontpanel/CFloodFill.h"
#include "controls/frontpanel/CPanelPainter.h"
#include "controls/frontpanel/CPixelFont.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <set>
#include <string_view>

namespace {

// Unit 2 starts at 17 + 2 * 14 = 45 and its frame ends at 54; unit 3 starts at 59. The inset of 2
// leaves one free pixel between the frame and the 6 x 6 digit on each side.
constexpr int kUnitPitch = 14;
constexpr int kUnitFrameLeft = 17;
constexpr int kUnitFrameTop = 23;
constexpr int kUnitFrameSize = 10;
constexpr int kUnitGlyphInset = 2;
constexpr double kLedRadius = 2.6;
// Gaps of 1, 2 and 3 pixels cost 0, 8 and 16, and centring costs the squared distance in pixels,
// so on a small plate one covered seed outweighs both.
constexpr int kConflictWeight = 100000;

// Digits of the unit boxes, 6 x 6, drawn so that each stroke holds a seed.
constexpr std::array<std::array<std::string_view, 6>, 8> kUnitGlyphs = {{
    {{"#....#", "##..##", "#.##.#", "#....#", "#....#", "#....#"}},
    {{"...#..", "..##..", "...#..", "...#..", "...#..", "..###."}},
    {{".###..", "#...#.", "...#..", "..#...", ".#....", "#####."}},
    {{"####..", "....#.", "..##..", "....#.", "....#.", "####.."}},
    {{"...#..", "..##..", ".#.#..", "#####.", "...#..", "...#.."}},
    {{"#####.", "#.....", "####..", "....#.", "....#.", "####.."}},
    {{".###..", "#.....", "####..", "#...#.", "#...#.", ".###.."}},
    {{"#####.", "....#.", "...#..", "...#..", "..#...", "..#..."}},
}};

std::vector<QPoint> seedsOf(std::span<const LampArea> lamps, uint64_t bits)
{
    std::vector<QPoint> seeds;
    for (const LampArea& area : lamps)
        if (area.bit >= 0 && area.bit < 64 && ((bits >> area.bit) & 1u))
            seeds.emplace_back(area.seed.x, area.seed.y);
    return seeds;
}

} // namespace

// For each row and start column, finds the cheapest chain of character positions by dynamic
// programming, then keeps the chain with the lowest sum of seed conflicts, gap costs and distance
// from the plate centre. Returns one origin per drawable character, or an empty list when there
// are none or the text does not fit.
std::vector<QPoint> CLampArt::PlaceLegend(const QRect& plate, const QString& legend,
                                          const std::vector<QPoint>& seeds)
{
    std::vector<QChar> chars;
    // Characters without a glyph are dropped. DrawLegendPlate filters in the same way, so that
    // origin i belongs to its character i; change both together.
    for (const QChar c : legend)
        if (CPixelFont::GlyphWidth(c) > 0)
            chars.push_back(c);
    if (chars.empty())
        return {};
    const int n = int(chars.size());
    const int height = CPixelFont::kHeight;
    const int narrowest = CPixelFont::TextWidth(legend);
    const int margin = plate.width() >= narrowest + 2 && plate.height() >= height + 2 ? 1 : 0;
    const int left = plate.left() + margin;
    const int right = plate.right() - margin;
    const double centreX = plate.left() + (plate.width() - 1) / 2.0;
    const double centreY = plate.top() + (plate.height() - 1) / 2.0;
    const int width = right - left + 1;

    const auto conflicts = [&](int i, int x, int y) {
        int count = 0;
        for (const QPoint& p : CPixelFont::Pixels(QString(chars[size_t(i)]), {x, y}))
            count += int(std::count(seeds.begin(), seeds.end(), p));
        return count;
    };

    // Characters keep one to kMaxGap - 1 pixels between them; wider spacing
    // costs a little, a covered seed a lot.
    constexpr int kMaxGap = 4;
    constexpr double kWideGapCost = 8.0;
    constexpr double kNone = std::numeric_limits<double>::max();
    std::vector<QPoint> best;
    double bestScore = kNone;
    for (int y = plate.top() + margin; y + height - 1 <= plate.bottom() - margin; ++y) {
        // The start is fixed for each pass because centring depends on both ends of the text,
        // while the table knows only where the current character stands.
        for (int x0 = left; x0 + narrowest - 1 <= right; ++x0) {
            // cost[i][x - left]: the cheapest placing of characters 0..i with i at x.
            std::vector<std::vector<double>> cost(size_t(n), std::vector<double>(size_t(width), kNone));
            std::vector<std::vector<int>> from(size_t(n), std::vector<int>(size_t(width), -1));
            cost[0][size_t(x0 - left)] = conflicts(0, x0, y) * double(kConflictWeight);
            for (int i = 1; i < n; ++i) {
                const int previousWidth = CPixelFont::GlyphWidth(chars[size_t(i - 1)]);
                for (int xp = left; xp <= right; ++xp) {
                    const double base = cost[size_t(i - 1)][size_t(xp - left)];
                    if (base == kNone)
                        continue;
                    for (int gap = 1; gap < kMaxGap; ++gap) {
                        const int x = xp + previousWidth + gap;
                        if (x + CPixelFont::GlyphWidth(chars[size_t(i)]) - 1 > right)
                            break;
                        const double c = base + (gap - 1) * kWideGapCost + conflicts(i, x, y) * double(kConflictWeight);
                        if (c < cost[size_t(i)][size_t(x - left)]) {
                            cost[size_t(i)][size_t(x - left)] = c;
                            from[size_t(i)][size_t(x - left)] = xp;
                        }
                    }
                }
            }
            const int lastWidth = CPixelFont::GlyphWidth(chars.back());
            for (int x = left; x + lastWidth - 1 <= right; ++x) {
                const double c = cost[size_t(n - 1)][size_t(x - left)];
                if (c == kNone)
                    continue;
                // With x0 = 3 and a last character 5 wide at x = 12, the text spans 3 to 16 and
                // its middle is 9.5, the centre of a 20-pixel plate that starts at 0.
                const double dx = (x0 + x + lastWidth - 1) / 2.0 - centreX;
                const double dy = y + (height - 1) / 2.0 - centreY;
                const double score = c + dx * dx + dy * dy;
                if (score >= bestScore)
                    continue;
                bestScore = score;
                best.assign(size_t(n), QPoint());
                int xi = x;
                for (int i = n - 1; i >= 0; --i) {
                    best[size_t(i)] = {xi, y};
                    // For the first character this reads -1, but the loop ends before that could
                    // serve as a column.
                    xi = from[size_t(i)][size_t(xi - left)];
                }
            }
        }
    }
    return best;
}

void CLampArt::DrawLegendPlate(QImage& image, const QRect& plate, const QString& legend, uint64_t lampBits,
                               std::span<const LampArea> faceLamps, const DisplayColours& colours,
                               std::vector<LampArea>& extraAreas)
{
    DrawPlate(image, plate, colours);
    const std::vector<QPoint> seeds = seedsOf(faceLamps, lampBits);
    std::vector<QChar> chars;
    for (const QChar c : legend)
        if (CPixelFont::GlyphWidth(c) > 0)
            chars.push_back(c);
    const std::vector<QPoint> origins = PlaceLegend(plate, legend, seeds);
    // A seed pixel under a letter keeps the plate colour, because a fill that starts on the border
    // colour paints nothing.
    for (size_t i = 0; i < origins.size() && i < chars.size(); ++i)
        for (const QPoint& p : CPixelFont::Pixels(QString(chars[i]), origins[i]))
            if (plate.contains(p) && std::find(seeds.begin(), seeds.end(), p) == seeds.end())
                CPanelPainter::PlotPixel(image, p, colours.border);
    // Unseeded parts follow the lowest of the plate's bits: with lampBits 0b110 they get bit 1.
    anchorUnseededParts(image, plate, seeds, std::countr_zero(lampBits), colours.border, extraAreas);
}

void CLampArt::DrawUnitBox(QImage& image, int unit, std::span<const LampArea> faceLamps,
                           const DisplayColours& colours, std::vector<LampArea>& extraAreas)
{
    const int left = kUnitFrameLeft + unit * kUnitPitch;
    const QRect frame(left, kUnitFrameTop, kUnitFrameSize, kUnitFrameSize);
    for (int x = frame.left(); x <= frame.right(); ++x) {
        CPanelPainter::PlotPixel(image, {x, frame.top()}, colours.off);
        CPanelPainter::PlotPixel(image, {x, frame.bottom()}, colours.off);
    }
    for (int y = frame.top(); y <= frame.bottom(); ++y) {
        CPanelPainter::PlotPixel(image, {frame.left(), y}, colours.off);
        CPanelPainter::PlotPixel(image, {frame.right(), y}, colours.off);
    }
    const auto& glyph = kUnitGlyphs[size_t(std::clamp(unit, 0, 7))];
    for (int row = 0; row < int(glyph.size()); ++row)
        for (int col = 0; col < int(glyph[size_t(row)].size()); ++col)
            if (glyph[size_t(row)][size_t(col)] == '#')
                CPanelPainter::PlotPixel(image, {left + kUnitGlyphInset + col, kUnitFrameTop + kUnitGlyphInset + row},
                                         colours.off);
    // Frame and digit do not touch, so with the border colour between them they are separate
    // areas, and one without a seed gets its own for this unit's bit.
    anchorUnseededParts(image, frame, seedsOf(faceLamps, uint64_t(1) << unit), unit, colours.border, extraAreas);
}

void CLampArt::DrawLed(QImage& image, PixelPoint centre, const DisplayColours& colours)
{
    const int r = int(kLedRadius) + 1;
    // The scan covers 7 x 7 pixels. The limit 2.6 * 2.6 = 6.76 keeps (2, 1) with 5 but drops (2,
    // 2) with 8 and (3, 0) with 9, leaving a 5 x 5 block without its corners.
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= kLedRadius * kLedRadius)
                CPanelPainter::PlotPixel(image, {centre.x + dx, centre.y + dy}, colours.off);
}

void CLampArt::DrawPlate(QImage& image, const QRect& plate, const DisplayColours& colours)
{
    for (int y = plate.top(); y <= plate.bottom(); ++y)
        for (int x = plate.left(); x <= plate.right(); ++x)
            CPanelPainter::PlotPixel(image, {x, y}, colours.off);
}

void CLampArt::anchorUnseededParts(const QImage& image, const QRect& area, const std::vector<QPoint>& seeds, int bit,
                                   QRgb border, std::vector<LampArea>& extraAreas)
{
    CFloodFill walker;
    std::set<std::pair<int, int>> covered;
    for (const QPoint& s : seeds)
        for (const QPoint& p : walker.Region(image, s, border))
            covered.insert({p.x(), p.y()});
    // The first pixel found that is neither border nor covered becomes the seed of its part, and
    // the whole region is then marked so that it is added only once. If the lamp's seed reaches
    // the plate around an O, the enclosed counter still gets a seed here, at the leftmost pixel of
    // its top row.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (covered.count({x, y}) || ((image.pixel(x, y) ^ border) & 0xFFFFFF) == 0)
                continue;
            // The list is appended to and not cleared, so one vector can gather the parts of
            // several plates.
            extraAreas.push_back({bit, {x, y}});
            for (const QPoint& p : walker.Region(image, {x, y}, border))
                covered.insert({p.x(), p.y()});
        }
    }
}
