#pragma once

#include "model/StationRecord.h"

class COrdovaApp;

// What one log record needs of the station table, copied while the model
// is locked so that the files and the database are written without it.
struct LogRecordSnapshot {
    int station = 0;
    int unit = 0;            // 0 for every model but the QZ5P
    bool error = false;      // a failed poll: error cells and no rows
    StationRecord main;      // the station's own record (unit 0)
    StationRecord unitRecord;  // the logged unit's record; the same as main for unit 0

    // Copies the records of station's unit; the caller holds the model's lock.
    static LogRecordSnapshot Take(const COrdovaApp& app, int station, int unit, bool error);
};
