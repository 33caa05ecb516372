#include "platform/CAdoConnection.h"

#include <sqlite3.h>

#include <mutex>

namespace {

constexpr auto kDataSourceKey = "data source";

// Statements run on every open. WAL lets the graph side read while the
// recorder writes; NORMAL syncing keeps every committed record through a
// crash of the program (the log is synced at checkpoints).
constexpr auto kOpenPragmas = "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;";
// Reading the schema makes a file that is no database fail at the open,
// not at the first record.
constexpr auto kSchemaProbe = "SELECT count(*) FROM sqlite_master";

} // namespace

CAdoConnection::~CAdoConnection()
{
    Close();
}

QString CAdoConnection::DataSourceOf(const QString& connectionString)
{
    QString path = connectionString;
    for (const QString& part : connectionString.split(u';')) {
        const qsizetype equals = part.indexOf(u'=');
        if (equals < 0)
            continue;
        path.clear();
        if (part.left(equals).trimmed().compare(QLatin1String(kDataSourceKey), Qt::CaseInsensitive) == 0) {
            path = part.mid(equals + 1).trimmed();
            break;
        }
    }
    path.replace(u'\\', u'/');
    return path;
}

int CAdoConnection::Fail(const QString& what)
{
    m_lastError = what;
    m_lastFailureBusy = false;
    return 0;
}

void CAdoConnection::NoteStatementFailure()
{
    const int primary = sqlite3_extended_errcode(m_connection) & 0xff;
    m_lastFailureBusy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void CAdoConnection::PrepareLibrary()
{
    static std::once_flag prepared;
    // Fails harmlessly when SQLite was started already: the statistics
    // then stay on, which costs speed, not results.
    std::call_once(prepared, [] { (void)sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

int CAdoConnection::Open(const QString& connectionString, Threads threads)
{
    if (m_state == 1)
        return 1;
    m_dataSource = DataSourceOf(connectionString);
    if (m_dataSource.isEmpty())
        return Fail(QStringLiteral("the connection names no data source"));
    PrepareLibrary();
    sqlite3* db = nullptr;
    const int opened =
        sqlite3_open_v2(m_dataSource.toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | (threads == Threads::One ? SQLITE_OPEN_NOMUTEX : SQLITE_OPEN_FULLMUTEX),
                        nullptr);
    if (opened != SQLITE_OK) {
        const QString error = SqliteError(db);
        sqlite3_close_v2(db);
        return Fail(error);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (sqlite3_exec(db, kSchemaProbe, nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString error = SqliteError(db);
        sqlite3_close_v2(db);
        return Fail(error);
    }
    // A file that may only be read stays in its journal mode; the open still
    // counts, its writes fail one by one.
    sqlite3_exec(db, kOpenPragmas, nullptr, nullptr, nullptr);
    m_connection = db;
    m_state = 1;
    m_lastError.clear();
    return 1;
}

void CAdoConnection::Close()
{
    CloseRecordset();
    if (m_state != 1)
        return;
    // close_v2 defers the close until every statement is finalized, so a
    // statement that somebody still holds cannot outlive the handle.
    sqlite3_close_v2(m_connection);
    m_connection = nullptr;
    m_state = 0;
}

int CAdoConnection::Execute(const QString& sql, const SqlParams& params)
{
    if (m_state != 1)
        return Fail(QStringLiteral("the connection is not open"));
    const QByteArray text = sql.toUtf8();
    int done = 0;
    do {
        SqliteStatement statement;
        int tail = 0;
        const QByteArray rest = text.mid(done);
        if (rest.trimmed().isEmpty() || rest.trimmed() == ";")
            break;
        if (!statement.Prepare(m_connection, rest, &m_lastError, &tail)) {
            NoteStatementFailure();
            return 0;
        }
        done += tail;
        if (!params.empty() && !statement.Bind(params, &m_lastError)) {
            NoteStatementFailure();
            return 0;
        }
        while (true) {
            const SqliteStatement::Step step = statement.Next(&m_lastError);
            if (step == SqliteStatement::Step::Failed) {
                NoteStatementFailure();
                return 0;
            }
            if (step == SqliteStatement::Step::Done)
                break;
        }
    } while (params.empty());
    return 1;
}

RecordsetPtr CAdoConnection::OpenRecordset(CAdoRecordset::CursorType type, const QString& sql, const SqlParams& params)
{
    if (m_state != 1) {
        Fail(QStringLiteral("the connection is not open"));
        return {};
    }
    CloseRecordset();
    ++m_queriesRun;
    RecordsetPtr recordset(new CAdoRecordset(type, m_connection));
    if (!recordset->Run(sql, params)) {
        NoteStatementFailure();
        m_lastError = recordset->LastError();
        recordset->Close();
        return {};
    }
    m_recordset = recordset;
    return recordset;
}

RecordsetPtr CAdoConnection::OpenStatic(const QString& sql, const SqlParams& params)
{
    return OpenRecordset(CAdoRecordset::CursorType::Static, sql, params);
}

RecordsetPtr CAdoConnection::OpenForwardOnly(const QString& sql, const SqlParams& params)
{
    return OpenRecordset(CAdoRecordset::CursorType::ForwardOnly, sql, params);
}

RecordsetPtr CAdoConnection::OpenDynamic(const QString& sql, const SqlParams& params)
{
    return OpenRecordset(CAdoRecordset::CursorType::Dynamic, sql, params);
}

bool CAdoConnection::ReadRows(const QString& sql, const SqlParams& params,
                              const std::function<bool(const SqliteStatement&)>& row)
{
    if (m_state != 1)
        return Fail(QStringLiteral("the connection is not open")) != 0;
    CloseRecordset();
    ++m_queriesRun;
    SqliteStatement statement;
    if (!statement.Prepare(m_connection, sql.toUtf8(), &m_lastError) || !statement.Bind(params, &m_lastError)) {
        NoteStatementFailure();
        return false;
    }
    for (;;) {
        switch (statement.Next(&m_lastError)) {
        case SqliteStatement::Step::Row:
            ++m_rowsRead;
            if (!row(statement))
                return true;
            continue;
        case SqliteStatement::Step::Done: return true;
        case SqliteStatement::Step::Failed: NoteStatementFailure(); return false;
        }
    }
}

void CAdoConnection::CloseRecordset()
{
    if (m_recordset)
        m_recordset->Close();
    m_recordset.reset();
}

bool CAdoConnection::BeginTrans()
{
    // IMMEDIATE takes the write lock at once, so a busy database fails here
    // and not halfway through the changes.
    return Execute(QStringLiteral("BEGIN IMMEDIATE")) == 1;
}

bool CAdoConnection::CommitTrans()
{
    if (Execute(QStringLiteral("COMMIT")) == 1)
        return true;
    RollbackTrans();
    return false;
}

void CAdoConnection::RollbackTrans()
{
    if (m_state == 1 && !sqlite3_get_autocommit(m_connection)) {
        const QString error = m_lastError;
        const bool busy = m_lastFailureBusy;
        Execute(QStringLiteral("ROLLBACK"));
        m_lastError = error;
        m_lastFailureBusy = busy;
    }
}
