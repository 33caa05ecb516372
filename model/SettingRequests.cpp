/*
 * Puts setting requests on the app's queue and keeps the done flags of two read items in step with
 * their fate. Both queueing calls go through Queue, which skips a station whose last poll failed
 * and sets the flag; the two failing calls use the same item-to-flag lookup.
 */
#include "model/SettingRequests.h"

#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"

namespace {

ReadDoneState* DoneFlagOf(COrdovaApp& app, int item)
{
    if (item == SettingItem::Read_expansion_config)
        return &app.m_expansionReadDone;
    if (item == SettingItem::Read_model_code)
        return &app.m_modelReadDone;
    return nullptr;
}

}  // namespace

namespace {

long Queue(COrdovaApp& app, const SettingRequest& request, bool watched)
{
    ReadDoneState* done = DoneFlagOf(app, request.item);
    // The range test comes first: station 150 would otherwise read record 150, which belongs to
    // unit 1 of station 50.
    const bool failedStation = StationTable::IsStation(request.station)
                               && app.m_stationTable.Record(request.station, 0).pollState == PollState::Failed;
    long ticket = 0;
    // An unwatched request has no real ticket; 1 merely stands for queued.
    if (!failedStation)
        ticket = watched ? app.m_settingQueue.AppendWatched(request) : (app.m_settingQueue.Append(request) ? 1 : 0);
    if (done)
        *done = ticket != 0 ? ReadDoneState::Pending : ReadDoneState::Failed;
    return ticket;
}

}  // namespace

bool QueueSettingRequest(COrdovaApp& app, const SettingRequest& request)
{
    return Queue(app, request, false) != 0;
}

long QueueWatchedSettingRequest(COrdovaApp& app, const SettingRequest& request)
{
    return Queue(app, request, true);
}

void FailDoneRead(COrdovaApp& app, int item)
{
    if (ReadDoneState* done = DoneFlagOf(app, item))
        *done = ReadDoneState::Failed;
}

void FailQueuedDoneReads(COrdovaApp& app)
{
    for (int i = 0; i < app.m_settingQueue.Count(); ++i)
        FailDoneRead(app, app.m_settingQueue.At(i).item);
}

void BeginSettingTransfer(COrdovaApp& app)
{
    app.m_memoryInitRounds = 0;
}
