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

constexpr const char* kCurrencyNames[CurrencyIndex::kCount] = {"JPY", "$", "EUR", "CNY", "CHG", "CO2"};

QString StationLine(const LogRecordSnapshot& record)
{
    QString line = u'\'' + LoadResString(kStationLabel) + FormatDecimal(record.station);
    if (record.main.type == StationType::QZ5P)
        line += record.unit == 0 ? QString::fromLatin1(kMainUnitMark) : u'(' + FormatDecimal(record.unit) + u')';
    return line;
}

QString IntervalLine(const LogHeaderSettings& settings)
{
    const int shown = settings.minuteUnit ? settings.logInterval / kSecondsPerMinute : settings.logInterval;
    return u'\'' + LoadResString(kIntervalLabel) + FormatDecimal(shown)
           + LoadResString(settings.minuteUnit ? kMinutesUnit : kSecondsUnit);
}

QString CurrencyLine(const LogRecordSnapshot& record, const LogHeaderSettings& settings)
{
    switch (StationType::Normalized(record.main.type)) {
    case StationType::QZ6C:
        return u'\'' + LoadResString(kCurrencyLabel) + u'/' + LoadResString(kFactorLabel)
               + CurrencyName(settings.currency);
    case StationType::QZ6CPulse:
    case StationType::QZ6D: return u'\'' + LoadResString(kCurrencyLabel) + u':' + CurrencyName(settings.currency);
    default: return QStringLiteral("'");
    }
}

} // namespace

QString CurrencyName(int currency)
{
    const bool known = currency >= 0 && currency < CurrencyIndex::kCount;
    return QLatin1String(kCurrencyNames[known ? currency : CurrencyIndex::JPY]);
}

QString LogHeader(const LogRecordSnapshot& record, const LogHeaderSettings& settings)
{
    const LogLayout& layout = ChooseLogLayout(record.main, record.unitRecord, record.unit);
    const QString end = QLatin1String(kLineEnd);
    return StationLine(record) + end + IntervalLine(settings) + end + CurrencyLine(record, settings) + end
           + LogTitleLine(layout, record.main) + end;
}

QString LogRecordLine(std::int64_t time, const QString& cells)
{
    const auto t = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&t, &local);
    std::array<char, 32> stamp{};
    std::snprintf(stamp.data(), stamp.size(), "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return QString::fromLatin1(stamp.data()) + cells + QLatin1String(kLineEnd);
}
