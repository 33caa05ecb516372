/*
 * Exercises the in-memory model behind the application: the station table, the code mappings, the
 * request queues and the choice of link for a station. COrdovaApp owns the table, groups, queues
 * and flags, and the GroupLinks functions work out their answers from that object alone. Most
 * tests therefore build a fresh app or table, set a few fields directly and look at the result,
 * with no meter or connection involved.
 */
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/GroupLinks.h"
#include "model/SettingItem.h"
#include "model/WindowMessages.h"

#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>

// The layout puts the unit in the hundreds: station 5, unit 3 is 3 * 100 + 5 = 305, and station
// 99, unit 7 ends the table at 799.
TEST(StationTable, RecordIndexIsUnitTimesHundredPlusStation)
{
    struct Case { int station, unit, index; };
    const Case cases[] = {{5, 3, 305}, {5, 0, 5}, {1, 0, 1}, {99, 7, 799}, {12, 1, 112}};
    StationTable table;
    for (const Case& c : cases) {
        EXPECT_EQ(StationTable::IndexOf(c.station, c.unit), c.index);
        // Comparing addresses shows that both ways of access reach the same record and not equal
        // copies.
        EXPECT_EQ(&table.Record(c.station, c.unit), &table[c.index]);
    }
}

TEST(StationTable, IndexOutsideTheTableThrowsInsteadOfTouchingMemory)
{
    StationTable table;
    EXPECT_THROW(table[800], std::out_of_range);
    EXPECT_THROW(table[-1], std::out_of_range);
    // Index 0 is a legal slot although 0 is no station number, so a valid index does not imply a
    // valid station.
    EXPECT_NO_THROW(table[0]);
    EXPECT_FALSE(StationTable::IsStation(0));
    EXPECT_FALSE(StationTable::IsStation(100));
    EXPECT_FALSE(StationTable::IsUnit(8));
}

// For group and highestUnit the value -1 means none, because 0 is a real group index and a real
// unit number.
TEST(StationRecord, FreshRecordBelongsToNoGroupAndKnowsNoExpansionUnit)
{
    const StationRecord record;
    EXPECT_TRUE(record.comment.isEmpty());
    EXPECT_FALSE(record.registered);
    EXPECT_EQ(record.group, -1);
    EXPECT_EQ(record.highestUnit, -1);
    EXPECT_EQ(record.pollState, 0);
    EXPECT_EQ(record.dailyLogTime, 0);
    EXPECT_EQ(record.pendingPolls, (std::array<int, 3>{0, 0, 0}));
    EXPECT_FALSE(record.errorFlag);
}

// The fields are first set to values a fresh record does not have, so a field that the reset
// skipped would show up.
TEST(StationRecord, ResetRunStateRestartsThePollChainAndShowsTheDemandLogEpoch)
{
    StationRecord record;
    record.pollState = 100;
    record.connState = 2;
    record.highestUnit = 3;
    record.systRead[2] = true;
    record.answeredKinds = 7;
    record.pendingPolls = {1, 2, 3};
    record.lastRecordSystemTime.second = 9;
    record.group = 4;  // configuration, not run state
    record.ResetRunState();

    EXPECT_EQ(record.pollState, 0);
    EXPECT_EQ(record.connState, 0);
    EXPECT_EQ(record.highestUnit, -1);
    EXPECT_FALSE(record.systRead[2]);
    EXPECT_EQ(record.answeredKinds, 0);
    EXPECT_EQ(record.pendingPolls, (std::array<int, 3>{0, 0, 0}));
    EXPECT_TRUE(record.lastRecordSystemTime.IsZero());
    EXPECT_EQ(record.group, 4);

    // The reset puts the log time at local midnight on 1 January 2000, unlike a fresh record,
    // which holds 0. Converting back with localtime_r keeps the check independent of the machine's
    // time zone.
    const std::time_t epoch = static_cast<std::time_t>(record.dailyLogTime);
    std::tm local{};
    localtime_r(&epoch, &local);
    EXPECT_EQ(local.tm_year + 1900, 2000);
    EXPECT_EQ(local.tm_mon, 0);
    EXPECT_EQ(local.tm_mday, 1);
    EXPECT_EQ(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec, 0);
    EXPECT_EQ(record.monthlyMaxTime, record.dailyLogTime);
}

