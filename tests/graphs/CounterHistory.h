#pragma once

#include "graphs/data/CCounterRule.h"
#include "graphs/data/GraphCodes.h"
#include "model/CodeSpaces.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <vector>

// A meter's counter and what the program logged of it, stretch by stretch:
// the meter counts its use all the while, at a rate that may change, and
// its readings show that use rounded down to the last digit, starting again
// from 0 past the top as a real counter does. Between readings the counter
// may be reset, preset or exchanged (Set), the meter may answer false
// readings (False), and the program may be off for a while (Gap).
//
// The history knows what each step was, so it knows what a true reading of
// it would count: every step between two logged readings, across the top
// too, but for the step across a Set, which measures nothing; false
// readings count nothing, and the use goes on from the logged reading
// before them to the next logged one.
namespace CounterHistories {

inline constexpr double kNothing = kMissingValue;

// The counter of a station type's GraphItem: its largest value and last digit.
struct CounterScale {
    double maximum;
    double digit;
};

inline CounterScale ScaleOf(int stationType, int item)
{
    if (item == GraphItem::CountValue)
        return {stationType == StationType::QZ2E ? 99999999.0 : 999999.0, 1.0};
    if (stationType == StationType::QZ6D)
        return {99999.9, 0.1};
    return {9999999.99, 0.01};
}

class History
{
public:
    // start: the counter's first reading; rate: its use per second.
    History(int stationType, int item, double start, double rate)
        : m_scale(ScaleOf(stationType, item))
        , m_digits(start / m_scale.digit)
        , m_rate(rate / m_scale.digit)
    {
    }

    // readings logged `interval` seconds apart (the first one at 0, or an
    // interval after the last reading, or a Gap after it).
    History& Log(int count, double interval)
    {
        m_interval = interval;
        for (int k = 0; k < count; ++k)
            Add(Kind::Logged, 0);
        return *this;
    }
    // The program is off: the next reading comes `seconds` after the last.
    History& Gap(double seconds)
    {
        m_gap = seconds;
        return *this;
    }
    // The counter shows `value` from now on (a reset, a preset, another
    // meter): the use up to the next reading is lost to the readings.
    History& Set(double value)
    {
        m_digits = value / m_scale.digit;
        m_setSince = true;
        return *this;
    }
    // The counter jumps to `value` as a load could have made it count: the
    // step up to the next reading counts all it rose.
    History& Jump(double value)
    {
        m_digits = value / m_scale.digit;
        return *this;
    }
    // Set or Jump: a preset up that a load at the meter's rating could have
    // made over the `seconds` to the next reading counts as use.
    History& PresetUp(double value, double seconds, const CCounterRule& rule)
    {
        return rule.CouldCount(value - Last(), seconds) ? Jump(value) : Set(value);
    }
    // `count` readings at the last interval that show `value` whatever the
    // counter holds.
    History& False(int count, double value = 0)
    {
        for (int k = 0; k < count; ++k)
            Add(Kind::False, value);
        return *this;
    }
    // The meter uses `rate` per second from now on.
    History& Rate(double rate)
    {
        m_rate = rate / m_scale.digit;
        return *this;
    }

    const std::vector<CounterReading>& Readings() const { return m_readings; }
    // The value the last reading shows.
    double Last() const { return m_readings.empty() ? 0 : m_readings.back().value; }
    double Digit() const { return m_scale.digit; }
    double Maximum() const { return m_scale.maximum; }
    // The time of the last reading (seconds after the first).
    double End() const { return m_readings.empty() ? 0 : m_readings.back().time; }

