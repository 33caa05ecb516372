#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class CDeviceLogModel;

// The CSV files of a QZ2E's log memory: the header line (string 3714 of the
// current language), then one line per listed record in the list's order,
// its twelve cells joined by ","; every line ends with CR LF, and the text
// is in the code page of the user-interface language. A file that exists
// keeps its content and gets the header and the lines after it.

inline constexpr auto kDeviceLogFolder = "unitlog";

// "UnitlogNo05_20240501101530.csv".
QString DeviceLogFileName(int station, const QDateTime& localTime);

// The lines of the file for the listed records, header first.
QStringList DeviceLogCsvLines(const CDeviceLogModel& records);

// Adds them to path (created when missing) in one piece: a write that fails
// leaves the file as it was. False with a reason in *error.
bool AppendDeviceLogCsv(const QString& path, const CDeviceLogModel& records, int codePage, QString* error);
