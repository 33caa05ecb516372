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
    if (!m_rule.IsReading(to) || !m_rule.IsReading(from) || !std::isfinite(to - from)) {
        m_from = j;
        return std::nullopt;
    }
    // The earlier reading stays the one to count from, so that rounding
    // neither adds use nor loses it.
    if (m_rule.IsNotBelow(to, from) && m_rule.IsNotBelow(from, to))
        return 0.0;
    if (to > from) {
        const std::size_t start = m_from;
        m_from = j;
        return Rise(start, j - 1, j);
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
    if (!m_rule.IsReading(to) || !std::isfinite(to - level) || !std::isfinite(to - previous)) {
        m_inRun = false;
        m_from = j;
        return std::nullopt;
    }
    if (m_rule.Rises(previous, to)) {
        m_inRun = false;
        m_from = j;
        if (m_rule.IsNotBelow(to, level))
            return Rise(trusted, trusted, j);
        return Rise(j - 1, j - 1, j);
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
    if (wrapped && m_rule.CouldCount(*wrapped, after.time - before.time)) {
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

// What the rise counts is judged: a rise back out of a run counts from the
// trusted reading, and a meter that stood still may have risen slowly all
// the while, by up to the rounding of its readings.
std::optional<double> CCounterWalk::Rise(std::size_t from, std::size_t since, std::size_t j) const
{
    const double use = std::max(m_readings[j].value - m_readings[from].value, 0.0);
    const CounterReading start{m_readings[since].time, m_readings[j].value - use};
    if (m_rule.IsPresetUp(start, m_readings[j]))
        return std::nullopt;
    return use;
}

// A batch that runs for a little longer than the step may be all the use
// around it: the spans beside it take in quiet steps too, and leave out
// their largest step. The step just before the drop or just after it shows
// such a batch at its rate, on either side: a batch logged hourly between
// quiet hours lies across the drop and one step beside it, the other step
// quiet. That step's use counts as use in the walk too, so it may tell a
// wrap, as the spans' use does. A step that no load could make (a preset up
// across the range, or beyond the meter's rating) measures nothing here,
// nor does one of a run of low readings, the step that ends such a run
// (it may come back from false readings) or a step back up to the level
// the drop came from. One that a load could make beside a reset near the
// top may make that reset a wrap of up to kUseFactor times its rate over
// the drop's time, as it would were it a batch.
std::optional<double> CCounterWalk::RateAround(std::size_t before, std::size_t after, double ceiling) const
{
    std::optional<double> rate = m_spans.RateBefore(before);
    if (const std::optional<double> later = m_spans.RateAfter(after, ceiling))
        rate = std::max(rate.value_or(0.0), *later);
    const std::optional<double> stepBefore = m_spans.StepRateBefore(before);
    const std::optional<double> stepAfter = m_spans.StepRateAfter(after, ceiling);
    if (stepBefore || stepAfter)
        rate = std::max({rate.value_or(0.0), stepBefore.value_or(0.0), stepAfter.value_or(0.0)});
    return rate;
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
// from leaves it, a rise moves on to it, anything else is a drop. A rise is
// judged by its own two readings alone.
bool CCounterWalk::NeedsNoContext(const CCounterRule& rule, std::span<const CounterReading> readings)
{
    if (readings.size() < 2)
        return false;
    for (const CounterReading& reading : readings)
        if (!rule.IsReading(reading.value))
            return false;
    if (!rule.Rises(readings[0].value, readings[1].value))
        return false;
    double from = readings[1].value;
    for (std::size_t j = 2; j < readings.size(); ++j) {
        const double to = readings[j].value;
        if (!rule.IsNotBelow(to, from))
            return false;
        if (rule.Rises(from, to))
            from = to;
    }
    return true;
}
