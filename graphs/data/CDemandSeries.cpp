#include "graphs/data/CDemandSeries.h"

#include "graphs/data/CCounterReads.h"
#include "graphs/data/CCounterSpans.h"
#include "graphs/data/CCounterWalk.h"
#include "graphs/data/GraphTime.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSecondsPerMinute = 60;
// The integrated active energy: MeasValue2 of the Daily rows, MeasValue1 of
// the Monthly rows.
constexpr int kEnergyColumn = 2;
constexpr int kMonthlyEnergyColumn = 1;
constexpr int kWindowSeconds = kDemandWindowMinutes * kSecondsPerMinute;
constexpr int kLastMinute = kDemandWindowMinutes;
// The base reading may lie anywhere in the window's first minute.
constexpr int kFirstMinuteEnd = kSecondsPerMinute - 1;
// Demand is the average power over the half hour: twice its kWh.
constexpr double kDemandPerKWh = 2.0;

using Points = std::array<double, kDemandPoints>;

// Whole minutes from `from` to `to` (seconds), rounded down.
int WholeMinutes(qint64 from, qint64 to)
{
    const qint64 seconds = to - from;
    const qint64 minutes = seconds >= 0 ? seconds / kSecondsPerMinute : -((-seconds + 59) / kSecondsPerMinute);
    return static_cast<int>(std::clamp<qint64>(minutes, -1, kLastMinute + 1));
}

void SetZeroTo(Points& measured, int lastMinute)
{
    for (int i = 0; i <= std::min(lastMinute, kLastMinute); ++i)
        measured[static_cast<size_t>(i)] = 0;
}

// The first minute without a measured value, kDemandPoints when there is none.
int FirstMissingMinute(const Points& measured)
{
    const auto it = std::find(measured.begin(), measured.end(), kMissingValue);
    return static_cast<int>(it - measured.begin());
}

// The prediction joins the measured curve at its last value and goes on
// from there by `slope` a minute.
void Predict(const Points& measured, Points& predicted, double slope)
{
    predicted[kLastMinute] = measured[kLastMinute];
    const int k = FirstMissingMinute(measured);
    if (k == 0 || k >= kDemandPoints)
        return;
    predicted[static_cast<size_t>(k - 1)] = measured[static_cast<size_t>(k - 1)];
    for (int j = k; j <= kLastMinute; ++j)
        predicted[static_cast<size_t>(j)] = predicted[static_cast<size_t>(j - 1)] + slope;
}

// Finite uses whose sum overflows leave minutes without a value.
void KeepFinite(Points& points)
{
    for (double& value : points)
        if (!std::isfinite(value))
            value = kMissingValue;
}

// The newest readings' last short pair, from minute `fromMinute` into
// `toMinute` (the same or the next): its use, not its per-minute rate, is
// what the minute of its last reading shows more.
void AddShortPair(Points& measured, int fromMinute, int toMinute, double demand)
{
    if (fromMinute < 0 || toMinute < fromMinute || toMinute > fromMinute + 1 || !std::isfinite(demand))
        return;
    measured[static_cast<size_t>(toMinute)] = measured[static_cast<size_t>(fromMinute)] + demand;
}

} // namespace

struct CDemandSeries::WindowDemand {
    qint64 start = 0;
    Points measured{};
    Points predicted{};
    std::optional<qint64> lastReading;  // none: now
    int result = 0;

    explicit WindowDemand(qint64 windowStart)
        : start(windowStart)
    {
        measured.fill(kMissingValue);
        predicted.fill(kMissingValue);
        measured[0] = 0;
    }
};

CDemandSeries::CDemandSeries(SeriesTerminals terminals, const CGraphQueries& queries, QDateTime now)
    : m_terminals(terminals)
    , m_queries(queries)
    , m_now(std::move(now))
    , m_nowSeconds(qint64(std::floor(WallClockSeconds(m_now))))
{
}

