#pragma once

#include "platform/CAdoRecordset.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

// Values bound to the "?" placeholders of a statement, in order. Every value
// that comes from outside the program goes into SQL this way, never as text.
using SqlParams = std::vector<QVariant>;

// A connection to the measurement database with at most one current
// recordset: a command runner and three ways of opening a query (static,
// forward-only, dynamic), each over a prepared statement of SQLite.
//
// Failures are results, never exceptions: Open gives 0, Execute gives 0, an
// opener gives an empty pointer; LastError() tells why. So a caller on the
// polling thread can never be unwound by a damaged, locked or full database.
//
// Not for simultaneous use: one connection per thread at a time (the
// recorder guards its own with its lock; the graph side opens its own).
class CAdoConnection
{
public:
    // How long a statement waits for another connection's lock.
    static constexpr int kBusyTimeoutMs = 2000;

    // Sets SQLite up for this program before its first use; every open
    // calls it, and so must any other code that opens a database itself.
    // SQLite's own memory statistics are off: they take one lock of the
    // whole process for every allocation, so that connections reading on
    // several threads at once (the graph pages) waited on each other, 7
    // opens at once taking 20 times as long as one.
    static void PrepareLibrary();

    CAdoConnection() = default;
    ~CAdoConnection();
    CAdoConnection(const CAdoConnection&) = delete;
    CAdoConnection& operator=(const CAdoConnection&) = delete;

    // Opens the database that the connection text names by its
    // "Data Source=" (the "Provider=..." part is accepted and ignored; a
    // text without "=" is the path itself). Returns 1 when open, at once when
    // already open; 0 when the file is missing (it is never created here),
    // is no database, or cannot be opened. A failed open holds nothing, so a
    // later Open tries again. Sets WAL journaling and the busy time-out.
    //
    // Threads::Any lets SQLite guard every call against another thread;
    // Threads::One leaves that out, for a connection that only ever one
    // thread uses (each call then costs no lock, which a reader of many rows
    // makes several times a row).
    enum class Threads { Any, One };
    [[nodiscard]] int Open(const QString& connectionString, Threads threads = Threads::Any);

    // Closes the current recordset and the connection; nothing when closed.
    void Close();

    bool IsOpen() const { return m_state == 1; }

    // Runs a command; 1 when it ran, 0 when it failed or no connection is
    // open. With params, the text is one statement whose placeholders take
    // them; without, every statement of the text runs in turn. The current
    // recordset is not touched.
    int Execute(const QString& sql, const SqlParams& params = {});

    // Open a query as the new current recordset, closing the previous one
    // first. Empty when no connection is open or the query fails.
    // Static: every row read at once, free to move in both directions.
    // ForwardOnly: rows read as the caller moves on; MoveNext and MoveLast only.
    // Dynamic: the rows of one table, to be changed or added to (Update).
    RecordsetPtr OpenStatic(const QString& sql, const SqlParams& params = {});
    RecordsetPtr OpenForwardOnly(const QString& sql, const SqlParams& params = {});
    RecordsetPtr OpenDynamic(const QString& sql, const SqlParams& params = {});

    // Closes and releases the current recordset; a caller that still holds
    // it keeps a closed recordset.
    void CloseRecordset();

    // Runs a query and hands each row to `row` as the statement holds it,
    // for readers of many rows that need no value made of each field; `row`
    // returns false to stop. False when no connection is open or the query
    // fails (the rows handed over before a failure stay handed over). The
    // current recordset is closed first; no recordset is left open.
    bool ReadRows(const QString& sql, const SqlParams& params, const std::function<bool(const SqliteStatement&)>& row);

    // Transactions: several changes that land together or not at all.
    bool BeginTrans();
    bool CommitTrans();
    void RollbackTrans();

    // Whether the last statement that failed met another connection's lock
    // (busy or locked past the busy time-out): worth trying again later, as
    // opposed to a damaged, missing or full database.
    bool LastFailureWasBusy() const { return m_lastFailureBusy; }

    // The text of the last failure ("" after a success of Open).
    QString LastError() const { return m_lastError; }
    // The file that the last Open named.
    QString DataSource() const { return m_dataSource; }
    // How many queries were opened on the connection so far (those that
    // failed included): what a test counts to see how often a reader reads.
    int QueriesRun() const { return m_queriesRun; }
    // How many rows ReadRows handed over so far: what a bench counts to see
    // how much a reader reads.
    long long RowsRead() const { return m_rowsRead; }

    // The "Data Source=" of a connection text (the whole text when it has no
    // "="), with "\" taken as the folder separator.
    static QString DataSourceOf(const QString& connectionString);

private:
    RecordsetPtr OpenRecordset(CAdoRecordset::CursorType type, const QString& sql, const SqlParams& params);
    int Fail(const QString& what);
    // Notes whether the statement that just failed on the connection met a lock.
    void NoteStatementFailure();

    int m_state = 0;  // 1 while open
    int m_queriesRun = 0;
    long long m_rowsRead = 0;
    bool m_lastFailureBusy = false;
    sqlite3* m_connection = nullptr;
    RecordsetPtr m_recordset;
    QString m_lastError;
    QString m_dataSource;
};
