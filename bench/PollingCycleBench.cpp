// How long one logging cycle over 99 meters on one line takes, against the
// bound that the 50 ms scheduler pass sets (one frame per pass), and how much
// CPU the polling thread spends per poll.
//
//     bench_polling_cycle [cycles] [pty|tcp]

#include "comm/CChannelLinks.h"
#include "comm/CPollingEngine.h"
#include "comm/CPollingThread.h"
#include "comm/CommLinks.h"
#include "comm/IRecordWriter.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CCommChannel.h"
#include "tools/metersim/MeterSimulator.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kStations = 99;
constexpr double kPassSeconds = 0.050;

// The mix of models on the line, repeated over the stations.
struct Meter {
    metersim::Model model;
    const char* units;
};
constexpr Meter kMix[] = {
    {metersim::Model::QZ6C, ""}, {metersim::Model::QZ6CPulse, ""}, {metersim::Model::QZ6D, ""},
    {metersim::Model::QZ9H, ""}, {metersim::Model::QZ2E, ""},      {metersim::Model::QZ3T, ""},
    {metersim::Model::QZ5P, "BCD"},
};

// Counts the logging records, and keeps when each of station 1's came.
class CycleClock : public IRecordWriter
{
public:
    void WriteLogRecord(int station, int, bool error) override
    {
        const std::lock_guard lock(m_mutex);
        ++m_records;
        m_errors += error ? 1 : 0;
        if (station == 1)
            m_firstStation.push_back(Clock::now());
    }
    bool AutoSaveTick() override { return false; }

    std::vector<Clock::time_point> FirstStationRecords() const
    {
        const std::lock_guard lock(m_mutex);
        return m_firstStation;
    }
    long Records() const
    {
        const std::lock_guard lock(m_mutex);
        return m_records;
    }
    long Errors() const
    {
        const std::lock_guard lock(m_mutex);
        return m_errors;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Clock::time_point> m_firstStation;
    long m_records = 0;
    long m_errors = 0;
};

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int cycles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const bool tcp = argc > 2 && std::strcmp(argv[2], "tcp") == 0;

    metersim::MeterSimulator sim;
    auto app = std::make_unique<COrdovaApp>();
    for (int s = 1; s <= kStations; ++s) {
        const Meter& meter = kMix[(s - 1) % std::size(kMix)];
        sim.addStation(s, meter.model, meter.units);
        StationRecord& record = app->m_stationTable.Record(s, 0);
        record.registered = true;
        record.type = static_cast<int>(meter.model);
    }

    QTemporaryDir folder;
    app->m_timeoutSec = 1;
    app->m_retryMax = 1;
    CCommChannel& line = *app->m_channels[0];
    line.m_connectTimeoutMs = line.m_sendTimeoutMs = line.m_receiveTimeoutMs = LinkTimeoutMs(1);
    line.m_readTimeoutMs = line.m_writeTimeoutMs = LinkTimeoutMs(1);
    if (tcp) {
        app->m_netType = line.m_type = NetworkType::Ethernet;
        line.m_remoteAddress = "127.0.0.1";
        line.m_remotePort = sim.listenTcp(0);
    } else {
        app->m_netType = line.m_type = NetworkType::Rs232c;
        const QString path = sim.openPty(folder.filePath("meters"));
        line.m_deviceName = QFile::encodeName(path).toStdString();
        line.m_baudRate = 38400;
        line.m_byteSize = 8;
    }
    int failure = 0;
    OpenCommLinks(*app, [&](int error) { failure = error; });
    if (failure != 0) {
        std::fprintf(stderr, "the link does not open (%d)\n", failure);
        return 1;
    }

    CChannelLinks links(*app);
    CPollingEngine engine(*app, links);
    CycleClock recorder;
    engine.SetRecorder(&recorder);
    {
        const auto lock = app->LockModel();
        app->m_logging = true;
        app->m_logViewOpen = true;
        app->m_logInterval = 1;
    }
    CPollingThread thread(*app, engine, nullptr);
    thread.Start();

    // The first cycle registers every monitor set; the cycles after it are measured.
    std::size_t measuredFrom = 0;
    long framesAtStart = 0;
    long recordsAtStart = 0;
    CPollingThread::Counters countersAtStart;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::size_t seen = recorder.FirstStationRecords().size();
        if (measuredFrom == 0 && seen >= 2) {
            measuredFrom = seen;
            framesAtStart = sim.frameCount();
            recordsAtStart = recorder.Records();
            countersAtStart = thread.CountersNow();
        }
        if (measuredFrom != 0 && seen >= measuredFrom + static_cast<std::size_t>(cycles))
            break;
    }
    const long frames = sim.frameCount() - framesAtStart;
    const long polls = recorder.Records() - recordsAtStart;
    const CPollingThread::Counters counters = thread.CountersNow();
    thread.Stop();
    const double cpuSeconds = counters.cpuSeconds - countersAtStart.cpuSeconds;

    const std::vector<Clock::time_point> times = recorder.FirstStationRecords();
    const double measured = Seconds(times[measuredFrom - 1 + cycles] - times[measuredFrom - 1]) / cycles;
    const double framesPerCycle = static_cast<double>(frames) / cycles;
    const double bound = framesPerCycle * kPassSeconds;
    const long passes = counters.ticks[1] - countersAtStart.ticks[1];
    std::printf("line                 %s, %d meters (QZ6C, QZ6C pulse, QZ6D, QZ9H, QZ2E, QZ3T, QZ5P+3 units)\n",
                tcp ? "TCP" : "pseudo-terminal", kStations);
    std::printf("cycles measured      %d (after the first, which registers the monitor sets)\n", cycles);
    std::printf("frames per cycle     %.1f\n", framesPerCycle);
    std::printf("bound                %.2f s (frames per cycle x 50 ms)\n", bound);
    std::printf("cycle time           %.2f s (%.1f %% of the bound)\n", measured, 100.0 * measured / bound);
    std::printf("scheduler passes     %.1f per cycle, %ld lost ticks of 50 ms\n",
                static_cast<double>(passes) / cycles, counters.lost[1] - countersAtStart.lost[1]);
    std::printf("polls                %ld per cycle (%ld failed in the whole run)\n", polls / cycles,
                recorder.Errors());
    std::printf("CPU, polling thread  %.3f s per cycle, %.1f us per poll, %.1f us per frame\n", cpuSeconds / cycles,
                1e6 * cpuSeconds / std::max(1L, polls), 1e6 * cpuSeconds / std::max(1L, frames));
    return 0;
}
