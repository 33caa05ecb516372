#pragma once

#include "graphs/data/CCounterRule.h"

#include <cstddef>
#include <optional>
#include <span>

// The use a counter measured beside a reading, which tells a wrap from a
// reset: the rise per second over a span of readings, never one step's.
//
// A span is the last hour of readings up to a reading (the next hour from
// it), and at least kSpanSteps steps where the readings are further apart.
// It ends early at a drop: before it lies another story. Going back, the
// steps of that drop's run of low readings and the step that ends it are
// left out (that step may come back from a false reading across the whole
// counter). Steps of no time and presets across the range measure nothing
// and are passed over, and so are presets up that no load could make. Its
// largest step is left out as well, so that one preset up that a load
// could have made cannot make a reset look like a wrap. A span measures use
// when it holds kSpanSteps steps or an hour, and one step besides the
// largest; one that a drop cuts short, from two steps on: a count meter at
// a fast input wraps again within a few readings, and the steps between its
// wraps are all the use there is to measure.
class CCounterSpans
{
public:
    static constexpr double kSpanSeconds = 3600;
    static constexpr std::size_t kSpanSteps = 4;

    // readings must outlive the object.
    CCounterSpans(const CCounterRule& rule, std::span<const CounterReading> readings);

    // The use per second over the span that ends at reading `end`; none when
    // it measures no use.
    std::optional<double> RateBefore(std::size_t end) const;
    // The use per second over the span that starts at reading `start` and
    // stays below `ceiling` (a reading back at that level ends it).
    std::optional<double> RateAfter(std::size_t start, double ceiling) const;

    // The use per second of step i alone, from reading i - 1 into reading i,
    // its readings' rounding left out; none for a step that measures
    // nothing (a drop, a preset up, no time).
    std::optional<double> StepRate(std::size_t i) const;
    // The same for the last step up to reading `end`, none where it belongs
    // to a run of low readings after a drop or ends one (a span leaves those
    // out); and for the first step from reading `start`, none where it
    // comes back to `ceiling`.
    std::optional<double> StepRateBefore(std::size_t end) const;
    std::optional<double> StepRateAfter(std::size_t start, double ceiling) const;

    // The first reading that the span ending at `end` needs; none when the
    // span would reach further back than the first of the readings.
    std::optional<std::size_t> FirstReadingBefore(std::size_t end) const;
    // Whether the readings hold the whole span that starts at `start`.
    bool HoldsSpanAfter(std::size_t start) const;

private:
    enum class StepKind { Measures, Drop, PassedOver };
    // Step i is the step from reading i - 1 into reading i.
    StepKind KindOf(std::size_t i) const;

    // What the steps of a span measured.
    struct Use {
        double rise = 0;
        double seconds = 0;
        std::size_t steps = 0;
        double largestRise = -1;
        double largestSeconds = 0;

        void Add(double stepRise, double stepSeconds);
        bool IsWhole() const { return steps >= kSpanSteps && seconds >= kSpanSeconds; }
        // cut: the span ended at a drop, or back at the level it started
        // below.
        std::optional<double> Rate(bool cut) const;
    };
    struct Walked {
        Use use;
        std::optional<std::size_t> drop;  // the step at which the span stopped
        std::size_t first = 0;            // the first step taken
        std::size_t firstAfterRun = 0;    // after a drop, the first step past its run
    };
    Walked WalkBack(std::size_t end) const;
    // The drop before the readings that stand still up to step `first`;
    // none where one of them rises, or none drops before them.
    std::optional<std::size_t> DropBeforeStillReadings(std::size_t first) const;
    Walked WalkForward(std::size_t start, double ceiling) const;
    void AddStep(Use& use, std::size_t i) const;

    CCounterRule m_rule;
    std::span<const CounterReading> m_readings;
};
