#include "graphs/data/CDemandSeries.h"

#include "graphs/data/CCounterReads.h"
#include "graphs/data/CCounterSpans.h"
#include "graphs/data/CCounterWalk.h"
#include "graphs/data/GraphTime.h"
#include "platform/MeasTime.h"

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

// Whole minutes from `from` to `to` (seconds since 1970), rounded down.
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
void Predict(DemandSeries& series, double slope)
{
    series.predicted[kLastMinute] = series.measured[kLastMinute];
    const int k = FirstMissingMinute(series.measured);
    if (k == 0 || k >= kDemandPoints)
        return;
    series.predicted[static_cast<size_t>(k - 1)] = series.measured[static_cast<size_t>(k - 1)];
    for (int j = k; j <= kLastMinute; ++j)
        series.predicted[static_cast<size_t>(j)] = series.predicted[static_cast<size_t>(j - 1)] + slope;
}

// Finite uses whose sum overflows leave minutes without a value.
void KeepFinite(DemandSeries& series)
{
    for (Points* points : {&series.measured, &series.predicted})
        for (double& value : *points)
            if (!std::isfinite(value))
                value = kMissingValue;
}

DemandSeries EmptySeries(const QDateTime& start)
{
    DemandSeries series;
    series.measured.fill(kMissingValue);
    series.predicted.fill(kMissingValue);
    series.measured[0] = 0;
    series.windowStart = start;
    series.windowEnd = start.addSecs(kWindowSeconds);
    series.forecastTime = series.windowEnd;
    return series;
}

// The newest readings' last short pair, from minute `fromMinute` into
// `toMinute` (the same or the next): its use, not its per-minute rate, is
// what the minute of its last reading shows more.
void AddShortPair(DemandSeries& series, int fromMinute, int toMinute, double demand)
{
    if (fromMinute < 0 || toMinute < fromMinute || toMinute > fromMinute + 1 || !std::isfinite(demand))
        return;
    const auto to = static_cast<size_t>(toMinute);
    series.measured[to] = series.measured[static_cast<size_t>(fromMinute)] + demand;
}

} // namespace

CDemandSeries::CDemandSeries(SeriesTerminals terminals, const CGraphQueries& queries, QDateTime now)
    : m_terminals(terminals)
    , m_queries(queries)
    , m_now(std::move(now))
{
}

QDateTime CDemandSeries::CurrentWindowStart() const
{
    const QTime time = m_now.time();
    const QDateTime wholeSecond(m_now.date(), QTime(time.hour(), time.minute(), time.second()));
    const int minute = time.minute();
    int minutesBack = minute;                               // 1..30: the last full hour
    if (minute == 0)
        minutesBack = kDemandWindowMinutes;                 // the half hour that has just ended
    else if (minute > kDemandWindowMinutes)
        minutesBack = minute - kDemandWindowMinutes;        // the last half hour
    return wholeSecond.addSecs(-time.second() - qint64(minutesBack) * kSecondsPerMinute);
}

// The base reading (the newest one before the end of the window's first
// minute, at most half an hour older than its start), then every reading
// of the window in time order; and the readings around them.
CDemandSeries::WindowReadings CDemandSeries::Readings(int terminal, const QDateTime& start) const
{
    WindowReadings window{start, {}, {}};
    auto& readings = window.readings;
    const CCounterRule rule = CounterRule(terminal);
    // Only the counter's readings, at its last digit, as every series walks
    // them: a row above its largest value is a gap.
    const auto add = [&](CGraphQueries::Reading reading) {
        if (const std::optional<double> value = rule.Reading(reading.value))
            readings.push_back({reading.time, *value});
    };
    const auto base = m_queries.LastEnergyReadingBefore(terminal, MeasTime::FromDateTime(start.addSecs(-kWindowSeconds)),
                                                        MeasTime::FromDateTime(start.addSecs(kFirstMinuteEnd)));
    if (base)
        add(*base);
    const auto inWindow =
        m_queries.EnergyReadings(terminal, MeasTime::FromDateTime(start), MeasTime::FromDateTime(start.addSecs(kWindowSeconds)));
    // The use counts from the base reading on: where readings lie less than
    // a minute apart, the window's first ones come before it.
    for (const CGraphQueries::Reading& reading : inWindow)
        if (!base || reading.time > base->time)
            add(reading);
    if (readings.empty())
        return window;
    std::vector<CounterReading> counter;
    counter.reserve(readings.size());
    for (const CGraphQueries::Reading& reading : readings)
        counter.push_back({WallClockSeconds(reading.time), reading.value});
    window.counter = CCounterReads(m_queries, rule, terminal, kEnergyColumn, kMonthlyEnergyColumn)
                         .AroundDailyReadings(std::move(counter), MeasTime::FromDateTime(readings.front().time),
                                              MeasTime::FromDateTime(readings.back().time));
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
    QDateTime start = CurrentWindowStart();
    constexpr int kProbeRows = 2;
    const auto probe = m_queries.EnergyReadings(terminal, MeasTime::FromDateTime(start),
                                                MeasTime::FromDateTime(start.addSecs(kWindowSeconds)), kProbeRows);
    const bool onlyTheStartReading = probe.size() == 1 && probe.front().time == start;
    if (!probe.empty() && !onlyTheStartReading)
        return Readings(terminal, start);

    WindowReadings previous = Readings(terminal, start.addSecs(-kWindowSeconds));
    // Nothing in the window before either: the current window it is, empty.
    if (previous.readings.empty())
        previous.start = start;
    return previous;
}

