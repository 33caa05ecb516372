/*
 * Converts between a control's state and the map of properties a host saves. One key table drives
 * both directions: Read goes through it in order, converts what it finds and falls back to the
 * default, while Write leaves out the values that equal the default. The two rely on the same
 * defaults, so changing one also changes what an already saved map without that key loads as.
 * Failed conversions travel as invalid QVariants.
 */
#include "controls/frontpanel/CSavedProperties.h"

#include "controls/frontpanel/CMeterState.h"

#include <QHash>

#include <limits>

namespace {

using Kind = CSavedProperties::Kind;

// The order matters twice: Read returns its entries in it, and Write pairs its values with the
// keys by position.
constexpr std::array<CSavedProperties::Key, 12> kKeys = {{
    {"Online", "Online", Kind::Boolean, 0, nullptr},
    {"VELTRAType", "VeltraType", Kind::Int32, 0, nullptr},
    {"QZ6CMode", "QZ6CMode", Kind::Int32, 7, nullptr},
    {"QZ6DMode", "QZ6DMode", Kind::Int32, 4, nullptr},
    {"QZ9HMode", "QZ9HMode", Kind::Int32, 1, nullptr},
    {"QZ2EMode", "QZ2EMode", Kind::Int32, 1, nullptr},
    {"QZ3TMode", "QZ3TMode", Kind::Int32, 1, nullptr},
    {"Value", "Value", Kind::Text, 0, "0"},
    {"ButtonEnabled", "ButtonEnabled", Kind::Int16, 63, nullptr},
    {"Unit", "Unit", Kind::Int16, 0, nullptr},
    {"UnitNo", "UnitNo", Kind::Int16, 0, nullptr},
    {"NotRedraw", "NotRedraw", Kind::Boolean, 0, nullptr},
}};

QVariant defaultValue(const CSavedProperties::Key& key)
{
    switch (key.kind) {
    case Kind::Boolean: return QVariant(key.defaultNumber != 0);
    case Kind::Text: return QVariant(QString::fromLatin1(key.defaultText));
    case Kind::Int32:
    case Kind::Int16: return QVariant(key.defaultNumber);
    }
    return {};
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Gives an int for both integer kinds, the type the defaults have, or an invalid value. A Bool is
// not taken as a number here and is refused.
QVariant toInteger(const QVariant& value, long long low, long long high)
{
    if (!isNumber(value) && value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray)
        return {};
    bool ok = false;
    long long n = 0;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        // Written as a negated test so that NaN fails too, and done before rounding so that
        // qRound64 gets a number it can hold. For Int16 this refuses 32767.4, although it would
        // round to 32767.
        if (!(d >= double(low) && d <= double(high)))
            return {};
        n = qRound64(d);
        ok = true;
    } else {
        // Whole numbers also go through text, so an unsigned value too large for long long fails
        // instead of wrapping. Text with a fraction, such as "12.5", fails as well.
        n = value.toString().trimmed().toLongLong(&ok);
    }
    if (!ok || n < low || n > high)
        return {};
    return QVariant(int(n));
}

QVariant toBoolean(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value;
    if (isNumber(value))
        return QVariant(value.toDouble() != 0.0);
    // Text may be true or false in either case, or a whole number, where "2" counts as true. Other
    // text, including empty text, is invalid and leads to the default in Read.
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QString text = value.toString().trimmed();
        if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
            return QVariant(true);
        if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
            return QVariant(false);
        bool ok = false;
        const long long n = text.toLongLong(&ok);
        if (ok)
            return QVariant(n != 0);
    }
    return {};
}

} // namespace

const std::array<CSavedProperties::Key, 12>& CSavedProperties::Keys() { return kKeys; }

QVariant CSavedProperties::Convert(Kind kind, const QVariant& value)
{
    switch (kind) {
    case Kind::Boolean: return toBoolean(value);
    case Kind::Int32: return toInteger(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    case Kind::Int16: return toInteger(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
    // Numbers and booleans are accepted as text, since a host may have saved a value such as 12 as
    // a number.
    case Kind::Text:
        if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray || isNumber(value)
            || value.typeId() == QMetaType::Bool)
            return QVariant(value.toString());
        return {};
    }
    return {};
}

std::vector<CSavedProperties::Entry> CSavedProperties::Read(const QVariantMap& saved)
{
    QHash<QString, QVariant> byLowerKey;
    // When two keys differ only in case, the first in the map's sorted order wins: "Online" sorts
    // before "online" and is the one kept.
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        if (!byLowerKey.contains(it.key().toLower()))
            byLowerKey.insert(it.key().toLower(), it.value());
    std::vector<Entry> entries;
    for (const Key& key : kKeys) {
        const auto found = byLowerKey.constFind(QString::fromLatin1(key.name).toLower());
        QVariant value = found == byLowerKey.cend() ? QVariant() : Convert(key.kind, *found);
        // The key pointer refers to the static table, so entries stay valid after the saved map is
        // gone.
        entries.push_back({&key, value.isValid() ? value : defaultValue(key)});
    }
    return entries;
}

QVariantMap CSavedProperties::Write(const CMeterState& state)
{
    // Must follow the order of kKeys exactly, as the loop below matches the two by index; a
    // swapped pair would be saved under the wrong names.
    const std::array<QVariant, 12> values = {
        QVariant(state.Online),        QVariant(state.VeltraType), QVariant(state.QZ6CMode),
        QVariant(state.QZ6DMode),      QVariant(state.QZ9HMode),   QVariant(state.QZ2EMode),
        QVariant(state.QZ3TMode),      QVariant(state.Value),      QVariant(int(state.ButtonEnabled)),
        QVariant(int(state.Unit)),     QVariant(int(state.UnitNo)), QVariant(state.NotRedraw),
    };
    QVariantMap saved;
    for (size_t i = 0; i < kKeys.size(); ++i)
        if (values[i] != defaultValue(kKeys[i]))
            saved.insert(QString::fromLatin1(kKeys[i].name), values[i]);
    return saved;
}
