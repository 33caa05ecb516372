// The graph data service's reads over a measurement database that holds
// anything: the input is a list of rows of Daily5 and of station 5 in
// Monthly, with values of every storage class (near the top of each range
// and in jumps of any size among them), times of any bytes, and possibly no
// index on MeasTime. Whatever the rows, the slots read one query each and
// read from whole days give the same results, a month's days from one
// walk give what each day's walk gives, for energies and for the counts of
// every range, and the hours the recorder summarised give the month what
// their rows give.

#include "FuzzInput.h"

#include "graphs/data/CCounterReads.h"
#include "graphs/data/CGraphQueries.h"
#include "graphs/data/GraphCodes.h"
#include "graphs/data/GraphTime.h"
#include "model/CodeSpaces.h"
#include "model/DatabaseFiles.h"
#include "model/MeasurementSchema.h"
#include "platform/CAdoConnection.h"
#include "platform/MeasTime.h"
#include "platform/SqliteStatement.h"
#include "recorder/HourSummaries.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr int kTable = 5;
constexpr int kMaxRows = 160;
const QDate kDay(2024, 12, 1);
constexpr int kSlotMinutes = 60;
const CCounterRule kEnergyRule = CCounterRule::ForTerminal(StationType::QZ6C, GraphItem::ActiveEnergy);
const CCounterRule kCountRule = CCounterRule::ForTerminal(StationType::QZ2E, GraphItem::CountValue);
const CCounterRule kSmallCountRule = CCounterRule::ForTerminal(StationType::QZ5P, GraphItem::CountValue);
constexpr int kValueColumns[] = {1, 2, 3, 10};

// A value of any storage class, most of them near what a meter gives: small
// readings, readings near the top of every range (where a drop may be a
// wrap), and jumps of any size (where a rise may be a preset).
QVariant Value(FuzzInput& in)
{
    constexpr double kTops[] = {99999.9, 999999, 9999999.99, 99999999};
    switch (in.Byte() % 14) {
    case 10: return QVariant(kTops[in.Byte() % 4] - in.Word() / 100.0);
    case 11: return QVariant(kTops[in.Byte() % 4] + in.Byte() / 200.0);
    case 12: return QVariant(double(in.Word()) * (1 + in.Byte()));
    case 0: return QVariant();
    case 1: return QVariant(qlonglong(std::int16_t(in.Word())));
    case 2: return QVariant(in.Double());
    case 3: return QVariant(QString::number(in.Word()) + QStringLiteral("abc"));
    case 4: return QVariant(in.Bytes(in.Byte() % 8));
    case 5: return QVariant(std::numeric_limits<double>::infinity() * (in.Byte() % 2 ? 1 : -1));
    case 6: return QVariant(QString::number(in.Word()));
    default: return QVariant(in.Word() / 8.0);
    }
}

// A MeasTime: mostly a minute of the day as the recorder writes it, now and
// then the next day, a number, a blob, text of any bytes, or a time that
// does not read.
QString TimeSql(FuzzInput& in, SqlParams& params)
{
    const int kind = in.Byte() % 16;
    if (kind == 0) {
        params.emplace_back(in.Bytes(in.Byte() % 24));
        return QStringLiteral("CAST(? AS TEXT)");
    }
    if (kind == 1) {
        params.emplace_back(qlonglong(in.Word()));
        return QStringLiteral("?");
    }
    if (kind == 2) {
        params.emplace_back(in.Bytes(19));
        return QStringLiteral("?");
    }
    const QString time = DailyTimeText(kDay, in.Word() % (kMinutesPerDay + kMinutesPerDay / 4));
    if (kind == 3) {
        // A time another program wrote: without its seconds, or cut short.
        params.emplace_back(time.left(time.size() - 3 * (1 + in.Byte() % 3)));
        return QStringLiteral("?");
    }
    params.emplace_back(time);
    return QStringLiteral("?");
}

class Database
{
public:
    Database()
    {
        const QString dbFolder = m_root.filePath(QStringLiteral("db"));
        QDir().mkpath(dbFolder);
        QDir().mkpath(m_root.filePath(QStringLiteral("work")));
        QString error;
        if (!WriteDatabaseTemplate(dbFolder + QStringLiteral("/Ordova.mdb"), &error)
            || m_connection.Open(LogConnectionString(m_root.filePath(QStringLiteral("work")))) != 1) {
            std::fprintf(stderr, "no database: %s\n", qPrintable(error));
            std::abort();
        }
    }

