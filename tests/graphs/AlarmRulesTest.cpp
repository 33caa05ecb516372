/*
 * Checks how demand and power factor readings become alarm windows. Settings, readings and unit
 * kinds go into CAlarmCheck, whose Decide gives an action for terminals and groups: Raise opens an
 * alarm, Clear closes it and PassOver leaves its window alone. Most cases feed it FakeReadings
 * through AlarmFixture, while one reads rows from a database to show that the real readings meet
 * the same rules. The tick schedule, the alarm numbers and texts, and the placing of windows are
 * tested apart from it, each with its own inputs.
 */
#include "GraphDatabaseFixture.h"

#include "graphs/menu/AlarmIds.h"
#include "graphs/menu/AlarmPlacement.h"
#include "graphs/menu/AlarmText.h"
#include "graphs/menu/CAlarmCheck.h"
#include "graphs/menu/CConfigAlarmReadings.h"
#include "graphs/menu/CGraphMenuSchedule.h"
#include "model/CodeSpaces.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Action = AlarmAction;

// Readings that a test sets by terminal or group.
class FakeReadings : public IAlarmReadings
{
public:
    // A number that was not set reads 0.0, which is above no limit of zero or more, so a forgotten
    // reading cannot raise an alarm.
    double LatestDemand(bool isGroup, int number) const override
    {
        const auto& map = isGroup ? groupDemand : demand;
        const auto found = map.find(number);
        return found == map.end() ? 0.0 : found->second;
    }
    // The unit kind is judged before the map, so an analog or pulse unit gives -1 even where a
    // test set a value. A terminal without a value reads 1.0, which is below no limit up to 1.
    float LatestPowerFactor(int terminal, int, int unitKind) const override
    {
        // What the data service gives analog and pulse units.
        if (unitKind == UnitKind::Analog || unitKind == UnitKind::Pulse)
            return -1.0f;
        const auto found = powerFactor.find(terminal);
        return found == powerFactor.end() ? 1.0f : found->second;
    }
    // Units of a station are keyed by StationTable::IndexOf, stations by their own number. Groups
    // are keyed from 1, although the decisions hold them from index 0.
    std::map<int, double> demand;
    std::map<int, double> groupDemand;
    std::map<int, float> powerFactor;
};

struct AlarmFixture : GraphSettingsFixture {
    // With logging off, Decide clears everything, so the other rules would not show.
    AlarmFixture() { config->m_logging = 1; }

    // Watching does not register the terminal: without registerStation for its station the
    // decision stays PassOver.
    void watchDemand(int terminal, double limit)
    {
        terminal_(terminal).m_demandWatch = 1;
        terminal_(terminal).m_demandLimit = limit;
    }
    void watchPowerFactor(int terminal, double limit)
    {
        terminal_(terminal).m_pfWatch = 1;
        terminal_(terminal).m_pfLimit = limit;
    }
    GraphTermSetting& terminal_(int n) { return terminal(n); }
    // The group is an index from 0, so 0 joins the group that group(1) sets up; the default of -1
    // names no group.
    void registerStation(int s, int type = StationType::QZ6C, int group = -1)
    {
        terminal(s).m_connected = 1;
        terminal(s).m_type = type;
        terminal(s).m_group = group;
    }
    // The check is built anew for each call, so settings and readings changed between two calls
    // count in the second.
    AlarmDecisions decide(bool demandOn = true, bool pfOn = true)
    {
        return CAlarmCheck(*config, readings, unitKinds).Decide(demandOn, pfOn);
    }

    FakeReadings readings;
    UnitKindTable unitKinds{};
};

} // namespace

