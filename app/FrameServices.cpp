#include "app/FrameServices.h"

#include "app/COrdovaApp.h"

FrameServices DefaultFrameServices()
{
    FrameServices services;
    services.loadConfiguration = [](COrdovaApp& app) { ResetStationRunState(app); };
    return services;
}

void ResetStationRunState(COrdovaApp& app)
{
    const auto lock = app.LockModel();
    for (int index = 0; index < StationTable::kStationsPerUnit; ++index)
        app.m_stationTable[index].ResetRunState();
}