    CAdoConnection& Connection() { return m_connection; }

    // The tables empty, with their indexes, as the template has them.
    void Reset()
    {
        Execute(QStringLiteral("DELETE FROM Daily5"));
        Execute(QStringLiteral("DELETE FROM Monthly"));
        Execute(QStringLiteral("DELETE FROM HourSummary"));
        Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS Daily5_MeasTime ON Daily5 (MeasTime)"));
        Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS Monthly_StationNo_MeasTime ON Monthly (StationNo, MeasTime)"));
    }

    void Execute(const QString& sql, const SqlParams& params = {}) { (void)m_connection.Execute(sql, params); }

private:
    QTemporaryDir m_root;
    CAdoConnection m_connection;
};

void AddDailyRow(Database& db, FuzzInput& in, int id)
{
    SqlParams params{id};
    const QString time = TimeSql(in, params);
    QStringList columns;
    for (const int column : kValueColumns) {
        columns << MeasurementSchema::ValueColumn(column);
        params.push_back(Value(in));
    }
    db.Execute(QStringLiteral("INSERT INTO Daily5 (IndexID, MeasTime, %1) VALUES (?, %2, ?, ?, ?, ?)")
                   .arg(columns.join(QStringLiteral(", ")), time),
               params);
}

void AddMonthlyRow(Database& db, FuzzInput& in, int id)
{
    const QString day = MeasTime::FromDate(kDay.addDays(in.Byte() % 33 - 1));
    db.Execute(QStringLiteral("INSERT INTO Monthly (IndexID, StationNo, MeasTime, MeasValue1, MeasValue5) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {id, kTable, day, Value(in), Value(in)});
}

// Every result as the numbers it holds, none as an empty entry.
using Results = std::vector<std::optional<double>>;

void Add(Results& results, const std::optional<double>& value)
{
    results.push_back(value);
}

void Add(Results& results, std::span<const CounterReading> readings)
{
    results.push_back(double(readings.size()));
    for (const CounterReading& r : readings) {
        results.push_back(r.time);
        results.push_back(r.value);
    }
}

// The reading after a range is asked for only where it can judge a drop,
// so the two ways may differ in it; what it decides may not.
// The readings around a range may be fewer or more either way (those of a
// kept day, or as many as the database was asked for): what they tell the
// walk is the same. A range is walked with the rule it was read by: what
// readings it holds and how far around it reaches are that rule's.
void Add(Results& results, const CCounterRule& rule, const CCounterRule::Range& range)
{
    Add(results, range.Readings());
    results.push_back(rule.IncreaseOver(range));
}

// A day of a column read by its rule.
void AddDay(Results& results, const CGraphQueries& queries, const CCounterRule& rule, int column, QDate day)
{
    const int monthlyColumn = column == 2 ? 1 : 5;
    Add(results, rule, CCounterReads(queries, rule, kTable, column, monthlyColumn).DayRange(day));
}

void Add(Results& results, const std::optional<std::vector<double>>& values)
{
    results.push_back(values ? std::optional(double(values->size())) : std::nullopt);
    if (values)
        for (double v : *values)
            results.push_back(v);
}

Results ReadEverySlot(CAdoConnection& connection, CGraphQueries::Reads reads)
{
    const CGraphQueries queries(&connection, reads);
    Results results;
    const int averaged[] = {1, 3};
    for (int minute = 0; minute < kMinutesPerDay; minute += kSlotMinutes) {
        const QString from = DailyTimeText(kDay, minute);
        const QString to = DailyTimeText(kDay, minute + kSlotMinutes);
        for (const int column : {2, 10}) {
            Add(results, queries.FirstValue(kTable, column, from, to));
            Add(results, queries.LastValue(kTable, column, from, to));
            Add(results, queries.FirstValueFrom(kTable, column, to));
            for (const CCounterRule& rule : {kEnergyRule, kCountRule})
                Add(results, rule, CCounterReads(queries, rule, kTable, column, column == 2 ? 1 : 5).DailyRange(from, to));
        }
        Add(results, queries.Averages(kTable, averaged, from, to));
    }
    for (QDate day = kDay; day.month() == kDay.month(); day = day.addDays(1)) {
        const QString first = MeasTime::FromDate(day);
        AddDay(results, queries, kEnergyRule, 2, day);
        AddDay(results, queries, kCountRule, 10, day);
        Add(results, queries.MonthlyAverage(kTable, 1, first, first));
    }
    return results;
}

// A month's days from one walk over them all give each day what the walk
// over the day alone gives; for any rows.
void ExpectTheDaysOfOneWalk(const CGraphQueries& queries, const CCounterRule& rule, int column, QDate first, QDate last);

bool Same(const std::optional<double>& a, const std::optional<double>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || *a == *b || (std::isnan(*a) && std::isnan(*b));
}

void ExpectTheDaysOfOneWalk(const CGraphQueries& queries, const CCounterRule& rule, int column, QDate first, QDate last)
{
    const int monthlyColumn = column == 2 ? 1 : 5;
    const auto days = size_t(first.daysTo(last) + 1);
    const std::vector<double> walked = rule.IncreasesByDay(
        CCounterReads(queries, rule, kTable, column, monthlyColumn).DaysRange(first, last), WallClockSeconds(first), days);
    for (size_t d = 0; d < days; ++d) {
        const QDate day = first.addDays(qint64(d));
        const double alone = rule.IncreaseOver(CCounterReads(queries, rule, kTable, column, monthlyColumn).DayRange(day));
        if (!Same(walked[d], alone)) {
            std::fprintf(stderr, "column %d, day %s: one walk %g, the day alone %g\n", column,
                         qPrintable(day.toString(Qt::ISODate)), walked[d], alone);
            std::abort();
        }
    }
}

// The days around kDay of a column by its rule, read from whole days.
std::vector<double> DaysAround(CAdoConnection& connection, const CCounterRule& rule, int column)
{
    const CGraphQueries queries(&connection, CGraphQueries::Reads::WholeDays);
    const QDate first = kDay.addDays(-1);
    const QDate last = kDay.addDays(1);
    return rule.IncreasesByDay(CCounterReads(queries, rule, kTable, column, column == 2 ? 1 : 5).DaysRange(first, last),
                               WallClockSeconds(first), size_t(first.daysTo(last) + 1));
}

// The first row time from `from` on, as the recorder's closing row.
QString ClosingTime(CAdoConnection& connection, const QString& from)
{
    QString closing;
    (void)connection.ReadRows(QStringLiteral("SELECT MeasTime FROM Daily5 WHERE MeasTime >= ? ORDER BY MeasTime, rowid "
                                             "LIMIT 1"),
                              {from}, [&](const SqliteStatement& row) {
                                  if (row.IsText(0))
                                      closing = QString::fromLatin1(row.Bytes(0));
                                  return false;
                              });
    return closing;
}

// The next reading of a counter logged through kDay: mostly a rise at the
// input's rate, now and then standing still, a rise below the last digit, a
// jump of any size (a preset up, or not), a drop (a reset, or a wrap near the
// top) or no number.
QVariant NextReading(FuzzInput& in, double& reading, double top)
{
    const std::uint8_t b = in.Byte();
    switch (b % 128) {
    case 0: break;
    case 1: reading += 0.001; break;
    case 2: reading += double(in.Word()) * (1 + in.Byte() % 64); break;
    case 3: reading = double(in.Byte()); break;
    case 4: return QVariant();
    default: reading += (b >> 4) % 8 * 0.05; break;
    }
    if (reading > top)
        reading -= top;
    return reading;
}

// A counter logged from the last hour before kDay to the first hours after
// it: the recorder's summaries of the hours the ring holds whole give each
// of the three days what their rows give, to the last digits.
void ExpectTheSummaryToGiveWhatTheRowsGive(Database& db, FuzzInput& in)
{
    db.Reset();
    const int step = 1 + in.Byte() % 5;
    constexpr double kEnergyTop = 9999999.99;
    constexpr double kCountTop = 999999;
    double energy = in.Byte() % 4 == 0 ? kEnergyTop - in.Word() / 10.0 : in.Word() / 10.0;
    double count = in.Byte() % 4 == 0 ? kCountTop - in.Word() : double(in.Word());
    int id = 1;
    for (int minute = kMinutesPerDay - 60; minute < 2 * kMinutesPerDay + 180; minute += step) {
        const QString time = DailyTimeText(kDay.addDays(minute / kMinutesPerDay - 1), minute % kMinutesPerDay);
        db.Execute(QStringLiteral("INSERT INTO Daily5 (IndexID, MeasTime, MeasValue2, MeasValue10) "
                                  "VALUES (?, ?, ?, ?)"),
                   {id++, time, NextReading(in, energy, kEnergyTop), NextReading(in, count, kCountTop)});
    }
    struct Column {
        const CCounterRule& rule;
        int column;
    };
    const Column columns[] = {{kEnergyRule, 2}, {kCountRule, 10}, {kSmallCountRule, 10}};
    std::vector<std::vector<double>> rows;
    for (const Column& c : columns)
        rows.push_back(DaysAround(db.Connection(), c.rule, c.column));
    for (int hour = -1; hour < 2 * 24 + 3; ++hour) {
        const QDateTime start(kDay, QTime(0, 0));
        const QString from = MeasTime::FromDateTime(start.addSecs(hour * 3600));
        const QString closing = ClosingTime(db.Connection(), MeasTime::FromDateTime(start.addSecs((hour + 1) * 3600)));
        if (!closing.isEmpty() && !HourSummaries::WriteHour(db.Connection(), kTable, from, closing))
            std::abort();
    }
    for (std::size_t c = 0; c < std::size(columns); ++c) {
        const std::vector<double> summarised = DaysAround(db.Connection(), columns[c].rule, columns[c].column);
        for (std::size_t d = 0; d < rows[c].size(); ++d) {
            const double a = summarised[d];
            const double b = rows[c][d];
            const bool same = a == b || (std::isfinite(a) && std::isfinite(b)
                                         && std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)));
            if (!same) {
                std::fprintf(stderr, "column %d, day %zu: summarised %.17g, the rows %.17g\n", columns[c].column, d,
                             a, b);
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Database db;
    db.Reset();
    FuzzInput in(data, size);
    (void)db.Connection().BeginTrans();
    for (int id = 1; id <= kMaxRows && !in.AtEnd(); ++id) {
        switch (in.Byte() % 16) {
        case 0: db.Execute(QStringLiteral("DROP INDEX IF EXISTS Daily5_MeasTime")); break;
        case 1: db.Execute(QStringLiteral("DROP INDEX IF EXISTS Monthly_StationNo_MeasTime")); break;
        case 2:
        case 3: AddMonthlyRow(db, in, id); break;
        default: AddDailyRow(db, in, id); break;
        }
    }
    (void)db.Connection().CommitTrans();
    // Also the latest row and the spans, which have no whole-day way.
    const CGraphQueries plain(&db.Connection());
    const int columns[] = {2, 3};
    (void)plain.LatestValues(kTable, columns);
    (void)plain.DailySpan(kTable);
    (void)plain.MonthlySpan();
    (void)plain.EnergyReadings(kTable, DailyTimeText(kDay, 0), DailyTimeText(kDay, kMinutesPerDay));

    for (const CGraphQueries::Reads reads : {CGraphQueries::Reads::PerSlot, CGraphQueries::Reads::WholeDays}) {
        const CGraphQueries queries(&db.Connection(), reads);
        ExpectTheDaysOfOneWalk(queries, kEnergyRule, 2, kDay.addDays(-1), kDay.addDays(1));
        ExpectTheDaysOfOneWalk(queries, kCountRule, 10, kDay, kDay.addDays(30));
        ExpectTheDaysOfOneWalk(queries, kSmallCountRule, 10, kDay, kDay.addDays(30));
    }
    const Results perSlot = ReadEverySlot(db.Connection(), CGraphQueries::Reads::PerSlot);
    const Results wholeDays = ReadEverySlot(db.Connection(), CGraphQueries::Reads::WholeDays);
    if (perSlot.size() != wholeDays.size())
        std::abort();
    for (std::size_t i = 0; i < perSlot.size(); ++i) {
        if (!Same(perSlot[i], wholeDays[i])) {
            std::fprintf(stderr, "result %zu: per slot %g (%d), whole days %g (%d)\n", i, perSlot[i].value_or(0),
                         int(perSlot[i].has_value()), wholeDays[i].value_or(0), int(wholeDays[i].has_value()));
            std::abort();
        }
    }
    // The same bytes once more, read as a logged counter.
    FuzzInput counter(data, size);
    ExpectTheSummaryToGiveWhatTheRowsGive(db, counter);
    return 0;
}
