#pragma once

#include "graphs/data/CCounterRule.h"
#include "graphs/data/GraphCodes.h"
#include "model/CodeSpaces.h"

#include <optional>
#include <vector>

// Counter readings in time order with the use they measure by the counter
// rule: true wraps near each range's top, resets to 0, presets down and up,
// an exchanged meter, a single false zero reading, rounding. The rule's own
// test reads them, and the series tests write them as the recorder does and
// read them back through every series.
namespace CounterSequences {

// An energy of a CSV log, which does not say which model logged it.
inline constexpr int kAnyModel = -1;
inline constexpr int kUnknownModel = 7;
inline constexpr double kNothing = kMissingValue;

// Readings are taken every kStepMinutes unless a sequence says when; the
// reading before them one step before the first.
inline constexpr int kStepMinutes = 10;
inline constexpr int kSecondsPerMinute = 60;

struct Sequence {
    const char* what;
    int stationType;
    int item;
    std::optional<double> before;  // the reading before: it measures nothing
    std::vector<double> readings;
    double increase;  // kNothing: nothing was measured
    // A log, which does not name the model, reads the drop as a QZ6D's wrap.
    bool modelMatters = false;
    // When each reading is taken, in minutes after the first; empty: every
    // kStepMinutes.
    std::vector<int> minutes = {};

    CCounterRule Rule() const
    {
        return stationType == kAnyModel ? CCounterRule::ForAnyEnergy() : CCounterRule::ForTerminal(stationType, item);
    }
    bool InDatabase() const { return stationType != kAnyModel && !readings.empty(); }