TEST(AlarmRules, DemandRaisesOnlyAboveItsSetValueAndPowerFactorOnlyBelowItAsShown)
{
    struct DemandCase {
        double demand, setValue;
        Action expected;
    };
    // The comparison is strict: 100.0 at a limit of 100.0 clears. A limit of 0 is a real limit,
    // which 0.5 exceeds and 0.0 does not.
    const DemandCase demandCases[] = {
        {100.0, 100.0, Action::Clear}, {100.01, 100.0, Action::Raise}, {0.0, 0.0, Action::Clear},
        {99.99, 100.0, Action::Clear}, {0.5, 0.0, Action::Raise},
    };
    for (const DemandCase& c : demandCases)
        EXPECT_EQ(CAlarmCheck::DemandAction(c.demand, c.setValue), c.expected) << c.demand << " / " << c.setValue;

    struct PfCase {
        float powerFactor;
        double setValue;
        Action expected;
    };
    // Values are compared at two decimals: 0.696 shows as 0.70 and clears at 0.70, while 0.694
    // shows as 0.69 and raises. The -1 needs its own case, since as a plain number it would lie
    // below each limit.
    const PfCase pfCases[] = {
        {0.85f, 0.85, Action::Clear},
        {0.84f, 0.85, Action::Raise},
        // 0.7 in single precision is 0.69999999: shown as 0.70, at its set value.
        {0.7f, 0.70, Action::Clear},
        {0.696f, 0.70, Action::Clear},
        {0.694f, 0.70, Action::Raise},
        // No data, no load, no power factor: nothing is raised, an alarm that is up closes.
        {-1.0f, 0.85, Action::Clear},
        {-1.0f, 1.0, Action::Clear},
        // An empty table reads 1.0.
        {1.0f, 1.0, Action::Clear},
        {1.0f, 0.99, Action::Clear},
    };
    for (const PfCase& c : pfCases)
        EXPECT_EQ(CAlarmCheck::PowerFactorAction(c.powerFactor, c.setValue), c.expected)
            << c.powerFactor << " / " << c.setValue;
}

TEST(AlarmRules, OnlyRegisteredWatchedTerminalsAndGroupsAreCheckedAndTheOthersKeepTheirWindows)
{
    AlarmFixture f;
    f.registerStation(1, StationType::QZ6C, 0);
    f.registerStation(2);
    f.terminal(3).m_type = StationType::QZ6C;  // not registered
    // Only the station is registered here; its units 2, 3 and 4 count as registered through it.
    f.registerStation(7, StationType::QZ5P, 1);
    f.watchDemand(1, 10);
    f.watchDemand(3, 10);
    f.watchDemand(StationTable::IndexOf(7, 2), 5);
    f.watchDemand(StationTable::IndexOf(9, 2), 5);  // unit of a station that is no QZ5P
    f.watchPowerFactor(2, 0.9);
    f.watchPowerFactor(StationTable::IndexOf(7, 3), 0.9);
    f.watchPowerFactor(StationTable::IndexOf(7, 4), 0.9);
    f.unitKinds[7][4] = UnitKind::Analog;
    f.group(1).m_demandWatch = 1;  // group index 0: station 1
    f.group(1).m_demandLimit = 30;
    f.group(3).m_demandWatch = 1;  // no registered member
    // Terminal 3 and unit 2 of station 9 read above their limits (50 over 10, 9 over 5), so
    // nothing but the registration rules keeps them from raising.
    f.readings.demand = {{1, 12.0}, {3, 50.0}, {StationTable::IndexOf(7, 2), 4.0}, {StationTable::IndexOf(9, 2), 9.0}};
    f.readings.groupDemand = {{1, 31.0}, {3, 99.0}};
    f.readings.powerFactor = {{2, 0.5f}, {StationTable::IndexOf(7, 3), 0.95f}};

    const AlarmDecisions d = f.decide();

    EXPECT_EQ(d.demand[1], Action::Raise);
    EXPECT_EQ(d.demand[2], Action::PassOver);   // not watched
    EXPECT_EQ(d.demand[3], Action::PassOver);   // not registered
    EXPECT_EQ(d.demand[StationTable::IndexOf(7, 2)], Action::Clear);
    EXPECT_EQ(d.demand[StationTable::IndexOf(9, 2)], Action::PassOver);
    EXPECT_EQ(d.group[0], Action::Raise);
    EXPECT_EQ(d.group[2], Action::PassOver);
    EXPECT_EQ(d.powerFactor[2], Action::Raise);
    // Station 1 is watched for demand only; the two watches are independent.
    EXPECT_EQ(d.powerFactor[1], Action::PassOver);
    EXPECT_EQ(d.powerFactor[StationTable::IndexOf(7, 3)], Action::Clear);
    // An analog unit has no power factor: its watch raises nothing.
    EXPECT_EQ(d.powerFactor[StationTable::IndexOf(7, 4)], Action::Clear);
}

