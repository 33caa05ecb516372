#include "graphs/data/CCounterRule.h"

#include "graphs/data/CCounterWalk.h"
#include "graphs/data/GraphCodes.h"
#include "model/CodeSpaces.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest value each kind of counter shows before it starts from 0,
// and its last digit.
constexpr double kCountMaximum = 999999.0;
constexpr double kCountDigit = 1.0;
constexpr double kQZ6DEnergyMaximum = 99999.9;
constexpr double kQZ6DEnergyDigit = 0.1;
constexpr double kEnergyMaximum = 9999999.99;
constexpr double kEnergyDigit = 0.01;

// A wrap leaves at most this share of the range between the two readings:
// the earlier one in the top tenth, the later one in the bottom tenth. A
// rise across all but this share of the range is a preset, never use.
constexpr double kWrapShare = 0.1;

// A value this close to the last digit's grid (in last digits) lies on it:
// the rounding of the double it was stored as, not a finer reading.
constexpr double kOnGrid = 1e-6;
// Beyond this many last digits a double holds no finer values anyway.
constexpr double kExactDigits = 4503599627370496.0;  // 2^52

bool IsKnownStationType(int type)
{
    return type >= 0 && type < StationType::kCount;
}

} // namespace

CCounterRule CCounterRule::ForTerminal(int stationType, int item)
{
    if (item == GraphItem::CountValue)
        return ForCount();
    CCounterRule rule;
    if (stationType == StationType::QZ6D)
        rule.AddScale({kQZ6DEnergyMaximum, kQZ6DEnergyDigit});
    else if (IsKnownStationType(stationType))
        rule.AddScale({kEnergyMaximum, kEnergyDigit});
    else {
        rule.m_rounding = kEnergyDigit / 2;
        rule.m_tolerance = kToleranceDigits * kEnergyDigit;
    }
    return rule;
}

CCounterRule CCounterRule::ForCount()
{
    CCounterRule rule;
    rule.AddScale({kCountMaximum, kCountDigit});
    return rule;
}

// The smaller range first, as LargestHolding takes them.
CCounterRule CCounterRule::ForAnyEnergy()
{
    CCounterRule rule;
    rule.AddScale({kQZ6DEnergyMaximum, kQZ6DEnergyDigit});
    rule.AddScale({kEnergyMaximum, kEnergyDigit});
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

bool CCounterRule::IsReading(double value) const
{
    return std::isfinite(value) && value <= m_largest + m_rounding;
}

std::optional<double> CCounterRule::Reading(double value) const
{
    if (!IsReading(value))
        return std::nullopt;
    const double digit = 2 * m_rounding;
    const double digits = value / digit;
    if (!(std::fabs(digits) < kExactDigits))
        return value;
    const double nearest = std::nearbyint(digits);
    return std::fabs(digits - nearest) > kOnGrid ? nearest * digit : value;
}

void CCounterRule::KeepReadings(std::vector<CounterReading>& readings) const
{
    std::size_t kept = 0;
    for (const CounterReading& reading : readings)
        if (const std::optional<double> value = Reading(reading.value))
            readings[kept++] = {reading.time, *value};
    readings.resize(kept);
}

// Where two ranges may hold `from`, a wrap at one of them alone is no wrap.
std::optional<double> CCounterRule::WrappedIncrease(double from, double to) const
{
    std::optional<double> increase;
    for (std::size_t i = 0; i < m_scaleCount; ++i) {
        const Scale& scale = m_scales[i];
        if (from > scale.maximum + m_rounding)
            continue;
        const double wrapped = to + scale.maximum - from;
        if (!(wrapped >= 0 && wrapped <= kWrapShare * scale.maximum))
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

bool CCounterRule::MayBePresetUp(double from, double to) const
{
    const Scale* scale = LargestHolding(to);
    return scale && to - from >= kPresetShare * scale->maximum;
}

bool CCounterRule::FitsRise(double rise, double elapsed, double rate) const
{
    return FitsUse(rise, std::max(elapsed, kRiseSeconds), rate);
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
