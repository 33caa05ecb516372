#pragma once

#include "comm/IRecordWriter.h"
#include "platform/CAdoConnection.h"
#include "recorder/LogRecordSnapshot.h"

#include <QDateTime>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class COrdovaApp;
class CViewRegistry;

// The clock of the records and the pacing wait (tests and the benchmark run
// a clock of their own).
struct RecorderTiming {
    std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
    std::function<void(std::chrono::milliseconds)> sleep = [](std::chrono::milliseconds wait) {
        std::this_thread::sleep_for(wait);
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
// does not advance, and the first failure is offered once to the status
// bar (TakeDatabaseNotice).
//
// Threads: records are written on the polling thread, the twins are moved
// and the database re-created on the user-interface thread. The recorder's
// own locks serialise them (a move never takes a half-written twin, a
// re-creation never pulls the connection from under a record); the model's
// lock is taken only to copy values in and out, never across a write or
// the pacing wait.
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

    // views: where the logging view registers; records are made only while
    // it is there. Without a registry (tools, tests) every record is made.
    CLogRecorder(COrdovaApp& app, const CViewRegistry* views, Timing timing = {});
    ~CLogRecorder() override;
    CLogRecorder(const CLogRecorder&) = delete;
    CLogRecorder& operator=(const CLogRecorder&) = delete;

    // --- The polling engine's calls -----------------------------------------
    void WriteLogRecord(const LogRecordSnapshot& record) override { WriteRecord(record); }
    bool AutoSaveTick() override;

    // One record from a copy of the station table's records.
    RecordResult WriteRecord(const LogRecordSnapshot& record);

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
    // True once per run of failures: the status bar shows the message
    // kDatabaseFailureString then. An open database starts a new run.
    bool TakeDatabaseNotice() { return m_noticePending.exchange(false); }

    // --- The log folders -------------------------------------------------------------
    // Moves every twin to its CSV file; returns how many stayed behind.
    int AutoSaveLogs();
    // Empties and removes tmp and tmp_auto. Twins that wait there while
    // auto-save is on (left by a crash or an unsaved stop) are moved to
    // CSV files first.
    void DeleteTmpLogs();

private:
    struct Settings {
        QString workFolder;
        int language = 0;
        QString saveFolder;
        bool autoSave = false;
    };
    Settings ReadSettings() const;
    bool IsLogViewOpen() const;
    std::chrono::system_clock::time_point Pace(int station);
    bool WriteRows(const LogRecordSnapshot& record, std::int64_t time);
    void WriteLines(const LogRecordSnapshot& record, const Settings& settings, std::int64_t time,
                    RecordResult& result);
    void NoteDatabaseFailure();
    QDateTime LocalNow() const;

    COrdovaApp& m_app;
    const CViewRegistry* m_views;
    const Timing m_timing;
    // The lines of a record against the moves and deletions of the folders.
    std::mutex m_filesMutex;
    // The connection against its closing and reopening.
    std::mutex m_databaseMutex;
    // The recorder's database connection, open while the main frame lives.
    CAdoConnection m_database;
    std::atomic<bool> m_minuteUnit{false};
    std::atomic<bool> m_failureNoticed{false};
    std::atomic<bool> m_noticePending{false};
    int m_autoSaveTicks = 0;  // the polling thread's count of seconds
};
