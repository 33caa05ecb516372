/*
 * Runs records through the recorder and reads back the rows they leave in the Daily tables, the
 * Monthly table and IndexID. Each table is a ring: IndexID holds the slot the next row goes to, a
 * record writes that slot and moves the pointer on, and past the last slot it returns to 1. Tests
 * prepare station fields and the fake clock first, then record, then query, because a row takes
 * its values and its time from both. The later tests re-create the database, also while another
 * thread is writing to it.
 */
#include "RecorderFixture.h"

#include "recorder/MeasurementRows.h"
#include "model/MeasurementSchema.h"

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace {

class MeasurementRows : public RecorderFixture
{
protected:
    void SetUp() override
    {
        RecorderFixture::SetUp();
        AddMeter(5, StationType::QZ2E);
        // Unit n of station 7 has the kind in entry n, so unit 2 is a 'C' and unit 3 a 'D' unit.
        // The test of the row values relies on these two positions.
        StationRecord& qz5p = AddMeter(7, StationType::QZ5P);
        qz5p.unitKind = {'B', 'E', 'C', 'D', 'B', 'B', 'B', 'B'};
    }

    // Moves a ring's pointer directly, which spares a test the thousands of records needed to
    // reach the ring's end. ASSERT_TRUE returns from this helper only; the calling test goes on
    // after a failure.
    void SetNextId(int typeId, int next) const
    {
        ASSERT_TRUE(Exec(QStringLiteral("UPDATE IndexID SET NextID = ? WHERE TypeID = ?"), {next, typeId}));
    }
    // "slot time" of every row of a Daily table.
    QStringList DailyRows(int n) const
    {
        return Query(QStringLiteral("SELECT IndexID || ' ' || MeasTime FROM Daily%1 ORDER BY IndexID").arg(n));
    }
    // "slot station day value1" of every Monthly row.
    QStringList MonthlyRows() const
    {
        return Query(QStringLiteral("SELECT IndexID || ' ' || StationNo || ' ' || MeasTime || ' ' || MeasValue1 "
                                    "FROM Monthly ORDER BY IndexID"));
    }
    // Joins the first count value columns of one row into a single text and splits it again, so a
    // row compares as a list. A missing row gives a list with one empty string.
    QStringList Values(const QString& table, int slot, int count) const
    {
        QStringList columns;
        for (int k = 1; k <= count; ++k)
            columns << QStringLiteral("MeasValue%1").arg(k);
        return Query(QStringLiteral("SELECT %1 FROM %2 WHERE IndexID = ?").arg(columns.join(QStringLiteral(" || ' ' || ")), table),
                     {slot})
            .value(0)
            .split(u' ');
    }
};

} // namespace

TEST_F(MeasurementRows, RingsWrapAtTheirSize)
{
    // TypeID is unit * 100 + station, so unit 1 of station 7 is 107. Rings below 100 have 8760
    // slots and the unit rings 12276, which is why slot 8760 wraps for 5 but leads to 8761 for
    // 107.
    const struct {
        int station;
        int unit;
        int typeId;
        int next;
        int after;
    } cases[] = {
        {5, 0, 5, 8759, 8760},
        {5, 0, 5, 8760, 1},
        {7, 1, 107, 8760, 8761},
        {7, 1, 107, 12276, 1},
    };
    for (const auto& c : cases) {
        SetNextId(c.typeId, c.next);
        m_clock.Advance(10s);
        ASSERT_TRUE(Record(c.station, c.unit).rows) << c.typeId;
        EXPECT_EQ(NextId(c.typeId), c.after) << c.typeId << " " << c.next;
        // The row must lie in the slot the pointer named before the record, not in the one it
        // names afterwards.
        EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM Daily%1 WHERE IndexID = ?").arg(c.typeId), {c.next}),
                  QStringList{"1"});
    }
    // The Monthly ring wraps the same way.
    SetNextId(MeasurementSchema::kMonthlyTypeId, 12276);
    // A station with no Monthly row yet, so its first record has to take a new Monthly slot, here
    // the last one.
    AddMeter(9, StationType::QZ9H);
    m_clock.Advance(10s);
    ASSERT_TRUE(Record(9).rows);
    EXPECT_EQ(NextId(MeasurementSchema::kMonthlyTypeId), 1);
    EXPECT_TRUE(MonthlyRows().constLast().startsWith(QStringLiteral("12276 9 2024-05-01")));
}

