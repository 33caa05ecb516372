/*
 * Brings typed setting values into the range and decimals of their edit. Most of the public
 * functions look up a pair of bounds by edit id, in some cases also by face, apply mode or station
 * type, and hand it to NormalizeInRange, which does the actual check. The bounds are kept as text
 * because the decimals of the maximum also set those of the result. Nothing is stored between
 * calls. Calendar fields take the same check but work out the maximum for a day from the year and
 * month texts.
 */
#include "settings/ValueNormalizers.h"

#include "model/CodeSpaces.h"
#include "model/NumberFormat.h"
#include "settings/SetTermFormState.h"
#include "settings/SettingScreens.h"
#include "settings/SettingValueText.h"

#include <algorithm>
#include <iterator>

namespace {

namespace Face = PanelFace;

bool EightCharacterFace(int face)
{
    return face == Face::QZ9H || face == Face::QZ2E;
}

QString Choose(bool condition, const char* yes, const char* no)
{
    return QString::fromLatin1(condition ? yes : no);
}

ValueRange Range(const char* minimum, const char* maximum)
{
    return {QString::fromLatin1(minimum), QString::fromLatin1(maximum)};
}

// The CT-1 primary current: a QZ6D takes 100..950 A or exactly 50 A.
ValueRange Ct1Range(const RangeContext& c)
{
    // For a group or all stations the maximum comes from the caller, and the face and station type
    // play no part.
    if (c.applyMode != ApplyMode::OneStation)
        return {QStringLiteral("1"), QString::number(c.ct1Maximum)};
    if (c.stationType == StationType::QZ6C || c.stationType == StationType::QZ6CPulse)
        return Range("1", c.face == Face::QZ6C ? "4000" : "999");
    // Reached for station types other than the two QZ6C ones. The single value 50 lies outside
    // this range and is let through by NormalizeItemValue before the range is looked up.
    if (c.face == Face::QZ6C || c.face == Face::QZ6D)
        return Range("100", "950");
    return Range("1", "4000");
}

bool ItemRange(int id, const RangeContext& c, ValueRange& range)
{
    const bool qz5p = c.face == Face::QZ5P;
    // The decimals of each maximum matter as much as its value: "100.0" gives one decimal,
    // "100.000" three. An id that is not listed leaves the range untouched and returns false,
    // which makes the caller hand back the text as typed.
    switch (id) {
    case 1639: range = Ct1Range(c); return true;
    case 1641: range = Range("1.00", "99.99"); return true;
    case 1642: range = Range("1.0", "100.0"); return true;
    case 1643: range = {Choose(qz5p, "0.1", "1.0"), QStringLiteral("50.0")}; return true;
    case 1645: range = {QStringLiteral("0.00"), Choose(EightCharacterFace(c.face), "999999.99", "9999.99")}; return true;
    case 1646:
    case 1656: range = {Choose(qz5p, "0.1", "1.0"), QStringLiteral("100.0")}; return true;
    case 1648: range = Range("0.001", "100.000"); return true;
    case 1651: range = {QStringLiteral("0"), Choose(c.face == Face::QZ2E, "99999999", "999999")}; return true;
    case 1652: range = Range("0", "99"); return true;
    case 1657: range = Range("0", "9999"); return true;
    case 1664: range = Range("0.0", "9999.9"); return true;
    case 1665: range = Range("0.00", "1.00"); return true;
    case 1666: range = Range("1", "100"); return true;
    default: return false;
    }
}

bool RateRange(int id, int face, ValueRange& range)
{
    switch (id) {
    case 1743: range = EightCharacterFace(face) ? Range("0.00", "99.99") : Range("0.0", "99.9"); return true;
    case 1744:
    case 1745:
    case 1748:
    case 2081:
    case 2082:
    case 2085: range = Range("0.000", "9.999"); return true;
    case 1746:
    case 1747:
    case 2083:
    case 2084:
    case 2086: range = Range("0.00", "99.99"); return true;
    // The counterpart of 1743 for several stations keeps one decimal whatever the face, while 1743
    // gets two on the eight-character faces.
    case 2080: range = Range("0.0", "99.9"); return true;
    default: return false;
    }
}

int FieldNumber(const QString& text)
{
    int value = 0;
    for (const QChar c : text.trimmed()) {
        if (c < u'0' || c > u'9')
            break;
        // The cap is applied at each digit, so a long run of digits cannot overflow: "12345" goes
        // 1, 12, 123, 1234 and then stops at 9999.
        value = std::min(value * 10 + (c.unicode() - u'0'), 9999);
    }
    return value;
}

}  // namespace

