#include "graphs/csvwindow/CCsvLocalClock.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kTmYearBase = 1900;
constexpr size_t kFormatBuffer = 64;
constexpr int kTwoDigits = 2;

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

// Text of a bounded length, made on the stack.
class ShortText
{
public:
    void Append(char c)
    {
        if (m_length < kFormatBuffer)
            m_text[m_length++] = c;
    }
    // The decimal digits of a value that is not negative, at least `digits` of them.
    void AppendNumber(int value, int digits)
    {
        char digitsText[16];
        int count = 0;
        unsigned rest = unsigned(std::max(0, value));
        do {
            digitsText[count++] = char('0' + rest % 10);
            rest /= 10;
        } while (rest > 0 || count < digits);
        while (count > 0)
            Append(digitsText[--count]);
    }
    QString ToString() const { return QString::fromLatin1(m_text, qsizetype(m_length)); }

private:
    char m_text[kFormatBuffer];
    size_t m_length = 0;
};

// The format's fields %Y %m %d %H %M %S of a local time, as strftime writes
// them (the year as its digits, the others with two); any other character
// as it stands.
QString FormatFields(const CsvDateTime& local, const char* format)
{
    ShortText text;
    for (const char* c = format; *c; ++c) {
        if (*c != '%' || !c[1]) {
            text.Append(*c);
            continue;
        }
        switch (*++c) {
        case 'Y': text.AppendNumber(local.year, 1); break;
        case 'm': text.AppendNumber(local.month, kTwoDigits); break;
        case 'd': text.AppendNumber(local.day, kTwoDigits); break;
        case 'H': text.AppendNumber(local.hour, kTwoDigits); break;
        case 'M': text.AppendNumber(local.minute, kTwoDigits); break;
        case 'S': text.AppendNumber(local.second, kTwoDigits); break;
        default:
            text.Append('%');
            text.Append(*c);
            break;
        }
    }
    return text.ToString();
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
    return FormatFields(ToLocal(time), format);
}

QString CCsvLocalClock::FormatLabel(qint64 time, const char* format)
{
    return FormatFields(Local(time), format);
}

CsvDateTime CCsvLocalClock::Local(qint64 time)
{
    if (!m_localHourValid || time < m_localHourStart || time >= m_localHourStart + kSecondsPerHour) {
        const CsvDateTime local = ToLocal(time);
        CsvDateTime hour = local;
        hour.minute = 0;
        hour.second = 0;
        const qint64 start = time - (qint64(local.minute) * kSecondsPerMinute + local.second);
        CsvDateTime lastSecond = hour;
        lastSecond.minute = kSecondsPerMinute - 1;
        lastSecond.second = kSecondsPerMinute - 1;
        // An hour that a clock change cuts is not linear: its times are
        // converted one by one.
        m_localHourValid = ToLocal(start) == hour && ToLocal(start + kSecondsPerHour - 1) == lastSecond;
        m_localHour = hour;
        m_localHourStart = start;
        if (!m_localHourValid)
            return local;
    }
    const qint64 intoHour = time - m_localHourStart;
    CsvDateTime local = m_localHour;
    local.minute = int(intoHour / kSecondsPerMinute);
    local.second = int(intoHour % kSecondsPerMinute);
    return local;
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
