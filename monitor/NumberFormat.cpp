/*
 * Turns numeric text into numbers and back for display, cutting surplus decimals instead of
 * rounding them. FormatInRange chains the main pieces: it parses a value and its limits with
 * ParseLeadingDouble, applies the limits and prints through FormatTruncated. The parsers read as
 * far as the text makes sense and ignore the rest, so unreadable input gives 0 and not an error.
 * All functions are stateless.
 */
#include "monitor/NumberFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Bounds the power of ten in FormatTruncated to 10^16, which fits an int64_t; powerOfTen itself
// does not check for overflow.
constexpr int kMaxDecimals = 15;

int64_t powerOfTen(int exponent)
{
    int64_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

QString fixedText(double value, int decimals)
{
    // The largest double has 309 digits before the point; with a sign, a point and 15 decimals it
    // still fits.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer.data(), int(result.ptr - buffer.data()));
}

bool isCSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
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
    int i = 0;
    const int n = int(text.size());
    while (i < n && isCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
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
        // The 64-bit value cannot overflow here, because it is held at 32 bits after each digit.
        value = value * 16 + uint64_t(digit);
        if (value > 0xFFFFFFFFull) {
            overflow = true;
            value = 0xFFFFFFFFull;
        }
    }
    // Overflow wins over a minus sign, so a negative number that is too long also gives FFFFFFFF.
    if (overflow)
        return 0xFFFFFFFFu;
    const auto v = uint32_t(value);
    // Negation wraps modulo 2^32: "-1" becomes FFFFFFFF.
    return negative ? uint32_t(0u - v) : v;
}

} // namespace

QString FormatTruncated(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > kMaxDecimals)
        decimals = kMaxDecimals;
    // Infinity and NaN must leave before the integer conversion below, which is undefined for
    // them.
    if (!std::isfinite(value))
        return fixedText(value, decimals);

    // The nudge is a hundredth of the last digit shown. It lifts a value stored just below its
    // decimal form over the step, so that truncation does not lose a whole digit. With 2 decimals,
    // 1.999 becomes 1.9991, scales to 199.91, is cut to 199 and prints as 1.99.
    const double nudge = std::pow(10.0, -(decimals + 2));
    value += value < 0 ? -nudge : nudge;
    const int64_t m = powerOfTen(decimals + 1);
    const double scaled = (value * double(m)) / 10.0;
    // Truncating on an integer drops the sign of a value that rounds to zero,
    // so -0.004 prints as 0.00 rather than -0.00.
    constexpr double kInt64Limit = 9.2e18;
    // Just below 2^63, where the cast to int64_t would be undefined; larger values are truncated
    // as doubles.
    if (std::fabs(scaled) >= kInt64Limit)
        return fixedText(std::trunc(scaled) / double(m / 10), decimals);
    const auto truncated = int64_t(scaled);
    return fixedText(double(truncated) / double(m / 10), decimals);
}

double ParseLeadingDouble(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && isCSpace(text[i]))
        ++i;
    // The number is copied in the form std::from_chars accepts: it takes no leading blanks and no
    // plus sign, so both are dropped here.
    QByteArray number;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            number += '-';
        ++i;
    }
    int mantissaDigits = 0;
    while (i < n && isDigit(text[i])) {
        number += char(text[i++].unicode());
        ++mantissaDigits;
    }
    if (i < n && text[i] == u'.') {
        number += '.';
        ++i;
        while (i < n && isDigit(text[i])) {
            number += char(text[i++].unicode());
            ++mantissaDigits;
        }
    }
    // A lone sign or point is no number. Both "5." and ".5" have a digit and pass.
    if (mantissaDigits == 0)
        return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        int j = i + 1;
        QByteArray exponent = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent += char(text[j++].unicode());
        // An exponent counts only with a digit after it: "12e+" reads as 12.
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                exponent += char(text[j++].unicode());
            number += exponent;
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(number.constData(), number.constData() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // strtod's answer to an exponent beyond the range: infinity or zero.
        const bool negative = number.startsWith('-');
        const int e = number.indexOf('e');
        const bool tooSmall = e >= 0 && number.at(e + 1) == '-';
        value = tooSmall ? 0.0 : std::numeric_limits<double>::infinity();
        if (negative)
            value = -value;
    }
    return value;
}

QString FormatInRange(QString value, QString maximum, QString minimum, bool clamp)
{
    int begin = 0;
    int end = int(value.size());
    while (begin < end && value[begin] == u' ')
        ++begin;
    while (end > begin && value[end - 1] == u' ')
        --end;
    // Blank text stays blank; parsing it would show a 0 that nobody entered.
    if (begin == end)
        return QString();

    double number = ParseLeadingDouble(value.mid(begin, end - begin));
    const double low = ParseLeadingDouble(minimum);
    const double high = ParseLeadingDouble(maximum);
    // The lower limit is applied first and the upper one to its result. For "120.5" with limits
    // "0.0" and "100.0", clamping gives "100.0"; without clamping the result is empty.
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
    // The maximum's text also sets the precision: "99.9" asks for one decimal, so "12.39" prints
    // as 12.3, and "100" asks for none.
    const auto point = maximum.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(maximum.size() - point - 1);
    return FormatTruncated(number, decimals);
}

int32_t HexToInt(QString text, bool signedValue)
{
    const uint32_t v = parseHex32(text);
    // The length of the text, not its value, marks a 16-bit word: "FFFE" gives -2, but "0FFFE"
    // gives 65534.
    if (signedValue && text.size() == 4) {
        const uint32_t word = v & 0xFFFFu;
        return (word & 0x8000u) ? int32_t(word) - 65536 : int32_t(word);
    }
    // Eight digits use the full 32-bit pattern, so "FFFFFFFE" is -2 even when signedValue is
    // false.
    return int32_t(v);
}

int DaysInMonth(int month, int year)
{
    switch (month) {
    case 4: case 6: case 9: case 11:
        return 30;
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    default: {
        // Century years are leap years only when divisible by 400: February has 28 days in 1900
        // and 29 in 2000.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    }
}
