/*
 * Copies temporary logs in two steps: StationCopies pairs each log that exists with its target,
 * and CopyLogs works through the pairs with CopyLogFile. A failed copy is noted with its reason
 * and does not stop the ones after it. Nothing here creates the target folder on the way;
 * MakeFolderOneLevel has to be called for that first.
 */
#include "recorder/LogCopies.h"

#include "model/StationRecord.h"
#include "platform/WorkFolder.h"
#include "platform/DurableFiles.h"
#include "recorder/LogFiles.h"
#include "recorder/SaveNames.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

QString TempLogPath(const QString& workFolder, int station, int unit, bool qz5p)
{
    return JoinPath(JoinPath(workFolder, QLatin1String(kTempLogFolder)), TempLogFileName(station, unit, qz5p));
}

} // namespace

std::vector<LogCopy> StationCopies(const QString& workFolder, int station, bool qz5p, const QString& folder,
                                   const QString& name)
{
    std::vector<LogCopy> copies;
    const int lastUnit = qz5p ? StationRecord::kUnits - 1 : 0;
    for (int unit = 0; unit <= lastUnit; ++unit) {
        const QString source = TempLogPath(workFolder, station, unit, qz5p);
        // A unit without a log is skipped silently, so an empty result means that no log was
        // found.
        if (!QFileInfo(source).isFile())
            continue;
        const QString target = qz5p ? UnitFileName(name, unit) : name;
        copies.push_back({source, JoinPath(folder, target)});
    }
    return copies;
}

std::vector<CopyFailure> CopyLogs(const std::vector<LogCopy>& copies)
{
    std::vector<CopyFailure> failures;
    for (const LogCopy& copy : copies) {
        QString reason;
        if (!CopyLogFile(copy.source, copy.target, &reason))
            failures.push_back({copy.target, reason});
    }
    return failures;
}

// The reason names the target, not the temporary file the copy went to.
bool CopyLogFile(const QString& source, const QString& target, QString* error)
{
    QString reason;
    if (ReplaceFileAtomically(source, target, &reason))
        return true;
    if (error) {
        // The reason is cut at its last ": " and keeps that separator: "x.tmp: No space left"
        // becomes the target followed by ": No space left".
        const qsizetype cause = reason.lastIndexOf(QStringLiteral(": "));
        *error = target + (cause < 0 ? QStringLiteral(": ") + reason : reason.mid(cause));
    }
    return false;
}

bool MakeFolderOneLevel(const QString& folder, QString* error)
{
    if (QFileInfo(folder).isDir())
        return true;
    // Cleared so that a value left by an earlier call is not reported as the cause.
    errno = 0;
    // The second check accepts a folder that appeared after the first one.
    if (QDir().mkdir(folder) || QFileInfo(folder).isDir())
        return true;
    if (error) {
        const int code = errno;
        *error = folder + QStringLiteral(": ")
                 + (code ? QString::fromLocal8Bit(std::strerror(code)) : QStringLiteral("not a folder"));
    }
    return false;
}
