#include "GraphDatabaseFixture.h"

#include "graphs/data/GraphCodes.h"
#include "model/CodeSpaces.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

namespace {

void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << what << " [" << i << "]";
}

// Station 5 (QZ6C) with Monthly rows for 30 April and 1, 2, 4, 5 May.
struct MonthlyFixture : GraphDatabaseFixture
{
    MonthlyFixture()
    {
        const std::pair<const char*, double> days[] = {
            {"2024-04-30", 100}, {"2024-05-01", 110}, {"2024-05-02", 125}, {"2024-05-04", 140}, {"2024-05-05", 140}};
        for (const auto& [day, kWh] : days)
            monthly(5, QString::fromLatin1(day), {{1, kWh}});
    }
    EnergySeries series(bool fill)
    {
        return config->GetMonthlyData(false, 5, QDate(2024, 5, 1), QDate(2024, 5, 5), fill, GraphItem::ActiveEnergy, 0,
                                      0);
    }
};

// A time zone for the length of a test.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

} // namespace

// The recorder closes a day's row with the first record after the day: 3 May
// has no row, so 2 May's closes on 4 May, and 4 May runs from it to its own.
TEST(MonthlySeries, ADayRunsFromTheRowBeforeItToItsOwn)
{
    MonthlyFixture f;
    const EnergySeries raw = f.series(false);
    ExpectValues(raw.values, {10, 15, -1, 15, 0}, "raw");
    ExpectValues(raw.cumulative, {10, 25, 25, 40, 40}, "cumulative");
    ExpectValues(f.series(true).values, {10, 15, 7.5, 7.5, 0}, "filled");
}

// Where the Daily table holds a day, the day is its readings from midnight
// to the first reading of the next day, as its slots are; the Monthly rows
// stand in before the Daily table's oldest reading.
TEST(MonthlySeries, ADayTheDailyTableHoldsIsItsReadingsFromMidnightToMidnight)
{
    MonthlyFixture f;
    f.energy(5, QStringLiteral("2024-05-04 00:00:00"), 125);
    f.energy(5, QStringLiteral("2024-05-04 12:00:00"), 132);
    f.energy(5, QStringLiteral("2024-05-04 23:58:00"), 139);
    f.energy(5, QStringLiteral("2024-05-05 00:00:00"), 140);
    ExpectValues(f.series(false).values, {10, 15, -1, 15, 0}, "4 May from Daily5");
}

// 5 May repeats 4 May's reading and its Daily rows are gone from the ring:
// the counter stood still, which is 0, not "no data".
TEST(MonthlySeries, ADayWhoseCounterStoodStillIsZeroEvenWhenItsDailyRowsAreGone)
{
    MonthlyFixture f;
    EXPECT_EQ(f.series(false).values.back(), 0.0);
}

TEST(MonthlySeries, TheDayCountIsCalendarDaysEvenAcrossADaylightSavingChange)
{
    MonthlyFixture f;
    const auto days = [&](QDate first, QDate last) {
        return f.config->GetMonthlyData(false, 5, first, last, false, 0, 0, 0).values.size();
    };
    EXPECT_EQ(days(QDate(2024, 4, 1), QDate(2024, 4, 30)), 30u);
    EXPECT_EQ(days(QDate(2024, 5, 2), QDate(2024, 5, 1)), 0u);
    ScopedTimeZone berlin("Europe/Berlin");
    EXPECT_EQ(days(QDate(2024, 3, 1), QDate(2024, 3, 31)), 31u);
    EXPECT_EQ(days(QDate(2024, 10, 1), QDate(2024, 10, 31)), 31u);
}

