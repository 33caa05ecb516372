/*
 * Steps a station's log read-out through its record numbers, queuing the station once per block.
 * Starting sets the range and queues the first request, and each advance moves the number on and
 * queues the next. The state lives in the application object, so each function that touches it
 * holds the model lock throughout.
 */
#include "recorder/DeviceLogReadout.h"

#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"

namespace {

bool CanQueue(const COrdovaApp& app, int station)
{
    return StationTable::IsStation(station) && app.m_stationTable.Record(station, 0).pollState != PollState::Failed;
}

} // namespace

void StartDeviceLogReadout(COrdovaApp& app, int station)
{
    const auto lock = app.LockModel();
    app.m_readoutStation = station;
    app.m_readoutNextRecord = 1;
    app.m_readoutLastRecord = kDeviceLogRecords;
    app.m_deviceLogQueue.Clear();
    if (StationTable::IsStation(station))
        app.m_stationTable.Record(station, 0).errorFlag = false;
    app.m_readoutBusy = true;
    if (CanQueue(app, station))
        app.m_deviceLogQueue.Append(station);
}

bool AdvanceDeviceLogReadout(COrdovaApp& app)
{
    const auto lock = app.LockModel();
    // With record 2159 handed over, the number becomes 2160 and the read-out goes on; the next
    // call finds 2160 < 2160 false and ends it.
    if (app.m_readoutNextRecord < app.m_readoutLastRecord) {
        ++app.m_readoutNextRecord;
        if (CanQueue(app, app.m_readoutStation))
            app.m_deviceLogQueue.Append(app.m_readoutStation);
        return true;
    }
    app.m_readoutBusy = false;
    return false;
}

void StopDeviceLogReadout(COrdovaApp& app)
{
    const auto lock = app.LockModel();
    // Makes the next advance return false, so a block still in flight queues no successor.
    app.m_readoutLastRecord = app.m_readoutNextRecord;
    app.m_readoutBusy = false;
}

void AbandonDeviceLogReadout(COrdovaApp& app)
{
    const auto lock = app.LockModel();
    app.m_readoutBusy = false;
    app.m_deviceLogQueue.Clear();
}

bool IsDeviceLogReadoutIdle(const COrdovaApp& app)
{
    const auto lock = app.LockModel();
    const bool inFlight = app.m_awaitingAnswer && app.m_requestKind == RequestKind::DeviceLog;
    return app.m_readoutBusy && app.m_deviceLogQueue.IsEmpty() && !inFlight;
}

int DeviceLogNextRecord(const COrdovaApp& app)
{
    const auto lock = app.LockModel();
    return app.m_readoutBusy ? app.m_readoutNextRecord : 0;
}

bool ReadoutStallWatch::Check(bool idle, long passes, int records)
{
    if (!idle || (m_watching && records != m_records)) {
        m_watching = false;
        return false;
    }
    if (!m_watching) {
        m_watching = true;
        m_passes = passes;
        m_records = records;
        return false;
    }
    // A watch begun at pass 10 gives 1 at pass 11, not yet stalled, and 2 at pass 12, stalled.
    return passes - m_passes >= kPassesToWait;
}
