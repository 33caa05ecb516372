/*
 * Puts meter readings into a temporary copy of the measurement database and checks the day series
 * that GetDailyData makes of them. Rows go in through the fixture's writer connection and are read
 * back through the graph store's own connection. Counters become increases per slot with a running
 * total beside them, while analog readings become averages. Slots without data hold a marker, -1
 * or kMissingAnalog, unless gap filling replaces it. The later tests cover counter wraps, channel
 * scales, items a terminal lacks, and databases that are closed or absent.
 */
#include "GraphDatabaseFixture.h"

#include "graphs/data/GraphCodes.h"
#include "model/CodeSpaces.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QDate kDay(2024, 5, 1);

QString At(const char* time)
{
    return QStringLiteral("2024-05-01 ") + QString::fromLatin1(time);
}

// The expected list is sparse: a slot it doesn't name must hold the elsewhere value, so an empty
// list checks the whole series against that one number.
void ExpectSeries(const std::vector<double>& actual, const std::vector<std::pair<int, double>>& expected,
                  double elsewhere, const char* what)
{
    std::vector<double> want(actual.size(), elsewhere);
    for (const auto& [slot, value] : expected)
        want[static_cast<size_t>(slot)] = value;
    ASSERT_EQ(actual.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(actual[i], want[i], 1e-9) << what << " slot " << i;
}

// Station 5 (QZ6C) read from 10:00 to 10:40 every 10 minutes.
struct DailyFixture : GraphDatabaseFixture
{
    DailyFixture()
    {
        const std::pair<const char*, double> readings[] = {
            {"10:00:00", 100.0}, {"10:10:00", 101.0}, {"10:20:00", 102.0}, {"10:30:00", 103.5}, {"10:40:00", 104.0}};
        // Columns 15 and 16 hold half and double the active energy, so the reactive and apparent
        // increases must be half and double as well: 3.5 in slot 20 becomes 1.75 and 7.0.
        for (const auto& [time, kWh] : readings)
            daily(5, At(time), {{2, kWh}, {15, kWh / 2}, {16, kWh * 2}});
    }
    EnergySeries series(int timeUnit, bool fill, int item = GraphItem::ActiveEnergy)
    {
        return config->GetDailyData(false, 5, kDay, timeUnit, fill, item, 0, 0);
    }
};

} // namespace

TEST(DailySeries, ASlotRunsFromItsFirstReadingToTheFirstReadingAtOrAfterItsEnd)
{
    DailyFixture f;
    // Slot 20 runs from 100.0 at 10:00 to 103.5 at 10:30, which gives 3.5. Slot 21 starts at that
    // same 10:30 reading and has nothing at or after 11:00, so it ends at the last reading: 104.0
    // - 103.5 = 0.5.
    const EnergySeries halfHours = f.series(TimeUnit::HalfHour, false);
    // The reading at 10:00 is the end of slot 19 as well: it has a reading
    // and no increase.
    ExpectSeries(halfHours.values, {{19, 0.0}, {20, 3.5}, {21, 0.5}}, -1, "half hours");
    // The running total is 0 before the first reading, not a marker, and keeps its last sum of 3.5
    // + 0.5 to the end of the day.
    EXPECT_DOUBLE_EQ(halfHours.cumulative[0], 0.0);
    EXPECT_DOUBLE_EQ(halfHours.cumulative[20], 3.5);
    EXPECT_DOUBLE_EQ(halfHours.cumulative[47], 4.0);

    ExpectSeries(f.series(TimeUnit::Hour, false).values, {{9, 0.0}, {10, 4.0}}, -1, "hours");
    ExpectSeries(f.series(TimeUnit::HalfHour, false, GraphItem::ReactiveEnergy).values,
                 {{19, 0.0}, {20, 1.75}, {21, 0.25}}, -1, "reactive");
    ExpectSeries(f.series(TimeUnit::HalfHour, false, GraphItem::ApparentEnergy).values,
                 {{19, 0.0}, {20, 7.0}, {21, 1.0}}, -1, "apparent");
    // A time unit of 2 gives an empty series, not one full of markers, so callers can't index the
    // result without checking its size.
    EXPECT_TRUE(f.series(2, false).values.empty());
}

TEST(DailySeries, GapFillSpreadsAnIncreaseOverTheEmptySlotsBeforeIt)
{
    GraphDatabaseFixture f;
    f.energy(5, At("00:10:00"), 10.0);
    f.energy(5, At("00:20:00"), 11.0);
    f.energy(5, At("01:40:00"), 13.0);
    f.energy(5, At("01:50:00"), 16.0);
    const auto series = [&](bool fill) {
        return f.config->GetDailyData(false, 5, kDay, TimeUnit::HalfHour, fill, GraphItem::ActiveEnergy, 0, 0);
    };
    // Slot 0 starts at 10.0 and ends at the first reading from 00:30 on, which is 13.0 at 01:40,
    // so the raw 3.0 already spans the gap. Slot 3 adds 16.0 - 13.0.
    ExpectSeries(series(false).values, {{0, 3.0}, {3, 3.0}}, -1, "raw");
    const EnergySeries filled = series(true);
    // The 3.0 of slot 3 is shared by the empty slots 1 and 2 and slot 3 itself, 1.0 each. Slots
    // after the last reading have no later increase to share and become 0. The total stays 6.0,
    // since sharing only moves energy between slots.
    ExpectSeries(filled.values, {{0, 3.0}, {1, 1.0}, {2, 1.0}, {3, 1.0}}, 0, "filled");
    EXPECT_NEAR(filled.cumulative[47], 6.0, 1e-9);
}