// The two directions are not inverse: 9915 maps to type 5, but type 5 maps back to 9914, and 9916
// comes back as 9913 in the same way. Unknown codes fall to type 0, while types 1, 2 and 7 have no
// code and give 0.
TEST(ModelCode, MapsTheMeterCodesToStationTypesAndBack)
{
    struct Case { int code, type; };
    const Case toType[] = {{9911, 0}, {9912, 3}, {9913, 4}, {9914, 5}, {9915, 5},
                           {9916, 4}, {9940, 6}, {9917, 0}, {9999, 0}, {0, 0}};
    for (const Case& c : toType)
        EXPECT_EQ(ModelCode::ToStationType(c.code), c.type) << c.code;

    const Case toCode[] = {{9911, 0}, {0, 1}, {0, 2}, {9912, 3}, {9913, 4}, {9914, 5}, {9940, 6}, {0, 7}};
    for (const Case& c : toCode)
        EXPECT_EQ(ModelCode::FromStationType(c.type), c.code) << c.type;
}

TEST(StationType, TypesOutsideTheSevenCountAsQZ6C)
{
    EXPECT_EQ(StationType::Normalized(6), 6);
    EXPECT_EQ(StationType::Normalized(7), 0);
    EXPECT_EQ(StationType::Normalized(-2), 0);
}

TEST(SettingItem, EveryCodeHasTheKeyItIsStoredUnder)
{
    // The round trip also catches two codes stored under one key, since FromKey could return only
    // one of them.
    for (const SettingItem::Info& k : SettingItem::kItems)
        EXPECT_EQ(SettingItem::FromKey(SettingItem::KeyOf(k.code)), k.code) << k.key;
    EXPECT_EQ(SettingItem::KeyOf(SettingItem::Initialize_Unit_Memory), "Initialize_Unit_Memory");
    EXPECT_EQ(SettingItem::KeyOf(24), "");
    // A key that is not found gives -1, not 0, and lower-case spelling does not match.
    EXPECT_EQ(SettingItem::FromKey("ct_type"), -1);
}

// The numbers are consecutive, so a message inserted between them would shift or collide with its
// neighbours.
TEST(WindowMessages, KeepTheirHistoricalNumbers)
{
    EXPECT_EQ(WM_MONITOR_UPDATE, 0x464u);
    EXPECT_EQ(WM_GMONITOR_UPDATE, 0x465u);
    EXPECT_EQ(WM_SETTERM_RESULT, 0x466u);
    EXPECT_EQ(WM_SETVALUE_RESULT, 0x467u);
    EXPECT_EQ(WM_LOG_UPDATE, 0x468u);
}

TEST(COrdovaApp, FreshInstancesHoldTheirOwnModelWithEverythingIdle)
{
    // Two instances side by side would reveal state that is shared by accident, such as a static
    // table or queue.
    COrdovaApp first;
    COrdovaApp second;
    first.m_stationTable.Record(3, 0).type = StationType::QZ5P;
    ASSERT_TRUE(first.m_pollQueue.Append(3, 0, "M"));

    EXPECT_EQ(second.m_stationTable.Record(3, 0).type, StationType::QZ6C);
    EXPECT_TRUE(second.m_pollQueue.IsEmpty());
    EXPECT_EQ(second.m_stationTable.Record(3, 0).pendingPolls[0], 0);
    for (const auto& channel : second.m_channels)
        EXPECT_NE(channel, nullptr);
    EXPECT_FALSE(second.m_awaitingAnswer);
    EXPECT_EQ(second.m_expansionReadDone, ReadDoneState::Pending);
    EXPECT_EQ(second.m_modelReadDone, ReadDoneState::Pending);
    EXPECT_EQ(second.m_groups[15].channel, 0);
}

TEST(COrdovaApp, ModelLockMayBeTakenAgainOnTheThreadThatHoldsIt)
{
    COrdovaApp app;
    const auto outer = app.LockModel();
    // With a mutex that is not recursive this second lock would hang the test or be undefined,
    // rather than fail an expectation.
    const auto inner = app.LockModel();
    EXPECT_TRUE(inner.owns_lock());
}