    int MinuteOf(size_t k) const { return minutes.empty() ? int(k) * kStepMinutes : minutes[k]; }
    // Whether the readings lie within half an hour of the first one.
    bool InOneHalfHour() const { return readings.empty() || MinuteOf(readings.size() - 1) <= 30; }
    // The sequence as the rule reads it, the first reading at `start`
    // (seconds).
    CCounterRule::Range RangeAt(double start) const
    {
        CCounterRule::Range range;
        if (before)
            range.before.push_back({start - kStepMinutes * kSecondsPerMinute, *before});
        for (size_t k = 0; k < readings.size(); ++k)
            range.readings.push_back({start + MinuteOf(k) * kSecondsPerMinute, readings[k]});
        return range;
    }
};

using ST = StationType::Code;
using GI = GraphItem::Code;

inline const Sequence kSequences[] = {
    {"readings that rise", ST::QZ6C, GI::ActiveEnergy, {}, {100.0, 101.0, 102.5}, 2.5},
    {"a single reading", ST::QZ6C, GI::ActiveEnergy, {}, {100.0}, 0.0},
    {"no reading", ST::QZ6C, GI::ActiveEnergy, {}, {}, kNothing},
    {"a counter that stands still", ST::QZ9H, GI::ActiveEnergy, {}, {5.0, 5.0}, 0.0},
    {"a wrap near the top of 9999999.99", ST::QZ6C, GI::ActiveEnergy, {}, {9999999.00, 0.99}, 1.98},
    {"a wrap among other readings", ST::QZ3T, GI::ActiveEnergy, {}, {9999998.50, 9999999.50, 0.40, 1.00}, 2.49},
    {"a wrap near the top of a QZ6D's 99999.9", ST::QZ6D, GI::ActiveEnergy, {}, {99999.0, 0.5}, 1.4},
    {"a wrap of a QZ5P's reactive energy", ST::QZ5P, GI::ReactiveEnergy, {}, {9999999.00, 0.99}, 1.98},
    {"a count's wrap near 999999", ST::QZ2E, GI::CountValue, {}, {999990.0, 15.0}, 24.0},
    {"a reset to 0 between readings", ST::QZ6C, GI::ActiveEnergy, {}, {5000.0, 5001.0, 0.0, 0.5}, 1.5},
    {"nothing but a reset to 0", ST::QZ2E, GI::ActiveEnergy, {}, {5000.0, 0.0}, kNothing},
    {"a count reset", ST::QZ2E, GI::CountValue, {}, {5.0, 3.0, 4.0}, 1.0},
    {"a preset down", ST::QZ6C, GI::ActiveEnergy, {}, {5000.0, 5002.0, 1200.0, 1201.0}, 3.0},
    {"a preset up from the bottom to the top of the range", ST::QZ6C, GI::ActiveEnergy, {},
     {10.0, 9999990.0, 9999991.0}, 1.0},
    {"an exchanged meter with a lower counter", ST::QZ9H, GI::ActiveEnergy, {}, {52000.0, 52001.0, 1200.0, 1200.75},
     1.75},
    {"a single false zero reading", ST::QZ6C, GI::ActiveEnergy, {}, {5000.0, 0.0, 5002.0}, 2.0},
    {"a false zero read twice", ST::QZ6C, GI::ActiveEnergy, {}, {5000.0, 0.0, 0.0, 5002.0}, 2.0},
    {"a false zero that closes the range", ST::QZ6C, GI::ActiveEnergy, {}, {5000.0, 5001.0, 0.0}, 1.0},
    {"a false zero that opens the range", ST::QZ6C, GI::ActiveEnergy, 5001.0, {0.0, 5003.0}, 2.0},
    {"a real reset that opens the range", ST::QZ6C, GI::ActiveEnergy, 5001.0, {0.0, 3.0}, 3.0},
    {"a drop from the middle of a QZ6D's range", ST::QZ6D, GI::ActiveEnergy, {}, {50000.0, 10.0}, kNothing},
    {"a drop below a QZ6D's top on a meter with the large range", ST::QZ6C, GI::ActiveEnergy, {}, {99999.0, 0.5},
     kNothing, true},
    {"a wrap that would leave a fifth of the range", ST::QZ6C, GI::ActiveEnergy, {}, {8000000.0, 5.0}, kNothing},
    {"rounding below half a last digit", ST::QZ6C, GI::ActiveEnergy, {}, {100.00, 99.996, 100.02}, 0.02},
    {"a drop of a counter of an unknown model", kUnknownModel, GI::ActiveEnergy, {}, {5.0, 4.0}, kNothing},
    {"a rise of a counter of an unknown model", kUnknownModel, GI::ActiveEnergy, {}, {4.0, 5.0}, 1.0},
    {"a log's energy wrapped at 99999.9", kAnyModel, GI::ActiveEnergy, {}, {99999.5, 0.3}, 0.7},
    {"a log's energy wrapped at 9999999.99", kAnyModel, GI::ActiveEnergy, {}, {9999999.5, 0.2}, 0.69},
    {"a log's energy reset", kAnyModel, GI::ActiveEnergy, {}, {150000.0, 151000.0, 2.0, 3.0}, 1001.0},
    // Drops from the top tenth of each range, where the wrapped increase
    // stays within a tenth of the range: only the use around them tells.
    {"a QZ6C reset at 9 500 000", ST::QZ6C, GI::ActiveEnergy, {}, {9499992.0, 9500000.0, 0.0, 8.0}, 16.0},
    {"a single false zero at 9 100 000", ST::QZ6C, GI::ActiveEnergy, {}, {9099998.0, 9100000.0, 0.0, 9100002.0},
     4.0},
    {"a meter exchanged at 9 950 000 for one at 1 000", ST::QZ6C, GI::ActiveEnergy, {},
     {9949997.0, 9950000.0, 1000.0, 1004.0}, 7.0},
    {"a preset down within the top tenth", ST::QZ3T, GI::ActiveEnergy, {}, {9600000.0, 9600002.0, 100.0, 101.0},
     3.0},
    {"a QZ6D reset at 95 000", ST::QZ6D, GI::ActiveEnergy, {}, {94998.0, 95000.0, 0.0, 2.0}, 4.0},
    {"a count reset at 950 000", ST::QZ2E, GI::CountValue, {}, {949995.0, 950000.0, 0.0, 3.0}, 8.0},
    {"an idle meter reset at 9 500 000", ST::QZ6C, GI::ActiveEnergy, {}, {9500000.0, 9500000.0, 0.0, 0.0}, 0.0},
    {"a reset as the day's first step, the use before it known", ST::QZ6C, GI::ActiveEnergy, 9499999.0,
     {9500000.0, 0.5}, kNothing},
    // True wraps: among steps of the same size, as the range's only step,
    // across a long gap that the rates around it cover.
    {"a wrap among steps of the same size", ST::QZ6C, GI::ActiveEnergy, {}, {9999998.00, 9999999.00, 0.99, 1.99},
     3.98},
    {"a QZ6D's wrap among steps of the same size", ST::QZ6D, GI::ActiveEnergy, {}, {99998.0, 99999.0, 0.9, 1.9}, 3.8},
    {"a count's wrap among steps of the same size", ST::QZ2E, GI::CountValue, {}, {999997.0, 999999.0, 1.0, 3.0},
     5.0},
    {"a wrap as the day's first step, the use before it known", ST::QZ6C, GI::ActiveEnergy, 9999998.0,
     {9999999.00, 0.99}, 1.98},
    {"a wrap across three hours without readings", ST::QZ6C, GI::ActiveEnergy, {}, {9999990.0, 9999991.0, 17.0, 18.0},
     27.99, false, {0, 10, 190, 200}},
    {"a reset across three hours that no use around it covers", ST::QZ6C, GI::ActiveEnergy, {},
     {9999990.0, 9999991.0, 500.0, 501.0}, 2.0, false, {0, 10, 190, 200}},
};

} // namespace CounterSequences
