#pragma once

#include "comm/IRecordWriter.h"
#include "platform/CAdoConnection.h"
#include "recorder/LogRecordSnapshot.h"

#include <QDateTime>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class COrdovaApp;
class CViewRegistry;

// The clocks of the recorder (tests and the benchmark run clocks of their
// own): the wall clock of the records, the wait of a record that would run
// ahead of it, and the steady clock of the auto-save period.
struct RecorderTiming {
    std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
    std::function<void(std::chrono::milliseconds)> sleep = [](std::chrono::milliseconds wait) {
        std::this_thread::sleep_for(wait);
    };
    std::function<std::chrono::steady_clock::time_point()> steadyNow = [] {
        return std::chrono::steady_clock::now();
    };
};

// The recorder: each logging poll of a unit ends in one record, the rows of
// the measurement database (answered polls only) and one line in the
// unit's temporary log and in its twin. It also owns the recorder's
// database connection and the auto-save of the twins to CSV files.
//
// The three parts of a record succeed or fail each on its own, and the
// record's time is fixed before any of them: a full disk or a damaged
// database costs the part that failed, never the others. A database
// failure never leaves the writer: logging to the files goes on, the ring
// does not advance, and the status bar says so until a row is written again
// (DatabaseFailing). Rows that meet a database another program
// holds locked are no failure: they wait, in order, and are written when
// it frees (RowsWaiting).
//
// Threads: the polling engine hands records over at the end of its pass
// (WriteLogRecord); the recorder gives each its second at once and queues
// it for a worker thread of its own, which writes the lines and hands the
// rows to a second thread, the row writer. So neither a disk nor the
// database ever holds a poll, a busy database never holds the lines, and
// no pass waits for a second to pass. The queue holds at most
// kQueueCapacity records and the row writer's backlog kRowBacklogCapacity
// rows; beyond them the worker and then the polling thread wait for room
// (WaitForRoom), which only a disk far slower than the meters or a
// database locked for a long time brings about. The twins are moved and
// the database re-created on the user-interface thread, after the records
// handed over so far are written (Flush). The recorder's own locks
// serialise the writers (a move never takes a half-written twin, a
// re-creation never pulls the connection from under a record); the model's
// lock is taken only to copy values in and out, never across a write.
class CLogRecorder : public IRecordWriter
{
public:
    using Timing = RecorderTiming;

    // The status bar message of a database the recorder cannot write.
    static constexpr int kDatabaseFailureString = 20300;

    // What became of one record.
    struct RecordResult {
        bool taken = false;     // a logging view was open, so the record was made
        std::int64_t time = 0;  // its time, seconds since 1970
        bool rows = false;      // the database rows (never for a failed poll)
        bool tempLog = false;   // the line in the temporary log
        bool twin = false;      // the line in the twin
    };

    // Records that may wait for the worker: a full poll queue's worth.
    static constexpr std::size_t kQueueCapacity = 10240;

    // views: where the logging view registers; records are made only while
    // it is there. Without a registry (tools, tests) every record is made.
    CLogRecorder(COrdovaApp& app, const CViewRegistry* views, Timing timing = {});
    ~CLogRecorder() override;
    CLogRecorder(const CLogRecorder&) = delete;
    CLogRecorder& operator=(const CLogRecorder&) = delete;

    // --- The polling engine's calls -----------------------------------------
    // Gives the record its second and queues it for the worker.
    void WriteLogRecord(const LogRecordSnapshot& record) override;
    void WaitForRoom() override;
    // True once the auto-save period has passed on the steady clock since
    // the program started (or the last period ended), however late the
    // call comes; any thread may ask, and each period is due once.
    bool AutoSaveTick() override;

    // One record from a copy of the station table's records, given its
    // second and written on the calling thread (tools, tests).
    RecordResult WriteRecord(const LogRecordSnapshot& record);
    // Waits until the records handed over so far are written, lines and
    // rows, at most the time given; true when they are. Call it without the
    // model locked.
    bool Flush(std::chrono::milliseconds limit = std::chrono::seconds(10));

    // --- Rows that wait for the database ---------------------------------------
    // Rows that meet a busy or locked database, queued in order, at most
    // this many; the status bar says so while they wait.
    static constexpr std::size_t kRowBacklogCapacity = 36000;
    static constexpr int kRowsWaitingString = 20302;
    // True while rows wait for a database that another connection holds.
    bool RowsWaiting() const { return m_rowsWaiting.load(); }

    // The minutes unit chosen for the logging interval when logging starts:
    // the header of a new log shows the interval in minutes.
    void SetMinuteUnit(bool minutes) { m_minuteUnit = minutes; }

    // --- The measurement database ------------------------------------------
    // Opens the database beside the working folder, made from the template
    // when missing (the template from the schema when it is missing too),
    // and adds what its schema lacks. False when it cannot be opened; the
    // logs are written all the same.
    bool OpenLogDatabase();
    void CloseLogDatabase();
    bool IsDatabaseOpen();
    enum class RecreateResult { Done, NoDatabase, Failed };
    // Empties the database from its template: the connection is closed,
    // the content replaced in one piece and the connection opened again.
    // Done only when all of it worked; NoDatabase (nothing changed) when the
    // file is missing; Failed with a reason otherwise.
    RecreateResult RecreateDatabase(QString* error);
    // True from a row that could not be written until one is written or the
    // database is opened again: the status bar shows kDatabaseFailureString
    // meanwhile.
    bool DatabaseFailing() const { return m_databaseFailing.load(); }

