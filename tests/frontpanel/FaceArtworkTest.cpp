/*
 * Tests the drawn faces against the geometry that the painting code relies on. Segments and lamps
 * are lit by filling outwards from a seed point to a border colour, so each picture must have
 * closed areas exactly where the geometry puts the seeds. seedsOf gathers the seeds of a face in
 * picture coordinates, each with the group it lights with and its colours. The artwork tests walk
 * the areas around those seeds, and the picture tests then paint codes and look at the resulting
 * pixels. A change to a picture or a seed table has to keep both sides in step.
 */
#include "controls/frontpanel/CFaceArtwork.h"
#include "controls/frontpanel/CFaceGeometry.h"
#include "controls/frontpanel/CFacePicture.h"
#include "controls/frontpanel/CFloodFill.h"
#include "controls/frontpanel/VeltraEnums.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A seed point of a face with the area it lights: seeds of one group always
// light together (the areas of one lamp), so they may share an area.
struct Seed
{
    // Position in the picture of the whole face, with the origin of the cell already added.
    QPoint point;
    // Seeds with equal group text may share an area; a shared area between different texts is an
    // error.
    std::string group;
    DisplayColours colours;
};

// The lamp an area belongs to, named by its first bit: the areas of one
// label light together.
int lampOf(int face, int bit)
{
    // On these two faces bits 4 and 5 form one lamp, and so do all bits from 6 up: bit 5 gives 4,
    // bit 9 gives 6, and bit 3 stays 3.
    if (face == QZ6C || face == QZ3T)
        return bit == 5 ? 4 : (bit >= 6 ? 6 : bit);
    if (face == QZ2E) {
        // First and last bit of each label, both inclusive. Bit 19 lies in 18 to 21 and so gives
        // 18.
        static const std::pair<int, int> labels[] = {
            {0, 1}, {2, 5}, {6, 7}, {16, 17}, {18, 21}, {22, 23}, {32, 38}, {41, 42}, {43, 45},
            {48, 50}, {52, 59}, {60, 61}, {62, 63}};
        for (const auto& [first, last] : labels)
            if (bit >= first && bit <= last)
                return first;
    }
    // A bit outside the ranges is a lamp by itself, such as bit 8 of QZ2E.
    return bit;
}

// Collects the seeds of the main digits, the sub-display if there is one, the lamps, and the extra
// lamp areas that come with the artwork. The tests treat this list as complete, so a new kind of
// display has to be added here too.
std::vector<Seed> seedsOf(int face, const FaceArtwork& art)
{
    std::vector<Seed> seeds;
    const SevenSegmentLayout& main = CFaceGeometry::MainDisplay(face);
    for (int cell = 0; cell < main.cells; ++cell) {
        // Each digit has eight seeds, one for each bit of its code. The seed table is relative to
        // the cell, so it serves all cells by adding their origins.
        for (int bit = 0; bit < 8; ++bit) {
            const PixelPoint o = main.origins[size_t(cell)];
            const PixelPoint s = main.seeds[size_t(bit)];
            seeds.push_back({{o.x + s.x, o.y + s.y}, "digit " + std::to_string(cell) + "/" + std::to_string(bit),
                             main.colours});
        }
    }
    // A null pointer means that the face has no sub-display.
    if (const SixteenSegmentLayout* sub = CFaceGeometry::SubDisplay(face)) {
        const auto offsets = CFaceGeometry::SixteenSegmentSeeds();
        for (int cell = 0; cell < sub->cells; ++cell) {
            const PixelPoint o = sub->origins[size_t(cell)];
            for (int bit = 0; bit < 16; ++bit)
                seeds.push_back({{o.x + offsets[size_t(bit)].x, o.y + offsets[size_t(bit)].y},
                                 "sub " + std::to_string(cell) + "/" + std::to_string(bit), sub->colours});
            // The point is not among the sixteen segment offsets; it has a seed of its own and
            // exists just on some layouts.
            if (sub->hasPoint)
                seeds.push_back({{o.x + sub->pointSeed.x, o.y + sub->pointSeed.y},
                                 "sub " + std::to_string(cell) + "/point", sub->colours});
        }
    }
    const DisplayColours& lamps = CFaceGeometry::LampColours(face);
    for (const LampArea& area : CFaceGeometry::Lamps(face))
        seeds.push_back({{area.seed.x, area.seed.y}, "lamp " + std::to_string(lampOf(face, area.bit)), lamps});
    // The extra areas carry lamp bits as well. Using the same group text lets them light, and
    // share an area, with the lamp they belong to.
    for (const LampArea& area : art.extraLampAreas)
        seeds.push_back({{area.seed.x, area.seed.y}, "lamp " + std::to_string(lampOf(face, area.bit)), lamps});
    return seeds;
}

