/*
 * Exercises the three request queues: polls, setting requests and device-log reads. The first two
 * work on a StationTable given at construction: the poll queue keeps each unit's count of waiting
 * polls there as entries come, go or change tag, and the setting queue clears a station's error
 * flag there. The tests therefore check the table as well as the queue, above all after a refusal,
 * which must leave no count behind. All three serve the head first, have a fixed capacity and
 * ignore a pop when empty.
 */
#include "model/CodeSpaces.h"
#include "model/DeviceLogQueue.h"
#include "model/PollQueue.h"
#include "model/SettingItem.h"
#include "model/SettingRequestQueue.h"
#include "model/StationTable.h"

#include <gtest/gtest.h>

#include <set>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Reads the count the queue keeps in the station table, not the queue's entries, so a test can
// catch the two drifting apart.
int Pending(const StationTable& table, int station, int unit, PollKind kind)
{
    return table.Record(station, unit).pendingPolls[IndexOf(kind)];
}

// The stations and units of the queue, head first.
std::vector<std::pair<int, int>> Entries(const PollQueue& queue)
{
    std::vector<std::pair<int, int>> entries;
    for (int i = 0; i < queue.Count(); ++i)
        entries.emplace_back(queue.At(i).station, queue.At(i).unit);
    return entries;
}

struct PollQueueTest : ::testing::Test {
    // Declared before the queue, which is built from a reference to it: members are constructed in
    // this order and destroyed in reverse.
    std::unique_ptr<StationTable> table = std::make_unique<StationTable>();
    PollQueue queue{*table};

    void MakeQZ5P(int station, int highestUnit)
    {
        table->Record(station, 0).type = StationType::QZ5P;
        table->Record(station, 0).highestUnit = highestUnit;
    }
};

}  // namespace

