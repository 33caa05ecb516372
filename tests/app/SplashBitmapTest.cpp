/*
 * Tests the splash picture decoder on bitmap files built in memory, from the header checks through
 * the colour table to the finished pixels. BitmapBuilder makes well-formed files, and the failure
 * cases damage copies of one of them. Decoded pixels are compared as 0xAARRGGBB values, top row
 * first, and each rejected file must also give its own DibError.
 */
#include "BitmapBuilder.h"

#include "app/SplashBitmap.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <limits>

namespace {

// Bitmap colours carry no alpha here, so the decoder is expected to set the top byte to ff in each
// pixel.
constexpr std::uint32_t kOpaque = 0xff000000u;

// An 8-bit picture whose stored row y has colour index y in every pixel.
BitmapBuilder EightBit()
{
    // Width and height stay at the builder's defaults, which the first test shows to be 4 and 3.
    // The three colours are red, green and blue, so a pixel's colour tells which stored row it
    // came from.
    BitmapBuilder b;
    b.colorsUsed = 3;
    b.colors = {0x00ff0000, 0x0000ff00, 0x000000ff};
    b.fill = [](int, int y) { return static_cast<std::uint8_t>(y); };
    return b;
}

// Overwrites four bytes of the caller's array in place, so pass a copy if the intact file is still
// needed.
void Spoil32(QByteArray& file, int at, std::uint32_t value)
{
    BitmapBuilder::Put32(file, at, value);
}

} // namespace

TEST(SplashBitmap, EightBitPictureIsDecodedThroughItsColourTableBottomUp)
{
    // Starts as an error so that the check for None proves that a successful decode resets it.
    DibError error = DibError::TooShort;
    const auto bitmap = DecodeSplashBitmap(EightBit().Build(), &error);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(error, DibError::None);
    EXPECT_EQ(bitmap->width, 4);
    EXPECT_EQ(bitmap->height, 3);
    // The file stores the bottom row first.
    EXPECT_EQ(bitmap->pixels[0], kOpaque | 0x0000ff);
    // Index 4 * 2 + 3 = 11 is the last pixel of the bottom row. That row is stored first, as row
    // 0, and so has colour 0, red.
    EXPECT_EQ(bitmap->pixels[4 * 2 + 3], kOpaque | 0xff0000);

    BitmapBuilder topDown = EightBit();
    // A negative height marks rows stored top to bottom, so stored row 0 becomes the first decoded
    // row and pixel 0 turns from blue to red.
    topDown.height = -3;
    const auto flipped = DecodeSplashBitmap(topDown.Build());
    ASSERT_TRUE(flipped);
    EXPECT_EQ(flipped->pixels[0], kOpaque | 0xff0000);
}

TEST(SplashBitmap, PaletteRuleDecidesWhichDepthsAreShown)
{
    // tableColors: the colour table each file carries, counted by hand.
    struct Case { int bitCount; std::uint32_t colorsUsed; std::size_t tableColors; bool shown; };
    // Depths of 16 and 32 bits are shown only when the header counts some colours. A 24-bit file
    // is shown with no table at all.
    const Case cases[] = {
        {1, 0, 2, true}, {4, 0, 16, true}, {8, 0, 256, true}, {24, 0, 0, true},
        {16, 0, 0, false}, {32, 0, 0, false}, {16, 2, 2, true}, {32, 2, 2, true},
    };
    for (const Case& c : cases) {
        BitmapBuilder b;
        b.bitCount = c.bitCount;
        b.colorsUsed = c.colorsUsed;
        b.colors.assign(c.tableColors, 0x00808080);
        DibError error = DibError::None;
        EXPECT_EQ(DecodeSplashBitmap(b.Build(), &error).has_value(), c.shown) << c.bitCount << "/" << c.colorsUsed;
        EXPECT_EQ(error, c.shown ? DibError::None : DibError::NoPalette) << c.bitCount;
    }
    struct Count { int bitCount; std::uint32_t colorsUsed; std::int64_t entries; };
    // A colour count in the header wins over the depth, so 8 bits with 5 colours gives 5. With a
    // count of 0 the result is 2 to the power of the depth up to 24 bits, and -1 for 16 and 32
    // bits.
    const Count counts[] = {
        {1, 0, 2}, {4, 0, 16}, {8, 0, 256}, {24, 0, 16777216}, {16, 0, -1}, {32, 0, -1}, {8, 5, 5}, {32, 2, 2},
    };
    for (const Count& c : counts)
        EXPECT_EQ(DibPaletteEntryCount(c.bitCount, c.colorsUsed), c.entries) << c.bitCount << "/" << c.colorsUsed;
}

