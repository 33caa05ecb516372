/*
 * Turns twin files into CSV files by moving them, and clears the temporary folders. MoveTwinsToCsv
 * lists the twins, builds a name from the twin's own name and the time, and counts up until that
 * name is free. Nothing is remembered between calls: the files on disk are the whole state, so a
 * twin that could not be moved is simply found again next time.
 */
#include "recorder/AutoSave.h"

#include "platform/WorkFolder.h"
#include "platform/DurableFiles.h"
#include "recorder/LogFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

constexpr std::array kPeriodSeconds{60, 1800, 3600, 86400, 604800, 2592000};
constexpr auto kTwinPattern = "tmp*";
// Enough for every file of one second; beyond it the twin waits.
constexpr int kMaxNameCounter = 1000;

// The default folder is not created here; MoveTwinsToCsv has done that before it asks.
QString TargetFolder(const QString& workFolder, const QString& saveFolder)
{
    if (saveFolder.isEmpty())
        return JoinPath(workFolder, QLatin1String(kCsvFolder));
    // One level only, as the folder dialog can only pick existing parents.
    if (!QFileInfo(saveFolder).isDir())
        QDir().mkdir(saveFolder);
    return saveFolder;
}

// The list is complete before the first move, so moving files while walking through it skips none.
// A missing folder gives an empty list.
QStringList TwinNames(const QString& workFolder)
{
    return QDir(JoinPath(workFolder, QLatin1String(kTwinFolder)))
        .entryList({QLatin1String(kTwinPattern)}, QDir::Files | QDir::Hidden, QDir::Unsorted);
}

} // namespace

int AutoSavePeriodSeconds(int periodIndex)
{
    const bool known = periodIndex >= 0 && periodIndex < static_cast<int>(kPeriodSeconds.size());
    return kPeriodSeconds[static_cast<std::size_t>(known ? periodIndex : 0)];
}

QString CsvStationPart(const QString& twinName)
{
    QString part = twinName;
    part.remove(QStringLiteral("tmp"));
    part.remove(QStringLiteral(".dat"));
    return part;
}

QString CsvFileName(const QString& stationPart, const QDateTime& localTime, int counter)
{
    const QString stamp = localTime.toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString suffix = counter > 1 ? u'_' + QString::number(counter) : QString();
    return QStringLiteral("No") + stationPart + u'_' + stamp + suffix + QStringLiteral(".csv");
}

// Empty twins count here too, so this can stay true after MoveTwinsToCsv has returned 0.
bool HasTwins(const QString& workFolder)
{
    return !TwinNames(workFolder).isEmpty();
}

int MoveTwinsToCsv(const QString& workFolder, const QString& saveFolder, const std::function<QDateTime()>& now)
{
    const QString logFolder = JoinPath(workFolder, QLatin1String(kCsvFolder));
    if (!QFileInfo(logFolder).isDir())
        QDir().mkdir(logFolder);
    const QString twinFolder = JoinPath(workFolder, QLatin1String(kTwinFolder));
    int stayed = 0;
    for (const QString& name : TwinNames(workFolder)) {
        // A twin left empty by a write that did not fit carries no record:
        // it makes no CSV file, and the next record writes into it.
        if (QFileInfo(JoinPath(twinFolder, name)).size() == 0)
            continue;
        // Asked for after the empty twins are passed over, so a missing save folder is not made
        // when there is nothing to move.
        const QString folder = TargetFolder(workFolder, saveFolder);
        const QString part = CsvStationPart(name);
        // Read afresh for each twin, so the files of one call may carry different seconds.
        const QDateTime stamp = now();
        QString target;
        // If all the names are taken, target ends as the last one tried, which exists, and the
        // move below must refuse it.
        for (int counter = 1; counter <= kMaxNameCounter; ++counter) {
            target = JoinPath(folder, CsvFileName(part, stamp, counter));
            if (!QFileInfo::exists(target))
                break;
        }
        // One failure does not stop the rest; the twin is counted and the loop goes on.
        if (!MoveFileNoReplace(JoinPath(twinFolder, name), target, nullptr))
            ++stayed;
    }
    return stayed;
}

void DeleteTmpFolders(const QString& workFolder, const QStringList& spared)
{
    // Both sides are compared as absolute paths, so a spared path may also be given relative to
    // the current directory.
    QStringList sparedFiles;
    for (const QString& path : spared)
        sparedFiles << QFileInfo(path).absoluteFilePath();
    for (const char* name : {kTempLogFolder, kTwinFolder}) {
        const QString folder = JoinPath(workFolder, QLatin1String(name));
        if (!QFileInfo(folder).isDir())
            continue;
        QDir dir(folder);
        for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            // Removing fails on a sub-folder, which therefore stays with its contents.
            if (!sparedFiles.contains(QFileInfo(dir.filePath(entry)).absoluteFilePath()))
                QFile::remove(dir.filePath(entry));
        }
        // Succeeds on an empty folder alone, so a spared file keeps its folder.
        QDir().rmdir(folder);
    }
}
