#include "recorder/HourSummaries.h"

#include "model/MeasurementSchema.h"
#include "platform/CAdoConnection.h"
#include "platform/MeasTime.h"
#include "platform/SqliteStatement.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using namespace MeasurementSchema;

namespace {

constexpr int kTimeColumn = 0;
constexpr double kSecondsPerDay = 86400;
// "YYYY-MM-DD HH:MM:SS": the recorder's form of a Daily row's time.
constexpr qsizetype kRecordTimeLength = 19;
// The rows an hour holds at the least, its closing one left out, for its
// summary to spare a graph more than it stores: logging every five minutes
// or faster. Slower logging reads as few rows without one.
constexpr int kFewestRows = 12;

// A row time in the recorder's form as seconds on the wall clock (every day
// 86 400 s, as the graph side counts them); none for any other text.
std::optional<double> WallSeconds(QByteArrayView text)
{
    if (text.size() != kRecordTimeLength)
        return std::nullopt;
    const QDateTime time = MeasTime::ToDateTime(QString::fromLatin1(text));
    if (!time.isValid())
        return std::nullopt;
    return double(time.date().toJulianDay()) * kSecondsPerDay + time.time().msecsSinceStartOfDay() / 1000;
}

// One column's values through the hour, row after row.
class ColumnRun
{
public:
    void Add(double seconds, std::optional<double> value)
    {
        if (!m_whole)
            return;
        if (!value || !std::isfinite(*value)) {
            m_whole = false;
            return;
        }
        m_anyValue = m_anyValue || *value != 0;
        if (m_rows++ == 0) {
            m_first = *value;
        } else {
            const double rise = *value - m_last;
            const double elapsed = seconds - m_lastSeconds;
            if (!(rise >= 0) || (rise > 0 && !(elapsed > 0))) {
                m_whole = false;
                return;
            }
            if (rise > 0)
                m_highestRate = std::max(m_highestRate, rise / elapsed);
        }
        m_last = *value;
        m_lastSeconds = seconds;
    }
    void Spoil() { m_whole = false; }
    // A column of nothing but 0 (one a unit of its kind leaves empty) is no
    // counter worth summarising.
    bool IsWhole() const { return m_whole && m_anyValue; }
    double First() const { return m_first; }
    double Last() const { return m_last; }
    double HighestRate() const { return m_highestRate; }

private:
    bool m_whole = true;
    bool m_anyValue = false;
    int m_rows = 0;
    double m_first = 0;
    double m_last = 0;
    double m_lastSeconds = 0;
    double m_highestRate = 0;
};

// Whether the ring holds a row from before the hour, and so the whole hour.
bool HoldsRowBefore(CAdoConnection& db, int n, const QString& time)
{
    bool found = false;
    (void)db.ReadRows(QStringLiteral("SELECT 1 FROM %1 WHERE typeof(MeasTime) = 'text' AND MeasTime < ? LIMIT 1")
                          .arg(DailyTableName(n)),
                      {time}, [&](const SqliteStatement&) {
                          found = true;
                          return false;
                      });
    return found;
}

// The rows from `from` to just before `to`, counted by the index alone.
int CountRows(CAdoConnection& db, int n, const QString& from, const QString& to)
{
    int count = 0;
    (void)db.ReadRows(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MeasTime >= ? AND MeasTime < ?").arg(DailyTableName(n)),
        {from, to}, [&](const SqliteStatement& row) {
            count = int(row.Double(0));
            return false;
        });
    return count;
}

// The ring's oldest row time; empty for an empty ring.
QString OldestTime(CAdoConnection& db, int n)
{
    QString oldest;
    (void)db.ReadRows(
        QStringLiteral("SELECT MeasTime FROM %1 WHERE MeasTime >= '' ORDER BY MeasTime LIMIT 1").arg(DailyTableName(n)),
        {}, [&](const SqliteStatement& row) {
            oldest = QString::fromLatin1(row.Bytes(0));
            return false;
        });
    return oldest;
}

QString ValueColumns()
{
    QStringList columns;
    for (int k = 1; k <= kDailyValues; ++k)
        columns << ValueColumn(k);
    return columns.join(QStringLiteral(", "));
}

} // namespace

