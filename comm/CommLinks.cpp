#include "comm/CommLinks.h"

#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/GroupLinks.h"
#include "platform/CCommChannel.h"
#include "platform/CPortCatalogue.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr int kSharedLink = 0;
constexpr int64_t kMillisecondsPerSecond = 1000;
// The Win32 stop-bit code of one stop bit, the only one the meters use.
constexpr uint8_t kOneStopBit = 0;

CCommChannel& Channel(COrdovaApp& app, int index)
{
    return *app.m_channels[static_cast<size_t>(index)];
}

// Opens the group links station by station. A group link that fails is
// not tried again for the further stations behind it: each try may take the
// whole connection time-out, and the start of every other link waits for it.
// Its stations are all marked failed, and it is reported once.
void OpenGroupLinks(COrdovaApp& app, const CommErrorReporter& report)
{
    std::array<CommError, COrdovaApp::kChannelCount> failed{};
    for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s) {
        CCommChannel* link = nullptr;
        int channel = -1;
        {
            auto lock = app.LockModel();
            channel = LinkOfStation(app, s);
            if (channel >= 0 && !Channel(app, channel).IsOpen())
                link = &Channel(app, channel);
        }
        CommError error = kCommOk;
        if (link && failed[static_cast<size_t>(channel)] != kCommOk) {
            error = failed[static_cast<size_t>(channel)];
        } else if (link) {
            // Connecting may take the whole time-out: the polling thread
            // goes on meanwhile, since the model is not locked.
            error = link->Open();
            failed[static_cast<size_t>(channel)] = error;
            if (error != kCommOk && report)
                report(error);
        }
        if (error == kCommOk)
            continue;
        auto lock = app.LockModel();
        MarkLinkFailed(app.m_stationTable.Record(s, 0));
    }
}

} // namespace

void OpenSharedLink(COrdovaApp& app, const CommErrorReporter& report)
{
    CCommChannel& link = Channel(app, kSharedLink);
    if (link.IsOpen())
        return;
    const CommError error = link.Open();
    if (error == kCommOk)
        return;
    {
        auto lock = app.LockModel();
        for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s) {
            StationRecord& station = app.m_stationTable.Record(s, 0);
            if (station.registered)
                MarkLinkFailed(station);
        }
    }
    if (report)
        report(error);
}

uint32_t LinkTimeoutMs(int timeoutSec)
{
    const int64_t ms = std::max<int64_t>(timeoutSec, 1) * kMillisecondsPerSecond;
    return static_cast<uint32_t>(std::min<int64_t>(ms, std::numeric_limits<uint32_t>::max()));
}

void BuildChannelTable(COrdovaApp& app, const CPortCatalogue& catalogue)
{
    auto lock = app.LockModel();
    const uint32_t timeout = LinkTimeoutMs(app.m_timeoutSec);
    for (int k = 0; k < COrdovaApp::kChannelCount; ++k) {
        const GroupAddress& address = app.m_groupAddress[static_cast<size_t>(k)];
        ChannelSettings settings;
        settings.type = app.m_netType;
        settings.remoteAddress = address.Text();
        settings.remotePort = address.port;
        settings.sendTimeoutMs = timeout;
        settings.receiveTimeoutMs = timeout;
        settings.connectTimeoutMs = timeout;
        if (k == kSharedLink) {
            const SerialSettings& serial = app.m_serial;
            settings.portNumber = app.m_netType == NetworkType::Usb ? serial.usbPort : serial.comPort;
            settings.deviceName = QFile::encodeName(catalogue.DevicePath(settings.portNumber)).toStdString();
            settings.baudRate = serial.baudRate;
            settings.byteSize = static_cast<uint8_t>(serial.dataLength);
            settings.parity = static_cast<uint8_t>(serial.parity);
            settings.stopBits = kOneStopBit;
            settings.readTimeoutMs = timeout;
            settings.writeTimeoutMs = timeout;
        }
        // In one call under the channel's own lock: the polling thread may be
        // opening the link right now, without the model's lock.
        Channel(app, k).Configure(settings);
    }
}

void BuildChannelTable(COrdovaApp& app)
{
    BuildChannelTable(app, CPortCatalogue::Load(app.WorkFolder()));
}

void MarkLinkFailed(StationRecord& station)
{
    station.pollState = PollState::Failed;
    station.connState = ConnState::Failed;
    station.errorFlag = true;
}

void OpenCommLinks(COrdovaApp& app, const CommErrorReporter& report)
{
    bool groupLinks = false;
    {
        auto lock = app.LockModel();
        // A view that starts while others poll leaves their chains where they
        // stand: a restart under a request in flight would make its answer
        // the answer to another step. Failed stations are tried afresh.
        const bool othersPolling = IsPollingRunning(app);
        for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s) {
            StationRecord& station = app.m_stationTable.Record(s, 0);
            if (!othersPolling || station.pollState >= PollState::Failed)
                station.pollState = PollState::ReadHighestUnit;
        }
        // Groups choose links only on Ethernet; a serial or USB line serves
        // every station on channel 0, grouped or not.
        groupLinks = app.m_netType == NetworkType::Ethernet && IsAnyStationGrouped(app);
    }
    if (groupLinks)
        OpenGroupLinks(app, report);
    else
        OpenSharedLink(app, report);
}

void StopCommunication(COrdovaApp& app)
{
    auto lock = app.LockModel();
    if (AreLinksNeeded(app))
        return;
    app.ClearRequestQueues();
    if (NetworkType::IsSerialLine(app.m_netType)) {
        if (Channel(app, kSharedLink).IsOpen())
            Channel(app, kSharedLink).Close();
    } else if (app.m_netType == NetworkType::Ethernet) {
        for (auto& channel : app.m_channels)
            if (channel->IsOpen())
                channel->Close();
    }
}

bool CheckSerialDevicePresent(COrdovaApp& app)
{
    QString path;
    bool open = false;
    {
        auto lock = app.LockModel();
        const CCommChannel& line = Channel(app, kSharedLink);
        open = line.IsOpen();
        if (!NetworkType::IsSerialLine(app.m_netType) || (!open && !app.m_lineDeviceGone))
            return false;
        path = QFile::decodeName(line.Settings().deviceName.c_str());
    }
    // Listing the devices takes a while: done without the model's lock.
    const bool present = CPortCatalogue::IsPresent(path);
    auto lock = app.LockModel();
    if (!open) {
        if (present && !Channel(app, kSharedLink).IsOpen()) {
            // Plugged in again: the monitors need not wait for their next
            // cycle, nor for their retry, to have the line opened.
            app.m_lineDeviceGone = false;
            if (app.m_monitoring)
                app.m_monitorUpdateNow = true;
            if (app.m_groupMonitoring)
                app.m_groupMonitorUpdateNow = true;
        }
        return false;
    }
    if (present)
        return false;
    app.m_lineDeviceGone = true;
    Channel(app, kSharedLink).CloseAsFailed(kCommSerialReadFailed);
    StopCommunication(app);
    return true;
}
