#pragma once

#include "model/StationRecord.h"
#include "model/SystemTime.h"

#include <atomic>

// Everything one log record needs, copied from the model while the polling
// pass held its lock: the writer formats the line and the database rows from
// this alone and never reads the model for them.
struct LogRecordSnapshot {
    int station = 0;           // 1..99
    int unit = 0;              // 0 for every model but the QZ5P
    int stationType = 0;       // StationType of the station (its unit-0 record)
    // The poll failed: a line of error cells and no database rows.
    bool pollFailed = false;
    // When the pass made the record (UTC, milliseconds). The writer gives
    // the record its own second (no two records of a unit in one second)
    // and puts it here: the line's time stamp and the rows' time both come
    // from it.
    SystemTime time;
    int logIntervalSec = 0;    // the logging interval, for a new file's header
    int currency = 0;          // CurrencyIndex of the charge columns and rows
    // The logged unit's record (index unit × 100 + station) with its measured
    // values and error flag, and the station's own record, which holds what
    // describes the meter as a whole (rates, unit kinds, wiring read).
    StationRecord unitRecord;
    StationRecord stationRecord;
};

// What the polling engine asks of the recorder.
//
// Threads: WriteLogRecord comes on the polling thread at the end of the
// pass that made the records, with the model's lock held, in the order the
// pass made them and before the views hear of the pass: a writer takes the
// record (and stores the time it gives it into the model, whose lock it may
// take again) and returns without touching a disk or the database, so that
// nobody waits on the model meanwhile. WaitForRoom follows without the
// lock: a writer whose backlog is full lets the polling thread wait there.
// AutoSaveTick comes without the lock. Records that come while no logging
// view is registered are dropped by the writer.
class IRecordWriter
{
public:
    virtual ~IRecordWriter() = default;

    // One record of a logged unit. An answered poll writes the line of its
    // values to the temporary log and its twin, and the unit's database
    // rows beside it; a failed poll writes a line of error cells and no
    // rows.
    virtual void WriteLogRecord(const LogRecordSnapshot& record) = 0;

    // Returns once the writer has room for another pass's records.
    virtual void WaitForRoom() {}

    // Called about once a second, whether logging runs or not; true when
    // the auto-save period has elapsed.
    virtual bool AutoSaveTick() = 0;
};

// Raised by the polling thread when AutoSaveTick reports a due period; the
// main frame's window timer consumes it on the user-interface thread.
inline std::atomic<bool> g_bAutoSaveDue{false};
