#include "MonitorTestKit.h"

#include "comm/CommLinks.h"
#include "model/CodeSpaces.h"
#include "monitor/CVeltrameter1.h"
#include "platform/CCommChannel.h"
#include "platform/CControlHost.h"
#include "platform/DialogResources.h"

#include <QDateTime>
#include <QFile>

namespace {

constexpr int kDispIdValue = 1745027099;

} // namespace

QString PanelValue(const CVeltrameter1& panel)
{
    return CControlHost::DispatchGet(panel.GetControl(), kDispIdValue).toString();
}

ControlFactoryScope::ControlFactoryScope()
{
    RegisterCustomControlFactory(&CControlHost::CreateControl);
}

ControlFactoryScope::~ControlFactoryScope()
{
    ClearCustomControlFactories();
}

MeterRig::MeterRig()
{
    // Values follow the simulator's clock, which moves only when told: a
    // panel's text stays what the last poll gave.
    sim.useManualClock(QDateTime::fromString(QStringLiteral("2024-11-05T10:20:30Z"), Qt::ISODate).toMSecsSinceEpoch());
    app.m_timeoutSec = 10;
    app.m_retryMax = 1;
    engine.SetViews(&registry);
}

MeterRig::~MeterRig()
{
    Stop();
}

void MeterRig::AddMeter(int station, metersim::Model model, const QByteArray& units, int group)
{
    metersim::StationSpec spec;
    spec.number = station;
    spec.model = model;
    spec.expansionUnits = units;
    sim.addStation(spec);
    const auto lock = app.LockModel();
    StationRecord& record = app.m_stationTable.Record(station, 0);
    record.registered = true;
    record.type = static_cast<int>(model);
    record.comment = QStringLiteral("Meter %1").arg(station);
    record.group = group;
}

void MeterRig::UseTcp()
{
    ChannelSettings settings = LinkSettings();
    app.m_netType = settings.type = NetworkType::Ethernet;
    settings.remoteAddress = "127.0.0.1";
    settings.remotePort = sim.listenTcp(0);
    app.m_channels[0]->Configure(settings);
}

void MeterRig::UsePty()
{
    ChannelSettings settings = LinkSettings();
    app.m_netType = settings.type = NetworkType::Rs232c;
    const QString link = folder.filePath(QStringLiteral("meters"));
    sim.openPty(link);
    settings.deviceName = QFile::encodeName(link).toStdString();
    settings.baudRate = 19200;
    settings.byteSize = 8;
    app.m_channels[0]->Configure(settings);
}

ChannelSettings MeterRig::LinkSettings() const
{
    ChannelSettings settings;
    const uint32_t waitMs = LinkTimeoutMs(app.m_timeoutSec);
    settings.connectTimeoutMs = settings.sendTimeoutMs = settings.receiveTimeoutMs = waitMs;
    settings.readTimeoutMs = settings.writeTimeoutMs = waitMs;
    return settings;
}

void MeterRig::Start()
{
    thread = std::make_unique<CPollingThread>(app, engine, &registry);
    thread->Start();
}

void MeterRig::Stop()
{
    if (thread)
        thread->Stop();
}

StationRecord MeterRig::Record(int station, int unit) const
{
    const auto lock = app.LockModel();
    return app.m_stationTable.Record(station, unit);
}

int MeterRig::FrameCount(int station, std::string_view text) const
{
    int count = 0;
    for (const metersim::FrameRecord& f : sim.frames())
        if (f.station == station && f.frame.toStdString().find(text) != std::string::npos)
            ++count;
    return count;
}
