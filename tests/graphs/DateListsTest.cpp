#include "GraphDatabaseFixture.h"

#include "graphs/data/CGraphDateLists.h"
#include "recorder/MeasurementRows.h"

#include <gtest/gtest.h>

namespace {

// Writes rows with the recorder's own row writers: each into the slot its
// ring takes next, after which the ring moves on, wrapping at its size.
struct RingFixture : GraphDatabaseFixture {
    static constexpr int kCurrency = 0;
    static constexpr int kGeneralRows = 0;

    int nextSlot(int typeId) { return GetNextIndexId(writer, typeId).value_or(MeasurementSchema::kFirstSlot); }
    void setNext(int typeId, int slot)
    {
        EXPECT_EQ(writer.Execute(QStringLiteral("UPDATE IndexID SET NextID = ? WHERE TypeID = ?"), {slot, typeId}), 1);
    }
    void record(int n, const QDateTime& time)
    {
        EXPECT_TRUE(
            InsertDailyRow(writer, kCurrency, nextSlot(n), n, kGeneralRows, StationRecord{}, time.toSecsSinceEpoch()));
    }
    void day(int n, const QDate& date)
    {
        const qint64 noon = QDateTime(date, QTime(12, 0)).toSecsSinceEpoch();
        EXPECT_TRUE(UpdateMonthlyRow(writer, kCurrency, nextSlot(MeasurementSchema::kMonthlyTypeId), n, kGeneralRows,
                                     StationRecord{}, noon));
    }
    // A row of every day from first to last, at noon.
    void days(int n, const QDate& first, const QDate& last)
    {
        for (QDate d = first; d <= last; d = d.addDays(1))
            record(n, QDateTime(d, QTime(12, 0)));
    }
    std::optional<GraphDateLists> refresh(const QDate& firstShown = QDate())
    {
        return CGraphDateLists(*config).Refresh(firstShown);
    }
};

std::vector<QDate> Span(const QDate& newest, const QDate& oldest)
{
    std::vector<QDate> days;
    for (QDate d = newest; d >= oldest; d = d.addDays(-1))
        days.push_back(d);
    return days;
}

} // namespace

TEST(GraphDateLists, DaysRunFromTheNewestToTheOldestRowOfTheRegisteredStationsAndMonthsNewestFirst)
{
    RingFixture f;
    f.terminal(3).m_connected = 1;
    f.terminal(4).m_connected = 1;
    f.days(3, QDate(2024, 2, 10), QDate(2024, 3, 2));
    f.days(4, QDate(2024, 1, 31), QDate(2024, 2, 20));
    f.days(5, QDate(2023, 6, 1), QDate(2023, 6, 3));  // not registered
    f.day(3, QDate(2024, 2, 15));
    f.day(3, QDate(2024, 3, 1));

    const auto lists = f.refresh();
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->days, Span(QDate(2024, 3, 2), QDate(2024, 1, 31)));
    EXPECT_EQ(lists->months, (std::vector<QDate>{QDate(2024, 3, 1), QDate(2024, 2, 1), QDate(2024, 1, 1)}));
    EXPECT_FALSE(lists->cutBefore.isValid());
}

TEST(GraphDateLists, ListsStayWithoutMonthlyRowsAndUntilTheMonthlyTableHasANewerDay)
{
    RingFixture f;
    f.terminal(1).m_connected = 1;
    f.days(1, QDate(2024, 4, 1), QDate(2024, 4, 3));
    EXPECT_FALSE(f.refresh());

    f.day(1, QDate(2024, 4, 3));
    const auto first = f.refresh();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->days.front(), QDate(2024, 4, 3));
    EXPECT_FALSE(f.refresh(QDate(2024, 4, 3)));

    f.days(1, QDate(2024, 4, 4), QDate(2024, 4, 4));
    f.day(1, QDate(2024, 4, 4));
    const auto next = f.refresh(QDate(2024, 4, 3));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->days.front(), QDate(2024, 4, 4));
    EXPECT_EQ(next->days.size(), 4u);
}

// A row written while the clock was wrong lies somewhere in the ring; the
// list still runs from the ring's oldest slot.
TEST(GraphDateLists, AStrayOldDateInsideARingDoesNotStretchTheList)
{
    RingFixture f;
    f.terminal(2).m_connected = 1;
    f.days(2, QDate(2024, 5, 1), QDate(2024, 5, 5));
    f.record(2, QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    f.days(2, QDate(2024, 5, 6), QDate(2024, 5, 8));
    f.day(2, QDate(2024, 5, 8));

    const auto lists = f.refresh();
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->days, Span(QDate(2024, 5, 8), QDate(2024, 5, 1)));
    EXPECT_EQ(lists->months, (std::vector<QDate>{QDate(2024, 5, 1)}));
}

// Station 6's ring has wrapped: slots 1..3 hold the newest rows (10 to 12
// June), 4..6 the oldest ones still kept (1 to 3 June).
void WriteWrappedRing(RingFixture& f)
{
    f.terminal(6).m_connected = 1;
    f.setNext(6, 4);
    f.days(6, QDate(2024, 6, 1), QDate(2024, 6, 3));
    f.setNext(6, 1);
    f.days(6, QDate(2024, 6, 10), QDate(2024, 6, 12));
    f.day(6, QDate(2024, 6, 12));
}

TEST(GraphDateLists, AWrappedRingStartsAtTheSlotItWritesNext)
{
    RingFixture f;
    WriteWrappedRing(f);
    const auto lists = f.refresh();
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->days, Span(QDate(2024, 6, 12), QDate(2024, 6, 1)));
}

// A pointer that names no slot of its ring (written over by hand, or by a
// broken program) tells nothing: the list runs over the times the ring holds.
TEST(GraphDateLists, ARingPointerOutsideItsRingIsMissingAndTheTimesGiveTheEnds)
{
    for (const int pointer : {999999, -7, 0, MeasurementSchema::kStationRingSize + 1}) {
        RingFixture f;
        WriteWrappedRing(f);
        f.setNext(6, pointer);

        const auto lists = f.refresh();
        ASSERT_TRUE(lists) << pointer;
        EXPECT_EQ(lists->days, Span(QDate(2024, 6, 12), QDate(2024, 6, 1))) << pointer;
    }
}

TEST(GraphDateLists, AListLongerThanTheRingsCanHoldIsCutToItsNewestDays)
{
    RingFixture f;
    f.terminal(9).m_connected = 1;
    f.record(9, QDateTime(QDate(2019, 3, 1), QTime(8, 0)));
    f.days(9, QDate(2024, 7, 1), QDate(2024, 7, 2));
    f.day(9, QDate(2024, 7, 2));

    const auto lists = f.refresh();
    ASSERT_TRUE(lists);
    ASSERT_EQ(lists->days.size(), static_cast<size_t>(CGraphDateLists::kMaxDays));
    EXPECT_EQ(lists->days.front(), QDate(2024, 7, 2));
    EXPECT_EQ(lists->days.back(), QDate(2024, 7, 2).addDays(-(CGraphDateLists::kMaxDays - 1)));
    EXPECT_EQ(lists->cutBefore, lists->days.back());
    // The months reach as far as the Monthly ring could hold days.
    EXPECT_EQ(lists->months.front(), QDate(2024, 7, 1));
    EXPECT_EQ(lists->months.back(), QDate(2019, 3, 1));
}
