#pragma once

#include "controls/frontpanel/CFaceGeometry.h"
#include "controls/frontpanel/CFloodFill.h"

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

// One face picture: the artwork that keeps whatever is painted into it. Digit
// segments and lamps light by filling their areas from their seed points.
class CFacePicture
{
public:
    // Loads the artwork, with the further lamp areas that it needs beyond the
    // seeds of the geometry (the counters of lamp lettering).
    void Load(const QImage& artwork, std::vector<LampArea> extraLampAreas);

    void PaintDigits(const SevenSegmentLayout& layout, std::span<const uint16_t> codes);
    void PaintSubCells(const SixteenSegmentLayout& layout, std::span<const uint32_t> codes);
    void PaintLamps(std::span<const LampArea> areas, const DisplayColours& colours, uint64_t mask);
    void PaintCorners(QRgb colour);

    const QImage& Image() const { return m_image; }

private:
    void fill(PixelPoint origin, PixelPoint offset, bool lit, const DisplayColours& colours);

    QImage m_image;
    std::vector<LampArea> m_extraLampAreas;
    CFloodFill m_fill;
};
