/*
 * Gives names to the string-table numbers that the report code hands to LoadResString. The first
 * group serves sheet headers, column titles and chart titles; ReportResult.cpp pairs ids of the
 * second group with its ReportError values. The numbers must match the string table, since a
 * changed one loads another text or none.
 */
#pragma once

// String-table ids of the report sheets and of the save messages.
namespace ReportStrings {

// UsesEnglishDates compares this text with a font name to choose the form of dates.
inline constexpr int kUiFontName = 10101;
inline constexpr int kStation = 10118;
inline constexpr int kComment = 10120;
inline constexpr int kDailyReport = 10142;
inline constexpr int kGroup = 10150;
inline constexpr int kInstantPower = 10168;
inline constexpr int kCurrent = 10169;
inline constexpr int kVoltage = 10170;
inline constexpr int kHourlyEnergy = 10176;
inline constexpr int kCumulativeEnergy = 10177;
// Title of the daily chart's hour axis; the hour column of the table takes kHour.
inline constexpr int kHourAxis = 10179;
inline constexpr int kMonthlyReport = 10181;
inline constexpr int kDailyEnergy = 10183;
inline constexpr int kDay = 10185;
inline constexpr int kDemandGraph = 10186;
inline constexpr int kAsOf = 10188;
inline constexpr int kForecastTime = 10189;
inline constexpr int kForecast = 10191;
inline constexpr int kHistoricalGraph = 10192;
inline constexpr int kHour = 10193;
inline constexpr int kPowerFactor = 10195;
inline constexpr int kMinute = 10209;
inline constexpr int kSetValue = 10210;
inline constexpr int kDemandPower = 10231;
inline constexpr int kTargetValue = 10234;
inline constexpr int kActivePower = 10236;
inline constexpr int kReactivePower = 10237;
inline constexpr int kApparentPower = 10238;
inline constexpr int kDateTime = 10262;
inline constexpr int kDigitalValue = 3054;

inline constexpr int kNoPermission = 3616;
// WriteNoDataNote puts this into the sheet itself; no ReportError maps to it.
inline constexpr int kNoData = 21200;
inline constexpr int kFolderMissing = 21201;
inline constexpr int kDiskFull = 21202;
inline constexpr int kNameTooLong = 21203;
inline constexpr int kSaveFailed = 21204;
inline constexpr int kNoSheets = 21205;
inline constexpr int kInvalidInput = 21206;
inline constexpr int kNoSeries = 21207;
inline constexpr int kNotOpen = 21208;
inline constexpr int kWriterFailed = 21209;

} // namespace ReportStrings
