/*
 * Paints the unlit picture of each front panel face and collects the key pictures and lamp areas
 * that go with it. A build function creates a FaceBuilder, which sizes the picture and paints the
 * housing, then calls its steps from back to front: windows first, then the lamps and digits that
 * stand in them. Positions come from CFaceGeometry, so a plate here and the lamp seeds there have
 * to agree in place and bit number. Face() keeps one finished result per face, while Build() makes
 * a new one at each call.
 */
#include "controls/frontpanel/CFaceArtwork.h"

#include "controls/frontpanel/CLampArt.h"
#include "controls/frontpanel/CPanelPainter.h"
#include "controls/frontpanel/VeltraEnums.h"

#include <QPainter>

#include <array>
#include <memory>

namespace {

using KeyShape = CPanelPainter::KeyShape;

// One lamp of a face: its plate, legend and the lamp bits whose seeds it holds.
struct Plate
{
    QRect rect;
    const char* legend;
    // One bit per LampArea::bit value, so a plate with several lamp areas carries several bits.
    uint64_t bits;
};

// Both ends are included: bitRange(6, 13) sets eight bits and gives 0x3FC0. The numbers must lie
// in 0 to 63.
constexpr uint64_t bitRange(int first, int last)
{
    uint64_t bits = 0;
    for (int b = first; b <= last; ++b)
        bits |= uint64_t(1) << b;
    return bits;
}

// The shift is done in 64 bits because the QZ2E face uses bit numbers up to 63.
constexpr uint64_t bit(int b) { return uint64_t(1) << b; }

// First bits of the lamp groups 1 to 3, each group being 16 bits wide. They must equal the
// constants of the same names in CFaceGeometry.cpp, which number the lamp areas.
constexpr int G1 = 16;
constexpr int G2 = 32;
constexpr int G3 = 48;

// Holds a face's artwork while it is painted. Each step draws over what is already in the picture,
// so the order of the calls is part of the design.
struct FaceBuilder
{
    int face;
    FaceArtwork art;
    CPanelPainter::Housing housing;

    FaceBuilder(int f, const CPanelPainter::Housing& h) : face(f), housing(h)
    {
        // An unknown face number gets the size of the nearest valid face, so the picture is never
        // empty here.
        const FaceSize& size = CFaceGeometry::Size(face);
        art.picture = QImage(size.width, size.height, QImage::Format_RGB32);
        CPanelPainter::DrawHousing(art.picture, housing);
    }

    // Filled with the border colour of the face's displays, which bounds the
    // fills that light their segments and lamps.
    void window(const QRect& rect)
    {
        CPanelPainter::DrawWindow(art.picture, rect, CFaceGeometry::MainDisplay(face).colours.border);
    }

    void makerAndModel(const QRect& band, const QString& model)
    {
        CPanelPainter::DrawMakerAndModel(art.picture, band, model, housing);
    }

    void label(const QRect& box, const QString& text, int pixelSize, bool bold = true, int flags = 0)
    {
        CPanelPainter::DrawLabel(art.picture, box, text, pixelSize, housing.print, bold, flags);
    }

    // Draws every cell of the main display in its unlit colour. The window must be painted before
    // this, since its fill would cover the cells.
    void digits()
    {
        const SevenSegmentLayout& layout = CFaceGeometry::MainDisplay(face);
        const CSegmentArt::SevenSegmentStyle style = CFaceArtwork::DigitStyle(face);
        for (int i = 0; i < layout.cells; ++i)
            CSegmentArt::DrawSevenSegmentCell(art.picture, layout.origins[size_t(i)], layout.seeds, style,
                                              layout.colours.off);
    }

    void subDisplay()
    {
        const SixteenSegmentLayout* layout = CFaceGeometry::SubDisplay(face);
        // Faces without a sixteen-segment display return null, which makes this step do nothing.
        if (!layout)
            return;
        for (int i = 0; i < layout->cells; ++i)
            CSegmentArt::DrawSixteenSegmentCell(art.picture, layout->origins[size_t(i)], layout->hasPoint,
                                                layout->pointSeed, layout->colours.off);
    }