TEST(SplashBitmap, OneBitFileOfKnownBytesGivesItsTwoColoursAndPixels)
{
    // A 2 x 2 picture of one bit per pixel, written out byte by byte.
    const unsigned char bytes[] = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,   // file header: size 70, pixels at 62
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,               // info header: 40 bytes, 2 x 2
        1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,                // one plane, one bit, not compressed
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // resolution, no colour count
        0x00, 0x00, 0xff, 0x00,                            // colour 0: red (blue, green, red, 0)
        0x30, 0x20, 0x10, 0x00,                            // colour 1: 0x102030
        0x80, 0, 0, 0,                                     // bottom row: 1 0
        0x40, 0, 0, 0,                                     // top row: 0 1
    };
    const QByteArray file(reinterpret_cast<const char*>(bytes), sizeof bytes);

    const auto header = ParseDibHeader(file);
    ASSERT_TRUE(header);
    const auto palette = CreateDIBPalette(file, *header);
    ASSERT_TRUE(palette);
    EXPECT_EQ(*palette, (std::vector<std::uint32_t>{kOpaque | 0xff0000, kOpaque | 0x102030}));

    const auto bitmap = DecodeSplashBitmap(file);
    ASSERT_TRUE(bitmap);
    // Each row is padded to four bytes and its leftmost pixel is the highest bit. The top row 0x40
    // begins with bits 0 1, giving red then 0x102030; the bottom row 0x80 begins with 1 0, giving
    // the reverse.
    EXPECT_EQ(bitmap->pixels, (std::vector<std::uint32_t>{kOpaque | 0xff0000, kOpaque | 0x102030,
                                                          kOpaque | 0x102030, kOpaque | 0xff0000}));
}

TEST(SplashBitmap, TrueColourPixelsAreTakenAsBlueGreenRed)
{
    BitmapBuilder b;
    b.width = 1;
    b.height = 1;
    b.bitCount = 24;
    // For 24 bits, x counts bytes rather than pixels. The one pixel is stored as 0x10, 0x20, 0x30,
    // which read as blue, green, red makes 0x302010.
    b.fill = [](int x, int) { return static_cast<std::uint8_t>(0x10 * (x + 1)); };
    const auto bitmap = DecodeSplashBitmap(b.Build());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixels[0], kOpaque | 0x302010);
}

TEST(SplashBitmap, BrokenHeadersGiveNoPictureAndTheirReason)
{
    const QByteArray good = EightBit().Build();
    const int pixelOffset = EightBit().PixelOffset();
    struct Case { const char* what; QByteArray file; DibError reason; };
    // Works on a copy of the good file, so each case has just its own defect.
    auto spoiled = [&good](int at, std::uint32_t value) {
        QByteArray file = good;
        Spoil32(file, at, value);
        return file;
    };
    // The bit count at offset 28 is a 16-bit field; a 32-bit write there would also overwrite the
    // compression field at 30.
    auto spoiled16 = [&good](int at, std::uint32_t value) {
        QByteArray file = good;
        BitmapBuilder::Put16(file, at, value);
        return file;
    };
    // The offsets are those of the file: 10 pixel offset, 14 info header size, 18 width, 22
    // height, 28 bit count, 30 compression, 46 colour count. Fifty bytes are short of the 14 + 40
    // that both headers take. A height of 5000 passes the size check but needs 5000 rows of 4
    // bytes, so it fails on the pixel data instead.
    const Case cases[] = {
        {"empty", QByteArray(), DibError::TooShort},
        {"headers cut", good.left(50), DibError::TooShort},
        {"no BM", QByteArray("XX") + good.mid(2), DibError::NotBitmap},
        {"core header", spoiled(14, 12), DibError::BadInfoHeader},
        {"info header past the end", spoiled(14, 0x7fffffff), DibError::BadInfoHeader},
        {"zero width", spoiled(18, 0), DibError::BadDimensions},
        {"negative width", spoiled(18, static_cast<std::uint32_t>(-4)), DibError::BadDimensions},
        {"zero height", spoiled(22, 0), DibError::BadDimensions},
        {"huge width", spoiled(18, 100000), DibError::BadDimensions},
        {"most negative height", spoiled(22, 0x80000000u), DibError::BadDimensions},
        {"seven bits", spoiled16(28, 7), DibError::UnsupportedFormat},
        {"run-length compressed", spoiled(30, 1), DibError::UnsupportedFormat},
        {"more colours than eight bits index", spoiled(46, 300), DibError::BadColorTable},
        {"colour table past the end", spoiled(46, 0).left(60), DibError::BadColorTable},
        {"pixels inside the headers", spoiled(10, 20), DibError::BadPixelOffset},
        {"pixels past the end", spoiled(10, 0xfffffff0u), DibError::BadPixelOffset},
        {"pixel rows cut", good.left(pixelOffset + 5), DibError::BadPixelOffset},
        {"tall picture in a short file", spoiled(22, 5000), DibError::BadPixelOffset},
    };
    for (const Case& c : cases) {
        // Starts as None, so the reason must come from the failed decode itself.
        DibError error = DibError::None;
        EXPECT_FALSE(DecodeSplashBitmap(c.file, &error)) << c.what;
        EXPECT_EQ(error, c.reason) << c.what;
    }
}

TEST(SplashBitmap, MissingFileGivesNoPicture)
{
    // The folder is new and empty, so the load fails at opening the file, before any decoding.
    QTemporaryDir folder;
    DibError error = DibError::None;
    EXPECT_FALSE(LoadSplashBitmap(folder.filePath(QStringLiteral("Splash.Opn")), &error));
    EXPECT_EQ(error, DibError::Unreadable);
}