DemandSeries CDemandSeries::SeriesInWindow(int terminal, const WindowReadings& window) const
{
    DemandSeries series = EmptySeries(window.start);
    const auto& readings = window.readings;
    const qint64 start = window.start.toSecsSinceEpoch();
    if (readings.empty()) {
        series.lastReading = m_now;
        const int elapsed = WholeMinutes(start, m_now.toSecsSinceEpoch());
        if (elapsed >= 0)
            SetZeroTo(series.measured, elapsed);
        Predict(series, 0);
        series.result = FirstMissingMinute(series.measured);
        return series;
    }

    // Each reading's time in seconds since 1970, converted once: every
    // comparison of local date-times goes through the C library's time-zone
    // code, and the alarm check runs this for every watched terminal.
    std::vector<qint64> times;
    times.reserve(readings.size());
    for (const CGraphQueries::Reading& reading : readings)
        times.push_back(reading.time.toSecsSinceEpoch());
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
            AddShortPair(series, firstMinute - 1, lastMinute, pairMeasured ? kDemandPerKWh * pairUse : 0);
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
    Predict(series, forecastSlope.value_or(0));
    KeepFinite(series);
    series.lastReading = readings.back().time;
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

DemandSeries CDemandSeries::GetStationDemand(int terminal) const
{
    return SeriesInWindow(terminal, ReadWindow(terminal));
}

// Members whose own windows differ (one has logged into the new half hour,
// another not yet) are all read in the latest of their windows, so that
// minute i of every member is the same minute of the clock.
DemandSeries CDemandSeries::GetGroupDemand(int group) const
{
    const std::vector<GroupMember> members = m_terminals.GroupMembers(group);
    std::vector<std::pair<int, WindowReadings>> windows;
    QDateTime start = CurrentWindowStart();
    for (size_t m = 0; m < members.size(); ++m) {
        windows.emplace_back(members[m].terminal, ReadWindow(members[m].terminal));
        start = m == 0 ? windows.back().second.start : std::max(start, windows.back().second.start);
    }

    DemandSeries sum = EmptySeries(start);
    sum.measured.fill(0);
    sum.predicted.fill(0);
    sum.result = kDemandPoints;
    int smallest = kDemandPoints;
    for (auto& [terminal, window] : windows) {
        if (window.start != start)
            window = Readings(terminal, start);
        const DemandSeries member = SeriesInWindow(terminal, window);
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
        if (!sum.lastReading.isValid() || member.lastReading > sum.lastReading)
            sum.lastReading = member.lastReading;
    }
    if (!sum.lastReading.isValid())
        sum.lastReading = m_now;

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

DemandSeries CDemandSeries::GetDemandData(bool isGroup, int number) const
{
    return isGroup ? GetGroupDemand(number) : GetStationDemand(number);
}

double CDemandSeries::GetLatestDemand(bool isGroup, int number) const
{
    const DemandSeries series = GetDemandData(isGroup, number);
    for (int i = kLastMinute; i >= 0; --i)
        if (series.predicted[static_cast<size_t>(i)] >= 0)
            return series.predicted[static_cast<size_t>(i)];
    return 0.0;
}
