#pragma once

#include "controls/frontpanel/CFaceGeometry.h"
#include "controls/frontpanel/CSegmentArt.h"

#include <QImage>

#include <vector>

// The artwork of every face: the unlit face picture, the further lamp areas
// that its lettering needs, and the pictures of its keys.
struct FaceArtwork
{
    QImage picture;
    std::vector<LampArea> extraLampAreas;
    std::vector<QImage> keys;
    std::vector<QImage> keysPressed; // the QZ6C and QZ6D keys only
};

class CFaceArtwork
{
public:
    // Built on first use and shared by every control of the process (the
    // pictures are copied on write). Needs a running GUI application.
    static const FaceArtwork& Face(int face);

    static FaceArtwork Build(int face);

    static CSegmentArt::SevenSegmentStyle DigitStyle(int face);
};
