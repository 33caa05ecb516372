#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

// How the graph side reads an integrating counter (an energy or a count)
// from one reading to the next. Every consumer of counter increases goes
// through this rule: the daily and monthly series, group sums, demand and
// its forecast, the alarm check, and the CSV graph.
//
// A counter that passes its largest value starts again from 0; that is real
// use, and the increase goes across the top. But a counter also goes down
// when somebody resets or presets it, when a meter is exchanged, or when a
// meter answers one false reading (a 0 after a power failure). Read as a
// wrap, each of these becomes millions of kWh. So a drop is a wrap only
// when it is plausibly one: the earlier reading lies in the top part of the
// range and the later one in the bottom part, so that the wrapped increase
// is small against the range. Any other drop is a reset or a preset: the
// step across it measures nothing, and counting goes on from the new
// reading. A jump up across nearly the whole range is no use either, but a
// preset. Readings less than half the counter's last digit apart stand
// still: that much is only the rounding of a reading.
class CCounterRule
{
public:
    // What a step from one reading to the next is.
    enum class Step { Rise, StandStill, Wrap, Reset };
    struct Judgement {
        Step step = Step::Rise;
        double increase = 0;  // the use: the rise, the wrapped increase; 0 otherwise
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

    Judgement Judge(double from, double to) const;
    // The readings are no rounding apart: to is not below from by half a
    // last digit or more.
    bool IsNotBelow(double to, double from) const;

    // The use over readings in time order (a slot's readings and the one
    // that closes it). before, the reading before them, counts nothing: it
    // only tells where counting goes on from, so that a false first reading
    // is seen for what it is. kMissingValue without readings, or when every
    // step among them measures nothing; 0 for a single reading.
    double IncreaseOver(std::optional<double> before, std::span<const double> readings) const;

private:
    struct Range {
        double maximum;  // the largest value the counter shows
        double digit;    // its last digit
    };
    static constexpr std::size_t kMaxRanges = 2;

    CCounterRule() = default;
    void AddRange(Range range);
    std::optional<double> WrappedIncrease(double from, double to) const;
    bool JumpsAcrossRange(double from, double to) const;

    std::array<Range, kMaxRanges> m_ranges{};
    std::size_t m_rangeCount = 0;
    double m_rounding = 0;  // half the finest last digit
};
