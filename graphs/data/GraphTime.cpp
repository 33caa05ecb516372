#include "graphs/data/GraphTime.h"

#include "graphs/data/GraphCodes.h"
#include "platform/MeasTime.h"

#include <QDateTime>

#include <limits>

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
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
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
    return minutes > 0 ? kMinutesPerDay / minutes : 0;
}

// The calendar fields are carried in UTC, which has no daylight-saving gap
// that would move a wall-clock time such as 02:30.
QString DailyTimeText(QDate day, int minuteOfDay)
{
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
    constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
    if ((text.size() != kDayLength && text.size() != kDateTimeLength) || text[4] != '-' || text[7] != '-')
        return kUnknown;
    const int year = Digits(text, 0, 4);
    const QDate date(year, Digits(text, 5, 2), Digits(text, 8, 2));
    if (year < 0 || !date.isValid())
        return kUnknown;
    const double midnight = double(date.toJulianDay()) * kSecondsPerDay;
    if (text.size() == kDayLength)
        return midnight;
    if (text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return kUnknown;
    const QTime time(Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2));
    return time.isValid() ? midnight + time.msecsSinceStartOfDay() / 1000 : kUnknown;
}

double WallClockSeconds(const QDateTime& local)
{
    if (!local.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    return double(local.date().toJulianDay()) * kSecondsPerDay + local.time().msecsSinceStartOfDay() / 1000;
}
