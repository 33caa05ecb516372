// Laying the timeSlots of each time unit over the display range.

#include "CsvTestData.h"

#include "graphs/csvwindow/CCsvSlots.h"

using namespace CsvTestData;

namespace {

// Checks how CCsvSlots divides a display range into slots: where the first one starts, how the
// next is found, how many there are and what values they get. Ranges go in as wall-clock times
// through At and come back as text through Stamp, so both directions depend on the process's time
// zone, which Fixture sets before each test and restores after it. The layout tests take slot
// starts from an Aggregate over no samples; the value tests fill a sample set first.
class CsvSlotsTest : public Fixture
{
};

// With no samples to aggregate, the times that come back depend on the range and the unit alone.
std::vector<QString> Starts(qint64 start, qint64 end, int unit)
{
    CsvSampleSet none;
    none.kind = kCsvPower;
    none.width = 1;
    std::vector<QString> starts;
    for (qint64 time : CCsvSlots::Aggregate(none, start, end, unit).times)
        starts.push_back(Stamp(time));
    return starts;
}

struct AlignCase {
    int unit;
    qint64 time;
    const char* aligned;
    const char* next;
};

TEST_F(CsvSlotsTest, EachUnitAlignsItsFirstSlotAndStepsToTheNext)
{
    const qint64 t = At(2024, 2, 29, 13, 47, 35);
    // Days and months align to the calendar, but units from a minute to an hour drop only the
    // seconds: fifteen minutes from 13:47:35 start at 13:47:00, not 13:45:00, and go on to
    // 14:02:00.
    const AlignCase cases[] = {
        {kCsvSecond, t, "2024/02/29 13:47:35", "2024/02/29 13:47:36"},
        {kCsvMinute, t, "2024/02/29 13:47:00", "2024/02/29 13:48:00"},
        {kCsvFiveMinutes, t, "2024/02/29 13:47:00", "2024/02/29 13:52:00"},
        {kCsvTenMinutes, t, "2024/02/29 13:47:00", "2024/02/29 13:57:00"},
        {kCsvFifteenMinutes, t, "2024/02/29 13:47:00", "2024/02/29 14:02:00"},
        {kCsvThirtyMinutes, t, "2024/02/29 13:47:00", "2024/02/29 14:17:00"},
        {kCsvHour, t, "2024/02/29 13:47:00", "2024/02/29 14:47:00"},
        {kCsvDay, t, "2024/02/29 00:00:00", "2024/03/01 00:00:00"},
        {kCsvMonth, t, "2024/02/01 00:00:00", "2024/03/01 00:00:00"},
        {kCsvMonth, At(2024, 12, 31, 23, 59, 59), "2024/12/01 00:00:00", "2025/01/01 00:00:00"},
    };
    for (const AlignCase& c : cases) {
        const qint64 aligned = CCsvSlots::AlignToUnit(c.time, c.unit);
        EXPECT_EQ(Stamp(aligned), QLatin1String(c.aligned)) << c.unit;
        EXPECT_EQ(Stamp(CCsvSlots::AddOneUnit(aligned, c.unit)), QLatin1String(c.next)) << c.unit;
    }
}

TEST_F(CsvSlotsTest, SlotsRunFromTheAlignedStartSoEverySampleOfTheRangeHasOne)
{
    // 10:00:30 to 10:05:15 in minutes: a sample at 10:05:10 lies in the range
    // and gets the slot of 10:05.
    EXPECT_EQ(Starts(At(2024, 5, 1, 10, 0, 30), At(2024, 5, 1, 10, 5, 15), kCsvMinute),
              (std::vector<QString>{"2024/05/01 10:00:00", "2024/05/01 10:01:00", "2024/05/01 10:02:00",
                                    "2024/05/01 10:03:00", "2024/05/01 10:04:00", "2024/05/01 10:05:00"}));
    EXPECT_EQ(Starts(At(2012, 1, 15, 12, 34, 56), At(2012, 3, 20), kCsvMonth),
              (std::vector<QString>{"2012/01/01 00:00:00", "2012/02/01 00:00:00", "2012/03/01 00:00:00"}));
    // The count follows the units a range touches, not its length: the two hours from 23:00 to
    // 01:00 touch two days. The end is inclusive, so a start equal to the end still has one slot.
    EXPECT_EQ(CCsvSlots::CountSlots(At(2024, 1, 31), At(2024, 3, 1), kCsvMonth), 3);
    EXPECT_EQ(CCsvSlots::CountSlots(At(2024, 1, 31, 23), At(2024, 2, 1, 1), kCsvDay), 2);
    EXPECT_EQ(CCsvSlots::CountSlots(At(2024, 5, 1, 10), At(2024, 5, 1, 10), kCsvSecond), 1);
}

TEST_F(CsvSlotsTest, AStartAfterTheEndHasNoSlots)
{
    // Both times lie in the same minute. Compared after alignment they would give one slot, so the
    // 0 rests on comparing the times as given.
    EXPECT_EQ(CCsvSlots::CountSlots(At(2024, 5, 1, 10, 0, 50), At(2024, 5, 1, 10, 0, 40), kCsvMinute), 0);
    EXPECT_TRUE(Starts(At(2024, 5, 2), At(2024, 5, 1), kCsvDay).empty());
}

TEST_F(CsvSlotsTest, ARangeOfTooManySlotsIsNotLaidOut)
{
    const qint64 start = At(2024, 5, 1);
    const qint64 end = At(2024, 5, 31);
    // The + 1 is the slot that starts exactly at the end. CountSlots still reports the full number
    // for a range that Aggregate returns empty.
    EXPECT_EQ(CCsvSlots::CountSlots(start, end, kCsvSecond), 30 * 86'400 + 1);
    EXPECT_TRUE(Starts(start, end, kCsvSecond).empty());
    EXPECT_EQ(CCsvSlots::CountSlots(start, end, kCsvMinute), 43'201);
    EXPECT_EQ(CCsvSlots::CountSlots(start, start + kCsvMaxSlots - 1, kCsvSecond), kCsvMaxSlots);
    EXPECT_GT(CCsvSlots::CountSlots(At(1970, 1, 2), At(2999, 12, 31), kCsvDay), kCsvMaxSlots);
}

TEST_F(CsvSlotsTest, DaysFollowTheCalendarAcrossClockChanges)
{
    // In Berlin 31 March 2024 has 23 hours and 27 October has 25. A fixed step of 86,400 seconds
    // from midnight on 31 March would land on 1 April at 01:00.
    UseTimeZone("Europe/Berlin");
    EXPECT_EQ(Starts(At(2024, 3, 30, 12), At(2024, 4, 1, 12), kCsvDay),
              (std::vector<QString>{"2024/03/30 00:00:00", "2024/03/31 00:00:00", "2024/04/01 00:00:00"}));
    EXPECT_EQ(Starts(At(2024, 10, 26, 12), At(2024, 10, 28, 12), kCsvDay),
              (std::vector<QString>{"2024/10/26 00:00:00", "2024/10/27 00:00:00", "2024/10/28 00:00:00"}));
    // The hour after the spring change: the clock goes 01:59:59, 03:00:00.
    EXPECT_EQ(At(2024, 3, 31, 3) - At(2024, 3, 31, 1, 59, 59), 1);
}

// A measured value has no value where nothing was measured; a counter
// measured no increase there, and its total carries on.
TEST_F(CsvSlotsTest, SamplesFarApartLeaveGapsOfMeansAndZeroIncreasesThatCarryTheTotal)
{
    CsvSampleSet power;
    power.kind = kCsvPower;
    power.width = 1;
    CsvSampleSet energy;
    energy.kind = kCsvEnergy;
    // Column 0 is the increase within a slot and column 1 the running total. The samples set
    // column 0 only; the totals expected below are its running sum.
    energy.width = 2;
    for (int i = 0; i < 3; ++i) {
        power.Add(At(2024, 5, 1, 10, 10 * i));
        power.Last(0) = i + 1;
        energy.Add(At(2024, 5, 1, 10, 10 * i));
        energy.Last(0) = i + 1;
    }
    const qint64 start = At(2024, 5, 1, 10);
    const qint64 end = At(2024, 5, 1, 10, 20);
    const CsvSlotTable means = CCsvSlots::Aggregate(power, start, end, kCsvFiveMinutes);
    const CsvSlotTable sums = CCsvSlots::Aggregate(energy, start, end, kCsvFiveMinutes);
    ASSERT_EQ(means.Count(), 5);
    ASSERT_EQ(sums.Count(), 5);
    // Samples at 10:00, 10:10 and 10:20 leave slots 1 and 3 empty. The other slots hold one sample
    // each, so their sums serve as the expected means too.
    const double expectedSums[] = {1, 0, 2, 0, 3};
    const double expectedTotals[] = {1, 1, 3, 3, 6};
    for (int k = 0; k < 5; ++k) {
        if (k % 2 == 0)
            EXPECT_DOUBLE_EQ(means.Value(k, 0), expectedSums[k]);
        else
            EXPECT_TRUE(std::isnan(means.Value(k, 0))) << "slot " << k << " is a gap";
        EXPECT_DOUBLE_EQ(sums.Value(k, 0), expectedSums[k]);
        EXPECT_DOUBLE_EQ(sums.Value(k, 1), expectedTotals[k]);
    }
}

TEST_F(CsvSlotsTest, SamplesAllInTheFirstSlotGiveItsTotalToEverySlot)
{
    CsvSampleSet energy;
    energy.kind = kCsvEnergy;
    energy.width = 2;
    energy.Add(At(2024, 5, 1, 10, 0, 10));
    energy.Last(0) = 2.5;
    energy.Add(At(2024, 5, 1, 10, 0, 20));
    energy.Last(0) = 1.5;
    // Both samples fall into the slot of 10:00, 2.5 + 1.5 = 4.0, and the last of the four slots
    // must still show that total.
    const CsvSlotTable sums = CCsvSlots::Aggregate(energy, At(2024, 5, 1, 10), At(2024, 5, 1, 10, 3), kCsvMinute);
    ASSERT_EQ(sums.Count(), 4);
    EXPECT_DOUBLE_EQ(sums.Value(0, 0), 4.0);
    EXPECT_DOUBLE_EQ(sums.Value(0, 1), 4.0);
    EXPECT_DOUBLE_EQ(sums.Value(3, 1), 4.0);
}

TEST_F(CsvSlotsTest, LabelsFollowTheUnit)
{
    // The formats are C strings: EXPECT_EQ would compare pointers, not text.
    EXPECT_STREQ(CCsvSlots::LabelFormat(kCsvSecond), "%H:%M:%S");
    EXPECT_STREQ(CCsvSlots::LabelFormat(kCsvThirtyMinutes), "%H:%M");
    EXPECT_STREQ(CCsvSlots::LabelFormat(kCsvDay), "%d");
    EXPECT_STREQ(CCsvSlots::LabelFormat(kCsvMonth), "%m");
}

} // namespace
