#pragma once

#include "CounterHistory.h"

#include "graphs/data/CCounterRule.h"
#include "graphs/data/GraphCodes.h"
#include "model/CodeSpaces.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// Counter readings in time order with the use they measure by the counter
// walk: true wraps near each range's top, resets to 0, presets down and up,
// exchanged meters, runs of false zero readings, rounding; and, with the
// use around them measured over an hour of readings, resets, presets and
// wraps at logging intervals of a second, a minute and ten minutes, across
// gaps of an hour, eight hours and a day. The rule's own test walks them,
// and the series tests write them as the recorder does and read them back
// through every series, the CSV graph and the alarm check.
namespace CounterSequences {

using CounterHistories::History;
using CounterHistories::kNothing;

// An energy of a CSV log, which does not say which model logged it.
inline constexpr int kAnyModel = -1;
inline constexpr int kUnknownModel = 7;

inline constexpr int kSecondsPerMinute = 60;
inline constexpr int kSecondsPerHour = 3600;
inline constexpr int kSecondsPerDay = 86400;

struct Sequence {
    std::string what;
    int stationType;
    int item;
    std::vector<CounterReading> readings;  // times in seconds after the first
    double increase;                       // kNothing: nothing was measured
    // The first readings only tell the walk where counting goes on from
    // and the use around: the steps into them measure nothing here.
    std::size_t context = 0;
    // Logged every `interval` seconds, ending at one time, with the use of
    // each step (step j into reading j) that a true reading counts; a
    // listed sequence has neither: its readings lie minutes apart in one
    // half hour.
    int interval = 0;
    std::vector<double> steps = {};
    // The meter's use per second (0 for a listed sequence).
    double rate = 0;

    bool Listed() const { return interval == 0; }

