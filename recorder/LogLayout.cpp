/*
 * Describes each kind of log line as a table of columns, where a column joins a title, a cell
 * format and a function that fetches the value from the records. ChooseLogLayout picks the table
 * from the main record and the unit; FormatLogValues, FormatErrorValues and LogTitleLine then walk
 * that same table, which keeps titles, values and error cells in step. The tables are constants
 * with static lifetime, so the references and spans handed out stay valid.
 */
#include "recorder/LogLayout.h"

#include "model/CodeSpaces.h"
#include "model/LogCellLimit.h"
#include "platform/CLocaleNumber.h"
#include "platform/CResources.h"

#include <array>
#include <cmath>

namespace {

using enum CellFormat;

// --- Where a cell's value comes from -------------------------------------------------
template <auto Field>
double Unit(const LayoutInput& in)
{
    // The field is a template argument, so each column gets a plain function that fits the pointer
    // in LogColumn and needs no captured state.
    return static_cast<double>(in.unit.*Field);
}

// The index is fixed by the table row and nothing here compares it with the array's length, so a
// new row must stay within the array.
template <auto Field, std::size_t Index>
double UnitAt(const LayoutInput& in)
{
    return static_cast<double>((in.unit.*Field)[Index]);
}

// The QZ5P's frequency, rates and count belong to its main unit.
template <auto Field>
double Main(const LayoutInput& in)
{
    return static_cast<double>(in.main.*Field);
}

// The rate of a fixed slot times an energy of the unit.
template <std::size_t Rate, auto Energy>
double Charge(const LayoutInput& in)
{
    // The rate is read from the main record even when the energy is that of another unit: a main
    // rate of 20 and a unit energy of 3.5 give 70.
    return in.main.rate[Rate] * (in.unit.*Energy);
}

// The rate of the logging currency times the active energy.
double CurrencyCharge(const LayoutInput& in)
{
    // A currency outside 0 to kCount - 1 takes the JPY rate, which keeps the index inside the rate
    // array.
    const bool known = in.currency >= 0 && in.currency < CurrencyIndex::kCount;
    return in.main.rate[static_cast<std::size_t>(known ? in.currency : CurrencyIndex::JPY)] * in.unit.activeEnergy;
}

using R = StationRecord;

// --- The layouts ----------------------------------------------------------------------
constexpr LogColumn kQZ6CPower[] = {
    {3102, Fixed2, Unit<&R::activePower>},     {3103, Fixed2, Unit<&R::activeEnergy>},
    {3104, Fixed1, UnitAt<&R::current, 0>},    {3105, Fixed1, UnitAt<&R::current, 1>},
    {3106, Fixed1, UnitAt<&R::voltage, 0>},    {3107, Fixed1, UnitAt<&R::voltage, 1>},
    {3108, Fixed2, CurrencyCharge},            {3109, Fixed1, Unit<&R::onTime>},
    {3110, Fixed1, Unit<&R::offTime>},
};

// The title of its one column is the name of the meter's pulse unit.
constexpr LogColumn kQZ6CPulse[] = {
    {0, Integer, Unit<&R::pulseCount>},
};

// Like the QZ6C power layout, this one charges by the logging currency; the charge columns of the
// other layouts read a fixed rate slot.
constexpr LogColumn kQZ6D[] = {
    {3116, Fixed2, Unit<&R::activeEnergy>},
    {3117, Fixed1, UnitAt<&R::current, 0>},
    {3118, Fixed1, UnitAt<&R::voltage, 0>},
    {3119, Fixed2, CurrencyCharge},
};

// The charge is tied to the JPY slot, so the currency in the input has no effect on this layout.
constexpr LogColumn kQZ9H[] = {
    {3142, Fixed2, Unit<&R::activePower>},  {3143, Fixed2, Unit<&R::activeEnergy>},
    {3144, Fixed1, UnitAt<&R::current, 0>}, {3145, Fixed1, UnitAt<&R::current, 1>},
    {3146, Fixed1, UnitAt<&R::voltage, 0>}, {3147, Fixed1, UnitAt<&R::voltage, 1>},
    {3148, Fixed2, Charge<CurrencyIndex::JPY, &R::activeEnergy>},
};

// The last title, 3180, lies outside the run from 3122 to 3139, so a title cannot be worked out
// from its column position here.
constexpr LogColumn kQZ2E[] = {
    {3122, Fixed2, Unit<&R::activePower>},
    {3123, Fixed2, Unit<&R::reactivePower>},
    {3124, Fixed2, Unit<&R::apparentPower>},
    {3125, Fixed2, Unit<&R::activeEnergy>},
    {3126, Fixed2, Unit<&R::reactiveEnergy>},
    {3127, Fixed2, Unit<&R::apparentEnergy>},
    {3128, Fixed1, UnitAt<&R::current, 0>},
    {3129, Fixed1, UnitAt<&R::current, 1>},
    {3130, Fixed1, UnitAt<&R::current, 2>},
    {3131, Fixed1, UnitAt<&R::voltage, 0>},
    {3132, Fixed1, UnitAt<&R::voltage, 1>},
    {3133, Fixed1, UnitAt<&R::voltage, 2>},
    {3134, Fixed2, Unit<&R::powerFactor>},
    {3135, Fixed2, Unit<&R::frequency>},
    {3136, Fixed2, Charge<CurrencyIndex::JPY, &R::activeEnergy>},
    {3137, Fixed1, Unit<&R::onTime>},
    {3138, Fixed1, Unit<&R::offTime>},
    {3139, Integer, Unit<&R::pulseCount>},
    {3180, Fixed1, Unit<&R::demandPresent>},
};

// Both rate columns multiply the same active energy, once by the Charge slot and once by the CO2
// slot.
constexpr LogColumn kQZ3T[] = {
    {3151, Fixed2, Unit<&R::activePower>},
    {3152, Fixed2, Unit<&R::activeEnergy>},
    {3153, Fixed1, UnitAt<&R::current, 0>},
    {3154, Fixed1, UnitAt<&R::current, 1>},
    {3155, Fixed1, UnitAt<&R::current, 2>},
    {3156, Fixed1, UnitAt<&R::voltage, 0>},
    {3157, Fixed1, UnitAt<&R::voltage, 1>},
    {3158, Fixed1, UnitAt<&R::voltage, 2>},
    {3159, Fixed2, Unit<&R::powerFactor>},
    {3160, Fixed2, Unit<&R::frequency>},
    {3161, Fixed2, Charge<CurrencyIndex::Charge, &R::activeEnergy>},
    {3162, Fixed2, Charge<CurrencyIndex::CO2, &R::activeEnergy>},
    {3163, Fixed1, Unit<&R::onTime>},
    {3164, Fixed1, Unit<&R::offTime>},
    {3165, Integer, Unit<&R::pulseCount>},
    {3181, Fixed1, Unit<&R::demandPresent>},
};

constexpr LogColumn kQZ5PAnalog[] = {
    {3781, Integer, UnitAt<&R::analogValue, 0>},
    {3782, Integer, UnitAt<&R::analogValue, 1>},
};

constexpr LogColumn kQZ5PPulse[] = {
    {3785, Integer, UnitAt<&R::channelCount, 0>},
    {3786, Integer, UnitAt<&R::channelCount, 1>},
    {3787, OnOff, UnitAt<&R::channelInputState, 0>},
    {3788, OnOff, UnitAt<&R::channelInputState, 1>},
};

// Two circuits on one unit.
constexpr LogColumn kQZ5P1P2W[] = {
    {3722, Fixed2, Unit<&R::activePower>},
    {3723, Fixed2, Unit<&R::activePower2>},
    {3724, Fixed2, Unit<&R::reactivePower>},
    {3725, Fixed2, Unit<&R::reactivePower2>},
    {3726, Fixed2, Unit<&R::apparentPower>},
    {3727, Fixed2, Unit<&R::apparentPower2>},
    {3728, Fixed2, Unit<&R::activeEnergy>},
    {3729, Fixed2, Unit<&R::activeEnergy2>},
    {3730, Fixed3, UnitAt<&R::current, 0>},
    {3731, Fixed3, UnitAt<&R::current, 2>},
    {3732, Fixed1, UnitAt<&R::voltage, 0>},
    {3733, Fixed1, UnitAt<&R::voltage, 2>},
    {3734, Fixed2, Unit<&R::powerFactor>},
    {3735, Fixed2, Unit<&R::powerFactor2>},
    {3736, Fixed2, Main<&R::frequency>},
    {3737, Fixed2, Charge<CurrencyIndex::Charge, &R::activeEnergy>},
    {3738, Fixed2, Charge<CurrencyIndex::Charge, &R::activeEnergy2>},
    {3739, Fixed2, Charge<CurrencyIndex::CO2, &R::activeEnergy>},
    {3740, Fixed2, Charge<CurrencyIndex::CO2, &R::activeEnergy2>},
    {3741, Integer, Main<&R::pulseCount>},
    {3742, OnOff, Unit<&R::pulseInputState>},
};

// The three-wire systems share their cells; only the titles differ, each
// set numbered in a row from its first.
constexpr std::size_t kThreeWireColumns = 16;
// Uses firstTitle up to firstTitle + 15, so a new set needs sixteen title strings in a row, in
// exactly this column order.
constexpr std::array<LogColumn, kThreeWireColumns> ThreeWire(int firstTitle)
{
    return {{
        {firstTitle + 0, Fixed2, Unit<&R::activePower>},
        {firstTitle + 1, Fixed2, Unit<&R::reactivePower>},
        {firstTitle + 2, Fixed2, Unit<&R::apparentPower>},
        {firstTitle + 3, Fixed2, Unit<&R::activeEnergy>},
        {firstTitle + 4, Fixed3, UnitAt<&R::current, 0>},
        {firstTitle + 5, Fixed3, UnitAt<&R::current, 1>},
        {firstTitle + 6, Fixed3, UnitAt<&R::current, 2>},
        {firstTitle + 7, Fixed1, UnitAt<&R::voltage, 0>},
        {firstTitle + 8, Fixed1, UnitAt<&R::voltage, 1>},
        {firstTitle + 9, Fixed1, UnitAt<&R::voltage, 2>},
        {firstTitle + 10, Fixed2, Unit<&R::powerFactor>},
        {firstTitle + 11, Fixed2, Main<&R::frequency>},
        {firstTitle + 12, Fixed2, Charge<CurrencyIndex::Charge, &R::activeEnergy>},
        {firstTitle + 13, Fixed2, Charge<CurrencyIndex::CO2, &R::activeEnergy>},
        {firstTitle + 14, Integer, Main<&R::pulseCount>},
        {firstTitle + 15, OnOff, Unit<&R::pulseInputState>},
    }};
}
// Takes titles 3745 to 3760. The layout below keeps only a span over this array, so the array must
// not become a temporary.
constexpr auto kQZ5P1P3W = ThreeWire(3745);
// Takes titles 3763 to 3778.
constexpr auto kQZ5P3P3W = ThreeWire(3763);

// The number after the name is the title of the time column. The logging view's list also finds
// its column set by it, so a change here must be made there too, or the list falls back to default
// widths.
constexpr LogLayout kLayoutQZ6CPower{"QZ6C power", 3101, kQZ6CPower};
// The flag makes LogTitleLine write the pulse unit's name, so the title 0 in this layout's column
// is not loaded.
constexpr LogLayout kLayoutQZ6CPulse{"QZ6C pulse", 3112, kQZ6CPulse, true};
constexpr LogLayout kLayoutQZ6D{"QZ6D", 3115, kQZ6D};
constexpr LogLayout kLayoutQZ9H{"QZ9H", 3141, kQZ9H};
constexpr LogLayout kLayoutQZ2E{"QZ2E", 3121, kQZ2E};
constexpr LogLayout kLayoutQZ3T{"QZ3T", 3150, kQZ3T};
constexpr LogLayout kLayoutQZ5PAnalog{"QZ5P analog input", 3780, kQZ5PAnalog};
constexpr LogLayout kLayoutQZ5PPulse{"QZ5P pulse input", 3784, kQZ5PPulse};
constexpr LogLayout kLayoutQZ5P1P2W{"QZ5P 1P2W", 3721, kQZ5P1P2W};
constexpr LogLayout kLayoutQZ5P1P3W{"QZ5P 1P3W", 3744, kQZ5P1P3W};
constexpr LogLayout kLayoutQZ5P3P3W{"QZ5P 3P3W", 3762, kQZ5P3P3W};

// By StationType, the QZ5P aside.
constexpr const LogLayout* kModelLayouts[] = {
    &kLayoutQZ6CPower, &kLayoutQZ6CPulse, &kLayoutQZ6D, &kLayoutQZ9H, &kLayoutQZ2E, &kLayoutQZ3T,
};

// A QZ5P power unit by its SYST: 0 1P2W, 1 1P3W, 2 3P3W.
constexpr const LogLayout* kWiringLayouts[] = {&kLayoutQZ5P1P2W, &kLayoutQZ5P1P3W, &kLayoutQZ5P3P3W};

// Kept by hand: a new layout must be entered here as well as in the place that ChooseLogLayout
// takes it from.
constexpr const LogLayout* kAllLayouts[] = {
    &kLayoutQZ6CPower, &kLayoutQZ6CPulse, &kLayoutQZ6D,      &kLayoutQZ9H,      &kLayoutQZ2E,      &kLayoutQZ3T,
    &kLayoutQZ5PAnalog, &kLayoutQZ5PPulse, &kLayoutQZ5P1P2W, &kLayoutQZ5P1P3W, &kLayoutQZ5P3P3W,
};

// Indexed by the pulse unit code. Entry 0 is also the fallback of PulseUnitName, so the plain
// count must stay first.
constexpr const char* kPulseUnitNames[] = {"CNT", "l", "kl", "m3"};

// The comma is part of the cell, which lets FormatErrorValues build a whole row by repeating this
// text.
constexpr auto kErrorCell = ",Error";
// The integers that a double converts to without leaving long long: -2^63 up to below 2^63.
constexpr double kIntegerLimit = kLogCellLimit;

// FormatCell deals with Integer and OnOff before it calls this, so the default stands for Fixed3.
int FixedDecimals(CellFormat format)
{
    switch (format) {
    case Fixed1: return 1;
    case Fixed2: return 2;
    default: return 3;
    }
}

} // namespace

