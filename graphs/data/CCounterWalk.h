#pragma once

#include "graphs/data/CCounterRule.h"
#include "graphs/data/CCounterSpans.h"

#include <cstddef>
#include <optional>
#include <span>

// Walks a counter's readings in time order and tells the use of each step
// by the rule of CCounterRule. Every consumer of counter increases walks
// this way, so that the same readings give the same use whatever range a
// consumer asks for. The readings are those CCounterRule::KeepReadings
// leaves: a value that is no reading measures nothing here, nor the step
// after it.
//
// A drop that is no wrap starts a run of low readings and keeps the last
// reading before it, the last one trusted. The run measures nothing while
// it stands still or drops further; a further drop is a wrap only as seen
// from the trusted reading. It ends at the first reading that rises:
// - back to the trusted level or above: the low readings were false, and
//   the use counts from the trusted reading, however long the run was;
// - to a level below it: the counter was reset or preset down and counts
//   again, from the low reading.
// Either rise is judged as any rise is, by what it counts: a preset up
// measures nothing (a reset followed by a preset up), anything else is use.
// Outside a run a rise is use, but for a preset up that no load on the
// meter could have made (CCounterRule::IsPresetUp).
//
// After any reading that rises above the one before it, the walk goes on
// the same whatever came earlier: a walk that starts at such a reading,
// with the spans of use before it (ContextStart), judges every later step
// as a walk from the very first reading would.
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
    // After the steps taken so far: whether the walk is in a run of low
    // readings, and the reading counting goes on from (in a run, the last
    // one trusted before it).
    bool InRun() const { return m_inRun; }
    std::size_t CountingFrom() const { return m_from; }

    // Where a walk must start for the steps after readings[first] to be
    // judged as from the very first reading: none when the readings before
    // `first` do not reach back far enough.
    static std::optional<std::size_t> ContextStart(const CCounterRule& rule, std::span<const CounterReading> readings,
                                                   std::size_t first);
    // Whether the readings after readings[last] reach far enough for the
    // steps up to it to be judged.
    static bool HasContextAfter(const CCounterRule& rule, std::span<const CounterReading> readings, std::size_t last);
    // Whether the steps after readings[1] need nothing around the readings:
    // the first step rises, which ends any run, and no later reading drops
    // below the one counting goes on from, so no step asks for the use
    // around it. A walk from
    // readings[0] then judges them as a walk from the very first reading
    // would, and a range of readings that rise needs one reading before it
    // and none after.
    static bool NeedsNoContext(const CCounterRule& rule, std::span<const CounterReading> readings);

private:
    std::optional<double> Step(std::size_t j);
    std::optional<double> StepInRun(std::size_t j);
    std::optional<double> Drop(std::size_t trusted, std::size_t j);
    // The use of a rise into reading j that counts from reading `from` on,
    // over the time since reading `since` (the last that showed the level
    // of `from`): none for a preset up.
    std::optional<double> Rise(std::size_t from, std::size_t since, std::size_t j) const;
    // The most that was measured per second beside the step from `before`
    // into `after`, the span after it staying below `ceiling`.
    std::optional<double> RateAround(std::size_t before, std::size_t after, double ceiling) const;

    CCounterRule m_rule;
    std::span<const CounterReading> m_readings;
    CCounterSpans m_spans;
    std::size_t m_next = 1;
    std::size_t m_from = 0;      // the reading counting goes on from
    bool m_inRun = false;        // in a run of low readings after a drop; m_from is the trusted reading
};
