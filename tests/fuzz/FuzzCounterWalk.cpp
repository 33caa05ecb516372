// The counter walk over any readings of any model's counter: times a
// second to days apart, backwards, the same or not known; values near the
// top, near 0, anywhere in the range, above the top, not a number, resets,
// presets and false readings. Whatever the readings, each step keeps the
// promises of the counter rule:
// - its use is none or a finite amount, never negative, never more than the
//   whole range and a last digit, nor more than the meter counts at its
//   rating since the reading it counts from;
// - a value that is no reading counts nothing, nor does the step after it;
// - a rise that a load at the rating could have made counts whole, one no
//   load could have made counts nothing;
// and over the readings as a consumer gets them (only readings, in time
// order): the days' uses add up to the whole range's use, and a walk from where
// CCounterWalk::ContextStart says judges every later step as the walk from
// the first reading.

#include "FuzzInput.h"

#include "graphs/data/CCounterRule.h"
#include "graphs/data/CCounterWalk.h"
#include "graphs/data/GraphCodes.h"
#include "model/CodeSpaces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t kMaxReadings = 400;
constexpr double kSecondsPerDay = 86400;
// The days a walk by day covers at most: beyond, the days' check is left out.
constexpr double kMostDays = 800;

[[noreturn]] void Fail(const char* promise, std::size_t step, double use)
{
    std::fprintf(stderr, "step %zu: %s (use %.17g)\n", step, promise, use);
    std::abort();
}

// The counter of any model and item, or of a log that names none.
CCounterRule RuleOf(FuzzInput& in)
{
    const int choice = in.Byte() % 20;
    if (choice == 18)
        return CCounterRule::ForAnyEnergy();
    if (choice == 19)
        return CCounterRule::ForAnyCount();
    const int type = choice % 9;  // 7 and 8 name no model
    return CCounterRule::ForTerminal(type, choice >= 9 ? GraphItem::CountValue : GraphItem::ActiveEnergy);
}

double TimeStep(FuzzInput& in)
{
    switch (in.Byte() % 12) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 10;
    case 3: return 60 * (1 + in.Byte() % 60);
    case 4: return 3600 * (1 + in.Byte() % 24);
    case 5: return kSecondsPerDay * (1 + in.Byte() % 8);
    case 6: return -60.0 * (in.Byte() % 8);
    case 7: return std::numeric_limits<double>::quiet_NaN();
    case 8: return in.Share() * 4 * kSecondsPerDay;
    default: return 600;
    }
}

// A value near what the counter showed last, or anywhere a counter or a
// corrupt row may put it.
double Value(FuzzInput& in, const CCounterRule& rule, double last)
{
    const double top = std::isfinite(rule.Top()) ? rule.Top() : 1e7;
    const double digit = rule.Digit();
    switch (in.Byte() % 16) {
    case 0: return 0;
    case 1: return top - digit * (in.Byte() % 100);
    case 2: return in.Share() * top;
    case 3: return top + digit * (in.Byte() % 3) / 2;
    case 4: return top * (1 + in.Share() * 100);
    case 5: return std::numeric_limits<double>::quiet_NaN();
    case 6: return in.Double();
    case 7: return last + in.Share() * top / 10;
    case 8: return last - digit * (in.Byte() % 200);
    default: return std::isfinite(last) ? last + digit * in.Byte() + digit * in.Share() : 0;
    }
}

std::vector<CounterReading> ReadingsOf(FuzzInput& in, const CCounterRule& rule)
{
    std::vector<CounterReading> readings;
    double time = 1.7e9 + in.Word();
    double last = 0;
    while (!in.AtEnd() && readings.size() < kMaxReadings) {
        const double step = TimeStep(in);
        time = std::isnan(step) ? time : time + step;
        const double value = Value(in, rule, last);
        readings.push_back({std::isnan(step) ? step : time, value});
        if (std::isfinite(value))
            last = value;
    }
    return readings;
}

