#include "graphs/data/CCounterWalk.h"

#include <algorithm>
#include <utility>

CCounterWalk::CCounterWalk(const CCounterRule& rule, std::span<const CounterReading> readings)
    : m_rule(rule)
    , m_readings(readings)
{
    if (!m_readings.empty())
        m_from = m_readings.front();
}

// Rows of one time (a reading read twice) make no step: the step beside is
// taken from the nearest reading of another time, a few rows away at most.
std::optional<double> CCounterWalk::RateAround(std::size_t j) const
{
    constexpr std::size_t kMaxSameTime = 4;
    std::optional<double> rate;
    const auto widen = [&](const CounterReading& from, const CounterReading& to) {
        if (const std::optional<double> beside = m_rule.UseRate(from, to))
            rate = rate ? std::max(*rate, *beside) : *beside;
    };
    if (j >= 2) {
        const CounterReading& end = m_readings[j - 1];
        std::size_t i = j - 2;
        for (std::size_t n = 0; i > 0 && n < kMaxSameTime && !(m_readings[i].time < end.time); ++n)
            --i;
        widen(m_readings[i], end);
    }
    if (j + 1 < m_readings.size()) {
        const CounterReading& start = m_readings[j];
        std::size_t i = j + 1;
        for (std::size_t n = 0; i + 1 < m_readings.size() && n < kMaxSameTime && !(m_readings[i].time > start.time);
             ++n)
            ++i;
        widen(start, m_readings[i]);
    }
    return rate;
}

std::optional<double> CCounterWalk::Next()
{
    if (m_next >= m_readings.size())
        return std::nullopt;
    const std::size_t j = m_next++;
    const CounterReading& reading = m_readings[j];
    CounterReading from = m_from;
    std::optional<CounterReading> beforeDrop = std::exchange(m_beforeDrop, std::nullopt);
    if (beforeDrop && m_rule.IsNotBelow(reading.value, beforeDrop->value)) {
        from = *beforeDrop;
        beforeDrop.reset();
    }

    const CCounterRule::Judgement judgement =
        m_rule.Judge(from.value, reading.value, reading.time - from.time, RateAround(j));
    switch (judgement.step) {
    case CCounterRule::Step::Rise:
    case CCounterRule::Step::Wrap:
        m_from = reading;
        return judgement.increase;
    case CCounterRule::Step::StandStill:
        // The earlier reading stays the one to count from, so that rounding
        // neither adds use nor loses it. The low reading read once more may
        // still be a false one.
        m_from = from;
        m_beforeDrop = beforeDrop;
        return 0.0;
    case CCounterRule::Step::Reset:
        if (reading.value < from.value)
            m_beforeDrop = from;
        m_from = reading;
        return std::nullopt;
    }
    return std::nullopt;
}
