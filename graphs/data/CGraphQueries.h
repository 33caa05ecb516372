#pragma once

#include "graphs/data/CCounterRule.h"
#include "graphs/data/CGraphRowCache.h"
#include "graphs/data/CWallClockReader.h"
#include "graphs/data/GraphSeries.h"
#include "platform/CAdoConnection.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

// The graph side's reads of the measurement database, values bound as
// parameters, MeasTime compared as the recorder stores it. A missing table,
// a closed connection, no row or no reading are all "no data" (an empty
// result). A reading and the order of rows of one time are as MeasReadings.h
// says, whichever way the slots are read.
//
// Two ways to read the slots of a series (FirstValue, LastValue,
// FirstValueFrom, CounterReadings, Averages and the Monthly ones), with the
// same results:
// - Reads::PerSlot: one SQL statement each; the first or last row of a range
//   is one indexed LIMIT 1 query.
// - Reads::WholeDays: the rows of a table's day (of a station's month in the
//   Monthly table) are read with one query the first time a slot needs them
//   and kept by this object; the slots are answered from them. Meant for an
//   object that lives as long as one series is computed, so that rows the
//   recorder adds later are seen by the next series. A range that does not
//   lie in one day is read from the database as per slot.
// The newest row, the spans and the demand readings (one query per window
// already) are always read from the database.
//
// table: n of Daily<n> (station + 100 x unit); column: k of MeasValue<k>;
// ranges include both ends (MeasTime texts of GraphTime).
class CGraphQueries
{
public:
    enum class Reads { PerSlot, WholeDays };

    explicit CGraphQueries(CAdoConnection* connection, Reads reads = Reads::PerSlot);
    // Whether rows are kept (Reads::WholeDays).
    bool KeepsRows() const { return m_rows != nullptr; }

    // --- Daily<n> ---
    std::optional<double> FirstValue(int table, int column, const QString& from, const QString& to) const;
    std::optional<double> LastValue(int table, int column, const QString& from, const QString& to) const;
    // The first value at or after from.
    std::optional<double> FirstValueFrom(int table, int column, const QString& from) const;
    // A counter's readings with their times (seconds on the wall clock), as
    // CCounterReads puts them together for the counter walk: those of
    // [from, to] in time order, and whether a row lies at `to`.
    std::vector<CounterReading> CounterReadings(int table, int column, const QString& from, const QString& to,
                                                bool* endHasRow) const;
    // The last `count` readings before `before`, the first `count` after
    // `after`, in time order: from the kept day when it holds that many,
    // from the database otherwise.
    std::vector<CounterReading> CounterReadingsBefore(int table, int column, const QString& before,
                                                      size_t count) const;
    std::vector<CounterReading> CounterReadingsAfter(int table, int column, const QString& after,
                                                     size_t count) const;
    // The last `count` readings before `before` (the first after `after`)
    // that the kept day holds, fewer when it holds fewer (none without one):
    // what may already reach far enough.
    std::vector<CounterReading> KeptCounterReadingsBefore(int table, int column, const QString& before,
                                                          size_t count) const;
    std::vector<CounterReading> KeptCounterReadingsAfter(int table, int column, const QString& after,
                                                         size_t count) const;
    // The time of the oldest reading of the column that the rule keeps
    // (CCounterRule::KeepReadings); none without one. Asked once per table,
    // column and range of the rule.
    std::optional<double> OldestReadingTime(int table, int column, const CCounterRule& rule) const;
    // The readings of Daily<table> column of [from, to] read from its rows
    // now, kept rows or none: a few rows between summarised hours are not
    // worth their whole day.
    std::vector<CounterReading> CounterReadingsBetween(int table, int column, const QString& from,
                                                       const QString& to) const;
    // The recorder's summaries of the hours of Daily<table> column that
    // start from `from` to `to` (MeasTimes), and of its days from fromDay to
    // toDay ("YYYY-MM-DD"), in time order; none in a database that has no
    // such table. A summary that is not one the recorder could have written
    // (a time outside its span, a closing one before its end, a fall, a
    // field of another kind) is passed over.
    struct SummarisedSpan {
        double start = 0;  // the span's first second
        double end = 0;    // the first second after it
        CounterReading first;
        CounterReading closing;
        double highestRate = 0;
    };
    std::vector<SummarisedSpan> SummarisedHours(int table, int column, const QString& from, const QString& to) const;
    std::vector<SummarisedSpan> SummarisedDays(int table, int column, const QString& fromDay,
                                               const QString& toDay) const;
    // The last reading of each day of a station's Monthly column, in day
    // order, at the day's midnight. Read once per station and column.
    const std::vector<CounterReading>& MonthlyDayReadings(int station, int column) const;
    // The averages of the columns over the range, in one query; empty when
    // the range has no row.
    std::optional<std::vector<double>> Averages(int table, std::span<const int> columns, const QString& from,
                                                const QString& to) const;
    // The columns of the newest row.
    std::optional<std::vector<double>> LatestValues(int table, std::span<const int> columns) const;
    // MeasTime (on the wall clock, WallClockSeconds) and MeasValue2 of the
    // range in time order, at most limit rows (0: all of them); a row whose
    // MeasTime is no time is passed over.
    std::vector<CounterReading> EnergyReadings(int table, const QString& from, const QString& to, int limit = 0) const;
    // The newest MeasTime and MeasValue2 with notBefore <= MeasTime < before.
    std::optional<CounterReading> LastEnergyReadingBefore(int table, const QString& notBefore,
                                                          const QString& before) const;
    DateSpan DailySpan(int table) const;

