/*
 * Looks characters up in constant tables and returns the segment bits to light. A character
 * without an entry gives 0, so an unsupported character looks the same as a blank. The
 * seven-segment lookup tries the digits first and then the letters, whose codes depend on the
 * face. The sixteen-segment side keeps digits, letters and marks in one glyph table, and its digit
 * lookup is a filter in front of that table.
 */
#include "controls/frontpanel/CSegmentCodes.h"

namespace {

struct SevenDigit
{
    char ch;
    uint16_t code;
};

constexpr std::array<SevenDigit, 12> kSevenDigits = {{
    {'0', 0x3F}, {'1', 0x06}, {'2', 0x5B}, {'3', 0x4F}, {'4', 0x66}, {'5', 0x6D},
    {'6', 0x7D}, {'7', 0x27}, {'8', 0x7F}, {'9', 0x6F}, {'-', 0x40}, {' ', 0x00},
}};

// Letters by face; 0 where the face lacks the letter.
struct SevenLetter
{
    char letter;
    uint16_t qz9h;
    uint16_t qz2e;
    uint16_t qz3t;
};

constexpr std::array<SevenLetter, 20> kSevenLetters = {{
    {'A', 0x77, 0x77, 0x77}, {'C', 0x39, 0x39, 0x39}, {'D', 0x00, 0x5E, 0x5E},
    {'E', 0x79, 0x79, 0x79}, {'F', 0x71, 0x71, 0x71}, {'G', 0x00, 0x3D, 0x3D},
    {'H', 0x00, 0x74, 0x74}, {'L', 0x38, 0x38, 0x38}, {'M', 0x00, 0x55, 0x55},
    {'N', 0x00, 0x54, 0x54}, {'O', 0x5D, 0x5D, 0x5C}, {'P', 0x73, 0x73, 0x73},
    {'R', 0x50, 0x50, 0x50}, {'S', 0x6D, 0x6D, 0x6D}, {'T', 0x78, 0x78, 0x78},
    {'U', 0x3E, 0x3E, 0x3E}, {'V', 0x1C, 0x1C, 0x1C}, {'W', 0x6A, 0x6A, 0x6A},
    {'Y', 0x6E, 0x6E, 0x6E}, {'Z', 0x00, 0x49, 0x49},
}};

struct SixteenGlyph
{
    char ch;
    uint32_t code;
};

constexpr std::array<SixteenGlyph, 41> kSixteenGlyphs = {{
    {'0', 0x11E1}, {'1', 0x1100}, {'2', 0x4161}, {'3', 0x5121}, {'4', 0x5180},
    {'5', 0x50A1}, {'6', 0x50E1}, {'7', 0x1181}, {'8', 0x51E1}, {'9', 0x51A1},
    {'-', 0x4400}, {'$', 0x55BB}, {CSegmentCodes::kLitreSign, 0x1110},
    {CSegmentCodes::kWideOne, 0x000C}, {CSegmentCodes::kWideTwo, 0x4477},
    {'A', 0x44CF}, {'C', 0x00F3}, {'D', 0x113F}, {'E', 0x40F3}, {'F', 0x40C3},
    {'G', 0x04FB}, {'H', 0x44CC}, {'I', 0x1133}, {'J', 0x1163}, {'L', 0x00F0},
    {'M', 0x82CC}, {'N', 0x88CC}, {'O', 0x00FF}, {'P', 0x44C7}, {'R', 0x4CC7},
    {'S', 0x44BB}, {'T', 0x1103}, {'U', 0x00FC}, {'V', 0x22C0}, {'W', 0x28CC},
    {'X', 0xAA00}, {'Y', 0x9200}, {'h', 0x50C0}, {'k', 0x1B00}, {'m', 0x5448},
    {'z', 0x6020},
}};

} // namespace

uint16_t CSegmentCodes::SevenSegment(QChar c, LetterSet letters)
{
    // Searched before the letter set is checked, so digits, the dash and the space also work with
    // LetterSet::None. For example, '7' gives 0x27, which is bits 0, 1, 2 and 5.
    for (const SevenDigit& d : kSevenDigits)
        if (c == QChar(d.ch))
            return d.code;
    if (letters == LetterSet::None)
        return 0;
    // The letter table holds capitals, so 'm' and 'M' give the same code here.
    const QChar upper = c.toUpper();
    for (const SevenLetter& l : kSevenLetters) {
        if (upper != QChar(l.letter))
            continue;
        switch (letters) {
        case LetterSet::QZ9H: return l.qz9h;
        case LetterSet::QZ2E: return l.qz2e;
        case LetterSet::QZ3T: return l.qz3t;
        case LetterSet::None: break;
        }
    }
    return 0;
}

// Matches the exact case, unlike the seven-segment letters: 'k' gives 0x1B00, while 'K' has no
// entry and gives 0.
uint32_t CSegmentCodes::SixteenSegmentGlyph(QChar c)
{
    for (const SixteenGlyph& g : kSixteenGlyphs)
        if (c == QChar(g.ch))
            return g.code;
    return 0;
}

uint32_t CSegmentCodes::SixteenSegmentDigit(QChar c)
{
    // Keeps letters, the dash and marks such as kWideOne dark in digit positions; the glyph table
    // alone would light them.
    if (c < u'0' || c > u'9')
        return 0;
    return SixteenSegmentGlyph(c);
}
