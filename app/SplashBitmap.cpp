/*
 * Decodes an uncompressed Windows bitmap into opaque 32-bit pixels. LoadSplashBitmap() limits the
 * file size and reads the bytes, and DecodeSplashBitmap() parses the headers, builds the palette
 * and converts row by row. The byte readers and PixelAt() check no bounds themselves: they rely on
 * ParseDibHeader() having proved that the colour table and the pixel rows lie inside the file. A
 * DibHeader must therefore be used only with the bytes it was parsed from.
 */
#include "app/SplashBitmap.h"

#include <QFile>
#include <limits>

namespace {

// Layout of the two headers.
constexpr qsizetype kFileHeaderSize = 14;
constexpr qsizetype kPixelOffsetField = 10;
constexpr qsizetype kInfoSizeField = 14;
constexpr qsizetype kWidthField = 18;
constexpr qsizetype kHeightField = 22;
constexpr qsizetype kBitCountField = 28;
constexpr qsizetype kCompressionField = 30;
constexpr qsizetype kColorsUsedField = 46;
constexpr std::uint32_t kMinInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;
constexpr qsizetype kColorEntrySize = 4;   // blue, green, red, reserved

constexpr std::int64_t kMaxCopiedColors = 256;
constexpr std::int64_t kTrueColorEntries = 16777216;
constexpr std::uint32_t kOpaque = 0xff000000u;
constexpr std::uint32_t kBlack = kOpaque;

std::uint32_t U16(const QByteArray& b, qsizetype at)
{
    // Little-endian: the bytes 34 12 give 0x1234. The casts to unsigned keep a byte above 0x7f
    // from being sign-extended where char is signed.
    return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8);
}

std::uint32_t U32(const QByteArray& b, qsizetype at)
{
    return U16(b, at) | (U16(b, at + 2) << 16);
}

std::int32_t I32(const QByteArray& b, qsizetype at)
{
    return static_cast<std::int32_t>(U32(b, at));
}

std::uint8_t Byte(const QByteArray& b, qsizetype at)
{
    return static_cast<std::uint8_t>(b[at]);
}

std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return kOpaque | (red << 16) | (green << 8) | blue;
}

bool IsIndexed(int bitCount)
{
    return bitCount <= 8;
}

bool IsSupportedBitCount(int bitCount)
{
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        return true;
    default:
        return false;
    }
}

std::optional<DibHeader> Fail(DibError reason, DibError* error)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

// 5 bits of a 16-bit pixel spread over 8.
std::uint32_t Expand5(std::uint32_t value)
{
    // Repeating the top bits in the low ones makes the range reach both ends: 31 gives 248 | 7 =
    // 255, and 16 gives 128 | 4 = 132. A plain shift would stop at 248.
    return (value << 3) | (value >> 2);
}

std::uint32_t PixelAt(const QByteArray& file, const DibHeader& h, const std::vector<std::uint32_t>& table,
                      qsizetype row, int x)
{
    switch (h.bitCount) {
    case 1: case 4: case 8: {
        // The leftmost pixel sits in the highest bits. With 4 bits and x = 3, bit is 12, so byte 1
        // is read with shift 8 - 4 - 4 = 0, its low half; x = 2 gives shift 4, the high half.
        const qsizetype bit = static_cast<qsizetype>(x) * h.bitCount;
        const std::uint8_t byte = Byte(file, row + bit / 8);
        const int shift = 8 - h.bitCount - static_cast<int>(bit % 8);
        const std::uint32_t index = (byte >> shift) & ((1u << h.bitCount) - 1);
        // A file may declare fewer colours than its pixels can index; an index past the table
        // becomes black.
        return index < table.size() ? table[index] : kBlack;
    }
    case 16: {
        // Five bits per channel with red on top; the highest bit is ignored.
        const std::uint32_t p = U16(file, row + static_cast<qsizetype>(x) * 2);
        return Rgb(Expand5((p >> 10) & 0x1f), Expand5((p >> 5) & 0x1f), Expand5(p & 0x1f));
    }
    case 24: {
        const qsizetype at = row + static_cast<qsizetype>(x) * 3;
        return Rgb(Byte(file, at + 2), Byte(file, at + 1), Byte(file, at));
    }
    default: {
        // 32 bits: the fourth byte is skipped, and Rgb() makes the pixel opaque whatever it holds.
        const qsizetype at = row + static_cast<qsizetype>(x) * 4;
        return Rgb(Byte(file, at + 2), Byte(file, at + 1), Byte(file, at));
    }
    }
}

// The colour table as the pixels of an indexed picture refer to it.
std::vector<std::uint32_t> ColorTable(const QByteArray& file, qsizetype offset, std::int64_t entries)
{
    std::vector<std::uint32_t> table;
    table.reserve(static_cast<std::size_t>(entries));
    for (std::int64_t i = 0; i < entries; ++i) {
        const qsizetype at = offset + static_cast<qsizetype>(i) * kColorEntrySize;
        table.push_back(Rgb(Byte(file, at + 2), Byte(file, at + 1), Byte(file, at)));
    }
    return table;
}

} // namespace

