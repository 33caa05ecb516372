#pragma once

#include "controls/frontpanel/CFaceGeometry.h"

#include <QImage>

#include <array>

// Draws the unlit digit cells of the faces into a display window that is
// already filled with its border colour. Every segment and point becomes an
// area of the off colour that holds its seed point and touches no other area
// (through the four neighbours of a pixel), so that a fill lights it alone.
class CSegmentArt
{
public:
    struct SevenSegmentStyle
    {
        int stroke;      // segment thickness in pixels
        double miter;    // width of the cut between segments at the joints
        int pointShift;  // the point's left column relative to its seed
    };

    static void DrawSevenSegmentCell(QImage& image, PixelPoint origin, const std::array<PixelPoint, 8>& seeds,
                                     const SevenSegmentStyle& style, QRgb colour);

    static void DrawSixteenSegmentCell(QImage& image, PixelPoint origin, bool point, PixelPoint pointSeed,
                                       QRgb colour);
};
