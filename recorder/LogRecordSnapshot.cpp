#include "recorder/LogRecordSnapshot.h"

#include "model/COrdovaApp.h"

LogRecordSnapshot LogRecordSnapshot::Take(const COrdovaApp& app, int station, int unit, bool error)
{
    LogRecordSnapshot snapshot;
    snapshot.station = station;
    snapshot.unit = unit;
    snapshot.error = error;
    snapshot.main = app.m_stationTable.Record(station, 0);
    snapshot.unitRecord = app.m_stationTable.Record(station, unit);
    return snapshot;
}