// A wrap counts when the use around it could have made it: each counter
// rises steadily for the hour before, every ten minutes.
TEST(DailySeries, CountersThatWrapAddTheirLargestValueAndCountsTheirScale)
{
    GraphDatabaseFixture f;
    const auto hourBefore = [&](int n, int column, double last, double perStep) {
        const char* times[] = {"08:00:00", "08:10:00", "08:20:00", "08:30:00", "08:40:00", "08:50:00"};
        // Ends one step short of the last value, which the caller adds at 09:00. For station 5
        // that is 999942 at 08:00 up to 999982 at 08:50, then 999990.
        for (int k = 0; k < 6; ++k)
            f.daily(n, At(times[k]), {{column, last - perStep * (6 - k)}});
    };
    f.app.m_stationTable[5].pulseScale = 0.5;
    hourBefore(5, 10, 999990, 8);
    f.daily(5, At("09:00:00"), {{10, 999990}});
    f.daily(5, At("09:30:00"), {{10, 15}});
    f.terminal(6).m_type = StationType::QZ6D;
    hourBefore(6, 2, 99999.0, 0.5);
    f.energy(6, At("09:00:00"), 99999.0);
    f.energy(6, At("09:30:00"), 0.5);
    hourBefore(7, 2, 9999999.00, 0.5);
    f.energy(7, At("09:00:00"), 9999999.00);
    f.energy(7, At("09:30:00"), 0.99);

    const auto slot18 = [&](int n, int item) {
        return f.config->GetDailyData(false, n, kDay, TimeUnit::HalfHour, false, item, 0, 0).values[18];
    };
    // The wrapped step is the new reading minus the old plus the counter's largest value. Station
    // 5: 15 - 999990 + 999999 = 24 counts, halved by the pulse scale. Station 6: 0.5 - 99999.0 +
    // 99999.9 = 1.4. Station 7: 0.99 - 9999999.00 + 9999999.99 = 1.98.
    EXPECT_NEAR(slot18(5, GraphItem::CountValue), 24 * 0.5, 1e-9);
    EXPECT_NEAR(slot18(6, GraphItem::ActiveEnergy), 1.4, 1e-6);
    EXPECT_NEAR(slot18(7, GraphItem::ActiveEnergy), 1.98, 1e-6);
}

TEST(DailySeries, WithoutATableOrAConnectionEverySlotIsMissing)
{
    GraphDatabaseFixture f;
    f.energy(7, At("09:00:00"), 1.0);
    f.energy(7, At("09:30:00"), 2.0);
    ASSERT_EQ(f.writer.Execute(QStringLiteral("DROP TABLE Daily7")), 1);
    ExpectSeries(f.config->GetDailyData(false, 7, kDay, TimeUnit::HalfHour, false, 0, 0, 0).values, {}, -1, "dropped");
    // With fill on, the markers turn to 0 even though no table was read, because no later increase
    // exists to spread. A filled series therefore can't show that data was missing.
    ExpectSeries(f.config->GetDailyData(false, 7, kDay, TimeUnit::HalfHour, true, 0, 0, 0).values, {}, 0, "filled");

    // Station 8 has a row, so its markers come from the closed connection and not from an empty
    // table.
    f.energy(8, At("09:00:00"), 1.0);
    f.config->CloseDatabase();
    ExpectSeries(f.config->GetDailyData(false, 8, kDay, TimeUnit::Hour, false, 0, 0, 0).values, {}, -1, "closed");
    EXPECT_TRUE(f.config->GetDailyDateSpan(8).isEmpty());
}

TEST(DailySeries, ItemsATerminalDoesNotHaveGiveMarkersInEverySlot)
{
    GraphDatabaseFixture f;
    struct Case { int number; int item; int unitKind; double marker; };
    // The marker is kMissingAnalog when the item is the digital value or the unit is analog, and
    // kMissingValue otherwise. Fill is on for these calls, yet the markers stay: an item the
    // terminal lacks is not turned into zeros.
    const Case cases[] = {
        {5, GraphItem::DigitalValue, 0, kMissingAnalog},
        {5, 3, 0, kMissingValue},
        {105, GraphItem::CountValue, UnitKind::PowerB, kMissingValue},
        {205, GraphItem::ActiveEnergy, UnitKind::Analog, kMissingAnalog},
        {305, GraphItem::DigitalValue, UnitKind::Pulse, kMissingAnalog},
        {305, GraphItem::ActiveEnergy, UnitKind::Pulse, kMissingValue},
    };
    for (const Case& c : cases) {
        const EnergySeries s = f.config->GetDailyData(false, c.number, kDay, TimeUnit::Hour, true, c.item, c.unitKind, 0);
        ExpectSeries(s.values, {}, c.marker, "values");
        ExpectSeries(s.cumulative, {}, c.marker, "cumulative");
    }
}

