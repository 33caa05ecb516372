/*
 * Turns the live readings of a station into the text for one panel's main display. The face picks
 * a constant table, the display mode picks a row in it, and the row names the quantity to read and
 * the rule that formats it, so a new screen is normally a new row and no new code. A rule takes
 * the decimals from the size of the value, from a scale or from the row, then hands the number to
 * FormatTruncated. The main record's error flag is tested before the table is searched. Nothing is
 * kept between calls.
 */
#include "monitor/PanelValueText.h"

#include "model/NumberFormat.h"
#include "model/StationRecord.h"
#include "platform/FrontPanelCodes.h"

#include <array>
#include <cmath>
#include <ctime>
#include <span>

namespace {

using namespace FrontPanel;

// The records a text is taken from.
struct Sources
{
    // References, not copies: a Sources is built for a single TextOfRow call and must not outlive
    // the records. For a model without QZ5P units both refer to the same record, so s.unit works
    // on those faces too.
    const StationRecord& main;
    const StationRecord& unit;
};

using Quantity = double (*)(const Sources&);

// How a quantity becomes its text.
enum class Rule
{
    Fixed,        // FormatTruncated with the row's decimals
    Energy,       // 2 decimals below 1,000,000, else 1
    Instrument,   // 1 decimal below 1000, else 0
    RateA,        // 2 / 1 / 0 decimals below 1e6 / 1e7 / 99,999,999, dashes above
    RateB,        // 2 / 1 / 0 decimals below 10,000 / 100,000 / 999,999, dashes above
    Rate9H,       // 2 / 1 / 0 decimals below 1e6 / 1e7 / beyond
    Count,        // pulse count × scale of the main record, decimals by the scale
    PulseCount6C, // the QZ6C pulse variant: the count text, with its unit
    LeadLag,      // "LEAD"/" LAG" and the power factor's magnitude
    Time,         // a calendar time by the row's pattern
    OnOff,        // "oFF" for 0, else "on"
    Analog,       // QZ5P analog input of channel `decimals`
    PulseInput,   // QZ5P pulse input of channel `decimals`
};

// One screen of a face. Rule::Fixed puts prefix and text around the number, and Rule::Time reads
// text as its pattern; the other rules ignore both, so a label on such a row would not show.
struct TextRow
{
    int mode;
    Quantity quantity;
    Rule rule;
    int decimals = 0;     // Fixed: the decimals; Analog, PulseInput: the channel
    const char* prefix = "";
    const char* text = ""; // the text after the number, or a time's pattern
};

constexpr const char* kDashes = "--------";
// Fills the four places after a QZ2E demand value, where the log rows put a label such as " h  ",
// and also pads the power factor in LeadLagText. A change of length affects both.
constexpr const char* kFourBlanks = "    ";

// --- Quantities -------------------------------------------------------------------

constexpr Quantity kWh = [](const Sources& s) { return s.unit.activeEnergy; };
constexpr Quantity kWh2 = [](const Sources& s) { return s.unit.activeEnergy2; };
constexpr Quantity kvarh = [](const Sources& s) { return s.unit.reactiveEnergy; };
constexpr Quantity kVAh = [](const Sources& s) { return s.unit.apparentEnergy; };
constexpr Quantity kW = [](const Sources& s) { return s.unit.activePower; };
constexpr Quantity kvar = [](const Sources& s) { return s.unit.reactivePower; };
constexpr Quantity kVA = [](const Sources& s) { return s.unit.apparentPower; };
constexpr Quantity kW2 = [](const Sources& s) { return s.unit.activePower2; };
constexpr Quantity kvar2 = [](const Sources& s) { return s.unit.reactivePower2; };
constexpr Quantity kVA2 = [](const Sources& s) { return s.unit.apparentPower2; };
constexpr Quantity current1 = [](const Sources& s) { return s.unit.current[0]; };
constexpr Quantity current2 = [](const Sources& s) { return s.unit.current[1]; };
constexpr Quantity current3 = [](const Sources& s) { return s.unit.current[2]; };
constexpr Quantity voltage1 = [](const Sources& s) { return s.unit.voltage[0]; };
constexpr Quantity voltage2 = [](const Sources& s) { return s.unit.voltage[1]; };
constexpr Quantity voltage3 = [](const Sources& s) { return s.unit.voltage[2]; };
constexpr Quantity pf = [](const Sources& s) { return s.unit.powerFactor; };
constexpr Quantity pf2 = [](const Sources& s) { return s.unit.powerFactor2; };
constexpr Quantity hz = [](const Sources& s) { return s.unit.frequency; };
// Read from the main record, whichever unit is shown; QZ5P mode 44 uses it.
constexpr Quantity mainHz = [](const Sources& s) { return s.main.frequency; };
constexpr Quantity onTime = [](const Sources& s) { return s.unit.onTime; };
constexpr Quantity offTime = [](const Sources& s) { return s.unit.offTime; };
// For rows whose rule reads the records itself. They still need a callable quantity, because
// TextOfRow calls it before it looks at the rule.
constexpr Quantity none = [](const Sources&) { return 0.0; };
constexpr Quantity demandPV = [](const Sources& s) { return s.unit.demandPresent; };
constexpr Quantity demandEV = [](const Sources& s) { return s.unit.demandExpected; };
constexpr Quantity demandSV = [](const Sources& s) { return s.unit.demandTarget; };
constexpr Quantity demandSetR = [](const Sources& s) { return s.unit.demandSetR; };
// Times travel as double like the other quantities and become a 64-bit integer again under
// Rule::Time. A double holds whole numbers exactly up to 2^53, so calendar seconds survive the
// trip.
constexpr Quantity logTime = [](const Sources& s) { return double(s.unit.dailyLogTime); };
constexpr Quantity logDemand = [](const Sources& s) { return s.unit.dailyLogDemand; };
constexpr Quantity monthTime = [](const Sources& s) { return double(s.unit.monthlyMaxTime); };
constexpr Quantity monthDemand = [](const Sources& s) { return s.unit.monthlyMaxDemand; };
constexpr Quantity inputState = [](const Sources& s) { return double(s.unit.pulseInputState); };
constexpr Quantity input0State = [](const Sources& s) { return double(s.unit.channelInputState[0]); };
constexpr Quantity input1State = [](const Sources& s) { return double(s.unit.channelInputState[1]); };

// Charges and CO2 by the station's own rates (a QZ5P unit keeps none of its own).
template <int Rate>
constexpr Quantity rateOfKWh = [](const Sources& s) { return s.main.rate[Rate] * s.unit.activeEnergy; };
// The rate index is a template argument and not a capture, because only a lambda without captures
// converts to the plain function pointer that Quantity is.
template <int Rate>
constexpr Quantity rateOfKWh2 = [](const Sources& s) { return s.main.rate[Rate] * s.unit.activeEnergy2; };

// --- The faces ---------------------------------------------------------------------

constexpr TextRow kQZ6CRows[] = {
    {1, rateOfKWh<0>, Rule::Fixed, 0},  {2, rateOfKWh<1>, Rule::Fixed, 1},  {3, rateOfKWh<2>, Rule::Fixed, 1},
    {4, rateOfKWh<3>, Rule::Fixed, 0},  {5, rateOfKWh<4>, Rule::Fixed, 0},  {6, rateOfKWh<5>, Rule::Fixed, 1},
    {7, kWh, Rule::Fixed, 2},           {8, kWh, Rule::Fixed, 2},           {10, kW, Rule::Fixed, 2},
    {11, current1, Rule::Fixed, 1},     {12, current2, Rule::Fixed, 1},     {13, voltage1, Rule::Fixed, 1},
    {14, voltage2, Rule::Fixed, 1},     {22, onTime, Rule::Fixed, 1},       {23, offTime, Rule::Fixed, 1},
    {kQZ6CPulseCount, none, Rule::PulseCount6C},
};

// The same rate can have other decimals on another face: rate 1 has two here and one on the QZ6C
// face. That is why the decimals sit in the row and not with the quantity.
constexpr TextRow kQZ6DRows[] = {
    {1, rateOfKWh<0>, Rule::Fixed, 0}, {2, rateOfKWh<1>, Rule::Fixed, 2}, {3, rateOfKWh<2>, Rule::Fixed, 2},
    {4, kWh, Rule::Fixed, 1},          {5, current1, Rule::Fixed, 1},     {6, voltage1, Rule::Fixed, 1},
};

constexpr TextRow kQZ9HRows[] = {
    {1, kWh, Rule::Energy},          {2, kW, Rule::Fixed, 2},         {3, current1, Rule::Instrument},
    {4, current2, Rule::Instrument}, {5, voltage1, Rule::Instrument}, {6, voltage2, Rule::Instrument},
    {7, rateOfKWh<0>, Rule::Rate9H},
};

// The demand rows end in four characters after the number or time, either blanks or a label with
// its own blanks. Keep that width when changing a label, so that the digits stay at the same
// distance from the end of the text.
constexpr TextRow kQZ2ERows[] = {
    {1, kWh, Rule::Energy},
    {2, kvarh, Rule::Energy},
    {3, kVAh, Rule::Energy},
    {4, kW, Rule::Fixed, 2},
    {5, kvar, Rule::Fixed, 2},
    {6, kVA, Rule::Fixed, 2},
    {7, current1, Rule::Instrument},
    {8, current2, Rule::Instrument},
    {9, current3, Rule::Instrument},
    {10, voltage1, Rule::Instrument},
    {11, voltage2, Rule::Instrument},
    {12, voltage3, Rule::Instrument},
    {13, rateOfKWh<0>, Rule::RateA},
    {14, pf, Rule::LeadLag},
    {15, hz, Rule::Fixed, 1},
    {16, onTime, Rule::Fixed, 1},
    {17, offTime, Rule::Fixed, 1},
    {18, none, Rule::Count},
    {kDemandPV, demandPV, Rule::Fixed, 2, "", kFourBlanks},
    {kDemandEV, demandEV, Rule::Fixed, 2, "", kFourBlanks},
    {kDemandSV, demandSV, Rule::Fixed, 2, "", kFourBlanks},
    {kDemandSetR, demandSetR, Rule::Fixed, 1, "", kFourBlanks},
    {kDemandLog, logTime, Rule::Time, 0, "", "%m%d%H%M h  "},
    {kDemandMonth, monthTime, Rule::Time, 0, "", "%Y%m%d m  "},
    {kDemandLogKW, logDemand, Rule::Fixed, 2, "", " h  "},
    {kDemandMonthKW, monthDemand, Rule::Fixed, 2, "", " m  "},
    {kDemandMonthTime, monthTime, Rule::Time, 0, "", "%m%d%H%M m  "},
};

// The demand label is a prefix here, where QZ2E puts it behind the number. Mode 3 has no row, so
// the panel keeps its text there. Modes 8 to 10 and 11 to 13 read the same three voltages.
constexpr TextRow kQZ3TRows[] = {
    {1, kWh, Rule::Fixed, 2},
    {2, kWh, Rule::Fixed, 2},
    {4, kW, Rule::Fixed, 2},
    {5, current1, Rule::Fixed, 1},
    {6, current2, Rule::Fixed, 1},
    {7, current3, Rule::Fixed, 1},
    {8, voltage1, Rule::Fixed, 1},
    {9, voltage2, Rule::Fixed, 1},
    {10, voltage3, Rule::Fixed, 1},
    {11, voltage1, Rule::Fixed, 1},
    {12, voltage2, Rule::Fixed, 1},
    {13, voltage3, Rule::Fixed, 1},
    {14, rateOfKWh<4>, Rule::RateB},
    {15, rateOfKWh<5>, Rule::RateB},
    {16, pf, Rule::Fixed, 2},
    {17, hz, Rule::Fixed, 1},
    {18, onTime, Rule::Fixed, 1},
    {19, offTime, Rule::Fixed, 1},
    {20, none, Rule::Count},
    {kDemandPV, demandPV, Rule::Fixed, 2, "  PV"},
    {kDemandEV, demandEV, Rule::Fixed, 2, "  EV"},
    {kDemandSV, demandSV, Rule::Fixed, 2, "  SV"},
    {kDemandSetR, demandSetR, Rule::Fixed, 1, "SET.R"},
    {kDemandLog, logTime, Rule::Time, 0, "", "%m%d%Hh%Mm"},
    {kDemandMonth, monthTime, Rule::Time, 0, "", "%Y%mm%dd"},
    {kDemandLogKW, logDemand, Rule::Fixed, 2, "D.LOG"},
    {kDemandMonthKW, monthDemand, Rule::Fixed, 2, "D.MON"},
    {kDemandMonthTime, monthTime, Rule::Time, 0, "", "%m%d%Hh%Mm"},
};

// Several modes read one quantity because the wirings have separate screens: 19, 21 and 24 are all
// current1, so moving a panel from 19 to 21 keeps its reading. Rows are grouped by quantity and
// not sorted by mode, which FindRow does not need. In the Analog and PulseInput rows the last
// number is the channel.
constexpr TextRow kQZ5PRows[] = {
    {1, kWh, Rule::Fixed, 2},         {2, kWh, Rule::Fixed, 2},         {4, kWh, Rule::Fixed, 2},
    {5, kWh, Rule::Fixed, 2},         {7, kWh2, Rule::Fixed, 2},        {8, kWh2, Rule::Fixed, 2},
    {10, kW, Rule::Fixed, 2},         {13, kW, Rule::Fixed, 2},         {11, kvar, Rule::Fixed, 2},
    {14, kvar, Rule::Fixed, 2},       {12, kVA, Rule::Fixed, 2},        {15, kVA, Rule::Fixed, 2},
    {16, kW2, Rule::Fixed, 2},        {17, kvar2, Rule::Fixed, 2},      {18, kVA2, Rule::Fixed, 2},
    {19, current1, Rule::Fixed, 3},   {21, current1, Rule::Fixed, 3},   {24, current1, Rule::Fixed, 3},
    {22, current2, Rule::Fixed, 3},   {25, current2, Rule::Fixed, 3},   {20, current3, Rule::Fixed, 3},
    {23, current3, Rule::Fixed, 3},   {26, current3, Rule::Fixed, 3},   {27, voltage1, Rule::Fixed, 1},
    {29, voltage1, Rule::Fixed, 1},   {32, voltage1, Rule::Fixed, 1},   {30, voltage2, Rule::Fixed, 1},
    {33, voltage2, Rule::Fixed, 1},   {28, voltage3, Rule::Fixed, 1},   {31, voltage3, Rule::Fixed, 1},
    {34, voltage3, Rule::Fixed, 1},   {35, rateOfKWh<4>, Rule::RateB},  {36, rateOfKWh<4>, Rule::RateB},
    {37, rateOfKWh2<4>, Rule::RateB}, {38, rateOfKWh<5>, Rule::RateB},  {39, rateOfKWh<5>, Rule::RateB},
    {40, rateOfKWh2<5>, Rule::RateB}, {41, pf, Rule::Fixed, 2},         {42, pf, Rule::Fixed, 2},
    {43, pf2, Rule::Fixed, 2},        {44, mainHz, Rule::Fixed, 1},     {45, none, Rule::Count},
    {46, none, Rule::Analog, 0},      {47, none, Rule::Analog, 1},      {48, none, Rule::PulseInput, 0},
    {49, none, Rule::PulseInput, 1},  {94, inputState, Rule::OnOff},    {95, input0State, Rule::OnOff},
    {96, input1State, Rule::OnOff},
};

std::span<const TextRow> RowsOfFace(int face)
{
    // The spans refer to constants with static storage, so they and the row pointer from FindRow
    // stay valid after the call. An unknown face gives an empty span, and FindRow then returns
    // null.
    switch (face) {
    case kFaceQZ6C: return kQZ6CRows;
    case kFaceQZ6D: return kQZ6DRows;
    case kFaceQZ9H: return kQZ9HRows;
    case kFaceQZ2E:
    case kFaceQZ2ESmall: return kQZ2ERows;
    case kFaceQZ3T: return kQZ3TRows;
    case kFaceQZ5P: return kQZ5PRows;
    default: return {};
    }
}

const TextRow* FindRow(int face, int mode)
{
    // The first match wins, so a second row with the same mode in one table would be unreachable.
    for (const TextRow& row : RowsOfFace(face))
        if (row.mode == mode)
            return &row;
    return nullptr;
}

// --- Rules ---------------------------------------------------------------------------

struct Limit
{
    double below;
    int decimals;
};

// The decimals of the first limit the value is below; nullopt above them all.
template <std::size_t N>
std::optional<int> DecimalsBelow(double value, const std::array<Limit, N>& limits)
{
    // The limits must ascend, since the first one above the value decides. The test is strict:
    // 1000.0 is not below the Instrument limit of 1000 and loses its decimal. Negative values fall
    // under the first limit; NaN fails each comparison and ends as nullopt.
    for (const Limit& limit : limits)
        if (value < limit.below)
            return limit.decimals;
    return std::nullopt;
}

constexpr std::array<Limit, 1> kEnergyLimits{{{1'000'000.0, 2}}};
constexpr std::array<Limit, 1> kInstrumentLimits{{{1000.0, 1}}};
// Traced: 2,500,000 is not below the first limit but is below the second, so it shows 1 decimal;
// 99,999,999 is below none, so RateText shows dashes.
constexpr std::array<Limit, 3> kRateALimits{{{1'000'000.0, 2}, {10'000'000.0, 1}, {99'999'999.0, 0}}};
constexpr std::array<Limit, 3> kRateBLimits{{{10'000.0, 2}, {100'000.0, 1}, {999'999.0, 0}}};
// There is no third limit because this rule has no upper end: from 10,000,000 on, the 0 passed to
// ByLimits applies.
constexpr std::array<Limit, 2> kRate9HLimits{{{1'000'000.0, 2}, {10'000'000.0, 1}}};

QString ByLimits(double value, std::optional<int> decimals, int otherwise)
{
    // A value beyond the last limit still shows as a number, with otherwise as its decimals;
    // RateText gives dashes in that case.
    return FormatTruncated(value, decimals.value_or(otherwise));
}

QString RateText(double value, std::optional<int> decimals)
{
    return decimals ? FormatTruncated(value, *decimals) : QString::fromLatin1(kDashes);
}

// The decimals a pulse scale shows with: as many as its text to three
// decimals has after dropping trailing zeros.
int ScaleDecimals(double scale)
{
    // The longest ending is tested first, since a text ending in 000 also ends in 00 and 0. A
    // scale of 0.5 gives 0.500, which ends in 00, so 1 decimal; 10 gives 10.000, so none.
    const QString text = FormatTruncated(scale, 3);
    if (text.endsWith(QLatin1String("000")))
        return 0;
    if (text.endsWith(QLatin1String("00")))
        return 1;
    if (text.endsWith(QLatin1String("0")))
        return 2;
    return 3;
}

QString CountText(double count, double scale)
{
    // The decimals follow the scale and not the product, so they do not change as the count grows:
    // with scale 0.5 a count of 7 shows 3.5 and a count of 8 shows 4.0.
    return FormatTruncated(count * scale, ScaleDecimals(scale));
}

QString LeadLagText(double powerFactor)
{
    const bool leading = powerFactor < 0;
    // The word carries the sign, so the number is formatted without it. The blanks ensure that
    // right(5) has five characters to take, which makes the text nine wide: 0.5 gives " LAG 0.50"
    // and -0.5 gives "LEAD 0.50".
    const QString magnitude = QString::fromLatin1(kFourBlanks) + FormatTruncated(leading ? -powerFactor : powerFactor, 2);
    return QLatin1String(leading ? "LEAD" : " LAG") + magnitude.right(5);
}

// The index of a divisor is its number of zeros, which AnalogText uses as the decimals, so keep
// the powers of ten in order and without gaps.
constexpr std::array<double, 6> kAnalogDivisors{1, 10, 100, 1000, 10000, 100000};

// A raw digital value over its divisor, with one decimal per zero of the
// divisor; a divisor the meter never uses leaves the panel as it is.
std::optional<QString> AnalogText(double raw, double divisor)
{
    // Cutting the fraction leaves whole numbers to compare, and these powers of ten are exact in a
    // double. A raw 12500 with divisor 1000 matches at index 3 and gives 12.500. A divisor of 0
    // matches nothing, so the division is not reached with it.
    const double whole = std::trunc(divisor);
    for (std::size_t zeros = 0; zeros < kAnalogDivisors.size(); ++zeros)
        if (whole == kAnalogDivisors[zeros])
            return FormatTruncated(raw / whole, static_cast<int>(zeros));
    return std::nullopt;
}

// The pulse-input scale decides the decimals through its rounded text,
// unlike the other counts.
QString PulseInputText(double count, double scale)
{
    // printf rounds where ScaleDecimals cuts: a scale of 0.0996 becomes 0.100 here and gives 1
    // decimal, while cut to 0.099 it would give 3.
    QString text = QString::asprintf("%0.3f", scale);
    int decimals = 3;
    // One round per decimal, so decimals ends between 0 and 3. For 10.000 the text is "10." after
    // three rounds, and the zero before the point is not counted.
    for (int i = 0; i < 3 && text.endsWith(u'0'); ++i) {
        text.chop(1);
        --decimals;
    }
    return FormatTruncated(count * scale, decimals);
}

std::optional<PanelText> TextOfRow(const TextRow& row, const Sources& s)
{
    // Called before the rule is known, so a row's quantity must not be null.
    const double v = row.quantity(s);
    const QString prefix = QString::fromLatin1(row.prefix);
    const QString text = QString::fromLatin1(row.text);
    // An index only for Analog and PulseInput, whose rows hold 0 or 1; under the other rules it is
    // not used.
    const std::size_t channel = static_cast<std::size_t>(row.decimals);
    switch (row.rule) {
    case Rule::Fixed: return PanelText{prefix + FormatTruncated(v, row.decimals) + text, {}};
    case Rule::Energy: return PanelText{ByLimits(v, DecimalsBelow(v, kEnergyLimits), 1), {}};
    case Rule::Instrument: return PanelText{ByLimits(v, DecimalsBelow(v, kInstrumentLimits), 0), {}};
    case Rule::RateA: return PanelText{RateText(v, DecimalsBelow(v, kRateALimits)), {}};
    case Rule::RateB: return PanelText{RateText(v, DecimalsBelow(v, kRateBLimits)), {}};
    case Rule::Rate9H: return PanelText{ByLimits(v, DecimalsBelow(v, kRate9HLimits), 0), {}};
    // The count comes from the main record, also when a QZ5P unit is shown.
    case Rule::Count: return PanelText{CountText(s.main.pulseCount, s.main.pulseScale), {}};
    case Rule::PulseCount6C:
        // The one rule that fills PanelText::unit. The fraction is dropped before the cast, and
        // the whole part must fit in a short.
        return PanelText{CountText(s.main.pulseCount, s.main.pulseScale),
                         static_cast<short>(std::trunc(s.main.pulseUnit))};
    case Rule::LeadLag: return PanelText{LeadLagText(v), {}};
    case Rule::Time: return PanelText{FormatPanelTime(static_cast<std::int64_t>(v), row.text), {}};
    case Rule::OnOff: return PanelText{QLatin1String(v == 0 ? "oFF" : "on"), {}};
    case Rule::Analog:
        // An unlisted divisor is passed on as nullopt, so the panel keeps its old text instead of
        // getting an empty one.
        if (const auto analog = AnalogText(s.unit.analogValue[channel], s.unit.analogDivisor[channel]))
            return PanelText{*analog, {}};
        return std::nullopt;
    case Rule::PulseInput:
        return PanelText{PulseInputText(s.unit.channelCount[channel], s.unit.channelScale[channel]), {}};
    }
    // The switch has no default, so a compiler can warn when a new Rule lacks a case; this return
    // covers a value outside the enumeration.
    return std::nullopt;
}

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString FormatPanelTime(std::int64_t time, const char* pattern)
{
    const auto t = static_cast<std::time_t>(time);
    std::tm local{};
    // localtime_r fills the caller's struct, so concurrent calls do not share a buffer as they
    // would with localtime. It returns null when the year cannot be represented.
    if (!localtime_r(&t, &local))
        return QString();
    QString out;
    for (const char* p = pattern; *p; ++p) {
        // A % at the very end is copied as it is. Without the p[1] test, the ++p below would land
        // on the terminator and the loop would run past the end of the pattern.
        if (*p != '%' || !p[1]) {
            out += QLatin1Char(*p);
            continue;
        }
        // H and M after a % are fields, while a bare h or m is a label: %Hh%Mm gives 14h05m for
        // five past two in the afternoon.
        switch (*++p) {
        // tm_year counts from 1900 and tm_mon from 0, hence the additions.
        case 'Y': out += QString::number(local.tm_year + 1900); break;
        case 'm': out += TwoDigits(local.tm_mon + 1); break;
        case 'd': out += TwoDigits(local.tm_mday); break;
        case 'H': out += TwoDigits(local.tm_hour); break;
        case 'M': out += TwoDigits(local.tm_min); break;
        // An unknown letter keeps its %, so a mistyped pattern is visible on the panel; %% comes
        // out as two signs.
        default:
            out += QLatin1Char('%');
            out += QLatin1Char(*p);
            break;
        }
    }
    return out;
}

std::optional<PanelText> PanelValueText(int face, int mode, const StationRecord& main, const StationRecord& unitRecord)
{
    // Tested before the lookup, so a station in error blanks the panel even in a mode without a
    // row. An empty PanelText means show nothing, while nullopt means leave the panel alone.
    if (main.errorFlag)
        return PanelText{};
    const TextRow* row = FindRow(face, mode);
    if (!row)
        return std::nullopt;
    // The temporary Sources lives until TextOfRow has returned, and the result owns its string, so
    // no reference to the records remains.
    return TextOfRow(*row, Sources{main, unitRecord});
}