// Switching off gives Clear, not PassOver, even to terminals that are neither registered nor
// watched, so no window is left open.
TEST(AlarmRules, SwitchingAKindOffOrStoppingLoggingClosesEveryWindowOfIt)
{
    AlarmFixture f;
    f.registerStation(1);
    f.watchDemand(1, 0);
    f.watchPowerFactor(1, 0.99);
    f.readings.demand = {{1, 5.0}};
    f.readings.powerFactor = {{1, 0.5f}};

    // The demand switch covers the groups as well as the terminals.
    AlarmDecisions d = f.decide(false, true);
    for (const Action a : d.demand)
        EXPECT_EQ(a, Action::Clear);
    for (const Action a : d.group)
        EXPECT_EQ(a, Action::Clear);
    EXPECT_EQ(d.powerFactor[1], Action::Raise);

    d = f.decide(true, false);
    EXPECT_EQ(d.demand[1], Action::Raise);
    for (const Action a : d.powerFactor)
        EXPECT_EQ(a, Action::Clear);

    f.config->m_logging = 0;
    d = f.decide();
    EXPECT_EQ(d.demand[1], Action::Clear);
    EXPECT_EQ(d.powerFactor[1], Action::Clear);
}

TEST(AlarmRules, TheCheckRunsAtTheSixtyFirstTickAndEverySixtyAfterAndTheSoundAtTheFourthAndEveryThird)
{
    CGraphMenuSchedule schedule;
    std::vector<int> checks;
    std::vector<int> sounds;
    for (int tick = 1; tick <= 190; ++tick) {
        const CGraphMenuSchedule::Work work = schedule.Tick();
        if (work.checkAlarms)
            checks.push_back(tick);
        if (work.playSound)
            sounds.push_back(tick);
    }
    EXPECT_EQ(checks, (std::vector<int>{61, 121, 181}));
    // Stops here if the list is too short, before the indexing below reads past its end.
    ASSERT_GE(sounds.size(), 3u);
    EXPECT_EQ(sounds[0], 4);
    EXPECT_EQ(sounds[1], 7);
    EXPECT_EQ(sounds.back(), 190);
    // From 4 to 190 in steps of 3 is 186 / 3 + 1 = 63 ticks.
    EXPECT_EQ(sounds.size(), 63u);
}

TEST(AlarmRules, AlarmIdentifiersAndTextsNameTheirStationUnitOrGroup)
{
    EXPECT_EQ(AlarmId(AlarmKind::Demand, false, 5), 5);
    // A power factor alarm adds 10000 to the number and a group adds 1000, so unit 312 below
    // becomes 10312 and must decode to 312 again.
    EXPECT_EQ(AlarmId(AlarmKind::PowerFactor, false, 5), 10005);
    EXPECT_EQ(AlarmId(AlarmKind::Demand, true, 3), 1003);
    const AlarmIdParts unit = DecodeAlarmId(AlarmId(AlarmKind::PowerFactor, false, 312));
    EXPECT_EQ(unit.kind, AlarmKind::PowerFactor);
    EXPECT_FALSE(unit.isGroup);
    EXPECT_EQ(unit.number, 312);

    // Numbers are padded to two digits. For a QZ5P the station itself is marked (M), and 312 reads
    // as unit 3 of station 12.
    EXPECT_EQ(AlarmText(AlarmKind::Demand, 5, false, StationType::QZ9H), QStringLiteral("局番05 デマンド警報発生"));
    EXPECT_EQ(AlarmText(AlarmKind::PowerFactor, 12, false, StationType::QZ5P), QStringLiteral("局番12(M) 力率警報発生"));
    EXPECT_EQ(AlarmText(AlarmKind::Demand, 312, false, StationType::QZ5P), QStringLiteral("局番12(3) デマンド警報発生"));
    EXPECT_EQ(AlarmText(AlarmKind::Demand, 3, true, 0), QStringLiteral("グループ03 デマンド警報発生"));
}