qint64 CDemandSeries::CurrentWindowStart() const
{
    const QTime time = m_now.time();
    const int minute = time.minute();
    int minutesBack = minute;                               // 1..30: the last full hour
    if (minute == 0)
        minutesBack = kDemandWindowMinutes;                 // the half hour that has just ended
    else if (minute > kDemandWindowMinutes)
        minutesBack = minute - kDemandWindowMinutes;        // the last half hour
    return m_nowSeconds - time.second() - qint64(minutesBack) * kSecondsPerMinute;
}

// The base reading (the newest one before the end of the window's first
// minute, at most half an hour older than its start), then every reading
// of the window in time order; and the readings around them.
CDemandSeries::WindowReadings CDemandSeries::Readings(int terminal, qint64 start) const
{
    WindowReadings window{start, {}, {}};
    auto& readings = window.readings;
    const CCounterRule rule = CounterRule(terminal);
    // Only the counter's readings, at its last digit, as every series walks
    // them: a row above its largest value is a gap.
    const auto add = [&](CounterReading reading) {
        if (const std::optional<double> value = rule.Reading(reading.value))
            readings.push_back({reading.time, *value});
    };
    const auto base = m_queries.LastEnergyReadingBefore(terminal, WallClockText(start - kWindowSeconds),
                                                        WallClockText(start + kFirstMinuteEnd));
    if (base)
        add(*base);
    const auto inWindow = m_queries.EnergyReadings(terminal, WallClockText(start), WallClockText(start + kWindowSeconds));
    // The use counts from the base reading on: where readings lie less than
    // a minute apart, the window's first ones come before it.
    for (const CounterReading& reading : inWindow)
        if (!base || reading.time > base->time)
            add(reading);
    if (readings.empty())
        return window;
    window.counter = CCounterReads(m_queries, rule, terminal, kEnergyColumn, kMonthlyEnergyColumn)
                         .AroundDailyReadings(readings, WallClockText(qint64(readings.front().time)),
                                              WallClockText(qint64(readings.back().time)));
    return window;
}

CCounterRule CDemandSeries::CounterRule(int terminal) const
{
    return CCounterRule::ForTerminal(m_terminals.Setting(terminal).m_type, GraphItem::ActiveEnergy);
}

CDemandSeries::WindowReadings CDemandSeries::ReadWindow(int terminal) const
{
    const auto known = m_windows.find(terminal);
    if (known != m_windows.end())
        return known->second;
    WindowReadings window = ReadNewWindow(terminal);
    m_windows.emplace(terminal, window);
    return window;
}

CDemandSeries::WindowReadings CDemandSeries::ReadNewWindow(int terminal) const
{
    const qint64 start = CurrentWindowStart();
    constexpr int kProbeRows = 2;
    const auto probe =
        m_queries.EnergyReadings(terminal, WallClockText(start), WallClockText(start + kWindowSeconds), kProbeRows);
    const bool onlyTheStartReading = probe.size() == 1 && probe.front().time == double(start);
    if (!probe.empty() && !onlyTheStartReading)
        return Readings(terminal, start);

    WindowReadings previous = Readings(terminal, start - kWindowSeconds);
    // Nothing in the window before either: the current window it is, empty.
    if (previous.readings.empty())
        previous.start = start;
    return previous;
}