    CCounterRule Rule() const
    {
        return stationType == kAnyModel ? CCounterRule::ForAnyEnergy() : CCounterRule::ForTerminal(stationType, item);
    }
    bool InDatabase() const { return stationType != kAnyModel && !readings.empty(); }
    // The readings as every consumer hands them to the walk: those that are
    // readings of the counter (CCounterRule::KeepReadings).
    CCounterRule::Range Range() const
    {
        const auto split = readings.begin() + std::ptrdiff_t(std::min(context, readings.size()));
        std::vector<CounterReading> before(readings.begin(), split);
        std::vector<CounterReading> own(split, readings.end());
        Rule().KeepReadings(before);
        Rule().KeepReadings(own);
        return CCounterRule::Range(std::move(before), std::move(own), {});
    }
};

using ST = StationType::Code;
using GI = GraphItem::Code;

// Readings ten minutes apart.
inline std::vector<CounterReading> TenMinutes(std::initializer_list<double> values)
{
    std::vector<CounterReading> readings;
    for (const double value : values)
        readings.push_back({double(readings.size()) * 600, value});
    return readings;
}

inline Sequence Listed(const char* what, int type, int item, std::initializer_list<double> values, double increase,
                       std::size_t context = 0)
{
    return {what, type, item, TenMinutes(values), increase, context};
}

inline Sequence FromHistory(std::string what, int type, int item, const History& history, int interval, double rate)
{
    return {std::move(what), type, item, history.Readings(), history.Expected(), 0, interval, history.CountedUses(),
            rate};
}

// Drops whose wrapped increase stays within a tenth of the range but which
// only the use around them tells from a wrap, true wraps, and presets up
// (use where a load at the meter's rating could have made them), with
// readings at each interval on either side: two minutes of seconds, ten
// minutes of minutes, an hour of ten minutes (enough steps for the use
// beside a drop). Loads: 10 kW on a QZ6C (a digit every 3.6 s) and a QZ6D,
// a count every ten seconds.
inline std::vector<Sequence> AroundTheTop()
{
    struct Meter {
        const char* name;
        int type;
        int item;
        double rate;       // per second
        double nearTop;    // a reading in the top tenth, far enough from the top for no use to reach it
        double lowPreset;  // a preset down that leaves the wrapped increase within a tenth
    };
    const Meter meters[] = {
        {"QZ6C", ST::QZ6C, GI::ActiveEnergy, 10.0 / kSecondsPerHour, 9999000.0, 1000.0},
        {"QZ6D", ST::QZ6D, GI::ActiveEnergy, 10.0 / kSecondsPerHour, 97000.0, 100.0},
        {"count", ST::QZ3T, GI::CountValue, 0.1, 950000.0, 100.0},
    };
    struct Interval {
        const char* name;
        int seconds;
        int readings;  // on either side of the drop
    };
    const Interval intervals[] = {{"1 s", 1, 121}, {"1 min", 60, 11}, {"10 min", 600, 7}};
    struct Gap {
        const char* name;
        int seconds;
    };
    const Gap gaps[] = {{"", 0}, {", 1 h off", kSecondsPerHour}, {", 8 h off", 8 * kSecondsPerHour},
                        {", a day off", kSecondsPerDay}};

    std::vector<Sequence> sequences;
    for (const Meter& m : meters) {
        for (const Interval& i : intervals) {
            const std::string at = std::string(m.name) + " at " + i.name;
            const auto before = [&](double top) {
                // Readings up to `top`: the last one shows it.
                const double start = top - m.rate * i.seconds * (i.readings - 1);
                return History(m.type, m.item, start, m.rate).Log(i.readings, i.seconds);
            };
            const double top = CounterHistories::ScaleOf(m.type, m.item).maximum;
            const CCounterRule rule = CCounterRule::ForTerminal(m.type, m.item);
            for (const Gap& g : gaps) {
                History reset = before(m.nearTop);
                reset.Gap(g.seconds).Set(0).Log(i.readings, i.seconds);
                sequences.push_back(FromHistory(at + ": reset to 0 from the top tenth" + g.name, m.type, m.item, reset,
                                                i.seconds, m.rate));
                History preset = before(m.nearTop);
                preset.Gap(g.seconds).Set(m.lowPreset).Log(i.readings, i.seconds);
                sequences.push_back(FromHistory(at + ": preset down from the top tenth" + g.name, m.type, m.item,
                                                preset, i.seconds, m.rate));
                // The top is passed halfway through the gap, or a few steps
                // after the last reading before the top.
                const double toTop = m.rate * (g.seconds > 0 ? g.seconds / 2.0 : 2.5 * i.seconds);
                History up = before(m.nearTop / 2);
                up.Gap(g.seconds).PresetUp(m.nearTop, g.seconds > 0 ? g.seconds : i.seconds, rule);
                up.Log(i.readings, i.seconds);
                sequences.push_back(FromHistory(at + ": preset up into the top tenth" + g.name, m.type, m.item, up,
                                                i.seconds, m.rate));
                History wrap = before(top - toTop);
                wrap.Gap(g.seconds).Log(i.readings, i.seconds);
                sequences.push_back(
                    FromHistory(at + ": a true wrap at steady use" + g.name, m.type, m.item, wrap, i.seconds, m.rate));
            }
            History newest = before(m.nearTop);
            newest.Set(0).Log(1, i.seconds);
            sequences.push_back(
                FromHistory(at + ": reset to 0 at the newest reading", m.type, m.item, newest, i.seconds, m.rate));
            History newestUp = before(m.nearTop / 2);
            newestUp.PresetUp(m.nearTop, i.seconds, rule).Log(1, i.seconds);
            sequences.push_back(FromHistory(at + ": preset up into the top tenth at the newest reading", m.type, m.item,
                                            newestUp, i.seconds, m.rate));
            // A preset down within the top tenth, then a reset to just above
            // 0: seen from the reading before both, the drop would be a small
            // wrap.
            History afterPreset = before(m.nearTop);
            afterPreset.Set(m.nearTop * 0.95).Log(1, i.seconds).Set(m.lowPreset / 100).Log(1, i.seconds);
            sequences.push_back(FromHistory(at + ": a preset and a reset at the newest readings", m.type, m.item,
                                            afterPreset, i.seconds, m.rate));
        }
    }
    return sequences;
}

// Runs of false zero readings on a QZ6C at 5 000 000 kWh, logged every
// minute at 1 kWh a minute: the run and the step back up measure the use
// from the reading before the run, however long the run. Ending at 10:20
// as the series tests place them, the runs lie across the half hour of
// 9:30: one at 9:30, three from 9:28 to 9:30, twenty from 9:20 to 9:39.
inline std::vector<Sequence> FalseZeros()
{
    struct Run {
        int length;
        int after;  // readings after the run
    };
    std::vector<Sequence> sequences;
    for (const Run& run : {Run{1, 50}, Run{3, 50}, Run{20, 41}}) {
        History h(ST::QZ6C, GI::ActiveEnergy, 5000000.0, 1.0 / kSecondsPerMinute);
        h.Log(61, kSecondsPerMinute).False(run.length).Log(run.after, kSecondsPerMinute);
        sequences.push_back(FromHistory(std::to_string(run.length) + " false zero readings at 1 min", ST::QZ6C,
                                        GI::ActiveEnergy, h, kSecondsPerMinute, 1.0 / kSecondsPerMinute));
    }
    return sequences;
}

inline std::vector<Sequence> AllSequences()
{
    std::vector<Sequence> s = {
        Listed("readings that rise", ST::QZ6C, GI::ActiveEnergy, {100.0, 101.0, 102.5}, 2.5),
        Listed("a single reading", ST::QZ6C, GI::ActiveEnergy, {100.0}, 0.0),
        Listed("no reading", ST::QZ6C, GI::ActiveEnergy, {}, kNothing),
        Listed("a counter that stands still", ST::QZ9H, GI::ActiveEnergy, {5.0, 5.0}, 0.0),
        Listed("a reset to 0 between readings", ST::QZ6C, GI::ActiveEnergy, {5000.0, 5001.0, 0.0, 0.5}, 1.5),
        Listed("nothing but a reset to 0", ST::QZ2E, GI::ActiveEnergy, {5000.0, 0.0}, kNothing),
        Listed("a count reset", ST::QZ2E, GI::CountValue, {5.0, 3.0, 4.0}, 1.0),
        Listed("a preset down", ST::QZ6C, GI::ActiveEnergy, {5000.0, 5002.0, 1200.0, 1201.0}, 3.0),
        Listed("a preset up from the bottom to the top of the range", ST::QZ6C, GI::ActiveEnergy,
               {10.0, 9999990.0, 9999991.0}, 1.0),
        Listed("an exchanged meter with a lower counter", ST::QZ9H, GI::ActiveEnergy,
               {52000.0, 52001.0, 1200.0, 1200.75}, 1.75),
        Listed("a single false zero reading", ST::QZ6C, GI::ActiveEnergy, {5000.0, 0.0, 5002.0}, 2.0),
        Listed("a false zero read twice", ST::QZ6C, GI::ActiveEnergy, {5000.0, 0.0, 0.0, 5002.0}, 2.0),
        Listed("a false zero that closes the range", ST::QZ6C, GI::ActiveEnergy, {5000.0, 5001.0, 0.0}, 1.0),
        Listed("a false zero that opens the range", ST::QZ6C, GI::ActiveEnergy, {5001.0, 0.0, 5003.0}, 2.0, 1),
        Listed("a real reset that opens the range", ST::QZ6C, GI::ActiveEnergy, {5001.0, 0.0, 3.0}, 3.0, 1),
        Listed("a drop after a drop, back up", ST::QZ6C, GI::ActiveEnergy, {5000.0, 3000.0, 0.0, 5004.0}, 4.0),
        Listed("a drop from the middle of a QZ6D's range", ST::QZ6D, GI::ActiveEnergy, {50000.0, 10.0}, kNothing),
        Listed("a drop below a QZ6D's top on a meter with the large range", ST::QZ6C, GI::ActiveEnergy,
               {99999.0, 0.5}, kNothing),
        Listed("a wrap that would leave a fifth of the range", ST::QZ6C, GI::ActiveEnergy, {8000000.0, 5.0},
               kNothing),
        Listed("rounding below half a last digit", ST::QZ6C, GI::ActiveEnergy, {100.00, 99.996, 100.02}, 0.02),
        Listed("a drop of a counter of an unknown model", kUnknownModel, GI::ActiveEnergy, {5.0, 4.0}, kNothing),
        Listed("a rise of a counter of an unknown model", kUnknownModel, GI::ActiveEnergy, {4.0, 5.0}, 1.0),
        Listed("a log's energy reset", kAnyModel, GI::ActiveEnergy, {150000.0, 151000.0, 2.0, 3.0}, 1001.0),
        // A log that does not name its meter: a drop is a wrap only where it
        // would be one at both ranges, a rise a preset only where it would
        // be one at both.
        Listed("a log's drop below a QZ6D's top", kAnyModel, GI::ActiveEnergy, {99998.0, 99999.0, 0.5, 1.5}, 2.0),
        Listed("a log's rise across most of a QZ6D's range", kAnyModel, GI::ActiveEnergy, {10.0, 60010.0, 60011.0},
               60001.0),
        // Values no counter shows (a corrupt row or cell, a misread
        // register) are gaps: the use goes across them.
        Listed("a reading above a QZ6C's largest value", ST::QZ6C, GI::ActiveEnergy, {100.0, 50000000.0, 101.0}, 1.0),
        Listed("a reading of 1e300", ST::QZ6C, GI::ActiveEnergy, {100.0, 1e300, 102.0, 103.0}, 3.0),
        Listed("a count above its largest value", ST::QZ3T, GI::CountValue, {5.0, 2000000.0, 8.0}, 3.0),
        Listed("a QZ2E's count above its largest value", ST::QZ2E, GI::CountValue, {5.0, 200000000.0, 8.0}, 3.0),
        Listed("a QZ2E's count above a million", ST::QZ2E, GI::CountValue, {5000000.0, 5000900.0, 5001800.0},
               1800.0),
        // Drops from the top tenth with no use measured around them: a
        // step or two tell nothing, and a drop is then a reset.
        Listed("a QZ6C reset at 9 500 000", ST::QZ6C, GI::ActiveEnergy, {9499992.0, 9500000.0, 0.0, 8.0}, 16.0),
        Listed("a single false zero at 9 100 000", ST::QZ6C, GI::ActiveEnergy,
               {9099998.0, 9100000.0, 0.0, 9100002.0}, 4.0),
        Listed("a meter exchanged at 9 950 000 for one at 1 000", ST::QZ6C, GI::ActiveEnergy,
               {9949997.0, 9950000.0, 1000.0, 1004.0}, 7.0),
        Listed("a preset down within the top tenth", ST::QZ3T, GI::ActiveEnergy, {9600000.0, 9600002.0, 100.0, 101.0},
               3.0),
        Listed("a QZ6D reset at 95 000", ST::QZ6D, GI::ActiveEnergy, {94998.0, 95000.0, 0.0, 2.0}, 4.0),
        Listed("a count reset at 950 000", ST::QZ3T, GI::CountValue, {949995.0, 950000.0, 0.0, 3.0}, 8.0),
        Listed("an idle meter reset at 9 500 000", ST::QZ6C, GI::ActiveEnergy, {9500000.0, 9500000.0, 0.0, 0.0}, 0.0),
        Listed("a wrap with no use measured around it", ST::QZ6C, GI::ActiveEnergy, {9999999.00, 0.99, 1.99}, 1.0),
        Listed("a wrap that the steps beside it alone measure the use for", ST::QZ6C, GI::ActiveEnergy,
               {9999990.00, 9999999.00, 8.99, 17.99}, 27.98),
        Listed("a preset and a reset seen from the reading before both", ST::QZ6C, GI::ActiveEnergy,
               {9999001.0, 9500000.0, 16.0}, kNothing),
    };
    for (std::vector<Sequence> more : {AroundTheTop(), FalseZeros()})
        s.insert(s.end(), more.begin(), more.end());
    return s;
}

inline const std::vector<Sequence>& Sequences()
{
    static const std::vector<Sequence> sequences = AllSequences();
    return sequences;
}

} // namespace CounterSequences