    // --- Log files that cannot be written ------------------------------------
    // A line that a log file cannot take (a full disk, a file size limit)
    // is kept and written before the next line of that file, or on its own
    // once there is room again, in order and once: lines that wait for a
    // twin moved away meanwhile go into the next one. The messages the user
    // is shown meanwhile.
    static constexpr int kLogFilesFailingString = 20310;
    static constexpr int kLogFilesBackString = 20311;
    // True while lines wait for a file that could not take them.
    bool LogFilesFailing() const { return m_linesWaiting.load(); }
    // The notice that records wait for the temporary logs, naming their
    // folders; empty when none waits. Shown when logging stops or the
    // logging view closes while the disk is still full.
    static constexpr int kRecordsKeptString = 20312;
    QString KeptRecordsNotice();
    // Writes the lines that wait, where there is room now (before a save
    // copies the temporary logs).
    void WriteKeptLines();

    // --- The log folders -------------------------------------------------------------
    // Moves every twin to its CSV file; returns how many stayed behind.
    int AutoSaveLogs();
    // Empties and removes tmp and tmp_auto. Twins that wait there while
    // auto-save is on (left by a crash or an unsaved stop) are moved to
    // CSV files first. Lines that still wait for their files are never
    // dropped: when the logging view closes they go into new files of the
    // same names once there is room, and when it opens again those files
    // stay, so that the next save or auto-save takes them.
    enum class Clearing { ViewOpens, ViewCloses };
    void DeleteTmpLogs(Clearing clearing = Clearing::ViewOpens);

private:
    struct Settings {
        QString workFolder;
        int language = 0;
        QString saveFolder;
        bool autoSave = false;
    };
    Settings ReadSettings() const;
    bool IsLogViewOpen() const;
    // The record with its second (NextRecordSecond) in its time.
    LogRecordSnapshot Stamp(const LogRecordSnapshot& record);
    // Where the rows of a record go: written on the calling thread (tools,
    // tests), or to the row writer (the worker).
    enum class RowsPath { Here, RowWriter };
    RecordResult WriteStamped(const LogRecordSnapshot& record, RowsPath rowsPath);
    void WaitUntilNotAhead(std::int64_t second);
    void StartWorker();
    // Starts the worker or wakes it, for lines that wait.
    void WakeWorker();
    void StopWorker();
    void RunWorker();
    bool FlushLines(std::chrono::milliseconds limit);

    // The rows of one answered record, as the row writer needs them.
    struct PendingRows {
        int station = 0;
        int n = 0;  // the unit's table index
        int rowKind = 0;
        int currency = 0;
        std::int64_t time = 0;
        StationRecord unitRecord;
    };
    enum class RowsOutcome { Written, Busy, Failed };
    static PendingRows RowsOf(const LogRecordSnapshot& record, std::int64_t time);
    RowsOutcome WriteRows(const PendingRows& rows);
    // The synchronous path: written at once unless rows wait (then queued).
    bool WriteOrQueueRows(const PendingRows& rows);
    // Queues the rows behind those that wait, once there is room.
    void QueueRows(PendingRows rows);
    void StartRowWriter();
    void StopRowWriter();
    void RunRowWriter();
    bool FlushRows(std::chrono::milliseconds limit);
    void WriteLines(const LogRecordSnapshot& record, const Settings& settings, std::int64_t time,
                    RecordResult& result);
    void NoteDatabaseFailure();
    // Appends the line, after whatever waits for that file; false when it
    // waits too. Call with m_filesMutex held.
    bool AppendOrKeep(const QString& path, const QByteArray& line, const std::function<QByteArray()>& header);
    // Writes what waits; call with m_filesMutex held.
    void WriteWaitingLines();
    QDateTime LocalNow() const;

    COrdovaApp& m_app;
    const CViewRegistry* m_views;
    const Timing m_timing;
    // The lines of a record against the moves and deletions of the folders.
    std::mutex m_filesMutex;
    // Lines that their file could not take yet, by the file's path, with
    // the header a new file of that name gets (guarded by m_filesMutex).
    struct WaitingLines {
        QByteArray header;
        QByteArray lines;
    };
    std::map<QString, WaitingLines> m_waitingLines;
    std::atomic<bool> m_linesWaiting{false};
    // Files that hold (or will hold, once there is room) lines kept when the
    // logging view closed: the next opening leaves them (m_filesMutex).
    std::vector<QString> m_keptFiles;
    // The connection against its closing and reopening.
    std::mutex m_databaseMutex;
    // The recorder's database connection, open while the main frame lives.
    CAdoConnection m_database;
    std::atomic<bool> m_minuteUnit{false};
    std::atomic<bool> m_databaseFailing{false};

    // The worker and its queue.
    std::mutex m_queueMutex;  // guards what follows
    std::condition_variable m_queueChanged;
    std::deque<LogRecordSnapshot> m_queue;
    bool m_writing = false;  // the worker holds a record it took from the queue
    bool m_stopping = false;
    std::thread m_worker;

    // The row writer and its backlog.
    std::mutex m_rowsMutex;  // guards what follows
    std::condition_variable m_rowsChanged;
    std::deque<PendingRows> m_rows;
    bool m_rowsWriting = false;  // the row writer holds the first of m_rows
    bool m_rowsEnding = false;   // the recorder goes: a busy database gets a last while only
    bool m_rowsStopping = false; // no more rows come: the row writer ends once they are written
    std::thread m_rowWriter;
    std::atomic<bool> m_rowsWaiting{false};

    // The auto-save period on the steady clock (guarded by the model's lock,
    // as is the period's length).
    std::chrono::steady_clock::time_point m_periodStart;
};
