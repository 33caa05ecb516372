// The rule by which every graph, sheet and alarm reads a counter that goes
// down: a true wrap near the top of its range counts, a reset, a preset, an
// exchanged meter or a false zero reading measures nothing.

#include "CounterSequences.h"

#include "graphs/data/CCounterWalk.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace CounterSequences;

TEST(CounterRule, OnlyAPlausibleWrapCountsAndEveryOtherDropMeasuresNothing)
{
    for (const Sequence& s : kSequences)
        EXPECT_NEAR(s.Rule().IncreaseOver(s.before, s.readings), s.increase, 1e-6) << s.what;
}

TEST(CounterRule, AWalkGivesNoUseForTheFirstReadingAndTheStepsThatMeasureNothing)
{
    CCounterWalk walk(CCounterRule::ForTerminal(StationType::QZ6C, GraphItem::ActiveEnergy));
    std::vector<std::optional<double>> steps;
    for (const double reading : {5000.0, 5001.0, 0.0, 5003.0, 100.0, 101.5})
        steps.push_back(walk.Next(reading));
    const std::vector<std::optional<double>> expected{std::nullopt, 1.0, std::nullopt, 2.0, std::nullopt, 1.5};
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        ASSERT_EQ(steps[i].has_value(), expected[i].has_value()) << "step " << i;
        if (steps[i]) {
            EXPECT_NEAR(*steps[i], *expected[i], 1e-9) << "step " << i;
        }
    }
}

} // namespace
