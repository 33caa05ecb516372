/*
 * Converts between calendar dates, the recorder's time texts and a count of wall-clock seconds
 * that starts at Julian day 0. All overloads of WallClockSeconds share that origin, so their
 * results can be compared and subtracted directly, and the functions that turn seconds back into
 * text or a QDateTime expect the same count. No time zone enters the count, so each day has
 * exactly 86400 seconds. Input that does not read becomes NaN, which callers have to test for.
 */
#include "graphs/data/GraphTime.h"

#include "graphs/data/GraphCodes.h"
#include "platform/MeasTime.h"

#include <QDateTime>

#include <limits>
#include <utility>

namespace {

constexpr int kHalfHourMinutes = 30;
constexpr int kHourMinutes = 60;

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 60 * kSecondsPerMinute;
constexpr double kSecondsPerDay = 24.0 * kSecondsPerHour;
constexpr qsizetype kDayLength = 10;       // "YYYY-MM-DD"
constexpr qsizetype kDateTimeLength = 19;  // "YYYY-MM-DD HH:MM:SS"

// The decimal digits of text[from, from + count), or -1 when one is no digit.
int Digits(QByteArrayView text, qsizetype from, qsizetype count)
{
    // The -1 for a bad character lies below every range that the callers test, so they need no
    // separate check.
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

constexpr int kMonthsPerYear = 12;
constexpr int kHoursPerDay = 24;

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    constexpr int kDays[kMonthsPerYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The Julian day of a date of the proleptic Gregorian calendar, as
// QDate::toJulianDay gives it, without a QDate: a month of rows asks for
// one each.
double JulianDay(int year, int month, int day)
{
    // Counts the year from March, so that a leap day falls at its end: January and February belong
    // to the year before. For 2000-01-01, a is 1, y is 6799 and m is 10, which gives day 2451545.
    const int a = (14 - month) / 12;
    const long long y = year + 4800 - a;
    const long long m = month + 12 * a - 3;
    return double(day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045);
}

} // namespace

int SlotMinutes(int timeUnit)
{
    switch (timeUnit) {
    case TimeUnit::HalfHour:
        return kHalfHourMinutes;
    case TimeUnit::Hour:
        return kHourMinutes;
    default:
        return 0;
    }
}

int SlotCount(int timeUnit)
{
    const int minutes = SlotMinutes(timeUnit);
    // An unknown unit has 0 minutes, which must not reach the division; a half hour gives 48
    // slots.
    return minutes > 0 ? kMinutesPerDay / minutes : 0;
}

// The calendar fields are carried in UTC, which has no daylight-saving gap
// that would move a wall-clock time such as 02:30.
QString DailyTimeText(QDate day, int minuteOfDay)
{
    // Adding seconds instead of building a QTime lets the minute 1440 become 00:00 of the next
    // day.
    const QDateTime wallClock = QDateTime(day, QTime(0, 0), Qt::UTC).addSecs(qint64(minuteOfDay) * kSecondsPerMinute);
    return MeasTime::FromDateTime(wallClock);
}

QString DayEndText(QDate day)
{
    const QDateTime wallClock(day, QTime(23, 59, 59), Qt::UTC);
    return MeasTime::FromDateTime(wallClock);
}

double WallClockSeconds(QByteArrayView text)
{
    // Either half may be NaN, and the sum is then NaN too, so a good date with a bad time does not
    // pass as midnight.
    if (text.size() == kDateTimeLength)
        return WallClockSeconds(text.first(kDayLength)) + SecondsOfDay(text);
    constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
    if (text.size() != kDayLength || text[4] != '-' || text[7] != '-')
        return kUnknown;
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    // QDate knows no year 0.
    if (year < 1 || month < 1 || month > kMonthsPerYear || day < 1 || day > DaysInMonth(year, month))
        return kUnknown;
    return JulianDay(year, month, day) * kSecondsPerDay;
}

double SecondsOfDay(QByteArrayView text)
{
    constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
    if (text.size() != kDateTimeLength || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return kUnknown;
    const int hour = Digits(text, 11, 2);
    const int minute = Digits(text, 14, 2);
    const int second = Digits(text, 17, 2);
    if (hour < 0 || hour >= kHoursPerDay || minute < 0 || minute >= kSecondsPerMinute || second < 0
        || second >= kSecondsPerMinute)
        return kUnknown;
    return hour * kSecondsPerHour + minute * kSecondsPerMinute + second;
}

namespace {

// The day and the time of day of seconds on the wall clock.
std::pair<QDate, QTime> WallClockFields(qint64 seconds)
{
    const qint64 perDay = qint64(kSecondsPerDay);
    // Rounds towards the earlier day, as plain division would round towards 0: -1 second gives day
    // -1, and the remainder is 86399, or 23:59:59.
    const qint64 day = seconds >= 0 ? seconds / perDay : -((-seconds + perDay - 1) / perDay);
    return {QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(seconds - day * perDay) * 1000)};
}

} // namespace

QString WallClockText(qint64 seconds)
{
    const auto [day, time] = WallClockFields(seconds);
    // Formatted in UTC so that an hour skipped by daylight saving still comes out as it was
    // counted.
    return MeasTime::FromDateTime(QDateTime(day, time, Qt::UTC));
}

QDateTime WallClockDateTime(qint64 seconds)
{
    const auto [day, time] = WallClockFields(seconds);
    // Unlike the text form, this carries the fields as local time.
    return QDateTime(day, time);
}

double WallClockSeconds(QDate day)
{
    return day.isValid() ? double(day.toJulianDay()) * kSecondsPerDay : std::numeric_limits<double>::quiet_NaN();
}

double WallClockSeconds(const QDateTime& local)
{
    if (!local.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    // The integer division drops the milliseconds, so 1999 ms count as 1 second, matching the
    // whole seconds of the texts.
    return double(local.date().toJulianDay()) * kSecondsPerDay + local.time().msecsSinceStartOfDay() / 1000;
}
