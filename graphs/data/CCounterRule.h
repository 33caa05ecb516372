#pragma once

#include <array>
#include <cmath>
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
// through this rule, step by step in CCounterWalk: the daily and monthly
// series, group sums, demand and its forecast, the alarm check, and the CSV
// graph.
//
// A counter that passes its largest value starts again from 0; that is real
// use, and the increase goes across the top. But a counter also goes down
// when somebody resets or presets it, when a meter is exchanged, or when a
// meter answers false readings (a 0 after a power failure, perhaps for a
// while). Read as a wrap, each of these becomes up to a tenth of the range in
// kWh, raises alarms and spoils months of totals, while a wrap read as a
// reset loses one step's use. So a drop is a wrap only when the increase
// across the top is within a tenth of the range and the use measured around
// it (CCounterSpans: an hour of readings or more on either side) could have
// made it in the time between the two readings, at up to kUseFactor times
// that use and a few last digits more. Where no use was measured on either
// side, a drop is a reset.
//
// A rise is use, but for a preset up that no load on the counter could
// have made: a rise across nearly the whole range, or one of a tenth of the
// range or more that the use measured around it over time (CCounterSpans:
// the same hour-scale rate that tells a wrap) cannot explain in its step or
// an hour, whichever is longer. From readings alone a smaller preset looks
// like a load that runs between quiet spans, and losing real use without a
// word is worse than showing a deliberate preset, so it counts as use.
//
// A value above the counter's largest, or no number, is no reading at all
// (a corrupt row or cell, a misread register): a gap, never use.
//
// What the rule itself decides: which values are readings, which readings
// stand still (less than half a last digit apart: the rounding of a
// reading), what a drop would have wrapped, which rise jumps across nearly
// the whole range or may be a preset, and whether an amount fits the use
// around it.
class CCounterRule
{
public:
    // Readings around a range in time order: the range's own readings (with
    // the one that closes it), and readings before and after it that only
    // tell the walk where counting goes on from and the use around its
    // steps.
    //
    // All three lie in one run, as the walk takes them: a month of readings
    // is not copied again for each walk over it.
    class Range
    {
    public:
        Range() = default;
        Range(std::vector<CounterReading> before, std::vector<CounterReading> readings,
              std::vector<CounterReading> after);
        // readings, whose first `first` are those before the range and the
        // last `after` those after it.
        static Range Within(std::vector<CounterReading> readings, std::size_t first, std::size_t after);

        std::span<const CounterReading> All() const { return m_all; }
        std::span<const CounterReading> Before() const { return All().first(m_first); }
        std::span<const CounterReading> Readings() const { return All().subspan(m_first, m_end - m_first); }
        std::span<const CounterReading> After() const { return All().subspan(m_end); }

    private:
        std::vector<CounterReading> m_all;
        std::size_t m_first = 0;
        std::size_t m_end = 0;
    };

    // The counter of a station type's GraphItem: a count wraps at 999999, a
    // QZ6D's energy at 99999.9, every other model's at 9999999.99. A counter
    // of a type the program does not know never wraps.
    static CCounterRule ForTerminal(int stationType, int item);
    // A count of a CSV file.
    static CCounterRule ForCount();
    // An energy of a CSV file that does not say which model logged it: it
    // may count to either energy range, and a drop or a rise is a wrap or a
    // preset only where it would be one at every range that holds it (a wrap
    // read as a reset loses one step; a reset read as a wrap adds up to a
    // range).
    static CCounterRule ForAnyEnergy();

    // The reading a value is, at the counter's last digit; none for a value
    // that is no reading (above the largest value the counter shows, or no
    // finite number). Readings finer than the last digit are rounded to it:
    // otherwise where a walk starts would decide which of them stand still.
    std::optional<double> Reading(double value) const;
    bool IsReading(double value) const;
    // Leaves the readings of `readings` in place, each as Reading gives it,
    // and drops the rest: what every walk is given.
    void KeepReadings(std::vector<CounterReading>& readings) const;

    // The readings are no rounding apart: to is not below from by half a
    // last digit or more.
    bool IsNotBelow(double to, double from) const;
    // to lies above from by half a last digit or more.
    bool Rises(double from, double to) const { return !IsNotBelow(from, to); }
    // A rise across all but a tenth of the range: a preset.
    bool JumpsAcrossRange(double from, double to) const;
    // A rise of kPresetShare of the range or more: a preset unless the use
    // around it fits it (FitsRise). A counter of an unknown model has no
    // range, and its rises are use.
    bool MayBePresetUp(double from, double to) const;
    // What a drop from `from` to `to` would have used had the counter
    // wrapped: none when that is beyond a tenth of the range (or the counter
    // cannot wrap there).
    std::optional<double> WrappedIncrease(double from, double to) const;
    // Whether a meter that used `rate` per second around a step can have
    // used `use` over its `elapsed` seconds: kUseFactor times that, and
    // kToleranceDigits last digits for the rounding of the readings.
    bool FitsUse(double use, double elapsed, double rate) const;
    // Whether a meter that used `rate` per second around a rise (measured
    // over time, as for a drop) can have risen by `rise` in its `elapsed`
    // seconds: kUseFactor times that over the step or kRiseSeconds,
    // whichever is longer, and kToleranceDigits last digits.
    bool FitsRise(double rise, double elapsed, double rate) const;

    // The use over the range's steps, from its first reading to its last.
    // kMissingValue without readings, or when every step among them
    // measures nothing, or the use is no finite number; 0 for a single
    // reading.
    double IncreaseOver(const Range& range) const;
    // The use of each of `days` days from the wall-clock second
    // `firstMidnight` on, over a range of those days closed by the first
    // reading after them (CCounterReads::DaysRange): what IncreaseOver gives
    // each day's own range, from a walk over them all. A step belongs to the
    // day of the reading it starts at; a reading whose time is not known,
    // to the day of the reading before it.
    std::vector<double> IncreasesByDay(const Range& range, double firstMidnight, std::size_t days) const;

    // A load may use more while nobody looks than in the hours beside: a
    // drop is still a wrap when it took up to this times the use measured.
    static constexpr double kUseFactor = 2.0;
    // The last digits by which two readings' rounding may make a use look
    // larger, whatever the time.
    static constexpr double kToleranceDigits = 3.0;
    // The share of the range from which a rise may be a preset up: no load
    // on a meter of that range comes near it in an hour.
    static constexpr double kPresetShare = 0.1;
    // A load may run at twice the use around it for this long between two
    // readings however close they lie.
    static constexpr double kRiseSeconds = 3600;

private:
    struct Scale {
        double maximum;  // the largest value the counter shows
        double digit;    // its last digit
    };
    static constexpr std::size_t kMaxScales = 2;

    CCounterRule() = default;
    void AddScale(Scale scale);
    // The largest scale whose range holds `value`; null when none does.
    const Scale* LargestHolding(double value) const;

    std::array<Scale, kMaxScales> m_scales{};
    std::size_t m_scaleCount = 0;
    double m_rounding = 0;   // half the finest last digit
    double m_tolerance = 0;  // kToleranceDigits of the coarsest last digit
    double m_largest = HUGE_VAL;  // the largest value a reading may show
};
