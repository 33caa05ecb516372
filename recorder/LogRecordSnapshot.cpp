/*
 * Builds a record's snapshot by copying the logging settings and two station table records.
 */
#include "recorder/LogRecordSnapshot.h"

#include "model/COrdovaApp.h"

LogRecordSnapshot TakeLogRecordSnapshot(const COrdovaApp& app, int station, int unit, bool pollFailed,
                                        const SystemTime& time)
{
    LogRecordSnapshot snapshot;
    snapshot.station = station;
    snapshot.unit = unit;
    snapshot.pollFailed = pollFailed;
    snapshot.time = time;
    snapshot.logIntervalSec = app.m_logInterval;
    snapshot.currency = app.m_logCurrency;
    snapshot.stationRecord = app.m_stationTable.Record(station, 0);
    snapshot.unitRecord = app.m_stationTable.Record(station, unit);
    // The type comes from the station's unit 0 record, even when the snapshot is for another unit.
    snapshot.stationType = snapshot.stationRecord.type;
    return snapshot;
}