CDemandSeries::WindowDemand CDemandSeries::DemandInWindow(int terminal, const WindowReadings& window) const
{
    WindowDemand series(window.start);
    const auto& readings = window.readings;
    const qint64 start = window.start;
    if (readings.empty()) {
        const int elapsed = WholeMinutes(start, m_nowSeconds);
        if (elapsed >= 0)
            SetZeroTo(series.measured, elapsed);
        Predict(series.measured, series.predicted, 0);
        series.result = FirstMissingMinute(series.measured);
        return series;
    }

    std::vector<qint64> times;
    times.reserve(readings.size());
    for (const CounterReading& reading : readings)
        times.push_back(qint64(reading.time));
    const CCounterRule::Range& around = window.counter;
    const std::span<const CounterReading> counter = around.All();
    const CCounterRule rule = CounterRule(terminal);
    // The use of each step, step j into readings[j].
    std::vector<std::optional<double>> uses(readings.size());
    CCounterWalk walk(rule, counter);
    for (size_t j = 0; j < around.Before().size(); ++j)
        walk.Next();
    for (size_t j = 1; j < readings.size(); ++j)
        uses[j] = walk.Next();
    const NewestRun run = RunAtTheNewest(walk, around, rule, counter);
    const size_t count = run.measuredReadings.value_or(readings.size());

    SetZeroTo(series.measured, count > 0 && times.front() >= start ? WholeMinutes(start, times.front()) : 0);
    std::optional<double> forecastSlope;
    // Steps shorter than a minute (readings logged every second, or a
    // minute's reading a little early) are taken together until a minute has
    // passed: the per-minute rate of one short step, rounded to the last
    // digit, is no minute's, and a step within one minute would set none.
    size_t from = 0;
    double pairUse = 0;
    bool pairMeasured = false;
    for (size_t j = 1; j < count; ++j) {
        // A step with a reset or a preset between its readings adds nothing:
        // the window goes on from the readings after it, and the forecast
        // keeps the rate of the last pair that measured use.
        if (uses[j]) {
            pairUse += *uses[j];
            pairMeasured = true;
        }
        const qint64 elapsed = times[j] - times[from];
        const bool shortPair = times[from] >= start && elapsed < kSecondsPerMinute;
        if (shortPair && j + 1 < count)
            continue;
        const int lastMinute = std::min(WholeMinutes(start, times[j]), kLastMinute);
        const int firstMinute = times[from] < start ? 1 : WholeMinutes(start, times[from]) + 1;
        if (shortPair)
            AddShortPair(series.measured, firstMinute - 1, lastMinute, pairMeasured ? kDemandPerKWh * pairUse : 0);
        else {
            // The rate over the real time between the readings, so that a
            // pair across a full hour, or one that begins before the window,
            // counts.
            const double elapsedMinutes = static_cast<double>(elapsed) / kSecondsPerMinute;
            double slope = pairMeasured && elapsedMinutes > 0 ? kDemandPerKWh * pairUse / elapsedMinutes : 0;
            if (!std::isfinite(slope))
                slope = 0;   // a use beyond every double measures nothing
            if (pairMeasured)
                forecastSlope = slope;
            for (int i = std::max(firstMinute, 1); i <= lastMinute; ++i)
                series.measured[static_cast<size_t>(i)] = series.measured[static_cast<size_t>(i - 1)] + slope;
        }
        from = j;
        pairUse = 0;
        pairMeasured = false;
    }
    // Where the window measured nothing before the run, the forecast goes on
    // at the use measured before it.
    if (!forecastSlope && run.ratePerSecond)
        forecastSlope = kDemandPerKWh * *run.ratePerSecond * kSecondsPerMinute;
    Predict(series.measured, series.predicted, forecastSlope.value_or(0));
    KeepFinite(series.measured);
    KeepFinite(series.predicted);
    series.lastReading = qint64(readings.back().time);
    series.result = kDemandPoints;
    return series;
}

// A run of low readings that no later reading ends may be false readings
// (a meter that answers 0 for a while) as well as a reset: either way it
// measures nothing, and the window's demand and forecast go on from the
// last reading trusted before it, so that such readings neither raise an
// alarm nor clear one.
CDemandSeries::NewestRun CDemandSeries::RunAtTheNewest(const CCounterWalk& walk, const CCounterRule::Range& around,
                                                      const CCounterRule& rule,
                                                      std::span<const CounterReading> counter)
{
    NewestRun run;
    if (!walk.InRun() || !around.After().empty())
        return run;
    const size_t trusted = walk.CountingFrom();
    const size_t first = around.Before().size();
    run.measuredReadings = trusted >= first ? trusted - first + 1 : 0;
    run.ratePerSecond = CCounterSpans(rule, counter).RateBefore(trusted);
    return run;
}

