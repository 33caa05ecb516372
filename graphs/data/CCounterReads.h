#pragma once

#include "graphs/data/CCounterRule.h"
#include "graphs/data/CGraphQueries.h"

#include <QDate>
#include <QString>

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// A counter's readings as every consumer of its increases reads them: the
// readings of its range and, around them, as many as the walk needs to
// judge the range's steps as it would from the very first reading
// (CCounterWalk::ContextStart): back to a reading that rose, and an hour
// of use and more on either side. Before a run of false readings, however
// long, that is the last reading trusted.
//
// The readings are those of the unit's Daily table that the rule keeps
// (CCounterRule::KeepReadings: a row above the counter's largest value is a
// gap, however it got there); before its oldest one
// (its ring has overwritten them, or it never held them) the unit's Monthly
// rows stand in, one reading a day. The recorder closes a day's Monthly row
// with the first record after the day, so a day's reading is placed just
// after the midnight of the next day that has a row (the newest row at the
// end of its own day): the day's increase then runs from the row before to
// its own, as the daily slots' increases run from reading to reading.
class CCounterReads
{
public:
    // table: n of Daily<n> and the Monthly rows' StationNo; the counter's
    // columns: k of MeasValue<k> in the Daily and the Monthly table.
    CCounterReads(const CGraphQueries& queries, const CCounterRule& rule, int table, int dailyColumn,
                  int monthlyColumn);

    // The Daily readings of [from, to], closed by the first reading after it
    // when none lies at `to`, with the readings the walk needs around them;
    // empty when the range holds no Daily reading.
    CCounterRule::Range DailyRange(const QString& from, const QString& to) const;
    // A day from its midnight to its last second, closed by the first
    // reading after it, the same way, with the Monthly rows' readings before
    // the Daily table's oldest.
    CCounterRule::Range DayRange(QDate day) const { return DaysRange(day, day); }
    // The same for the days from firstDay to lastDay together: one read and
    // one walk give each of them (CCounterRule::IncreasesByDay).
    CCounterRule::Range DaysRange(QDate firstDay, QDate lastDay) const;
    // What the walk needs around readings of the Daily table that run from
    // MeasTime `from` to `to`, all of them there, as the rule keeps them
    // (CCounterRule::KeepReadings).
    CCounterRule::Range AroundDailyReadings(std::vector<CounterReading> readings, const QString& from,
                                            const QString& to) const;

private:
    // A Monthly row's reading where the walk places it.
    using DayReading = CounterReading;

    // The Daily table's readings of [from, to], as the rule keeps them.
    std::vector<CounterReading> DailyReadings(const QString& from, const QString& to) const;
    void AppendDailyReadings(std::vector<CounterReading>& readings, const QString& from, const QString& to) const;
    // A span the recorder summarised, its ends as the rule keeps them.
    using Stand = CGraphQueries::SummarisedSpan;
    // The readings of [from, to] with the days and hours that the recorder
    // summarised read as their first reading alone, but for those the walk
    // judges a drop or a run of low readings by; none where a summary does
    // not meet the readings around it.
    std::optional<CCounterRule::Range> SummarisedRange(const QString& from, const QString& to) const;
    // The summarised days of [from, to] that the walk may read as one step,
    // and the summarised hours of the rest.
    std::vector<Stand> UsableStands(const QString& from, const QString& to, double oldest) const;
    std::vector<Stand> UsableHours(double from, double to, double oldest) const;
    bool IsUsable(Stand& stand, double oldest) const;
    std::vector<CounterReading> StandsAndRows(std::span<const Stand> stands, const QString& from,
                                              const QString& to) const;
    static bool MeetsSummaries(std::span<const CounterReading> readings, std::span<const Stand> stands);
    // Which stands lie where the walk over `readings` judges a drop or a run
    // of low readings: the spans of use before the reading counting goes on
    // from and after the drop, and the run up to the rise that ends it.
    std::vector<bool> StandsNearDrops(std::span<const CounterReading> readings, std::span<const Stand> stands) const;
    // The last reading that the span of use after `start` needs.
    std::size_t LastReadingAfter(std::span<const CounterReading> readings, std::size_t start) const;
    // The stands near drops read as their hours (a day) or their rows (an hour).
    std::vector<Stand> Refined(std::span<const Stand> stands, const std::vector<bool>& near, double oldest) const;
    // DaysRange from the Daily readings of its days [from, to].
    CCounterRule::Range DaysAround(std::vector<CounterReading> daily, const QString& from, const QString& to) const;

    // The range with the one reading before it, when that is all the walk
    // needs (the readings moved into it); none otherwise, the readings left
    // as they were.
    std::optional<CCounterRule::Range> Rising(const QString& from, const QString& to,
                                              std::vector<CounterReading>& readings, bool closes) const;
    std::vector<CounterReading> Before(const QString& before, std::span<const CounterReading> following,
                                       bool followingFromDaily) const;
    std::vector<CounterReading> After(const QString& after, std::span<const CounterReading> preceding,
                                      bool precedingFromDaily, bool closes) const;
    bool ReachesBack(std::span<const CounterReading> context, std::span<const CounterReading> following) const;
    bool ReachesOn(std::span<const CounterReading> preceding, std::span<const CounterReading> context,
                   std::size_t last) const;
    static std::size_t FirstCount(std::span<const CounterReading> readings);
    // The time of the Daily table's oldest reading; infinity without one.
    double OldestDaily() const;
    const std::vector<DayReading>& DayReadings() const;
    // The Monthly readings placed after `from` and before `to` (seconds),
    // and before the Daily table's oldest reading.
    std::vector<CounterReading> DaysBefore(double oldest, double from, double to) const;

    const CGraphQueries& m_queries;
    CCounterRule m_rule;
    int m_table;
    int m_dailyColumn;
    int m_monthlyColumn;
    // The Monthly rows' readings once read.
    mutable std::optional<std::vector<DayReading>> m_days;
    // Where the Daily table begins and ends, once a read has found it: an
    // object that serves a whole series asks the database no more then.
    mutable std::optional<double> m_dailyStart;
    mutable std::optional<double> m_dailyEnd;
    // The rows read between summarised spans, by their range.
    mutable std::map<std::pair<QString, QString>, std::vector<CounterReading>> m_rowsBetween;
};