// An average stands for its slot: a gap before it takes it whole, where a
// counter increase is shared out.
TEST(DailySeries, AnalogUnitsAverageTheirDigitalValuesAndCarryThemIntoGaps)
{
    GraphDatabaseFixture f;
    f.daily(205, At("03:10:00"), {{1, -3.0}, {3, 30.0}});
    f.daily(205, At("03:40:00"), {{1, -4.0}, {3, 40.0}});
    f.daily(205, At("05:20:00"), {{1, 30.0}, {3, 50.0}});
    const auto digital = [&](bool fill, int channel) {
        return f.config->GetDailyData(false, 205, kDay, TimeUnit::Hour, fill, GraphItem::DigitalValue, UnitKind::Analog,
                                      channel);
    };
    const EnergySeries raw = digital(false, 0);
    // Channel 0 reads column 1 and channel 1 column 3. Slot 3 averages -3.0 and -4.0 to -3.5, so a
    // negative number is a real value here and only kMissingAnalog means no data.
    ExpectSeries(raw.values, {{3, -3.5}, {5, 30.0}}, kMissingAnalog, "channel 0");
    ExpectSeries(raw.cumulative, {}, kMissingAnalog, "no running total of averages");
    ExpectSeries(digital(false, 1).values, {{3, 35.0}, {5, 50.0}}, kMissingAnalog, "channel 1");
    ExpectSeries(digital(true, 0).values, {{0, -3.5}, {1, -3.5}, {2, -3.5}, {3, -3.5}, {4, 30}, {5, 30}},
                 kMissingAnalog, "filled: 30, not 15 each");
}

TEST(DailySeries, PulseUnitsCountEachChannelWithItsScale)
{
    GraphDatabaseFixture f;
    f.terminal(305).m_type = StationType::QZ5P;
    f.app.m_stationTable[305].channelScale = {2.0, 0.0};
    // An hour of steady counts every ten minutes, then an hour's step.
    const char* times[] = {"00:00:00", "00:10:00", "00:20:00", "00:30:00", "00:40:00", "00:50:00", "01:00:00"};
    for (int k = 0; k < 7; ++k)
        f.daily(305, At(times[k]), {{10, 4.0 + k}, {15, 999992.0 + k}});
    // Channel 0 goes from 10 to 15, which is 5 counts times 2. Channel 1 goes from 999998 to 3 and
    // wraps: 3 - 999998 + 999999 = 4, with its scale of 0 taken as 1.
    f.daily(305, At("02:00:00"), {{10, 15}, {15, 3}});
    const auto count = [&](int channel) {
        return f.config->GetDailyData(false, 305, kDay, TimeUnit::Hour, false, GraphItem::CountValue, UnitKind::Pulse,
                                      channel).values;
    };
    ExpectSeries(count(0), {{0, 12.0}, {1, 10.0}, {2, 0.0}}, -1, "channel 0, scale 2");
    ExpectSeries(count(1), {{0, 6.0}, {1, 4.0}, {2, 0.0}}, -1, "channel 1 wraps, a scale of 0 counts as 1");
}

TEST(DailySeries, ADatabaseThatAppearsLaterIsReadOnceItIsThere)
{
    // The settings fixture alone makes no database file, so the first open has to fail.
    GraphSettingsFixture f;
    EXPECT_EQ(f.config->OpenDatabase(), 0);
    EXPECT_EQ(f.config->GetDailyData(false, 5, kDay, TimeUnit::Hour, false, 0, 0, 0).values[10], -1.0);

    QDir().mkpath(f.folder.file(QStringLiteral("db")));
    ASSERT_TRUE(QFile::copy(GraphDatabaseFixture::TemplatePath(), f.folder.file(QStringLiteral("db/Ordova.mdb"))));
    CAdoConnection writer;
    ASSERT_EQ(writer.Open(LogConnectionString(f.workFolder())), 1);
    // Execute gives 1 for two inserted rows, so its result tells success and is not a row count.
    ASSERT_EQ(writer.Execute(QStringLiteral("INSERT INTO Daily5 (IndexID, MeasTime, MeasValue2) VALUES "
                                            "(1, '2024-05-01 10:10:00', 1.0), (2, '2024-05-01 10:50:00', 3.0)")),
              1);
    // No OpenDatabase call comes before this read: GetDailyData connects by itself once the file
    // exists. After the CloseDatabase below, a read no longer does so and gives markers again.
    EXPECT_EQ(f.config->GetDailyData(false, 5, kDay, TimeUnit::Hour, false, 0, 0, 0).values[10], 2.0);

    f.config->CloseDatabase();
    EXPECT_EQ(f.config->GetDailyData(false, 5, kDay, TimeUnit::Hour, false, 0, 0, 0).values[10], -1.0);
}