CDemandSeries::WindowDemand CDemandSeries::StationDemand(int terminal) const
{
    return DemandInWindow(terminal, ReadWindow(terminal));
}

// Members whose own windows differ (one has logged into the new half hour,
// another not yet) are all read in the latest of their windows, so that
// minute i of every member is the same minute of the clock.
CDemandSeries::WindowDemand CDemandSeries::GroupDemand(int group) const
{
    const std::vector<GroupMember> members = m_terminals.GroupMembers(group);
    std::vector<std::pair<int, WindowReadings>> windows;
    qint64 start = CurrentWindowStart();
    for (size_t m = 0; m < members.size(); ++m) {
        windows.emplace_back(members[m].terminal, ReadWindow(members[m].terminal));
        start = m == 0 ? windows.back().second.start : std::max(start, windows.back().second.start);
    }

    WindowDemand sum(start);
    sum.measured.fill(0);
    sum.predicted.fill(0);
    sum.result = kDemandPoints;
    int smallest = kDemandPoints;
    for (auto& [terminal, window] : windows) {
        if (window.start != start)
            window = Readings(terminal, start);
        const WindowDemand member = DemandInWindow(terminal, window);
        int k = FirstMissingMinute(member.measured);
        if (k == kDemandPoints)
            k = member.result;
        smallest = std::min(smallest, k);
        for (int i = 0; i < kDemandPoints; ++i) {
            const auto at = static_cast<size_t>(i);
            if (i < k)
                sum.measured[at] += member.measured[at];
            else
                sum.predicted[at] += member.predicted[at];
        }
        if (member.lastReading && (!sum.lastReading || *member.lastReading > *sum.lastReading))
            sum.lastReading = member.lastReading;
    }

    // The measured curve runs as far as every member has measured values;
    // beyond, the prediction adds what some members measured and the others
    // predicted.
    for (int i = 0; i <= smallest - 2; ++i)
        sum.predicted[static_cast<size_t>(i)] = kMissingValue;
    if (smallest > 0)
        sum.predicted[static_cast<size_t>(smallest - 1)] = sum.measured[static_cast<size_t>(smallest - 1)];
    for (int i = smallest; i <= kLastMinute; ++i) {
        sum.predicted[static_cast<size_t>(i)] += sum.measured[static_cast<size_t>(i)];
        sum.measured[static_cast<size_t>(i)] = kMissingValue;
    }
    return sum;
}

CDemandSeries::WindowDemand CDemandSeries::Demand(bool isGroup, int number) const
{
    return isGroup ? GroupDemand(number) : StationDemand(number);
}

// The times become local dates and times only here, once for a series.
DemandSeries CDemandSeries::SeriesOf(const WindowDemand& demand) const
{
    DemandSeries series;
    series.measured = demand.measured;
    series.predicted = demand.predicted;
    series.result = demand.result;
    series.windowStart = WallClockDateTime(demand.start);
    series.windowEnd = WallClockDateTime(demand.start + kWindowSeconds);
    series.forecastTime = series.windowEnd;
    series.lastReading = demand.lastReading ? WallClockDateTime(*demand.lastReading) : m_now;
    return series;
}

DemandSeries CDemandSeries::GetStationDemand(int terminal) const
{
    return SeriesOf(StationDemand(terminal));
}

DemandSeries CDemandSeries::GetGroupDemand(int group) const
{
    return SeriesOf(GroupDemand(group));
}

DemandSeries CDemandSeries::GetDemandData(bool isGroup, int number) const
{
    return SeriesOf(Demand(isGroup, number));
}

double CDemandSeries::GetLatestDemand(bool isGroup, int number) const
{
    const WindowDemand demand = Demand(isGroup, number);
    for (int i = kLastMinute; i >= 0; --i)
        if (demand.predicted[static_cast<size_t>(i)] >= 0)
            return demand.predicted[static_cast<size_t>(i)];
    return 0.0;
}
