/*
 * Builds, installs and empties the measurement database from a template file. Making a database
 * runs down a chain: EnsureLogDatabase asks EnsureDatabaseTemplate for the template, which calls
 * WriteDatabaseTemplate only if no such file exists. RestoreDatabaseFromTemplate uses the same
 * chain, then either copies the pages through SQLite or replaces the whole file, depending on what
 * a first read of the target returns. Failures come back as false, with the text in the optional
 * error string.
 */
#include "model/DatabaseFiles.h"

#include "platform/CAdoConnection.h"
#include "platform/DurableFiles.h"
#include "model/MeasurementSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <unistd.h>

namespace {

constexpr auto kDatabaseName = "/../db/Ordova.mdb";
constexpr auto kTemplateName = "/../db/Ordova.org";
constexpr auto kProvider = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";
// The files SQLite keeps beside a database in WAL mode.
constexpr const char* kSideFiles[] = {"-wal", "-shm"};
// A negative page count makes sqlite3_backup_step copy all remaining pages in one call.
constexpr auto kBackupAll = -1;

bool Fail(QString* error, const QString& what)
{
    if (error)
        *error = what;
    return false;
}

// A raw SQLite handle closed when it goes.
class Handle
{
public:
    Handle(const QString& path, int flags)
    {
        CAdoConnection::PrepareLibrary();
        m_result = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (m_result == SQLITE_OK)
            sqlite3_busy_timeout(m_db, CAdoConnection::kBusyTimeoutMs);
    }
    // Closes after a failed open too: SQLite may still hand out a handle then, and closing a null
    // one does nothing.
    ~Handle() { sqlite3_close_v2(m_db); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    sqlite3* get() const { return m_db; }
    bool ok() const { return m_result == SQLITE_OK; }
    // Reads the schema; the primary result code of a failure, else SQLITE_OK.
    int Probe() const
    {
        // Opening does not read the file yet, so a damaged one is noticed only when this query
        // needs its first page.
        const int result = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        // Extended codes carry the primary code in the low byte: 266 (a read error) becomes 10,
        // SQLITE_IOERR.
        return result & 0xff;
    }
    QString Error() const { return SqliteError(m_db); }

private:
    sqlite3* m_db = nullptr;
    int m_result = SQLITE_ERROR;
};

void RemoveSideFiles(const QString& database)
{
    for (const char* suffix : kSideFiles)
        QFile::remove(database + QLatin1String(suffix));
}

bool CopyThroughSqlite(const Handle& source, const Handle& target, QString* error)
{
    sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
    if (!backup)
        return Fail(error, target.Error());
    const int stepped = sqlite3_backup_step(backup, kBackupAll);
    // Finish runs even after a failed step, because it frees the backup and rolls back an
    // incomplete copy. Both results are tested: a busy step is not repeated in the result of
    // finish.
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        return Fail(error, target.Error());
    return true;
}

} // namespace

QString LogDatabasePath(const QString& workFolder)
{
    // The name steps out of the working folder: "/opt/x/bin" gives "/opt/x/db/Ordova.mdb".
    return QDir::cleanPath(workFolder + QLatin1String(kDatabaseName));
}

QString LogTemplatePath(const QString& workFolder)
{
    return QDir::cleanPath(workFolder + QLatin1String(kTemplateName));
}

QString LogConnectionString(const QString& workFolder)
{
    return QLatin1String(kProvider) + LogDatabasePath(workFolder);
}

bool WriteDatabaseTemplate(const QString& path, QString* error)
{
    // The process id keeps two processes from building in the same temporary file.
    const QString temporary = path + QStringLiteral(".new-%1").arg(::getpid());
    // A leftover of an earlier run under the same id would otherwise be opened as a database that
    // already has content.
    QFile::remove(temporary);
    RemoveSideFiles(temporary);
    // SQLite takes an empty file for an empty database.
    QFile empty(temporary);
    if (!empty.open(QIODevice::WriteOnly))
        return Fail(error, temporary + QStringLiteral(": ") + empty.errorString());
    empty.close();
    bool made = false;
    {
        // The block ends the connection before the side files are removed and the file is put in
        // place; the error text must be read while it still exists.
        CAdoConnection database;
        made = database.Open(temporary) && MeasurementSchema::CreateSchema(database)
               // One self-contained file, ready to be copied.
               && database.Execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
        if (!made && error)
            *error = database.LastError();
    }
    RemoveSideFiles(temporary);
    if (made) {
        made = ReplaceFileAtomically(temporary, path, error);
    }
    QFile::remove(temporary);
    return made;
}

bool EnsureDatabaseTemplate(const QString& templatePath, QString* error)
{
    // Only the existence of the file is tested, not its content.
    if (QFileInfo::exists(templatePath))
        return true;
    if (!QDir().mkpath(QFileInfo(templatePath).absolutePath()))
        return Fail(error, QFileInfo(templatePath).absolutePath());
    return WriteDatabaseTemplate(templatePath, error);
}

bool EnsureLogDatabase(const QString& workFolder, QString* error)
{
    const QString database = LogDatabasePath(workFolder);
    if (QFileInfo::exists(database))
        return true;
    const QString templatePath = LogTemplatePath(workFolder);
    if (!EnsureDatabaseTemplate(templatePath, error))
        return false;
    // What a deleted database left beside it belongs to no file any more.
    RemoveSideFiles(database);
    return ReplaceFileAtomically(templatePath, database, error);
}

bool RestoreDatabaseFromTemplate(const QString& workFolder, QString* error)
{
    const QString database = LogDatabasePath(workFolder);
    // Unlike EnsureLogDatabase, a missing database is a failure here and none is made.
    if (!QFileInfo::exists(database))
        return Fail(error, database);
    const QString templatePath = LogTemplatePath(workFolder);
    if (!EnsureDatabaseTemplate(templatePath, error))
        return false;
    const Handle source(templatePath, SQLITE_OPEN_READONLY);
    // The template is read before the target is touched, so an unreadable template leaves the
    // database as it was.
    if (!source.ok() || source.Probe() != SQLITE_OK)
        return Fail(error, source.Error());
    {
        const Handle target(database, SQLITE_OPEN_READWRITE);
        // A failed open counts as SQLITE_CANTOPEN, which leads to the error return below and not
        // to the replacement.
        const int probe = target.ok() ? target.Probe() : SQLITE_CANTOPEN;
        if (probe == SQLITE_OK)
            return CopyThroughSqlite(source, target, error);
        // Only a file SQLite recognises as damaged or foreign may be replaced whole. Others, such
        // as a busy one, may still hold good data.
        if (probe != SQLITE_NOTADB && probe != SQLITE_CORRUPT)
            return Fail(error, target.Error());
    }
    // No database any more: nothing can read it, the file goes whole.
    RemoveSideFiles(database);
    return ReplaceFileAtomically(templatePath, database, error);
}