// The promises of each step of a walk over the readings as they come.
void ExpectEveryStepsPromises(const CCounterRule& rule, const std::vector<CounterReading>& readings)
{
    const double whole = rule.Top() + rule.Digit();
    CCounterWalk walk(rule, readings);
    bool afterNonReading = false;
    for (std::size_t j = 1; j < readings.size(); ++j) {
        const bool inRun = walk.InRun();
        const CounterReading from = readings[walk.CountingFrom()];
        const CounterReading& before = readings[j - 1];
        const CounterReading& to = readings[j];
        const std::optional<double> use = walk.Next();
        if (use && !(std::isfinite(*use) && *use >= 0))
            Fail("a use that is no amount", j, *use);
        if (use && *use > whole)
            Fail("more than the whole range", j, *use);
        const bool nonReading = !rule.IsReading(to.value);
        if (use && (nonReading || afterNonReading))
            Fail("a use at a value that is no reading", j, *use);
        afterNonReading = nonReading;
        if (nonReading || inRun || !rule.IsReading(from.value) || !rule.IsReading(before.value))
            continue;
        if (use && !rule.CouldCount(*use, to.time - from.time) && !rule.CouldCount(*use, to.time - before.time))
            Fail("more than the meter counts at its rating", j, *use);
        if (!rule.Rises(from.value, to.value) || !std::isfinite(to.value - from.value))
            continue;
        const CounterReading since{before.time, from.value};
        if (rule.IsPresetUp(since, to)) {
            if (use)
                Fail("a rise no load could make counts", j, *use);
        } else if (!use || std::fabs(*use - (to.value - from.value)) > 1e-9 * std::max(1.0, *use)) {
            Fail("a rise a load could make does not count whole", j, use.value_or(-1));
        }
    }
}

std::vector<double> StepUses(const CCounterRule& rule, const std::vector<CounterReading>& readings)
{
    std::vector<double> uses(readings.size(), kMissingValue);
    CCounterWalk walk(rule, readings);
    for (std::size_t j = 1; j < readings.size(); ++j)
        uses[j] = walk.Next().value_or(kMissingValue);
    return uses;
}

bool Same(double a, double b)
{
    return a == b || std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// The readings as every consumer gets them: the walk's days add up to the
// whole, and the walk goes on the same from wherever it may start.
void ExpectTheWalksOfAConsumer(const CCounterRule& rule, std::vector<CounterReading> readings)
{
    rule.KeepReadings(readings);
    std::stable_sort(readings.begin(), readings.end(),
                     [](const CounterReading& a, const CounterReading& b) { return a.time < b.time; });
    if (readings.empty())
        return;
    const double firstMidnight = std::floor(readings.front().time / kSecondsPerDay) * kSecondsPerDay;
    const double days = std::floor((readings.back().time - firstMidnight) / kSecondsPerDay) + 1;
    const CCounterRule::Range range = CCounterRule::Range::Within(readings, 0, 0);
    const double total = rule.IncreaseOver(range);
    if (days <= kMostDays) {
        // A day whose one reading is the last measures 0 where the whole
        // range of steps that measure nothing has no use at all.
        double sum = 0;
        for (const double day : rule.IncreasesByDay(range, firstMidnight, std::size_t(days)))
            if (day != kMissingValue)
                sum += day;
        if (!Same(sum, std::max(total, 0.0))) {
            std::fprintf(stderr, "the days add up to %.17g, the whole range %.17g\n", sum, total);
            std::abort();
        }
    }
    const std::vector<double> uses = StepUses(rule, readings);
    const std::size_t stride = std::max<std::size_t>(1, readings.size() / 8);
    for (std::size_t first = 0; first < readings.size(); first += stride) {
        const std::optional<std::size_t> start = CCounterWalk::ContextStart(rule, readings, first);
        if (!start)
            continue;
        const std::vector<CounterReading> tail(readings.begin() + std::ptrdiff_t(*start), readings.end());
        const std::vector<double> part = StepUses(rule, tail);
        for (std::size_t j = first + 1; j < readings.size(); ++j)
            if (part[j - *start] != uses[j]) {
                std::fprintf(stderr, "step %zu from reading %zu: %.17g, from the first %.17g\n", j, *start,
                             part[j - *start], uses[j]);
                std::abort();
            }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const CCounterRule rule = RuleOf(in);
    const std::vector<CounterReading> readings = ReadingsOf(in, rule);
    ExpectEveryStepsPromises(rule, readings);
    ExpectTheWalksOfAConsumer(rule, readings);
    return 0;
}