TEST(MonthlySeries, AnalogAndPulseUnitsReadTheirOwnMonthlyColumns)
{
    GraphDatabaseFixture f;
    f.terminal(207).m_type = StationType::QZ5P;
    f.terminal(307).m_type = StationType::QZ5P;
    f.app.m_stationTable[307].channelScale = {0.1, 1.0};
    f.monthly(207, QStringLiteral("2024-05-01"), {{1, -2.5}, {3, 7.0}});
    // Five days of about 20 counts a day before channel 1 wraps.
    for (int day = 25; day <= 30; ++day)
        f.monthly(307, QStringLiteral("2024-04-%1").arg(day), {{5, 100.0 - 2 * (30 - day)}, {6, 999990.0 - 20 * (30 - day)}});
    f.monthly(307, QStringLiteral("2024-05-01"), {{5, 150}, {6, 10}});
    const QDate day(2024, 5, 1);
    const EnergySeries analog =
        f.config->GetMonthlyData(false, 207, day, day, false, GraphItem::DigitalValue, UnitKind::Analog, 0);
    ExpectValues(analog.values, {-2.5}, "analog CH0");
    ExpectValues(analog.cumulative, {0}, "analog cumulative");
    ExpectValues(f.config->GetMonthlyData(false, 207, day, day, false, 10, UnitKind::Analog, 1).values, {7.0},
                 "analog CH1");
    ExpectValues(f.config->GetMonthlyData(false, 307, day, day, false, 11, UnitKind::Pulse, 0).values, {5.0},
                 "pulse CH0 x 0.1");
    ExpectValues(f.config->GetMonthlyData(false, 307, day, day, false, 11, UnitKind::Pulse, 1).values, {19.0},
                 "pulse CH1 wraps");
}

// Slots on the wall clock: the day of the spring change keeps 48 half
// hours, and the hour that does not exist simply has no rows.
TEST(DailySeries, SlotsFollowTheWallClockOnTheDayOfADaylightSavingChange)
{
    ScopedTimeZone berlin("Europe/Berlin");
    GraphDatabaseFixture f;
    f.energy(5, QStringLiteral("2024-03-31 01:30:00"), 10);
    f.energy(5, QStringLiteral("2024-03-31 03:00:00"), 11);
    f.energy(5, QStringLiteral("2024-03-31 03:30:00"), 13);
    f.energy(5, QStringLiteral("2024-03-31 23:30:00"), 20);
    f.energy(5, QStringLiteral("2024-04-01 00:00:00"), 21);
    const EnergySeries s =
        f.config->GetDailyData(false, 5, QDate(2024, 3, 31), TimeUnit::HalfHour, false, GraphItem::ActiveEnergy, 0, 0);
    ASSERT_EQ(s.values.size(), 48u);
    EXPECT_EQ(s.values[3], 1.0);   // 01:30-02:00, to the 03:00 reading
    EXPECT_EQ(s.values[4], -1.0);  // 02:00-02:30 does not exist
    EXPECT_EQ(s.values[5], 0.0);   // 02:30-03:00 ends with the 03:00 reading
    EXPECT_EQ(s.values[6], 2.0);   // 03:00-03:30
    EXPECT_EQ(s.values[47], 1.0);  // 23:30-24:00, to the next day's first reading
}

namespace {

// Group 3 (index 2): station 5 (QZ6C), station 7 (QZ5P: unit 1 a power unit,
// unit 2 an analog unit whose MeasValue2 is its divisor, unit 3 a pulse
// unit) and station 8 without rows. Station 9 belongs to another group.
struct GroupFixture : GraphDatabaseFixture
{
    GroupFixture()
    {
        for (int s : {5, 7, 8})
            terminal(s).m_group = 2;
        terminal(9).m_group = 3;
        terminal(7).m_type = StationType::QZ5P;
        StationRecord& qz5p = app.m_stationTable[7];
        qz5p.unitKind[1] = UnitKind::PowerE;
        qz5p.unitKind[2] = UnitKind::Analog;
        qz5p.unitKind[3] = UnitKind::Pulse;
        const std::pair<int, std::pair<double, double>> rows[] = {
            {5, {100, 101}}, {7, {0, 0.5}}, {107, {50, 52}}, {207, {10, 100}}, {307, {1, 500}}, {9, {0, 40}}};
        for (const auto& [n, kWh] : rows) {
            energy(n, QStringLiteral("2024-05-01 10:00:00"), kWh.first);
            energy(n, QStringLiteral("2024-05-01 10:30:00"), kWh.second);
            monthly(n, QStringLiteral("2024-04-30"), {{1, kWh.first}});
            monthly(n, QStringLiteral("2024-05-01"), {{1, kWh.second}});
        }
    }
};

} // namespace

