#include "graphs/data/CCounterRule.h"

#include "graphs/data/CCounterWalk.h"
#include "graphs/data/GraphCodes.h"
#include "model/CodeSpaces.h"

#include <algorithm>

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
        rule.AddRange({kQZ6DEnergyMaximum, kQZ6DEnergyDigit});
    else if (IsKnownStationType(stationType))
        rule.AddRange({kEnergyMaximum, kEnergyDigit});
    else
        rule.m_rounding = kEnergyDigit / 2;
    return rule;
}

CCounterRule CCounterRule::ForCount()
{
    CCounterRule rule;
    rule.AddRange({kCountMaximum, kCountDigit});
    return rule;
}

// The smaller range first: a drop from below its top can only have wrapped
// there, and a fall from above it only at the larger one.
CCounterRule CCounterRule::ForAnyEnergy()
{
    CCounterRule rule;
    rule.AddRange({kQZ6DEnergyMaximum, kQZ6DEnergyDigit});
    rule.AddRange({kEnergyMaximum, kEnergyDigit});
    return rule;
}

void CCounterRule::AddRange(Range range)
{
    if (m_rangeCount == kMaxRanges)
        return;
    m_ranges[m_rangeCount++] = range;
    const double rounding = range.digit / 2;
    m_rounding = m_rangeCount == 1 ? rounding : std::min(m_rounding, rounding);
}

std::optional<double> CCounterRule::WrappedIncrease(double from, double to) const
{
    for (std::size_t i = 0; i < m_rangeCount; ++i) {
        const Range& range = m_ranges[i];
        if (from > range.maximum + m_rounding)
            continue;
        const double wrapped = to + range.maximum - from;
        if (wrapped >= 0 && wrapped <= kWrapShare * range.maximum)
            return wrapped;
    }
    return std::nullopt;
}

bool CCounterRule::JumpsAcrossRange(double from, double to) const
{
    for (std::size_t i = 0; i < m_rangeCount; ++i) {
        const Range& range = m_ranges[i];
        if (to <= range.maximum + m_rounding && to - from >= (1 - kWrapShare) * range.maximum)
            return true;
    }
    return false;
}

bool CCounterRule::IsNotBelow(double to, double from) const
{
    return to > from - m_rounding;
}

CCounterRule::Judgement CCounterRule::Judge(double from, double to) const
{
    const double rise = to - from;
    if (IsNotBelow(to, from) && IsNotBelow(from, to))
        return {Step::StandStill, 0};
    if (rise > 0)
        return JumpsAcrossRange(from, to) ? Judgement{Step::Reset, 0} : Judgement{Step::Rise, rise};
    if (const std::optional<double> wrapped = WrappedIncrease(from, to))
        return {Step::Wrap, *wrapped};
    return {Step::Reset, 0};
}

double CCounterRule::IncreaseOver(std::optional<double> before, std::span<const double> readings) const
{
    if (readings.empty())
        return kMissingValue;
    CCounterWalk walk(*this);
    if (before)
        walk.Next(*before);
    // The step into the first reading belongs to the range before.
    walk.Next(readings.front());
    bool measured = readings.size() == 1;
    double total = 0;
    for (const double reading : readings.subspan(1)) {
        if (const std::optional<double> use = walk.Next(reading)) {
            total += *use;
            measured = true;
        }
    }
    return measured ? total : kMissingValue;
}
