#include "GraphDatabaseFixture.h"

#include "graphs/data/CCounterReads.h"
#include "graphs/data/CGraphQueries.h"
#include "graphs/data/GraphCodes.h"
#include "graphs/data/GraphTime.h"
#include "model/CodeSpaces.h"
#include "platform/MeasTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <string_view>
#include <vector>

namespace {

const QDate kDay(2024, 12, 1);
constexpr int kGroup = 2;  // GROUP index 1

// One series call flattened to its numbers, so that the two ways of
// reading can be compared value for value.
using Numbers = std::vector<double>;

Numbers Flat(const EnergySeries& s)
{
    Numbers n = s.values;
    n.insert(n.end(), s.cumulative.begin(), s.cumulative.end());
    return n;
}

Numbers Flat(const HistoricalSeries& h)
{
    Numbers n{static_cast<double>(h.count)};
    for (const auto& series : h.series)
        n.insert(n.end(), series.begin(), series.end());
    return n;
}

Numbers Flat(const std::vector<GroupMemberSeries>& members)
{
    Numbers n;
    for (const GroupMemberSeries& m : members) {
        n.push_back(m.station);
        n.insert(n.end(), m.values.begin(), m.values.end());
    }
    return n;
}

// A series of a station (number: the station) or of a group (number: the
// group), read in one call. A station's counter series reads the day (the
// month of Daily rows), the readings before it and after it that the
// counter walk needs, and, as the Daily table begins that day, the Monthly
// rows that go on before it; a month also asks where the Daily table begins
// and whether the table holds nothing but rows of the month, which it then
// reads without its index. A month of counters reads its readings at once
// either way, not slot by slot.
struct SeriesCall {
    const char* name;
    bool group;
    std::function<Numbers(const CGraphConfig&, int number)> read;
    int stationQueries = 1;  // with whole days read, for station 6
    bool readsPerSlot = true;
};

// A day whose readings rise slot after slot needs nothing around its slots
// beyond the kept day; a count that stands still between its rises reads
// around some of them once.
constexpr int kRisingDayQueries = 3;
constexpr int kCounterDayQueries = 4;
// A month asks for the recorder's day summaries and then the hour summaries
// of the days without one first (these rows, written here, have none).
constexpr int kCounterMonthQueries = 8;

const SeriesCall kCalls[] = {
    {"daily energy, half hours", false,
     [](const CGraphConfig& c, int n) {
         return Flat(c.GetDailyData(false, n, kDay, TimeUnit::HalfHour, false, GraphItem::ActiveEnergy, 0, 0));
     },
     kRisingDayQueries},
    {"daily energy, hours, gaps filled", false,
     [](const CGraphConfig& c, int n) {
         return Flat(c.GetDailyData(false, n, kDay, TimeUnit::Hour, true, GraphItem::ActiveEnergy, 0, 0));
     },
     kRisingDayQueries},
    {"daily count", false,
     [](const CGraphConfig& c, int n) {
         return Flat(c.GetDailyData(false, n, kDay, TimeUnit::HalfHour, false, GraphItem::CountValue, 0, 0));
     },
     kCounterDayQueries},
    {"historical current", false,
     [](const CGraphConfig& c, int n) {
         return Flat(c.GetHistoricalData(false, n, kDay, TimeUnit::HalfHour, HistoricalQuantity::Current, 0));
     }},
    {"power factor", false,
     [](const CGraphConfig& c, int n) { return c.GetPowerFactorData(false, n, kDay, TimeUnit::HalfHour, 0); }},
    {"monthly energy of December", false,
     [](const CGraphConfig& c, int n) {
         return Flat(c.GetMonthlyData(false, n, kDay, QDate(2024, 12, 31), false, GraphItem::ActiveEnergy, 0, 0));
     },
     kCounterMonthQueries, false},
    {"historical power of a group", true,
     [](const CGraphConfig& c, int n) {
         return Flat(c.GetHistoricalData(true, n, kDay, TimeUnit::HalfHour, HistoricalQuantity::Power, 0));
     }},
    {"group members, daily", true,
     [](const CGraphConfig& c, int n) { return Flat(c.GetGroupDailyMembers(n, kDay, TimeUnit::HalfHour, false)); }},
    {"monthly energy of a group", true,
     [](const CGraphConfig& c, int n) {
         return Flat(c.GetMonthlyData(true, n, kDay, QDate(2024, 12, 31), true, GraphItem::ActiveEnergy, 0, 0));
     },
     1, false},
};

const SeriesCall& CallNamed(std::string_view name)
{
    return *std::find_if(std::begin(kCalls), std::end(kCalls), [&](const SeriesCall& c) { return c.name == name; });
}

QString At(QDate day, int minute)
{
    return DailyTimeText(day, minute);
}

// Stations 5 and 6 of one group. Station 5 is read every 7 minutes on
// 1 December with the awkward cases: NULL values, a second row at the same
// time, rows on slot boundaries, rows the evening before, no row at the next
// midnight and its next row two days later; its Monthly rows lack a day,
// have two rows of a day and a NULL. Station 6 is read every 10 minutes
// from midnight to midnight and has a Monthly row for every day from
// 30 November to 31 December.
struct TwoStations : GraphDatabaseFixture
{
    TwoStations()
    {
        terminal(5).m_group = kGroup - 1;
        terminal(6).m_group = kGroup - 1;
        for (int minute = 3; minute < kMinutesPerDay; minute += 7)
            row5(At(kDay, minute), minute);
        row5(At(kDay, 600), 600);
        row5(At(kDay, 600), 601);  // the same MeasTime once more
        row5(At(kDay, 630), 630);
        row5(At(kDay.addDays(-1), 1430), 0);
        row5(At(kDay.addDays(2), 5), 2000);
        for (int minute = 0; minute <= kMinutesPerDay; minute += 10)
            daily(6, At(kDay, minute), {{1, 5.0 + minute % 7}, {2, minute * 0.1}, {3, 2}, {4, 3}, {5, 100}, {6, 101}});
        for (QDate day = kDay.addDays(-1); day <= QDate(2024, 12, 31); day = day.addDays(1)) {
            const double kWh = 1000 + 10.5 * kDay.daysTo(day);
            monthly(6, MeasTime::FromDate(day), {{1, 2 * kWh}});
            if (day.day() == 10)
                continue;
            monthly(5, MeasTime::FromDate(day), {{1, kWh}, {5, kWh / 10}});
            if (day.day() == 15)
                monthly(5, MeasTime::FromDate(day), {{1, kWh + 3}});
        }
        nullMonthly(5, MeasTime::FromDate(QDate(2024, 12, 20)));
    }

