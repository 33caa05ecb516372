/*
 * Checks how readings become the segment codes of a front panel, from single characters up to a
 * whole face. The tests first pin the code tables and the text helpers, then compare formatter
 * results with displays written as plain strings, which a helper turns into codes. Formatters are
 * called as functions from an input to an outcome, so rows for several faces share one table. The
 * last test feeds them odd texts and mode numbers and asks for the right number of cells online
 * and for darkness offline.
 */
#include "controls/frontpanel/CSegmentCodes.h"
#include "controls/frontpanel/CValueFormatter.h"
#include "controls/frontpanel/CValueText.h"
#include "controls/frontpanel/VeltraEnums.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

using LetterSet = CSegmentCodes::LetterSet;
using Formatter = std::function<CValueFormatter::Outcome(const CValueFormatter::Input&)>;

// Cells as a display reads: one character a cell, "." lighting the point of
// the cell before it.
std::vector<uint16_t> cells(const std::string& display, LetterSet letters)
{
    // Gives one code for each character that is not an attached point, so "12.5" becomes three
    // codes, with the point bit set in the second.
    std::vector<uint16_t> codes;
    for (const char c : display) {
        // A leading "." has no cell to attach to, so it is looked up as a character and takes a
        // cell of its own.
        if (c == '.' && !codes.empty())
            codes.back() |= CSegmentCodes::kSevenPoint;
        else
            codes.push_back(CSegmentCodes::SevenSegment(QChar(c), letters));
    }
    return codes;
}

// The members with defaults stand last, so that a row can leave them out when its face has no
// sub-display text, count half or blink phase.
struct Case
{
    // Printed when a check fails, and also compared with "QZ3T alarm" to pick that row out, so the
    // two texts must stay the same.
    const char* what;
    Formatter format;
    // Used only to build the expected codes; the formatter is not told which set the test reads
    // with.
    LetterSet letters;
    int mode;
    const char* value;
    const char* display;
    int subMode = -1; // -1: no sub-display text
    const char* subText = "";
    int countHalf = 0;
    bool blink = false;
};

const Formatter qz6c = CValueFormatter::FormatQZ6C;
const Formatter qz6d = CValueFormatter::FormatQZ6D;
const Formatter qz9h = CValueFormatter::FormatQZ9H;
const Formatter qz2e = CValueFormatter::FormatQZ2E;
const Formatter qz3t = CValueFormatter::FormatQZ3T;

} // namespace

TEST(SegmentCodes, CharactersHaveTheCodesOfTheirFace)
{
    // Runs parallel to the codes in the next array, so a character added here needs its code at
    // the same position there.
    const std::string digits = "0123456789- ";
    const uint16_t digitCodes[] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x27, 0x7F, 0x6F, 0x40, 0x00};
    // Digits, minus and blank must look the same in every letter set, even in the one without
    // letters.
    for (size_t i = 0; i < digits.size(); ++i)
        for (LetterSet set : {LetterSet::None, LetterSet::QZ9H, LetterSet::QZ2E, LetterSet::QZ3T})
            EXPECT_EQ(CSegmentCodes::SevenSegment(QChar(digits[i]), set), digitCodes[i]) << digits[i];
    // One expected code for each letter set. A letter that a set lacks gives 0, the same code as a
    // blank, and "o" differs by bit 0 between sets: 0x5D against 0x5C.
    struct Letter { char c; uint16_t none, qz9h, qz2e, qz3t; };
    const Letter letters[] = {
        {'A', 0, 0x77, 0x77, 0x77}, {'d', 0, 0x00, 0x5E, 0x5E}, {'o', 0, 0x5D, 0x5D, 0x5C},
        {'H', 0, 0x00, 0x74, 0x74}, {'z', 0, 0x00, 0x49, 0x49}, {'y', 0, 0x6E, 0x6E, 0x6E},
        {'K', 0, 0, 0, 0},          {'.', 0, 0, 0, 0},
    };
    for (const Letter& l : letters) {
        EXPECT_EQ(CSegmentCodes::SevenSegment(QChar(l.c), LetterSet::None), l.none) << l.c;
        EXPECT_EQ(CSegmentCodes::SevenSegment(QChar(l.c), LetterSet::QZ9H), l.qz9h) << l.c;
        EXPECT_EQ(CSegmentCodes::SevenSegment(QChar(l.c), LetterSet::QZ2E), l.qz2e) << l.c;
        EXPECT_EQ(CSegmentCodes::SevenSegment(QChar(l.c), LetterSet::QZ3T), l.qz3t) << l.c;
    }
    EXPECT_EQ(CSegmentCodes::SixteenSegmentDigit(u'7'), 0x1181u);
    // The digit lookup gives 0 for anything here that is not a digit; letters and the litre sign
    // go through the glyph lookup.
    EXPECT_EQ(CSegmentCodes::SixteenSegmentDigit(u'A'), 0u);
    EXPECT_EQ(CSegmentCodes::SixteenSegmentDigit(u'.'), 0u);
    EXPECT_EQ(CSegmentCodes::SixteenSegmentGlyph(u'W'), 0x28CCu);
    EXPECT_EQ(CSegmentCodes::SixteenSegmentGlyph(QChar(CSegmentCodes::kLitreSign)), 0x1110u);
}

