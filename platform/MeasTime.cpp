/*
 * Turns epoch seconds and Qt dates into fixed-width, zero-padded text and reads that text back.
 * Both kinds of source end in the same two formatters, so a record's time and a query bound for
 * the same local second give the same string. Reading checks length and separators before it takes
 * the digits, and leaves the ranges of month, day and hour to QDate and QTime.
 */
#include "platform/MeasTime.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kDayLength = 10;         // "YYYY-MM-DD"
constexpr int kDateTimeLength = 19;    // "YYYY-MM-DD HH:MM:SS"
// Six ints of up to 11 characters, five separators and the terminator come to 72.
constexpr int kBufferSize = 80;  // room for any int in every field

std::tm LocalTime(std::int64_t time)
{
    const auto t = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

QString FormatDay(int year, int month, int day)
{
    std::array<char, kBufferSize> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", year, month, day);
    return QString::fromLatin1(text.data());
}

QString FormatDateTime(int year, int month, int day, int hour, int minute, int second)
{
    std::array<char, kBufferSize> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return QString::fromLatin1(text.data());
}

// The decimal digits of text[from, from + count), or -1 when one is no digit.
int Digits(const QString& text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = text[i];
        // Comparing with '0' and '9' instead of using QChar::isDigit also turns away full-width
        // digits. The index is not checked here, so callers test the length first.
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool IsAt(const QString& text, int position, char16_t c)
{
    return text[position] == QChar(c);
}

} // namespace

QString MeasTime::OfRecord(std::int64_t time)
{
    const std::tm local = LocalTime(time);
    // tm counts years from 1900 and months from 0: 124 and 2 become 2024-03.
    return FormatDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec);
}

QString MeasTime::OfDay(std::int64_t time)
{
    const std::tm local = LocalTime(time);
    return FormatDay(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

QString MeasTime::FromDateTime(const QDateTime& local)
{
    const QDate date = local.date();
    const QTime time = local.time();
    return FormatDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

QString MeasTime::FromDate(const QDate& date)
{
    return FormatDay(date.year(), date.month(), date.day());
}

QDate MeasTime::ToDate(const QString& text)
{
    // Only a minimum length is asked, because ToDateTime passes its 19 characters through here
    // too. The size test comes first so that positions 4 and 7 exist.
    if (text.size() < kDayLength || !IsAt(text, 4, u'-') || !IsAt(text, 7, u'-'))
        return QDate();
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return QDate();
    // A day the calendar lacks, such as 2023-02-30, gives an invalid QDate.
    return QDate(year, month, day);
}

QDateTime MeasTime::ToDateTime(const QString& text)
{
    const QDate date = ToDate(text);
    if (!date.isValid())
        return QDateTime();
    if (text.size() == kDayLength)
        return QDateTime(date, QTime(0, 0));
    if (text.size() != kDateTimeLength || !IsAt(text, 10, u' ') || !IsAt(text, 13, u':') || !IsAt(text, 16, u':'))
        return QDateTime();
    // QTime refuses what is no time of day, a -1 of a non-digit included.
    const QTime time(Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2));
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

bool MeasTime::IsSameDay(std::int64_t a, std::int64_t b)
{
    const std::tm first = LocalTime(a);
    const std::tm second = LocalTime(b);
    return first.tm_year == second.tm_year && first.tm_mon == second.tm_mon && first.tm_mday == second.tm_mday;
}
