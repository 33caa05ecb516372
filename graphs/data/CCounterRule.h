#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// A reading of an integrating counter and when it was taken: seconds on a
// scale shared by the readings compared (NaN when the time is not known).
struct CounterReading {
    double time = 0;
    double value = 0;
};

// How the graph side reads an integrating counter (an energy or a count)
// from one reading to the next. Every consumer of counter increases goes
// through this rule: the daily and monthly series, group sums, demand and
// its forecast, the alarm check, and the CSV graph.
//
// A counter that passes its largest value starts again from 0; that is real
// use, and the increase goes across the top. But a counter also goes down
// when somebody resets or presets it, when a meter is exchanged, or when a
// meter answers one false reading (a 0 after a power failure). Read as a
// wrap, each of these becomes up to a tenth of the range in kWh, and a
// meter spends a tenth of its life in the zone where that can happen. So a
// drop is a wrap only when the increase across the top fits the use around
// it: no more than a few times what the meter used per second in the steps
// beside it that measured use, over the time between the two readings, and
// no more than a tenth of the range. A drop with no such step beside it (the
// first or only step known) is a wrap when the wrapped increase is within a
// tenth of the range. Any other drop is a reset or a preset: the step across
// it measures nothing, and counting goes on from the new reading. A jump up
// across nearly the whole range is no use either, but a preset. Readings
// less than half the counter's last digit apart stand still: that much is
// only the rounding of a reading. A step whose increase is no finite number
// measures nothing.
class CCounterRule
{
public:
    // What a step from one reading to the next is.
    enum class Step { Rise, StandStill, Wrap, Reset };
    struct Judgement {
        Step step = Step::Rise;
        double increase = 0;  // the use: the rise, the wrapped increase; 0 otherwise
    };

    // Readings around a range in time order: the range's own readings (with
    // the one that closes it), and readings before and after it that only
    // tell the use around its steps and where counting goes on from.
    struct Range {
        std::vector<CounterReading> before;
        std::vector<CounterReading> readings;
        std::vector<CounterReading> after;
    };

    // The counter of a station type's GraphItem: a count wraps at 999999, a
    // QZ6D's energy at 99999.9, every other model's at 9999999.99. A counter
    // of a type the program does not know never wraps.
    static CCounterRule ForTerminal(int stationType, int item);
    // A count of a CSV file.
    static CCounterRule ForCount();
    // An energy of a CSV file, which does not say which model logged it:
    // it may wrap at either energy range.
    static CCounterRule ForAnyEnergy();

    // A step judged with the use around it: elapsed, the seconds between
    // the readings; rateAround, the most the meter used per second in a
    // step beside it (none when no step beside it measured use, or elapsed
    // is not known: then only the tenth of the range bounds a wrap).
    Judgement Judge(double from, double to, double elapsed, std::optional<double> rateAround) const;
    // The most the meter can have used per second over a step that measured
    // use (a rise or a standstill, one last digit of rounding included);
    // none for a drop, a preset, or a step without time between its readings.
    std::optional<double> UseRate(const CounterReading& from, const CounterReading& to) const;
    // The readings are no rounding apart: to is not below from by half a
    // last digit or more.
    bool IsNotBelow(double to, double from) const;

    // The use over the range's steps, from its first reading to its last.
    // kMissingValue without readings, or when every step among them
    // measures nothing, or the use is no finite number; 0 for a single
    // reading.
    double IncreaseOver(const Range& range) const;

private:
    struct Scale {
        double maximum;  // the largest value the counter shows
        double digit;    // its last digit
    };
    static constexpr std::size_t kMaxScales = 2;

    CCounterRule() = default;
    void AddScale(Scale scale);
    std::optional<double> WrappedIncrease(double from, double to) const;
    bool JumpsAcrossRange(double from, double to) const;
    bool FitsUseAround(double wrapped, double elapsed, std::optional<double> rateAround) const;

    std::array<Scale, kMaxScales> m_scales{};
    std::size_t m_scaleCount = 0;
    double m_rounding = 0;  // half the finest last digit
};
