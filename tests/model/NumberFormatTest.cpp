/*
 * Pins down the conversions between numbers and display or protocol text, including input that is
 * malformed or out of range. The functions are called without shared state, so each table row
 * stands alone.
 */
#include "model/NumberFormat.h"

#include <gtest/gtest.h>

struct TruncatedCase { double value; int decimals; const char* text; };

TEST(NumberFormat, FormatTruncatedCutsTowardZeroAfterTheNudge)
{
    // The nudge is small: at two decimals 99.9999 still reaches 100.00, but 99.99989 is cut to
    // 99.99. Cutting goes toward zero, so -12.3456 gives -12.345, and a result of zero loses its
    // minus sign.
    const TruncatedCase cases[] = {
        {1.2399999, 2, "1.24"}, {2.995, 2, "2.99"},   {2.999, 0, "3"},
        {2.5, 0, "2"},          {-1.005, 2, "-1.00"}, {-0.004, 2, "0.00"},
        {0.0, 3, "0.000"},      {99.9999, 2, "100.00"}, {99.99989, 2, "99.99"},
        {-12.3456, 3, "-12.345"}, {123456789.0, 1, "123456789.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTruncated(c.value, c.decimals), QString(c.text)) << c.value << " / " << c.decimals;
}

TEST(NumberFormat, FormatTruncatedSurvivesValuesBeyondA64BitInteger)
{
    // 1e30 prints the exact value of the nearest double. The next line shows that a request for 40
    // decimals is capped.
    EXPECT_EQ(FormatTruncated(1e30, 0), QString("1000000000000000019884624838656"));
    EXPECT_EQ(FormatTruncated(5.0, 40), QString("5.000000000000000"));
}

struct RangeCase { const char* value; const char* max; const char* min; bool clamp; const char* text; };

TEST(NumberFormat, FormatInRangeChecksClampsAndTakesDecimalsFromTheMaximum)
{
    // "99.99" as maximum means two decimals. Blank text stays blank even with clamp, and text that
    // is no number counts as 0.
    const RangeCase cases[] = {
        {"  12.345 ", "99.99", "0", false, "12.34"},
        {"", "99.99", "0", false, ""},
        {"   ", "99.99", "0", true, ""},
        {"150", "99.99", "0", true, "99.99"},
        {"150", "99.99", "0", false, ""},
        {"-5", "100", "1", true, "1"},
        {"-5", "100", "1", false, ""},
        {"abc", "10", "0", false, "0"},
        {"inf", "10", "0", false, "0"},
        {"nan", "10", "0", false, "0"},
        {"0x1A", "10", "0", false, "0"},
        {"1e1", "99.9", "0", false, "10.0"},
        {"7zz", "9.999", "0.5", false, "7.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatInRange(c.value, c.max, c.min, c.clamp), QString(c.text)) << c.value;
}

struct HexCase { const char* text; bool signedValue; int32_t value; };

TEST(NumberFormat, HexToIntReadsFieldsLikeA32BitStrtoul)
{
    // Only four-digit fields are sign-extended from 16 bits: "FFFF" is -1, but "00FFFF" is 65535.
    // More than 32 bits saturates to FFFFFFFF, read as -1.
    const HexCase cases[] = {
        {"FFFF", true, -1},          {"FFFF", false, 65535},   {"8000", true, -32768},
        {"7FFF", true, 32767},       {"0000FFFF", true, 65535}, {"FFFFFFFF", true, -1},
        {"00FFFF", true, 65535},     {"", false, 0},           {"zz", true, 0},
        {"  1a", false, 26},         {"0x10", false, 16},      {"0xg", false, 0},
        {"-1", false, -1},           {"12G4", false, 0x12},    {"123456789", false, -1},
        {"1234", true, 0x1234},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexToInt(c.text, c.signedValue), c.value) << c.text;
}

TEST(NumberFormat, DaysInMonthFollowsTheGregorianLeapRule)
{
    EXPECT_EQ(DaysInMonth(2, 2024), 29);
    EXPECT_EQ(DaysInMonth(2, 2000), 29);
    EXPECT_EQ(DaysInMonth(2, 2100), 28);
    EXPECT_EQ(DaysInMonth(2, 1900), 28);
    // Month 13 gets the length of February.
    EXPECT_EQ(DaysInMonth(13, 2023), 28);
    EXPECT_EQ(DaysInMonth(13, 2024), 29);
    EXPECT_EQ(DaysInMonth(4, 2023), 30);
    EXPECT_EQ(DaysInMonth(12, 2023), 31);
}
