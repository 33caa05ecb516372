/*
 * Parses the value texts of setting items without regard to the user's locale. Split checks the
 * form of a number and cuts it into sign, whole part and fraction; IsPlainDecimal, ScaledValue and
 * PlainDecimalValue all rest on it. LeadingNumber works alone and accepts text after the digits.
 */
#include "settings/SettingValueText.h"

#include <limits>

namespace {

constexpr int kMaxDecimals = 9;

// The views point into the caller's text, which must outlive them.
struct Parts {
    bool negative = false;
    QStringView whole;
    QStringView fraction;
};

// True for an empty part, so "5." and ".5" pass; Split itself refuses a text with both parts
// empty.
bool AllDigits(QStringView text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

std::optional<Parts> Split(QStringView text)
{
    text = text.trimmed();
    Parts parts;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        parts.negative = text.front() == u'-';
        text = text.mid(1);
    }
    // Splits at the first point; a second one falls into the fraction and fails AllDigits.
    const qsizetype point = text.indexOf(u'.');
    parts.whole = point < 0 ? text : text.left(point);
    parts.fraction = point < 0 ? QStringView() : text.mid(point + 1);
    if (parts.whole.isEmpty() && parts.fraction.isEmpty())
        return std::nullopt;
    if (!AllDigits(parts.whole) || !AllDigits(parts.fraction))
        return std::nullopt;
    return parts;
}

}  // namespace

bool IsPlainDecimal(QStringView text)
{
    return Split(text).has_value();
}

std::optional<std::int32_t> ScaledValue(QStringView text, int decimals)
{
    const std::optional<Parts> parts = Split(text);
    if (!parts || decimals < 0 || decimals > kMaxDecimals)
        return std::nullopt;
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    const auto append = [&value](QChar digit) {
        value = value * 10 + (digit.unicode() - u'0');
        // Checked after every digit, so the 64-bit value cannot overflow however long the text is.
        return value <= kLimit;
    };
    for (const QChar c : parts->whole)
        if (!append(c))
            return std::nullopt;
    // Missing decimals are filled with zeros and extra ones are not read: with two decimals,
    // "-1.239" gives -123.
    for (int i = 0; i < decimals; ++i)
        if (!append(i < parts->fraction.size() ? parts->fraction[i] : QChar(u'0')))
            return std::nullopt;
    return static_cast<std::int32_t>(parts->negative ? -value : value);
}

std::optional<double> PlainDecimalValue(QStringView text)
{
    if (!IsPlainDecimal(text))
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);  // QStringView::toDouble reads the C locale
    return ok ? std::optional<double>(value) : std::nullopt;
}

// "12 A" gives 12, and "-5" gives 0 because a sign is no digit.
int LeadingNumber(QStringView text)
{
    constexpr int kMostDigits = 9;
    int value = 0;
    int digits = 0;
    for (const QChar c : text.trimmed()) {
        if (c < u'0' || c > u'9' || digits == kMostDigits)
            break;
        value = value * 10 + (c.unicode() - u'0');
        ++digits;
    }
    return value;
}
