// The graph data service's reads over a measurement database that holds
// anything: the input is a list of rows of Daily5 and of station 5 in
// Monthly, with values of every storage class (near the top of each range
// and in jumps of any size among them), times of any bytes, and possibly no
// index on MeasTime. Whatever the rows, the slots read one query each and
// read from whole days give the same results, a month's days from one
// walk give what each day's walk gives, for energies and for the counts of
// every range. Then the same bytes as a counter that the recorder's writer
// logs, with the clock set back, records come late, the ring overwriting
// rows and summaries spoilt: the days and hours it summarised give every
// month what its rows give.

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
#include "model/StationRecord.h"
#include "recorder/MeasurementRows.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <ctime>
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
        // The recorder's times are local; the walks read them as they are.
        qputenv("TZ", "UTC");
        tzset();
        const QString dbFolder = m_root.filePath(QStringLiteral("db"));
        QDir().mkpath(dbFolder);
        QDir().mkpath(m_root.filePath(QStringLiteral("work")));
        QString error;
        if (!WriteDatabaseTemplate(dbFolder + QStringLiteral("/Ordova.mdb"), &error)
            || m_connection.Open(LogConnectionString(m_root.filePath(QStringLiteral("work")))) != 1) {
            std::fprintf(stderr, "no database: %s\n", qPrintable(error));
            std::abort();
        }
        // Each record is a transaction of the writer's: none needs to
        // outlast a crash here.
        Execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    }

    CAdoConnection& Connection() { return m_connection; }

    // The tables empty, with their indexes, as the template has them.
    void Reset()
    {
        Execute(QStringLiteral("DELETE FROM Daily5"));
        Execute(QStringLiteral("DELETE FROM Monthly"));
        DeleteSummaries();
        Execute(QStringLiteral("UPDATE IndexID SET NextID = 1 WHERE TypeID IN (5, 100)"));
        Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS Daily5_MeasTime ON Daily5 (MeasTime)"));
        Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS Monthly_StationNo_MeasTime ON Monthly (StationNo, MeasTime)"));
    }

    void Execute(const QString& sql, const SqlParams& params = {}) { (void)m_connection.Execute(sql, params); }
    void DeleteSummaries()
    {
        Execute(QStringLiteral("DELETE FROM HourSummary"));
        Execute(QStringLiteral("DELETE FROM DaySummary"));
    }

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

// The next reading of a counter: mostly a rise at the input's rate, now and
// then standing still, a rise below the last digit, a jump of any size (a
// preset up, or not), a drop (a reset, or a wrap near the top) or a false 0.
double NextReading(FuzzInput& in, double& reading, double top)
{
    const std::uint8_t b = in.Byte();
    switch (b % 128) {
    case 0: break;
    case 1: reading += 0.001; break;
    case 2: reading += double(in.Word()) * (1 + in.Byte() % 64); break;
    case 3: reading = double(in.Byte()); break;
    case 4: return 0;
    default: reading += (b >> 4) % 8 * 0.05; break;
    }
    if (reading > top)
        reading -= top;
    return reading;
}

// A summary row spoilt as a damaged or edited file may hold it: a value or
// a time moved, its span moved, a field of another kind, its rate raised,
// or a row of no summary at all. (A rate lowered below its steps' is no
// summary the graph can tell from a true one: it trusts the rates.)
void SpoilSummary(Database& db, FuzzInput& in)
{
    const bool days = in.Byte() % 2;
    const QString table = days ? QStringLiteral("DaySummary") : QStringLiteral("HourSummary");
    const QString span = days ? QStringLiteral("Day") : QStringLiteral("Hour");
    const QString which = QStringLiteral(" WHERE %1 = (SELECT %1 FROM %2 ORDER BY %1 LIMIT 1 OFFSET %3) AND Col = %4")
                              .arg(span, table)
                              .arg(in.Byte() % 64)
                              .arg(in.Byte() % 2 ? 2 : 10);
    const QString time = DailyTimeText(kDay.addDays(in.Byte() % 4 - 1), in.Word() % kMinutesPerDay);
    const double delta = (1 + in.Byte()) * (in.Byte() % 2 ? 0.01 : -0.01);
    switch (in.Byte() % 8) {
    case 0: db.Execute(QStringLiteral("UPDATE %1 SET FirstValue = FirstValue + ?").arg(table) + which, {delta}); break;
    case 1: db.Execute(QStringLiteral("UPDATE %1 SET ClosingValue = ClosingValue + ?").arg(table) + which, {delta}); break;
    case 2: db.Execute(QStringLiteral("UPDATE %1 SET FirstTime = ?").arg(table) + which, {time}); break;
    case 3: db.Execute(QStringLiteral("UPDATE %1 SET ClosingTime = ?").arg(table) + which, {time}); break;
    case 4: db.Execute(QStringLiteral("UPDATE %1 SET HighestRate = HighestRate * ? + ?").arg(table) + which,
                       {1.0 + in.Byte(), in.Byte() / 16.0});
        break;
    case 5: db.Execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, span) + which,
                       {days ? time.left(10) : time.left(13) + QStringLiteral(":00:00")});
        break;
    case 6: db.Execute(QStringLiteral("UPDATE %1 SET FirstValue = 'abc', HighestRate = X'00'").arg(table) + which); break;
    default:
        db.Execute(QStringLiteral("INSERT OR REPLACE INTO %1 VALUES (5, 2, ?, ?, ?, ?, ?, ?)").arg(table),
                   {in.Byte() % 2 ? time : time.left(10 + 3 * (in.Byte() % 4)), time, in.Word() / 8.0, in.Bytes(4),
                    -double(in.Word()), in.Byte() % 2 ? QVariant(-1.0) : QVariant(in.Bytes(2))});
        break;
    }
}