// The group's bar and its stacked members are drawn on one chart: both
// count a QZ5P's power units, neither counts the columns of input units.
TEST(GroupSeries, TheGroupTotalIsTheSumOfItsMembersPowerUnitsIncluded)
{
    GroupFixture f;
    const QDate day(2024, 5, 1);
    const EnergySeries daily = f.config->GetDailyData(true, 3, day, TimeUnit::HalfHour, false, 0, 0, 0);
    EXPECT_DOUBLE_EQ(daily.values[20], 1 + 0.5 + 2);
    EXPECT_DOUBLE_EQ(daily.values[19], 0.0);
    EXPECT_DOUBLE_EQ(daily.values[0], -1.0);

    const auto members = f.config->GetGroupDailyMembers(3, day, TimeUnit::HalfHour, false);
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].station, 5);
    EXPECT_EQ(members[1].station, 7);
    EXPECT_EQ(members[2].station, 8);
    EXPECT_DOUBLE_EQ(members[0].values[20], 1.0);
    EXPECT_DOUBLE_EQ(members[1].values[20], 2.5);
    EXPECT_DOUBLE_EQ(members[2].values[20], -1.0);
    for (size_t i = 0; i < daily.values.size(); ++i) {
        double stacked = -1;
        for (const auto& m : members)
            if (m.values[i] >= 0)
                stacked = (stacked < 0 ? 0 : stacked) + m.values[i];
        EXPECT_DOUBLE_EQ(stacked, daily.values[i]) << "slot " << i;
    }

    const EnergySeries month = f.config->GetMonthlyData(true, 3, day, day, false, 0, 0, 0);
    ExpectValues(month.values, {3.5}, "monthly");
    const auto monthMembers = f.config->GetGroupMonthlyMembers(3, day, day, false);
    ASSERT_EQ(monthMembers.size(), 3u);
    EXPECT_DOUBLE_EQ(monthMembers[1].values[0], 2.5);
}

TEST(GroupSeries, AGroupWithoutMembersHasNoValues)
{
    GroupFixture f;
    const QDate day(2024, 5, 1);
    const auto series = [&](bool fill) { return f.config->GetDailyData(true, 16, day, 1, fill, 0, 0, 0).values; };
    ExpectValues(series(false), std::vector<double>(24, -1), "raw");
    ExpectValues(series(true), std::vector<double>(24, 0), "filled");
    EXPECT_TRUE(f.config->GetGroupDailyMembers(16, day, 1, false).empty());
}

TEST(DateSpans, TheFirstAndLastDaysOfATableOrNoneForAnEmptyOne)
{
    GroupFixture f;
    EXPECT_EQ(f.config->GetMonthlyDateSpan().first, QDate(2024, 4, 30));
    EXPECT_EQ(f.config->GetMonthlyDateSpan().last, QDate(2024, 5, 1));
    f.energy(5, QStringLiteral("2024-05-03 00:10:00"), 102);
    EXPECT_EQ(f.config->GetDailyDateSpan(5).first, QDate(2024, 5, 1));
    EXPECT_EQ(f.config->GetDailyDateSpan(5).last, QDate(2024, 5, 3));
    EXPECT_TRUE(f.config->GetDailyDateSpan(8).isEmpty());
    EXPECT_TRUE(f.config->GetDailyDateSpan(100).isEmpty());
}
