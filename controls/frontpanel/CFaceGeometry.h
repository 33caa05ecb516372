#pragma once

#include <QRgb>

#include <array>
#include <span>

// Geometry and colours of the faces: face sizes, digit cell origins and seed
// offsets, the lamp seeds and the key rectangles, in pixels of the face
// pictures. A segment or lamp lights by filling, from its seed point, the
// area that the border colour of its display encloses.

struct PixelPoint
{
    int x;
    int y;
};

struct FaceSize
{
    int width;
    int height;
    int widthTwips;
    int heightTwips;
};

struct DisplayColours
{
    QRgb on;
    QRgb off;
    QRgb border;
};

struct SevenSegmentLayout
{
    int cells;
    std::array<PixelPoint, 12> origins;
    std::array<PixelPoint, 8> seeds; // segments a to g, then the point
    DisplayColours colours;
};

struct SixteenSegmentLayout
{
    int cells;
    std::array<PixelPoint, 5> origins;
    bool hasPoint;
    PixelPoint pointSeed;
    DisplayColours colours;
};

struct LampArea
{
    int bit;
    PixelPoint seed;
};

struct KeyRect
{
    int left;
    int top;
    int width;
    int height;
};

class CFaceGeometry
{
public:
    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kSixteenSegmentWidth = 15;
    static constexpr int kSixteenSegmentHeight = 25;
    // Keys react to a press on the face within this distance of their centre.
    static constexpr int kKeyHitRadius = 12;
    static constexpr PixelPoint kKeyHitCentre = {4, 8};

    static const FaceSize& Size(int face);
    static const SevenSegmentLayout& MainDisplay(int face);
    // nullptr for the faces without a sub-display.
    static const SixteenSegmentLayout* SubDisplay(int face);
    static std::span<const PixelPoint, 16> SixteenSegmentSeeds();
    static std::span<const LampArea> Lamps(int face);
    static const DisplayColours& LampColours(int face);
    static std::span<const KeyRect> Keys(int face);
};