// A NextID that points nowhere into its ring (an edited or damaged
// database) is no pointer: the ring goes on after its newest row by time,
// as the date lists read it, and no row lands outside the ring.
TEST_F(MeasurementRows, ANextIdOutsideItsRingGoesOnAfterTheNewestRow)
{
    const struct {
        const char* what;
        QVariant next;
    } cases[] = {
        {"beyond the ring", 999999}, {"0", 0}, {"below it", -7}, {"a fraction", 3.5}, {"text", QStringLiteral("twelve")},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(m_recorder->RecreateDatabase(nullptr), CLogRecorder::RecreateResult::Done);
        // Slots 1 to 3 written, the newest in slot 2.
        const char* rows[] = {"(1, '2024-05-01 09:00:00')", "(2, '2024-05-01 09:20:00')", "(3, '2024-05-01 09:10:00')"};
        // Slot order and time order differ on purpose. Going on after the highest slot would write
        // to 4 first; going on after the newest time, 09:20 in slot 2, writes to 3 and replaces
        // the 09:10 row.
        for (const char* row : rows)
            ASSERT_TRUE(Exec(QStringLiteral("INSERT INTO Daily5 (IndexID, MeasTime) VALUES %1").arg(QLatin1String(row))));
        ASSERT_TRUE(Exec(QStringLiteral("UPDATE IndexID SET NextID = ? WHERE TypeID = 5"), {c.next}));
        for (int k = 0; k < 2; ++k) {
            m_clock.Advance(10s);
            ASSERT_TRUE(Record(5).rows) << c.what;
        }
        EXPECT_EQ(DailyRows(5), (QStringList{"1 2024-05-01 09:00:00", "2 2024-05-01 09:20:00", "3 2024-05-01 10:15:40",
                                             "4 2024-05-01 10:15:50"}))
            << c.what;
        EXPECT_EQ(NextId(5), 5) << c.what;
        // Each case expects the same two times, 10:15:40 and 10:15:50, so the clock returns to its
        // start.
        m_clock.Set(QDateTime::fromString(QLatin1String(kStart), Qt::ISODate));
    }

    // The Monthly ring by its newest day, whose rows may run on across the
    // ring's end.
    ASSERT_EQ(m_recorder->RecreateDatabase(nullptr), CLogRecorder::RecreateResult::Done);
    // The newest day, 04-30, fills slots 12276 and 1, so its run ends at 1 and the next row
    // belongs in 2, over the older row of station 6. Taking the highest slot of that day would
    // wrap to 1 and destroy the row of station 4.
    ASSERT_TRUE(Exec(QStringLiteral("INSERT INTO Monthly (IndexID, StationNo, MeasTime) VALUES (12276, 3, '2024-04-30'), "
                                    "(1, 4, '2024-04-30'), (2, 6, '2024-04-29')")));
    ASSERT_TRUE(Exec(QStringLiteral("UPDATE IndexID SET NextID = -7 WHERE TypeID = 100")));
    ASSERT_TRUE(Record(5).rows);
    EXPECT_EQ(Query(QStringLiteral("SELECT StationNo FROM Monthly WHERE IndexID = 2")), QStringList{"5"});
    EXPECT_EQ(NextId(MeasurementSchema::kMonthlyTypeId), 3);
}

TEST_F(MeasurementRows, OccupiedSlotIsOverwrittenInPlaceAndAnEmptyOneGetsANewRow)
{
    // Slot 1 is occupied and slot 2 empty, so the two records take both paths. The old 9 in
    // MeasValue2 must give way to 100.25.
    ASSERT_TRUE(Exec(QStringLiteral("INSERT INTO Daily5 (IndexID, MeasTime, MeasValue2) VALUES (1, '2023-01-01 00:00:00', 9)")));
    Record(5);
    m_clock.Advance(10s);
    Record(5);
    EXPECT_EQ(DailyRows(5), (QStringList{"1 2024-05-01 10:15:30", "2 2024-05-01 10:15:40"}));
    EXPECT_EQ(Values(QStringLiteral("Daily5"), 1, 2), (QStringList{"1.5", "100.25"}));
}

TEST_F(MeasurementRows, TwoRecordsOfADayMakeOneMonthlyRowWithTheLaterValues)
{
    Record(5);
    m_clock.Advance(1h);
    Station(5).activeEnergy = 150;
    Record(5);
    EXPECT_EQ(MonthlyRows(), QStringList{"1 5 2024-05-01 150.0"});
    // The Daily ring moves at each record, the Monthly ring only when a day gets its row: two
    // records leave them at 3 and 2.
    EXPECT_EQ(NextId(MeasurementSchema::kMonthlyTypeId), 2);
    EXPECT_EQ(NextId(5), 3);
}