    // Energy, count and the electrical columns of station 5, with NULL in
    // some of them now and then.
    void row5(const QString& time, int n)
    {
        const QVariant null;
        const QVariant energy = n % 5 == 2 ? null : QVariant(100 + n * 0.01);
        const QVariant current = n % 3 == 0 ? null : QVariant(1.0 + n % 11 * 0.1);
        insert(MeasurementSchema::DailyTableName(5),
               {QStringLiteral("IndexID"), QStringLiteral("MeasTime"), QStringLiteral("MeasValue1"),
                QStringLiteral("MeasValue2"), QStringLiteral("MeasValue3"), QStringLiteral("MeasValue4"),
                QStringLiteral("MeasValue5"), QStringLiteral("MeasValue6"), QStringLiteral("MeasValue10")},
               {nextSlot(5), time, 50.0 + n % 13, energy, current, 0.7, 210.0 + n % 4, 205.5, n / 2});
    }

    void nullMonthly(int station, const QString& day)
    {
        insert(QStringLiteral("Monthly"),
               {QStringLiteral("IndexID"), QStringLiteral("StationNo"), QStringLiteral("MeasTime"),
                QStringLiteral("MeasValue1")},
               {nextSlot(MeasurementSchema::kMonthlyTypeId), station, day, QVariant()});
    }

