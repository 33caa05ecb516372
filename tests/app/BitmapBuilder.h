/*
 * Composes the bytes of a BMP file in memory from plain fields. A test sets the fields, then calls
 * Build(), which sizes the buffer from the offset helpers, writes both headers and the colour
 * table, and lets fill supply the pixel bytes. Fields are written as given, without being checked
 * against one another, so a header can contradict its data.
 */
#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

// Windows bitmap files made to measure, with fields that a test may spoil.
struct BitmapBuilder
{
    int width = 4;
    int height = 3;                      // negative: rows stored top-down
    int bitCount = 8;
    // Written to the header on its own and not derived from colors.size(), so the two can
    // disagree.
    std::uint32_t colorsUsed = 0;
    std::uint32_t compression = 0;
    std::uint32_t infoSize = 40;
    std::vector<std::uint32_t> colors;   // 0x00RRGGBB colour table
    // Byte of pixel (x, y), y counted as stored; 0 by default.
    std::uint8_t (*fill)(int x, int y) = nullptr;

    // Low byte first, as BMP fields are stored: 0x1234 becomes 34 12.
    static void Put16(QByteArray& b, int at, std::uint32_t v)
    {
        b[at] = static_cast<char>(v & 0xff);
        b[at + 1] = static_cast<char>((v >> 8) & 0xff);
    }
    static void Put32(QByteArray& b, int at, std::uint32_t v)
    {
        Put16(b, at, v & 0xffff);
        Put16(b, at + 2, v >> 16);
    }

    // Rows are padded to a multiple of 4 bytes: at 8 bits, width 4 gives 63 / 32 = 1 word, 4
    // bytes; width 5 gives 71 / 32 = 2 words, 8 bytes.
    int Stride() const { return ((width * bitCount + 31) / 32) * 4; }
    int ColorTableOffset() const { return 14 + static_cast<int>(infoSize); }
    int PixelOffset() const { return ColorTableOffset() + static_cast<int>(colors.size()) * 4; }

    QByteArray Build() const
    {
        // Only the row count loses the sign; the header keeps the negative height, -3 being stored
        // as 0xFFFFFFFD.
        const int rows = height < 0 ? -height : height;
        // With the defaults this is 54 + 4 * 3 = 66 bytes. Zero filling covers the header fields
        // not set below.
        QByteArray b(PixelOffset() + Stride() * rows, '\0');
        b[0] = 'B';
        b[1] = 'M';
        Put32(b, 2, static_cast<std::uint32_t>(b.size()));
        Put32(b, 10, static_cast<std::uint32_t>(PixelOffset()));
        Put32(b, 14, infoSize);
        Put32(b, 18, static_cast<std::uint32_t>(width));
        Put32(b, 22, static_cast<std::uint32_t>(height));
        Put16(b, 26, 1);
        Put16(b, 28, static_cast<std::uint32_t>(bitCount));
        Put32(b, 30, compression);
        Put32(b, 46, colorsUsed);
        for (std::size_t i = 0; i < colors.size(); ++i)
            Put32(b, ColorTableOffset() + static_cast<int>(i) * 4, colors[i]);
        if (fill) {
            // x counts bytes up to the stride, so fill is also called for the padding.
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < Stride(); ++x)
                    b[PixelOffset() + y * Stride() + x] = static_cast<char>(fill(x, y));
        }
        return b;
    }
};
