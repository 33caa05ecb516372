/*
 * Turns measured values into text and hexadecimal text into numbers, and gives the length of a
 * month. FormatInRange parses and checks a typed value against its limits, then passes it to
 * FormatTruncated, which cuts surplus decimals instead of rounding them. HexToInt adds the sign
 * handling to what parseHex32 reads.
 */
#include "model/NumberFormat.h"

#include <cmath>

namespace {

// Keeps powerOfTen(decimals + 1) at 10^16 or less, well within 64 bits.
constexpr int kMaxDecimals = 15;

int64_t powerOfTen(int exponent)
{
    int64_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int hexDigitValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - '0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

// strtoul(text, 16) with a 32-bit unsigned long, as the meter software saw it.
uint32_t parseHex32(const QString& text)
{
    const auto [first, negative] = FindNumberStart(text);
    auto i = first;
    const auto n = text.size();
    // "0x" counts as a prefix only when a digit follows, as strtoul has it.
    if (i + 2 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')
        && hexDigitValue(text[i + 2]) >= 0)
        i += 2;
    uint64_t value = 0;
    bool overflow = false;
    for (; i < n; ++i) {
        const int digit = hexDigitValue(text[i]);
        if (digit < 0)
            break;
        value = value * 16 + uint64_t(digit);
        // Holding the value at the limit keeps further digits from overflowing the 64-bit sum.
        if (value > 0xFFFFFFFFull) {
            overflow = true;
            value = 0xFFFFFFFFull;
        }
    }
    if (overflow)
        return 0xFFFFFFFFu;
    const auto v = uint32_t(value);
    // A minus sign wraps as in strtoul: "-1" gives 0xFFFFFFFF.
    return negative ? uint32_t(0u - v) : v;
}

} // namespace

QString FormatTruncated(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > kMaxDecimals)
        decimals = kMaxDecimals;
    if (!std::isfinite(value))
        return FormatFixed(value, decimals);

    // Lifts values that binary storage leaves just short of a digit: 0.29 × 100 is 28.999…, but
    // with the nudge of 0.0001 it is 29.01 and prints as 0.29. 1.999 still becomes 1.99.
    const double nudge = std::pow(10.0, -(decimals + 2));
    value += value < 0 ? -nudge : nudge;
    const int64_t m = powerOfTen(decimals + 1);
    const double scaled = (value * double(m)) / 10.0;
    // Truncating on an integer drops the sign of a value that rounds to zero,
    // so -0.004 prints as 0.00 rather than -0.00.
    constexpr double kInt64Limit = 9.2e18;
    // Beyond this size the cast to int64_t would be undefined, so the cut is made in floating
    // point.
    if (std::fabs(scaled) >= kInt64Limit)
        return FormatFixed(std::trunc(scaled) / double(m / 10), decimals);
    const auto truncated = int64_t(scaled);
    return FormatFixed(double(truncated) / double(m / 10), decimals);
}

QString FormatInRange(QString value, QString maximum, QString minimum, bool clamp)
{
    int begin = 0;
    int end = int(value.size());
    while (begin < end && value[begin] == u' ')
        ++begin;
    while (end > begin && value[end - 1] == u' ')
        --end;
    // Blank input stays empty even when clamping is asked for.
    if (begin == end)
        return QString();

    double number = ParseLeadingDouble(value.mid(begin, end - begin));
    const double low = ParseLeadingDouble(minimum);
    const double high = ParseLeadingDouble(maximum);
    if (low > number) {
        if (!clamp)
            return QString();
        number = low;
    }
    if (high < number) {
        if (!clamp)
            return QString();
        number = high;
    }
    // The maximum also sets the precision: "500.00" gives two decimals, "500" none.
    const auto point = maximum.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(maximum.size() - point - 1);
    return FormatTruncated(number, decimals);
}

int32_t HexToInt(QString text, bool signedValue)
{
    const uint32_t v = parseHex32(text);
    // Only a text of exactly four characters is a signed word: "FFFE" is 65534 and becomes -2.
    if (signedValue && text.size() == 4) {
        const uint32_t word = v & 0xFFFFu;
        return (word & 0x8000u) ? int32_t(word) - 65536 : int32_t(word);
    }
    return int32_t(v);
}

int DaysInMonth(int month, int year)
{
    switch (month) {
    case 4: case 6: case 9: case 11:
        return 30;
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    // February, and also any number outside 1..12. 1900 gives 28 days, 2000 and 2024 give 29.
    default: {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    }
}
