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
// Every counter counts to its own model's top (a QZ6D's energy to 99 999.9,
// a QZ2E's count to 99 999 999) and passes it to 0; that is real use, and
// the increase goes across the top. But a counter also goes down when
// somebody resets or presets it, when a meter is exchanged, or when a meter
// answers false readings (a 0 after a power failure, perhaps for a while).
// Read as a wrap, each of these becomes up to a whole range of use, raises
// alarms and spoils months of totals, while a wrap read as a reset loses
// one step's use. So a drop is a wrap only where the use measured around it
// (CCounterSpans: an hour of readings or more on either side, or the step
// just before or just after it) could have made the increase across the
// top in the time between the two readings, at up to kUseFactor times that
// use and a few last digits more, however long that time. Where no use was
// measured on either side, a drop is a reset: a batch that wraps the
// counter inside one step between quiet ones reads just like a meter
// exchanged or preset down near the top, and is lost with that step.
//
// A rise is use, but for a preset up that no load on the meter could have
// made: a rise across nearly the whole range, or one larger than the meter
// counts at its rating over the step's time (CouldCount). The use around a
// rise does not judge it: a load that runs between quiet spans, a batch on
// a count meter or a plant running while nobody logged it looks just like
// a preset up of its size, and losing real use without a word is worse
// than showing a deliberate preset. So a count meter's preset up counts,
// and so does an energy meter's that a load at its rating could make.
//
// A value above the counter's top, or no number, is no reading at all (a
// corrupt row or cell, a misread register): a gap, never use.
//
// What the rule itself decides: which values are readings, which readings
// stand still (less than half a last digit apart: the rounding of a
// reading), what a drop would have wrapped, which rise no load could make,
// and whether an amount fits the use around it.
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

    // The counter of a station type's GraphItem, to its model's top at its
    // model's rating: a QZ2E's count to 99999999, every other count to
    // 999999; a QZ6D's energy to 99999.9, every other model's to
    // 9999999.99. A counter of a type the program does not know (a corrupt
    // setting) is taken as one of a CSV file that names no model: no meter
    // counts beyond the largest range, nor faster than the largest rating.
    static CCounterRule ForTerminal(int stationType, int item);
    // An energy or a count of a CSV file that does not say which model
    // logged it: it may count to either range, at the largest rating of
    // any model, and a drop is a wrap only where one range alone holds the
    // reading before it (a wrap read as a reset loses one step; a reset
    // read as a wrap adds up to a range).
    static CCounterRule ForAnyEnergy();
    static CCounterRule ForAnyCount();

    // The reading a value is, at the counter's last digit; none for a value
    // that is no reading (above the largest value the counter shows, or no
    // finite number). Readings finer than the last digit are rounded to it:
    // otherwise where a walk starts would decide which of them stand still.
    std::optional<double> Reading(double value) const;
    bool IsReading(double value) const;
    // Leaves the readings of `readings` in place, each as Reading gives it,
    // and drops the rest, and those whose time is not known (a time that
    // does not read): no step or day can be told for them. What every walk
    // is given.
    void KeepReadings(std::vector<CounterReading>& readings) const;

    // The largest value a reading shows (HUGE_VAL for a model the program
    // does not know) and its last digit.
    double Top() const { return m_largest; }
    double Digit() const { return 2 * m_rounding; }

    // The readings are no rounding apart: to is not below from by half a
    // last digit or more.
    bool IsNotBelow(double to, double from) const;
    // to lies above from by half a last digit or more.
    bool Rises(double from, double to) const { return !IsNotBelow(from, to); }
    // A rise across all but a tenth of the range: a preset.
    bool JumpsAcrossRange(double from, double to) const;
    // The most the meter counts over `elapsed` seconds at its rating:
    // kOverload times it, over kReadingAge more than the step, and
    // kToleranceDigits last digits.
    double MostCounted(double elapsed) const;
    // Whether the meter can count `amount` over `elapsed` seconds. A step
    // whose time is not known may have taken any time.
    bool CouldCount(double amount, double elapsed) const;
    // A rise no load on the meter could have made: across nearly the whole
    // range, or more than it counts at its rating over the step's time.
    bool IsPresetUp(const CounterReading& from, const CounterReading& to) const;
    // Readings that never went down, from `first` to `closing`, each step
    // rising at most highestRate per second (an hour the recorder
    // summarised): whether every step of them counts whole, and all of them
    // taken as one step too. Each step's rise, its readings rounded to the
    // last digit and counted from up to a rounding below, is then no preset
    // up: no more than the meter counts at its rating over its time, nor one
    // across the range. Their use is then the rise from first to closing.
    bool CountsEveryStepWhole(double first, double closing, double highestRate) const;
    // What a drop from `from` to `to` would have used had the counter
    // wrapped: none when the counter cannot wrap there, or where two ranges
    // may hold `from`.
    std::optional<double> WrappedIncrease(double from, double to) const;
    // Whether a meter that used `rate` per second around a step can have
    // used `use` over its `elapsed` seconds: kUseFactor times that, and
    // kToleranceDigits last digits for the rounding of the readings.
    bool FitsUse(double use, double elapsed, double rate) const;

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
    // A meter still counts somewhat above its rated current and voltage.
    static constexpr double kOverload = 1.5;
    // A logged reading may be as old as a polling cycle of many stations:
    // the time between two readings is as long as their times say and this
    // much more.
    static constexpr double kReadingAge = 60;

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
    double m_perSecond = HUGE_VAL;  // the most the meter counts a second at its rating
};
