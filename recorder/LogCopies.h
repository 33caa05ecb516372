#pragma once

#include <QString>
#include <vector>

class COrdovaApp;

// Copies of the temporary logs into a folder the user chose: byte for byte,
// header lines included. Each copy goes to a temporary name beside its
// target first and is renamed over it when complete, so that a failed copy
// (no rights, a full disk) leaves no part of a file under the target name
// and an existing file of that name as it was.

struct LogCopy {
    QString source;
    QString target;
};

struct CopyFailure {
    QString target;
    QString reason;
};

// The copies of a station's temporary logs that exist: for a QZ5P one per
// unit (named by UnitFileName), else one, all into folder under name.
std::vector<LogCopy> StationCopies(const QString& workFolder, int station, bool qz5p, const QString& folder,
                                   const QString& name);

// Makes each copy; the failures, in order.
std::vector<CopyFailure> CopyLogs(const std::vector<LogCopy>& copies);

// The temporary log of the shown station (and unit) copied to target.
bool CopyLogFile(const QString& source, const QString& target, QString* error);

// Makes folder when it is not a folder yet, one level deep (its parent must
// exist); false with a reason when it is not a folder afterwards.
bool MakeFolderOneLevel(const QString& folder, QString* error);
