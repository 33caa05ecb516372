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

struct Sequence {
    const char* what;
    int stationType;
    int item;
    std::optional<double> before;  // the reading before: it measures nothing
    std::vector<double> readings;
    double increase;  // kNothing: nothing was measured
    // A log, which does not name the model, reads the drop as a QZ6D's wrap.
    bool modelMatters = false;

    CCounterRule Rule() const
    {
        return stationType == kAnyModel ? CCounterRule::ForAnyEnergy() : CCounterRule::ForTerminal(stationType, item);
    }
    bool InDatabase() const { return stationType != kAnyModel && !readings.empty(); }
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
};

} // namespace CounterSequences
