#pragma once

#include <QChar>
#include <QString>

#include <array>
#include <cstdint>

// Segment codes of the two kinds of digit cell.
//
// Seven-segment: bit 0 segment a (top), bits 1-6 segments b-g, bit 7 the point
// after the cell. Sixteen-segment: bits 0-15 the segments, bit 16 the point.
class CSegmentCodes
{
public:
    // Which letters a face's seven-segment main display can show.
    enum class LetterSet { None, QZ9H, QZ2E, QZ3T };

    static constexpr uint16_t kSevenPoint = 0x80;
    static constexpr uint16_t kSevenDash = 0x40;
    static constexpr uint32_t kSixteenPoint = 0x10000;

    using SixCells = std::array<uint16_t, 6>;
    static constexpr SixCells kAlarmPattern = {0x00, 0x77, 0x38, 0x77, 0x50, 0x55};
    static constexpr std::array<SixCells, 4> kPulseUnitPatterns = {{
        {0, 0, 0, 0x39, 0x54, 0x78}, // count: Cnt
        {0, 0, 0, 0, 0, 0x38},       // litre: L
        {0, 0, 0, 0, 0x72, 0x38},    // kilolitre: kL
        {0, 0, 0, 0, 0x55, 0x4F},    // cubic metre: m3
    }};

    // Code of a character on a seven-segment cell (0, a blank cell, for any
    // character the face cannot show).
    static uint16_t SevenSegment(QChar c, LetterSet letters);

    // Glyph of a sixteen-segment cell by its table character: digits, capitals,
    // "h", "k", "m", "z", "-", "$", and the marks kLitreSign, kWideOne and
    // kWideTwo; 0 for anything else.
    static uint32_t SixteenSegmentGlyph(QChar c);

    // Narrow digit code for "0" to "9", 0 (blank) for any other character.
    static uint32_t SixteenSegmentDigit(QChar c);

    // Table characters of the sixteen-segment glyphs that are no plain letter.
    static constexpr char kLitreSign = '^';
    static constexpr char kWideOne = '!';
    static constexpr char kWideTwo = '@';
};
