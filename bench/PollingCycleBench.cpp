// What the polling thread costs and what bounds a logging cycle.
//
//     bench_polling_cycle cycle [cycles] [pty|tcp] [stations]
//         99 meters (or as many as given) on one line answering at once, logged through the
//         program's own recorder with a logging view registered: the cycle time against
//         the pass bound (one frame per 50 ms pass), and the CPU the engine
//         spends per poll and per frame apart from the thread's own cost.
//     bench_polling_cycle wire [cycles] [stations] [8N1|8O1] [turnaround ms]
//         The same on a pseudo-terminal whose meters answer at the pace of a
//         serial line, at 9600, 19200 and 38400 baud: the cycle time, the
//         pass bound and the wire bound side by side.
//     bench_polling_cycle idle [seconds]
//         Nothing to poll: the polling thread's CPU and its wake-ups per
//         second, as the system counts them, beside the goals of a program
//         at rest.

#include "BenchTiming.h"
#include "comm/CChannelLinks.h"
#include "comm/CPollingEngine.h"
#include "comm/CPollingThread.h"
#include "comm/CViewRegistry.h"
#include "comm/IRecordWriter.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CCommChannel.h"
#include "RecordingRig.h"
#include "tools/metersim/MeterSimulator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kAllStations = 99;
constexpr int kWireStations = 14;
constexpr double kPassSeconds = 0.050;
constexpr int kWireBauds[] = {9600, 19200, 38400};
constexpr int kIdleSeconds = 30;
// What the whole program may take at rest with nothing open.
constexpr double kIdleCpuGoalPercent = 0.1;
constexpr double kIdleWakeUpGoal = 5.0;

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

