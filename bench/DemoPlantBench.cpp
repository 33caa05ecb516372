// The demonstration plant logged at 1 s through the program's own path: the
// polling thread, the engine, the real recorder with a logging view
// registered, and the meter simulator on TCP loopback. One meter goes silent
// for the middle third of the run.
//
//     bench_demo_plant [seconds] [silent station]
//
// Prints, per station and unit, the good records per minute against what the
// interval and the pass bound allow (goal: at least 95 % for every unit that
// answers), and the time from the silent meter's return to its first good
// record against two cycles (the goal).

#include "comm/CChannelLinks.h"
#include "comm/CPollingEngine.h"
#include "comm/CPollingThread.h"
#include "comm/CViewRegistry.h"
#include "comm/IRecordWriter.h"
#include "model/COrdovaApp.h"
#include "platform/CCommChannel.h"
#include "RecordingRig.h"
#include "tools/metersim/MeterSimulator.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPassSeconds = 0.050;
constexpr int kDefaultSeconds = 60;
constexpr int kDefaultSilentStation = 3;
// As the demonstration's CommSetting.ini has them.
constexpr int kTimeoutSec = 2;
constexpr int kRetries = 1;

struct Meter {
    int station;
    metersim::Model model;
    const char* units;
};
// The stations of demo/metersim.conf.
constexpr Meter kPlant[] = {
    {1, metersim::Model::QZ6C, ""}, {2, metersim::Model::QZ6D, ""}, {3, metersim::Model::QZ9H, ""},
    {5, metersim::Model::QZ2E, ""}, {6, metersim::Model::QZ3T, ""}, {7, metersim::Model::QZ5P, "BCDE"},
};

using Unit = std::pair<int, int>;  // station, unit

// The program's recorder, with the records it is handed noted on the way.
class NotingRecorder : public RecorderTap
{
public:
    using RecorderTap::RecorderTap;

    struct Noted {
        Clock::time_point when;
        bool failed;
    };
    std::map<Unit, std::vector<Noted>> Records() const
    {
        const std::lock_guard lock(m_mutex);
        return m_records;
    }

protected:
    void Note(const LogRecordSnapshot& record) override
    {
        const std::lock_guard lock(m_mutex);
        m_records[{record.station, record.unit}].push_back({Clock::now(), record.pollFailed});
    }

private:
    mutable std::mutex m_mutex;
    std::map<Unit, std::vector<Noted>> m_records;
};