    // --- Monthly, rows of station (the terminal index) ---
    std::optional<double> MonthlyAverage(int station, int column, const QString& fromDay, const QString& toDay) const;
    DateSpan MonthlySpan() const;

private:
    // Runs a forward-only query and hands its first row to read; the empty
    // result when the connection is closed, the query fails (a missing
    // table) or there is no row.
    template <class Read>
    auto Query(const QString& sql, const SqlParams& params, Read read) const -> decltype(read(nullptr));
    // Runs a query and hands read each of its rows in place, without a value
    // made of any field: for the reads of many rows. Nothing when the
    // connection is closed or the query fails (a missing table).
    void ReadRows(const QString& sql, const SqlParams& params,
                  const std::function<void(const SqliteStatement&)>& read) const;
    // The first field of the first row; empty when it is no reading.
    std::optional<double> SingleValue(const QString& sql, const SqlParams& params) const;
    // count fields of the first row, one that is no reading as kMissingValue;
    // empty when none is a reading (or there is no row).
    std::optional<std::vector<double>> Values(const QString& sql, const SqlParams& params, size_t count) const;
    // The averages of the readings of the count fields over every row, as
    // CReadingAverages adds them.
    std::optional<std::vector<double>> AverageOfRows(const QString& sql, const SqlParams& params, size_t count) const;
    DateSpan Span(const QString& table) const;
    // The summaries of one of the recorder's summary tables.
    std::vector<SummarisedSpan> Summaries(const char* summaryTable, const char* spanColumn, int table, int column,
                                          const QString& from, const QString& to) const;
    std::optional<double> DailyEndValue(int table, int column, const QString& from, const QString& to,
                                        bool first) const;
    std::vector<CounterReading> TimedReadings(const QString& sql, const SqlParams& params,
                                              CWallClockReader::Rows rows) const;
    std::vector<CounterReading> CounterReadingsOfRows(int table, int column, const QString& from, const QString& to,
                                                      size_t room, bool* endHasRow) const;
    // Whether every MeasTime of Daily<table> is a text within [from, to].
    bool TableLiesWithin(int table, const QString& from, const QString& to) const;
    // The readings of [from, to] read from the table's rows without its
    // index, put in time order; none when a MeasTime among them is not a
    // time of the recorder's form, which only the query by MeasTime orders
    // as the database does.
    std::optional<std::vector<CounterReading>> ScannedReadings(int table, int column, const QString& from,
                                                               const QString& to, size_t room, bool* endHasRow) const;
    // The `count` readings nearest to `time` before it (or after it); with
    // keptOnly, those the kept day holds alone.
    std::vector<CounterReading> CounterReadingsBeside(int table, int column, const QString& time, size_t count,
                                                      bool before, bool keptOnly = false) const;
    // The kept rows that hold [from, to] of Daily<table> with columns (of
    // the Monthly rows of station with column), read now when they are not
    // kept yet; null when rows are not kept or the range is not inside one
    // day (one month).
    const CGraphRowCache::Piece* DailyPiece(int table, std::span<const int> columns, const QString& from,
                                            const QString& to) const;
    const CGraphRowCache::Piece* MonthlyPiece(int station, int column, const QString& fromDay,
                                              const QString& toDay) const;
    // Reads columns of the piece of source between first and last (both
    // included) and keeps it; null (and nothing read) when it would not hold
    // [from, to].
    const CGraphRowCache::Piece* ReadPiece(CGraphRowCache::Source source, std::span<const int> columns,
                                           const QString& first, const QString& last, const QString& from,
                                           const QString& to) const;

    CAdoConnection* m_connection;
    // Kept rows with Reads::WholeDays, null with Reads::PerSlot.
    std::unique_ptr<CGraphRowCache> m_rows;
    // What a counter's walk asks for again and again, by table (station)
    // and column: kept for the object's life, as the rows are.
    mutable std::map<std::tuple<int, int, double, double>, std::optional<double>> m_oldestTimes;
    mutable std::map<std::pair<int, int>, std::vector<CounterReading>> m_monthlyDays;
};