const LogLayout& ChooseLogLayout(const StationRecord& main, const StationRecord& unitRecord, int unit)
{
    // The normalized type is used directly as an index, so kModelLayouts needs an entry, in the
    // order of StationType, for each type but the QZ5P that Normalized can return.
    const int type = StationType::Normalized(main.type);
    if (type != StationType::QZ5P)
        return *kModelLayouts[type];
    // Unit 0, a unit number out of range and a kind that is neither analog nor pulse all go on to
    // the choice by wiring.
    if (unit > 0 && unit < StationRecord::kUnits) {
        const int kind = main.unitKind[static_cast<std::size_t>(unit)];
        if (kind == UnitKind::Analog)
            return kLayoutQZ5PAnalog;
        if (kind == UnitKind::Pulse)
            return kLayoutQZ5PPulse;
    }
    // A wiring the meter does not name gets the three-wire layout whole:
    // its titles, cells and error cells agree.
    const bool known = unitRecord.syst >= 0 && unitRecord.syst < static_cast<int>(std::size(kWiringLayouts));
    // SYST 1 gives the 1P3W layout, while 3 or -1 gives the 3P3W one.
    return known ? *kWiringLayouts[unitRecord.syst] : kLayoutQZ5P3P3W;
}

QString FormatCell(CellFormat format, double value)
{
    switch (format) {
    case Integer:
        // Checked before the cast, because converting a double that does not fit into long long is
        // undefined. The upper limit itself is refused since 2^63 does not fit, but -2^63 does.
        if (!std::isfinite(value) || value >= kIntegerLimit || value < -kIntegerLimit)
            return QLatin1String(kErrorCell);
        // The cast drops the fraction: 12.9 is written as 12 and -0.7 as 0.
        return u',' + FormatDecimal(static_cast<long long>(value));
    case OnOff: return value != 0 ? QStringLiteral(",ON") : QStringLiteral(",OFF");
    default:
        // Only an exact zero is shortened, and -0.0 compares equal to it. A value such as 0.04
        // keeps its decimals and reads ",0.0" in Fixed1.
        if (value == 0.0)
            return QStringLiteral(",0");
        return u',' + FormatFixed(value, FixedDecimals(format));
    }
}

