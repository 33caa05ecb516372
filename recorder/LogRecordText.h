#pragma once

#include "recorder/LogRecordSnapshot.h"

#include <QString>
#include <cstdint>

// The text of the temporary logs: four header lines, each beginning with an
// apostrophe, then one line per record; every line ends with CR LF.
//   'Station:5            (QZ5P: 'Station:5(M), 'Station:5(3))
//   'Logging interval:10 sec     (or minutes, when logging counts in minutes)
//   'Currency/Factor:JPY  (QZ6C power; QZ6C pulse and QZ6D 'Currency:JPY; others ')
//   'Time,title,title...  (the layout's titles)
//   2024/05/01 10:15:30,cell,cell...
// Texts come from the string table of the current language.

inline constexpr auto kLineEnd = "\r\n";

// The header of a new log of the record's unit; minuteUnit: the interval
// is shown in minutes.
QString LogHeader(const LogRecordSnapshot& record, bool minuteUnit);

// The time stamp "YYYY/MM/DD HH:MM:SS" of a record time in local time, the
// cells, the line end.
QString LogRecordLine(std::int64_t time, const QString& cells);

// "JPY", "$", "EUR", "CNY", "CHG" or "CO2"; JPY for an unknown index.
QString CurrencyName(int currency);