TEST(ValueText, ValFormatAndAlignmentFollowTheDisplayRules)
{
    // Reading skips leading blanks and stops at the first character that cannot continue the
    // number, so "1.2.3" ends before its second point and text without a number counts as 0.
    EXPECT_DOUBLE_EQ(CValueText::Val(" -12.5kWh"), -12.5);
    EXPECT_DOUBLE_EQ(CValueText::Val("abc"), 0.0);
    EXPECT_DOUBLE_EQ(CValueText::Val(""), 0.0);
    EXPECT_DOUBLE_EQ(CValueText::Val("1.2.3"), 1.2);
    // 400 nines exceed the range of a double and must give infinity, while a 1 after 400 zeros is
    // too small for one and must give 0.
    EXPECT_TRUE(std::isinf(CValueText::Val(QString(400, u'9'))));
    EXPECT_EQ(CValueText::Val("0." + QString(400, u'0') + "1"), 0.0);

    EXPECT_EQ(CValueText::FormatTwoDecimals("1234.5"), "1234.50");
    // The double nearest to 2.675 lies slightly below it, so rounding that binary value would give
    // 2.67. The expected 2.68 needs a half of the written decimal to round away from zero, as
    // -0.125 does too.
    EXPECT_EQ(CValueText::FormatTwoDecimals("2.675"), "2.68");
    EXPECT_EQ(CValueText::FormatTwoDecimals("-0.125"), "-0.13");
    // A negative number that rounds to zero loses its sign.
    EXPECT_EQ(CValueText::FormatTwoDecimals("-0.001"), "0.00");
    EXPECT_EQ(CValueText::FormatTwoDecimals("99999.995"), "100000.00");
    EXPECT_EQ(CValueText::FormatTwoDecimals(".5"), "0.50");
    // Text that is not a number as a whole comes back untouched, and so does empty text.
    EXPECT_EQ(CValueText::FormatTwoDecimals("12a"), "12a");
    EXPECT_EQ(CValueText::FormatTwoDecimals(""), "");

    // The points leave the text and only a place is kept. In the seven characters "   12.5" the
    // point is the sixth, counted from one, so it belongs to the fifth cell.
    const CValueText::Aligned a = CValueText::Align("12.5", 6);
    EXPECT_EQ(a.text, "   125");
    EXPECT_EQ(a.point, 6);
    // Both points are dropped but only the first is remembered, at place 4 of "  1.2.3". That
    // leaves five characters, one fewer than the width.
    const CValueText::Aligned b = CValueText::Align("1.2.3", 6);
    EXPECT_EQ(b.text, "  123");
    EXPECT_EQ(b.point, 4);
    // Text that is too long loses its leading digits, not its last ones.
    EXPECT_EQ(CValueText::Align("1234567", 6).text, "234567");
}

