#include "graphs/data/CCounterRule.h"

#include "graphs/data/CCounterWalk.h"
#include "graphs/data/GraphCodes.h"
#include "model/CodeSpaces.h"

#include <algorithm>
#include <cmath>

namespace {

// A wrap leaves at most this share of the range between the two readings:
// the earlier one in the top tenth, the later one in the bottom tenth. A
// rise across all but this share of the range is a preset, never use.
constexpr double kWrapShare = 0.1;

// A value this close to the last digit's grid (in last digits) lies on it:
// the rounding of the double it was stored as, not a finer reading.
constexpr double kOnGrid = 1e-6;
// Beyond this many last digits a double holds no finer values anyway.
constexpr double kExactDigits = 4503599627370496.0;  // 2^52

constexpr double kSecondsPerHour = 3600;
constexpr double kWattsPerKilowatt = 1000;
constexpr double kSqrt3 = 1.7320508075688772;

// What each model counts to and what it is rated for, as its settings give
// them: the top and last digit of its energies and of its count, the
// largest primary current its current transformer setting takes, the
// largest voltage its voltage inputs and transformer ratio take, and its
// fastest pulse input.
struct ModelCounters {
    double energyTop;
    double energyDigit;
    double countTop;
    double amperes;
    double volts;
    double pulsesPerSecond;
};

constexpr double kCountDigit = 1.0;
constexpr double kLargestVoltageInput = 400;     // the 400 V range
constexpr double kLargestVtRatio = 99.99;
constexpr double kLargestCtPrimary = 4000;       // A through a 5 A transformer
constexpr double kLargestQz6dCt = 950;           // its general CT ratio
constexpr double kTransformedVolts = kLargestVoltageInput * kLargestVtRatio;

// By StationType. The QZ6D and QZ9H count nothing: their count, were one
// logged, is taken as a QZ6C's.
constexpr ModelCounters kModels[StationType::kCount] = {
    /* QZ6C */ {9999999.99, 0.01, 999999, kLargestCtPrimary, kTransformedVolts, 2000},
    /* QZ6C pulses */ {9999999.99, 0.01, 999999, kLargestCtPrimary, kTransformedVolts, 2000},
    /* QZ6D */ {99999.9, 0.1, 999999, kLargestQz6dCt, kLargestVoltageInput, 2000},
    /* QZ9H */ {9999999.99, 0.01, 999999, kLargestCtPrimary, kTransformedVolts, 2000},
    /* QZ2E */ {9999999.99, 0.01, 99999999, kLargestCtPrimary, kTransformedVolts, 2000},
    /* QZ3T */ {9999999.99, 0.01, 999999, kLargestCtPrimary, kTransformedVolts, 2000},
    /* QZ5P */ {9999999.99, 0.01, 999999, kLargestCtPrimary, kTransformedVolts, 50000},
};

// The most a model's energy counts a second (kWh, kvarh or kVAh): a three
// phase load at its largest current and voltage, which is more than any
// single phase wiring of the same inputs measures.
constexpr double EnergyPerSecond(const ModelCounters& model)
{
    return kSqrt3 * model.volts * model.amperes / kWattsPerKilowatt / kSecondsPerHour;
}

bool IsKnownStationType(int type)
{
    return type >= 0 && type < StationType::kCount;
}

const ModelCounters& Model(int type)
{
    return kModels[type];
}

} // namespace

CCounterRule CCounterRule::ForTerminal(int stationType, int item)
{
    CCounterRule rule;
    if (!IsKnownStationType(stationType))
        return item == GraphItem::CountValue ? ForAnyCount() : ForAnyEnergy();
    const ModelCounters& model = Model(stationType);
    if (item == GraphItem::CountValue) {
        rule.AddScale({model.countTop, kCountDigit});
        rule.m_perSecond = kOverload * model.pulsesPerSecond;
    } else {
        rule.AddScale({model.energyTop, model.energyDigit});
        rule.m_perSecond = kOverload * EnergyPerSecond(model);
    }
    return rule;
}

// The smaller range first, as LargestHolding takes them. The rating is the
// largest of any model.
CCounterRule CCounterRule::ForAnyEnergy()
{
    CCounterRule rule = ForTerminal(StationType::QZ6D, GraphItem::ActiveEnergy);
    const CCounterRule larger = ForTerminal(StationType::QZ6C, GraphItem::ActiveEnergy);
    rule.AddScale(larger.m_scales[0]);
    rule.m_perSecond = larger.m_perSecond;
    return rule;
}