    // Legends are read as UTF-8, which the currency signs, the phi and the arrows need. All plates
    // share the extraLampAreas list of the artwork, so one face may call this more than once.
    void plates(std::initializer_list<Plate> list)
    {
        for (const Plate& plate : list)
            CLampArt::DrawLegendPlate(art.picture, plate.rect, QString::fromUtf8(plate.legend), plate.bits,
                                      CFaceGeometry::Lamps(face), CFaceGeometry::LampColours(face),
                                      art.extraLampAreas);
    }

    // Legends above the keys of the upper row (the row of key 0) and below
    // those of the lower row, centred on each key.
    void keyLegends(std::initializer_list<const char*> legends, int aboveY, int belowY, int pixelSize)
    {
        constexpr int kLegendWidth = 41;
        constexpr int kLegendHeight = 10;
        const auto keys = CFaceGeometry::Keys(face);
        size_t i = 0;
        for (const char* legend : legends) {
            // Legends beyond the last key are dropped.
            if (i >= keys.size())
                break;
            const KeyRect& k = keys[i++];
            // The row is told by the top edge alone: a key level with key 0 belongs to the upper
            // row. On the QZ6 faces key 0 has top 121, so a key with top 141 takes belowY.
            const int y = k.top == keys.front().top ? aboveY : belowY;
            // For a key at left 145 and 9 wide the centre is 149, and the legend box runs from 129
            // to 169, wider than the key itself.
            const int centre = k.left + k.width / 2;
            label(QRect(centre - kLegendWidth / 2, y, kLegendWidth, kLegendHeight), QString::fromUtf8(legend),
                  pixelSize);
        }
    }

