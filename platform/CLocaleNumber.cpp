#include "platform/CLocaleNumber.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <limits>

namespace {

// Enough for the widest double in fixed notation (309 digits) plus the
// sign, the point and the most decimals we allow.
constexpr size_t kFixedBufferSize = 400;

bool isCSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Whether a decimal number text ("-12.5e7", "0.0001") is at least one in
// magnitude: the power of ten of its first significant digit, exponent
// included, is not negative. Only its sign matters, so a huge exponent is
// clamped rather than allowed to overflow.
bool IsBeyondOne(const QByteArray& number)
{
    const qsizetype exponentAt = number.indexOf('e');
    const QByteArray mantissa = exponentAt < 0 ? number : number.left(exponentAt);
    const qsizetype pointAt = mantissa.contains('.') ? mantissa.indexOf('.') : mantissa.size();
    long long order = LLONG_MIN;
    for (qsizetype i = 0; i < mantissa.size(); ++i) {
        if (mantissa[i] >= '1' && mantissa[i] <= '9') {
            order = i < pointAt ? pointAt - i - 1 : pointAt - i;
            break;
        }
    }
    if (order == LLONG_MIN)
        return false;
    if (exponentAt >= 0) {
        constexpr long long kExponentClamp = 1'000'000;
        long long exponent = 0;
        bool negativeExponent = false;
        for (qsizetype i = exponentAt + 1; i < number.size(); ++i) {
            if (number[i] == '-')
                negativeExponent = true;
            else if (number[i] >= '0' && number[i] <= '9')
                exponent = std::min(exponent * 10 + (number[i] - '0'), kExponentClamp);
        }
        order += negativeExponent ? -exponent : exponent;
    }
    return order >= 0;
}

} // namespace

QString FormatDecimal(long long value)
{
    return QString::number(value);
}

QString FormatFixed(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, kMaxFixedDecimals);
    std::array<char, kFixedBufferSize> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer.data(), qsizetype(result.ptr - buffer.data()));
}

NumberStart FindNumberStart(const QString& text)
{
    NumberStart start;
    qsizetype& i = start.digits;
    const qsizetype n = text.size();
    while (i < n && isCSpace(text[i]))
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        start.negative = text[i] == u'-';
        ++i;
    }
    return start;
}

int ParseLeadingInt(const QString& text)
{
    const auto [first, negative] = FindNumberStart(text);
    qsizetype i = first;
    const qsizetype n = text.size();
    // Accumulate the magnitude with room for INT_MIN, stopping once it is
    // beyond either bound so that long digit runs cannot overflow.
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (; i < n && isDigit(text[i]); ++i) {
        magnitude = magnitude * 10 + (text[i].unicode() - u'0');
        if (magnitude > kLimit)
            magnitude = kLimit + 1;
    }
    if (negative)
        return magnitude >= kLimit ? INT_MIN : int(-magnitude);
    return magnitude >= kLimit ? INT_MAX : int(magnitude);
}

double ParseLeadingDouble(const QString& text)
{
    const auto [first, negative] = FindNumberStart(text);
    qsizetype i = first;
    const qsizetype n = text.size();
    QByteArray number = negative ? "-" : "";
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
    if (mantissaDigits == 0)
        return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        QByteArray exponent = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent += char(text[j++].unicode());
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                exponent += char(text[j++].unicode());
            number += exponent;
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(number.constData(), number.constData() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // strtod's answer to a number beyond the range: infinity or zero.
        value = IsBeyondOne(number) ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative)
            value = -value;
    }
    return value;
}
