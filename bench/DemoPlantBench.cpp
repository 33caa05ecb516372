// The demonstration plant logged at 1 s through the program's own path: the
// polling thread, the engine, the real recorder, the real logging view
// (offscreen), and the meter simulator on TCP loopback, while a meter goes
// silent, the monitor watches it, the settings of a meter are read and the
// line goes down and comes back.
//
//     bench_demo_plant [seconds per part] [silent station]
//
// The run is cut into parts of equal length (40 s by default: a part of
// 20 s holds six or seven records of a unit, and where its edges fall in
// the cycle moves the count by one):
//
//   1 all answer
//   2 one meter silent
//   3 all answer: the silent meter's return
//   4 the same meter silent, and the one-station monitor polling it every 5 s
//   5 all answer, the monitor still on it: its return
//   6 all answer, the monitor off; 2 s in, a read of 15 setting items of
//     station 1 is handed to the engine as the settings view hands it
//   7 the line down: the simulator's port closed
//   8 the line back: every meter's return
//
// Every figure comes from what the line carried (every frame, when it went
// out and whether it was answered, noted by the simulator) and from the
// records the recorder was handed, never from another unit's records:
//
// - a part's cycles are counted on the wire (the requests of station 1's
//   logging poll, or of the first meter that never goes silent); the frames
//   per cycle of its whole cycles (from the first of those requests in the
//   part to the last), times the 50 ms pass, are the cycle's pass bound;
// - the silent meter's cost is measured: the time the line waited after
//   each request that went unanswered, beyond the pass it was sent in;
// - the allowance of a part is its time over its allowed cycle: at least
//   the 1 s interval, at least the pass bound, and while a meter is silent
//   the pass bound plus what the time-outs price a failed station, whichever
//   views want it: one send a cycle that times out after TIMEOUT to
//   TIMEOUT + 1 s (whole seconds are compared: half a second more on
//   average), and once, as it falls silent, RETRY sends more before it is
//   marked failed; a unit's share is its good records against the sum of the
//   allowances (goal: at least 95 % for every unit that answers); nothing is
//   allowed while the line is down, nor for the silent meter while it is
//   silent. The share against a stricter allowance, one TIMEOUT a cycle and
//   nothing at the onset, is shown beside it;
// - a return is the time from the meter's (or the line's) return to its
//   first good record, against two allowed cycles;
// - the setting read's latency is the time from the hand-over to the first
//   and to the last of its frames on the wire.

#include "comm/CChannelLinks.h"
#include "comm/CPollingEngine.h"
#include "comm/CPollingThread.h"
#include "comm/CViewRegistry.h"
#include "comm/IEngineView.h"
#include "comm/IRecordWriter.h"
#include "model/COrdovaApp.h"
#include "model/SettingRequest.h"
#include "platform/CCommChannel.h"
#include "platform/CResources.h"
#include "DemoPlant.h"
#include "RecordingRig.h"
#include "settings/CSettingTransfer.h"
#include "settings/ModelItems.h"
#include "tools/metersim/MeterSimulator.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using BenchTiming::Seconds;
constexpr double kPassSeconds = 0.050;
constexpr double kIntervalSeconds = 1.0;
constexpr int kDefaultPartSeconds = 40;
constexpr int kDefaultSilentStation = 3;
constexpr int kTimeoutSec = kDemoTimeoutSec;
constexpr int kRetries = kDemoRetries;
constexpr int kMonitorIntervalSec = 5;
constexpr int kMonitorTitleString = 3006;
constexpr int kSettingItems = 15;
constexpr int kLastItemCode = 1000;
constexpr auto kSettingDelay = std::chrono::seconds(2);
constexpr double kShareGoal = 0.95;
// A time-out compared in whole seconds ends TIMEOUT to TIMEOUT + 1 s after
// its send: this much later than TIMEOUT on average.
constexpr double kWholeSecondsMeanSlack = 0.5;
// What a send to a silent meter costs the line on average.
constexpr double kSilentSendSeconds = kTimeoutSec + kWholeSecondsMeanSlack;

// The stations of demo/metersim.conf.
constexpr const auto& kPlant = kDemoPlant;

enum class Part { AllAnswer, Silent, Return, SilentMonitored, ReturnMonitored, Settings, LineDown, LineBack };
struct PartSpec {
    Part part;
    const char* name;
};
constexpr PartSpec kParts[] = {
    {Part::AllAnswer, "all answer"},
    {Part::Silent, "meter silent"},
    {Part::Return, "its return"},
    {Part::SilentMonitored, "silent and monitored"},
    {Part::ReturnMonitored, "its return, monitored"},
    {Part::Settings, "setting read"},
    {Part::LineDown, "line down"},
    {Part::LineBack, "line back"},
};
constexpr int kPartCount = static_cast<int>(std::size(kParts));

