#include "graphs/csvwindow/CCsvLocalClock.h"

#include <ctime>

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kTmYearBase = 1900;
constexpr size_t kFormatBuffer = 64;

std::tm ToTm(const CsvDateTime& local)
{
    std::tm tm{};
    tm.tm_year = local.year - kTmYearBase;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;
    return tm;
}

std::tm LocalTm(qint64 time)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

} // namespace

qint64 CCsvLocalClock::ToEpoch(const CsvDateTime& local)
{
    std::tm tm = ToTm(local);
    return static_cast<qint64>(std::mktime(&tm));
}

CsvDateTime CCsvLocalClock::ToLocal(qint64 time)
{
    const std::tm tm = LocalTm(time);
    return {tm.tm_year + kTmYearBase, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

QString CCsvLocalClock::Format(qint64 time, const char* format)
{
    const std::tm tm = LocalTm(time);
    char buffer[kFormatBuffer];
    const size_t length = std::strftime(buffer, sizeof buffer, format, &tm);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(length));
}

QString CCsvLocalClock::FormatStamp(qint64 time)
{
    return Format(time, "%Y/%m/%d %H:%M:%S");
}

bool CCsvLocalClock::InCachedHour(const CsvDateTime& local) const
{
    return m_hourValid && local.hour == m_hour.hour && local.day == m_hour.day && local.month == m_hour.month
           && local.year == m_hour.year;
}

qint64 CCsvLocalClock::Convert(const CsvDateTime& local)
{
    const qint64 intoHour = qint64(local.minute) * kSecondsPerMinute + local.second;
    if (InCachedHour(local))
        return m_hourStart + intoHour;
    CsvDateTime hour = local;
    hour.minute = 0;
    hour.second = 0;
    CsvDateTime lastSecond = hour;
    lastSecond.minute = kSecondsPerMinute - 1;
    lastSecond.second = kSecondsPerMinute - 1;
    const qint64 start = ToEpoch(hour);
    // An hour that a clock change cuts (or one that does not exist) is not
    // linear: its times are converted one by one.
    m_hourValid = ToEpoch(lastSecond) - start == kSecondsPerHour - 1 && ToLocal(start).hour == hour.hour;
    m_hour = hour;
    m_hourStart = start;
    return m_hourValid ? start + intoHour : ToEpoch(local);
}