void RunEventsUntil(Clock::time_point until)
{
    while (Clock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int GoodRecordsBetween(const std::vector<NotingRecorder::Noted>& records, Clock::time_point from, Clock::time_point to)
{
    return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const NotingRecorder::Noted& r) {
        return !r.failed && r.when >= from && r.when < to;
    }));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int seconds = argc > 1 ? std::max(15, std::atoi(argv[1])) : kDefaultSeconds;
    const int silent = argc > 2 ? std::atoi(argv[2]) : kDefaultSilentStation;

    metersim::MeterSimulator sim;
    auto app = std::make_unique<COrdovaApp>();
    for (const Meter& meter : kPlant) {
        metersim::StationSpec spec;
        spec.number = meter.station;
        spec.model = meter.model;
        spec.expansionUnits = meter.units;
        sim.addStation(spec);
        StationRecord& record = app->m_stationTable.Record(meter.station, 0);
        record.registered = true;
        record.type = static_cast<int>(meter.model);
    }
    app->m_timeoutSec = kTimeoutSec;
    app->m_retryMax = kRetries;
    ChannelSettings line;
    app->m_netType = line.type = NetworkType::Ethernet;
    line.remoteAddress = "127.0.0.1";
    line.remotePort = sim.listenTcp(0);
    if (!OpenMeterLine(*app, line, kTimeoutSec))
        return 1;

    RecordingRig rig(*app);
    CViewRegistry& registry = rig.Registry();
    NotingRecorder recorder(rig.Recorder());
    CChannelLinks links(*app);
    CPollingEngine engine(*app, links);
    rig.LogEverySecond(*app, engine, recorder);
    CPollingThread thread(*app, engine, &registry);
    thread.Start();

    // The first cycle registers every monitor set; the run starts after it.
    RunEventsUntil(Clock::now() + std::chrono::seconds(8));
    const Clock::time_point start = Clock::now();
    const Clock::time_point silenceFrom = start + std::chrono::seconds(seconds / 3);
    const Clock::time_point silenceTo = start + std::chrono::seconds(2 * seconds / 3);
    const Clock::time_point end = start + std::chrono::seconds(seconds);
    const qint64 framesAtStart = sim.frameCount();
    RunEventsUntil(silenceFrom);
    const qint64 framesAtSilence = sim.frameCount();
    metersim::Fault silence(metersim::FaultKind::Silence);
    silence.count = metersim::kForever;
    sim.addFault(silent, silence);
    RunEventsUntil(silenceTo);
    const qint64 framesAtReturn = sim.frameCount();
    sim.clearFaults(silent);
    RunEventsUntil(end);
    const qint64 framesAtEnd = sim.frameCount();
    {
        const auto lock = app->LockModel();
        app->m_logging = false;
    }
    thread.Stop();
    rig.UnregisterLogView();
    rig.Recorder().Flush();

    // A station that answers throughout marks the cycles of each third.
    const std::map<Unit, std::vector<NotingRecorder::Noted>> records = recorder.Records();
    const auto& reference = records.at({silent == 1 ? 2 : 1, 0});
    struct Third {
        Clock::time_point from, to;
        qint64 frames;
        bool silent;
    };
    const Third thirds[] = {{start, silenceFrom, framesAtSilence - framesAtStart, false},
                            {silenceFrom, silenceTo, framesAtReturn - framesAtSilence, true},
                            {silenceTo, end, framesAtEnd - framesAtReturn, false}};
    // What the interval and the pass bound allow in each third: a cycle
    // lasts at least 1 s and at least its frames one a 50 ms pass, plus,
    // while the meter is silent, its one time-out a cycle (up to TIMEOUT + 1 s).
    double allowedCycles = 0;
    double healthyCycle = 0;
    std::printf("demo plant on TCP loopback, logged at 1 s for %d s, station %d silent from %d s to %d s\n\n", seconds,
                silent, seconds / 3, 2 * seconds / 3);
    std::printf("| part | seconds | cycles | frames per cycle | pass bound per cycle | allowed cycle |\n|---|---|---|---|---|---|\n");
    for (const Third& third : thirds) {
        const double span = std::chrono::duration<double>(third.to - third.from).count();
        const int cycles = std::max(1, GoodRecordsBetween(reference, third.from, third.to));
        const double bound = static_cast<double>(third.frames) / cycles * kPassSeconds;
        const double cycle = std::max(1.0, bound + (third.silent ? kTimeoutSec + 1.0 : 0.0));
        if (!third.silent)
            healthyCycle = std::max(healthyCycle, cycle);
        allowedCycles += span / cycle;
        std::printf("| %s | %.1f | %d | %.1f | %.2f s | %.2f s |\n", third.silent ? "meter silent" : "all answer", span,
                    cycles, static_cast<double>(third.frames) / cycles, bound, cycle);
    }
    const double minutes = std::chrono::duration<double>(end - start).count() / 60.0;
    std::printf("\n| station | unit | good records per minute | allowed per minute | share | goal |\n|---|---|---|---|---|---|\n");
    for (const auto& [unit, noted] : records) {
        const bool isSilent = unit.first == silent;
        double allowed = allowedCycles;
        if (isSilent) {
            // No good record can come while it is silent.
            const double span = std::chrono::duration<double>(silenceTo - silenceFrom).count();
            allowed -= span / std::max(1.0, static_cast<double>(framesAtReturn - framesAtSilence) * kPassSeconds
                                                / std::max(1, GoodRecordsBetween(reference, silenceFrom, silenceTo))
                                                + kTimeoutSec + 1.0);
        }
        const int good = GoodRecordsBetween(noted, start, end);
        std::printf("| %d | %d | %.1f | %.1f | %.1f %% | %s |\n", unit.first, unit.second, good / minutes,
                    allowed / minutes, 100.0 * good / allowed, isSilent ? "-" : "95 %");
    }
    const auto& silentRecords = records.at({silent, 0});
    const auto back = std::find_if(silentRecords.begin(), silentRecords.end(), [&](const NotingRecorder::Noted& r) {
        return !r.failed && r.when >= silenceTo;
    });
    std::printf("\nstation %d back after %s (goal: two cycles, %.2f s)\n", silent,
                back == silentRecords.end()
                    ? "never"
                    : (std::to_string(std::chrono::duration<double>(back->when - silenceTo).count()).substr(0, 5) + " s").c_str(),
                2 * healthyCycle);
    return 0;
}
