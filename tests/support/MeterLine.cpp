/*
 * Joins the program's model, channels, polling engine and thread to simulated meters over a
 * pseudo-terminal or local TCP. A test adds meters first, then picks a line with one of the Use
 * methods, which configure the channels, and then calls Start. While the thread runs, the model is
 * shared with it, so the methods that look at stations or the queue take the model lock. What
 * reached the meters is read back from the simulator's frame list.
 */
#include "support/MeterLine.h"

#include "comm/CommLinks.h"
#include "model/CodeSpaces.h"
#include "model/GroupLinks.h"

#include <QDateTime>
#include <QFile>

MeterLine::MeterLine(std::uint64_t seed)
    : sim(seed)
{
    // Values follow the simulator's clock, which moves only when told: what
    // the meters answer stays the same from run to run.
    sim.useManualClock(QDateTime::fromString(QStringLiteral("2024-11-05T10:20:30Z"), Qt::ISODate).toMSecsSinceEpoch());
    // Long enough that a busy machine never makes a request time out where a
    // test expects none; the fault scenarios set their own.
    app.m_timeoutSec = 10;
    app.m_retryMax = 1;
    engine.SetViews(&registry);
}

MeterLine::~MeterLine()
{
    // The thread works on the app, engine and registry of this object, so it must end while they
    // still exist.
    Stop();
}

// Enters the station on both sides under one number: in the simulator, which answers, and in the
// station table, which the program polls.
void MeterLine::AddMeter(int station, metersim::Model model, const QByteArray& units, int group)
{
    metersim::StationSpec spec;
    spec.number = station;
    spec.model = model;
    spec.expansionUnits = units;
    sim.addStation(spec);
    const auto lock = app.LockModel();
    StationRecord& record = app.m_stationTable.Record(station, 0);
    record.registered = true;
    // Relies on metersim::Model having the same numbers as the program's station types.
    record.type = static_cast<int>(model);
    record.comment = QStringLiteral("Meter %1").arg(station);
    record.group = group;
}

// The timeout is taken from the app at the time of the call, so a changed m_timeoutSec reaches a
// channel only if it is set before the Use method.
ChannelSettings MeterLine::LinkSettings() const
{
    ChannelSettings settings;
    const uint32_t waitMs = LinkTimeoutMs(app.m_timeoutSec);
    settings.connectTimeoutMs = settings.sendTimeoutMs = settings.receiveTimeoutMs = waitMs;
    settings.readTimeoutMs = settings.writeTimeoutMs = waitMs;
    return settings;
}

void MeterLine::UsePty()
{
    ChannelSettings settings = LinkSettings();
    app.m_netType = settings.type = NetworkType::Rs232c;
    const QString link = folder.filePath(QStringLiteral("meters"));
    // The terminal is opened before the channel is given its path.
    sim.openPty(link);
    settings.deviceName = QFile::encodeName(link).toStdString();
    settings.baudRate = 19200;
    settings.byteSize = 8;
    app.m_channels[0]->Configure(settings);
}

void MeterLine::UseTcp()
{
    ChannelSettings settings = LinkSettings();
    app.m_netType = settings.type = NetworkType::Ethernet;
    settings.remoteAddress = "127.0.0.1";
    // Port 0 lets the system pick a free port, and the number returned is the one the channel must
    // connect to.
    settings.remotePort = sim.listenTcp(0);
    app.m_channels[0]->Configure(settings);
}

void MeterLine::MakeLate(int station, int delayMs)
{
    metersim::Fault late(metersim::FaultKind::LateAnswer);
    late.count = metersim::kForever;
    late.delayMs = delayMs;
    sim.addFault(station, late);
}

// Membership is read from the station table, so the meters must be added before this call. Channel
// 0 is left to the single-line setups: group 0 becomes "G1" on channel 1, group 1 becomes "G2" on
// channel 2.
void MeterLine::UseGroupConverters(int groups)
{
    app.m_netType = NetworkType::Ethernet;
    for (int g = 0; g < groups; ++g) {
        QList<int> members;
        for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s)
            if (app.m_stationTable.Record(s, 0).group == g)
                members.append(s);
        ChannelSettings settings = LinkSettings();
        settings.type = NetworkType::Ethernet;
        settings.remoteAddress = "127.0.0.1";
        settings.remotePort = sim.listenTcp(0, members);
        GroupRecord& group = app.m_groups[static_cast<std::size_t>(g)];
        group.name = QStringLiteral("G%1").arg(g + 1);
        group.channel = g + 1;
        app.m_channels[static_cast<std::size_t>(g + 1)]->Configure(settings);
    }
    // Comes after the loop, when the groups have their channels.
    UpdateGroupUsage(app);
}

void MeterLine::Start()
{
    thread = std::make_unique<CPollingThread>(app, engine, &registry);
    thread->Start();
}

void MeterLine::Stop()
{
    // The thread object stays after stopping, so the destructor calls its Stop a second time.
    if (thread)
        thread->Stop();
}

bool MeterLine::Idle() const
{
    const auto lock = app.LockModel();
    // Both are read under one lock and so describe the same moment.
    return app.m_settingQueue.IsEmpty() && !app.m_awaitingAnswer;
}

void MeterLine::Settle()
{
    if (!thread)
        return;
    const auto passes = [this] {
        return thread->CountersNow().ticks[static_cast<std::size_t>(CPollingThread::Timer::Schedule)];
    };
    // The thread sleeps while nothing is due: it is woken for each pass, the
    // second of which began after whatever the caller queued.
    for (int pass = 0; pass < 2; ++pass) {
        // The count is taken before the wake, so a pass that ends at once is still noticed. From a
        // count of 7, the first round waits for 8 and the second for 9.
        const long before = passes();
        thread->Wake();
        SpinUntil([&] { return passes() > before; });
    }
}

StationRecord MeterLine::Record(int station, int unit) const
{
    const auto lock = app.LockModel();
    return app.m_stationTable.Record(station, unit);
}

std::vector<std::string> MeterLine::Frames(int station) const
{
    std::vector<std::string> frames;
    // The last two bytes, the block check, are cut so that tests can compare the plain text.
    for (const metersim::FrameRecord& f : sim.frames())
        if (f.station == station)
            frames.push_back(f.frame.left(f.frame.size() - 2).toStdString());
    return frames;
}

std::vector<std::string> MeterLine::LinksOf(int station) const
{
    std::vector<std::string> links;
    for (const metersim::FrameRecord& f : sim.frames())
        if (f.station == station)
            links.push_back(f.link.toStdString());
    return links;
}

int MeterLine::FrameCount(int station, std::string_view text) const
{
    int count = 0;
    // Counts frames and not occurrences, and searches the whole frame, including the two bytes
    // that Frames cuts off.
    for (const metersim::FrameRecord& f : sim.frames())
        if (f.station == station && f.frame.toStdString().find(text) != std::string::npos)
            ++count;
    return count;
}