namespace HourSummaries {

QString HourOf(const QString& measTime)
{
    return measTime.left(13) + QStringLiteral(":00:00");
}

bool WriteHour(CAdoConnection& db, int n, const QString& hourStart, const QString& closingTime)
{
    if (closingTime <= hourStart || CountRows(db, n, hourStart, closingTime) < kFewestRows)
        return true;
    const QString oldest = OldestTime(db, n);
    if (!oldest.isEmpty()
        && db.Execute(
               QStringLiteral("DELETE FROM %1 WHERE TableNo = ? AND Hour < ?").arg(QLatin1String(kHourSummaryTable)),
               {n, HourOf(oldest)})
               != 1)
        return false;
    if (!HoldsRowBefore(db, n, hourStart))
        return true;
    std::array<ColumnRun, kDailyValues> runs;
    QByteArray firstTime;
    QByteArray lastTime;
    const bool read = db.ReadRows(
        QStringLiteral("SELECT MeasTime, %2 FROM %1 WHERE MeasTime BETWEEN ? AND ? ORDER BY MeasTime ASC, rowid ASC")
            .arg(DailyTableName(n), ValueColumns()),
        {hourStart, closingTime}, [&](const SqliteStatement& row) {
            lastTime = row.Bytes(kTimeColumn).toByteArray();
            if (firstTime.isEmpty())
                firstTime = lastTime;
            const std::optional<double> seconds = WallSeconds(row.Bytes(kTimeColumn));
            for (int k = 0; k < kDailyValues; ++k) {
                ColumnRun& run = runs[std::size_t(k)];
                if (!seconds || !row.IsNumber(k + 1))
                    run.Spoil();
                else
                    run.Add(*seconds, row.Double(k + 1));
            }
            return true;
        });
    // The rows end with the one that closes the hour, or the hour is not
    // summarised: another row lies at its time, or it is gone.
    if (!read || lastTime != closingTime.toLatin1())
        return read;
    // One statement for every column summarised.
    QStringList rows;
    SqlParams values;
    for (int k = 0; k < kDailyValues; ++k) {
        const ColumnRun& run = runs[std::size_t(k)];
        if (!run.IsWhole())
            continue;
        rows << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?)");
        values.insert(values.end(), {n, k + 1, hourStart, QString::fromLatin1(firstTime), run.First(), closingTime,
                                     run.Last(), run.HighestRate()});
    }
    if (rows.isEmpty())
        return true;
    return db.Execute(QStringLiteral("INSERT OR REPLACE INTO %1 (TableNo, Col, Hour, FirstTime, FirstValue, "
                                     "ClosingTime, ClosingValue, HighestRate) VALUES %2")
                          .arg(QLatin1String(kHourSummaryTable), rows.join(u',')),
                      values)
           == 1;
}

// A database without the table (made by an older program, and not yet
// brought up to the schema) has no summary to forget.
bool ForgetChangedHours(CAdoConnection& db, int n, const QString& measTime)
{
    if (db.Execute(QStringLiteral("DELETE FROM %1 WHERE TableNo = ? AND Hour <= ? AND ClosingTime >= ?")
                       .arg(QLatin1String(kHourSummaryTable)),
                   {n, HourOf(measTime), measTime})
        == 1)
        return true;
    bool table = true;
    const bool read = db.ReadRows(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = ?"),
                                  {QLatin1String(kHourSummaryTable)}, [&](const SqliteStatement& row) {
                                      table = row.Double(0) > 0;
                                      return false;
                                  });
    return read && !table;
}

} // namespace HourSummaries
