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

bool QueueSettingRequest(COrdovaApp& app, const SettingRequest& request)
{
    ReadDoneState* done = DoneFlagOf(app, request.item);
    const bool failedStation = StationTable::IsStation(request.station)
                               && app.m_stationTable.Record(request.station, 0).pollState == PollState::Failed;
    const bool queued = !failedStation && app.m_settingQueue.Append(request);
    if (done)
        *done = queued ? ReadDoneState::Pending : ReadDoneState::Failed;
    return queued;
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
