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

// Between two summarised spans there is nothing to ask for; rows between
// them that a month read once (before it read more around a drop) are not
// asked for again.
void CCounterReads::AppendDailyReadings(std::vector<CounterReading>& readings, const QString& from,
                                        const QString& to) const
{
    if (from > to)
        return;
    auto known = m_rowsBetween.find({from, to});
    if (known == m_rowsBetween.end()) {
        std::vector<CounterReading> rows = m_queries.CounterReadingsBetween(m_table, m_dailyColumn, from, to);
        m_rule.KeepReadings(rows);
        known = m_rowsBetween.emplace(std::pair{from, to}, std::move(rows)).first;
    }
    readings.insert(readings.end(), known->second.begin(), known->second.end());
}

// A span the recorder summarised counts whole, step by step, as the rule
// judges it (CCounterRule::CountsEveryStepWhole): its first reading alone
// stands for it, and the walk's one step from there to the reading that
// closes it counts what its steps would. So a month reads a row a day (an
// hour) where the Daily table still holds the span whole. The walk judges a
// drop by the use around it and a run of low readings by the readings it
// ends at: the spans it looks at there are read row by row, and the rest of
// the month stays summarised. Where a summary does not meet the readings
// around it, the days are read row by row.
std::optional<CCounterRule::Range> CCounterReads::SummarisedRange(const QString& from, const QString& to) const
{
    const double oldest = OldestDaily();
    std::vector<Stand> stands = UsableStands(from, to, oldest);
    while (!stands.empty()) {
        CCounterRule::Range range = DaysAround(StandsAndRows(stands, from, to), from, to);
        if (!MeetsSummaries(range.All(), stands))
            return std::nullopt;
        const std::vector<bool> near = StandsNearDrops(range.All(), stands);
        if (std::find(near.begin(), near.end(), true) == near.end())
            return range;
        stands = Refined(stands, near, oldest);
    }
    return std::nullopt;
}

std::vector<CCounterReads::Stand> CCounterReads::UsableStands(const QString& from, const QString& to,
                                                              double oldest) const
{
    constexpr qsizetype kDayLength = 10;
    const double start = Seconds(from);
    const double end = Seconds(to) + 1;
    std::vector<Stand> stands;
    double next = start;
    for (Stand& day : m_queries.SummarisedDays(m_table, m_dailyColumn, from.left(kDayLength), to.left(kDayLength))) {
        if (day.start < next || day.end > end || !IsUsable(day, oldest))
            continue;
        const std::vector<Stand> hours = UsableHours(next, day.start, oldest);
        stands.insert(stands.end(), hours.begin(), hours.end());
        stands.push_back(day);
        next = day.end;
    }
    const std::vector<Stand> hours = UsableHours(next, end, oldest);
    stands.insert(stands.end(), hours.begin(), hours.end());
    return stands;
}

// The hours that start from `from` to before `to` (seconds).
std::vector<CCounterReads::Stand> CCounterReads::UsableHours(double from, double to, double oldest) const
{
    std::vector<Stand> hours;
    if (!(from < to))
        return hours;
    for (Stand& hour : m_queries.SummarisedHours(m_table, m_dailyColumn, WallClockText(qint64(from)),
                                                 WallClockText(qint64(to) - 1)))
        if (hour.start >= from && hour.end <= to && IsUsable(hour, oldest))
            hours.push_back(hour);
    return hours;
}

// A span the ring holds whole, whose ends are readings and whose every step
// counts whole; its ends then as the rule keeps them.
bool CCounterReads::IsUsable(Stand& stand, double oldest) const
{
    std::vector<CounterReading> ends{stand.first, stand.closing};
    m_rule.KeepReadings(ends);
    if (!(oldest < stand.start) || ends.size() != 2
        || !m_rule.CountsEveryStepWhole(ends[0].value, ends[1].value, stand.highestRate))
        return false;
    stand.first = ends[0];
    stand.closing = ends[1];
    return true;
}

