#pragma once

#include "graphs/data/CCounterRule.h"

#include <cstddef>
#include <optional>
#include <span>

// Walks a counter's readings in time order and tells the use of each step
// by the rule of CCounterRule, judging a drop by the steps on either side
// of it. After a drop that was no wrap, counting goes on from the new
// reading, unless the next reading is back at the level before the drop:
// then the low reading was false (a meter that answered 0 once, perhaps read
// twice), and counting goes on from the reading before it.
class CCounterWalk
{
public:
    // readings must outlive the walk.
    CCounterWalk(const CCounterRule& rule, std::span<const CounterReading> readings);

    // The use of the next step, from one reading into the next: the step
    // into readings[1] first, into the last reading last. None for a step
    // that measures nothing (a reset, a preset, the step down to a false
    // reading), and once every step was taken.
    std::optional<double> Next();

private:
    // The most the meter used per second in the steps beside the one into
    // reading j, none when neither measured use.
    std::optional<double> RateAround(std::size_t j) const;

    CCounterRule m_rule;
    std::span<const CounterReading> m_readings;
    std::size_t m_next = 1;
    CounterReading m_from{};                  // where counting goes on from
    std::optional<CounterReading> m_beforeDrop;  // the reading before a drop that was no wrap
};