std::optional<DibHeader> ParseDibHeader(const QByteArray& file, DibError* error)
{
    const qsizetype size = file.size();
    // At least 54 bytes, which covers every fixed header field read below; the last one ends at
    // byte 50.
    if (size < kFileHeaderSize + static_cast<qsizetype>(kMinInfoHeaderSize))
        return Fail(DibError::TooShort, error);
    if (file[0] != 'B' || file[1] != 'M')
        return Fail(DibError::NotBitmap, error);

    const std::uint32_t infoSize = U32(file, kInfoSizeField);
    // The length check above keeps the difference at 40 or more, so the conversion to unsigned
    // cannot wrap.
    if (infoSize < kMinInfoHeaderSize || infoSize > static_cast<std::uint64_t>(size - kFileHeaderSize))
        return Fail(DibError::BadInfoHeader, error);

    DibHeader h;
    const std::int32_t width = I32(file, kWidthField);
    const std::int32_t height = I32(file, kHeightField);
    // The limits on both sides also make negating the height safe and keep the size products below
    // far from overflow.
    if (width <= 0 || width > kMaxDibSide || height == 0 || height < -kMaxDibSide || height > kMaxDibSide)
        return Fail(DibError::BadDimensions, error);
    h.width = width;
    h.height = height < 0 ? -height : height;
    // A negative height marks a file whose first row is the top one.
    h.topDown = height < 0;

    h.bitCount = static_cast<int>(U16(file, kBitCountField));
    if (!IsSupportedBitCount(h.bitCount) || U32(file, kCompressionField) != kUncompressed)
        return Fail(DibError::UnsupportedFormat, error);

    h.colorsUsed = U32(file, kColorsUsedField);
    h.colorTableOffset = kFileHeaderSize + static_cast<qsizetype>(infoSize);
    std::int64_t tableEntries = h.colorsUsed;
    if (IsIndexed(h.bitCount)) {
        const std::int64_t indexable = std::int64_t{1} << h.bitCount;
        if (tableEntries > indexable)
            return Fail(DibError::BadColorTable, error);
        // A count of 0 in an indexed picture means a full table, for example 256 entries at 8
        // bits.
        if (tableEntries == 0)
            tableEntries = indexable;
    } else if (tableEntries > kMaxCopiedColors) {
        tableEntries = 0;  // never read
    }
    // With a 40-byte info header and 256 colours the table ends at 54 + 1024 = 1078.
    const std::int64_t tableEnd = h.colorTableOffset + tableEntries * kColorEntrySize;
    if (tableEnd > size)
        return Fail(DibError::BadColorTable, error);

    const std::uint32_t pixelOffset = U32(file, kPixelOffsetField);
    // Rows are padded to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, so 12 bytes.
    h.stride = static_cast<qsizetype>(((static_cast<std::int64_t>(h.width) * h.bitCount + 31) / 32) * 4);
    // Summed in 64 bits because the offset comes from the file and may be close to 2^32.
    const std::int64_t pixelEnd = static_cast<std::int64_t>(pixelOffset) + static_cast<std::int64_t>(h.stride) * h.height;
    if (pixelOffset < h.colorTableOffset || pixelEnd > size)
        return Fail(DibError::BadPixelOffset, error);
    h.pixelOffset = pixelOffset;

    if (error)
        *error = DibError::None;
    return h;
}

std::int64_t DibPaletteEntryCount(int bitCount, std::uint32_t colorsUsed)
{
    // Returned as 64 bits, so that a large unsigned count is not mistaken for the -1 of a missing
    // palette.
    if (colorsUsed != 0)
        return colorsUsed;
    switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    case 24: return kTrueColorEntries;
    default: return -1;
    }
}

std::optional<std::vector<std::uint32_t>> CreateDIBPalette(const QByteArray& file, const DibHeader& header)
{
    const std::int64_t entries = DibPaletteEntryCount(header.bitCount, header.colorsUsed);
    if (entries < 0 || entries > kTrueColorEntries)
        return std::nullopt;
    // A 24-bit picture without a colour count lands here with 16777216 entries and gets an empty
    // table, which its pixels do not need.
    if (entries > kMaxCopiedColors)
        return std::vector<std::uint32_t>{};
    return ColorTable(file, header.colorTableOffset, entries);
}

std::optional<SplashBitmap> DecodeSplashBitmap(const QByteArray& file, DibError* error)
{
    const auto header = ParseDibHeader(file, error);
    if (!header)
        return std::nullopt;
    const DibHeader& h = *header;
    // Of an indexed picture the palette is the whole colour table that its
    // pixels index (the header check bounded it by the bit count); other
    // pictures never look into it.
    const auto table = CreateDIBPalette(file, h);
    if (!table) {
        // ParseDibHeader() has already set the error to None, so it must be replaced here. A 16-
        // or 32-bit picture without a colour count ends this way.
        if (error)
            *error = DibError::NoPalette;
        return std::nullopt;
    }

    SplashBitmap bitmap;
    bitmap.width = h.width;
    bitmap.height = h.height;
    bitmap.pixels.resize(static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height));
    for (int y = 0; y < h.height; ++y) {
        // Turns bottom-up storage over: with 3 rows, output row 0 comes from file row 2.
        const int fileRow = h.topDown ? y : h.height - 1 - y;
        const qsizetype row = h.pixelOffset + static_cast<qsizetype>(fileRow) * h.stride;
        std::uint32_t* out = bitmap.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(h.width);
        for (int x = 0; x < h.width; ++x)
            out[x] = PixelAt(file, h, *table, row, x);
    }
    return bitmap;
}

std::optional<SplashBitmap> LoadSplashBitmap(const QString& path, DibError* error)
{
    QFile file(path);
    // The size is tested before readAll(), so an oversized file never gets into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSplashFileBytes) {
        if (error)
            *error = DibError::Unreadable;
        return std::nullopt;
    }
    return DecodeSplashBitmap(file.readAll(), error);
}
