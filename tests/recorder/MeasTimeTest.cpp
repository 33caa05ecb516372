/*
 * Checks the text form of measurement times: seconds since the epoch become local "yyyy-MM-dd
 * HH:mm:ss" or "yyyy-MM-dd" text, and text becomes a date and time again. The first test pins that
 * comparing texts compares times, the second that both forms read back while other text is
 * refused, and the third that the same-day check looks at the whole date.
 */
#include "platform/MeasTime.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <algorithm>
#include <ctime>
#include <vector>

namespace {

// Goes through the machine's own time zone, so the expected texts hold in whichever zone the tests
// run.
std::int64_t Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second)).toSecsSinceEpoch();
}

} // namespace

TEST(MeasTime, WritesLocalTimesAsTextWhoseOrderIsTimeOrder)
{
    // In ascending order. The fourth moment has a one-digit month, day and hour: without padding
    // zeros "2024-2-9" would sort after "2024-10-1", since '2' is greater than '1'.
    const std::vector<std::int64_t> times{
        Local(2023, 12, 31, 23, 59, 59), Local(2024, 1, 1), Local(2024, 1, 1, 0, 0, 1),
        Local(2024, 2, 9, 9, 5, 7),      Local(2024, 2, 10), Local(2024, 10, 1, 12),
    };
    EXPECT_EQ(MeasTime::OfRecord(times[3]), QStringLiteral("2024-02-09 09:05:07"));
    EXPECT_EQ(MeasTime::OfDay(times[3]), QStringLiteral("2024-02-09"));
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_LT(MeasTime::OfRecord(times[i - 1]), MeasTime::OfRecord(times[i]));
        EXPECT_LE(MeasTime::OfDay(times[i - 1]), MeasTime::OfDay(times[i]));
        // A day's bound sorts before every record of that day.
        EXPECT_LE(MeasTime::OfDay(times[i]), MeasTime::OfRecord(times[i]));
    }
}

TEST(MeasTime, ReadsBothFormsBackAndRejectsOtherText)
{
    const QDateTime moment(QDate(2024, 5, 1), QTime(10, 15, 30));
    EXPECT_EQ(MeasTime::FromDateTime(moment), QStringLiteral("2024-05-01 10:15:30"));
    EXPECT_EQ(MeasTime::ToDateTime(MeasTime::FromDateTime(moment)), moment);
    EXPECT_EQ(MeasTime::FromDate(QDate(2024, 5, 1)), QStringLiteral("2024-05-01"));
    EXPECT_EQ(MeasTime::ToDateTime(QStringLiteral("2024-05-01")), QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    EXPECT_EQ(MeasTime::ToDate(QStringLiteral("2024-05-01 10:15:30")), QDate(2024, 5, 1));
    // Wrong separators, month 13, hour 25, missing seconds and letters among the digits must each
    // give an invalid value rather than a partial reading.
    for (const char* text : {"", "2024/05/01", "2024-05-01T10:15:30", "2024-13-01", "2024-05-01 25:00:00",
                             "2024-05-01 10:15", "20x4-05-01", "2024-05-01 1x:00:00"})
        EXPECT_FALSE(MeasTime::ToDateTime(QString::fromLatin1(text)).isValid()) << text;
}

TEST(MeasTime, SameDayComparesYearMonthAndDay)
{
    // The first pair lies almost a day apart, the second a single second apart across midnight.
    const struct {
        std::int64_t a;
        std::int64_t b;
        bool same;
    } cases[] = {
        {Local(2024, 5, 1, 0, 0, 0), Local(2024, 5, 1, 23, 59, 59), true},
        {Local(2024, 5, 1, 23, 59, 59), Local(2024, 5, 2, 0, 0, 0), false},
        // The same day of the month in another month or year is another day.
        {Local(2024, 4, 15, 12), Local(2024, 5, 15, 12), false},
        {Local(2023, 5, 15, 12), Local(2024, 5, 15, 12), false},
        {Local(2024, 1, 31, 23, 59, 59), Local(2024, 2, 1), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeasTime::IsSameDay(c.a, c.b), c.same) << MeasTime::OfRecord(c.a).toStdString();
}
