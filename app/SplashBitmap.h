#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The splash picture Splash.Opn: a Windows bitmap file (BITMAPFILEHEADER,
// BITMAPINFOHEADER, colour table, pixels), read whole and checked before a
// single pixel is decoded, since an installation may put any file there.

inline constexpr auto kSplashFileName = "Splash.Opn";

// What the headers say, once they were found to be consistent with the file.
struct DibHeader
{
    int width = 0;
    int height = 0;            // rows; the file stores them bottom-up unless topDown
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t colorsUsed = 0;
    qsizetype colorTableOffset = 0;
    qsizetype pixelOffset = 0;
    qsizetype stride = 0;      // bytes per row, a multiple of four
};

// Why a file gives no picture.
enum class DibError
{
    None,
    Unreadable,          // missing, unreadable or too large a file
    TooShort,            // shorter than the two headers
    NotBitmap,           // no "BM"
    BadInfoHeader,       // info header size below 40 or beyond the file
    BadDimensions,       // width or height zero, negative width, or beyond the limit
    UnsupportedFormat,   // bit count other than 1, 4, 8, 16, 24, 32, or compressed
    BadColorTable,       // colour count beyond what the bit count can index, or beyond the file
    BadPixelOffset,      // pixel data starting inside the headers or running past the file's end
    NoPalette,           // no palette can be built (16 or 32 bits without a colour count)
};

// A side longer than this is no splash picture.
inline constexpr int kMaxDibSide = 8192;
// Larger files are not read at all.
inline constexpr qint64 kMaxSplashFileBytes = 64 * 1024 * 1024;

// Checks the headers against the file's length; nullopt and the reason when
// they do not fit.
std::optional<DibHeader> ParseDibHeader(const QByteArray& file, DibError* error = nullptr);

// The palette rule: the colour-used count, or when that is 0 the count that
// the bit count gives (1: 2, 4: 16, 8: 256, 24: 16777216); -1 for any other
// bit count, where no palette can be built.
std::int64_t DibPaletteEntryCount(int bitCount, std::uint32_t colorsUsed);

// The palette's colours as 0xffRRGGBB: the colour table's entries when there
// are at most 256, none when there are more. nullopt when no palette can be
// built.
std::optional<std::vector<std::uint32_t>> CreateDIBPalette(const QByteArray& file, const DibHeader& header);

// A decoded picture: width × height pixels 0xffRRGGBB, top row first.
struct SplashBitmap
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The picture of a bitmap file; nullopt (and the reason) when there is none.
std::optional<SplashBitmap> DecodeSplashBitmap(const QByteArray& file, DibError* error = nullptr);

// Reads and decodes the file; nullopt when it is missing, unreadable,
// larger than kMaxSplashFileBytes or no bitmap that can be shown.
std::optional<SplashBitmap> LoadSplashBitmap(const QString& path, DibError* error = nullptr);
