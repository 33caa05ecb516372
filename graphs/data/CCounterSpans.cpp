/*
 * Measures a counter's use per second from the steps between neighbouring readings. Each step is
 * first classed as a drop, a step that measures, or one to pass over; a walk back or forward from
 * a reading then sums the measuring steps until the span is whole, a drop cuts it or the readings
 * run out. The rate queries turn that sum into a rate, while the context queries only ask where
 * the walk stopped. Nothing is cached, so each query walks again.
 */
#include "graphs/data/CCounterSpans.h"

#include <algorithm>
#include <cmath>

CCounterSpans::CCounterSpans(const CCounterRule& rule, std::span<const CounterReading> readings)
    : m_rule(rule)
    , m_readings(readings)
{
}

CCounterSpans::StepKind CCounterSpans::KindOf(std::size_t i) const
{
    const CounterReading& from = m_readings[i - 1];
    const CounterReading& to = m_readings[i];
    // Tested before the time, so that a fall between two readings of the same time still counts as
    // a drop and ends a span.
    if (!m_rule.IsNotBelow(to.value, from.value))
        return StepKind::Drop;
    if (!(to.time > from.time) || !std::isfinite(to.value - from.value)
        || m_rule.IsPresetUp(from, to))
        return StepKind::PassedOver;
    return StepKind::Measures;
}

void CCounterSpans::Use::Add(double stepRise, double stepSeconds)
{
    rise += stepRise;
    seconds += stepSeconds;
    ++steps;
    // largestRise starts at -1 and steps are added with a rise of at least 0, so the first step
    // always sets largestSeconds too.
    if (stepRise > largestRise) {
        largestRise = stepRise;
        largestSeconds = stepSeconds;
    }
}

std::optional<double> CCounterSpans::Use::Rate(bool cut) const
{
    // Three steps of 60 s rising 1, 1 and 10 give none uncut; cut, they give (12 - 10) / (180 -
    // 60), a sixtieth per second.
    if (steps < 2 || (!cut && steps < kSpanSteps && seconds < kSpanSeconds))
        return std::nullopt;
    const double rest = seconds - largestSeconds;
    const double rate = (rise - largestRise) / rest;
    return rest > 0 && std::isfinite(rate) ? std::optional(std::max(rate, 0.0)) : std::nullopt;
}

void CCounterSpans::AddStep(Use& use, std::size_t i) const
{
    const CounterReading& from = m_readings[i - 1];
    const CounterReading& to = m_readings[i];
    // A fall within rounding is no drop: it adds no rise, but its time still counts.
    use.Add(std::max(to.value - from.value, 0.0), to.time - from.time);
}

CCounterSpans::Walked CCounterSpans::WalkBack(std::size_t end) const
{
    Walked walked;
    // With no step taken, this makes the search for an earlier drop begin at step `end` itself.
    walked.first = end + 1;
    for (std::size_t i = end; i >= 1 && !walked.use.IsWhole(); --i) {
        const StepKind kind = KindOf(i);
        if (kind == StepKind::Drop) {
            walked.drop = i;
            break;
        }
        walked.first = i;
        if (kind == StepKind::Measures)
            AddStep(walked.use, i);
    }
    if (!walked.drop)
        walked.drop = DropBeforeStillReadings(walked.first);
    if (!walked.drop)
        return walked;
    // The readings after the drop up to the first that rises again belong
    // to it: they may be false, and so may be the rise that ends them.
    std::size_t i = *walked.drop + 1;
    // For readings 100, 3, 3, 50, 51, 52 the drop is step 1 and step 3 ends the run, so only steps
    // 4 and 5 are summed afresh. If nothing rises up to `end`, the use stays empty.
    while (i <= end && !m_rule.Rises(m_readings[i - 1].value, m_readings[i].value))
        ++i;
    walked.use = {};
    walked.firstAfterRun = i + 1;
    for (++i; i <= end; ++i)
        if (KindOf(i) == StepKind::Measures)
            AddStep(walked.use, i);
    return walked;
}

// A span that holds its hour before it reaches a drop may still hold the
// step that ends the drop's run: the run's readings stand still up to the
// span's first step.
std::optional<std::size_t> CCounterSpans::DropBeforeStillReadings(std::size_t first) const
{
    std::size_t i = first;
    // `first` must be at least 1, or the unsigned index would wrap. Leaving the loop with i >= 1
    // means step i drops.
    while (--i >= 1 && m_rule.IsNotBelow(m_readings[i].value, m_readings[i - 1].value)) {
        if (m_rule.Rises(m_readings[i - 1].value, m_readings[i].value))
            return std::nullopt;
    }
    return i >= 1 ? std::optional(i) : std::nullopt;
}

CCounterSpans::Walked CCounterSpans::WalkForward(std::size_t start, double ceiling) const
{
    Walked walked;
    walked.first = start + 1;
    for (std::size_t i = start + 1; i < m_readings.size() && !walked.use.IsWhole(); ++i) {
        const StepKind kind = KindOf(i);
        // Reaching the ceiling is recorded as a drop, so the shorter span is rated as a cut one;
        // the step that reaches it isn't added.
        if (kind == StepKind::Drop || m_rule.IsNotBelow(m_readings[i].value, ceiling)) {
            walked.drop = i;
            break;
        }
        if (kind == StepKind::Measures)
            AddStep(walked.use, i);
    }
    return walked;
}

std::optional<double> CCounterSpans::RateBefore(std::size_t end) const
{
    const Walked walked = WalkBack(end);
    return walked.use.Rate(walked.drop.has_value());
}

std::optional<double> CCounterSpans::RateAfter(std::size_t start, double ceiling) const
{
    const Walked walked = WalkForward(start, ceiling);
    return walked.use.Rate(walked.drop.has_value());
}

std::optional<double> CCounterSpans::StepRate(std::size_t i) const
{
    if (i == 0 || i >= m_readings.size() || KindOf(i) != StepKind::Measures)
        return std::nullopt;
    // A few last digits are the readings' rounding, not use: a step of a
    // second that shows one more digit does not use a digit a second.
    const double rise = m_readings[i].value - m_readings[i - 1].value - CCounterRule::kToleranceDigits * m_rule.Digit();
    // KindOf has ensured a positive time. A rise smaller than the tolerance turns negative here
    // and is clamped to 0.
    const double rate = rise / (m_readings[i].time - m_readings[i - 1].time);
    return std::isfinite(rate) ? std::optional(std::max(rate, 0.0)) : std::nullopt;
}

std::optional<double> CCounterSpans::StepRateBefore(std::size_t end) const
{
    const Walked walked = WalkBack(end);
    if (walked.drop && end < walked.firstAfterRun)
        return std::nullopt;
    return StepRate(end);
}

std::optional<double> CCounterSpans::StepRateAfter(std::size_t start, double ceiling) const
{
    if (start + 1 >= m_readings.size() || m_rule.IsNotBelow(m_readings[start + 1].value, ceiling))
        return std::nullopt;
    return StepRate(start + 1);
}

std::optional<std::size_t> CCounterSpans::FirstReadingBefore(std::size_t end) const
{
    const Walked walked = WalkBack(end);
    // The reading before the drop is included, so that a walk starting there still sees the drop.
    if (walked.drop)
        return *walked.drop - 1;
    if (walked.use.IsWhole())
        return walked.first - 1;
    return std::nullopt;
}

bool CCounterSpans::HoldsSpanAfter(std::size_t start) const
{
    const Walked walked = WalkForward(start, HUGE_VAL);
    return walked.drop || walked.use.IsWhole();
}