    int queriesOf(const SeriesCall& call, int number)
    {
        const int before = config->m_pDatabase->QueriesRun();
        (void)call.read(*config, number);
        return config->m_pDatabase->QueriesRun() - before;
    }
};

// Every series of station (or of group kGroup) read both ways, value for value.
void ExpectBothWaysAgree(CGraphConfig& config, int station)
{
    for (const SeriesCall& call : kCalls) {
        const int number = call.group ? kGroup : station;
        config.SetWholeDayReads(false);
        const Numbers perSlot = call.read(config, number);
        config.SetWholeDayReads(true);
        const Numbers wholeDays = call.read(config, number);
        ASSERT_EQ(wholeDays.size(), perSlot.size()) << call.name;
        for (size_t i = 0; i < perSlot.size(); ++i)
            EXPECT_EQ(wholeDays[i], perSlot[i]) << call.name << " [" << i << "]";
    }
}

} // namespace

TEST(WholeDayReads, GiveTheSameNumbersAsReadsPerSlot)
{
    TwoStations f;
    ExpectBothWaysAgree(*f.config, 5);
}

// Station 6 logged without a gap: a few queries for its day or month, not
// one or two a slot; a group reads each member's day once.
TEST(WholeDayReads, ReadEachTableOnceForADayOrAMonth)
{
    TwoStations f;
    for (const SeriesCall& call : kCalls) {
        const int number = call.group ? kGroup : 6;
        f.config->SetWholeDayReads(true);
        if (!call.group) {
            EXPECT_EQ(f.queriesOf(call, number), call.stationQueries) << call.name;
        }
        f.config->SetWholeDayReads(false);
        if (call.readsPerSlot) {
            EXPECT_GT(f.queriesOf(call, number), 20) << call.name << " per slot";
        }
    }
    f.config->SetWholeDayReads(true);
    // Station 6 as above; station 5 has no reading at the next midnight, and
    // its last slot asks for what follows.
    EXPECT_EQ(f.queriesOf(CallNamed("group members, daily"), kGroup), 5);
}

TEST(WholeDayReads, ARowWrittenAfterASeriesWasReadIsInTheNextSeries)
{
    TwoStations f;
    const auto energy = [&] {
        return f.config->GetDailyData(false, 6, kDay.addDays(1), TimeUnit::HalfHour, false, GraphItem::ActiveEnergy,
                                      0, 0);
    };
    const auto history = [&] {
        return f.config->GetHistoricalData(false, 6, kDay.addDays(1), TimeUnit::HalfHour, HistoricalQuantity::Current,
                                           0);
    };
    EXPECT_EQ(energy().values[0], 0.0);  // the midnight row alone
    EXPECT_EQ(history().series[0][1], kMissingValue);

    f.daily(6, At(kDay.addDays(1), 30), {{2, 150.0}, {3, 4}, {4, 5}});
    EXPECT_DOUBLE_EQ(energy().values[0], 150.0 - 144.0);
    EXPECT_EQ(history().series[0][1], 4.0);
}