// Each cell brings its own leading comma, so the result can follow a time stamp directly.
QString FormatLogValues(const LogLayout& layout, const LayoutInput& input)
{
    QString cells;
    for (const LogColumn& column : layout.columns)
        cells += FormatCell(column.format, column.value(input));
    return cells;
}

// A layout of two columns, such as the QZ5P analog input, gives ",Error,Error".
QString FormatErrorValues(const LogLayout& layout)
{
    return QString(QLatin1String(kErrorCell)).repeated(static_cast<qsizetype>(layout.columns.size()));
}

QString PulseUnitName(double code)
{
    // Cut before the range check, so 1.9 counts as code 1, "l". A code of 4 and a NaN both fail
    // the check and read "CNT".
    const double index = std::trunc(code);
    const bool known = index >= 0 && index < static_cast<double>(std::size(kPulseUnitNames));
    return QLatin1String(kPulseUnitNames[known ? static_cast<std::size_t>(index) : 0]);
}

QString LogTitleLine(const LogLayout& layout, const StationRecord& main)
{
    QString line = u'\'' + LoadResString(layout.timeTitleId);
    if (layout.pulseUnitTitle)
        return line + u',' + PulseUnitName(main.pulseUnit);
    for (const LogColumn& column : layout.columns)
        line += u',' + LoadResString(column.titleId);
    return line;
}

std::span<const LogLayout* const> AllLogLayouts()
{
    return kAllLayouts;
}