TEST_F(PollQueueTest, EntriesAreCountedByTheKindOfTheirTag)
{
    struct Case { const char* tag; int monitor, group, logging; };
    // The empty tag counts as a group poll, just as "G" does, and both "LD" and "L" count as
    // logging. "X" is accepted into the queue but counts for no kind, so popping it must not take
    // a count below zero.
    const Case cases[] = {
        {"M", 1, 0, 0}, {"G", 0, 1, 0}, {"", 0, 1, 0}, {"LD", 0, 0, 1}, {"L", 0, 0, 1}, {"X", 0, 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(queue.Append(4, 2, c.tag));
        EXPECT_EQ(Pending(*table, 4, 2, PollKind::Monitor), c.monitor) << c.tag;
        EXPECT_EQ(Pending(*table, 4, 2, PollKind::GroupMonitor), c.group) << c.tag;
        EXPECT_EQ(Pending(*table, 4, 2, PollKind::Logging), c.logging) << c.tag;
        queue.PopHead();
        EXPECT_EQ(table->Record(4, 2).pendingPolls, (std::array<int, 3>{0, 0, 0})) << c.tag;
    }
    queue.PopHead();  // an empty queue stays empty and counts nothing
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(table->Record(4, 2).pendingPolls, (std::array<int, 3>{0, 0, 0}));
}

TEST_F(PollQueueTest, FullQueueRefusesAnEntryAndCountsNothingForIt)
{
    for (int i = 0; i < PollQueue::kCapacity; ++i)
        ASSERT_TRUE(queue.Append(1, 0, "LD"));
    EXPECT_TRUE(queue.IsFull());
    EXPECT_FALSE(queue.Append(2, 0, "M"));
    EXPECT_EQ(queue.Count(), PollQueue::kCapacity);
    EXPECT_EQ(Pending(*table, 2, 0, PollKind::Monitor), 0);
    EXPECT_TRUE(queue.IsPollNotPending(2, PollKind::Monitor));

    // Every pop gives back one count, so a full queue of entries for one unit ends at exactly
    // zero.
    for (int i = 0; i < PollQueue::kCapacity; ++i)
        queue.PopHead();
    EXPECT_EQ(Pending(*table, 1, 0, PollKind::Logging), 0);
}

TEST_F(PollQueueTest, EntriesForNoMeterAreRefused)
{
    // Stations run from 1 to 99 and units from 0 to 7; each call breaks one of these limits by
    // one.
    EXPECT_FALSE(queue.Append(0, 0, "M"));
    EXPECT_FALSE(queue.Append(100, 0, "M"));
    EXPECT_FALSE(queue.Append(5, 8, "M"));
    EXPECT_FALSE(queue.Append(5, -1, "M"));
    EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(PollQueueTest, UnitPollsRunRightBehindTheHeadInUnitOrder)
{
    MakeQZ5P(4, 3);
    ASSERT_TRUE(queue.Append(4, 0, "G"));
    ASSERT_TRUE(queue.Append(9, 0, "LD"));
    // Units 1 to 3 go in at positions 1 to 3 and push station 9 back, so one meter's units are
    // read in a row.
    ASSERT_TRUE(queue.InsertUnitPolls(4, "G"));

    EXPECT_EQ(Entries(queue), (std::vector<std::pair<int, int>>{{4, 0}, {4, 1}, {4, 2}, {4, 3}, {9, 0}}));
    for (int unit = 1; unit <= 3; ++unit) {
        EXPECT_EQ(queue.At(unit).tag, "G");
        EXPECT_EQ(Pending(*table, 4, unit, PollKind::GroupMonitor), 1);
    }
    EXPECT_FALSE(queue.IsPollNotPending(4, PollKind::GroupMonitor));
}

TEST_F(PollQueueTest, UnitPollsSkipUnitsThatAlreadyHaveAnEntryOfTheKind)
{
    MakeQZ5P(4, 3);
    ASSERT_TRUE(queue.Append(4, 0, "M"));
    ASSERT_TRUE(queue.Append(4, 2, "M"));
    // This logging entry does not make unit 1 count as waiting, since only entries of the asked
    // kind do. Units 1 and 3 are therefore inserted behind the head, ahead of the older entries
    // for unit 2 (monitor) and unit 1 (logging).
    ASSERT_TRUE(queue.Append(4, 1, "LD"));
    ASSERT_TRUE(queue.InsertUnitPolls(4, "M"));

    EXPECT_EQ(Entries(queue), (std::vector<std::pair<int, int>>{{4, 0}, {4, 1}, {4, 3}, {4, 2}, {4, 1}}));
    EXPECT_EQ(Pending(*table, 4, 2, PollKind::Monitor), 1);

    // With every unit waiting nothing moves, and the entries keep their tags.
    ASSERT_TRUE(queue.InsertUnitPolls(4, "M"));
    EXPECT_EQ(queue.Count(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(queue.At(i).tag, "M") << i;
}

TEST_F(PollQueueTest, UnitPollsNeverReachBeyondUnitSeven)
{
    MakeQZ5P(4, 200);  // a garbled answer
    ASSERT_TRUE(queue.Append(4, 0, "M"));
    // The highest unit comes from the meter, so it is capped at 7 here: the head plus units 1 to 7
    // make 8 entries.
    ASSERT_TRUE(queue.InsertUnitPolls(4, "M"));
    EXPECT_EQ(queue.Count(), 8);
    EXPECT_EQ(queue.At(7).unit, 7);
}

TEST_F(PollQueueTest, UnitPollsThatDoNotAllFitAreNotQueuedAtAll)
{
    MakeQZ5P(4, 3);
    // Two places are left for three unit polls. The insertion must fail before it adds the first
    // one, or units 1 and 2 would stay counted for a set that is incomplete.
    for (int i = 0; i < PollQueue::kCapacity - 2; ++i)
        ASSERT_TRUE(queue.Append(5, 0, "LD"));
    EXPECT_FALSE(queue.InsertUnitPolls(4, "M"));
    EXPECT_EQ(queue.Count(), PollQueue::kCapacity - 2);
    for (int unit = 1; unit <= 3; ++unit)
        EXPECT_EQ(Pending(*table, 4, unit, PollKind::Monitor), 0);
}

TEST_F(PollQueueTest, RetaggingMovesTheCountToTheNewKind)
{
    ASSERT_TRUE(queue.Append(6, 0, "G"));
    // "G" and the empty tag are the same kind, so the count stays at 1: the retagging neither
    // loses the entry nor counts it twice.
    queue.SetTag(0, "");  // a further station of the cycle follows
    EXPECT_EQ(Pending(*table, 6, 0, PollKind::GroupMonitor), 1);
    queue.SetTag(0, "M");
    EXPECT_EQ(Pending(*table, 6, 0, PollKind::GroupMonitor), 0);
    EXPECT_EQ(Pending(*table, 6, 0, PollKind::Monitor), 1);
}

TEST_F(PollQueueTest, PendingCheckLooksAtTheUnitsOfAQZ5POnly)
{
    // The entry is for unit 2, so the answer depends on what the table says of station 4: it is
    // overlooked until the type is QZ5P and the highest unit reaches 2.
    ASSERT_TRUE(queue.Append(4, 2, "LD"));
    EXPECT_TRUE(queue.IsPollNotPending(4, PollKind::Logging));  // not a QZ5P: unit 0 only
    MakeQZ5P(4, -1);
    EXPECT_TRUE(queue.IsPollNotPending(4, PollKind::Logging));  // units not known yet
    MakeQZ5P(4, 2);
    EXPECT_FALSE(queue.IsPollNotPending(4, PollKind::Logging));
    EXPECT_TRUE(queue.IsPollNotPending(4, PollKind::Monitor));
}

namespace {

struct SettingQueueTest : ::testing::Test {
    std::unique_ptr<StationTable> table = std::make_unique<StationTable>();
    SettingRequestQueue queue{*table};

    // Builds a read request; kReadValue fills the value field, which a read has no use for.
    static SettingRequest Read(int station, int item = SettingItem::CT_Type, int unit = 0)
    {
        return {station, unit, item, SettingRequest::kReadValue, true};
    }
};

}  // namespace

TEST_F(SettingQueueTest, FirstRequestOfAnEmptyQueueClearsItsStationsErrorFlag)
{
    table->Record(5, 0).errorFlag = true;
    table->Record(6, 0).errorFlag = true;
    ASSERT_TRUE(queue.Append(Read(5)));
    ASSERT_TRUE(queue.Append(Read(6)));
    EXPECT_FALSE(table->Record(5, 0).errorFlag);
    EXPECT_TRUE(table->Record(6, 0).errorFlag);  // the queue was not empty
}

TEST_F(SettingQueueTest, RequestToAllStationsClearsNoErrorFlag)
{
    for (int s = 1; s <= 99; ++s)
        table->Record(s, 0).errorFlag = true;
    ASSERT_TRUE(queue.Append(Read(SettingRequest::kAllStations)));
    for (int s = 1; s <= 99; ++s)
        EXPECT_TRUE(table->Record(s, 0).errorFlag);
}

TEST_F(SettingQueueTest, FullQueueAndRequestsForNoStationAreRefused)
{
    EXPECT_FALSE(queue.Append(Read(0)));
    EXPECT_FALSE(queue.Append(Read(100)));
    // Negative stations are refused too; kAllStations is the one special number the tests see
    // accepted.
    EXPECT_FALSE(queue.Append(Read(-2)));
    EXPECT_FALSE(queue.Append(Read(3, SettingItem::CT_Type, 8)));
    EXPECT_TRUE(queue.IsEmpty());

    for (int i = 0; i < SettingRequestQueue::kCapacity; ++i)
        ASSERT_TRUE(queue.Append(Read(3, i % 65)));
    EXPECT_FALSE(queue.Append(Read(4)));
    EXPECT_EQ(queue.Count(), SettingRequestQueue::kCapacity);
    // The tail is still station 3, so the refused request did not overwrite the last entry.
    EXPECT_EQ(queue.At(queue.Count() - 1).station, 3);
}

TEST_F(SettingQueueTest, HeadIsServedFirstAndPopOnEmptyDoesNothing)
{
    ASSERT_TRUE(queue.Append({7, 2, SettingItem::Alarm_value, 99, false}));
    ASSERT_TRUE(queue.Append(Read(8)));
    const SettingRequest head = queue.Head();
    EXPECT_EQ(head.station, 7);
    EXPECT_EQ(head.unit, 2);
    EXPECT_EQ(head.item, SettingItem::Alarm_value);
    EXPECT_EQ(head.value, 99);
    EXPECT_FALSE(head.read);
    queue.PopHead();
    EXPECT_EQ(queue.Head().station, 8);
    queue.Clear();
    queue.PopHead();
    EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(SettingQueueTest, SpreadAllStationsHeadNamesEachStationInTurn)
{
    ASSERT_TRUE(queue.Append(Read(SettingRequest::kAllStations, SettingItem::Log)));
    ASSERT_TRUE(queue.Append(Read(12)));
    EXPECT_TRUE(queue.IsHeadUnspreadAllStations());
    // The request stays a single entry that names 3, 40 and 41 in turn. The count therefore
    // remains 2 until the pop for 41 removes it and station 12 moves up.
    queue.SpreadHeadOver({3, 40, 41});
    EXPECT_FALSE(queue.IsHeadUnspreadAllStations());
    for (const int station : {3, 40, 41}) {
        EXPECT_EQ(queue.Head().station, station);
        EXPECT_EQ(queue.Head().item, SettingItem::Log);
        EXPECT_EQ(queue.Count(), 2);
        queue.PopHead();
    }
    EXPECT_EQ(queue.Head().station, 12);
}

TEST_F(SettingQueueTest, AllStationsHeadSpreadOverNoStationIsDropped)
{
    ASSERT_TRUE(queue.Append(Read(SettingRequest::kAllStations)));
    // With no station to name, the entry would block the queue for good, so spreading it over an
    // empty list removes it.
    queue.SpreadHeadOver({});
    EXPECT_TRUE(queue.IsEmpty());
    ASSERT_TRUE(queue.Append(Read(5)));
    queue.SpreadHeadOver({1, 2});  // not an all-stations head: left alone
    EXPECT_EQ(queue.Head().station, 5);
}

// A watched request leaves a note of how it ended for whoever watches it:
// once per station of a spread request to all stations, failed when the
// queue is emptied, and none once it is no longer watched.
TEST_F(SettingQueueTest, AWatchedRequestTellsItsOwnerHowItEnded)
{
    using End = SettingRequestQueue::End;
    // The ticket identifies the request in the notes taken later; 0 is kept for a refusal, as the
    // last check shows.
    const long mine = queue.AppendWatched(Read(4));
    ASSERT_TRUE(queue.Append(Read(5)));  // not watched
    const long spread = queue.AppendWatched(Read(SettingRequest::kAllStations));
    const long dropped = queue.AppendWatched(Read(6));
    const long forgotten = queue.AppendWatched(Read(7));
    ASSERT_TRUE(mine != 0 && spread != 0 && dropped != 0 && forgotten != 0);
    EXPECT_EQ(std::set<long>({mine, spread, dropped, forgotten}).size(), 4u);
    queue.PopHead(End::Failed);
    // Ends the unwatched request to station 5, which leaves no note. A pop without an argument
    // means answered, as the note for station 2 shows.
    queue.PopHead();
    // One ticket now yields two notes, station 2 answered and station 3 failed; only the second
    // has last set, which tells the owner that no more will come.
    queue.SpreadHeadOver({2, 3});
    queue.PopHead();
    queue.PopHead(End::Failed);
    // Unwatching does not remove the request: station 7 stays queued and ends with the Clear
    // below, only without a note.
    queue.Unwatch([&](long ticket) { return ticket == forgotten; });
    const auto all = [](long) { return true; };
    const auto others = [&](long ticket) { return ticket != dropped; };
    // The predicate picks the tickets the caller owns. Those notes are handed out in the order the
    // requests ended and removed, so a second call returns nothing.
    std::vector<SettingRequestQueue::Ended> ended = queue.TakeEnded(others);
    ASSERT_EQ(ended.size(), 3u);
    EXPECT_TRUE(ended[0].ticket == mine && ended[0].station == 4 && ended[0].end == End::Failed && ended[0].last);
    EXPECT_TRUE(ended[1].ticket == spread && ended[1].station == 2 && ended[1].end == End::Answered && !ended[1].last);
    EXPECT_TRUE(ended[2].ticket == spread && ended[2].station == 3 && ended[2].end == End::Failed && ended[2].last);
    EXPECT_TRUE(queue.TakeEnded(others).empty()) << "taken once";
    // Stations 6 and 7 are still waiting here. Emptying the queue fails both, but only station 6
    // is still watched.
    queue.Clear();
    ended = queue.TakeEnded(all);
    ASSERT_EQ(ended.size(), 1u) << "the forgotten one ends unheard";
    EXPECT_TRUE(ended[0].ticket == dropped && ended[0].station == 6 && ended[0].end == End::Failed);
    EXPECT_EQ(queue.AppendWatched(Read(0)), 0) << "refused";
}

TEST(DeviceLogQueue, ServesStationsHeadFirstAndRefusesWhenFull)
{
    DeviceLogQueue queue;
    EXPECT_FALSE(queue.Append(0));
    EXPECT_FALSE(queue.Append(100));
    queue.PopHead();
    EXPECT_TRUE(queue.IsEmpty());
    ASSERT_TRUE(queue.Append(3));
    ASSERT_TRUE(queue.Append(9));
    EXPECT_EQ(queue.Head(), 3);
    queue.PopHead();
    EXPECT_EQ(queue.Head(), 9);
    // Starts at 1 because station 9 is still queued, so the loop fills the queue exactly. The same
    // station may wait more than once.
    for (int i = 1; i < DeviceLogQueue::kCapacity; ++i)
        ASSERT_TRUE(queue.Append(3));
    EXPECT_FALSE(queue.Append(4));
    EXPECT_EQ(queue.Count(), DeviceLogQueue::kCapacity);
}