namespace {

// Station 7 of group 2, logged every 10 minutes on 1 December, and its
// Monthly rows, with what no recorder writes: values stored as text (a
// number, a number with letters after it), as blobs, as integers, as
// infinities or NULL; rows of one time, after the index on MeasTime was
// dropped so that the database sorts them itself; times that are numbers,
// blobs or no valid UTF-8.
struct HostileRows : GraphDatabaseFixture
{
    HostileRows()
    {
        terminal(7).m_group = kGroup - 1;
        const QVariant hostile[] = {
            QStringLiteral("12abc"), QStringLiteral("12"), QByteArray("12"), QVariant(qlonglong(4)),
            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), QVariant(),
            QStringLiteral(""), 7.25,
        };
        const qsizetype kinds = qsizetype(std::size(hostile));
        for (int minute = 0, i = 0; minute <= kMinutesPerDay; minute += 10, ++i) {
            const QVariant energy = i % 3 == 1 ? hostile[i % kinds] : QVariant(100.0 + i);
            const QVariant current = hostile[(i * 5) % kinds];
            row(At(kDay, minute), energy, current);
            if (i % 4 == 0)   // the same time again
                row(At(kDay, minute), QVariant(200.0 + i), hostile[(i + 3) % kinds]);
        }
        for (QDate day = kDay.addDays(-1); day <= QDate(2024, 12, 31); day = day.addDays(1)) {
            const int n = int(kDay.daysTo(day)) + 1;
            monthlyRow(MeasTime::FromDate(day), n % 4 == 2 ? hostile[n % kinds] : QVariant(1000.0 + 7 * n));
            if (n % 5 == 0)
                monthlyRow(MeasTime::FromDate(day), QVariant(900.0 + n));
        }
        for (const char* time : {"CAST(20241201 AS INTEGER)", "CAST('2024/12/01 10:05:00' AS BLOB)",
                                 "'2024/12/01 10:05:0' || CAST(X'FF' AS TEXT)", "'2024/12/01 10:05' || CAST(X'C3' AS TEXT)"})
            execute(QStringLiteral("INSERT INTO Daily7 (IndexID, MeasTime, MeasValue2, MeasValue3) VALUES (%1, %2, 1e6, 9)")
                        .arg(nextSlot(7))
                        .arg(QLatin1String(time)));
        execute(QStringLiteral("DROP INDEX Daily7_MeasTime"));
        execute(QStringLiteral("DROP INDEX Monthly_StationNo_MeasTime"));
    }

    void row(const QString& time, const QVariant& energy, const QVariant& current)
    {
        insert(MeasurementSchema::DailyTableName(7),
               {QStringLiteral("IndexID"), QStringLiteral("MeasTime"), QStringLiteral("MeasValue1"),
                QStringLiteral("MeasValue2"), QStringLiteral("MeasValue3"), QStringLiteral("MeasValue10")},
               {nextSlot(7), time, current, energy, current, energy});
    }

    void monthlyRow(const QString& day, const QVariant& kWh)
    {
        insert(QStringLiteral("Monthly"),
               {QStringLiteral("IndexID"), QStringLiteral("StationNo"), QStringLiteral("MeasTime"),
                QStringLiteral("MeasValue1"), QStringLiteral("MeasValue5")},
               {nextSlot(MeasurementSchema::kMonthlyTypeId), 7, day, kWh, kWh});
    }

    void execute(const QString& sql) { ASSERT_EQ(writer.Execute(sql), 1) << writer.LastError().toStdString(); }
};

} // namespace

TEST(WholeDayReads, AgreeWithReadsPerSlotOnHostileRows)
{
    HostileRows f;
    ExpectBothWaysAgree(*f.config, 7);
}

// Only finite numbers stored as numbers are readings, and rows of one time
// come in the order they were added (their IndexID), with or without the
// index on MeasTime.
TEST(WholeDayReads, OnlyFiniteNumbersStoredAsNumbersAreReadingsEitherWay)
{
    HostileRows f;
    const QDate day = kDay.addDays(1);
    struct Row {
        int minute;
        QVariant current;
        QVariant energy;
    };
    const Row rows[] = {
        {0, QStringLiteral("12abc"), 50.0},
        {0, QVariant(qlonglong(3)), 60.0},
        {10, QByteArray("12"), QStringLiteral("70 kWh")},
        {20, 2.5, std::numeric_limits<double>::infinity()},
        {30, QString(), 80.0},
        {30, -std::numeric_limits<double>::infinity(), QByteArray("90")},
        {40, QVariant(), QStringLiteral("81abc")},
    };
    for (const Row& r : rows)
        f.insert(MeasurementSchema::DailyTableName(8),
                 {QStringLiteral("IndexID"), QStringLiteral("MeasTime"), QStringLiteral("MeasValue2"),
                  QStringLiteral("MeasValue3")},
                 {f.nextSlot(8), At(day, r.minute), r.energy, r.current});
    for (const bool indexed : {true, false}) {
        if (!indexed)
            f.execute(QStringLiteral("DROP INDEX Daily8_MeasTime"));
        for (const auto reads : {CGraphQueries::Reads::PerSlot, CGraphQueries::Reads::WholeDays}) {
            const CGraphQueries queries(f.config->m_pDatabase.get(), reads);
            const int current[] = {3};
            const auto averages = queries.Averages(8, current, At(day, 0), At(day, 40));
            ASSERT_TRUE(averages.has_value()) << indexed;
            EXPECT_EQ(averages->front(), (3 + 2.5) / 2) << indexed;
            EXPECT_EQ(queries.FirstValue(8, 2, At(day, 0), At(day, 40)), 50.0) << indexed;
            EXPECT_EQ(queries.LastValue(8, 2, At(day, 0), At(day, 40)), 80.0) << indexed;
            EXPECT_EQ(queries.FirstValueFrom(8, 2, At(day, 10)), 80.0) << indexed;
            EXPECT_FALSE(queries.Averages(8, current, At(day, 30), At(day, 40)).has_value()) << indexed;
        }
    }
}

