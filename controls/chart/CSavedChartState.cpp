/*
 * Turns a host's property map into a State and back. Read first indexes the map by normalised key,
 * then converts each value, leaving a member empty when its key gives nothing usable; the caller
 * fills in those defaults. Write puts out the members that are set, with fonts as text that fontOf
 * can take back through CChartFonts.
 */
#include "controls/chart/CSavedChartState.h"

#include "controls/chart/CChartFonts.h"
#include "controls/chart/CDispatchValue.h"

#include <QHash>

#include <limits>

namespace {

// Keys compare without regard to case or to a leading underscore, which
// the resource scripts' key names cannot begin with.
QString normalKey(const QString& key) { return (key.startsWith(u'_') ? key.mid(1) : key).toLower(); }

// When two keys normalise alike, the first in the map's sorted order wins: "Version" sorts before
// "_Version", so its value is the one kept.
QHash<QString, QVariant> byNormalKey(const QVariantMap& saved)
{
    QHash<QString, QVariant> keys;
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        if (!keys.contains(normalKey(it.key())))
            keys.insert(normalKey(it.key()), it.value());
    return keys;
}

QVariant valueOf(const QHash<QString, QVariant>& keys, const char* key)
{
    return keys.value(normalKey(QString::fromLatin1(key)));
}

// A value that is no integer from 0 to 4294967295 gets a second try as a colour, whose number is
// then used as it stands.
std::optional<uint32_t> unsignedOf(const QVariant& value)
{
    const std::optional<long long> n = CDispatchValue::ToInteger(value, 0, std::numeric_limits<uint32_t>::max());
    if (n)
        return uint32_t(*n);
    return CDispatchValue::ToColor(value);
}

// Only a string is parsed as a font description; a number or other type gives no font.
std::optional<QFont> fontOf(const QVariant& value)
{
    if (std::optional<QFont> font = CDispatchValue::ToFont(value))
        return font;
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return CChartFonts::FromText(value.toString());
}

} // namespace

CSavedChartState::State CSavedChartState::Read(const QVariantMap& saved)
{
    const QHash<QString, QVariant> keys = byNormalKey(saved);
    State state;
    state.version = unsignedOf(valueOf(keys, kVersionKey)).value_or(kVersion);
    state.extentX = CDispatchValue::ToI4(valueOf(keys, kExtentXKey));
    state.extentY = CDispatchValue::ToI4(valueOf(keys, kExtentYKey));
    // Without this key all three bits count as set, so colours and a font saved without a mask are
    // still read. With a mask of 0x05, BackColor and Font are read but ForeColor is skipped even
    // if present, as 0x05 & 0x08 is 0.
    state.stockProps = unsignedOf(valueOf(keys, kStockPropsKey)).value_or(kAllStockProps);
    if (state.stockProps & kStockForeColor)
        state.foreColor = CDispatchValue::ToColor(valueOf(keys, kForeColorKey));
    if (state.stockProps & kStockBackColor)
        state.backColor = CDispatchValue::ToColor(valueOf(keys, kBackColorKey));
    if (state.stockProps & kStockFont)
        state.font = fontOf(valueOf(keys, kFontKey));
    // No mask bit governs the title font, so it is looked up every time.
    state.titleFont = fontOf(valueOf(keys, kTitleFontKey));
    return state;
}

QVariantMap CSavedChartState::Write(const State& state)
{
    QVariantMap saved;
    saved.insert(QString::fromLatin1(kVersionKey), state.version);
    if (state.extentX)
        saved.insert(QString::fromLatin1(kExtentXKey), *state.extentX);
    if (state.extentY)
        saved.insert(QString::fromLatin1(kExtentYKey), *state.extentY);
    // The mask is written as given, not worked out from the members that are set. A colour or font
    // whose bit is clear would be written below yet ignored by the next Read, so the caller keeps
    // the two in step.
    saved.insert(QString::fromLatin1(kStockPropsKey), state.stockProps);
    if (state.foreColor)
        saved.insert(QString::fromLatin1(kForeColorKey), *state.foreColor);
    if (state.backColor)
        saved.insert(QString::fromLatin1(kBackColorKey), *state.backColor);
    if (state.font)
        saved.insert(QString::fromLatin1(kFontKey), CChartFonts::ToText(*state.font));
    if (state.titleFont)
        saved.insert(QString::fromLatin1(kTitleFontKey), CChartFonts::ToText(*state.titleFont));
    return saved;
}