TEST(ValueFormatter, CellsFollowTheRulesOfEachFaceAndMode)
{
    // The kWh rows pin the borders between ranges. 99999.99 still shows as 99999.9, cut and not
    // rounded. 99999.991 is past that border and shows in thousands, as 99.99. 99999.995 first
    // rounds to 100000.00 and so shows 100.00. In the nine-digit modes the last six whole digits
    // stay in the main display and the ones above them go to the sub-display: 1234567.89 is the
    // exception, where the decimals take two cells and 4567.89 leaves 123.
    const Case cases[] = {
        {"kWh below 10000", qz6c, LetterSet::None, QZ6C_KWH, "1234.5", "1234.50", QZ6C_KWH, "000"},
        {"kWh one decimal", qz6c, LetterSet::None, QZ6C_KWH, "99999.99", "99999.9", QZ6C_KWH, "000"},
        {"kWh in MWh", qz6c, LetterSet::None, QZ6C_KWH, "123456.78", " 123.45", QZ6C_KWH, "000"},
        {"kWh at the top", qz6c, LetterSet::None, QZ6C_KWH, "9999999.99", "9999.99", QZ6C_KWH, "000"},
        {"kWh beyond", qz6c, LetterSet::None, QZ6C_KWH, "10000000", "      ", QZ6C_KWH, "000"},
        {"kWh just under 100000", qz6c, LetterSet::None, QZ6C_KWH, "99999.991", "  99.99", QZ6C_KWH, "000"},
        {"kWh rounding to 100000", qz6c, LetterSet::None, QZ6C_KWH, "99999.995", " 100.00", QZ6C_KWH, "000"},
        {"kWh rounding to 10000", qz6c, LetterSet::None, QZ6C_KWH, "9999.996", "10000.0", QZ6C_KWH, "000"},
        {"nine digits", qz6c, LetterSet::None, QZ6C_9WH, "123456789", "456789", QZ6C_9WH, "123"},
        {"nine digits short", qz6c, LetterSet::None, QZ6C_9WH, "12345.6", "12345.6", QZ6C_9WH, "000"},
        {"nine digits with point", qz6c, LetterSet::None, QZ6C_9WH, "1234567.89", "4567.89", QZ6C_9WH, "123"},
        {"yen limit", qz6c, LetterSet::None, QZ6C_JPY, "1000000", "------"},
        {"yen at limit", qz6c, LetterSet::None, QZ6C_CNY, "999999", "999999"},
        {"dollar limit", qz6c, LetterSet::None, QZ6C_DOLLAR, "100000", "------"},
        {"dollar under", qz6c, LetterSet::None, QZ6C_EURO, "99999.9", "99999.9"},
        {"seven digits", qz6c, LetterSet::None, QZ6C_KW, "1234567", "234567"},
        {"no letters", qz6c, LetterSet::None, QZ6C_KW, "A1", "     1"},
        {"QZ6D dollar limit", qz6d, LetterSet::None, QZ6D_DOLLAR, "10000.5", "------"},
        {"QZ6D dollar under", qz6d, LetterSet::None, QZ6D_DOLLAR, "9999.99", "9999.99"},
        {"QZ6D yen", qz6d, LetterSet::None, QZ6D_JPY, "1000000", "------"},
        {"QZ6D others align", qz6d, LetterSet::None, QZ6D_A, "12.3", "   12.3"},
        {"QZ9H L2", qz9h, LetterSet::QZ9H, QZ9H_L2V, "101.5", "L2  101.5"},
        {"QZ9H L1", qz9h, LetterSet::QZ9H, QZ9H_L1A, "5.05", "L1   5.05"},
        {"QZ9H letters", qz9h, LetterSet::QZ9H, QZ9H_S_CTT, "CT 5", "    CT 5"},
        {"QZ2E count upper", qz2e, LetterSet::QZ2E, QZ2E_COUNT, "1234567890123456", "12345678 -  ", -1, "", 1},
        {"QZ2E count lower", qz2e, LetterSet::QZ2E, QZ2E_COUNT, "1234567890123456", "90123456   -", -1, "", 0},
        {"QZ2E count point", qz2e, LetterSet::QZ2E, QZ2E_COUNT, "12345678.5", "2345678.5   -", -1, "", 0},
        {"QZ2E calendar lit", qz2e, LetterSet::QZ2E, QZ2E_S_CAL_Mon, "1231", "1231 m d    ", -1, "", 0, true},
        {"QZ2E calendar dark", qz2e, LetterSet::QZ2E, QZ2E_S_CAL_Mon, "1231", "1231   d    ", -1, "", 0, false},
        {"QZ2E minutes", qz2e, LetterSet::QZ2E, QZ2E_S_CAL_Min, "0930", "0930 h      ", -1, "", 0, false},
        {"QZ2E energy", qz2e, LetterSet::QZ2E, QZ2E_KWH, "1234567.891", "1234567.8    "},
        {"QZ2E energy small", qz2e, LetterSet::QZ2E, QZ2E_KVAH, "12.5", "    12.50    "},
        {"QZ2E energy beyond", qz2e, LetterSet::QZ2E, QZ2E_KVARH, "10000000", "            "},
        {"QZ2E phase", qz2e, LetterSet::QZ2E, QZ2E_L3V, "12.3", "L3   12.3    "},
        {"QZ2E demand", qz2e, LetterSet::QZ2E, QZ2E_DEMAND_SV, "1234.5", "       1234.5"},
        {"QZ2E others", qz2e, LetterSet::QZ2E, QZ2E_Hz, "50.0", "     50.0    "},
        {"QZ3T demand split", qz3t, LetterSet::QZ3T, QZ3T_DEMAND_MONTM, "1230 45.6", "   45.6", QZ3T_DEMAND_MONTM, "1230    "},
        {"QZ3T demand point", qz3t, LetterSet::QZ3T, QZ3T_DEMAND_MONTM, "12.34 5", "     5", QZ3T_DEMAND_MONTM, "12.34    "},
        {"QZ3T demand short", qz3t, LetterSet::QZ3T, QZ3T_DEMAND_PV, "12", "      ", QZ3T_DEMAND_PV, "12    "},
        {"QZ3T alarm", qz3t, LetterSet::QZ3T, QZ3T_S_PLP, "999", "", -1},
        {"QZ3T energy", qz3t, LetterSet::QZ3T, QZ3T_KWH, "4321.09", "4321.09", QZ3T_KWH, "000"},
        {"QZ3T nine digits", qz3t, LetterSet::QZ3T, QZ3T_9WH, "987654321", "654321", QZ3T_9WH, "987"},
        {"QZ3T letters", qz3t, LetterSet::QZ3T, QZ3T_S_SFMT, "oFF", "   oFF"},
    };
    for (const Case& c : cases) {
        // Every row runs online, since offline the cells would be dark whatever the rule.
        const CValueFormatter::Outcome out =
            c.format({QString::fromLatin1(c.value), c.mode, true, c.countHalf, c.blink});
        // The alarm replaces the digits of 999 with a fixed pattern, so this row compares raw
        // codes and leaves its display text empty.
        if (std::string(c.what) == "QZ3T alarm") {
            EXPECT_EQ(out.cells, (std::vector<uint16_t>{0, 0x77, 0x38, 0x77, 0x50, 0x55})) << c.what;
        } else {
            std::vector<uint16_t> expected = cells(c.display, c.letters);
            // Pads with dark cells up to the formatter's own count, so a row may omit trailing
            // blanks. The count itself is checked in the last test.
            expected.resize(out.cells.size(), 0);
            EXPECT_EQ(out.cells, expected) << c.what;
        }
        // An ASSERT leaves the whole test, so rows after a mismatch here are not reported.
        ASSERT_EQ(out.subDisplay.has_value(), c.subMode >= 0) << c.what;
        if (out.subDisplay) {
            EXPECT_EQ(out.subDisplay->mode, c.subMode) << c.what;
            EXPECT_EQ(out.subDisplay->text, QString::fromLatin1(c.subText)) << c.what;
        }
    }
}