    // Appends the key pictures in the order of CFaceGeometry::Keys, so that index i means the same
    // key in the geometry, art.keys and, if withPressed is set, art.keysPressed. Otherwise
    // keysPressed stays empty.
    void keys(KeyShape shape, std::initializer_list<const char*> captions, bool withPressed)
    {
        const auto rects = CFaceGeometry::Keys(face);
        QStringList texts;
        for (const char* caption : captions)
            texts.push_back(QString::fromUtf8(caption));
        // All captions of a face share one size, chosen for the narrowest key. The QZ3T keys are
        // 25, 25, 27 and 26 wide, so 25 counts.
        int narrowest = rects.empty() ? 0 : rects.front().width;
        for (const KeyRect& k : rects)
            narrowest = std::min(narrowest, k.width);
        const int size = CPanelPainter::CaptionSize(texts, narrowest);
        for (size_t i = 0; i < rects.size(); ++i) {
            // A key without a caption is still drawn, with empty text; a missing picture would
            // shift the indices of the keys after it.
            const QString text = i < size_t(texts.size()) ? texts[qsizetype(i)] : QString();
            const KeyRect& k = rects[i];
            const QRect r(k.left, k.top, k.width, k.height);
            art.keys.push_back(CPanelPainter::DrawKey(art.picture, r, shape, text, false, size));
            if (withPressed)
                art.keysPressed.push_back(CPanelPainter::DrawKey(art.picture, r, shape, text, true, size));
        }
    }
};

// The lamp cluster of the QZ6C and QZ3T faces: the MODE label with its
// number boxes 1, 2 and 4, and the two CT labels that never light.
struct ClusterLayout
{
    QRect mode;
    QRect box1;
    QRect box2;
    QRect box4;
    QRect ct1;
    QRect ct2;
};

// Serves two faces because their lamp tables number the areas alike; only the rectangles differ.
// Box 4 has two bits since its digit is lit through two areas.
void clusterPlates(FaceBuilder& b, const ClusterLayout& c)
{
    b.plates({
        {c.mode, "MODE", bitRange(6, 13)},
        {c.box1, "1", bit(2)},
        {c.box2, "2", bit(3)},
        {c.box4, "4", bit(4) | bit(5)},
        {c.ct1, "CT1", bit(0)},
        {c.ct2, "CT2", bit(1)},
    });
}

// The oval keys of the two QZ6 faces, with their legends above and below.
void ovalKeys(FaceBuilder& b, std::initializer_list<const char*> legends)
{
    // The upper keys start at y 121 and the lower ones end at 157, so legends 10 high at 108 and
    // 160 clear both rows.
    b.keyLegends(legends, 108, 160, 7);
    // No captions are passed, as the legends stand outside the keys. These are the faces that ask
    // for pressed pictures.
    b.keys(KeyShape::Oval, {}, true);
}

FaceArtwork buildQZ6C()
{
    FaceBuilder b(QZ6C, CPanelPainter::DarkHousing());
    b.makerAndModel(QRect(10, 7, 156, 14), QStringLiteral("QZ6C"));
    b.window(QRect(24, 30, 133, 69));
    // Each rectangle must enclose the seeds of its bits: the MODE plate spans x 25 to 48 and y 32
    // to 41, and its seeds lie between (28, 35) and (45, 35).
    clusterPlates(b, {QRect(25, 32, 24, 10), QRect(29, 43, 6, 8), QRect(36, 43, 7, 8), QRect(36, 52, 7, 8),
                      QRect(57, 43, 15, 8), QRect(57, 52, 15, 8)});
    b.subDisplay();
    b.digits();
    ovalKeys(b, {"kW/kWh", "A", "V", "CHARGE", "TIME", "COUNT"});
    // A member of a local is not moved implicitly on return, so without std::move the images and
    // vectors would be copied.
    return std::move(b.art);
}

FaceArtwork buildQZ6D()
{
    FaceBuilder b(QZ6D, CPanelPainter::DarkHousing());
    b.makerAndModel(QRect(10, 7, 156, 14), QStringLiteral("QZ6D"));
    b.window(QRect(22, 32, 134, 64));
    // Each legend has a single bit here, even where the lamp table lists several seeds for it, as
    // it does three times for kWh.
    b.plates({
        {QRect(28, 35, 16, 9), "FMT", bit(8)},
        {QRect(49, 35, 20, 9), "SPD", bit(9)},
        {QRect(70, 35, 16, 9), "NO.", bit(10)},
        {QRect(87, 35, 22, 9), "RATE", bit(11)},
        {QRect(113, 35, 16, 9), "PLS", bit(7)},
        {QRect(132, 35, 13, 9), "CT", bit(6)},
        {QRect(56, 45, 10, 11), "\u20AC", bit(2)},
        {QRect(70, 45, 10, 11), "$", bit(1)},
        {QRect(83, 45, 10, 11), "\u00A5", bit(0)},
        {QRect(95, 45, 9, 11), "V", bit(5)},
        {QRect(108, 45, 9, 11), "A", bit(4)},
        {QRect(120, 45, 25, 11), "kWh", bit(3)},
    });
    b.digits();
    // The two empty strings keep the legend list as long as the key list; the last two keys have
    // no legend.
    ovalKeys(b, {"kWh", "A", "V", "CHARGE", "", ""});
    return std::move(b.art);
}

FaceArtwork buildQZ9H()
{
    FaceBuilder b(QZ9H, CPanelPainter::LightHousing());
    b.makerAndModel(QRect(4, 2, 65, 10), QStringLiteral("QZ9H"));
    // Indexed by lamp bit, not by position: bit 0 is the rightmost LED, so the face reads V, A,
    // kW, kWh from left to right.
    const std::array<const char*, 4> ledLegends = {"kWh", "kW", "A", "V"};
    // A box 19 wide that starts 9 left of the seed is centred on the LED.
    for (const LampArea& led : CFaceGeometry::Lamps(QZ9H))
        b.label(QRect(led.seed.x - 9, 12, 19, 9), QString::fromUtf8(ledLegends[size_t(led.bit)]), 7);
    b.window(QRect(2, 23, 69, 11));
    for (const LampArea& led : CFaceGeometry::Lamps(QZ9H))
        CLampArt::DrawLed(b.art.picture, led.seed, CFaceGeometry::LampColours(QZ9H));
    // This face has two windows: the strip above holds the LEDs, this one the two rows of digits.
    b.window(QRect(2, 39, 70, 71));
    b.digits();
    b.keys(KeyShape::Rubber, {"MODE", "ITEM", "SET", "SHIFT"}, false);
    return std::move(b.art);
}

FaceArtwork buildQZ2E()
{
    FaceBuilder b(QZ2E, CPanelPainter::DarkHousing());
    b.makerAndModel(QRect(10, 9, 156, 14), QStringLiteral("QZ2E"));
    b.window(QRect(24, 34, 136, 198));
    b.digits();
    // The ranges have to follow the numbering of kLampsQZ2E, group by group. An area moved to
    // another bit there needs its range changed here, or it would belong to the wrong legend.
    b.plates({
        {QRect(25, 148, 29, 10), "LOCK", bitRange(0, 1)},
        {QRect(25, 161, 29, 10), "TX/RX", bitRange(2, 5)},
        {QRect(25, 174, 29, 10), "OUT", bitRange(6, 7)},
        {QRect(25, 196, 29, 9), "LOG", bitRange(G1 + 0, G1 + 1)},
        {QRect(55, 196, 21, 9), "cos\u03C6", bitRange(G1 + 2, G1 + 5)},
        {QRect(77, 196, 25, 9), "A", bitRange(G1 + 6, G1 + 7)},
        {QRect(103, 196, 18, 9), "kW", bit(G1 + 8)},
        {QRect(122, 196, 24, 9), "kWh", bit(G1 + 9)},
        {QRect(25, 207, 29, 10), "DEMAND", bitRange(G2 + 0, G2 + 6)},
        {QRect(55, 207, 21, 10), "Hz", bit(G2 + 7)},
        {QRect(77, 207, 25, 10), "V", bit(G2 + 8)},
        {QRect(103, 207, 18, 10), "kvar", bitRange(G2 + 9, G2 + 10)},
        {QRect(122, 207, 24, 10), "kvarh", bitRange(G2 + 11, G2 + 13)},
        {QRect(25, 220, 29, 10), "COUNT", bitRange(G3 + 0, G3 + 2)},
        {QRect(55, 220, 21, 10), "TIME", bit(G3 + 3)},
        {QRect(77, 220, 25, 10), "CHARGE", bitRange(G3 + 4, G3 + 11)},
        {QRect(103, 220, 18, 10), "kVA", bitRange(G3 + 12, G3 + 13)},
        {QRect(122, 220, 24, 10), "kVAh", bitRange(G3 + 14, G3 + 15)},
    });
    b.keys(KeyShape::Rubber, {"MODE", "OPTION", "SHIFT", "ITEM", "SET", "START\nSTOP", "\u25C0", "\u25B6"}, false);
    b.label(QRect(10, 322, 156, 12), QStringLiteral("DEMAND MONITOR"), 8, false);
    return std::move(b.art);
}

FaceArtwork buildQZ3T()
{
    FaceBuilder b(QZ3T, CPanelPainter::DarkHousing());
    b.makerAndModel(QRect(12, 10, 152, 14), QStringLiteral("QZ3T"));
    b.label(QRect(12, 28, 152, 12), QStringLiteral("3-PHASE POWER MONITOR"), 7, false);
    // Covers the lamp cluster, the sub display and the digits, so it comes before all three.
    b.window(QRect(14, 50, 137, 68));
    clusterPlates(b, {QRect(18, 52, 24, 10), QRect(18, 63, 7, 8), QRect(27, 63, 7, 8), QRect(27, 72, 7, 8),
                      QRect(48, 63, 16, 8), QRect(48, 72, 16, 8)});
    b.subDisplay();
    b.digits();
    b.keys(KeyShape::Rubber, {"MODE", "SET", "SHIFT", "ITEM"}, false);
    return std::move(b.art);
}

FaceArtwork buildQZ2ES()
{
    FaceBuilder b(QZ2E_S, CPanelPainter::DarkHousing());
    b.makerAndModel(QRect(4, 2, 80, 11), QStringLiteral("QZ2E"));
    b.window(QRect(14, 16, 66, 101));
    b.digits();
    const DisplayColours& colours = CFaceGeometry::LampColours(QZ2E_S);
    for (const LampArea& area : CFaceGeometry::Lamps(QZ2E_S)) {
        const bool groupZero = area.bit < G1;
        // Plates are placed from the seeds, so moving a seed moves its plate. Seed (20, 78) of
        // group 0 gives x 16 to 23 and y 76 to 80; seed (20, 100) of group 1 gives x 16 to 24 and
        // y 99 to 102.
        const QRect plate = groupZero ? QRect(area.seed.x - 4, area.seed.y - 2, 8, 5)
                                      : QRect(area.seed.x - 4, area.seed.y - 1, 9, 4);
        CLampArt::DrawPlate(b.art.picture, plate, colours);
    }
    b.keys(KeyShape::Rubber, {}, false);
    return std::move(b.art);
}

FaceArtwork buildQZ5P()
{
    FaceBuilder b(QZ5P, CPanelPainter::LightHousing());
    b.makerAndModel(QRect(8, 3, 125, 12), QStringLiteral("QZ5P"));
    b.window(QRect(12, 19, 118, 85));
    // The unit number is also the lamp bit: 0 is box M, 1 to 7 are the numbered boxes.
    for (int unit = 0; unit < 8; ++unit)
        CLampArt::DrawUnitBox(b.art.picture, unit, CFaceGeometry::Lamps(QZ5P), CFaceGeometry::LampColours(QZ5P),
                              b.art.extraLampAreas);
    b.subDisplay();
    b.digits();
    b.keys(KeyShape::Rubber, {"MODE", "SET", "ITEM"}, false);
    b.label(QRect(8, 158, 125, 12), QStringLiteral("MULTI-CIRCUIT MONITOR"), 7, false);
    return std::move(b.art);
}

} // namespace

