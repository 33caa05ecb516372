/*
 * Checks number formatting and parsing that must not depend on the user's locale. Formatting is
 * compared with the text printf gives in the C locale. Parsing reads the longest leading number,
 * ignores what follows, and gives zero when there is none. Values out of range are clamped for int
 * and become infinity or zero for double.
 */
#include "platform/CLocaleNumber.h"

#include <gtest/gtest.h>

#include <limits>

TEST(LocaleNumber, FormatsAsPrintfDoesInTheCLocale)
{
    // 1234567.125 and 2.5 are exact ties in binary and round to the even digit, giving .12 and 2.
    // Negative decimals count as none.
    const struct { double value; int decimals; const char* text; } fixed[] = {
        {1.0, 6, "1.000000"}, {-0.5, 6, "-0.500000"}, {1234567.125, 2, "1234567.12"},
        {2.5, 0, "2"},        {0.1, 1, "0.1"},        {1e20, 6, "100000000000000000000.000000"},
        {1.0, -4, "1"},       {std::numeric_limits<double>::infinity(), 6, "inf"},
    };
    for (const auto& c : fixed)
        EXPECT_EQ(FormatFixed(c.value, c.decimals), QString(c.text)) << c.value;
    EXPECT_EQ(FormatFixed(0.25), "0.250000");
    // The 2 stands for the characters "1."; the decimals asked for are capped at
    // kMaxFixedDecimals.
    EXPECT_EQ(FormatFixed(1.5, 99).size(), 2 + kMaxFixedDecimals);
    EXPECT_EQ(FormatDecimal(-42), "-42");
    EXPECT_EQ(FormatDecimal(1234567), "1234567");
}

TEST(LocaleNumber, ParseLeadingIntReadsSignAndDigitsUpToTheFirstOther)
{
    // Blanks may come before the sign but not between sign and digits. The smallest int is written
    // as a subtraction because 2147483648 does not fit an int literal.
    const struct { const char* text; int value; } cases[] = {
        {"55zz", 55},        {"abc", 0},          {"", 0},
        {"  -12", -12},      {"+7", 7},           {"-", 0},
        {"1.9", 1},          {"0x10", 0},         {"- 5", 0},
        {"2147483647", 2147483647},               {"2147483648", 2147483647},
        {"-2147483648", -2147483647 - 1},         {"-99999999999999999999", -2147483647 - 1},
        {"000000000000000000000012", 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLeadingInt(c.text), c.value) << c.text;
}

TEST(LocaleNumber, ParseLeadingDoubleTakesOnlyThePointAsDecimalSeparator)
{
    EXPECT_DOUBLE_EQ(ParseLeadingDouble("1.500000"), 1.5);
    EXPECT_DOUBLE_EQ(ParseLeadingDouble("1,5"), 1.0);
    EXPECT_DOUBLE_EQ(ParseLeadingDouble("abc"), 0.0);
}

TEST(LocaleNumber, ParseLeadingDoubleBeyondTheRangeGivesInfinityOrZeroByMagnitude)
{
    // This is 1e-401, and hugeInteger is 1e400. The written exponent has to be combined with the
    // digits before the range is judged: tinyFraction with e500 is 1e99, an ordinary double, while
    // with e900 it is 1e499 and infinite.
    const QString tinyFraction = "0." + QString(400, u'0') + "1";
    const QString hugeInteger = "1" + QString(400, u'0');
    const struct { QString text; double value; } cases[] = {
        {tinyFraction, 0.0},
        {"-" + tinyFraction, -0.0},
        {hugeInteger, std::numeric_limits<double>::infinity()},
        {"-" + hugeInteger, -std::numeric_limits<double>::infinity()},
        {"1e-400", 0.0},
        {"1e400", std::numeric_limits<double>::infinity()},
        {tinyFraction + "e900", std::numeric_limits<double>::infinity()},
        {tinyFraction + "e500", 1e99},
        {hugeInteger + "e-900", 0.0},
        {"5e99999999999999999999", std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLeadingDouble(c.text), c.value) << c.text.toStdString();
}