TEST(ValueFormatter, FixedPatternsReplaceTheDigits)
{
    const auto format = [](const Formatter& f, int mode, const char* value) {
        return f({QString::fromLatin1(value), mode, true}).cells;
    };
    EXPECT_EQ(format(qz6c, QZ6C_PLS, "999"), (std::vector<uint16_t>{0, 0x77, 0x38, 0x77, 0x50, 0x55}));
    // Only the exact reading 999 brings up the pattern in this mode; its neighbour 998 shows as
    // ordinary digits.
    EXPECT_EQ(format(qz6c, QZ6C_PLS, "998"), cells("   998", LetterSet::None));
    // In the unit mode 3 and 0 each have a pattern of their own, and a number without one, such as
    // 7, leaves all six cells dark.
    EXPECT_EQ(format(qz6c, QZ6C_UNIT, "3"), (std::vector<uint16_t>{0, 0, 0, 0, 0x55, 0x4F}));
    EXPECT_EQ(format(qz6c, QZ6C_UNIT, "0"), (std::vector<uint16_t>{0, 0, 0, 0x39, 0x54, 0x78}));
    EXPECT_EQ(format(qz6c, QZ6C_UNIT, "7"), std::vector<uint16_t>(6, 0));
    // This face has seven cells, so the same six codes stay at the left and a dark cell follows
    // them.
    EXPECT_EQ(format(CValueFormatter::FormatQZ5P, QZ5P_S_PLP, "999"),
              (std::vector<uint16_t>{0, 0x77, 0x38, 0x77, 0x50, 0x55, 0}));
}

