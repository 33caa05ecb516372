#include "graphs/data/CCounterWalk.h"

#include <algorithm>
#include <cmath>

CCounterWalk::CCounterWalk(const CCounterRule& rule, std::span<const CounterReading> readings)
    : m_rule(rule)
    , m_readings(readings)
    , m_spans(m_rule, readings)
{
}

std::optional<double> CCounterWalk::Next()
{
    if (m_next >= m_readings.size())
        return std::nullopt;
    return Step(m_next++);
}

std::optional<double> CCounterWalk::Step(std::size_t j)
{
    if (m_inRun)
        return StepInRun(j);
    const double from = m_readings[m_from].value;
    const double to = m_readings[j].value;
    if (!std::isfinite(to - from)) {
        m_from = j;
        return std::nullopt;
    }
    // The earlier reading stays the one to count from, so that rounding
    // neither adds use nor loses it.
    if (m_rule.IsNotBelow(to, from) && m_rule.IsNotBelow(from, to))
        return 0.0;
    if (to > from) {
        m_from = j;
        if (m_rule.JumpsAcrossRange(from, to))
            return std::nullopt;
        if (m_rule.MayBePresetUp(from, to) && !RiseFitsUse(j, to - from))
            return std::nullopt;
        return to - from;
    }
    return Drop(m_from, j);
}

// The run's readings are compared each with the one before it: the run
// ends exactly where a reading rises above the one before, which is what
// lets a walk start there (ContextStart).
std::optional<double> CCounterWalk::StepInRun(std::size_t j)
{
    const std::size_t trusted = m_from;
    const double level = m_readings[trusted].value;
    const double previous = m_readings[j - 1].value;
    const double to = m_readings[j].value;
    if (!std::isfinite(to - level) || !std::isfinite(to - previous)) {
        m_inRun = false;
        m_from = j;
        return std::nullopt;
    }
    if (m_rule.Rises(previous, to)) {
        m_inRun = false;
        m_from = j;
        if (m_rule.IsNotBelow(to, level))
            return m_rule.JumpsAcrossRange(level, to) ? std::nullopt
                                                       : RiseOutOfRun(trusted, trusted, j, std::max(to - level, 0.0));
        return m_rule.JumpsAcrossRange(previous, to) ? std::nullopt
                                                     : RiseOutOfRun(trusted, j - 1, j, to - previous);
    }
    if (m_rule.IsNotBelow(to, previous))
        return 0.0;
    return Drop(trusted, j);
}

std::optional<double> CCounterWalk::Drop(std::size_t trusted, std::size_t j)
{
    const CounterReading& before = m_readings[trusted];
    const CounterReading& after = m_readings[j];
    const std::optional<double> wrapped = m_rule.WrappedIncrease(before.value, after.value);
    if (wrapped) {
        const std::optional<double> rate = RateAround(trusted, j, before.value);
        if (rate && m_rule.FitsUse(*wrapped, after.time - before.time, *rate)) {
            m_inRun = false;
            m_from = j;
            return wrapped;
        }
    }
    m_inRun = true;
    m_from = trusted;
    return std::nullopt;
}

// Judged from the reading before j, not the one counted from, which may
// lie hours back on a meter that stood still: the spans and the step are
// where they are whatever reading a walk started at.
bool CCounterWalk::RiseFitsUse(std::size_t j, double rise) const
{
    const std::optional<double> before = m_spans.PeakBefore(j - 1);
    const std::optional<double> after = m_spans.PeakAfter(j);
    if (!before && !after)
        return true;
    const double peak = std::max(before.value_or(0.0), after.value_or(0.0));
    return m_rule.FitsRise(rise, m_readings[j].time - m_readings[j - 1].time, peak);
}

// Where nothing around was measured the rise counts, as any rise does.
std::optional<double> CCounterWalk::RiseOutOfRun(std::size_t trusted, std::size_t from, std::size_t j, double use)
{
    const std::optional<double> rate = RateAround(trusted, j, HUGE_VAL);
    if (!rate || m_rule.FitsUse(use, m_readings[j].time - m_readings[from].time, *rate))
        return use;
    return std::nullopt;
}

std::optional<double> CCounterWalk::RateAround(std::size_t before, std::size_t after, double ceiling) const
{
    const std::optional<double> earlier = m_spans.RateBefore(before);
    const std::optional<double> later = m_spans.RateAfter(after, ceiling);
    if (earlier && later)
        return std::max(*earlier, *later);
    return earlier ? earlier : later;
}

std::optional<std::size_t> CCounterWalk::ContextStart(const CCounterRule& rule,
                                                      std::span<const CounterReading> readings, std::size_t first)
{
    if (readings.empty())
        return std::nullopt;
    std::size_t rise = std::min(first, readings.size() - 1);
    while (rise >= 1 && !rule.Rises(readings[rise - 1].value, readings[rise].value))
        --rise;
    if (rise == 0)
        return std::nullopt;
    return CCounterSpans(rule, readings).FirstReadingBefore(rise);
}

bool CCounterWalk::HasContextAfter(const CCounterRule& rule, std::span<const CounterReading> readings,
                                   std::size_t last)
{
    return CCounterSpans(rule, readings).HoldsSpanAfter(last);
}

// Follows Step outside a run: a reading within rounding of the one counted
// from leaves it, a rise moves on to it, anything else is a drop. A rise
// that may be a preset asks for the use around it.
bool CCounterWalk::NeedsNoContext(const CCounterRule& rule, std::span<const CounterReading> readings)
{
    if (readings.size() < 2)
        return false;
    for (const CounterReading& reading : readings)
        if (!std::isfinite(reading.value))
            return false;
    if (!rule.Rises(readings[0].value, readings[1].value) || rule.MayBePresetUp(readings[0].value, readings[1].value))
        return false;
    double from = readings[1].value;
    for (std::size_t j = 2; j < readings.size(); ++j) {
        const double to = readings[j].value;
        if (!rule.IsNotBelow(to, from) || rule.MayBePresetUp(from, to))
            return false;
        if (rule.Rises(from, to))
            from = to;
    }
    return true;
}
