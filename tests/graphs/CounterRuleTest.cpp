// The rule by which every graph, sheet and alarm reads a counter that goes
// down: a true wrap near the top of its range counts, a reset, a preset, an
// exchanged meter or a false zero reading measures nothing.

#include "CounterSequences.h"

#include "graphs/data/CCounterWalk.h"

#include <gtest/gtest.h>

#include <cmath>

#include <optional>
#include <vector>

namespace {

using namespace CounterSequences;

TEST(CounterRule, OnlyAPlausibleWrapCountsAndEveryOtherDropMeasuresNothing)
{
    for (const Sequence& s : kSequences)
        EXPECT_NEAR(s.Rule().IncreaseOver(s.RangeAt(0)), s.increase, 1e-6) << s.what;
}

TEST(CounterRule, AWalkGivesNoUseForTheStepsThatMeasureNothing)
{
    std::vector<CounterReading> readings;
    for (const double reading : {5000.0, 5001.0, 0.0, 5003.0, 100.0, 101.5})
        readings.push_back({double(readings.size()) * 60, reading});
    CCounterWalk walk(CCounterRule::ForTerminal(StationType::QZ6C, GraphItem::ActiveEnergy), readings);
    std::vector<std::optional<double>> steps;
    for (size_t j = 1; j < readings.size(); ++j)
        steps.push_back(walk.Next());
    EXPECT_FALSE(walk.Next()) << "every step was taken";
    const std::vector<std::optional<double>> expected{1.0, std::nullopt, 2.0, std::nullopt, 1.5};
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        ASSERT_EQ(steps[i].has_value(), expected[i].has_value()) << "step " << i;
        if (steps[i]) {
            EXPECT_NEAR(*steps[i], *expected[i], 1e-9) << "step " << i;
        }
    }
}

// A drop whose wrapped increase lies within a tenth of the range is told
// by the time it took and the use beside it: the same wrap counts after a
// gap the rates cover, and is a reset over a short step; with no measured
// step beside it (the neighbours unknown, or a drop themselves) the tenth
// of the range alone decides. Context readings measure nothing themselves.
TEST(CounterRule, AWrapMustFitTheUseAroundItInTheTimeItTook)
{
    const CCounterRule rule = CCounterRule::ForTerminal(StationType::QZ6C, GraphItem::ActiveEnergy);
    struct Case {
        const char* what;
        std::vector<CounterReading> before;
        std::vector<CounterReading> readings;
        std::vector<CounterReading> after;
        double increase;
    };
    const Case cases[] = {
        {"a wrap of 49.99 over a minute at 1 a minute", {{-60, 9999949.0}}, {{0, 9999950.0}, {60, 0.0}},
         {{120, 1.0}}, kNothing},
        {"the same wrap over an hour at 1 a minute", {{-60, 9999949.0}}, {{0, 9999950.0}, {3600, 0.0}},
         {{3660, 1.0}}, 49.99},
        {"the use after the wrap alone covers it", {}, {{0, 9999950.0}, {60, 0.0}}, {{120, 100.0}}, 49.99},
        {"the use before it alone does not", {{-60, 9999949.0}}, {{0, 9999950.0}, {60, 0.0}}, {}, kNothing},
        {"no measured step beside it (a preset before): a tenth of the range", {{-60, 5.0}},
         {{0, 9999950.0}, {60, 0.0}}, {}, 49.99},
        {"steps of no time beside it measure no use", {{0, 9999949.0}}, {{0, 9999950.0}, {60, 0.0}}, {{60, 1.0}},
         49.99},
        {"times not known: a tenth of the range", {{NAN, 9999949.0}}, {{NAN, 9999950.0}, {NAN, 0.0}}, {}, 49.99},
        {"a difference beyond every double measures nothing", {}, {{0, -1.7e308}, {60, 1.7e308}}, {}, kNothing},
        {"finite steps that add up beyond every double", {},
         {{0, 0.0}, {60, 1.7e308}, {120, 1.0}, {180, 1.6e308}}, {}, kNothing},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(rule.IncreaseOver({c.before, c.readings, c.after}), c.increase, 1e-6) << c.what;
}

} // namespace
