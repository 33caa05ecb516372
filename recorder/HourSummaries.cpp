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
using HourSummaries::DayOf;
using HourSummaries::HourOf;

namespace {

constexpr int kTimeColumn = 0;
constexpr double kSecondsPerDay = 86400;
// "YYYY-MM-DD HH:MM:SS": the recorder's form of a Daily row's time.
constexpr qsizetype kRecordTimeLength = 19;
constexpr qsizetype kDayLength = 10;
constexpr int kHoursPerDay = 24;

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


// Whether the ring holds a row from before `time`, and so all that follows.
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

// The first row time at or after `from`, and the last before `before`,
// among the texts; empty when there is none.
QString FirstTimeFrom(CAdoConnection& db, int n, const QString& from)
{
    QString first;
    (void)db.ReadRows(QStringLiteral("SELECT MeasTime FROM %1 WHERE MeasTime >= ? AND typeof(MeasTime) = 'text' "
                                     "ORDER BY MeasTime LIMIT 1")
                          .arg(DailyTableName(n)),
                      {from}, [&](const SqliteStatement& row) {
                          first = QString::fromLatin1(row.Bytes(0));
                          return false;
                      });
    return first;
}

QString LastTimeBefore(CAdoConnection& db, int n, const QString& before)
{
    QString last;
    (void)db.ReadRows(
        QStringLiteral("SELECT MeasTime FROM %1 WHERE MeasTime < ? AND MeasTime >= '' ORDER BY MeasTime DESC LIMIT 1")
            .arg(DailyTableName(n)),
        {before}, [&](const SqliteStatement& row) {
            last = QString::fromLatin1(row.Bytes(0));
            return false;
        });
    return last;
}

QString OldestTime(CAdoConnection& db, int n)
{
    return FirstTimeFrom(db, n, QStringLiteral(""));
}

QString ValueColumns()
{
    QStringList columns;
    for (int k = 1; k <= kDailyValues; ++k)
        columns << ValueColumn(k);
    return columns.join(QStringLiteral(", "));
}

// "Col IN (1, ..., 16)": with the key's first column, one look-up per
// column instead of a pass over every summary of the table.
QString EveryColumn()
{
    QStringList columns;
    for (int k = 1; k <= kDailyValues; ++k)
        columns << QString::number(k);
    return QStringLiteral("Col IN (%1)").arg(columns.join(QStringLiteral(", ")));
}

QString NextHour(const QString& hourStart)
{
    QDate date = MeasTime::ToDate(hourStart.left(kDayLength));
    int hour = hourStart.mid(kDayLength + 1, 2).toInt();
    if (++hour == kHoursPerDay) {
        date = date.addDays(1);
        hour = 0;
    }
    return MeasTime::FromDate(date) + QStringLiteral(" %1:00:00").arg(hour, 2, 10, QLatin1Char('0'));
}

QString StartOf(const QString& day)
{
    return day + QStringLiteral(" 00:00:00");
}

QString NextDay(const QString& day)
{
    return MeasTime::FromDate(MeasTime::ToDate(day).addDays(1));
}

// The summaries of the spans before the one the ring's oldest row lies in
// go: the ring no longer holds them whole.
bool ForgetOlderThanRing(CAdoConnection& db, int n)
{
    const QString oldest = OldestTime(db, n);
    if (oldest.isEmpty())
        return true;
    return db.Execute(QStringLiteral("DELETE FROM %1 WHERE TableNo = ? AND %2 AND Hour < ?")
                          .arg(QLatin1String(kHourSummaryTable), EveryColumn()),
                      {n, HourOf(oldest)})
               == 1
           && db.Execute(QStringLiteral("DELETE FROM %1 WHERE TableNo = ? AND %2 AND Day < ?")
                             .arg(QLatin1String(kDaySummaryTable), EveryColumn()),
                         {n, DayOf(oldest)})
                  == 1;
}

// One statement for every column summarised.
bool InsertSummaries(CAdoConnection& db, const char* table, const char* spanColumn, const SqlParams& values,
                     int columns)
{
    if (columns == 0)
        return true;
    QStringList rows;
    for (int k = 0; k < columns; ++k)
        rows << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?)");
    return db.Execute(QStringLiteral("INSERT OR REPLACE INTO %1 (TableNo, Col, %2, FirstTime, FirstValue, "
                                     "ClosingTime, ClosingValue, HighestRate) VALUES %3")
                          .arg(QLatin1String(table), QLatin1String(spanColumn), rows.join(u',')),
                      values)
           == 1;
}