bool MeterSilentIn(Part part) { return part == Part::Silent || part == Part::SilentMonitored; }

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

// The one-station monitor as the engine sees it: registered under its
// title; its panels are not drawn.
class MonitorStandIn : public IEngineView
{
public:
    void OnEngineMessage(unsigned, quintptr) override {}
};

// The first good record at or after from, if any.
std::optional<Clock::time_point> FirstGoodRecord(const std::vector<NotingRecorder::Noted>& records,
                                                 Clock::time_point from)
{
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const NotingRecorder::Noted& r) { return !r.failed && r.when >= from; });
    return found == records.end() ? std::nullopt : std::optional(found->when);
}

int GoodRecordsBetween(const std::vector<NotingRecorder::Noted>& records, Clock::time_point from, Clock::time_point to)
{
    return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const NotingRecorder::Noted& r) {
        return !r.failed && r.when >= from && r.when < to;
    }));
}

// The time the line waited after each request to the station that went
// unanswered, beyond the pass the request was sent in.
double UnansweredWait(const std::vector<WireFrame>& frames, int station, Clock::time_point partEnd)
{
    double waited = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].station != station || frames[i].answered)
            continue;
        const Clock::time_point next = i + 1 < frames.size() ? frames[i + 1].when : partEnd;
        waited += std::max(0.0, Seconds(next - frames[i].when) - kPassSeconds);
    }
    return waited;
}

// The cycles that a part holds whole, and their frames: from the first
// request that starts a cycle to the last. The part's edges cut a cycle at
// each end, and counting those as cycles would move the pass bound with
// where the cut falls.
struct WholeCycles {
    int cycles = 0;
    int frames = 0;
};

WholeCycles WholeCyclesOf(const std::vector<WireFrame>& frames, int station, const QByteArray& marker)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].station == station && frames[i].frame == marker)
            starts.push_back(i);
    if (starts.size() < 2)
        return {};
    return {static_cast<int>(starts.size()) - 1, static_cast<int>(starts.back() - starts.front())};
}

struct PartFigures {
    Clock::time_point from, to;
    int frames = 0;
    int cycles = 0;
    WholeCycles whole;
    double passBound = 0;
    double silentCost = 0;  // measured, per cycle
    double allowedCycle = 0;
    double allowed = 0;     // cycles the part allows
    double allowedOneTimeout = 0;  // cycles it allows at one TIMEOUT a cycle for a silent meter
};

// The first setting items a model offers, in code order.
std::vector<int> SettingItemsOf(int stationType)
{
    std::vector<int> items;
    for (int code = 0; code <= kLastItemCode && static_cast<int>(items.size()) < kSettingItems; ++code)
        if (ModelOffersItem(stationType, code, 0))
            items.push_back(code);
    return items;
}

