#include "graphs/data/GraphTime.h"

#include "graphs/data/GraphCodes.h"
#include "platform/MeasTime.h"

#include <QDateTime>

namespace {

constexpr int kHalfHourMinutes = 30;
constexpr int kHourMinutes = 60;

constexpr int kSecondsPerMinute = 60;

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
