#include "graphs/data/CGraphQueries.h"

#include "graphs/data/CReadingAverages.h"
#include "graphs/data/GraphCodes.h"
#include "graphs/data/GraphTime.h"
#include "graphs/data/MeasReadings.h"
#include "platform/CAdoConnection.h"
#include "platform/MeasTime.h"
#include "model/MeasurementSchema.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool IsValueColumn(int column, int columns)
{
    return column >= 1 && column <= columns;
}

bool IsDailyColumn(int column)
{
    return IsValueColumn(column, MeasurementSchema::kDailyValues);
}

bool IsMonthlyColumn(int column)
{
    return IsValueColumn(column, MeasurementSchema::kMonthlyValues);
}

// Table and column names are built from numbers the program checked, never
// from outside text; every value goes in as a parameter.
QString Daily(int table)
{
    return MeasurementSchema::DailyTableName(table);
}

QString Value(int column)
{
    return MeasurementSchema::ValueColumn(column);
}

const QString kMonthly = QString::fromLatin1(MeasurementSchema::kMonthlyTable);

// MeasValue2: the integrated active energy that the demand reads.
constexpr int kEnergyColumn = 2;

// "MeasValue1, MeasValue3, ...".
QString ColumnList(std::span<const int> columns)
{
    QStringList list;
    for (int column : columns)
        list << Value(column);
    return list.join(QStringLiteral(", "));
}

// "ASC" or "DESC".
const char* Direction(bool ascending)
{
    return ascending ? "ASC" : "DESC";
}

bool AreDailyColumns(std::span<const int> columns)
{
    for (int column : columns)
        if (!IsDailyColumn(column))
            return false;
    return !columns.empty();
}

static_assert(CGraphRowCache::kMaxColumn >= MeasurementSchema::kDailyValues
              && CGraphRowCache::kMaxColumn >= MeasurementSchema::kMonthlyValues);

// How far a kept piece of a Daily table reaches beyond its days: far
// enough for the reading before its first slot and the one that closes its
// last at logging intervals up to ten minutes, which is all the counter
// walk reads around a day whose readings rise. A wider reach reads rows
// that only a drop needs, for every day.
constexpr int kAroundMinutes = 10;

constexpr double kSecondsPerDay = 86400;
// Readings around a range that usually fit beside it: the Monthly rows'
// days of a month, and the reading before it and the one that closes it.
constexpr size_t kRoomAround = 64;

// Readings of a ring in the order of its rows put in time order, readings
// of one time in the order of their rows: at most one place where the ring
// wrapped, or any order of a table written otherwise.
void PutInTimeOrder(std::vector<CounterReading>& readings)
{
    const auto earlier = [](const CounterReading& a, const CounterReading& b) { return a.time < b.time; };
    const auto wrap = std::is_sorted_until(readings.begin(), readings.end(), earlier);
    if (wrap == readings.end())
        return;
    if (std::is_sorted(wrap, readings.end(), earlier) && readings.back().time < readings.front().time)
        std::rotate(readings.begin(), wrap, readings.end());
    else
        std::stable_sort(readings.begin(), readings.end(), earlier);
}

// MeasTime as the database compares it.
QByteArray TimeKey(const QString& text)
{
    return text.toUtf8();
}

