#include "graphs/data/CCounterReads.h"

#include "graphs/data/CCounterWalk.h"
#include "graphs/data/CGraphQueries.h"
#include "graphs/data/GraphTime.h"

#include <algorithm>
#include <cmath>

namespace {

// Readings asked for at first around a range, and how much more each time
// they do not reach far enough: a day logged every minute reaches at once,
// one logged every second after a few rounds.
constexpr std::size_t kFirstCount = 32;
constexpr std::size_t kLargestFirstCount = 8192;
constexpr std::size_t kGrowth = 4;

constexpr double kSecondsPerDay = 86400;
constexpr qint64 kSecondsPerHour = 3600;
// A Monthly row's reading was taken after the midnight that begins the day
// of the next row, never at it: the range of the day before ends there.
constexpr double kAfterMidnight = 1;

double Seconds(const QString& measTime)
{
    return WallClockSeconds(QByteArrayView(measTime.toUtf8()));
}

std::vector<CounterReading> Joined(std::span<const CounterReading> a, std::span<const CounterReading> b)
{
    std::vector<CounterReading> all;
    all.reserve(a.size() + b.size());
    all.insert(all.end(), a.begin(), a.end());
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

// The first reading after a range closes it: it moves from the readings
// after the range into the range's own.
void CloseWithFirstAfter(std::vector<CounterReading>& readings, std::vector<CounterReading>& after)
{
    if (after.empty())
        return;
    readings.push_back(after.front());
    after.erase(after.begin());
}

} // namespace

CCounterReads::CCounterReads(const CGraphQueries& queries, const CCounterRule& rule, int table, int dailyColumn,
                             int monthlyColumn)
    : m_queries(queries)
    , m_rule(rule)
    , m_table(table)
    , m_dailyColumn(dailyColumn)
    , m_monthlyColumn(monthlyColumn)
{
}

CCounterRule::Range CCounterReads::DailyRange(const QString& from, const QString& to) const
{
    bool endHasRow = false;
    std::vector<CounterReading> readings = m_queries.CounterReadings(m_table, m_dailyColumn, from, to, &endHasRow);
    m_rule.KeepReadings(readings);
    // A row at the range's end that holds no reading does not close it.
    if (endHasRow && (readings.empty() || readings.back().time != Seconds(to)))
        endHasRow = false;
    if (readings.empty())
        return {};
    if (std::optional<CCounterRule::Range> rising = Rising(from, to, readings, !endHasRow))
        return std::move(*rising);
    std::vector<CounterReading> after = After(to, readings, true, !endHasRow);
    // Without a row at its end, the first reading after the range closes it.
    if (!endHasRow)
        CloseWithFirstAfter(readings, after);
    std::vector<CounterReading> before = Before(from, readings, true);
    return CCounterRule::Range(std::move(before), std::move(readings), std::move(after));
}

// The days' own readings are those from the first one's midnight to the
// last one's last second; the first one from the next midnight on closes
// them, as it closes the last day's last slot.
CCounterRule::Range CCounterReads::DaysRange(QDate firstDay, QDate lastDay) const
{
    const QString from = DailyTimeText(firstDay, 0);
    const QString to = DayEndText(lastDay);
    if (std::optional<CCounterRule::Range> summarised = SummarisedRange(from, to))
        return std::move(*summarised);
    return DaysAround(DailyReadings(from, to), from, to);
}

std::vector<CounterReading> CCounterReads::DailyReadings(const QString& from, const QString& to) const
{
    bool endHasRow = false;
    std::vector<CounterReading> daily = m_queries.CounterReadings(m_table, m_dailyColumn, from, to, &endHasRow);
    m_rule.KeepReadings(daily);
    return daily;
}

// Between two summarised hours there is nothing to ask for.
void CCounterReads::AppendDailyReadings(std::vector<CounterReading>& readings, const QString& from,
                                        const QString& to) const
{
    if (from > to)
        return;
    std::vector<CounterReading> rows = m_queries.CounterReadingsBetween(m_table, m_dailyColumn, from, to);
    m_rule.KeepReadings(rows);
    readings.insert(readings.end(), rows.begin(), rows.end());
}

// An hour the recorder summarised counts whole, step by step, as the rule
// judges it (CCounterRule::CountsEveryStepWhole): its first reading alone
// stands for it, and the walk's one step from there to the reading that
// closes it counts what its steps would. So a month reads a row an hour
// where the Daily table still holds the whole hour. Where the walk could
// judge a step by the readings around it (a drop anywhere in what it
// walks), or a summary does not meet the readings around it, the days are
// read row by row.
std::optional<CCounterRule::Range> CCounterReads::SummarisedRange(const QString& from, const QString& to) const
{
    std::vector<CGraphQueries::SummarisedHour> hours = m_queries.SummarisedHours(m_table, m_dailyColumn, from, to);
    if (hours.empty())
        return std::nullopt;
    const double oldest = OldestDaily();
    std::vector<CounterReading> daily;
    std::vector<std::pair<CounterReading, CounterReading>> stands;  // an hour's first reading and its closing one
    QString next = from;
    for (const CGraphQueries::SummarisedHour& hour : hours) {
        std::vector<CounterReading> ends{hour.first, hour.closing};
        m_rule.KeepReadings(ends);
        if (!(oldest < hour.start) || ends.size() != 2
            || !m_rule.CountsEveryStepWhole(hour.first.value, hour.closing.value, hour.highestRate))
            continue;
        // The rows before the hour, its first second left out.
        AppendDailyReadings(daily, next, WallClockText(qint64(hour.start) - 1));
        daily.push_back(ends[0]);
        stands.emplace_back(ends[0], ends[1]);
        next = WallClockText(qint64(hour.start) + kSecondsPerHour);
    }
    if (stands.empty())
        return std::nullopt;
    AppendDailyReadings(daily, next, to);
    CCounterRule::Range range = DaysAround(std::move(daily), from, to);
    if (!MeetsSummaries(range.All(), stands) || !NeverDrops(range.All()))
        return std::nullopt;
    return range;
}

// Each summarised hour's first reading is followed by the one that closed
// the hour when it was summarised.
bool CCounterReads::MeetsSummaries(std::span<const CounterReading> readings,
                                   std::span<const std::pair<CounterReading, CounterReading>> stands)
{
    std::size_t j = 0;
    for (const auto& [first, closing] : stands) {
        while (j < readings.size() && readings[j].time < first.time)
            ++j;
        if (j + 1 >= readings.size() || readings[j].time != first.time || readings[j].value != first.value
            || readings[j + 1].time != closing.time || readings[j + 1].value != closing.value)
            return false;
    }
    return true;
}

// No reading lies a rounding or more below one before it: the walk meets no
// drop, and judges no step by the readings around it.
bool CCounterReads::NeverDrops(std::span<const CounterReading> readings) const
{
    double highest = -HUGE_VAL;
    for (const CounterReading& reading : readings) {
        if (!m_rule.IsNotBelow(reading.value, highest))
            return false;
        highest = std::max(highest, reading.value);
    }
    return true;
}

CCounterRule::Range CCounterReads::DaysAround(std::vector<CounterReading> daily, const QString& from,
                                              const QString& to) const
{
    // A Daily reading before the day puts no Monthly reading into it.
    if (!daily.empty())
        if (std::optional<CCounterRule::Range> rising = Rising(from, to, daily, true))
            return std::move(*rising);
    // [from, to] in seconds, the last second included.
    const std::vector<CounterReading> days = DaysBefore(OldestDaily(), Seconds(from) - 1, Seconds(to) + 1);
    const bool fromDaily = !daily.empty();
    std::vector<CounterReading> readings = std::move(daily);
    readings.insert(readings.begin(), days.begin(), days.end());
    if (readings.empty())
        return {};
    std::vector<CounterReading> after = After(to, readings, fromDaily, true);
    CloseWithFirstAfter(readings, after);
    std::vector<CounterReading> before = Before(from, readings, days.empty());
    return CCounterRule::Range(std::move(before), std::move(readings), std::move(after));
}

CCounterRule::Range CCounterReads::AroundDailyReadings(std::vector<CounterReading> readings, const QString& from,
                                                       const QString& to) const
{
    if (readings.empty())
        return {};
    if (std::optional<CCounterRule::Range> rising = Rising(from, to, readings, false))
        return std::move(*rising);
    std::vector<CounterReading> after = After(to, readings, true, false);
    std::vector<CounterReading> before = Before(from, readings, true);
    return CCounterRule::Range(std::move(before), std::move(readings), std::move(after));
}

// Most ranges only rise: a reading before them that their first one rises
// from is all the walk needs (CCounterWalk::NeedsNoContext), with the
// reading that closes them. Anything else reads what the walk needs around.
// With kept days, those two readings are looked for there alone: where the
// kept day does not hold them, the reads around go on as for any range and
// ask the database nothing more.
// The readings before and after go into the readings' own room, which a
// month read at once has: they are not copied for it.
std::optional<CCounterRule::Range> CCounterReads::Rising(const QString& from, const QString& to,
                                                         std::vector<CounterReading>& readings, bool closes) const
{
    const bool kept = m_queries.KeepsRows();
    std::vector<CounterReading> before = kept ? m_queries.KeptCounterReadingsBefore(m_table, m_dailyColumn, from, 1)
                                              : m_queries.CounterReadingsBefore(m_table, m_dailyColumn, from, 1);
    m_rule.KeepReadings(before);
    if (before.empty())
        return std::nullopt;
    std::vector<CounterReading> closing;
    if (closes) {
        closing = kept ? m_queries.KeptCounterReadingsAfter(m_table, m_dailyColumn, to, 1)
                       : m_queries.CounterReadingsAfter(m_table, m_dailyColumn, to, 1);
        const std::size_t read = closing.size();
        m_rule.KeepReadings(closing);
        if ((kept && closing.empty()) || closing.size() != read)
            return std::nullopt;
    }
    readings.insert(readings.begin(), before.front());
    readings.insert(readings.end(), closing.begin(), closing.end());
    if (CCounterWalk::NeedsNoContext(m_rule, readings))
        return CCounterRule::Range::Within(std::move(readings), 1, 0);
    readings.erase(readings.end() - std::ptrdiff_t(closing.size()), readings.end());
    readings.erase(readings.begin());
    return std::nullopt;
}

// The kept day may reach far enough already; otherwise the database is
// asked for more and more, until it reaches or has no more. Before the
// Daily table's oldest reading the Monthly rows go on.
std::vector<CounterReading> CCounterReads::Before(const QString& before, std::span<const CounterReading> following,
                                                  bool followingFromDaily) const
{
    const double end = Seconds(before);
    const std::size_t first = FirstCount(following);
    for (std::size_t count = first;; count *= kGrowth) {
        std::vector<CounterReading> kept = m_queries.KeptCounterReadingsBefore(m_table, m_dailyColumn, before, count);
        const std::size_t read = kept.size();
        m_rule.KeepReadings(kept);
        if (!kept.empty() && m_dailyStart && kept.front().time <= *m_dailyStart)
            return Joined(DaysBefore(*m_dailyStart, -HUGE_VAL, end), kept);
        if (!kept.empty() && ReachesBack(kept, following))
            return kept;
        if (read < count)
            break;
    }
    // A day before the Daily table has only Monthly rows before it.
    if (!followingFromDaily && end <= OldestDaily())
        return DaysBefore(OldestDaily(), -HUGE_VAL, end);
    for (std::size_t count = first;; count *= kGrowth) {
        std::vector<CounterReading> daily = m_queries.CounterReadingsBefore(m_table, m_dailyColumn, before, count);
        const std::size_t read = daily.size();
        m_rule.KeepReadings(daily);
        if (read == count) {
            if (ReachesBack(daily, following))
                return daily;
            continue;
        }
        // The table has no reading before these but those read.
        if (!daily.empty() || followingFromDaily)
            m_dailyStart = daily.empty() ? following.front().time : daily.front().time;
        return Joined(DaysBefore(m_dailyStart ? *m_dailyStart : OldestDaily(), -HUGE_VAL, end), daily);
    }
}

// Readings of days before the Daily table come before its own; after its
// newest reading nothing follows.
std::vector<CounterReading> CCounterReads::After(const QString& after, std::span<const CounterReading> preceding,
                                                 bool precedingFromDaily, bool closes) const
{
    const std::size_t last = preceding.size() - 1 + (closes ? 1 : 0);
    const std::size_t first = FirstCount(preceding);
    for (std::size_t count = first; precedingFromDaily; count *= kGrowth) {
        std::vector<CounterReading> kept = m_queries.KeptCounterReadingsAfter(m_table, m_dailyColumn, after, count);
        const std::size_t read = kept.size();
        m_rule.KeepReadings(kept);
        const double reached = kept.empty() ? preceding.back().time : kept.back().time;
        if ((m_dailyEnd && reached >= *m_dailyEnd) || (!kept.empty() && ReachesOn(preceding, kept, last)))
            return kept;
        if (read < count)
            break;
    }
    const std::vector<CounterReading> days =
        precedingFromDaily ? std::vector<CounterReading>{} : DaysBefore(OldestDaily(), Seconds(after), HUGE_VAL);
    if (!days.empty() && ReachesOn(preceding, days, last))
        return days;
    for (std::size_t count = first;; count *= kGrowth) {
        std::vector<CounterReading> daily = m_queries.CounterReadingsAfter(m_table, m_dailyColumn, after, count);
        const std::size_t read = daily.size();
        m_rule.KeepReadings(daily);
        std::vector<CounterReading> context = Joined(days, daily);
        if (read == count) {
            if (ReachesOn(preceding, context, last))
                return context;
            continue;
        }
        if (!daily.empty())
            m_dailyEnd = context.back().time;
        else if (precedingFromDaily)
            m_dailyEnd = preceding.back().time;
        return context;
    }
}

// Whether a walk can start in the context before the first of `following`:
// that needs the readings before it and itself, nothing later.
bool CCounterReads::ReachesBack(std::span<const CounterReading> context,
                                std::span<const CounterReading> following) const
{
    const std::vector<CounterReading> all = Joined(context, following.first(std::min<std::size_t>(following.size(), 1)));
    return CCounterWalk::ContextStart(m_rule, all, context.size()).has_value();
}

// Whether the context after `preceding` holds the span after its reading
// `last` (the context's first when it closes the range): that needs that
// reading and what follows, nothing earlier.
bool CCounterReads::ReachesOn(std::span<const CounterReading> preceding, std::span<const CounterReading> context,
                              std::size_t last) const
{
    if (last >= preceding.size() + context.size())
        return true;
    const std::size_t from = std::min(last, preceding.size() - 1);
    const std::vector<CounterReading> all = Joined(preceding.subspan(from), context);
    return CCounterWalk::HasContextAfter(m_rule, all, last - from);
}

// As many readings as an hour and more takes at the readings' own pace, so
// that one read usually reaches.
std::size_t CCounterReads::FirstCount(std::span<const CounterReading> readings)
{
    constexpr double kReach = 2 * CCounterSpans::kSpanSeconds;
    if (readings.size() < 2)
        return kFirstCount;
    const double step = (readings.back().time - readings.front().time) / double(readings.size() - 1);
    if (!(step > 0))
        return kFirstCount;
    return std::clamp<std::size_t>(std::size_t(kReach / step) + CCounterSpans::kSpanSteps, kFirstCount, kLargestFirstCount);
}

double CCounterReads::OldestDaily() const
{
    return m_queries.OldestReadingTime(m_table, m_dailyColumn, m_rule).value_or(HUGE_VAL);
}

const std::vector<CCounterReads::DayReading>& CCounterReads::DayReadings() const
{
    if (m_days)
        return *m_days;
    std::vector<CounterReading> rows = m_queries.MonthlyDayReadings(m_table, m_monthlyColumn);
    m_rule.KeepReadings(rows);
    std::vector<DayReading>& days = m_days.emplace();
    days.reserve(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const double placed = k + 1 < rows.size() ? rows[k + 1].time + kAfterMidnight
                                                  : rows[k].time + kSecondsPerDay - kAfterMidnight;
        days.push_back({placed, rows[k].value});
    }
    return days;
}

// A Monthly reading stands in before the Daily table when it was placed
// before the table's oldest reading: a day the Daily table holds is read
// from it alone. (The recorder writes both with every record, so there are
// no Monthly days after the Daily table's newest reading.)
std::vector<CounterReading> CCounterReads::DaysBefore(double oldest, double from, double to) const
{
    std::vector<CounterReading> days;
    for (const DayReading& day : DayReadings())
        if (day.time < oldest && day.time > from && day.time < to)
            days.push_back(day);
    return days;
}