// Faces not listed, unknown numbers included, take the default style.
CSegmentArt::SevenSegmentStyle CFaceArtwork::DigitStyle(int face)
{
    switch (face) {
    case QZ9H: return {2, 1.0, -1};
    case QZ2E_S: return {2, 1.0, -1};
    case QZ5P: return {2, 1.0, 0};
    default: return {3, 1.0, 0};
    }
}

// An unknown face gives an artwork with a null picture and empty lists.
FaceArtwork CFaceArtwork::Build(int face)
{
    switch (face) {
    case QZ6C: return buildQZ6C();
    case QZ6D: return buildQZ6D();
    case QZ9H: return buildQZ9H();
    case QZ2E: return buildQZ2E();
    case QZ3T: return buildQZ3T();
    case QZ2E_S: return buildQZ2ES();
    case QZ5P: return buildQZ5P();
    default: return {};
    }
}

const FaceArtwork& CFaceArtwork::Face(int face)
{
    // A null slot means not built yet. The array never changes size and a filled slot is not
    // replaced, so the returned references stay valid until the process ends.
    static std::array<std::unique_ptr<FaceArtwork>, kFaceCount> cache;
    static const FaceArtwork none;
    if (face < 0 || face >= kFaceCount)
        return none;
    auto& slot = cache[size_t(face)];
    if (!slot)
        slot = std::make_unique<FaceArtwork>(Build(face));
    return *slot;
}