CCounterRule CCounterRule::ForAnyCount()
{
    CCounterRule rule = ForTerminal(StationType::QZ5P, GraphItem::CountValue);
    rule.AddScale(ForTerminal(StationType::QZ2E, GraphItem::CountValue).m_scales[0]);
    return rule;
}

void CCounterRule::AddScale(Scale scale)
{
    if (m_scaleCount == kMaxScales)
        return;
    m_scales[m_scaleCount++] = scale;
    const double rounding = scale.digit / 2;
    const double tolerance = kToleranceDigits * scale.digit;
    m_rounding = m_scaleCount == 1 ? rounding : std::min(m_rounding, rounding);
    m_tolerance = m_scaleCount == 1 ? tolerance : std::max(m_tolerance, tolerance);
    m_largest = m_scaleCount == 1 ? scale.maximum : std::max(m_largest, scale.maximum);
}

// Scales are added smallest first, and a value the smaller range holds the
// larger one holds too.
const CCounterRule::Scale* CCounterRule::LargestHolding(double value) const
{
    const Scale* holding = nullptr;
    for (std::size_t i = 0; i < m_scaleCount; ++i)
        if (value <= m_scales[i].maximum + m_rounding)
            holding = &m_scales[i];
    return holding;
}

// The top lies on the grid of the last digit, so a value up to it rounds
// to it at most; only one within half a digit above it needs rounding.
bool CCounterRule::IsReading(double value) const
{
    if (value <= m_largest)
        return std::isfinite(value);
    return value <= m_largest + m_rounding && Reading(value).has_value();
}

// Rounded first: a value within half a digit above the top rounds to a
// digit above it, which no meter shows.
std::optional<double> CCounterRule::Reading(double value) const
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double digit = 2 * m_rounding;
    const double digits = value / digit;
    double reading = value;
    if (std::fabs(digits) < kExactDigits) {
        const double nearest = std::nearbyint(digits);
        if (std::fabs(digits - nearest) > kOnGrid)
            reading = nearest * digit;
    }
    if (!(reading <= m_largest + m_rounding))
        return std::nullopt;
    return reading;
}

void CCounterRule::KeepReadings(std::vector<CounterReading>& readings) const
{
    std::size_t kept = 0;
    for (const CounterReading& reading : readings)
        if (const std::optional<double> value = Reading(reading.value); value && !std::isnan(reading.time))
            readings[kept++] = {reading.time, *value};
    readings.resize(kept);
}

// Where two ranges may hold `from`, a wrap at one of them is a reset at the
// other, and the drop is no wrap.
std::optional<double> CCounterRule::WrappedIncrease(double from, double to) const
{
    std::optional<double> increase;
    for (std::size_t i = 0; i < m_scaleCount; ++i) {
        const Scale& scale = m_scales[i];
        if (from > scale.maximum + m_rounding)
            continue;
        const double wrapped = to + scale.maximum - from;
        if (increase || !(wrapped >= 0))
            return std::nullopt;
        increase = wrapped;
    }
    return increase;
}

// Judged at the largest range that holds the rise: where a smaller one
// holds it too, a preset at that one alone may be use at the larger.
bool CCounterRule::JumpsAcrossRange(double from, double to) const
{
    const Scale* scale = LargestHolding(to);
    return scale && to - from >= (1 - kWrapShare) * scale->maximum;
}

double CCounterRule::MostCounted(double elapsed) const
{
    return m_perSecond * (std::max(elapsed, 0.0) + kReadingAge) + m_tolerance;
}

bool CCounterRule::CouldCount(double amount, double elapsed) const
{
    return std::isnan(elapsed) || amount <= MostCounted(elapsed);
}

bool CCounterRule::IsPresetUp(const CounterReading& from, const CounterReading& to) const
{
    return JumpsAcrossRange(from.value, to.value) || !CouldCount(to.value - from.value, to.time - from.time);
}

// Two readings' rounding and the rounding below the reading counted from
// come on top of the rise the rate allows; the reading age and the
// tolerance of MostCounted must hold them.
bool CCounterRule::CountsEveryStepWhole(double first, double closing, double highestRate) const
{
    const std::optional<double> from = Reading(first);
    const std::optional<double> to = Reading(closing);
    if (!from || !to || *to < *from || !(highestRate >= 0))
        return false;
    if (!(highestRate <= m_perSecond) || 3 * m_rounding > m_perSecond * kReadingAge + m_tolerance)
        return false;
    return !JumpsAcrossRange(*from - m_rounding, *to);
}

