// The rule by which every graph, sheet and alarm reads a counter that goes
// down: a true wrap near the top of its range counts, a reset, a preset, an
// exchanged meter or a false zero reading measures nothing.

#include "graphs/CCounterRule.h"
#include "graphs/CCounterWalk.h"
#include "graphs/GraphCodes.h"
#include "model/CodeSpaces.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr double kNone = kMissingValue;
constexpr int kUnknownType = 7;

const CCounterRule kEnergy = CCounterRule::ForTerminal(StationType::QZ6C, GraphItem::ActiveEnergy);
const CCounterRule kQz6dEnergy = CCounterRule::ForTerminal(StationType::QZ6D, GraphItem::ActiveEnergy);
const CCounterRule kQz5pReactive = CCounterRule::ForTerminal(StationType::QZ5P, GraphItem::ReactiveEnergy);
const CCounterRule kCount = CCounterRule::ForTerminal(StationType::QZ6D, GraphItem::CountValue);
const CCounterRule kUnknownEnergy = CCounterRule::ForTerminal(kUnknownType, GraphItem::ActiveEnergy);
const CCounterRule kCsvEnergy = CCounterRule::ForAnyEnergy();

struct CounterCase {
    const char* what;
    CCounterRule rule;
    std::optional<double> before;
    std::vector<double> readings;
    double increase;
};

// The sequences that the database series, the demand and the CSV graph are
// tested with as well.
const CounterCase kCases[] = {
    {"readings that rise", kEnergy, {}, {100.0, 101.0, 102.5}, 2.5},
    {"a single reading", kEnergy, {}, {100.0}, 0.0},
    {"no reading", kEnergy, {}, {}, kNone},
    {"a counter that stands still", kEnergy, {}, {5.0, 5.0}, 0.0},
    {"a wrap near the top of 9999999.99", kEnergy, {}, {9999999.00, 0.99}, 1.98},
    {"a wrap among other readings", kEnergy, {}, {9999998.50, 9999999.50, 0.40, 1.00}, 2.49},
    {"a wrap near the top of a QZ6D's 99999.9", kQz6dEnergy, {}, {99999.0, 0.5}, 1.4},
    {"a wrap of a QZ5P's reactive energy", kQz5pReactive, {}, {9999999.00, 0.99}, 1.98},
    {"a count's wrap near 999999", kCount, {}, {999990.0, 15.0}, 24.0},
    {"a reset to 0 between readings", kEnergy, {}, {5000.0, 5001.0, 0.0, 0.5}, 1.5},
    {"nothing but a reset to 0", kEnergy, {}, {5000.0, 0.0}, kNone},
    {"a count reset", kCount, {}, {5.0, 3.0, 4.0}, 1.0},
    {"a preset down", kEnergy, {}, {5000.0, 5002.0, 1200.0, 1201.0}, 3.0},
    {"a preset up from the bottom to the top of the range", kEnergy, {}, {10.0, 9999990.0, 9999991.0}, 1.0},
    {"an exchanged meter with a lower counter", kEnergy, {}, {52000.0, 52001.0, 1200.0, 1200.75}, 1.75},
    {"a single false zero reading", kEnergy, {}, {5000.0, 0.0, 5002.0}, 2.0},
    {"a false zero that closes the range", kEnergy, {}, {5000.0, 5001.0, 0.0}, 1.0},
    {"a false zero that opens the range", kEnergy, 5001.0, {0.0, 5003.0}, 2.0},
    {"a real reset that opens the range", kEnergy, 5001.0, {0.0, 3.0}, 3.0},
    {"a drop from the middle of a QZ6D's range", kQz6dEnergy, {}, {50000.0, 10.0}, kNone},
    {"a drop below a QZ6D's top on a meter with the large range", kEnergy, {}, {99999.0, 0.5}, kNone},
    {"a wrap that would leave a fifth of the range", kEnergy, {}, {8000000.0, 5.0}, kNone},
    {"rounding below half a last digit", kEnergy, {}, {100.00, 99.996, 100.02}, 0.02},
    {"a drop of a counter of an unknown model", kUnknownEnergy, {}, {5.0, 4.0}, kNone},
    {"a rise of a counter of an unknown model", kUnknownEnergy, {}, {4.0, 5.0}, 1.0},
    {"a CSV energy wrapped at 99999.9", kCsvEnergy, {}, {99999.5, 0.3}, 0.7},
    {"a CSV energy wrapped at 9999999.99", kCsvEnergy, {}, {9999999.5, 0.2}, 0.69},
    {"a CSV energy reset", kCsvEnergy, {}, {150000.0, 151000.0, 2.0, 3.0}, 1001.0},
};

TEST(CounterRule, OnlyAPlausibleWrapCountsAndEveryOtherDropMeasuresNothing)
{
    for (const CounterCase& c : kCases)
        EXPECT_NEAR(c.rule.IncreaseOver(c.before, c.readings), c.increase, 1e-6) << c.what;
}

TEST(CounterRule, AWalkGivesNoUseForTheFirstReadingAndTheStepsThatMeasureNothing)
{
    CCounterWalk walk(kEnergy);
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