// The program's own recorder, with what it is handed counted on the way:
// the records and when each of station 1's came.
class CycleClock : public RecorderTap
{
public:
    using RecorderTap::RecorderTap;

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

protected:
    void Note(const LogRecordSnapshot& record) override
    {
        const std::lock_guard lock(m_mutex);
        ++m_records;
        m_errors += record.pollFailed ? 1 : 0;
        if (record.station == 1)
            m_firstStation.push_back(Clock::now());
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Clock::time_point> m_firstStation;
    long m_records = 0;
    long m_errors = 0;
};

using BenchTiming::Seconds;

struct LineSetup {
    bool tcp = false;
    int stations = kAllStations;
    metersim::WireTiming wire;  // off: answers come at once
};

struct CycleFigures {
    double framesPerCycle = 0;
    double bytesPerCycle = 0;  // request bytes with their CR, and answer bytes
    double cycleSeconds = 0;
    double passesPerCycle = 0;
    long lostPasses = 0;
    double pollsPerCycle = 0;
    long failedPolls = 0;
    double threadCpuPerCycle = 0;  // everything the polling thread spent
    double tickCpuPerCycle = 0;    // of that, inside the passes and reads
    double wakeUpsPerCycle = 0;
    int threadId = 0;
    qint64 framesInRun = 0;  // from the start, for counting system calls of the whole run
    // Passes beyond one a frame, by the command of the frame before them.
    std::map<QByteArray, double> extraPassesAfter;
};

// The request and answer bytes of the frames numbered from..to-1 since the start.
double LineBytes(const metersim::MeterSimulator& sim, qint64 from, qint64 to)
{
    const QList<metersim::FrameRecord> frames = sim.frames();
    const qint64 firstKept = sim.frameCount() - frames.size();
    double bytes = 0;
    for (qint64 n = std::max(from, firstKept); n < to && n - firstKept < frames.size(); ++n) {
        const metersim::FrameRecord& f = frames[n - firstKept];
        bytes += static_cast<double>(f.frame.size() + 1 + f.answer.size());
    }
    return bytes;
}

// The passes between the frames numbered from..to-1 beyond one a frame,
// by the command of the frame they followed ("#MG", "#RD", ...).
constexpr int kCommandAt = 3;  // after "%" and the station
constexpr int kCommandLength = 3;

std::map<QByteArray, double> ExtraPassesAfter(const metersim::MeterSimulator& sim, qint64 from, qint64 to)
{
    const QList<metersim::FrameRecord> frames = sim.frames();
    const qint64 firstKept = sim.frameCount() - frames.size();
    std::map<QByteArray, double> extra;
    for (qint64 n = std::max(from, firstKept); n + 1 < to && n + 1 - firstKept < frames.size(); ++n) {
        const metersim::FrameRecord& f = frames[n - firstKept];
        const qint64 gapMs = frames[n + 1 - firstKept].monotonicMs - f.monotonicMs;
        const long passes = std::lround(static_cast<double>(gapMs) / (kPassSeconds * 1000)) - 1;
        if (passes > 0)
            extra[f.frame.mid(kCommandAt, kCommandLength)] += passes;
    }
    return extra;
}

CycleFigures RunCycles(const LineSetup& setup, int cycles)
{
    metersim::MeterSimulator sim;
    auto app = std::make_unique<COrdovaApp>();
    for (int s = 1; s <= setup.stations; ++s) {
        const Meter& meter = kMix[(s - 1) % std::size(kMix)];
        sim.addStation(s, meter.model, meter.units);
        StationRecord& record = app->m_stationTable.Record(s, 0);
        record.registered = true;
        record.type = static_cast<int>(meter.model);
    }
    sim.setWireTiming(setup.wire);

    QTemporaryDir folder;
    app->m_timeoutSec = 1;
    app->m_retryMax = 1;
    ChannelSettings line;
    if (setup.tcp) {
        app->m_netType = line.type = NetworkType::Ethernet;
        line.remoteAddress = "127.0.0.1";
        line.remotePort = sim.listenTcp(0);
    } else {
        app->m_netType = line.type = NetworkType::Rs232c;
        const QString path = sim.openPty(folder.filePath("meters"));
        line.deviceName = QFile::encodeName(path).toStdString();
        line.baudRate = setup.wire.isOn() ? setup.wire.baud : 38400;
        line.byteSize = 8;
    }
    if (!OpenMeterLine(*app, line, app->m_timeoutSec))
        std::exit(1);

    CChannelLinks links(*app);
    CPollingEngine engine(*app, links);
    RecordingRig rig(*app);
    CViewRegistry& registry = rig.Registry();
    CycleClock recorder(rig.Recorder());
    rig.LogEverySecond(*app, engine, recorder);
    CPollingThread thread(*app, engine, &registry);
    thread.MeasureTickCpu(true);
    thread.Start();

    // The first cycle registers every monitor set; the cycles after it are measured.
    std::size_t measuredFrom = 0;
    qint64 framesAtStart = 0;
    long recordsAtStart = 0;
    CPollingThread::Counters atStart;
    for (;;) {
        // The logging view's notices are handed over on this thread.
        QApplication::processEvents(QEventLoop::AllEvents, 100);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::size_t seen = recorder.FirstStationRecords().size();
        if (measuredFrom == 0 && seen >= 2) {
            measuredFrom = seen;
            framesAtStart = sim.frameCount();
            recordsAtStart = recorder.Records();
            atStart = thread.CountersNow();
        }
        if (measuredFrom != 0 && seen >= measuredFrom + static_cast<std::size_t>(cycles))
            break;
    }
    const qint64 framesAtEnd = sim.frameCount();
    const long polls = recorder.Records() - recordsAtStart;
    const CPollingThread::Counters atEnd = thread.CountersNow();
    thread.Stop();
    rig.UnregisterLogView();

    const auto schedule = static_cast<std::size_t>(CPollingThread::Timer::Schedule);
    const std::vector<Clock::time_point> times = recorder.FirstStationRecords();
    CycleFigures f;
    f.cycleSeconds = Seconds(times[measuredFrom - 1 + static_cast<std::size_t>(cycles)] - times[measuredFrom - 1]) / cycles;
    f.framesPerCycle = static_cast<double>(framesAtEnd - framesAtStart) / cycles;
    f.bytesPerCycle = LineBytes(sim, framesAtStart, framesAtEnd) / cycles;
    f.passesPerCycle = static_cast<double>(atEnd.ticks[schedule] - atStart.ticks[schedule]) / cycles;
    f.lostPasses = atEnd.lost[schedule] - atStart.lost[schedule];
    f.pollsPerCycle = static_cast<double>(polls) / cycles;
    f.failedPolls = recorder.Errors();
    f.threadCpuPerCycle = (atEnd.cpuSeconds - atStart.cpuSeconds) / cycles;
    f.tickCpuPerCycle = (atEnd.tickCpuSeconds - atStart.tickCpuSeconds) / cycles;
    f.wakeUpsPerCycle = static_cast<double>(atEnd.wakeUps - atStart.wakeUps) / cycles;
    f.threadId = atEnd.systemThreadId;
    f.framesInRun = framesAtEnd;
    for (const auto& [command, passes] : ExtraPassesAfter(sim, framesAtStart, framesAtEnd))
        f.extraPassesAfter[command] = passes / cycles;
    return f;
}

void PrintCycle(const LineSetup& setup, int cycles)
{
    const CycleFigures f = RunCycles(setup, cycles);
    const double bound = f.framesPerCycle * kPassSeconds;
    const double frames = f.framesPerCycle;
    std::printf("line                  %s, %d meters (QZ6C, QZ6C pulse, QZ6D, QZ9H, QZ2E, QZ3T, QZ5P+3 units, in turn)\n",
                setup.tcp ? "TCP" : "pseudo-terminal", setup.stations);
    std::printf("cycles measured       %d (after the first, which registers the monitor sets)\n", cycles);
    std::printf("frames per cycle      %.1f\n", frames);
    std::printf("polls per cycle       %.1f (%ld failed in the whole run)\n", f.pollsPerCycle, f.failedPolls);
    std::printf("pass bound            %.2f s (frames per cycle x 50 ms)\n", bound);
    std::printf("cycle time            %.2f s (%.1f %% of the pass bound)\n", f.cycleSeconds,
                100.0 * f.cycleSeconds / bound);
    std::printf("scheduler passes      %.1f per cycle, %ld lost ticks of 50 ms\n", f.passesPerCycle, f.lostPasses);
    std::printf("engine CPU            %.1f us per poll, %.1f us per frame (inside the passes and reads)\n",
                1e6 * f.tickCpuPerCycle / std::max(1.0, f.pollsPerCycle), 1e6 * f.tickCpuPerCycle / std::max(1.0, frames));
    std::printf("thread's own cost     %.1f us per frame (sleeping and waking: %.1f wake-ups per frame)\n",
                1e6 * (f.threadCpuPerCycle - f.tickCpuPerCycle) / std::max(1.0, frames),
                f.wakeUpsPerCycle / std::max(1.0, frames));
    std::printf("polling thread CPU    %.3f s per cycle, %.2f %% of a core\n", f.threadCpuPerCycle,
                100.0 * f.threadCpuPerCycle / f.cycleSeconds);
    std::printf("polling thread id     %d (for strace -ff), %lld frames in the whole run\n", f.threadId,
                static_cast<long long>(f.framesInRun));
    std::printf("passes without frame  per cycle, by the frame they followed:");
    for (const auto& [command, passes] : f.extraPassesAfter)
        std::printf(" %s %.1f", command.constData(), passes);
    std::printf("\n");
}

void PrintWire(int cycles, int stations, const metersim::WireTiming& framing)
{
    std::printf("pseudo-terminal, %d meters, %d bits a byte, turnaround %d ms, %d cycles measured after the first\n\n",
                stations, framing.bitsPerByte, framing.turnaroundMs, cycles);
    std::printf("| baud | frames per cycle | bytes per cycle | cycle time | pass bound | wire bound | limit |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const int baud : kWireBauds) {
        LineSetup setup;
        setup.stations = stations;
        setup.wire = framing;
        setup.wire.baud = baud;
        const CycleFigures f = RunCycles(setup, cycles);
        const double passBound = f.framesPerCycle * kPassSeconds;
        const double wireBound = static_cast<double>(setup.wire.bytesUs(static_cast<qint64>(f.bytesPerCycle))) / 1e6
                                 + f.framesPerCycle * framing.turnaroundMs / 1000.0;
        std::printf("| %d | %.1f | %.0f | %.2f s | %.2f s | %.2f s | %s |\n", baud, f.framesPerCycle, f.bytesPerCycle,
                    f.cycleSeconds, passBound, wireBound, wireBound > passBound ? "wire" : "passes");
        std::fflush(stdout);
    }
}

// CPU seconds of the calling thread.
double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// What the machine charges a thread that only wakes every 50 ms on a timed
// condition variable: the floor under the polling thread's idle cost.
double BareWakeCpuShare(int seconds)
{
    double share = 0;
    std::thread bare([&] {
        std::mutex mutex;
        std::condition_variable never;
        std::unique_lock lock(mutex);
        const double cpuBefore = ThreadCpuSeconds();
        const Clock::time_point began = Clock::now();
        Clock::time_point next = began;
        while (Clock::now() - began < std::chrono::seconds(seconds)) {
            next += std::chrono::milliseconds(50);
            never.wait_until(lock, next);
        }
        share = (ThreadCpuSeconds() - cpuBefore) / Seconds(Clock::now() - began);
    });
    bare.join();
    return share;
}

// What the system counts for one thread of this process: its CPU time and
// its voluntary context switches (each a wake-up after it slept).
struct ThreadUse {
    double cpuSeconds = 0;
    long wakeUps = 0;
};

ThreadUse ReadThreadUse(int tid)
{
    ThreadUse use;
    const QString task = QStringLiteral("/proc/self/task/%1/").arg(tid);
    QFile schedstat(task + QStringLiteral("schedstat"));
    if (schedstat.open(QIODevice::ReadOnly))
        use.cpuSeconds = schedstat.readAll().split(' ').value(0).toDouble() / 1e9;
    QFile status(task + QStringLiteral("status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                use.wakeUps = line.mid(line.indexOf(':') + 1).trimmed().toLong();
    return use;
}

// The threads of this process besides the calling one, by id.
std::vector<int> OtherThreads()
{
    std::vector<int> ids;
    const int self = static_cast<int>(gettid());
    QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& name : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (name.toInt() != self)
            ids.push_back(name.toInt());
    return ids;
}

void PrintIdle(int seconds)
{
    auto app = std::make_unique<COrdovaApp>();
    CChannelLinks links(*app);
    CPollingEngine engine(*app, links);
    const std::vector<int> before = OtherThreads();
    CPollingThread thread(*app, engine, nullptr);
    thread.Start();
    // Let the thread settle, then measure the threads it added.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::vector<int> polling;
    for (int tid : OtherThreads())
        if (std::find(before.begin(), before.end(), tid) == before.end())
            polling.push_back(tid);
    std::vector<ThreadUse> atStart;
    for (int tid : polling)
        atStart.push_back(ReadThreadUse(tid));
    const Clock::time_point began = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    double cpu = 0;
    long wakeUps = 0;
    for (size_t i = 0; i < polling.size(); ++i) {
        const ThreadUse atEnd = ReadThreadUse(polling[i]);
        cpu += atEnd.cpuSeconds - atStart[i].cpuSeconds;
        wakeUps += atEnd.wakeUps - atStart[i].wakeUps;
    }
    const double span = Seconds(Clock::now() - began);
    thread.Stop();
    const double share = 100.0 * cpu / span;
    const double rate = static_cast<double>(wakeUps) / span;
    std::printf("nothing to poll, %.1f s measured, %zu thread(s) of the polling thread\n", span, polling.size());
    std::printf("polling thread CPU    %.3f %% of a core (goal for the whole program at rest: %.1f %%, %s)\n", share,
                kIdleCpuGoalPercent, share <= kIdleCpuGoalPercent ? "met" : "missed");
    std::printf("wake-ups              %.1f per second (goal for the whole program at rest: %.0f, %s)\n", rate,
                kIdleWakeUpGoal, rate <= kIdleWakeUpGoal ? "met" : "missed");
    std::printf("bare 20 Hz wake-up    %.3f %% of a core (a thread that only sleeps 50 ms at a time, for comparison)\n",
                100.0 * BareWakeCpuShare(seconds));
}

int Argument(int argc, char** argv, int index, int fallback)
{
    return argc > index ? std::max(1, std::atoi(argv[index])) : fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    // The logging view is a widget; it draws offscreen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "cycle";
    if (mode == "idle") {
        PrintIdle(Argument(argc, argv, 2, kIdleSeconds));
        return 0;
    }
    if (mode == "wire") {
        metersim::WireTiming framing;
        QString error;
        const QString spec = QStringLiteral("9600:%1:turnaround=%2")
                                 .arg(QString::fromLatin1(argc > 4 ? argv[4] : "8O1"))
                                 .arg(argc > 5 ? std::atoi(argv[5]) : 0);
        if (const std::optional<metersim::WireTiming> parsed = metersim::WireTiming::parse(spec, &error)) {
            framing = *parsed;
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        PrintWire(Argument(argc, argv, 2, 2), Argument(argc, argv, 3, kWireStations), framing);
        return 0;
    }
    if (mode != "cycle") {
        std::fprintf(stderr, "usage: bench_polling_cycle cycle|wire|idle [...]\n");
        return 1;
    }
    LineSetup setup;
    setup.tcp = argc > 3 && std::strcmp(argv[3], "tcp") == 0;
    setup.stations = std::min(Argument(argc, argv, 4, kAllStations), kAllStations);
    PrintCycle(setup, Argument(argc, argv, 2, 2));
    return 0;
}
