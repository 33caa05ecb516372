/*
 * Fills the frame's table of services with the program's real functions. The recorder pointer, the
 * database hooks and autoSaveLogs stay empty, because makeRecorder supplies a recorder that takes
 * their place.
 */
#include "app/FrameServices.h"

#include "comm/CommLinks.h"
#include "config/CommSettings.h"
#include "config/TerminalIni.h"
#include "model/COrdovaApp.h"
#include "model/GroupLinks.h"
#include "platform/CCommChannel.h"
#include "recorder/CLogRecorder.h"

FrameServices DefaultFrameServices()
{
    FrameServices services;
    services.loadConfiguration = [](COrdovaApp& app) {
        LoadCommSettings(app);
        BuildChannelTable(app);
        LoadStationTable(app);
        // Runs after the station table is loaded, so the reset applies to the stations as just
        // read.
        ResetStationRunState(app);
        UpdateGroupUsage(app);
    };
    services.makeRecorder = [](COrdovaApp& app, const CViewRegistry& views) {
        // Ownership passes to the caller with the unique_ptr.
        return std::make_unique<CLogRecorder>(app, &views);
    };
    services.saveTerminalStatus = [](COrdovaApp& app) { SaveTerminalStatus(app); };
    services.closeChannels = CloseAllChannels;
    services.checkSerialDevice = [](COrdovaApp& app) { CheckSerialDevicePresent(app); };
    return services;
}

void ResetStationRunState(COrdovaApp& app)
{
    // Held over the whole loop, so that code taking the same lock never sees a table that is half
    // reset.
    const auto lock = app.LockModel();
    for (int index = 0; index < StationTable::kStationsPerUnit; ++index)
        app.m_stationTable[index].ResetRunState();
}

void CloseAllChannels(COrdovaApp& app)
{
    // Each channel closes by its own type and under its own lock.
    for (const auto& channel : app.m_channels) {
        if (channel->IsOpen())
            channel->Close();
    }
}
