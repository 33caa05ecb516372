#include "comm/AwaitedStation.h"

#include "comm/CycleTiming.h"
#include "comm/FailedLinks.h"
#include "model/COrdovaApp.h"

int StationAwaitedTooLong(const COrdovaApp& app, const SystemTime& now)
{
    const auto lock = app.LockModel();
    const int station = app.m_awaitedStation;
    if (!StationTable::IsStation(station) || app.m_awaitedSince.IsZero())
        return 0;
    // Behind a lost or refused link the wait is the link's, not the station's.
    if (IsStationLinkFailed(app, station))
        return 0;
    return MillisecondsSince(app.m_awaitedSince, now) >= kAwaitedNoticeMs ? station : 0;
}