// A Daily row's time reads only in the recorder's form: the database sorts
// a date alone, or a time without its seconds, before the day's first
// second, so such a row would lie in one day for the queries and in
// another for the counter's walk. It is no reading of the counter either
// way of reading, and a day's use goes across it.
TEST(WholeDayReads, ADailyRowWhoseTimeIsNotTheRecordersFormIsNoReading)
{
    HostileRows f;
    const QDate day = kDay.addDays(1);
    const QString cutShort = At(day, 60).left(16);
    const QString readings[][2] = {
        {At(day, 0), QStringLiteral("100")},    {MeasTime::FromDate(day), QStringLiteral("5000")},
        {cutShort, QStringLiteral("6000")},      {At(day, 120), QStringLiteral("102")},
    };
    for (const auto& [time, energy] : readings)
        f.insert(MeasurementSchema::DailyTableName(8), {QStringLiteral("IndexID"), QStringLiteral("MeasTime"),
                                                         QStringLiteral("MeasValue2")},
                 {f.nextSlot(8), time, energy.toDouble()});
    const CCounterRule rule = CCounterRule::ForTerminal(StationType::QZ6C, GraphItem::ActiveEnergy);
    for (const auto reads : {CGraphQueries::Reads::PerSlot, CGraphQueries::Reads::WholeDays}) {
        const CGraphQueries queries(f.config->m_pDatabase.get(), reads);
        const CCounterRule::Range range = CCounterReads(queries, rule, 8, 2, 1).DayRange(day);
        std::vector<double> values;
        for (const CounterReading& r : range.Readings())
            values.push_back(r.value);
        EXPECT_EQ(values, (std::vector<double>{100, 102}));
        EXPECT_EQ(rule.IncreaseOver(range), 2.0);
    }
}

// The Daily table begins at its first reading, not at a row before it that
// holds none (a value above the counter's top, a time that does not read),
// so the Monthly day before it still stands in. And a MeasTime that is no
// text is no time: the database sorts it after every text time, so a month
// would be closed by a row whose bytes read as a time within it. Either way
// the month's walk gives each day what the day read alone gives.
TEST(WholeDayReads, TheDailyTableBeginsAtItsFirstReadingAndATimeThatIsNoTextIsNone)
{
    const QDate before = kDay.addDays(-1);
    struct Case {
        const char* what;
        QVariant time;
        double kWh;
        QDate day;
        double use;
    };
    const Case cases[] = {
        {"a value above the top first", At(before, 720), 2e7, before, 50},
        {"a time that does not read first", QString(), 5, before, 50},
        {"a blob time within the month", At(kDay.addDays(1), 270).toUtf8(), 170, kDay.addDays(1), kMissingValue},
    };
    const CCounterRule rule = CCounterRule::ForTerminal(StationType::QZ6C, GraphItem::ActiveEnergy);
    for (const Case& c : cases) {
        GraphDatabaseFixture f;
        f.monthly(8, MeasTime::FromDate(before), {{1, 100}});
        f.insert(MeasurementSchema::DailyTableName(8),
                 {QStringLiteral("IndexID"), QStringLiteral("MeasTime"), QStringLiteral("MeasValue2")},
                 {f.nextSlot(8), c.time, c.kWh});
        f.energy(8, At(kDay, 240), 150);
        f.energy(8, At(kDay, 300), 160);
        for (const auto reads : {CGraphQueries::Reads::PerSlot, CGraphQueries::Reads::WholeDays}) {
            const CGraphQueries queries(f.config->m_pDatabase.get(), reads);
            const CCounterReads counter(queries, rule, 8, 2, 1);
            const std::vector<double> walked =
                rule.IncreasesByDay(counter.DaysRange(before, kDay.addDays(2)), WallClockSeconds(before), 4);
            for (qint64 d = 0; d < 4; ++d)
                EXPECT_EQ(walked[size_t(d)], rule.IncreaseOver(counter.DayRange(before.addDays(d))))
                    << c.what << ", day " << d;
            EXPECT_EQ(walked[size_t(before.daysTo(c.day))], c.use) << c.what;
        }
    }
}