// Between two stands that follow each other there is nothing to ask for.
// A stand after rows (or the first) is read up to its first reading, which
// must be the row there: the readings before it, and the one after it, tell
// whether a stand is what the recorder wrote.
std::vector<CounterReading> CCounterReads::StandsAndRows(std::span<const Stand> stands, const QString& from,
                                                         const QString& to) const
{
    std::vector<CounterReading> daily;
    QString next = from;
    for (std::size_t s = 0; s < stands.size(); ++s) {
        const Stand& stand = stands[s];
        if (s > 0 && stands[s - 1].end == stand.start)
            daily.push_back(stand.first);
        else
            AppendDailyReadings(daily, next, WallClockText(qint64(stand.first.time)));
        next = WallClockText(qint64(stand.end));
    }
    AppendDailyReadings(daily, next, to);
    return daily;
}

// Each stand's first reading is followed by the one that closed it when it
// was summarised.
bool CCounterReads::MeetsSummaries(std::span<const CounterReading> readings, std::span<const Stand> stands)
{
    std::size_t j = 0;
    for (const Stand& stand : stands) {
        while (j < readings.size() && readings[j].time < stand.first.time)
            ++j;
        if (j + 1 >= readings.size() || readings[j].time != stand.first.time
            || readings[j].value != stand.first.value || readings[j + 1].time != stand.closing.time
            || readings[j + 1].value != stand.closing.value)
            return false;
    }
    return true;
}

std::vector<bool> CCounterReads::StandsNearDrops(std::span<const CounterReading> readings,
                                                 std::span<const Stand> stands) const
{
    // The times the walk looks at, from and to.
    std::vector<std::pair<double, double>> looked;
    const CCounterSpans spans(m_rule, readings);
    CCounterWalk walk(m_rule, readings);
    std::optional<std::size_t> spanBefore;  // where the span before the trusted reading begins
    std::size_t spanTrusted = 0;
    for (std::size_t j = 1; j < readings.size(); ++j) {
        const bool inRun = walk.InRun();
        const std::size_t trusted = walk.CountingFrom();
        (void)walk.Next();
        // As the walk steps: in a run, from the reading before; else from
        // the one counting goes on from.
        const bool drops = !m_rule.IsNotBelow(readings[j].value, readings[inRun ? j - 1 : trusted].value);
        if (!inRun && !drops)
            continue;
        std::size_t first = trusted;
        std::size_t last = j;
        if (drops) {
            if (!spanBefore || spanTrusted != trusted) {
                spanBefore = spans.FirstReadingBefore(trusted).value_or(0);
                spanTrusted = trusted;
            }
            first = std::min(*spanBefore, trusted > 0 ? trusted - 1 : 0);
            last = LastReadingAfter(readings, j);
        }
        looked.emplace_back(readings[first].time, readings[last].time);
    }
    std::vector<bool> near(stands.size(), false);
    if (looked.empty())
        return near;
    std::sort(looked.begin(), looked.end());
    std::size_t k = 0;
    for (std::size_t s = 0; s < stands.size(); ++s) {
        while (k < looked.size() && looked[k].second < stands[s].first.time)
            ++k;
        for (std::size_t m = k; m < looked.size() && looked[m].first <= stands[s].closing.time && !near[s]; ++m)
            near[s] = looked[m].second >= stands[s].first.time;
    }
    return near;
}

// The fewest readings from the start that hold the whole span after
// `start`: all of them where none do.
std::size_t CCounterReads::LastReadingAfter(std::span<const CounterReading> readings, std::size_t start) const
{
    std::size_t low = std::min(start + 2, readings.size());
    std::size_t high = readings.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (CCounterWalk::HasContextAfter(m_rule, readings.first(middle), start))
            high = middle;
        else
            low = middle + 1;
    }
    return std::max<std::size_t>(low, 1) - 1;
}

std::vector<CCounterReads::Stand> CCounterReads::Refined(std::span<const Stand> stands, const std::vector<bool>& near,
                                                         double oldest) const
{
    std::vector<Stand> refined;
    for (std::size_t s = 0; s < stands.size(); ++s) {
        if (!near[s]) {
            refined.push_back(stands[s]);
        } else if (stands[s].end - stands[s].start > double(kSecondsPerHour)) {
            const std::vector<Stand> hours = UsableHours(stands[s].start, stands[s].end, oldest);
            refined.insert(refined.end(), hours.begin(), hours.end());
        }
    }
    return refined;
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
