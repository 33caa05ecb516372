/*
 * Turns a record snapshot into the text of a temporary log. LogHeader joins the station, interval,
 * currency and title lines, and LogRecordLine puts a local time stamp before cells that are
 * already formatted. Both end their lines with kLineEnd, so a caller can append the results as
 * they are.
 */
#include "recorder/LogRecordText.h"

#include "model/CodeSpaces.h"
#include "platform/CLocaleNumber.h"
#include "platform/CResources.h"
#include "recorder/LogLayout.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kStationLabel = 1578;
constexpr int kIntervalLabel = 3704;
constexpr int kSecondsUnit = 3178;
constexpr int kMinutesUnit = 3179;
constexpr int kCurrencyLabel = 1840;
constexpr int kFactorLabel = 2102;
constexpr int kSecondsPerMinute = 60;
constexpr auto kMainUnitMark = "(M)";

// Indexed directly by currency, so the order must follow CurrencyIndex.
constexpr const char* kCurrencyNames[CurrencyIndex::kCount] = {"JPY", "$", "EUR", "CNY", "CHG", "CO2"};

QString StationLine(const LogRecordSnapshot& record)
{
    // The log reader tells header lines by this apostrophe; without it the line would count as a
    // record.
    QString line = u'\'' + LoadResString(kStationLabel) + FormatDecimal(record.station);
    if (record.stationType == StationType::QZ5P)
        line += record.unit == 0 ? QString::fromLatin1(kMainUnitMark) : u'(' + FormatDecimal(record.unit) + u')';
    return line;
}

QString IntervalLine(int interval, bool minuteUnit)
{
    // Whole minutes only: 90 seconds show as 1, anything below 60 as 0.
    const int shown = minuteUnit ? interval / kSecondsPerMinute : interval;
    return u'\'' + LoadResString(kIntervalLabel) + FormatDecimal(shown)
           + LoadResString(minuteUnit ? kMinutesUnit : kSecondsUnit);
}

QString CurrencyLine(const LogRecordSnapshot& record)
{
    switch (StationType::Normalized(record.stationType)) {
    case StationType::QZ6C:
        return u'\'' + LoadResString(kCurrencyLabel) + u'/' + LoadResString(kFactorLabel)
               + CurrencyName(record.currency);
    case StationType::QZ6CPulse:
    case StationType::QZ6D: return u'\'' + LoadResString(kCurrencyLabel) + u':' + CurrencyName(record.currency);
    // The lone apostrophe keeps the header at four lines.
    default: return QStringLiteral("'");
    }
}

} // namespace

QString CurrencyName(int currency)
{
    // An index such as -1 or kCount would read outside the table, so it falls back to JPY.
    const bool known = currency >= 0 && currency < CurrencyIndex::kCount;
    return QLatin1String(kCurrencyNames[known ? currency : CurrencyIndex::JPY]);
}

QString LogHeader(const LogRecordSnapshot& record, bool minuteUnit)
{
    const LogLayout& layout = ChooseLogLayout(record.stationRecord, record.unitRecord, record.unit);
    const QString end = QLatin1String(kLineEnd);
    return StationLine(record) + end + IntervalLine(record.logIntervalSec, minuteUnit) + end + CurrencyLine(record)
           + end + LogTitleLine(layout, record.stationRecord) + end;
}

QString LogRecordLine(std::int64_t time, const QString& cells)
{
    const auto t = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&t, &local);
    // Room for any int in every field, so that nothing is ever cut.
    std::array<char, 80> stamp{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 4 print as 2024/05.
    std::snprintf(stamp.data(), stamp.size(), "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    // Nothing is put between stamp and cells, so cells must bring its own leading comma.
    return QString::fromLatin1(stamp.data()) + cells + QLatin1String(kLineEnd);
}