// A month that holds a whole ring reads the ring's rows without the MeasTime
// index and puts them in time order, as the query by MeasTime does: where
// the ring wrapped, and rows of one time in the order they were written.
// Once a row of the range holds a MeasTime of another form, whose place
// only the database's order tells, the rows are read by MeasTime.
TEST(WholeDayReads, AMonthThatHoldsTheWholeRingReadsItsRowsInTimeOrder)
{
    GraphDatabaseFixture f;
    constexpr int kRows = 200;
    constexpr int kWrappedAt = 70;  // the ring's slot 1 holds its 70th reading
    const QString table = MeasurementSchema::DailyTableName(5);
    const auto write = [&](int slot, const QString& time, double kWh) {
        f.insert(table, {QStringLiteral("IndexID"), QStringLiteral("MeasTime"), QStringLiteral("MeasValue2")},
                 {slot, time, kWh});
    };
    for (int k = 0; k < kRows; ++k) {
        const int reading = (k + kWrappedAt) % kRows;
        write(k + 1, At(kDay, 13 * reading), 100 + reading);
    }
    const auto inTimeOrder = [&] {
        std::vector<CounterReading> readings;
        const RecordsetPtr rows = f.writer.OpenForwardOnly(
            QStringLiteral("SELECT MeasTime, MeasValue2 FROM %1 ORDER BY MeasTime, rowid").arg(table));
        for (; rows && !rows->IsEOF(); rows->MoveNext())
            readings.push_back({WallClockSeconds(rows->GetText(0).toUtf8()), rows->GetDouble(1)});
        f.writer.CloseRecordset();
        return readings;
    };
    const auto readMonth = [&] {
        const CGraphQueries queries(f.config->m_pDatabase.get());
        bool endHasRow = true;
        const std::vector<CounterReading> readings = queries.CounterReadings(
            5, 2, DailyTimeText(kDay, 0), DayEndText(kDay.addDays(30)), &endHasRow);
        EXPECT_FALSE(endHasRow);
        return readings;
    };
    const auto expectSame = [](const std::vector<CounterReading>& read, const std::vector<CounterReading>& expected,
                               const char* what) {
        ASSERT_EQ(read.size(), expected.size()) << what;
        for (size_t k = 0; k < read.size(); ++k) {
            EXPECT_TRUE(read[k].time == expected[k].time || (std::isnan(read[k].time) && std::isnan(expected[k].time)))
                << what << " [" << k << "]";
            EXPECT_EQ(read[k].value, expected[k].value) << what << " [" << k << "]";
        }
    };
    expectSame(readMonth(), inTimeOrder(), "the ring");
    write(kRows + 1, At(kDay, 13 * 5), 999.5);  // the time of the 5th reading once more, written later
    expectSame(readMonth(), inTimeOrder(), "the ring and a row of a time it holds");
    write(kRows + 2, At(kDay, 100) + QStringLiteral("x"), 5000.0);
    expectSame(readMonth(), inTimeOrder(), "the ring and a row of another form");
}