std::string Time(std::optional<double> seconds)
{
    if (!seconds)
        return "never";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", *seconds);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    // The logging view is a widget; it draws offscreen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    CResources::UseBuiltIn();
    const int partSeconds = argc > 1 ? std::max(10, std::atoi(argv[1])) : kDefaultPartSeconds;
    const int silent = argc > 2 ? std::atoi(argv[2]) : kDefaultSilentStation;
    const int reference = silent == kPlant[0].station ? kPlant[1].station : kPlant[0].station;

    metersim::MeterSimulator sim;
    auto app = std::make_unique<COrdovaApp>();
    AddDemoPlant(sim, *app);
    const WireTap wire(sim);
    ChannelSettings line;
    if (!OpenDemoPlantLine(sim, *app, line))
        return 1;

    RecordingRig rig(*app);
    CViewRegistry& registry = rig.Registry();
    NotingRecorder recorder(rig.Recorder());
    CChannelLinks links(*app);
    CPollingEngine engine(*app, links);
    rig.LogEverySecond(*app, engine, recorder, reference);
    CPollingThread thread(*app, engine, &registry);
    thread.Start();
    MonitorStandIn monitor;
    CSettingTransfer transfer(*app);

    // The first cycle registers every monitor set; the run starts after it.
    RunEventsUntil(Clock::now() + std::chrono::seconds(8));
    std::vector<PartFigures> parts(kPartCount);
    Clock::time_point settingStart{};
    int settingsLeft = 0;
    const int settingStation = reference;
    const std::vector<int> settingItems = SettingItemsOf(app->m_stationTable.Record(settingStation, 0).type);
    Clock::time_point partStart = Clock::now();
    for (int p = 0; p < kPartCount; ++p) {
        const Part part = kParts[p].part;
        parts[size_t(p)].from = partStart;
        if (part == Part::Silent || part == Part::SilentMonitored) {
            metersim::Fault silence(metersim::FaultKind::Silence);
            silence.count = metersim::kForever;
            sim.addFault(silent, silence);
        }
        if (part == Part::Return || part == Part::ReturnMonitored)
            sim.clearFaults(silent);
        if (part == Part::SilentMonitored) {
            registry.Register(ViewRole::Monitor, &monitor, ViewReport{LoadResString(kMonitorTitleString), 0, 0});
            const auto lock = app->LockModel();
            app->m_monitorStation = silent;
            app->m_monitorUnit = 0;
            app->m_monitorInterval = kMonitorIntervalSec;
            app->m_monitoring = true;
        }
        if (part == Part::Settings) {
            {
                const auto lock = app->LockModel();
                app->m_monitoring = false;
            }
            registry.Unregister(ViewRole::Monitor, &monitor);
        }
        if (part == Part::LineDown)
            sim.closeEndpoints();
        if (part == Part::LineBack && sim.listenTcp(line.remotePort) != line.remotePort) {
            std::fprintf(stderr, "the simulator cannot listen on port %d again\n", line.remotePort);
            return 1;
        }
        const Clock::time_point partEnd = partStart + std::chrono::seconds(partSeconds);
        if (part == Part::Settings) {
            RunEventsUntil(partStart + kSettingDelay);
            std::vector<TransferStep> steps;
            for (int item : settingItems)
                steps.push_back(TransferStep::Queue({settingStation, 0, item, SettingRequest::kReadValue, true}));
            settingStart = Clock::now();
            if (!transfer.Start(steps))
                std::fprintf(stderr, "the setting read did not start\n");
        }
        RunEventsUntil(partEnd);
        if (part == Part::Settings) {
            const auto lock = app->LockModel();
            settingsLeft = app->m_settingQueue.Count();
        }
        parts[size_t(p)].to = partEnd;
        partStart = partEnd;
    }
    thread.Stop();
    rig.UnregisterLogView();
    rig.Recorder().Flush();

    const std::vector<WireFrame> frames = wire.Frames();
    const QByteArray marker = CycleMarker(FramesBetween(frames, parts[0].from, parts[0].to), reference);
    double healthyCycle = kIntervalSeconds;
    // A part that holds no whole cycle is allowed the cycles of the first.
    double firstPassBound = 0;
    std::printf("demo plant on TCP loopback, logged at 1 s, TIMEOUT %d, RETRY %d; parts of %d s; station %d goes "
                "silent; cycles counted by station %d's logging request on the wire\n\n",
                kTimeoutSec, kRetries, partSeconds, silent, reference);
    std::printf("| part | frames | cycles | whole cycles (their frames) | frames per whole cycle | pass bound | "
                "silent meter's cost per cycle (measured) | allowed cycle |\n|---|---|---|---|---|---|---|---|\n");
    for (int p = 0; p < kPartCount; ++p) {
        PartFigures& f = parts[size_t(p)];
        const Part part = kParts[p].part;
        const std::vector<WireFrame> within = FramesBetween(frames, f.from, f.to);
        f.frames = static_cast<int>(within.size());
        f.cycles = static_cast<int>(std::count_if(within.begin(), within.end(), [&](const WireFrame& w) {
            return w.station == reference && w.frame == marker;
        }));
        f.whole = WholeCyclesOf(within, reference, marker);
        const double perCycle = f.whole.cycles > 0 ? double(f.whole.frames) / f.whole.cycles : 0.0;
        f.passBound = f.whole.cycles > 0 ? perCycle * kPassSeconds : firstPassBound;
        if (p == 0)
            firstPassBound = f.passBound;
        f.silentCost = f.cycles > 0 ? UnansweredWait(within, silent, f.to) / f.cycles : 0.0;
        const double silentSend = MeterSilentIn(part) ? kSilentSendSeconds : 0.0;
        const double onset = kRetries * silentSend;
        f.allowedCycle = std::max(kIntervalSeconds, f.passBound + silentSend);
        f.allowed = part == Part::LineDown ? 0.0 : std::max(0.0, Seconds(f.to - f.from) - onset) / f.allowedCycle;
        const double oneTimeoutCycle =
            std::max(kIntervalSeconds, f.passBound + (MeterSilentIn(part) ? kTimeoutSec : 0.0));
        f.allowedOneTimeout = part == Part::LineDown ? 0.0 : Seconds(f.to - f.from) / oneTimeoutCycle;
        if (part == Part::AllAnswer || part == Part::Settings)
            healthyCycle = std::max(healthyCycle, f.allowedCycle);
        std::printf("| %s | %d | %d | %d (%d) | %.1f | %.2f s | %s | %s |\n", kParts[p].name, f.frames, f.cycles,
                    f.whole.cycles, f.whole.frames, perCycle, f.passBound,
                    MeterSilentIn(part) ? Time(f.silentCost).c_str() : "-",
                    part == Part::LineDown ? "-" : Time(f.allowedCycle).c_str());
    }
    const auto pricedCost = [&](const PartFigures& f) -> std::optional<double> {
        if (f.cycles == 0)
            return std::nullopt;
        return (kRetries + f.cycles) * kSilentSendSeconds / f.cycles;
    };
    std::printf("\nsilent meter's cost: %s a cycle alone, %s a cycle while monitored too (the time-outs price it at "
                "%s and %s, whichever views want it; one TIMEOUT is %d s)\n",
                Time(parts[1].silentCost).c_str(), Time(parts[3].silentCost).c_str(),
                Time(pricedCost(parts[1])).c_str(), Time(pricedCost(parts[3])).c_str(), kTimeoutSec);

    const std::map<Unit, std::vector<NotingRecorder::Noted>> records = recorder.Records();
    const Clock::time_point start = parts.front().from;
    const Clock::time_point end = parts.back().to;
    const double minutes = Seconds(end - start) / 60.0;
    std::printf("\n| station | unit | good records per minute | allowed per minute | share | goal | share at one "
                "TIMEOUT a cycle |\n|---|---|---|---|---|---|---|\n");
    bool sharesMet = true;
    for (const auto& [unit, noted] : records) {
        const bool isSilent = unit.first == silent;
        double allowed = 0;
        double allowedOneTimeout = 0;
        for (int p = 0; p < kPartCount; ++p) {
            if (!(isSilent && MeterSilentIn(kParts[p].part))) {
                allowed += parts[size_t(p)].allowed;
                allowedOneTimeout += parts[size_t(p)].allowedOneTimeout;
            }
        }
        const int good = GoodRecordsBetween(noted, start, end);
        const double share = allowed > 0 ? good / allowed : 0.0;
        sharesMet = sharesMet && (isSilent || share >= kShareGoal);
        const double shareOneTimeout = allowedOneTimeout > 0 ? good / allowedOneTimeout : 0.0;
        std::printf("| %d%s | %d | %.1f | %.1f | %.1f %% | %s | %.1f %% |\n", unit.first, isSilent ? " (silent)" : "",
                    unit.second, good / minutes, allowed / minutes, 100.0 * share,
                    isSilent ? "-" : share >= kShareGoal ? "95 %, met" : "95 %, missed", 100.0 * shareOneTimeout);
    }

    const double twoCycles = 2 * healthyCycle;
    const auto returnOf = [&](int station, Clock::time_point from) -> std::optional<double> {
        const auto found = records.find({station, 0});
        if (found == records.end())
            return std::nullopt;
        const std::optional<Clock::time_point> first = FirstGoodRecord(found->second, from);
        return first ? std::optional(Seconds(*first - from)) : std::nullopt;
    };
    std::printf("\nreturns (goal: two cycles, %.2f s):\n", twoCycles);
    std::printf("  station %d after its silence: %s\n", silent, Time(returnOf(silent, parts[2].from)).c_str());
    std::printf("  station %d after its silence while monitored: %s\n", silent,
                Time(returnOf(silent, parts[4].from)).c_str());
    double slowest = 0;
    bool everyStationBack = true;
    for (const PlantMeter& meter : kPlant) {
        const std::optional<double> back = returnOf(meter.station, parts[7].from);
        everyStationBack = everyStationBack && back;
        slowest = std::max(slowest, back.value_or(0.0));
        std::printf("  station %d after the line's return: %s\n", meter.station, Time(back).c_str());
    }
    std::printf("  every station after the line's return: %s (%s)\n",
                everyStationBack ? Time(slowest).c_str() : "not all",
                everyStationBack && slowest <= twoCycles ? "met" : "missed");

    // The setting read's frames: those to its station that no logging poll sends.
    std::set<QByteArray> pollFrames;
    for (const WireFrame& f : FramesBetween(frames, parts[0].from, parts[0].to))
        if (f.station == settingStation)
            pollFrames.insert(f.frame);
    std::vector<Clock::time_point> settingFrames;
    for (const WireFrame& f : FramesBetween(frames, settingStart, parts[5].to))
        if (f.station == settingStation && !pollFrames.count(f.frame))
            settingFrames.push_back(f.when);
    std::printf("\nsetting read of %zu items of station %d during logging: %zu frames on the wire, %d requests still "
                "queued %d s later; first after %s, last after %s (goal: all within a second)\n",
                settingItems.size(), settingStation, settingFrames.size(), settingsLeft,
                partSeconds - int(std::chrono::duration_cast<std::chrono::seconds>(kSettingDelay).count()),
                settingFrames.empty() ? "never" : Time(Seconds(settingFrames.front() - settingStart)).c_str(),
                settingFrames.empty() ? "never" : Time(Seconds(settingFrames.back() - settingStart)).c_str());
    std::printf("shares of the answering units: %s\n", sharesMet ? "met" : "missed");
    return 0;
}