TEST(COrdovaApp, ClearRequestQueuesLeavesThePollQueue)
{
    COrdovaApp app;
    ASSERT_TRUE(app.m_pollQueue.Append(1, 0, "LD"));
    ASSERT_TRUE(app.m_settingQueue.Append({2, 0, SettingItem::CT_Type, -1, true}));
    // This entry is what turns m_modelReadDone to Failed when the queue is cleared; the CT_Type
    // entry before it touches neither read flag.
    ASSERT_TRUE(app.m_settingQueue.Append({2, 0, SettingItem::Read_model_code, -1, true}));
    ASSERT_TRUE(app.m_deviceLogQueue.Append(2));
    app.m_readoutNextRecord = 10;
    app.m_readoutLastRecord = 2160;
    app.ClearRequestQueues();
    EXPECT_EQ(app.m_modelReadDone, ReadDoneState::Failed) << "a view waiting for the read stops waiting";
    EXPECT_EQ(app.m_expansionReadDone, ReadDoneState::Pending) << "no such read was queued";
    EXPECT_TRUE(app.m_settingQueue.IsEmpty());
    EXPECT_TRUE(app.m_deviceLogQueue.IsEmpty());
    EXPECT_EQ(app.m_readoutNextRecord, 0);
    EXPECT_EQ(app.m_readoutLastRecord, 0);
    EXPECT_EQ(app.m_pollQueue.Count(), 1);
}

TEST(GroupLinks, EachStationIsServedByTheLinkOfItsNetwork)
{
    COrdovaApp app;
    // Group indexes start at 0 while channel numbers name the link: index 2 is group 3, here
    // served by channel 1.
    app.m_groups[2].channel = 1;  // group 3 shares group 1's address
    app.m_groups[5].channel = 6;

    // Station -1 stands for all stations, and channel -1 in the result means that no single link
    // serves the request. Once a station is grouped, Ethernet no longer falls back to channel 0,
    // so the ungrouped station 8 gets -1.
    struct Case { const char* what; int netType; int group7; int station; int channel; };
    const Case cases[] = {
        {"serial line", NetworkType::Rs232c, 2, 7, 0},
        {"USB line", NetworkType::Usb, 2, 7, 0},
        {"all stations on a serial line", NetworkType::Rs232c, 2, -1, 0},
        {"Ethernet without groups", NetworkType::Ethernet, -1, 7, 0},
        {"all stations on the single TCP link", NetworkType::Ethernet, -1, -1, 0},
        {"grouped station", NetworkType::Ethernet, 2, 7, 1},
        {"station of group 6", NetworkType::Ethernet, 5, 7, 6},
        {"ungrouped station while others are grouped", NetworkType::Ethernet, 2, 8, -1},
        {"all stations while stations are grouped", NetworkType::Ethernet, 2, -1, -1},
        {"unknown network type", 3, -1, 7, -1},
    };
    for (const Case& c : cases) {
        // Both inputs are set again for each row, so the rows do not depend on their order.
        app.m_netType = c.netType;
        app.m_stationTable.Record(7, 0).group = c.group7;
        EXPECT_EQ(LinkOfStation(app, c.station), c.channel) << c.what;
    }
}

TEST(GroupLinks, GroupedStationsAreListedInAscendingOrder)
{
    COrdovaApp app;
    EXPECT_FALSE(IsAnyStationGrouped(app));
    // Valid group indexes are 0 to 15, so 16 counts as ungrouped; the two ends of the range are
    // used further down.
    app.m_stationTable.Record(9, 0).group = 16;  // no such group
    app.m_stationTable.Record(9, 1).group = 1;   // a unit record says nothing of the station
    app.m_stationTable.Record(0, 0).group = 2;   // record 0 is no station
    EXPECT_FALSE(IsAnyStationGrouped(app));
    app.m_stationTable.Record(40, 0).group = 0;
    app.m_stationTable.Record(3, 0).group = 15;
    EXPECT_TRUE(IsAnyStationGrouped(app));
    EXPECT_EQ(GroupedStations(app), (std::vector<int>{3, 40}));
}
