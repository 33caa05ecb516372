#include "GraphDatabaseFixture.h"

#include "graphs/data/GraphCodes.h"
#include "graphs/data/UnitKinds.h"
#include "graphs/menu/CAlarmCheck.h"
#include "graphs/menu/CConfigAlarmReadings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace {

QDateTime At(const char* time)
{
    return QDateTime(QDate(2024, 5, 1), QTime::fromString(QString::fromLatin1(time), QStringLiteral("HH:mm:ss")));
}

QString Text(const char* time)
{
    return QStringLiteral("2024-05-01 ") + QString::fromLatin1(time);
}

struct DemandFixture : GraphDatabaseFixture
{
    DemandSeries demand(const char* nowTime, int terminal = 5)
    {
        now = At(nowTime);
        return config->GetStationDemand(terminal);
    }
};

} // namespace

TEST(DemandSeries, TheWindowIsTheHalfHourOfNowOrTheOneBeforeWhileItHasNoReading)
{
    DemandFixture f;
    for (const char* t : {"09:35:00", "09:50:00", "10:00:00", "10:10:00"})
        f.energy(5, Text(t), 100);
    struct Case { const char* now; const char* start; };
    const Case cases[] = {
        {"10:00:20", "09:30:00"},  // minute 0 shows the half hour just ended
        {"10:17:00", "10:00:00"},  // the 10:10 reading is in it
        {"10:45:00", "10:00:00"},  // nothing since 10:30: the window before
        {"09:59:00", "09:30:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.demand(c.now).windowStart, At(c.start)) << c.now;
    EXPECT_EQ(f.demand("10:17:00").windowEnd, At("10:30:00"));
    EXPECT_EQ(f.demand("10:17:00").forecastTime, At("10:30:00"));
}

TEST(DemandSeries, AWindowWhoseOnlyReadingIsAtItsStartShowsTheWindowBefore)
{
    DemandFixture f;
    f.energy(5, Text("09:45:00"), 100);
    f.energy(5, Text("10:00:00"), 101);
    EXPECT_EQ(f.demand("10:12:00").windowStart, At("09:30:00"));
    f.energy(5, Text("10:00:30"), 101);
    EXPECT_EQ(f.demand("10:12:00").windowStart, At("10:00:00"));
}

TEST(DemandSeries, ReadingsBuildTheMeasuredCurveAndTheLastRatePredictsTheEnd)
{
    DemandFixture f;
    f.energy(5, Text("10:00:00"), 1000.0);
    f.energy(5, Text("10:05:00"), 1001.0);
    f.energy(5, Text("10:10:00"), 1002.5);
    const DemandSeries d = f.demand("10:17:00");
    const double measured[] = {0, 0.4, 0.8, 1.2, 1.6, 2.0, 2.6, 3.2, 3.8, 4.4, 5.0};
    for (int i = 0; i <= 10; ++i)
        EXPECT_NEAR(d.measured[static_cast<size_t>(i)], measured[i], 1e-9) << i;
    for (int i = 11; i <= 30; ++i)
        EXPECT_EQ(d.measured[static_cast<size_t>(i)], -1.0) << i;
    for (int i = 0; i <= 9; ++i)
        EXPECT_EQ(d.predicted[static_cast<size_t>(i)], -1.0) << i;
    EXPECT_NEAR(d.predicted[10], 5.0, 1e-9);
    EXPECT_NEAR(d.predicted[30], 17.0, 1e-9);
    EXPECT_EQ(d.lastReading, At("10:10:00"));
    EXPECT_EQ(d.result, 31);
    f.now = At("10:17:00");
    EXPECT_NEAR(f.config->GetLatestDemand(false, 5), 17.0, 1e-9);
}

// Readings less than a minute apart: a QZ6C at 6 kWh an hour logged every
// ten seconds (its 0.01 kWh digits now and then), and a reading a minute
// that came a second early. Each minute shows the use up to it since the
// window's base reading (here the last before 10:01), and the forecast the
// rate of a minute, not of one rounded step.
TEST(DemandSeries, StepsShorterThanAMinuteAreTakenTogether)
{
    DemandFixture f;
    double value = 1000.0;
    for (int s = 0; s <= 300; s += 10) {
        const QTime time = QTime(10, 0).addSecs(s);
        f.energy(5, QStringLiteral("2024-05-01 ") + time.toString(QStringLiteral("HH:mm:ss")),
                 std::floor(value * 100 + 1e-6) / 100);
        value += 6.0 / 360;
    }
    const DemandSeries everyTenSeconds = f.demand("10:05:30");
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(everyTenSeconds.measured[static_cast<size_t>(i)], 2 * 0.1 * i, 0.021) << i;
    EXPECT_NEAR(everyTenSeconds.measured[5], 2 * 0.1 * (4 + 10.0 / 60), 0.021);
    EXPECT_NEAR(everyTenSeconds.predicted[30], everyTenSeconds.measured[5] + 2 * 0.1 * 25, 0.5);

    DemandFixture early;
    early.energy(5, Text("10:00:00"), 1000.0);
    early.energy(5, Text("10:02:00"), 1002.0);
    early.energy(5, Text("10:02:59"), 1003.0);
    early.energy(5, Text("10:04:00"), 1004.0);
    const DemandSeries d = early.demand("10:04:30");
    const double measured[] = {0, 2, 4, 6, 8};
    for (size_t i = 0; i < std::size(measured); ++i)
        EXPECT_NEAR(d.measured[i], measured[i], 1e-9) << i;
}

TEST(DemandSeries, ATableWithoutRowsMeasuresZeroUpToNowAndPredictsZero)
{
    DemandFixture f;
    const DemandSeries d = f.demand("10:17:30");
    EXPECT_EQ(d.windowStart, At("10:00:00"));
    for (int i = 0; i <= 17; ++i)
        EXPECT_EQ(d.measured[static_cast<size_t>(i)], 0.0) << i;
    EXPECT_EQ(d.measured[18], -1.0);
    EXPECT_EQ(d.predicted[16], -1.0);
    for (int i = 17; i <= 30; ++i)
        EXPECT_EQ(d.predicted[static_cast<size_t>(i)], 0.0) << i;
    EXPECT_EQ(d.result, 18);
    EXPECT_EQ(d.lastReading, At("10:17:30"));
    f.now = At("10:17:30");
    EXPECT_EQ(f.config->GetLatestDemand(false, 5), 0.0);
}

// The counter was cleared between 10:05 and 10:10. While the 0 is the
// newest reading it may as well be a false one: the window ends at 10:05
// and the forecast goes on from there at the rate measured. Once a reading
// rises from it, the pair across the clear adds nothing to the window, the
// readings after it go on from 0, and the forecast goes on at the rate of
// the last pair that measured use.
TEST(DemandSeries, AResetAddsNothingAndTheForecastKeepsTheRateOfTheLastPairThatMeasured)
{
    DemandFixture f;
    f.energy(5, Text("10:00:00"), 1000.0);
    f.energy(5, Text("10:05:00"), 1001.0);
    f.energy(5, Text("10:10:00"), 0.0);
    const DemandSeries justReset = f.demand("10:12:00");
    EXPECT_NEAR(justReset.measured[5], 2.0, 1e-9);
    EXPECT_EQ(justReset.measured[6], -1.0);
    EXPECT_NEAR(justReset.predicted[30], 2.0 + 25 * 0.4, 1e-9);

    f.energy(5, Text("10:15:00"), 0.5);
    const DemandSeries after = f.demand("10:17:00");
    EXPECT_NEAR(after.measured[15], 3.0, 1e-9);
    EXPECT_NEAR(after.predicted[30], 3.0 + 15 * 0.2, 1e-9);
}

// A QZ6C at 60 kW logged every minute answers false zeros at its newest
// readings, one to three of them, or for forty minutes from before the
// window began. They measure nothing: the demand goes on from the use
// measured before them (60 kW at 10:30, as without them), so a set value
// of 50 kW still raises the alarm and one of 70 kW still clears it, for
// the station and for its group. (The demand fell to 58, 36 and 34 kW with
// one, two and three of them, and two cleared the alarm.)
TEST(DemandSeries, FalseZerosAtTheNewestReadingsNeitherRaiseNorClearTheAlarm)
{
    for (const int zeros : {0, 1, 2, 3, 40}) {
        DemandFixture f;
        f.terminal(5).m_connected = 1;
        f.terminal(5).m_group = 0;
        f.terminal(5).m_demandWatch = 1;
        f.group(1).m_demandWatch = 1;
        f.config->m_logging = 1;
        const QTime last(10, 20);
        for (int minute = 80; minute >= 0; --minute) {
            const QTime time = last.addSecs(-60 * minute);
            f.energy(5, Text(qPrintable(time.toString(QStringLiteral("HH:mm:ss")))),
                     minute < zeros ? 0.0 : 1000.0 + 80 - minute);
        }
        f.now = At("10:20:30");
        EXPECT_NEAR(f.config->GetLatestDemand(false, 5), 60.0, 1e-6) << zeros << " false zeros";
        EXPECT_NEAR(f.config->GetLatestDemand(true, 1), 60.0, 1e-6) << zeros << " false zeros";
        const UnitKindTable unitKinds = UnitKindsOf(f.app);
        for (const double setValue : {50.0, 70.0}) {
            f.terminal(5).m_demandLimit = setValue;
            f.group(1).m_demandLimit = setValue;
            const CConfigAlarmReadings readings(*f.config);
            const AlarmDecisions decisions = CAlarmCheck(*f.config, readings, unitKinds).Decide(true, false);
            const AlarmAction expected = setValue < 60 ? AlarmAction::Raise : AlarmAction::Clear;
            EXPECT_EQ(decisions.demand[5], expected) << zeros << " false zeros, set value " << setValue;
            EXPECT_EQ(decisions.group[0], expected) << zeros << " false zeros, set value " << setValue;
        }
    }
}

// Minute-of-hour differences made a pair across a full hour (10:59 and
// 11:00) or a base reading from the previous hour lose their increase.
TEST(DemandSeries, APairOfReadingsAcrossAFullHourKeepsItsIncrease)
{
    DemandFixture f;
    f.energy(5, Text("10:58:00"), 1000.0);
    f.energy(5, Text("10:59:00"), 1000.5);
    f.energy(5, Text("11:00:00"), 1001.0);
    const DemandSeries acrossTheHour = f.demand("11:00:20");
    EXPECT_EQ(acrossTheHour.windowStart, At("10:30:00"));
    EXPECT_NEAR(acrossTheHour.measured[29], 1.0, 1e-9);
    EXPECT_NEAR(acrossTheHour.measured[30], 2.0, 1e-9);

    // Five-minute logging: the base reading at 09:55 lies before a window
    // that starts at the full hour; the window gets its share of the pair.
    f.energy(6, Text("09:55:00"), 100.0);
    f.energy(6, Text("10:05:00"), 101.0);
    const DemandSeries fromTheHourBefore = f.demand("10:07:00", 6);
    EXPECT_EQ(fromTheHourBefore.windowStart, At("10:00:00"));
    EXPECT_NEAR(fromTheHourBefore.measured[5], 1.0, 1e-9);
    EXPECT_NEAR(fromTheHourBefore.predicted[30], 1.0 + 25 * 0.2, 1e-9);
}

// Station 5 has logged into the new half hour, station 6 only at its very
// start, so station 6 alone would show 09:30-10:00. Summed minute by minute
// without aligning, the group would add 09:30's minutes to 10:00's.
TEST(DemandSeries, GroupMembersAreSummedInOneWindow)
{
    DemandFixture f;
    f.terminal(5).m_group = 0;
    f.terminal(6).m_group = 0;
    f.energy(5, Text("09:59:30"), 100.0);
    f.energy(5, Text("10:00:30"), 100.5);
    f.energy(5, Text("10:01:30"), 101.0);
    f.energy(6, Text("09:31:00"), 190.0);
    f.energy(6, Text("09:59:00"), 200.0);
    f.energy(6, Text("10:00:00"), 200.5);
    EXPECT_EQ(f.demand("10:01:40", 6).windowStart, At("09:30:00"));

    f.now = At("10:01:40");
    const DemandSeries group = f.config->GetDemandData(true, 1);
    EXPECT_EQ(group.windowStart, At("10:00:00"));
    EXPECT_EQ(group.lastReading, At("10:01:30"));
    EXPECT_EQ(group.measured[0], 0.0);
    EXPECT_EQ(group.measured[1], -1.0);
    EXPECT_EQ(group.predicted[0], 0.0);
    EXPECT_NEAR(group.predicted[1], 1.0, 1e-9);
    EXPECT_NEAR(group.predicted[30], 30.0, 1e-9);
    EXPECT_NEAR(f.config->GetLatestDemand(true, 1), 30.0, 1e-9);
}

TEST(DemandSeries, AGroupAddsThePowerUnitsOfItsQZ5PStations)
{
    DemandFixture f;
    f.terminal(7).m_group = 4;
    f.terminal(7).m_type = 6;
    f.app.m_stationTable[7].unitKind[1] = 'B';
    f.app.m_stationTable[7].unitKind[2] = 'C';
    for (int n : {7, 107, 207}) {
        f.energy(n, Text("10:00:00"), 10.0);
        f.energy(n, Text("10:10:00"), n == 207 ? 1000.0 : 11.0);
    }
    f.now = At("10:10:30");
    const DemandSeries group = f.config->GetDemandData(true, 5);
    EXPECT_NEAR(group.predicted[10], 4.0, 1e-9);  // 2 x (1 + 1) kWh; the analog unit's divisor is no energy
}