TEST(ValueFormatter, QZ5PShowsTheSignInItsFirstCell)
{
    const auto qz5p = [](int mode, const char* value) {
        return CValueFormatter::FormatQZ5P({QString::fromLatin1(value), mode, true});
    };
    // The minus stands in cell 0 whatever the length of the number, while the digits stay
    // right-aligned: for -12.5 they fill cells 4 to 6.
    std::vector<uint16_t> expected = cells("-   12.5", LetterSet::QZ3T);
    EXPECT_EQ(qz5p(QZ5P_PF, "-12.5").cells, expected);
    EXPECT_EQ(qz5p(QZ5P_COUNT, "-42").cells, cells("-    42", LetterSet::QZ3T));
    EXPECT_EQ(qz5p(QZ5P_COUNT, "42").cells, cells("     42", LetterSet::QZ3T));
    // The reading moves to thousands as on the six-cell faces, which leaves the sign cell dark.
    const CValueFormatter::Outcome energy = qz5p(QZ5P_KWH_2, "123456.78");
    EXPECT_EQ(energy.cells, cells("  123.45", LetterSet::QZ3T));
    // Must be an ASSERT, because the next check dereferences the optional.
    ASSERT_TRUE(energy.subDisplay);
    EXPECT_EQ(energy.subDisplay->mode, QZ5P_KWH_2);
    const CValueFormatter::Outcome nine = qz5p(QZ5P_9WH_1, "123456789");
    EXPECT_EQ(nine.cells, cells(" 456789", LetterSet::QZ3T));
    EXPECT_EQ(nine.subDisplay->text, "123");
}

// Offline every cell is dark and the sub-display is left alone, whatever the
// reading; and no text, however odd, upsets a formatter.
TEST(ValueFormatter, AnyTextAndModeGiveCellsOfTheFaceAndOfflineAllDark)
{
    // Pairs each formatter with the number of cells its face has; a result of another size would
    // not fit the display.
    const std::pair<Formatter, size_t> faces[] = {
        {qz6c, 6}, {qz6d, 6}, {qz9h, 8}, {qz2e, 12}, {qz3t, 6}, {CValueFormatter::FormatQZ5P, 7}};
    // Covers empty and blank text, lone and repeated points, numbers beyond the range of a double,
    // and characters outside Latin-1.
    const QString texts[] = {"", "-", ".", "..", "1.2.3.4", "abc", "-.-", QString(5000, u'9'),
                             "9" + QString(400, u'0') + ".5", "1e400", "\u00e9\u4e2d", "   ", "-0", "D12.3 4"};
    // Mixes small mode numbers with values around 1000 and 1100 and both ends of int, so unknown
    // modes have to be handled too.
    const int modes[] = {INT_MIN, -1, 0, 1, 2, 3, 7, 8, 17, 18, 24, 28, 29, 33, 37, 60, 999, 1000, 1001,
                         1008, 1099, 1100, INT_MAX};
    // Runs 6 faces with 14 texts and 23 modes, which makes 1932 combinations, each online and
    // offline.
    for (const auto& [format, count] : faces) {
        for (const QString& text : texts) {
            for (const int mode : modes) {
                EXPECT_EQ(format({text, mode, true}).cells.size(), count);
                const CValueFormatter::Outcome offline = format({text, mode, false});
                EXPECT_EQ(offline.cells, std::vector<uint16_t>(count, 0));
                EXPECT_FALSE(offline.subDisplay);
            }
        }
    }
}