    // What a true reading of the history counts over all of its steps;
    // kNothing when no step counts; 0 for a single reading.
    double Expected() const { return ExpectedFrom(0); }
    // The same over the steps after reading `first`.
    double ExpectedFrom(std::size_t first) const
    {
        if (m_readings.empty())
            return kNothing;
        double total = 0;
        bool counted = m_readings.size() == 1;
        for (std::size_t j = first + 1; j < m_steps.size(); ++j) {
            if (m_steps[j].counts) {
                total += m_steps[j].use;
                counted = true;
            }
        }
        return counted ? total : kNothing;
    }
    // What the counter used from the first reading to the last, readings or
    // not (the use a drop across a Set loses too).
    double TrueUse() const { return m_used * m_scale.digit; }
    // The use of step j, into reading j, counted or not.
    double StepUse(std::size_t j) const { return m_steps[j].trueUse; }
    // What a true reading counts of step j (0 when it counts nothing).
    double CountedUse(std::size_t j) const { return m_steps[j].counts ? m_steps[j].use : 0; }
    // CountedUse of every step, 0 for the first reading's.
    std::vector<double> CountedUses() const
    {
        std::vector<double> uses(m_readings.size(), 0.0);
        for (std::size_t j = 1; j < uses.size(); ++j)
            uses[j] = CountedUse(j);
        return uses;
    }
    // What the counter used since the logged reading before reading j.
    double UseSinceLogged(std::size_t j) const { return m_steps[j].sinceLogged; }
    // Whether step j is one a rule may fail to count: a drop, one across a
    // Set, or one into a false reading. The first step after a Set or after
    // false readings counts as any step does.
    bool MayBeLost(std::size_t j) const { return m_steps[j].mayBeLost; }

private:
    enum class Kind { Logged, False };
    struct Step {
        bool counts = false;
        bool mayBeLost = false;
        double use = 0;          // what a true reading counts of it
        double trueUse = 0;      // what the counter used over it
        double sinceLogged = 0;  // what it used since the last logged reading
    };

    void Add(Kind kind, double falseValue)
    {
        double time = 0;
        if (!m_readings.empty())
            time = m_readings.back().time + (m_gap > 0 ? m_gap : m_interval);
        m_gap = 0;
        double use = 0;
        if (!m_readings.empty()) {
            use = m_rate * (time - m_readings.back().time);
            m_digits += use;
            m_used += use;
        }
        const double shownDigits = std::floor(m_digits + 1e-9);
        const double range = std::round(m_scale.maximum / m_scale.digit) + 1;
        const double value = kind == Kind::False ? falseValue : std::fmod(shownDigits, range) * m_scale.digit;
        Step step;
        step.trueUse = use * m_scale.digit;
        m_sinceLogged += use;
        step.sinceLogged = m_sinceLogged * m_scale.digit;
        const bool drops = !m_readings.empty() && value < m_readings.back().value;
        step.mayBeLost = kind == Kind::False || drops || m_setSince;
        if (kind == Kind::Logged) {
            if (m_haveTrusted && !m_setSince) {
                // Across the top a counter reading counts its largest value,
                // not one digit more (999999, not 1000000).
                const double wraps = std::floor(shownDigits / range) - std::floor(m_trustedDigits / range);
                step.counts = true;
                step.use = (shownDigits - m_trustedDigits - wraps) * m_scale.digit;
            }
            m_haveTrusted = true;
            m_setSince = false;
            m_trustedDigits = shownDigits;
            m_sinceLogged = 0;
        }
        m_steps.push_back(step);
        m_readings.push_back({time, value});
    }

    CounterScale m_scale;
    double m_digits;         // what the counter holds, in last digits, unwrapped
    double m_rate;           // last digits per second
    double m_interval = 60;
    double m_gap = 0;
    double m_used = 0;       // digits used since the first reading
    bool m_haveTrusted = false;
    bool m_setSince = false;
    double m_sinceLogged = 0;
    double m_trustedDigits = 0;
    std::vector<Step> m_steps;
    std::vector<CounterReading> m_readings;
};

// A small generator of the same numbers on every machine.
class Random
{
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed * 0x9E3779B97F4A7C15ull + 1)
    {
    }
    std::uint64_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    // 0 <= n < count
    int Below(int count) { return static_cast<int>(Next() % static_cast<std::uint64_t>(count)); }
    // from <= x < to
    double Between(double from, double to) { return from + (to - from) * double(Next() >> 11) / double(1ull << 53); }

private:
    std::uint64_t m_state;
};

// A history made up from a seed: a meter of one of the three ranges logged
// at an interval from a second to an hour, at a steady use or one that
// changes, starting anywhere or near the top of its range, with gaps of an
// hour to three days, resets, presets down and up, exchanged meters and
// runs of false zero readings between stretches of readings (at least
// twelve, so that every step has enough measured use on one side at least).
// A preset up goes up by more than twice what the meter counts at its
// rating in its step: less is use to anybody reading the counter.
//
// What a drop leaves to the use around it is left out: a reset or a false
// zero from so near the top that the meter could have used the wrapped
// amount in the time is a wrap to anybody reading the counter.
struct GeneratedHistory {
    int stationType;
    int item;
    int interval;
    bool steady;
    History history;
};

