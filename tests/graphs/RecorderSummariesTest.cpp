// The summaries the recorder's own writer keeps, as the monthly graphs read
// them: every closed hour of every unit's table gets one whatever the
// logging interval, none reaches beyond its hour, and a month read through
// them is the month its rows give, a drop costing only the rows around it.

#include "GraphDatabaseFixture.h"

#include "graphs/data/CCounterReads.h"
#include "graphs/data/CGraphQueries.h"
#include "graphs/data/GraphCodes.h"
#include "graphs/data/GraphTime.h"
#include "model/CodeSpaces.h"
#include "model/StationRecord.h"
#include "platform/SqliteStatement.h"
#include "recorder/MeasurementRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

const QDate kFirstDay(2024, 5, 1);
constexpr double kTop = 9999999.99;  // a QZ6C's energy
constexpr int kDays = 3;
constexpr qint64 kHour = 3600;

struct Summaries : testing::Test, GraphDatabaseFixture
{
    static qint64 At(int day, qint64 second)
    {
        return QDateTime(kFirstDay.addDays(day), QTime(0, 0)).toSecsSinceEpoch() + second;
    }

    // A record of unit n with its energy, the station's last record time as
    // the recorder keeps it (last).
    void Write(int n, qint64 time, double kWh, qint64& last)
    {
        StationRecord record;
        record.activeEnergy = kWh;
        ASSERT_TRUE(WriteRecordRows(writer, 0, n, 0, record, time, last)) << writer.LastError().toStdString();
        last = time;
    }

    long long Count(const QString& sql)
    {
        long long count = -1;
        (void)writer.ReadRows(sql, {}, [&](const SqliteStatement& row) {
            count = static_cast<long long>(row.Double(0));
            return false;
        });
        return count;
    }

    // The days of Daily<n>'s energy as the monthly graph walks them, and the
    // rows that took.
    std::vector<double> Month(int n, long long* rowsRead = nullptr)
    {
        CAdoConnection reader;
        EXPECT_EQ(reader.Open(LogConnectionString(workFolder())), 1);
        const CGraphQueries queries(&reader, CGraphQueries::Reads::WholeDays);
        const CCounterRule rule = CCounterRule::ForTerminal(StationType::QZ6C, GraphItem::ActiveEnergy);
        const QDate last = kFirstDay.addDays(kDays + 30);
        std::vector<double> days = rule.IncreasesByDay(CCounterReads(queries, rule, n, 2, 1).DaysRange(kFirstDay, last),
                                                       WallClockSeconds(kFirstDay), size_t(kFirstDay.daysTo(last) + 1));
        if (rowsRead)
            *rowsRead = reader.RowsRead();
        return days;
    }

    void ExpectTheMonthOfTheRows(int n, const std::vector<double>& summarised, const std::string& what)
    {
        ASSERT_EQ(writer.Execute(QStringLiteral("DELETE FROM HourSummary")), 1);
        (void)writer.Execute(QStringLiteral("DELETE FROM DaySummary"));
        const std::vector<double> rows = Month(n);
        ASSERT_EQ(summarised.size(), rows.size());
        for (size_t d = 0; d < rows.size(); ++d)
            EXPECT_NEAR(summarised[d], rows[d], 1e-9 * std::max(1.0, std::abs(rows[d]))) << what << ", day " << d;
    }
};

// How a plant logs: at an interval, into a station's table or a QZ5P
// unit's, whose records share the station's last record time with the
// main unit's; with a record come late, or a restart of the program that
// sets the station's last record time to its start.
struct Logging {
    const char* what;
    int interval;
    int n;
    enum Event { None, LateRecord, Restart } event;
};

} // namespace