QString NormalizeInRange(const QString& text, const ValueRange& range, bool clamp)
{
    // Must come before the number check, which would otherwise turn a blank text into 0 and then
    // into a bound.
    if (text.trimmed().isEmpty())
        return QString();
    // What is no plain decimal number counts as 0.
    const QString number = IsPlainDecimal(text) ? text.trimmed() : QStringLiteral("0");
    return FormatInRange(number, range.maximum, range.minimum, clamp);
}

QString NormalizeItemValue(int id, const QString& text, bool clamp, const RangeContext& context)
{
    // Has to precede the range check, where clamping would raise 50 to 100. The comparison is
    // exact, so " 50" or "50.0" goes through the range like any other text.
    if (id == 1639 && context.applyMode == ApplyMode::OneStation && context.stationType != StationType::QZ6C
        && context.stationType != StationType::QZ6CPulse && text == QLatin1String("50"))
        return text;  // the 50 A transformer that a QZ6D takes besides 100..950 A
    ValueRange range;
    return ItemRange(id, context, range) ? NormalizeInRange(text, range, clamp) : text;
}

QString NormalizeRateValue(int id, const QString& text, bool clamp, int face)
{
    ValueRange range;
    return RateRange(id, face, range) ? NormalizeInRange(text, range, clamp) : text;
}

QString NormalizeScalingValue(int id, const QString& text, bool clamp)
{
    // Whole numbers with a sign; the bounds have no decimals.
    const bool known = id >= 2222 && id <= 2225;
    return NormalizeInRange(text, known ? Range("-999999", "999999") : ValueRange{}, clamp);
}

QString NormalizePrescaleValue(int id, const QString& text, bool clamp)
{
    const bool known = id == 2274 || id == 2275;
    return NormalizeInRange(text, known ? Range("0.001", "100.000") : ValueRange{}, clamp);
}

QString NormalizeDemandValue(int id, const QString& text)
{
    switch (id) {
    case 2293: return NormalizeInRange(text, Range("0.00", "999999.99"), true);
    case 2294: return NormalizeInRange(text, Range("0", "100"), true);
    case 2295: return NormalizeInRange(text, Range("1", "30"), true);
    default: return NormalizeInRange(text, ValueRange{}, true);
    }
}

QString NormalizeCalendarField(int field, const QString& text, const QString& year, const QString& month)
{
    static constexpr int kMaximum[] = {99, 12, 31, 23, 59};
    static constexpr int kMinimum[] = {0, 1, 1, 0, 0};
    if (field < 0 || field >= static_cast<int>(std::size(kMaximum)))
        return text;
    int maximum = kMaximum[field];
    // The month is forced into 1..12 first, so a blank one counts as January and "13" as December.
    // Year "24" with month "2" gives February 2024 and a maximum of 29, so day "31" becomes "29".
    if (field == 2)
        maximum = DaysInMonth(std::clamp(FieldNumber(month), 1, 12), 2000 + FieldNumber(year) % 100);
    const ValueRange range{QString::number(kMinimum[field]), QString::number(maximum)};
    const QString checked = NormalizeInRange(text, range, true);
    // A blank field is still empty after the check and FieldNumber reads it as 0, which is why it
    // ends as "00" even for a month or day, whose minimum is 1.
    return QStringLiteral("%1").arg(FieldNumber(checked), 2, 10, QLatin1Char('0'));
}
