/*
 * Converts loosely typed variants by sorting them into booleans, integers, floating values and
 * texts, each with its own path. Integer results all go through ToInteger, which ToI4 and ToColor
 * call with their own limits, while doubles share one helper that rounds before it checks the
 * range. A value that does not fit or does not parse comes back as nullopt, never clamped, so
 * callers must test the result before using it.
 */
#include "controls/chart/CDispatchValue.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

constexpr int kVariantTrue = -1;

bool isNumeric(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant& value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

std::optional<double> textToDouble(const QString& text)
{
    bool ok = false;
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// Halves round to the even neighbour, as automation rounds.
std::optional<long long> roundedInteger(double d, long long low, long long high)
{
    // NaN compares false with both limits, so it would pass the range check below and reach the
    // cast.
    if (!std::isfinite(d))
        return std::nullopt;
    const double rounded = std::nearbyint(d);
    // The check comes after rounding: with the int32 maximum as limit, 2147483647.4 still fits,
    // but 2147483647.5 becomes 2147483648 and is refused.
    if (rounded < double(low) || rounded > double(high))
        return std::nullopt;
    return static_cast<long long>(rounded);
}

} // namespace

std::optional<long long> CDispatchValue::ToInteger(const QVariant& value, long long low, long long high)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? kVariantTrue : 0;
    if (isFloating(value))
        return roundedInteger(value.toDouble(), low, high);
    if (isNumeric(value)) {
        if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong) {
            const qulonglong u = value.toULongLong();
            // Must be tested while still unsigned; as a signed value the largest 64-bit number
            // would turn into -1 and look in range.
            if (u > qulonglong(std::numeric_limits<long long>::max()))
                return std::nullopt;
        }
        const long long n = value.toLongLong();
        return n >= low && n <= high ? std::optional<long long>(n) : std::nullopt;
    }
    if (!isText(value))
        return std::nullopt;
    const QString text = value.toString().trimmed();
    bool ok = false;
    // Whole numbers are parsed as integers first, since a double is exact only up to 2^53. Texts
    // such as "2.5" or "1e3" fail here and take the floating path below, giving 2 and 1000.
    const long long n = text.toLongLong(&ok, 10);
    if (ok)
        return n >= low && n <= high ? std::optional<long long>(n) : std::nullopt;
    const std::optional<double> d = textToDouble(text);
    return d ? roundedInteger(*d, low, high) : std::nullopt;
}

std::optional<int32_t> CDispatchValue::ToI4(const QVariant& value)
{
    const std::optional<long long> n =
        ToInteger(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return n ? std::optional<int32_t>(int32_t(*n)) : std::nullopt;
}

std::optional<double> CDispatchValue::ToR8(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? double(kVariantTrue) : 0.0;
    if (isFloating(value) || isNumeric(value))
        return value.toDouble();
    if (isText(value))
        return textToDouble(value.toString());
    return std::nullopt;
}

std::optional<QString> CDispatchValue::ToText(const QVariant& value)
{
    if (isText(value))
        return value.toString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (isNumeric(value))
        return QString::number(value.toLongLong());
    // Writes the shortest digits that read back as the same double, with a decimal point in any
    // locale.
    if (isFloating(value))
        return QLocale::c().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return std::nullopt;
}

std::optional<uint32_t> CDispatchValue::ToColor(const QVariant& value)
{
    if (isText(value)) {
        const QString text = value.toString().trimmed();
        // The decimal parser below does not know this prefix, so a text that has it is settled
        // here, converted or refused.
        if (text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
            bool ok = false;
            const qulonglong n = text.mid(2).toULongLong(&ok, 16);
            if (!ok || n > std::numeric_limits<uint32_t>::max())
                return std::nullopt;
            return uint32_t(n);
        }
    }
    // The span covers signed and unsigned 32-bit notations: -2147483633 and 2147483663 both end as
    // 0x8000000F.
    const std::optional<long long> n =
        ToInteger(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max());
    return n ? std::optional<uint32_t>(uint32_t(*n)) : std::nullopt;
}

std::optional<QFont> CDispatchValue::ToFont(const QVariant& value)
{
    if (value.typeId() == QMetaType::QFont)
        return value.value<QFont>();
    return std::nullopt;
}