// Names the face, group and position for failure messages, because one assertion runs over
// thousands of pixels.
std::string where(int face, const Seed& seed)
{
    return "face " + std::to_string(face) + " " + seed.group + " at (" + std::to_string(seed.point.x()) + ", " +
           std::to_string(seed.point.y()) + ")";
}

} // namespace

// Every segment and lamp is an area of its off colour around its seed,
// closed by the border colour, holding no seed of anything else: a fill lights
// it alone and never runs into the housing, and no lettering covers a seed.
TEST(FaceArtwork, EverySeedLiesInAnAreaOfItsOwn)
{
    for (int face = 0; face < kFaceCount; ++face) {
        const FaceArtwork& art = CFaceArtwork::Face(face);
        ASSERT_FALSE(art.picture.isNull());
        const std::vector<Seed> seeds = seedsOf(face, art);
        // Maps a seed position to its group. emplace keeps the first entry, so a second group on
        // the same pixel shows up below, when its own region contains a seed of the first.
        std::map<std::pair<int, int>, std::string> owner;
        for (const Seed& s : seeds)
            owner.emplace(std::pair{s.point.x(), s.point.y()}, s.group);
        CFloodFill walker;
        for (const Seed& seed : seeds) {
            // Region is given no colour but that of the border, so it runs over anything else. A
            // gap in the outline or a letter inside the area therefore appears as a point of the
            // wrong colour.
            const std::vector<QPoint> region = walker.Region(art.picture, seed.point, seed.colours.border);
            ASSERT_FALSE(region.empty()) << where(face, seed) << " lies on the border colour";
            for (const QPoint& p : region) {
                // The mask drops the alpha byte, leaving red, green and blue to be compared.
                ASSERT_EQ(art.picture.pixel(p) & 0xFFFFFF, seed.colours.off & 0xFFFFFF)
                    << where(face, seed) << " reaches (" << p.x() << ", " << p.y() << ")";
                // Finding its own seed, or one of the same group, is expected; a seed of another
                // group means that two areas are joined.
                const auto other = owner.find({p.x(), p.y()});
                if (other != owner.end()) {
                    ASSERT_EQ(other->second, seed.group) << where(face, seed) << " holds the seed of " << other->second;
                }
            }
        }
    }
}

// No unlit area is left that no seed reaches: it would never light.
TEST(FaceArtwork, EveryUnlitAreaHasASeed)
{
    for (int face = 0; face < kFaceCount; ++face) {
        const FaceArtwork& art = CFaceArtwork::Face(face);
        const std::vector<Seed> seeds = seedsOf(face, art);
        // Digits, sub-display and lamps can have different off colours, so all those of the face
        // are collected before the scan.
        std::set<QRgb> offColours;
        std::set<std::pair<int, int>> reached;
        CFloodFill walker;
        for (const Seed& seed : seeds) {
            offColours.insert(seed.colours.off & 0xFFFFFF);
            for (const QPoint& p : walker.Region(art.picture, seed.point, seed.colours.border))
                reached.insert({p.x(), p.y()});
        }
        // Scans the whole picture, not just the displays. The off colours are thus reserved:
        // housing or lettering drawn in one of them would fail here.
        for (int y = 0; y < art.picture.height(); ++y) {
            for (int x = 0; x < art.picture.width(); ++x) {
                if (offColours.count(art.picture.pixel(x, y) & 0xFFFFFF)) {
                    ASSERT_TRUE(reached.count({x, y})) << "face " << face << " (" << x << ", " << y << ")";
                }
            }
        }
    }
}

TEST(FaceArtwork, FacesHaveTheirSizesAndEveryKeyAPicture)
{
    for (int face = 0; face < kFaceCount; ++face) {
        const FaceArtwork& art = CFaceArtwork::Face(face);
        const FaceSize& size = CFaceGeometry::Size(face);
        EXPECT_EQ(art.picture.size(), QSize(size.width, size.height)) << face;
        // Sizes in twips must be exact multiples of the pixel sizes, with no rounding between
        // them.
        EXPECT_EQ(size.widthTwips, size.width * CFaceGeometry::kTwipsPerPixel);
        EXPECT_EQ(size.heightTwips, size.height * CFaceGeometry::kTwipsPerPixel);
        const auto keys = CFaceGeometry::Keys(face);
        // The loop below indexes both lists with the same i, so a difference in length has to stop
        // the test.
        ASSERT_EQ(art.keys.size(), keys.size()) << face;
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(art.keys[i].size(), QSize(keys[i].width, keys[i].height));
            // A key must lie wholly inside the face, edges included.
            EXPECT_TRUE(QRect(0, 0, size.width, size.height)
                            .contains(QRect(keys[i].left, keys[i].top, keys[i].width, keys[i].height)));
        }
        // These two faces need a second picture for each key, shown while it is pressed; the other
        // faces must have none.
        const bool oval = face == QZ6C || face == QZ6D;
        EXPECT_EQ(art.keysPressed.size(), oval ? keys.size() : 0u) << face;
        // Keys lie over the face: none may hide a seed.
        for (const Seed& seed : seedsOf(face, art))
            for (const KeyRect& k : keys)
                EXPECT_FALSE(QRect(k.left, k.top, k.width, k.height).contains(seed.point)) << where(face, seed);
    }
}

