#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// Auto-save turns the twins in tmp_auto into CSV files: every period the
// twins are moved, unchanged, to "No<part>_<stamp>.csv" in the chosen save
// folder, or else in the folder log of the working folder. <part> is the
// twin's name without "tmp" and ".dat" ("05", "05(M)", "05(3)"), <stamp>
// the local time of the move as YYYYMMDDhhmmss.

// The seconds of an auto-save period by its index: 1 minute, 30 minutes,
// 1 hour, 1 day, 1 week, 30 days; an unknown index counts as 1 minute.
int AutoSavePeriodSeconds(int periodIndex);

// The twin's name with every "tmp" and then every ".dat" removed.
QString CsvStationPart(const QString& twinName);

// "No<part>_<stamp>.csv"; from the second file of that name on (counter 2,
// 3, ...) "No<part>_<stamp>_<counter>.csv", so that no CSV file is ever
// replaced.
QString CsvFileName(const QString& stationPart, const QDateTime& localTime, int counter = 1);

// Whether tmp_auto holds any twin.
bool HasTwins(const QString& workFolder);

// Moves every twin that holds anything to its CSV file (an empty one stays
// where it is); returns how many stayed (a target that
// cannot be written: they wait for the next period). Makes the folder log on
// every call and a chosen save folder (one level) when it is missing.
int MoveTwinsToCsv(const QString& workFolder, const QString& saveFolder, const std::function<QDateTime()>& now);

// Deletes the files of tmp and tmp_auto and removes both folders; what is
// in use or a sub-folder stays, and its folder with it, and so do the files
// named in spared (full paths).
void DeleteTmpFolders(const QString& workFolder, const QStringList& spared = {});