// The time of a row's MeasTime (column 0). SQL orders a time that is no
// text apart from every text, before or after them all, whatever its bytes
// say: a row asked for before or after a time would bring its bytes' time
// into the middle of a range it was not read with.
double RowSeconds(CWallClockReader& clock, const SqliteStatement& row)
{
    return row.IsText(0) ? clock.Seconds(row.Bytes(0)) : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

CGraphQueries::CGraphQueries(CAdoConnection* connection, Reads reads)
    : m_connection(connection)
    , m_rows(reads == Reads::WholeDays ? std::make_unique<CGraphRowCache>() : nullptr)
{
}

template <class Read>
auto CGraphQueries::Query(const QString& sql, const SqlParams& params, Read read) const -> decltype(read(nullptr))
{
    using Result = decltype(read(nullptr));
    if (!m_connection || !m_connection->IsOpen())
        return Result{};
    const RecordsetPtr recordset = m_connection->OpenForwardOnly(sql, params);
    Result result{};
    if (recordset && !recordset->IsEOF())
        result = read(recordset.get());
    m_connection->CloseRecordset();
    return result;
}

std::optional<double> CGraphQueries::SingleValue(const QString& sql, const SqlParams& params) const
{
    return Query(sql, params, [](const CAdoRecordset* row) { return MeasReading(row->GetValue(0)); });
}

std::optional<std::vector<double>> CGraphQueries::AverageOfRows(const QString& sql, const SqlParams& params,
                                                                size_t count) const
{
    return Query(sql, params, [count](CAdoRecordset* rows) {
        CReadingAverages averages(count);
        for (bool row = true; row; row = rows->MoveNext())
            for (size_t k = 0; k < count; ++k)
                averages.Add(k, MeasReading(rows->GetValue(static_cast<int>(k))));
        return averages.Result();
    });
}

const CGraphRowCache::Piece* CGraphQueries::ReadPiece(CGraphRowCache::Source source, std::span<const int> columns,
                                                     const QString& first, const QString& last, const QString& from,
                                                     const QString& to) const
{
    CGraphRowCache::Piece piece(TimeKey(first), TimeKey(last), columns);
    if (!piece.Holds(TimeKey(from), TimeKey(to), columns))
        return nullptr;
    const QString sql = source.monthly
        ? QStringLiteral("SELECT MeasTime, %2 FROM %1 WHERE StationNo = ? AND MeasTime BETWEEN ? AND ? "
                         "ORDER BY %3")
              .arg(kMonthly, ColumnList(columns), ReadingOrder("ASC"))
        : QStringLiteral("SELECT MeasTime, %2 FROM %1 WHERE MeasTime BETWEEN ? AND ? ORDER BY %3")
              .arg(Daily(source.number), ColumnList(columns), ReadingOrder("ASC"));
    SqlParams params{first, last};
    if (source.monthly)
        params.insert(params.begin(), source.number);
    // No row, a missing table or a closed connection leave the piece empty:
    // no data in any of its slots, as the queries per slot would find. The
    // times come as the bytes that the database compares, whatever they hold.
    std::vector<double> values(columns.size());
    CWallClockReader clock(source.monthly ? CWallClockReader::Rows::Monthly : CWallClockReader::Rows::Daily);
    ReadRows(sql, params, [&](const SqliteStatement& row) {
        for (size_t k = 0; k < columns.size(); ++k)
            values[k] = MeasReading(row, static_cast<int>(k) + 1).value_or(std::numeric_limits<double>::quiet_NaN());
        const QByteArrayView time = row.Bytes(0);
        piece.Append(time, clock.Seconds(time), values);
    });
    return &m_rows->Add(source, std::move(piece));
}

// The piece of a Daily table is one day from midnight to midnight, both
// included, so that every slot of the day lies in it, its last one too; and
// a few minutes on either side, for the readings the counter walk reads
// around the day's first and last slots.
const CGraphRowCache::Piece* CGraphQueries::DailyPiece(int table, std::span<const int> columns, const QString& from,
                                                       const QString& to) const
{
    if (!m_rows)
        return nullptr;
    const CGraphRowCache::Source source{false, table};
    if (const CGraphRowCache::Piece* kept = m_rows->Find(source, TimeKey(from), TimeKey(to), columns))
        return kept;
    const QDate day = MeasTime::ToDate(from);
    if (!day.isValid())
        return nullptr;
    return ReadPiece(source, columns, DailyTimeText(day, -kAroundMinutes), DailyTimeText(day, kMinutesPerDay + kAroundMinutes),
                     from, to);
}

// The piece of the Monthly table is a station's month and the day before
// it, which the first day's consumption starts from.
const CGraphRowCache::Piece* CGraphQueries::MonthlyPiece(int station, int column, const QString& fromDay,
                                                         const QString& toDay) const
{
    if (!m_rows)
        return nullptr;
    const CGraphRowCache::Source source{true, station};
    const int columns[] = {column};
    if (const CGraphRowCache::Piece* kept = m_rows->Find(source, TimeKey(fromDay), TimeKey(toDay), columns))
        return kept;
    const QDate day = MeasTime::ToDate(fromDay);
    if (!day.isValid())
        return nullptr;
    const QDate firstOfMonth(day.year(), day.month(), 1);
    return ReadPiece(source, columns, MeasTime::FromDate(firstOfMonth.addDays(-1)),
                     MeasTime::FromDate(firstOfMonth.addDays(firstOfMonth.daysInMonth() - 1)), fromDay, toDay);
}

std::optional<double> CGraphQueries::DailyEndValue(int table, int column, const QString& from, const QString& to,
                                                   bool first) const
{
    if (!MeasurementSchema::IsUnitNumber(table) || !IsDailyColumn(column))
        return std::nullopt;
    const int columns[] = {column};
    if (const CGraphRowCache::Piece* piece = DailyPiece(table, columns, from, to))
        return first ? piece->First(column, TimeKey(from), TimeKey(to)) : piece->Last(column, TimeKey(from), TimeKey(to));
    return SingleValue(QStringLiteral("SELECT %2 FROM %1 WHERE MeasTime BETWEEN ? AND ? AND %3 ORDER BY %4 LIMIT 1")
                           .arg(Daily(table), Value(column), ReadingCondition(Value(column)),
                                ReadingOrder(Direction(first))),
                       {from, to});
}

std::optional<double> CGraphQueries::FirstValue(int table, int column, const QString& from, const QString& to) const
{
    return DailyEndValue(table, column, from, to, true);
}

std::optional<double> CGraphQueries::LastValue(int table, int column, const QString& from, const QString& to) const
{
    return DailyEndValue(table, column, from, to, false);
}

// A kept day answers when a value follows within it; otherwise the next
// value may be days later, and the database is asked.
std::optional<double> CGraphQueries::FirstValueFrom(int table, int column, const QString& from) const
{
    if (!MeasurementSchema::IsUnitNumber(table) || !IsDailyColumn(column))
        return std::nullopt;
    if (m_rows) {
        const int columns[] = {column};
        const CGraphRowCache::Piece* piece = m_rows->Find({false, table}, TimeKey(from), TimeKey(from), columns);
        if (const std::optional<double> value = piece ? piece->FirstFrom(column, TimeKey(from)) : std::nullopt)
            return value;
    }
    return SingleValue(QStringLiteral("SELECT %2 FROM %1 WHERE MeasTime >= ? AND %3 ORDER BY %4 LIMIT 1")
                           .arg(Daily(table), Value(column), ReadingCondition(Value(column)), ReadingOrder("ASC")),
                       {from});
}

void CGraphQueries::ReadRows(const QString& sql, const SqlParams& params,
                             const std::function<void(const SqliteStatement&)>& read) const
{
    if (!m_connection || !m_connection->IsOpen())
        return;
    (void)m_connection->ReadRows(sql, params, [&](const SqliteStatement& row) {
        read(row);
        return true;
    });
}

std::vector<CounterReading> CGraphQueries::TimedReadings(const QString& sql, const SqlParams& params,
                                                        CWallClockReader::Rows rows) const
{
    std::vector<CounterReading> readings;
    CWallClockReader clock(rows);
    ReadRows(sql, params, [&](const SqliteStatement& row) {
        if (const std::optional<double> reading = MeasReading(row, 1))
            readings.push_back({RowSeconds(clock, row), *reading});
    });
    return readings;
}

// The times come as the bytes that the database compares, as the kept rows
// hold them.
std::vector<CounterReading> CGraphQueries::CounterReadings(int table, int column, const QString& from,
                                                           const QString& to, bool* endHasRow) const
{
    *endHasRow = false;
    if (!MeasurementSchema::IsUnitNumber(table) || !IsDailyColumn(column))
        return {};
    const int columns[] = {column};
    if (const CGraphRowCache::Piece* piece = DailyPiece(table, columns, from, to)) {
        *endHasRow = piece->First(column, TimeKey(to), TimeKey(to)).has_value();
        return piece->Readings(column, TimeKey(from), TimeKey(to));
    }
    // A range of days gets room for all the ring may hold and the readings
    // the walk needs around it, so that a month of readings is not copied
    // again to make that room.
    const bool days = WallClockSeconds(TimeKey(to)) - WallClockSeconds(TimeKey(from)) > kSecondsPerDay;
    const size_t room = days ? size_t(MeasurementSchema::RingSize(table)) + kRoomAround : 0;
    if (days && TableLiesWithin(table, from, to)) {
        if (std::optional<std::vector<CounterReading>> scanned = ScannedReadings(table, column, from, to, room, endHasRow))
            return std::move(*scanned);
    }
    return CounterReadingsOfRows(table, column, from, to, room, endHasRow);
}

std::vector<CounterReading> CGraphQueries::CounterReadingsBetween(int table, int column, const QString& from,
                                                                  const QString& to) const
{
    bool endHasRow = false;
    if (!MeasurementSchema::IsUnitNumber(table) || !IsDailyColumn(column))
        return {};
    return CounterReadingsOfRows(table, column, from, to, 0, &endHasRow);
}

// The rows that hold no reading are passed over here rather than by the
// query: a month's rows then go through it as fast as SQLite steps them.
std::vector<CounterReading> CGraphQueries::CounterReadingsOfRows(int table, int column, const QString& from,
                                                                 const QString& to, size_t room,
                                                                 bool* endHasRow) const
{
    std::vector<CounterReading> readings;
    readings.reserve(room);
    const QByteArray end = TimeKey(to);
    CWallClockReader clock(CWallClockReader::Rows::Daily);
    ReadRows(QStringLiteral("SELECT MeasTime, %2 FROM %1 WHERE MeasTime BETWEEN ? AND ? ORDER BY %3")
                 .arg(Daily(table), Value(column), ReadingOrder("ASC")),
             {from, to}, [&](const SqliteStatement& row) {
                 const std::optional<double> reading = MeasReading(row, 1);
                 if (!reading)
                     return;
                 const QByteArrayView time = row.Bytes(0);
                 readings.push_back({clock.Seconds(time), *reading});
                 *endHasRow = time == end;
             });
    return readings;
}

bool CGraphQueries::TableLiesWithin(int table, const QString& from, const QString& to) const
{
    return Query(QStringLiteral("SELECT (SELECT MIN(MeasTime) FROM %1), (SELECT MAX(MeasTime) FROM %1)").arg(Daily(table)),
                 {}, [&](const CAdoRecordset* row) {
                     const QVariant first = row->GetValue(0);
                     const QVariant last = row->GetValue(1);
                     return first.typeId() == QMetaType::QString && last.typeId() == QMetaType::QString
                            && first.toString() >= from && last.toString() <= to;
                 });
}

// The table's rows in the order it keeps them, without its index: a ring
// is in time order but for where it wrapped, and a month that holds the
// whole ring reads each row once, one table page after the other, instead
// of finding each through the index. The rows are then put in time order,
// as the query by MeasTime gives them; their times must be MeasTimes of
// one length for that, as the recorder writes them, else none.
//
// The range is compared here rather than by SQL, as SQL's BETWEEN compares
// texts (byte by byte, then by length), and passes over every time that is
// no text as BETWEEN does beside bounds that are texts: the table lies
// within the range, so SQL would only compare a month's times twice each,
// and a row the recorder writes meanwhile is still compared.
std::optional<std::vector<CounterReading>> CGraphQueries::ScannedReadings(int table, int column, const QString& from,
                                                                         const QString& to, size_t room,
                                                                         bool* endHasRow) const
{
    constexpr qsizetype kMeasTimeLength = 19;  // "YYYY-MM-DD HH:MM:SS"
    std::vector<CounterReading> readings;
    readings.reserve(room);
    bool inOrder = true;
    const QByteArray first = TimeKey(from);
    const QByteArray last = TimeKey(to);
    CWallClockReader clock(CWallClockReader::Rows::Daily);
    ReadRows(QStringLiteral("SELECT MeasTime, %2 FROM %1 NOT INDEXED").arg(Daily(table), Value(column)), {},
             [&](const SqliteStatement& row) {
                 if (!row.IsText(0))
                     return;
                 const QByteArrayView time = row.Bytes(0);
                 if (time < first || last < time)
                     return;
                 const std::optional<double> reading = MeasReading(row, 1);
                 const double seconds = clock.Seconds(time);
                 if (time.size() != kMeasTimeLength || !std::isfinite(seconds))
                     inOrder = false;
                 else if (reading)
                     readings.push_back({seconds, *reading});
             });
    if (!inOrder)
        return std::nullopt;
    PutInTimeOrder(readings);
    *endHasRow = !readings.empty() && readings.back().time == WallClockSeconds(TimeKey(to));
    return readings;
}

std::vector<CounterReading> CGraphQueries::CounterReadingsBefore(int table, int column, const QString& before,
                                                                 size_t count) const
{
    return CounterReadingsBeside(table, column, before, count, true);
}

std::vector<CounterReading> CGraphQueries::CounterReadingsAfter(int table, int column, const QString& after,
                                                                size_t count) const
{
    return CounterReadingsBeside(table, column, after, count, false);
}

// A kept day answers when it holds all that is asked for: its rows are
// every row of its span.
std::vector<CounterReading> CGraphQueries::CounterReadingsBeside(int table, int column, const QString& time,
                                                                 size_t count, bool before, bool keptOnly) const
{
    if (!MeasurementSchema::IsUnitNumber(table) || !IsDailyColumn(column))
        return {};
    const int columns[] = {column};
    if (const CGraphRowCache::Piece* piece =
            m_rows ? m_rows->Find({false, table}, TimeKey(time), TimeKey(time), columns) : nullptr) {
        std::vector<CounterReading> kept = before ? piece->LastReadingsBefore(column, TimeKey(time), count)
                                                  : piece->FirstReadingsAfter(column, TimeKey(time), count);
        if (kept.size() == count || keptOnly)
            return kept;
    }
    if (keptOnly)
        return {};
    std::vector<CounterReading> readings = TimedReadings(
        QStringLiteral("SELECT MeasTime, %2 FROM %1 WHERE MeasTime %3 ? AND %4 ORDER BY %5 LIMIT ?")
            .arg(Daily(table), Value(column), QLatin1String(before ? "<" : ">"), ReadingCondition(Value(column)),
                 ReadingOrder(before ? "DESC" : "ASC")),
        {time, qlonglong(count)}, CWallClockReader::Rows::Daily);
    if (before)
        std::reverse(readings.begin(), readings.end());
    return readings;
}

std::vector<CounterReading> CGraphQueries::KeptCounterReadingsBefore(int table, int column, const QString& before,
                                                                     size_t count) const
{
    return CounterReadingsBeside(table, column, before, count, true, true);
}

std::vector<CounterReading> CGraphQueries::KeptCounterReadingsAfter(int table, int column, const QString& after,
                                                                    size_t count) const
{
    return CounterReadingsBeside(table, column, after, count, false, true);
}

// A row whose value the rule takes for no reading, or whose time does not
// read, begins nothing: the Monthly rows stand in up to the first reading
// the walk is given, whichever way the Daily table's start is found.
std::optional<double> CGraphQueries::OldestReadingTime(int table, int column, const CCounterRule& rule) const
{
    const std::tuple key{table, column, rule.Top(), rule.Digit()};
    if (const auto known = m_oldestTimes.find(key); known != m_oldestTimes.end())
        return known->second;
    std::optional<double> oldest;
    if (m_connection && m_connection->IsOpen() && MeasurementSchema::IsUnitNumber(table) && IsDailyColumn(column)) {
        CWallClockReader clock(CWallClockReader::Rows::Daily);
        (void)m_connection->ReadRows(
            QStringLiteral("SELECT MeasTime, %2 FROM %1 WHERE %3 ORDER BY %4")
                .arg(Daily(table), Value(column), ReadingCondition(Value(column)), ReadingOrder("ASC")),
            {}, [&](const SqliteStatement& row) {
                std::vector<CounterReading> reading;
                if (const std::optional<double> value = MeasReading(row, 1))
                    reading.push_back({RowSeconds(clock, row), *value});
                rule.KeepReadings(reading);
                if (!reading.empty())
                    oldest = reading.front().time;
                return !oldest;
            });
    }
    m_oldestTimes.emplace(key, oldest);
    return oldest;
}

std::vector<CGraphQueries::SummarisedSpan> CGraphQueries::SummarisedHours(int table, int column, const QString& from,
                                                                          const QString& to) const
{
    return Summaries(MeasurementSchema::kHourSummaryTable, "Hour", table, column, from, to);
}

std::vector<CGraphQueries::SummarisedSpan> CGraphQueries::SummarisedDays(int table, int column, const QString& fromDay,
                                                                         const QString& toDay) const
{
    return Summaries(MeasurementSchema::kDaySummaryTable, "Day", table, column, fromDay, toDay);
}

// An hour starts at a whole hour, a day at its midnight; its first reading
// lies in it, the one that closes it after it, no lower.
std::vector<CGraphQueries::SummarisedSpan> CGraphQueries::Summaries(const char* summaryTable, const char* spanColumn,
                                                                    int table, int column, const QString& from,
                                                                    const QString& to) const
{
    constexpr qsizetype kHourLength = 19;  // "YYYY-MM-DD HH:00:00"
    constexpr qsizetype kDayLength = 10;   // "YYYY-MM-DD"
    constexpr double kSecondsPerHour = 3600;
    std::vector<SummarisedSpan> spans;
    if (!MeasurementSchema::IsUnitNumber(table) || !IsDailyColumn(column))
        return spans;
    const bool days = QByteArrayView(spanColumn) == QByteArrayView("Day");
    CWallClockReader clock(CWallClockReader::Rows::Daily);
    ReadRows(QStringLiteral("SELECT %2, FirstTime, FirstValue, ClosingTime, ClosingValue, HighestRate FROM %1 "
                            "WHERE TableNo = ? AND Col = ? AND %2 BETWEEN ? AND ? ORDER BY %2")
                 .arg(QLatin1String(summaryTable), QLatin1String(spanColumn)),
             {table, column, from, to}, [&](const SqliteStatement& row) {
                 for (const int text : {0, 1, 3})
                     if (!row.IsText(text))
                         return;
                 for (const int number : {2, 4, 5})
                     if (!row.IsNumber(number))
                         return;
                 const QByteArrayView span = row.Bytes(0);
                 const bool whole = days ? span.size() == kDayLength
                                         : span.size() == kHourLength && span.endsWith(QByteArrayView(":00:00"));
                 if (!whole)
                     return;
                 const double start = days ? WallClockSeconds(span) : clock.Seconds(span);
                 SummarisedSpan summary{start, start + (days ? kSecondsPerDay : kSecondsPerHour),
                                        {clock.Seconds(row.Bytes(1)), row.Double(2)},
                                        {clock.Seconds(row.Bytes(3)), row.Double(4)}, row.Double(5)};
                 const bool fits = summary.first.time >= summary.start && summary.first.time < summary.end
                                   && summary.closing.time >= summary.end && summary.highestRate >= 0
                                   && std::isfinite(summary.highestRate) && summary.closing.value >= summary.first.value;
                 if (fits && std::isfinite(summary.closing.time) && (spans.empty() || spans.back().end <= start))
                     spans.push_back(summary);
             });
    return spans;
}

const std::vector<CounterReading>& CGraphQueries::MonthlyDayReadings(int station, int column) const
{
    const std::pair key{station, column};
    if (const auto known = m_monthlyDays.find(key); known != m_monthlyDays.end())
        return known->second;
    std::vector<CounterReading> days;
    if (IsMonthlyColumn(column)) {
        for (const CounterReading& reading :
             TimedReadings(QStringLiteral("SELECT MeasTime, %2 FROM %1 WHERE StationNo = ? AND %3 "
                                          "ORDER BY %4")
                               .arg(kMonthly, Value(column), ReadingCondition(Value(column)), ReadingOrder("ASC")),
                           {station}, CWallClockReader::Rows::Monthly)) {
            if (!std::isfinite(reading.time))
                continue;  // a day that cannot be placed
            if (!days.empty() && days.back().time == reading.time)
                days.back() = reading;
            else
                days.push_back(reading);
        }
    }
    return m_monthlyDays.emplace(key, std::move(days)).first->second;
}

std::optional<std::vector<double>> CGraphQueries::Values(const QString& sql, const SqlParams& params,
                                                         size_t count) const
{
    return Query(sql, params, [count](const CAdoRecordset* row) -> std::optional<std::vector<double>> {
        std::vector<double> values(count, kMissingValue);
        bool any = false;
        for (size_t i = 0; i < count; ++i) {
            const std::optional<double> reading = MeasReading(row->GetValue(static_cast<int>(i)));
            if (!reading)
                continue;
            values[i] = *reading;
            any = true;
        }
        return any ? std::optional(values) : std::nullopt;
    });
}

std::optional<std::vector<double>> CGraphQueries::Averages(int table, std::span<const int> columns, const QString& from,
                                                           const QString& to) const
{
    if (!MeasurementSchema::IsUnitNumber(table) || !AreDailyColumns(columns))
        return std::nullopt;
    if (const CGraphRowCache::Piece* piece = DailyPiece(table, columns, from, to))
        return piece->Averages(columns, TimeKey(from), TimeKey(to));
    return AverageOfRows(QStringLiteral("SELECT %2 FROM %1 WHERE MeasTime BETWEEN ? AND ? ORDER BY %3")
                             .arg(Daily(table), ColumnList(columns), ReadingOrder("ASC")),
                         {from, to}, columns.size());
}

std::optional<std::vector<double>> CGraphQueries::LatestValues(int table, std::span<const int> columns) const
{
    if (!MeasurementSchema::IsUnitNumber(table) || !AreDailyColumns(columns))
        return std::nullopt;
    return Values(QStringLiteral("SELECT %2 FROM %1 ORDER BY %3 LIMIT 1")
                      .arg(Daily(table), ColumnList(columns), ReadingOrder("DESC")),
                  {}, columns.size());
}

std::vector<CounterReading> CGraphQueries::EnergyReadings(int table, const QString& from, const QString& to,
                                                          int limit) const
{
    if (!MeasurementSchema::IsUnitNumber(table))
        return {};
    QString sql = QStringLiteral("SELECT MeasTime, MeasValue2 FROM %1 WHERE MeasTime BETWEEN ? AND ? AND %2 ORDER BY %3")
                      .arg(Daily(table), ReadingCondition(Value(kEnergyColumn)), ReadingOrder("ASC"));
    SqlParams params{from, to};
    if (limit > 0) {
        sql += QStringLiteral(" LIMIT ?");
        params.emplace_back(limit);
    }
    std::vector<CounterReading> readings;
    CWallClockReader clock(CWallClockReader::Rows::Daily);
    ReadRows(sql, params, [&](const SqliteStatement& row) {
        const double time = clock.Seconds(row.Bytes(0));
        if (std::isfinite(time))
            readings.push_back({time, row.Double(1)});
    });
    return readings;
}

std::optional<CounterReading> CGraphQueries::LastEnergyReadingBefore(int table, const QString& notBefore,
                                                                     const QString& before) const
{
    if (!MeasurementSchema::IsUnitNumber(table))
        return std::nullopt;
    std::optional<CounterReading> reading;
    ReadRows(QStringLiteral("SELECT MeasTime, MeasValue2 FROM %1 WHERE MeasTime < ? AND MeasTime >= ? AND %2 "
                            "ORDER BY %3 LIMIT 1")
                 .arg(Daily(table), ReadingCondition(Value(kEnergyColumn)), ReadingOrder("DESC")),
             {before, notBefore}, [&](const SqliteStatement& row) {
                 const double time = WallClockSeconds(row.Bytes(0));
                 if (std::isfinite(time))
                     reading = CounterReading{time, row.Double(1)};
             });
    return reading;
}

DateSpan CGraphQueries::Span(const QString& table) const
{
    // Two sub-queries, so that each end is one look-up in the MeasTime index.
    return Query(QStringLiteral("SELECT (SELECT MIN(MeasTime) FROM %1), (SELECT MAX(MeasTime) FROM %1)").arg(table), {},
                 [](const CAdoRecordset* row) {
                     DateSpan span{MeasTime::ToDate(row->GetText(0)), MeasTime::ToDate(row->GetText(1))};
                     return span.first.isValid() && span.last.isValid() ? span : DateSpan{};
                 });
}

DateSpan CGraphQueries::DailySpan(int table) const
{
    return MeasurementSchema::IsUnitNumber(table) ? Span(Daily(table)) : DateSpan{};
}

DateSpan CGraphQueries::MonthlySpan() const
{
    return Span(kMonthly);
}

std::optional<double> CGraphQueries::MonthlyAverage(int station, int column, const QString& fromDay,
                                                    const QString& toDay) const
{
    if (!IsMonthlyColumn(column))
        return std::nullopt;
    if (const CGraphRowCache::Piece* piece = MonthlyPiece(station, column, fromDay, toDay)) {
        const int columns[] = {column};
        const auto averages = piece->Averages(columns, TimeKey(fromDay), TimeKey(toDay));
        return averages ? std::optional(averages->front()) : std::nullopt;
    }
    const auto average = AverageOfRows(
        QStringLiteral("SELECT %2 FROM %1 WHERE StationNo = ? AND MeasTime BETWEEN ? AND ? ORDER BY %3")
            .arg(kMonthly, Value(column), ReadingOrder("ASC")),
        {station, fromDay, toDay}, 1);
    return average ? std::optional(average->front()) : std::nullopt;
}