TEST_F(Summaries, EveryClosedHourOfEveryTableIsSummarisedWithinItsHour)
{
    const Logging cases[] = {
        {"station, every 10 min", 600, 7, Logging::None},
        {"QZ5P unit, every minute", 60, 107, Logging::None},
        {"QZ5P unit, every 30 min", 1800, 307, Logging::None},
        {"station, hourly", 3600, 8, Logging::None},
        {"station, a record two hours late", 600, 9, Logging::LateRecord},
        {"station, a restart across an hour", 300, 11, Logging::Restart},
    };
    for (const Logging& c : cases) {
        qint64 last = 0;
        double kWh = 1000;
        const qint64 end = At(kDays, 0);
        for (qint64 t = At(0, 0); t < end; t += c.interval) {
            if (c.n > 100)  // the main unit's record comes first and moves the station's time on
                last = t;
            kWh += 0.5 * c.interval / 60.0;
            // The program ends after 9:50 and starts again at 10:02.
            if (c.event == Logging::Restart && t > At(1, 9 * kHour + 3000) && t < At(1, 10 * kHour + 300))
                continue;
            if (c.event == Logging::Restart && t == At(1, 10 * kHour + 300))
                last = At(1, 10 * kHour + 120);
            Write(c.n, t, kWh, last);
            if (c.event == Logging::LateRecord && t == At(1, 12 * kHour))
                Write(c.n, t - 2 * kHour - 30, kWh - 0.5 * (2 * kHour + 30) / 60.0 - 1e-3, last);
        }
        // Every hour but the ring's first (it holds nothing before it) and
        // the last (not closed yet); every day but the first.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM HourSummary WHERE TableNo = %1 AND Col = 2").arg(c.n)),
                  kDays * 24 - 2)
            << c.what;
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DaySummary WHERE TableNo = %1 AND Col = 2").arg(c.n)),
                  kDays - 2)
            << c.what;
        // Each closed by the first row after its hour, its first row in it.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM HourSummary WHERE TableNo = %1 AND (FirstTime >= "
                                       "datetime(Hour, '+1 hour') OR ClosingTime != (SELECT MIN(MeasTime) FROM "
                                       "Daily%1 WHERE MeasTime >= datetime(Hour, '+1 hour')))")
                          .arg(c.n)),
                  0)
            << c.what;
        ExpectTheMonthOfTheRows(c.n, Month(c.n), c.what);
    }
}

// A month of a counter logged every 10 minutes with one drop in it: the
// rows around the drop are read, the rest of the month a row a day, and
// the month is the one its rows give.
TEST_F(Summaries, AMonthWithADropReadsTheRowsAroundItAlone)
{
    struct Drop {
        const char* what;
        std::function<double(double)> reading;  // of the counter at the drop
        bool once;                               // a false reading: the counter goes on
        bool wraps = false;                      // the counter passes its top there
    };
    const Drop drops[] = {
        {"a reset", [](double) { return 0.0; }, false},
        {"a false 0", [](double) { return 0.0; }, true},
        {"a preset down", [](double kWh) { return kWh / 2; }, false},
        {"a wrap", [](double kWh) { return kWh - kTop; }, false, true},
    };
    constexpr int kMonthDays = 30;
    constexpr int kInterval = 600;
    constexpr double kStep = 50.0 * kInterval / 3600;  // 50 kW
    const qint64 dropTime = At(14, 13 * kHour + 1200);
    int n = 1;
    for (const Drop& drop : drops) {
        qint64 last = 0;
        // The counter passes its top at the drop where it wraps.
        double kWh = drop.wraps ? kTop + 4 - kStep * double((dropTime - At(0, 0)) / kInterval + 1) : 1000;
        for (qint64 t = At(0, 0); t < At(kMonthDays, 0); t += kInterval) {
            kWh += kStep;
            double reading = kWh;
            if (t == dropTime) {
                reading = drop.reading(kWh);
                if (!drop.once)
                    kWh = reading;
            }
            Write(n, t, reading, last);
        }
        long long rowsRead = 0;
        const std::vector<double> summarised = Month(n, &rowsRead);
        const long long rows = kMonthDays * 24 * 3600 / kInterval;
        EXPECT_LT(rowsRead * 10, rows) << drop.what;
        ExpectTheMonthOfTheRows(n, summarised, drop.what);
        ++n;
    }
}

// A database an older program wrote has no day summaries: its month reads
// through the hours it has, the same month.
TEST_F(Summaries, ADatabaseWithoutDaySummariesReadsTheSameMonth)
{
    qint64 last = 0;
    for (qint64 t = At(0, 0); t < At(kDays, 0); t += 300)
        Write(4, t, 1000 + double(t - At(0, 0)) / 60.0, last);
    const std::vector<double> summarised = Month(4);
    ASSERT_EQ(writer.Execute(QStringLiteral("DROP TABLE DaySummary")), 1);
    EXPECT_EQ(Month(4), summarised);
    ExpectTheMonthOfTheRows(4, summarised, "without day summaries");
}
