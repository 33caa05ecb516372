#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The temporary logs of the logged units: the file of a unit in the folder
// tmp collects every record since the logging view opened; its twin of the
// same name in tmp_auto collects the records since the last auto-save.
// Both folders sit in the working folder under these names (a leading dot
// would hide them, but other tools and older installations know the names).
inline constexpr auto kTempLogFolder = "tmp";
inline constexpr auto kTwinFolder = "tmp_auto";
// Where auto-save puts the CSV files when no save folder is chosen.
inline constexpr auto kCsvFolder = "log";

// "tmp05.dat"; for a QZ5P "tmp05(M).dat" (main unit) and "tmp05(3).dat".
QString TempLogFileName(int station, int unit, bool qz5p);

// Appends one record to a log file, creating the file (and its folder) when
// missing. A file that is empty when opened gets the header first, header
// and line in one write. A write that cannot be completed (full disk, file
// size limit) is cut back to the file's former end, so a file never ends
// in a part of a line. False when nothing was appended.
bool AppendLogRecord(const QString& path, const QByteArray& line, const std::function<QByteArray()>& header);
