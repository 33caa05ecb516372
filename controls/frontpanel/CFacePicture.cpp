/*
 * Turns display codes and lamp masks into pixels of one retained image. Each bit becomes a flood
 * fill from its seed point, with the on colour for 1 and the off colour for 0, so a call repaints
 * dark areas as well as lit ones. The image has to be loaded before painting, and the on and off
 * colours have to differ from the border colour, or the next fill from that seed does nothing.
 */
#include "controls/frontpanel/CFacePicture.h"

#include "controls/frontpanel/CPanelPainter.h"

namespace {

constexpr int kSevenSegmentBits = 8;
constexpr int kSixteenSegmentBits = 16;
// The point's bit sits just above the sixteen segment bits, so a sub-display code needs more than
// 16 bits.
constexpr int kSixteenPointBit = 16;

} // namespace

void CFacePicture::Load(const QImage& artwork, std::vector<LampArea> extraLampAreas)
{
    m_image = artwork.convertToFormat(QImage::Format_RGB32);
    m_extraLampAreas = std::move(extraLampAreas);
}

void CFacePicture::fill(PixelPoint origin, PixelPoint offset, bool lit, const DisplayColours& colours)
{
    m_fill.Fill(m_image, QPoint(origin.x + offset.x, origin.y + offset.y), lit ? colours.on : colours.off,
                colours.border);
}

void CFacePicture::PaintDigits(const SevenSegmentLayout& layout, std::span<const uint16_t> codes)
{
    // Cells beyond the supplied codes keep what was painted before. A code of 0x06 has bits 1 and
    // 2 set, so segments b and c get the on colour and the other six areas the off colour.
    const int cells = std::min(layout.cells, int(codes.size()));
    for (int cell = 0; cell < cells; ++cell)
        for (int bit = 0; bit < kSevenSegmentBits; ++bit)
            fill(layout.origins[size_t(cell)], layout.seeds[size_t(bit)], (codes[size_t(cell)] >> bit) & 1u,
                 layout.colours);
}

void CFacePicture::PaintSubCells(const SixteenSegmentLayout& layout, std::span<const uint32_t> codes)
{
    const auto seeds = CFaceGeometry::SixteenSegmentSeeds();
    const int cells = std::min(layout.cells, int(codes.size()));
    for (int cell = 0; cell < cells; ++cell) {
        const uint32_t code = codes[size_t(cell)];
        for (int bit = 0; bit < kSixteenSegmentBits; ++bit)
            fill(layout.origins[size_t(cell)], seeds[size_t(bit)], (code >> bit) & 1u, layout.colours);
        if (layout.hasPoint)
            fill(layout.origins[size_t(cell)], layout.pointSeed, (code >> kSixteenPointBit) & 1u, layout.colours);
    }
}

void CFacePicture::PaintLamps(std::span<const LampArea> areas, const DisplayColours& colours, uint64_t mask)
{
    const auto paint = [&](const LampArea& area) {
        fill({0, 0}, area.seed, (mask >> area.bit) & 1u, colours);
    };
    for (const LampArea& area : areas)
        paint(area);
    // The extra areas follow the same mask, so the counter of a letter switches together with its
    // plate.
    for (const LampArea& area : m_extraLampAreas)
        paint(area);
}

void CFacePicture::PaintCorners(QRgb colour)
{
    // A null image has width and height 0, which would put corners at -1.
    if (m_image.isNull())
        return;
    const int w = m_image.width() - 1;
    const int h = m_image.height() - 1;
    for (const QPoint p : {QPoint(0, 0), QPoint(w, 0), QPoint(w, h), QPoint(0, h)})
        CPanelPainter::PlotPixel(m_image, p, colour);
}