// Lit with every bit set and darkened with none, each seed of every display
// and lamp of every face shows the display's on and off colour.
TEST(FacePicture, EverySeedShowsTheOnAndOffColoursOfItsDisplay)
{
    for (int face = 0; face < kFaceCount; ++face) {
        const FaceArtwork& art = CFaceArtwork::Face(face);
        const std::vector<Seed> seeds = seedsOf(face, art);
        // Each state starts from a freshly loaded picture, so the dark pass cannot inherit lit
        // pixels.
        for (const bool lit : {true, false}) {
            CFacePicture picture;
            // The extra areas are handed over at loading. PaintLamps gets just the lamps of the
            // geometry, yet the seeds of the extra areas are expected to change with them.
            picture.Load(art.picture, art.extraLampAreas);
            const SevenSegmentLayout& main = CFaceGeometry::MainDisplay(face);
            // One code for each cell, with every bit set or none, so that each segment is painted
            // whatever its bit number.
            picture.PaintDigits(main, std::vector<uint16_t>(size_t(main.cells), lit ? 0xFFFF : 0));
            if (const SixteenSegmentLayout* sub = CFaceGeometry::SubDisplay(face))
                picture.PaintSubCells(*sub, std::vector<uint32_t>(size_t(sub->cells), lit ? 0xFFFFFFFFu : 0));
            picture.PaintLamps(CFaceGeometry::Lamps(face), CFaceGeometry::LampColours(face), lit ? ~0ull : 0);
            for (const Seed& seed : seeds) {
                // The expected colour comes from the seed, which carries the colours of its own
                // display.
                const QRgb expected = lit ? seed.colours.on : seed.colours.off;
                EXPECT_EQ(picture.Image().pixel(seed.point) & 0xFFFFFF, expected & 0xFFFFFF)
                    << where(face, seed) << (lit ? " lit" : " dark");
            }
        }
    }
}

TEST(FacePicture, CodesPaintOnlyTheirOwnBitsAndKeepTheRest)
{
    const FaceArtwork& art = CFaceArtwork::Face(QZ3T);
    CFacePicture picture;
    picture.Load(art.picture, art.extraLampAreas);
    const SixteenSegmentLayout& sub = *CFaceGeometry::SubDisplay(QZ3T);
    // Bits above the point are ignored.
    picture.PaintSubCells(sub, std::vector<uint32_t>{0xFFFE0001u, 0, 0, 0});
    const PixelPoint o = sub.origins[0];
    const auto seeds = CFaceGeometry::SixteenSegmentSeeds();
    EXPECT_EQ(picture.Image().pixel(o.x + seeds[0].x, o.y + seeds[0].y) & 0xFFFFFF, sub.colours.on & 0xFFFFFF);
    EXPECT_EQ(picture.Image().pixel(o.x + seeds[1].x, o.y + seeds[1].y) & 0xFFFFFF, sub.colours.off & 0xFFFFFF);
    EXPECT_EQ(picture.Image().pixel(o.x + sub.pointSeed.x, o.y + sub.pointSeed.y) & 0xFFFFFF,
              sub.colours.off & 0xFFFFFF);
    // Nothing outside the segments changed.
    const QImage before = art.picture.convertToFormat(QImage::Format_RGB32);
    // Whole pixels are compared here without masking alpha, which is why the reference copy was
    // converted to RGB32 first.
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            changed += before.pixel(x, y) != picture.Image().pixel(x, y);
    // The count must equal the area around seed 0: each of its pixels turned from off to on, and
    // no other pixel differs.
    EXPECT_EQ(changed, int(CFloodFill().Region(before, QPoint(o.x + seeds[0].x, o.y + seeds[0].y), sub.colours.border).size()));
}

TEST(FacePicture, CornersTakeTheButtonFaceColour)
{
    const FaceArtwork& art = CFaceArtwork::Face(QZ9H);
    CFacePicture picture;
    picture.Load(art.picture, art.extraLampAreas);
    picture.PaintCorners(qRgb(1, 2, 3));
    // Pixels count from 0, so 72 and 175 are the last column and row of a picture 73 wide and 176
    // high.
    for (const QPoint p : {QPoint(0, 0), QPoint(72, 0), QPoint(72, 175), QPoint(0, 175)})
        EXPECT_EQ(picture.Image().pixel(p) & 0xFFFFFF, qRgb(1, 2, 3) & 0xFFFFFF);
}
