// The rule by which every graph, sheet and alarm reads a counter that goes
// down: a true wrap counts when the use measured around it could have made
// it; a reset, a preset, an exchanged meter or a run of false readings
// measures nothing, whatever the logging interval and however long the
// program was off.

#include "CounterHistory.h"
#include "CounterSequences.h"

#include "graphs/data/CCounterSpans.h"
#include "graphs/data/CCounterWalk.h"

#include <gtest/gtest.h>

#include <cmath>

#include <optional>
#include <vector>

namespace {

using namespace CounterSequences;
using CounterHistories::GeneratedHistory;
using CounterHistories::GenerateHistory;

// The use the walk gives each step, 0 for one that measures nothing; step
// j is the step into reading j.
std::vector<double> StepUses(const CCounterRule& rule, const std::vector<CounterReading>& readings)
{
    std::vector<double> uses(readings.size(), 0.0);
    CCounterWalk walk(rule, readings);
    for (size_t j = 1; j < readings.size(); ++j)
        uses[j] = walk.Next().value_or(0.0);
    return uses;
}

double Sum(const std::vector<double>& values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return sum;
}

CCounterRule RuleOf(const GeneratedHistory& g)
{
    return CCounterRule::ForTerminal(g.stationType, g.item);
}

constexpr int kHistories = 300;

// `count` readings `interval` seconds apart from `time` on, `perStep` apart.
std::vector<CounterReading> Steps(double time, int count, double interval, double first, double perStep)
{
    std::vector<CounterReading> readings;
    for (int k = 0; k < count; ++k)
        readings.push_back({time + k * interval, first + k * perStep});
    return readings;
}

std::vector<CounterReading> Join(std::vector<CounterReading> a, const std::vector<CounterReading>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Readings with times and the use a QZ6C's walk measures over them.
struct WalkCase {
    const char* what;
    std::vector<CounterReading> readings;
    double increase;
};

// Readings with times and the use a walk by the rule measures over them.
struct RuleCase {
    const char* what;
    const CCounterRule& rule;
    std::vector<CounterReading> readings;
    double increase;
};

template <size_t N>
void ExpectIncreases(const RuleCase (&cases)[N])
{
    for (const RuleCase& c : cases)
        EXPECT_NEAR(c.rule.IncreaseOver({{}, c.readings, {}}), c.increase, 1e-6) << c.what;
}

template <size_t N>
void ExpectIncreases(const WalkCase (&cases)[N])
{
    const CCounterRule rule = CCounterRule::ForTerminal(StationType::QZ6C, GraphItem::ActiveEnergy);
    for (const WalkCase& c : cases)
        EXPECT_NEAR(rule.IncreaseOver({{}, c.readings, {}}), c.increase, 1e-6) << c.what;
}

TEST(CounterRule, EverySequenceMeasuresWhatATrueReadingOfItCounts)
{
    for (const Sequence& s : Sequences())
        EXPECT_NEAR(s.Rule().IncreaseOver(s.Range()), s.increase, 1e-6) << s.what;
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

// The use beside a drop is the rise over an hour of readings, or more steps
// where they are far apart; not one step's rise, and not a last digit a
// step: logged every second, a meter that stands still uses nothing.
TEST(CounterRule, TheUseBesideADropIsMeasuredOverAnHourOfReadings)
{
    const CCounterRule qz6c = CCounterRule::ForTerminal(StationType::QZ6C, GraphItem::ActiveEnergy);
    const auto steps = [](int count, double interval, double first, double perStep) {
        std::vector<CounterReading> readings;
        for (int k = 0; k < count; ++k)
            readings.push_back({k * interval, first + k * perStep});
        return readings;
    };
    struct Case {
        const char* what;
        std::vector<CounterReading> readings;
        std::optional<double> rate;  // before the last reading, per second
    };
    const Case cases[] = {
        {"an hour of a reading a second at 36 kWh an hour", steps(3601, 1, 100, 0.01), 0.01},
        {"an hour of a standing meter logged every second", steps(3601, 1, 100, 0), 0.0},
        {"a quarter of an hour of seconds is enough steps", steps(901, 1, 100, 0.01), 0.01},
        {"three steps of ten minutes are not", steps(4, 600, 100, 1), std::nullopt},
        {"five steps of ten minutes are", steps(6, 600, 100, 1), 1.0 / 600},
        {"one step of an hour is not, with nothing beside the largest", steps(2, 3600, 100, 10), std::nullopt},
        {"two steps of an hour are", steps(3, 3600, 100, 10), 10.0 / 3600},
    };
    for (const Case& c : cases) {
        const std::optional<double> rate = CCounterSpans(qz6c, c.readings).RateBefore(c.readings.size() - 1);
        ASSERT_EQ(rate.has_value(), c.rate.has_value()) << c.what;
        if (rate) {
            EXPECT_NEAR(*rate, *c.rate, 1e-9) << c.what;
        }
    }

    // The largest step is left out: one preset up among steady steps does
    // not make the use around look large, nor do the steps of a run of
    // false readings and the one back up, nor one across the whole range.
    std::vector<CounterReading> presetUp = steps(8, 600, 100, 1);
    for (size_t k = 4; k < presetUp.size(); ++k)
        presetUp[k].value += 5000;
    EXPECT_NEAR(*CCounterSpans(qz6c, presetUp).RateBefore(presetUp.size() - 1), 1.0 / 600, 1e-9);
    std::vector<CounterReading> falseRun = steps(12, 600, 100, 1);
    falseRun[8].value = falseRun[9].value = 0;
    EXPECT_FALSE(CCounterSpans(qz6c, falseRun).RateBefore(11)) << "one step after the run";
    EXPECT_NEAR(*CCounterSpans(qz6c, falseRun).RateBefore(7), 1.0 / 600, 1e-9) << "before it";
    // A span that holds its hour at the step back up still leaves it out,
    // and the run before it: a larger step beside it is left out as the
    // largest.
    std::vector<CounterReading> backAtTheHour = steps(9, 1200, 1000, 1);
    backAtTheHour[4].value = backAtTheHour[5].value = 0;
    backAtTheHour[8].value += 5000;
    EXPECT_NEAR(*CCounterSpans(qz6c, backAtTheHour).RateBefore(8), 1.0 / 1200, 1e-9) << "the hour reached at the run";
    std::vector<CounterReading> jump = steps(8, 600, 100, 1);
    for (size_t k = 4; k < jump.size(); ++k)
        jump[k].value += 9500000;
    EXPECT_NEAR(*CCounterSpans(qz6c, jump).RateBefore(jump.size() - 1), 1.0 / 600, 1e-9);
}

// Drops that only the use around them and the time they took tell apart.
// Times in seconds; a QZ6C (tolerance 0.03 kWh).
TEST(CounterRule, ADropIsAWrapOnlyWhenTheUseAroundCouldHaveMadeIt)
{
    // An hour of a reading a minute at `perMinute` kWh up to `last`, at
    // times up to 0.
    const auto hourTo = [](double last, double perMinute) {
        std::vector<CounterReading> readings;
        for (int k = 60; k >= 0; --k)
            readings.push_back({-60.0 * k, last - perMinute * k});
        return readings;
    };
    const auto hourFrom = [](double time, double first, double perMinute) {
        std::vector<CounterReading> readings;
        for (int k = 0; k <= 60; ++k)
            readings.push_back({time + 60.0 * k, first + perMinute * k});
        return readings;
    };
    const WalkCase cases[] = {
        {"a wrap of 0.98 in a minute at 1 kWh a minute", Join(hourTo(9999999.5, 1), hourFrom(60, 0.49, 1)),
         120.0 + 0.98},
        {"a wrap of 49.99 in a minute at 1 kWh a minute is a reset", Join(hourTo(9999950.0, 1), hourFrom(60, 0.0, 1)),
         120.0},
        {"the same across an hour off is a wrap", Join(hourTo(9999950.0, 1), hourFrom(3600, 0.0, 1)), 120.0 + 49.99},
        {"a reset at the newest reading after 8 h off", Join(hourTo(9990000.0, 1), {{28800, 5.0}}), 60.0},
        {"a standing meter's drop of a digit over the top", Join(hourTo(9999999.99, 0), hourFrom(60, 0.01, 0)), 0.01},
        {"a standing meter's drop of a kWh over the top, 8 h later",
         Join(hourTo(9999999.0, 0), hourFrom(28800, 0.0, 0)), 0.0},
        {"the use after the drop alone makes it a wrap", Join({{-60, 9999990.0}}, hourFrom(3600, 0.0, 1)),
         60.0 + 9.99},
        {"a drop after a drop is a wrap seen from the reading before both",
         Join(hourTo(9999998.0, 1), Join({{60, 9500000.0}}, hourFrom(120, 1.0, 1))), 60.0 + 2.99 + 60.0},
        // Hourly: a batch of 25 kWh a second in the step before the drop,
        // quiet hours on either side.
        {"a wrap inside a batch that the step before it measures",
         {{-14400, 9900000.0}, {-10800, 9900001.0}, {-7200, 9900002.0}, {-3600, 9900003.0}, {0, 9990000.0},
          {3600, 45000.0}, {7200, 45001.0}, {10800, 45002.0}, {14400, 45003.0}},
         3.0 + 89997.0 + 54999.99 + 3.0},
        // Neither the step back up from a false reading nor the step back
        // up to the level the drop came from measures use around a drop.
        {"the step back up from a false reading, then a reset, hourly",
         {{-18000, 9989990.0}, {-14400, 9989991.0}, {-10800, 9700000.0}, {-7200, 9989995.0}, {-3600, 45000.0},
          {0, 45001.0}, {3600, 45002.0}},
         1.0 + 4.0 + 2.0},
        {"a false reading, then back up to the level before it, daily",
         {{-259200, 8999985.0}, {-172800, 8999990.0}, {-86400, 8999995.0}, {0, 9000000.0}, {86400, 500000.0},
          {172800, 9000010.0}, {259200, 9000015.0}},
         15.0 + 10.0 + 5.0},
        {"times not known: no use measured, a reset", {{NAN, 9999949.0}, {NAN, 9999950.0}, {NAN, 0.0}}, 1.0},
        {"a difference beyond every double measures nothing", {{0, -1.7e308}, {60, 1.7e308}}, kNothing},
        {"finite steps that add up beyond every double", {{0, 0.0}, {60, 1.7e308}, {120, 1.0}, {180, 1.6e308}},
         kNothing},
    };
    ExpectIncreases(cases);
}

// A rise back to the level before a run of false readings counts from the
// reading before the run, however long the run; the first rise after a
// reset counts as any rise does, however large beside the use before it,
// unless it is a preset up.
TEST(CounterRule, ARunOfLowReadingsEndsWhereAReadingRisesAgain)
{
    // An hour of 1 kWh a minute up to 5060, `length` readings of `value`,
    // then `back` and an hour of 1 kWh a minute from there.
    const auto run = [&](int length, double value, double back) {
        std::vector<CounterReading> readings;
        for (int k = 0; k < 61; ++k)
            readings.push_back({60.0 * k, 5000.0 + k});
        for (int k = 0; k < length; ++k)
            readings.push_back({60.0 * (61 + k), value});
        readings.push_back({60.0 * (61 + length), back});
        for (int k = 1; k <= 60; ++k)
            readings.push_back({60.0 * (61 + length + k), back + k});
        return readings;
    };
    const WalkCase cases[] = {
        {"twenty false zeros", run(20, 0, 5081), 60.0 + 21.0 + 60.0},
        {"three false readings of 12", run(3, 12, 5064), 60.0 + 4.0 + 60.0},
        {"a reset to 0, then use", run(3, 0, 2), 60.0 + 2.0 + 60.0},
        {"a reset to 0, then a first minute of thrice the use before", run(1, 0, 3), 60.0 + 3.0 + 60.0},
        {"a reset to 0, then a preset up to 4 000 000", run(3, 0, 4000000), 60.0 + 60.0},
        {"a reset to 0, then a rise above the level before by less than a tenth of the range", run(3, 0, 9000),
         60.0 + 3940.0 + 60.0},
        {"nothing measured around: a rise back counts", {{0, 5000.0}, {60, 0.0}, {120, 0.0}, {180, 5002.0}}, 2.0},
    };
    ExpectIncreases(cases);
}

// A rise is a preset up only where no load on the meter could have made
// it: across nearly the whole range, or beyond what the meter counts at its
// rating (its largest current and voltage, its fastest pulse input) over
// the step's time. Every other rise is use, however quiet the readings
// around it: a batch, a load that runs while nobody logs, and a count
// meter's preset up, which no reading tells from a batch.
TEST(CounterRule, ARiseIsAPresetUpOnlyWhereNoLoadAtTheMetersRatingCouldHaveMadeIt)
{
    const CCounterRule qz6c = CCounterRule::ForTerminal(StationType::QZ6C, GraphItem::ActiveEnergy);
    const CCounterRule qz6d = CCounterRule::ForTerminal(StationType::QZ6D, GraphItem::ActiveEnergy);
    const CCounterRule count = CCounterRule::ForTerminal(StationType::QZ3T, GraphItem::CountValue);
    const CCounterRule qz2eCount = CCounterRule::ForTerminal(StationType::QZ2E, GraphItem::CountValue);
    // A QZ6C at 1 kWh a minute for an hour up to 5 000 000 at time 0.
    const std::vector<CounterReading> busyHour = Steps(-3600, 61, 60, 4999940.0, 1);
    // A QZ6D at 10 kW logged every second for an hour up to 50 000.0 at time
    // 0, its readings rounded down to the last digit.
    std::vector<CounterReading> qz6dSeconds = Steps(-3600, 3601, 1, 49990.0, 10.0 / 3600);
    for (CounterReading& r : qz6dSeconds)
        r.value = std::floor(r.value * 10 + 1e-6) / 10;
    // Two idle hours logged hourly.
    const std::vector<CounterReading> idleHours = Steps(-7200, 3, 3600, 20000.0, 0);
    const std::vector<CounterReading> quietHour = Steps(-3600, 7, 600, 1000.0, 0);
    const RuleCase cases[] = {
        {"a QZ6C preset up by 1 000 000 between minutes", qz6c, Join(busyHour, Steps(60, 61, 60, 6000001.0, 1)),
         120.0},
        {"the same at the newest reading", qz6c, Join(busyHour, {{60, 6000001.0}}), 60.0},
        {"a QZ6C's rise of 1 000 000 across 8 h off is use", qz6c,
         Join(busyHour, Steps(28800, 61, 60, 6000001.0, 1)), 60.0 + 1000001.0 + 60.0},
        {"two presets up ten minutes apart", qz6c,
         Join(Steps(-3600, 7, 600, 4999940.0, 10),
              Join({{600, 6000010.0}, {1200, 7000020.0}}, Steps(1800, 7, 600, 7000030.0, 10))),
         60.0 + 10.0 + 60.0},
        {"a false high reading costs its two steps", qz6c,
         Join(busyHour, Join({{60, 9000000.0}}, Steps(120, 61, 60, 5000002.0, 1))), 60.0 + 60.0},
        {"a QZ6C's rise of 6 000 kWh in a minute after a quiet hour", qz6c,
         Join(Steps(-3600, 61, 60, 1000.0, 0), Steps(60, 61, 60, 7000.0, 0)), 6000.0},
        {"a standing QZ6D preset up, logged every second", qz6d,
         Join(Steps(-900, 901, 1, 2000.0, 0), Steps(1, 900, 1, 50000.0, 0)), 0.0},
        {"a QZ6D at 10 kW logged every second, preset up by 20 000 kWh", qz6d,
         Join(qz6dSeconds, {{1, 70000.0}, {2, 70000.0}}), 10.0},
        {"a standing QZ6D preset up by 500 kWh in a minute", qz6d,
         Join(Steps(-3600, 61, 60, 2000.0, 0), Steps(60, 61, 60, 2500.0, 0)), 0.0},
        {"a QZ6D preset up by 10 000 kWh in an hour", qz6d, Join(idleHours, Steps(3600, 3, 3600, 30000.0, 0)), 0.0},
        {"a QZ6D preset up by 50 000 kWh in a day", qz6d,
         Join(idleHours, Steps(86400, 3, 3600, 70000.0, 0)), 0.0},
        {"a QZ6D load of 100 kWh in ten minutes after a quiet hour", qz6d,
         Join(quietHour, Steps(600, 6, 600, 1100.0, 100)), 600.0},
        {"a QZ6D rise of 1 500 kWh in ten minutes, beyond its rating", qz6d,
         Join(quietHour, Steps(600, 6, 600, 2500.0, 100)), 500.0},
        {"a QZ6D hour of 150 kWh between idle hours, logged hourly", qz6d,
         Join(idleHours, Steps(3600, 3, 3600, 20150.0, 0)), 150.0},
        {"a QZ6D at 420 kW, a reading a day", qz6d, Steps(0, 5, 86400, 1000.0, 10080), 40320.0},
        {"a QZ6D that uses a tenth of its range across three days off", qz6d,
         Join(Steps(-3600, 61, 60, 39860.0, 140.0 / 60), Steps(72 * 3600, 61, 60, 50000.0, 140.0 / 60)),
         140.0 + 10000.0 + 140.0},
        {"a QZ6D's 20 640 kWh across eight days off between quiet readings", qz6d,
         Join(Steps(-3600, 7, 600, 1000.0, 20.0 / 6), Steps(8 * 86400, 7, 600, 21660.0, 20.0 / 6)),
         20.0 + 20640.0 + 20.0},
        {"a count preset up from 20 000 to 150 000 counts as a batch would", count,
         Join(Steps(-3600, 61, 60, 19400.0, 10), Steps(60, 61, 60, 150000.0, 10)), 600.0 + 130000.0 + 600.0},
        {"a count batch of 101 000 in an hour, logged hourly", count,
         Join(Steps(0, 3, 3600, 100000.0, 0), Steps(3 * 3600, 3, 3600, 201000.0, 0)), 101000.0},
        {"a count of 12 000 an hour, logged hourly", count, Steps(0, 11, 3600, 100000.0, 12000), 120000.0},
        {"a count at 3 000 an hour across 8 h off", count,
         Join(Steps(0, 5, 3600, 100000.0, 3000), Steps(12 * 3600, 5, 3600, 136000.0, 3000)), 12000.0 + 24000.0 + 12000.0},
        {"a count of 400 000 in a minute, beyond its fastest input", count,
         Join(Steps(-3600, 61, 60, 19400.0, 10), Steps(60, 61, 60, 420000.0, 10)), 600.0 + 600.0},
        {"a QZ2E's count at 2 Hz from 5 000 000, logged every 10 min", qz2eCount,
         Steps(0, 433, 600, 5000000.0, 1200), 518400.0},
        {"a QZ2E's count at 2 Hz across 999 999", qz2eCount, Steps(0, 433, 600, 900000.0, 1200), 518400.0},
    };
    ExpectIncreases(cases);
}

// A drop is a wrap wherever the use measured around it could have made the
// increase across the top, however long the step: a QZ6D at 150 kW wrapping
// inside 72 h off, a count meter at 20 Hz wrapping inside 8 h off.
TEST(CounterRule, AWrapInsideALongGapCounts)
{
    const CCounterRule qz6d = CCounterRule::ForTerminal(StationType::QZ6D, GraphItem::ActiveEnergy);
    const CCounterRule count = CCounterRule::ForTerminal(StationType::QZ6C, GraphItem::CountValue);
    // 150 kW, logged every 10 min: 25 kWh a step; 10 800 kWh over 72 h.
    const double qz6dBefore = 95000.0;
    const double qz6dAfter = qz6dBefore + 150.0 + 10800.0 - 99999.9;
    // 20 Hz, logged every 10 min: 12 000 a step; 576 000 over 8 h.
    const double countAfter = 900000.0 + 72000.0 + 576000.0 - 999999.0;
    const RuleCase cases[] = {
        {"a QZ6D at 150 kW wrapping inside 72 h off", qz6d,
         Join(Steps(0, 7, 600, qz6dBefore, 25), Steps(3600 + 72 * 3600, 7, 600, qz6dAfter, 25)),
         150.0 + 10800.0 + 150.0},
        {"the same QZ6D reset inside 72 h off", qz6d,
         Join(Steps(0, 7, 600, qz6dBefore, 25), Steps(3600 + 72 * 3600, 7, 600, 40000.0, 25)), 150.0 + 150.0},
        {"a count at 20 Hz wrapping inside 8 h off", count,
         Join(Steps(0, 7, 600, 900000.0, 12000), Steps(3600 + 8 * 3600, 7, 600, countAfter, 12000)),
         72000.0 + 576000.0 + 72000.0},
    };
    ExpectIncreases(cases);
}

// The three last digits that two readings' rounding may add, at a step of
// a second and at one of an hour: a standing meter's drop over the top by
// two digits is a wrap, by four digits a reset. A tolerance ten times too
// large, or one of a digit per second, reads the second as a wrap too; so
// does a use per second taken from one step's last digit, at a QZ6D logged
// every second at 10 kW and reset after an hour off.
TEST(CounterRule, TheReadingsRoundingIsThreeLastDigitsAtASecondAndAtAnHour)
{
    // `count` readings `interval` seconds apart up to time 0 at `last`.
    const auto upTo = [](int count, double interval, double last, double perStep) {
        std::vector<CounterReading> readings;
        for (int k = count - 1; k >= 0; --k)
            readings.push_back({-k * interval, last - k * perStep});
        return readings;
    };
    const auto then = [](std::vector<CounterReading> readings, std::initializer_list<CounterReading> more) {
        readings.insert(readings.end(), more);
        return readings;
    };
    const CCounterRule qz6c = CCounterRule::ForTerminal(StationType::QZ6C, GraphItem::ActiveEnergy);
    const CCounterRule qz6d = CCounterRule::ForTerminal(StationType::QZ6D, GraphItem::ActiveEnergy);
    // A standing meter: a few readings before the drop, and after it a span
    // of readings that measures its use (none).
    const auto standing = [&](double interval, int after, double top, double low) {
        std::vector<CounterReading> readings = upTo(3, interval, top, 0);
        for (int k = 1; k <= after; ++k)
            readings.push_back({k * interval, low});
        return readings;
    };
    std::vector<CounterReading> qz6dSeconds = upTo(3601, 1, 99999.0, 10.0 / 3600);
    for (CounterReading& r : qz6dSeconds)
        r.value = std::floor(r.value * 10 + 1e-6) / 10;
    const RuleCase cases[] = {
        {"logged every second, two digits over the top", qz6c, standing(1, 3601, 9999999.99, 0.02), 0.02},
        {"logged every second, four digits over the top", qz6c, standing(1, 3601, 9999999.95, 0.0), 0.0},
        {"logged hourly, two digits over the top", qz6c, standing(3600, 5, 9999999.99, 0.02), 0.02},
        {"logged hourly, four digits over the top", qz6c, standing(3600, 5, 9999999.95, 0.0), 0.0},
        {"a QZ6D at 10 kW logged every second, reset to 50 after an hour off", qz6d,
         then(qz6dSeconds, {{3600, 50.0}, {3601, 50.0}}), 10.0},
    };
    ExpectIncreases(cases);
}

// A walk started where ContextStart says judges every later step as a walk
// from the very first reading: whatever range a consumer reads, the same
// readings give the same use. Readings finer than the last digit (a value
// written by another program, a corrupt row) are rounded to it before any
// walk, as every consumer reads them: otherwise where a walk starts would
// decide which of them stand still.
TEST(CounterRule, AWalkFromItsContextStartJudgesAsAWalkFromTheFirstReading)
{
    const auto check = [](const CCounterRule& rule, const std::vector<CounterReading>& readings,
                          const std::string& what) {
        const std::vector<double> whole = StepUses(rule, readings);
        const size_t stride = std::max<size_t>(1, readings.size() / 12);
        for (size_t first = 0; first < readings.size(); first += stride) {
            const std::optional<size_t> start = CCounterWalk::ContextStart(rule, readings, first);
            if (!start)
                continue;
            ASSERT_LE(*start, first) << what;
            const std::vector<CounterReading> tail(readings.begin() + std::ptrdiff_t(*start), readings.end());
            const std::vector<double> part = StepUses(rule, tail);
            for (size_t j = first + 1; j < readings.size(); ++j)
                ASSERT_EQ(part[j - *start], whole[j]) << what << ": from " << first << ", step " << j;
        }
    };
    for (const Sequence& s : Sequences()) {
        std::vector<CounterReading> readings = s.readings;
        s.Rule().KeepReadings(readings);
        check(s.Rule(), readings, s.what);
    }
    constexpr double kEighths[] = {0.0, 0.625, 0.375, 0.125, 0.875, 0.5};
    for (int seed = 1; seed <= kHistories; ++seed) {
        const GeneratedHistory g = GenerateHistory(seed);
        check(RuleOf(g), g.history.Readings(), "history " + std::to_string(seed));
        std::vector<CounterReading> finer = g.history.Readings();
        for (size_t k = 0; k < finer.size(); ++k)
            finer[k].value += kEighths[k % std::size(kEighths)] * g.history.Digit();
        RuleOf(g).KeepReadings(finer);
        check(RuleOf(g), finer, "history " + std::to_string(seed) + " in eighths of a digit");
    }
}

// Made-up histories of every range at every interval: no step ever counts
// more than the meter used since the logged reading before it, and a few
// digits of rounding; at a steady use every step counts as a true reading
// of it does, true wraps across gaps of days included; at a use that
// changes, the walk loses at most the steps at drops and after runs.
TEST(CounterRule, MadeUpHistoriesNeverCountMoreThanTheMeterUsed)
{
    int steadyHistories = 0;
    for (int seed = 1; seed <= kHistories; ++seed) {
        const GeneratedHistory g = GenerateHistory(seed);
        const auto& h = g.history;
        const std::vector<double> uses = StepUses(RuleOf(g), h.Readings());
        const double tolerance = 2 * h.Digit() + 1e-6;
        double lost = 0;
        for (size_t j = 1; j < uses.size(); ++j) {
            ASSERT_LE(uses[j], h.UseSinceLogged(j) + tolerance) << "history " << seed << ", step " << j;
            if (h.MayBeLost(j))
                lost += h.CountedUse(j);
        }
        const double total = Sum(uses);
        if (g.steady) {
            ++steadyHistories;
            EXPECT_NEAR(total, h.Expected(), 1e-6 * std::max(1.0, h.Expected())) << "steady history " << seed;
        } else {
            EXPECT_GE(total, h.Expected() - lost - tolerance) << "history " << seed;
        }
    }
    EXPECT_GT(steadyHistories, kHistories / 4);
}

} // namespace