TEST_F(MeasurementRows, FirstRecordOfANewDayClosesThePreviousDaysRow)
{
    // Both rows end with 200 although the first was written with 100: the first record of a new
    // day also puts its values into the row of the last recorded day, as that day's closing
    // reading.
    const struct {
        QDateTime previous;
        QDateTime next;
        QStringList rows;
    } cases[] = {
        // Midnight.
        {LocalTime(2024, 5, 1, 23, 59, 55), LocalTime(2024, 5, 2, 0, 0, 5),
         {"1 5 2024-05-01 200.0", "2 5 2024-05-02 200.0"}},
        // Month end.
        {LocalTime(2024, 4, 30, 23, 59, 55), LocalTime(2024, 5, 1, 0, 0, 5),
         {"1 5 2024-04-30 200.0", "2 5 2024-05-01 200.0"}},
        // The same day of the month a month later is another day.
        {LocalTime(2024, 4, 15, 12, 0, 0), LocalTime(2024, 5, 15, 12, 0, 0),
         {"1 5 2024-04-15 200.0", "2 5 2024-05-15 200.0"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(m_recorder->RecreateDatabase(nullptr), CLogRecorder::RecreateResult::Done);
        // The second and third cases start earlier than the previous case ended, so the time of
        // the last record is cleared along with the database.
        Station(5).lastRecordSystemTime = {};
        Station(5).activeEnergy = 100;
        m_clock.Set(c.previous);
        // Puts the last Monthly time on the first day, so that only the second record meets a
        // change of day.
        m_app->m_lastMonthlyTime[5] = m_clock.Seconds();
        ASSERT_TRUE(Record(5).rows);
        Station(5).activeEnergy = 200;
        m_clock.Set(c.next);
        ASSERT_TRUE(Record(5).rows);
        EXPECT_EQ(MonthlyRows(), c.rows) << c.next.toString().toStdString();
        EXPECT_EQ(m_app->m_lastMonthlyTime[5], m_clock.Seconds());
    }
}

TEST_F(MeasurementRows, UnitKindsAndCurrencyPickTheValuesOfARow)
{
    // An analog value is divided by its divisor: 1000 / 10 = 100 and 2000 / 100 = 20. A pulse
    // count is multiplied by its scale: 300 * 0.5 = 150 and 400 * 0.25 = 100.
    StationRecord& analog = Station(7, 2);
    analog.analogValue = {1000, 2000};
    analog.analogDivisor = {10, 100};
    StationRecord& pulse = Station(7, 3);
    pulse.channelCount = {300, 400};
    pulse.channelScale = {0.5, 0.25};
    ASSERT_TRUE(Record(7, 2).rows);
    ASSERT_TRUE(Record(7, 3).rows);
    // Value and factor alternate in columns 1 to 4, and the raw readings go to columns 10 and 15.
    // The Monthly rows below keep the same first four columns but hold the raw readings in 5 and
    // 6.
    EXPECT_EQ(Values(QStringLiteral("Daily207"), 1, 16),
              (QStringList{"100.0", "10.0", "20.0", "100.0", "0.0", "0.0", "0.0", "0.0", "0.0", "1000.0", "0.0", "0.0",
                           "0.0", "0.0", "2000.0", "0.0"}));
    EXPECT_EQ(Values(QStringLiteral("Daily307"), 1, 16),
              (QStringList{"150.0", "0.5", "100.0", "0.25", "0.0", "0.0", "0.0", "0.0", "0.0", "300.0", "0.0", "0.0",
                           "0.0", "0.0", "400.0", "0.0"}));
    EXPECT_EQ(Query(QStringLiteral("SELECT StationNo FROM Monthly ORDER BY IndexID")), (QStringList{"207", "307"}));
    EXPECT_EQ(Values(QStringLiteral("Monthly"), 1, 7),
              (QStringList{"100.0", "10.0", "20.0", "100.0", "1000.0", "2000.0", "0.0"}));
    EXPECT_EQ(Values(QStringLiteral("Monthly"), 2, 7),
              (QStringList{"150.0", "0.5", "100.0", "0.25", "300.0", "400.0", "0.0"}));

    // The general layout, with the charge at the CHG and CO2 rates.
    StationRecord& meter = Station(5);
    // The fields get distinct numbers so that a swapped column shows. The third current and
    // voltage do not follow the first two: they land in columns 11 and 12.
    meter.current = {1, 2, 3};
    meter.voltage = {4, 5, 6};
    meter.onTime = 7;
    meter.offTime = 8;
    meter.pulseCount = 9;
    meter.reactivePower = 10;
    meter.apparentPower = 11;
    meter.reactiveEnergy = 12;
    meter.apparentEnergy = 13;
    const struct {
        int currency;
        const char* charge;
    } charges[] = {{CurrencyIndex::Charge, "601.5"}, {CurrencyIndex::CO2, "701.75"}};
    for (const auto& [currency, charge] : charges) {
        m_app->m_logCurrency = currency;
        m_clock.Advance(10s);
        ASSERT_TRUE(Record(5).rows);
        // The pointer is already one past the row just written. Subtracting 1 is enough here
        // because the ring is far from its end.
        const int slot = NextId(5) - 1;
        EXPECT_EQ(Values(QStringLiteral("Daily5"), slot, 16),
                  (QStringList{"1.5", "100.25", "1.0", "2.0", "4.0", "5.0", QString::fromLatin1(charge), "7.0", "8.0", "9.0", "3.0", "6.0",
                               "10.0", "11.0", "12.0", "13.0"}));
    }
    // Both passes fall on one day and share a Monthly row, so the charge of the second pass,
    // 701.75, has replaced 601.5.
    EXPECT_EQ(Query(QStringLiteral("SELECT MeasValue1 || ' ' || MeasValue2 || ' ' || MeasValue5 || ' ' || MeasValue7 "
                                   "FROM Monthly WHERE StationNo = 5")),
              QStringList{"100.25 701.75 9.0 13.0"});
}

TEST_F(MeasurementRows, CreateUnitTablesAddsWhatAnOlderDatabaseLacks)
{
    // Daily108 loses only its table and keeps its ring, while Daily709 loses both, so opening has
    // to add the table and the ring entry independently of each other.
    ASSERT_TRUE(Exec(QStringLiteral("DROP TABLE Daily108; DROP TABLE Daily709; DELETE FROM IndexID WHERE TypeID = 709")));
    m_recorder->CloseLogDatabase();
    ASSERT_TRUE(m_recorder->OpenLogDatabase());
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('Daily108', 'Daily709')")),
              QStringList{"2"});
    EXPECT_EQ(NextId(709), 1);
    // Nothing else changed.
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM IndexID")), QStringList{"793"});
}

TEST_F(MeasurementRows, RecreationEmptiesTheDatabaseAndReportsOnlyWhatWorked)
{
    Record(5);
    ASSERT_EQ(NextId(5), 2);
    QString error;
    EXPECT_EQ(m_recorder->RecreateDatabase(&error), CLogRecorder::RecreateResult::Done);
    EXPECT_EQ(DailyRows(5), QStringList{});
    EXPECT_EQ(NextId(5), 1);
    // The connection is open again: the next record has its rows.
    m_clock.Advance(10s);
    EXPECT_TRUE(Record(5).rows);

    // A missing database changes nothing, the connection included.
    m_recorder->CloseLogDatabase();
    ASSERT_TRUE(QFile::remove(Db()));
    EXPECT_EQ(m_recorder->RecreateDatabase(&error), CLogRecorder::RecreateResult::NoDatabase);
    EXPECT_FALSE(m_recorder->IsDatabaseOpen());

    // A database that cannot be replaced or opened is a failure with a reason.
    ASSERT_TRUE(QDir().mkpath(Db()));
    error.clear();
    EXPECT_EQ(m_recorder->RecreateDatabase(&error), CLogRecorder::RecreateResult::Failed);
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(MeasurementRows, RecreationWhileRecordsAreWrittenLosesNoLineAndBreaksNothing)
{
    std::atomic<bool> stop{false};
    std::atomic<int> records{0};
    std::atomic<std::int64_t> seconds{m_clock.Seconds()};
    CLogRecorder recorder(*m_app, nullptr, SteppingTiming(seconds));
    ASSERT_TRUE(recorder.OpenLogDatabase());
    // Taken once before the thread starts; the writer reuses it, and the stepping clock supplies
    // the changing times.
    const LogRecordSnapshot snapshot = TakeLogRecordSnapshot(*m_app, 5, 0, false);
    std::thread writer([&] {
        while (!stop) {
            if (recorder.WriteRecord(snapshot).tempLog)
                ++records;
        }
    });
    // No pause between the rounds, so re-creations fall at arbitrary points of the writer's work.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(recorder.RecreateDatabase(nullptr), CLogRecorder::RecreateResult::Done);
    stop = true;
    writer.join();
    // The text log is not part of the database and must survive all five re-creations: each line
    // reported written is there, besides four lines that are no records.
    EXPECT_EQ(LogLines(QStringLiteral("tmp/tmp05.dat")).size(), 4 + records);
    EXPECT_EQ(Query(QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
    // The ring agrees with the rows written since the last re-creation.
    const int rows = Query(QStringLiteral("SELECT COUNT(*) FROM Daily5")).value(0).toInt();
    // Rows fill a fresh ring from slot 1, so 20 rows mean a pointer at 21. This equality holds
    // until the ring first wraps, after 8760 rows.
    EXPECT_EQ(NextId(5), rows + 1);
}
