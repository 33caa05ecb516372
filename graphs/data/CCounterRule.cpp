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

// The smaller range first: a drop from below its top can only have wrapped
// there, and a fall from above it only at the larger one.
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
}

std::optional<double> CCounterRule::WrappedIncrease(double from, double to) const
{
    for (std::size_t i = 0; i < m_scaleCount; ++i) {
        const Scale& scale = m_scales[i];
        if (from > scale.maximum + m_rounding)
            continue;
        const double wrapped = to + scale.maximum - from;
        if (wrapped >= 0 && wrapped <= kWrapShare * scale.maximum)
            return wrapped;
    }
    return std::nullopt;
}

bool CCounterRule::JumpsAcrossRange(double from, double to) const
{
    for (std::size_t i = 0; i < m_scaleCount; ++i) {
        const Scale& scale = m_scales[i];
        if (to <= scale.maximum + m_rounding && to - from >= (1 - kWrapShare) * scale.maximum)
            return true;
    }
    return false;
}

bool CCounterRule::MayBePresetUp(double from, double to) const
{
    for (std::size_t i = 0; i < m_scaleCount; ++i) {
        const Scale& scale = m_scales[i];
        if (to <= scale.maximum + m_rounding)
            return to - from >= kPresetShare * scale.maximum;
    }
    return false;
}

bool CCounterRule::FitsRise(double rise, double elapsed, double peakRate) const
{
    return FitsUse(rise, std::max(elapsed, kRiseSeconds), peakRate);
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

std::vector<CounterReading> CCounterRule::Range::All() const
{
    std::vector<CounterReading> all;
    all.reserve(before.size() + readings.size() + after.size());
    all.insert(all.end(), before.begin(), before.end());
    all.insert(all.end(), readings.begin(), readings.end());
    all.insert(all.end(), after.begin(), after.end());
    return all;
}

double CCounterRule::IncreaseOver(const Range& range) const
{
    if (range.readings.empty())
        return kMissingValue;
    const std::vector<CounterReading> all = range.All();

    // The steps into the range's first reading belong to the range before.
    const std::size_t first = range.before.size();
    const std::size_t last = first + range.readings.size() - 1;
    CCounterWalk walk(*this, all);
    bool measured = range.readings.size() == 1;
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