struct Logged {
    const CCounterRule& rule;
    int column;
};
const Logged kLogged[] = {{kEnergyRule, 2}, {kCountRule, 10}, {kSmallCountRule, 10}};
constexpr int kLoggedDays = 14;

// The days of every logged counter from the day before kDay on, read from
// whole days and one query per slot, as one walk.
std::vector<double> LoggedDays(CAdoConnection& connection)
{
    std::vector<double> days;
    const QDate first = kDay.addDays(-1);
    const QDate last = first.addDays(kLoggedDays - 1);
    for (const CGraphQueries::Reads reads : {CGraphQueries::Reads::PerSlot, CGraphQueries::Reads::WholeDays}) {
        const CGraphQueries queries(&connection, reads);
        for (const Logged& c : kLogged) {
            const std::vector<double> walked =
                c.rule.IncreasesByDay(CCounterReads(queries, c.rule, kTable, c.column, c.column == 2 ? 1 : 5)
                                          .DaysRange(first, last),
                                      WallClockSeconds(first), size_t(kLoggedDays));
            days.insert(days.end(), walked.begin(), walked.end());
        }
    }
    return days;
}

// A counter that the recorder's writer logs from the last hour before kDay
// on, at an interval from a second to an hour: the clock set back now and
// then, a record written late into an older hour, the ring going on at an
// older slot (overwriting rows, in time order or not), and summaries
// spoilt. Every month read through the summaries it kept is the month that
// its rows give, to the last digits.
void ExpectTheSummariesToGiveWhatTheRowsGive(Database& db, FuzzInput& in)
{
    constexpr int kIntervals[] = {1, 7, 36, 60, 300, 600, 900, 1800, 3600};
    constexpr int kMaxRecords = 300;
    constexpr double kEnergyTop = 9999999.99;
    constexpr double kCountTop = 999999;
    db.Reset();
    const int interval = kIntervals[in.Byte() % std::size(kIntervals)];
    double energy = in.Byte() % 4 == 0 ? kEnergyTop - in.Word() / 10.0 : in.Word() / 10.0;
    double count = in.Byte() % 4 == 0 ? kCountTop - in.Word() : double(in.Word());
    qint64 time = QDateTime(kDay, QTime(0, 0)).toSecsSinceEpoch() - 3600;
    qint64 lastTime = 0;
    int written = 0;
    for (int r = 0; r < kMaxRecords && !in.AtEnd(); ++r) {
        qint64 recordTime = time;
        switch (in.Byte() % 32) {
        case 0: time -= in.Word() % 7200; recordTime = time; break;       // the clock set back
        case 1: recordTime = time - 1 - in.Word() % 10800; break;          // one record come late
        case 2: time += 3600 * (1 + in.Byte() % 30); recordTime = time; break;  // logging stopped a while
        case 3:
            // The ring goes on at an older slot, as it does once it has wrapped.
            if (written > 0)
                db.Execute(QStringLiteral("UPDATE IndexID SET NextID = ? WHERE TypeID = 5"), {1 + in.Word() % written});
            break;
        case 4: SpoilSummary(db, in); break;
        default: break;
        }
        StationRecord record;
        record.activeEnergy = NextReading(in, energy, kEnergyTop);
        record.pulseCount = NextReading(in, count, kCountTop);
        if (WriteRecordRows(db.Connection(), 0, kTable, 0, record, recordTime, lastTime)) {
            lastTime = recordTime;
            ++written;
        }
        time += interval;
    }
    // Summaries spoilt after the last record too.
    for (int k = in.Byte() % 4; k > 0; --k)
        SpoilSummary(db, in);
    const std::vector<double> summarised = LoggedDays(db.Connection());
    db.DeleteSummaries();
    const std::vector<double> rows = LoggedDays(db.Connection());
    for (std::size_t d = 0; d < rows.size(); ++d) {
        const double a = summarised[d];
        const double b = rows[d];
        const bool same = a == b || (std::isnan(a) && std::isnan(b))
                          || (std::isfinite(a) && std::isfinite(b) && std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)));
        if (!same) {
            std::fprintf(stderr, "logged counter %zu, day %zu: summarised %.17g, the rows %.17g\n",
                         d / kLoggedDays, d % kLoggedDays, a, b);
            std::abort();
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
    ExpectTheSummariesToGiveWhatTheRowsGive(db, counter);
    return 0;
}