// The summaries whose span holds a row at measTime go. A database without
// the table has none to forget.
bool ForgetSpansHolding(CAdoConnection& db, const char* table, const char* spanColumn, int n, const QString& span,
                        const QString& measTime)
{
    if (db.Execute(QStringLiteral("DELETE FROM %1 WHERE TableNo = ? AND %2 <= ? AND ClosingTime >= ?")
                       .arg(QLatin1String(table), QLatin1String(spanColumn)),
                   {n, span, measTime})
        == 1)
        return true;
    bool exists = true;
    const bool read = db.ReadRows(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = ?"),
                                  {QLatin1String(table)}, [&](const SqliteStatement& row) {
                                      exists = row.Double(0) > 0;
                                      return false;
                                  });
    return read && !exists;
}

bool ForgetChangedSpans(CAdoConnection& db, int n, const QString& measTime)
{
    return ForgetSpansHolding(db, kHourSummaryTable, "Hour", n, HourOf(measTime), measTime)
           && ForgetSpansHolding(db, kDaySummaryTable, "Day", n, DayOf(measTime), measTime);
}

// An hour summarised where it is closed, and its day where that is closed
// too. What fails costs the graphs the reading of the rows, never the row.
void SummariseClosed(CAdoConnection& db, int n, const QString& hour, bool dayToo)
{
    if (FirstTimeFrom(db, n, NextHour(hour)).isEmpty())
        return;
    (void)HourSummaries::WriteHour(db, n, hour);
    const QString day = DayOf(hour);
    if (dayToo && !FirstTimeFrom(db, n, StartOf(NextDay(day))).isEmpty())
        (void)HourSummaries::WriteDay(db, n, day);
}

} // namespace