// The digits are an amount, not a rate: whatever the logging interval, two
// readings' rounding adds no more than that.
bool CCounterRule::FitsUse(double use, double elapsed, double rate) const
{
    if (!std::isfinite(elapsed) || !std::isfinite(rate))
        return false;
    return use <= kUseFactor * rate * std::max(elapsed, 0.0) + m_tolerance;
}

// Compared as a difference: beside readings too large for the rounding to
// change them, from - m_rounding is from itself.
bool CCounterRule::IsNotBelow(double to, double from) const
{
    return to - from > -m_rounding;
}

// The readings before go in front of the range's own in the room those
// leave, which a month of readings read at once usually has.
CCounterRule::Range::Range(std::vector<CounterReading> before, std::vector<CounterReading> readings,
                           std::vector<CounterReading> after)
    : m_all(std::move(readings))
    , m_first(before.size())
    , m_end(before.size() + m_all.size())
{
    m_all.insert(m_all.begin(), before.begin(), before.end());
    m_all.insert(m_all.end(), after.begin(), after.end());
}

CCounterRule::Range CCounterRule::Range::Within(std::vector<CounterReading> readings, std::size_t first,
                                                std::size_t after)
{
    Range range;
    range.m_all = std::move(readings);
    range.m_first = std::min(first, range.m_all.size());
    range.m_end = std::max(range.m_first, range.m_all.size() - std::min(after, range.m_all.size()));
    return range;
}

std::vector<double> CCounterRule::IncreasesByDay(const Range& range, double firstMidnight, std::size_t days) const
{
    constexpr double kSecondsPerDay = 86400;
    struct Day {
        bool reading = false;  // a reading of the range lies in it
        bool step = false;     // a step starts in it
        bool measured = false;
        double use = 0;
    };
    std::vector<Day> byDay(days);
    const std::span<const CounterReading> all = range.All();
    const std::size_t first = range.Before().size();
    const std::size_t end = first + range.Readings().size();
    // Days outside those asked for (the closing reading's) take no part.
    const auto dayOf = [&](std::size_t j, std::ptrdiff_t before) -> std::ptrdiff_t {
        const double seconds = all[j].time - firstMidnight;
        if (!std::isfinite(seconds))
            return before;
        return seconds >= 0 ? std::ptrdiff_t(std::floor(seconds / kSecondsPerDay)) : -1;
    };
    const auto dayAt = [&](std::ptrdiff_t d) { return d >= 0 && std::size_t(d) < days ? &byDay[std::size_t(d)] : nullptr; };
    CCounterWalk walk(*this, all);
    // The steps up to the range's first reading belong to the days before.
    for (std::size_t j = 1; j <= first && j < all.size(); ++j)
        (void)walk.Next();
    std::ptrdiff_t day = -1;
    for (std::size_t j = first; j < end; ++j) {
        day = dayOf(j, day);
        Day* const reading = dayAt(day);
        if (reading)
            reading->reading = true;
        if (j + 1 >= end)
            break;
        const std::optional<double> use = walk.Next();  // the step from reading j
        if (!reading)
            continue;
        reading->step = true;
        if (use) {
            reading->use += *use;
            reading->measured = true;
        }
    }
    std::vector<double> increases(days, kMissingValue);
    for (std::size_t d = 0; d < days; ++d) {
        const Day& entry = byDay[d];
        if (entry.reading && !entry.step)
            increases[d] = 0;  // its one reading, and none after it
        else if (entry.measured && std::isfinite(entry.use))
            increases[d] = entry.use;
    }
    return increases;
}

double CCounterRule::IncreaseOver(const Range& range) const
{
    if (range.Readings().empty())
        return kMissingValue;
    // The steps into the range's first reading belong to the range before.
    const std::size_t first = range.Before().size();
    const std::size_t last = first + range.Readings().size() - 1;
    CCounterWalk walk(*this, range.All());
    bool measured = range.Readings().size() == 1;
    double total = 0;
    for (std::size_t j = 1; j <= last; ++j) {
        const std::optional<double> use = walk.Next();
        if (j <= first || !use)
            continue;
        total += *use;
        measured = true;
    }
    return measured && std::isfinite(total) ? total : kMissingValue;
}