// The readings of the data service from rows as the recorder writes them.
TEST(AlarmRules, DemandAndPowerFactorFromTheDatabaseAreComparedAsTheWindowsShowThem)
{
    GraphDatabaseFixture f;
    f.now = QDateTime(QDate(2024, 5, 1), QTime(10, 10, 30));
    f.terminal(1).m_connected = 1;
    f.terminal(2).m_connected = 1;
    f.energy(1, QStringLiteral("2024-05-01 10:00:00"), 1000.0);
    f.energy(1, QStringLiteral("2024-05-01 10:05:00"), 1001.0);
    f.energy(1, QStringLiteral("2024-05-01 10:10:00"), 1002.5);
    // 7 kW of 10 kVA on a single-phase 2-wire line: a power factor of 0.7.
    f.daily(2, QStringLiteral("2024-05-01 10:10:00"), {{1, 7.0}, {3, 50.0}, {5, 200.0}});
    // 200 times 50 gives the 10 kVA with no further factor for this line type.
    f.terminal(2).m_lineType = 0;
    const CConfigAlarmReadings readings(*f.config);
    // The limits below are set around this value. It agrees with a half-hour forecast: 2.5 used by
    // 10:10, plus 20 minutes at the last rate of 1.5 per five minutes, is 8.5, or 17 per hour.
    ASSERT_DOUBLE_EQ(readings.LatestDemand(false, 1), 17.0);

    const UnitKindTable kinds{};
    f.config->m_logging = 1;
    f.terminal(1).m_demandWatch = 1;
    f.terminal(2).m_pfWatch = 1;
    const auto decide = [&] { return CAlarmCheck(*f.config, readings, kinds).Decide(true, true); };

    // Both readings sit exactly at their limits and must clear; the second round moves each limit
    // by 0.01 to the raising side.
    f.terminal(1).m_demandLimit = 17.0;
    f.terminal(2).m_pfLimit = 0.70;
    AlarmDecisions d = decide();
    EXPECT_EQ(d.demand[1], Action::Clear);
    EXPECT_EQ(d.powerFactor[2], Action::Clear);

    f.terminal(1).m_demandLimit = 16.99;
    f.terminal(2).m_pfLimit = 0.71;
    d = decide();
    EXPECT_EQ(d.demand[1], Action::Raise);
    EXPECT_EQ(d.powerFactor[2], Action::Raise);
}

// A new alarm window never meets an open one; the places run down from the
// middle, then on from the top, then in the next column.
TEST(AlarmPlacement, ANewAlarmTakesTheFirstPlaceWhereItMeetsNoOpenAlarm)
{
    // Two columns take 180 + 184 = 364 of 400, leaving a margin of 18, so they start at 18 and
    // 202. Three rows take 296 of 300 and start at 2, 102 and 202.
    const QRect area(0, 0, 400, 300);
    const QSize outer(180, 96);  // rows 100 apart, columns 184 apart: 3 rows, 2 columns, centred
    QList<QRect> taken;
    QList<QPoint> places;
    for (int i = 0; i < 6; ++i) {
        const QPoint place = FreeAlarmPlace(area, outer, taken);
        EXPECT_TRUE(area.contains(QRect(place, outer))) << i;
        places << place;
        taken << QRect(place, outer);
    }
    EXPECT_EQ(places, (QList<QPoint>{{202, 102}, {202, 202}, {202, 2}, {18, 102}, {18, 202}, {18, 2}}));
    // Every place taken: the windows start over.
    EXPECT_EQ(FreeAlarmPlace(area, outer, taken), QPoint(202, 102));

    // A window the user moved away leaves its place free; one moved onto a
    // place takes it.
    const QList<QRect> moved{QRect(QPoint(190, 110), outer), QRect(QPoint(390, 290), outer)};
    // The first window covers y 110 to 205 and so meets both the middle place and the one at 202.
    // The second starts at x 390, beyond the column's last pixel at 381, and blocks nothing.
    EXPECT_EQ(FreeAlarmPlace(area, outer, moved), QPoint(202, 2));
    // A work area smaller than a window still gives a place on it.
    EXPECT_EQ(FreeAlarmPlace(QRect(10, 20, 50, 50), outer, {}), QPoint(10, 20));
}