// How long the stretches of readings between events last, and how little
// a meter uses at least (last digits an hour): a use of a few digits an
// hour is measured over hours, not minutes.
struct HistoryShape {
    double stretchSeconds;     // at least twelve readings
    double secondsStretch;     // at a reading a second
    double leastDigitsPerHour;
};
// For the walk itself: an hour of readings (a quarter of an hour at a
// second) and from 20 digits an hour. For the database, which the
// recorder's writer fills row by row: three minutes, from 300 digits an hour.
inline constexpr HistoryShape kWalkShape{3600, 900, 20};
inline constexpr HistoryShape kDatabaseShape{180, 180, 300};

inline GeneratedHistory GenerateHistory(std::uint64_t seed, const HistoryShape& shape = kWalkShape)
{
    struct Meter {
        int type;
        int item;
    };
    constexpr Meter kMeters[] = {{StationType::QZ6C, GraphItem::ActiveEnergy},
                                 {StationType::QZ6D, GraphItem::ActiveEnergy},
                                 {StationType::QZ2E, GraphItem::CountValue}};
    constexpr int kIntervals[] = {1, 10, 60, 600, 3600};
    constexpr double kHour = 3600;
    constexpr double kGaps[] = {kHour, 8 * kHour, 24 * kHour, 72 * kHour};
    constexpr double kChange = 2;  // a changing use goes from half to twice its start
    constexpr int kLongestRun = 30;

    Random random(seed);
    // Presets up draw numbers of their own, so that the other events stay
    // what they were before presets up were made.
    Random presetDraws(seed + 0x5EED);
    const Meter meter = kMeters[random.Below(3)];
    const CounterScale scale = ScaleOf(meter.type, meter.item);
    const CCounterRule rule = CCounterRule::ForTerminal(meter.type, meter.item);
    const int interval = kIntervals[random.Below(5)];
    const bool steady = random.Below(2) == 0;
    const double rate = random.Between(shape.leastDigitsPerHour, 2000) * scale.digit / kHour;
    const double maxRate = steady ? rate : rate * kChange;
    const auto onGrid = [&](double value) { return std::floor(value / scale.digit) * scale.digit; };
    const double start = random.Below(2) == 0 ? onGrid(scale.maximum - maxRate * random.Between(0.5, 3) * kHour)
                                              : onGrid(random.Between(0.2, 0.8) * scale.maximum);
    const int stretch =
        std::max(12, int(std::ceil((interval == 1 ? shape.secondsStretch : shape.stretchSeconds) / interval)));

    GeneratedHistory g{meter.type, meter.item, interval, steady, History(meter.type, meter.item, start, rate)};
    History& h = g.history;
    h.Log(stretch, interval);
    const int events = 2 + random.Below(3);
    for (int e = 0; e < events; ++e) {
        double gap = random.Below(2) == 0 ? kGaps[random.Below(4)] : 0;
        // A use across a gap within a twentieth of the range: a wrap across
        // it stays within a tenth.
        if (maxRate * gap > scale.maximum / 20)
            gap = kHour;
        const double fromTop = scale.maximum - h.Last();
        const double band = 4 * maxRate * (gap + kLongestRun * interval) + 10 * scale.digit;
        // The lowest value a drop may go to without leaving a wrap the use
        // could explain.
        const double lowest = fromTop > band ? 0 : onGrid(band - fromTop) + scale.digit;
        // A drop shows only when the counter has not come back up past the
        // last reading by the next one.
        const auto setTo = [&](double value) {
            if (value + 2 * maxRate * (gap + interval) < h.Last() - 2 * scale.digit)
                h.Gap(gap).Set(value);
            else
                h.Gap(gap);
        };
        const auto presetUp = [&] {
            const double rise = 2 * rule.MostCounted(gap + interval) + 10 * scale.digit;
            if (h.Last() + rise < scale.maximum)
                h.Gap(gap).Set(onGrid(presetDraws.Between(h.Last() + rise, scale.maximum)));
            else
                h.Gap(gap);
        };
        switch (random.Below(5)) {
        case 0:
            if (presetDraws.Below(2) == 0)
                presetUp();
            else
                h.Gap(gap);
            break;
        case 1:
            setTo(lowest);
            break;
        case 2:
            setTo(onGrid(random.Between(lowest, h.Last())));
            break;
        case 3:
            setTo(lowest + onGrid(random.Between(0, 5000) * scale.digit));
            break;
        default:
            if (lowest == 0)
                h.Gap(gap).False(1 + random.Below(kLongestRun));
            else
                h.Gap(gap);
            break;
        }
        if (!steady)
            h.Rate(rate * random.Between(1 / kChange, kChange));
        h.Log(stretch, interval);
    }
    return g;
}

} // namespace CounterHistories
