#include "settings/ChannelInputPreview.h"

#include "settings/SettingValueText.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

namespace F = PanelFace;

constexpr int kFirstAnalogEdit = 2220;   // 2220, 2221 input range of CH0, CH1
constexpr int kFirstScalingEdit = 2222;  // 2222..2225 scaling maximum and minimum
constexpr int kFirstPointEdit = 2226;    // 2226, 2227 point position (hidden)
constexpr int kFirstAverageEdit = 2228;  // 2228, 2229 moving average (hidden)
constexpr int kLastAnalogEdit = 2229;
constexpr int kFirstPulseEdit = 2272;    // 2272, 2273 speed (hidden); 2274, 2275 prescale
constexpr int kFirstPrescaleEdit = 2274;
constexpr int kLastPulseEdit = 2275;
constexpr int kFirstDemandEdit = 2293;   // target, hysteresis, start time
constexpr int kLastDemandEdit = 2295;

// Settings screens of the QZ5P face.
constexpr int kScalingScreen = 73;   // QZ5P_S_SCMX0, then SCMX1, SCMN0, SCMN1
constexpr int kPrescaleScreen = 83;  // QZ5P_S_PSCL0, PSCL1
// Settings screens of the demand alarm on the QZ2E and QZ3T faces.
constexpr int kQZ2EDemandScreen = 41;  // QZ2E_S_DEM1..3
constexpr int kQZ3TDemandScreen = 46;  // QZ3T_S_DEM1..3

// The seven-segment display writes V as U.
constexpr std::array<const char*, 4> kInputRanges = {"0-5U", "1-5U", "0-20mA", "4-20mA"};
constexpr std::array<const char*, 5> kAverages = {"0", "2", "4", "8", "16"};
constexpr int kPointPositions = 6;

// An optional minus sign and the leading digits; no digits read as 0, and
// a number beyond an int stops at its bound.
int LeadingInteger(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool negative = i < t.size() && t[i] == u'-';
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    long long value = 0;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (t[i].unicode() - u'0'),
                                    static_cast<long long>(std::numeric_limits<int>::max()) + 1);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// One tenth to the n-th, printed with n decimals; 1 for n = 0.
QString PointPosition(int n)
{
    if (n == 0)
        return QStringLiteral("1");
    return QStringLiteral("0.") + QString(n - 1, u'0') + QLatin1Char('1');
}

template <std::size_t N>
QString FromTable(const std::array<const char*, N>& table, int n)
{
    // The form only ever writes indexes inside the table; anything else shows nothing.
    return n >= 0 && n < static_cast<int>(N) ? QString::fromLatin1(table[static_cast<std::size_t>(n)]) : QString();
}

QString AnalogText(int id, const QString& text)
{
    const int n = LeadingInteger(text);
    if (id < kFirstScalingEdit)
        return FromTable(kInputRanges, n);
    if (id < kFirstPointEdit)
        return text;
    if (id < kFirstAverageEdit)
        return n >= 0 && n < kPointPositions ? PointPosition(n) : QString();
    return FromTable(kAverages, n);
}

// On the QZ2E face the target shows as a number right-aligned in nine
// places, the hysteresis and the start time behind "DEM2"/"DEM3".
QString DemandText(int id, int face, const QString& text)
{
    if (face != F::QZ2E)
        return text;
    const int k = id - kFirstDemandEdit;
    if (k == 0)
        return QString::asprintf("%9.2f", PlainDecimalValue(text).value_or(0.0));
    return QString::asprintf("DEM%1d%4d", k + 1, LeadingInteger(text));
}

bool IsDemandEdit(int id)
{
    return id >= kFirstDemandEdit && id <= kLastDemandEdit;
}

}  // namespace

bool IsChannelInputEdit(int id)
{
    return (id >= kFirstAnalogEdit && id <= kLastAnalogEdit) || (id >= kFirstPulseEdit && id <= kLastPulseEdit)
        || IsDemandEdit(id);
}

EditFocus FocusOfChannelEdit(int id, int face)
{
    EditFocus focus;
    if (id >= kFirstScalingEdit && id < kFirstPointEdit)
        focus.screens = {{F::QZ5P, kScalingScreen + id - kFirstScalingEdit}};
    else if (id >= kFirstPrescaleEdit && id <= kLastPulseEdit)
        focus.screens = {{F::QZ5P, kPrescaleScreen + id - kFirstPrescaleEdit}};
    else if (IsDemandEdit(id)) {
        const int k = id - kFirstDemandEdit;
        focus.screens = {{F::QZ2E, kQZ2EDemandScreen + k}, {F::QZ3T, kQZ3TDemandScreen + k}};
        if (k == 0 && face == F::QZ2E)
            focus.pausedMnemonic = "DEM1    ";
    }
    return focus;
}

QString ChannelFocusText(int id, int face, const QString& text)
{
    return IsDemandEdit(id) ? DemandText(id, face, text) : text;
}

QString ChannelChangeText(int id, int face, const QString& text)
{
    if (id >= kFirstAnalogEdit && id <= kLastAnalogEdit)
        return AnalogText(id, text);
    if (IsDemandEdit(id))
        return DemandText(id, face, text);
    return text;
}