namespace HourSummaries {

QString HourOf(const QString& measTime)
{
    return measTime.left(13) + QStringLiteral(":00:00");
}

QString DayOf(const QString& measTime)
{
    return measTime.left(kDayLength);
}

bool WriteHour(CAdoConnection& db, int n, const QString& hourStart)
{
    if (!ForgetOlderThanRing(db, n))
        return false;
    if (!HoldsRowBefore(db, n, hourStart))
        return true;
    std::array<ColumnRun, kDailyValues> runs;
    QByteArray firstTime;
    QByteArray closingTime;
    int closingRows = 0;
    const auto add = [&](const SqliteStatement& row) {
        const std::optional<double> seconds = WallSeconds(row.Bytes(kTimeColumn));
        for (int k = 0; k < kDailyValues; ++k) {
            ColumnRun& run = runs[std::size_t(k)];
            if (!seconds || !row.IsNumber(k + 1))
                run.Spoil();
            else
                run.Add(*seconds, row.Double(k + 1));
        }
    };
    const QString hourEnd = NextHour(hourStart);
    const bool read =
        db.ReadRows(QStringLiteral("SELECT MeasTime, %2 FROM %1 WHERE MeasTime >= ? AND MeasTime < ? "
                                   "ORDER BY MeasTime ASC, rowid ASC")
                        .arg(DailyTableName(n), ValueColumns()),
                    {hourStart, hourEnd}, [&](const SqliteStatement& row) {
                        if (firstTime.isEmpty())
                            firstTime = row.Bytes(kTimeColumn).toByteArray();
                        add(row);
                        return true;
                    })
        // The first row after the hour closes it; two rows of that time
        // leave the walk no one closing reading.
        && db.ReadRows(QStringLiteral("SELECT MeasTime, %2 FROM %1 WHERE MeasTime >= ? ORDER BY MeasTime ASC, "
                                      "rowid ASC LIMIT 2")
                           .arg(DailyTableName(n), ValueColumns()),
                       {hourEnd}, [&](const SqliteStatement& row) {
                           if (closingRows++ == 0) {
                               closingTime = row.Bytes(kTimeColumn).toByteArray();
                               add(row);
                           } else if (row.Bytes(kTimeColumn) == closingTime) {
                               closingTime.clear();
                           }
                           return true;
                       });
    if (!read || firstTime.isEmpty() || closingTime.isEmpty() || closingTime.size() != kRecordTimeLength)
        return read;
    SqlParams values;
    int columns = 0;
    for (int k = 0; k < kDailyValues; ++k) {
        const ColumnRun& run = runs[std::size_t(k)];
        if (!run.IsWhole())
            continue;
        ++columns;
        values.insert(values.end(), {n, k + 1, hourStart, QString::fromLatin1(firstTime), run.First(),
                                     QString::fromLatin1(closingTime), run.Last(), run.HighestRate()});
    }
    return InsertSummaries(db, kHourSummaryTable, "Hour", values, columns);
}

bool WriteDay(CAdoConnection& db, int n, const QString& day)
{
    const QString dayStart = StartOf(day);
    const QString dayEnd = StartOf(NextDay(day));
    if (!HoldsRowBefore(db, n, dayStart))
        return true;
    const QString first = FirstTimeFrom(db, n, dayStart);
    const QString closing = FirstTimeFrom(db, n, dayEnd);
    if (first.isEmpty() || first >= dayEnd || closing.isEmpty())
        return true;
    // Each column's hours in turn: they make the day where each begins
    // where the one before closed.
    struct Chain {
        int column = 0;
        QByteArray firstTime;
        double firstValue = 0;
        QByteArray closingTime;
        double closingValue = 0;
        double highestRate = 0;
        bool whole = true;
    };
    std::vector<Chain> chains;
    const bool read = db.ReadRows(
        QStringLiteral("SELECT Col, FirstTime, FirstValue, ClosingTime, ClosingValue, HighestRate FROM %1 "
                       "WHERE TableNo = ? AND %2 AND Hour >= ? AND Hour < ? ORDER BY Col, Hour")
            .arg(QLatin1String(kHourSummaryTable), EveryColumn()),
        {n, dayStart, dayEnd}, [&](const SqliteStatement& row) {
            const int column = int(row.Double(0));
            const bool typed = row.IsText(1) && row.IsNumber(2) && row.IsText(3) && row.IsNumber(4) && row.IsNumber(5);
            if (chains.empty() || chains.back().column != column) {
                chains.push_back({column, row.Bytes(1).toByteArray(), row.Double(2), {}, 0, 0, typed});
            } else {
                Chain& chain = chains.back();
                chain.whole = chain.whole && typed && row.Bytes(1) == chain.closingTime
                              && row.Double(2) == chain.closingValue;
            }
            Chain& chain = chains.back();
            chain.closingTime = row.Bytes(3).toByteArray();
            chain.closingValue = row.Double(4);
            chain.highestRate = std::max(chain.highestRate, row.Double(5));
            return true;
        });
    if (!read)
        return false;
    SqlParams values;
    int columns = 0;
    for (const Chain& chain : chains) {
        if (!chain.whole || chain.firstTime != first.toLatin1() || chain.closingTime != closing.toLatin1())
            continue;
        ++columns;
        values.insert(values.end(), {n, chain.column, day, first, chain.firstValue, closing, chain.closingValue,
                                     chain.highestRate});
    }
    return InsertSummaries(db, kDaySummaryTable, "Day", values, columns);
}

bool ForgetOverwrittenRow(CAdoConnection& db, int n, const QString& oldTime)
{
    // The ring's oldest row only ends the summaries that its spans'
    // beginnings tell are gone (ForgetOlderThanRing, and the graph's look
    // at the ring's oldest reading).
    if (oldTime.isEmpty() || !HoldsRowBefore(db, n, oldTime))
        return true;
    return ForgetChangedSpans(db, n, oldTime);
}

bool RowWritten(CAdoConnection& db, int n, const QString& measTime)
{
    if (!ForgetChangedSpans(db, n, measTime))
        return false;
    const QString hour = HourOf(measTime);
    const QString before = LastTimeBefore(db, n, measTime);
    if (!before.isEmpty() && HourOf(before) < hour)
        SummariseClosed(db, n, HourOf(before), DayOf(before) < DayOf(measTime));
    // A row come late into a closed hour: the hour is whole again.
    SummariseClosed(db, n, hour, true);
    return true;
}

} // namespace HourSummaries
