#pragma once

#include "model/StationRecord.h"
#include "model/SystemTime.h"

class COrdovaApp;

// Everything one log record needs, copied from the model while its lock was
// held, so that the files and the database are written without it.
struct LogRecordSnapshot {
    int station = 0;         // 1..99
    int unit = 0;            // 0 for every model but the QZ5P
    int stationType = 0;     // StationType of the station (its unit-0 record)
    bool pollFailed = false;  // a line of error cells and no database rows
    SystemTime time;         // when the record was made (UTC)
    int logIntervalSec = 0;  // the logging interval, for a new file's header
    int currency = 0;        // CurrencyIndex of the charge columns and rows
    StationRecord unitRecord;     // the logged unit's record
    StationRecord stationRecord;  // the station's own record (unit 0)
};

// Copies what a record of station's unit needs; the caller holds the model's
// lock.
LogRecordSnapshot TakeLogRecordSnapshot(const COrdovaApp& app, int station, int unit, bool pollFailed,
                                        const SystemTime& time = {});
