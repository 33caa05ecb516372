// What a meter that stops answering, or answers later than the time-out,
// costs the line, what the other meters keep, and whether any of its
// answers is taken for the wrong request: the demonstration plant logged at
// 1 s through the program's own path (the polling thread, the engine, the
// real recorder and the real logging view, offscreen) against the meter
// simulator on TCP loopback.
//
//     bench_late_meter [seconds per part] [station] [time-out] [cycles per late part]
//
// The parts, in turn: all answer; the meter (station 5, the QZ2E, unless
// told otherwise) silent; its return; the meter late by 1.2, 2.5, 3.5, 5 and
// 10 time-outs; its return. A late part lasts long enough for the cycles
// asked for (3 by default). The QZ2E's monitors show a daily demand-log
// entry and the monthly maximum, so each of its polls reads two blocks of
// five registers in a row. The simulator's clock stands still, so every
// value a meter serves is the one its registers hold.
//
// Figures, from what the line carried (the simulator notes every frame and
// when it came) and from the records the recorder was handed, each part
// measured from its second cycle on (its first learns the meter's lateness
// or finds it silent):
//
// - a part's cycles, counted by the reference station's logging request;
// - the meter's frames a cycle and the line time each of them costs, from it
//   until the next frame on the line, whoever that is for;
// - the other units' good records a minute (the fewest of any unit) against
//   the bound of a line on which each of the meter's frames costs its
//   lateness: 60 s over the others' line time a cycle and the meter's frames
//   a cycle times its lateness;
// - the meter's good records, the values among them that its registers do
//   not hold (goal: none), and the error lines of the other units (goal:
//   none);
// - for the silent part, the first try's cost (its sends' time-outs) and
//   the cost a cycle after it (goal: one time-out and the quiet guard).

#include "comm/CChannelLinks.h"
#include "comm/CPollingEngine.h"
#include "comm/CPollingThread.h"
#include "comm/IRecordWriter.h"
#include "model/COrdovaApp.h"
#include "platform/CCommChannel.h"
#include "platform/CResources.h"
#include "DemoPlant.h"
#include "RecordingRig.h"
#include "tools/metersim/MeterSimulator.h"

#include <QApplication>
#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using BenchTiming::Seconds;
constexpr int kDefaultPartSeconds = 30;
constexpr int kDefaultStation = 5;
constexpr int kDefaultTimeoutSec = 1;
constexpr int kDefaultLatePartCycles = 3;
// The QZ2E's later polls: five register blocks, two demand-log entries and
// the monitor set.
constexpr int kMeterFramesPerPoll = 8;
// The demand-log slots that the monitors show: a daily entry, the monthly maximum.
constexpr int kDailyEntryKind = 1004;
constexpr int kMonthlyMaxKind = 1005;
// The first registers of those entries; the demand is the double word at
// the entry's fourth register.
constexpr int kDailyEntry = 310;
constexpr int kMonthlyEntry = 215;
constexpr int kDemandWord = 3;

struct PartSpec {
    const char* name;
    bool silent;
    double late;  // time-outs; 0: on time
};
constexpr PartSpec kParts[] = {
    {"all answer", false, 0},           {"meter silent", true, 0},          {"its return", false, 0},
    {"1.2 time-outs late", false, 1.2}, {"2.5 time-outs late", false, 2.5}, {"3.5 time-outs late", false, 3.5},
    {"5 time-outs late", false, 5},     {"10 time-outs late", false, 10},   {"its return", false, 0},
};

using Unit = std::pair<int, int>;  // station, unit
// The plant's units that make a record each: a QZ5P one per unit.
constexpr Unit kDemoUnits[] = {{1, 0}, {2, 0}, {3, 0}, {5, 0}, {6, 0}, {7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}};

// What a record of the meter holds, and when the recorder got it.
struct Record {
    Clock::time_point when;
    Unit unit;
    bool failed;
    double activeEnergy, demandPresent, dailyDemand, monthlyDemand;
};

// The program's recorder, with the records it is handed noted on the way.
class NotingRecorder : public RecorderTap
{
public:
    using RecorderTap::RecorderTap;
    std::vector<Record> Records() const
    {
        const std::lock_guard lock(m_mutex);
        return m_records;
    }

protected:
    void Note(const LogRecordSnapshot& r) override
    {
        const std::lock_guard lock(m_mutex);
        const StationRecord& s = r.stationRecord;
        m_records.push_back({Clock::now(), {r.station, r.unit}, r.pollFailed, s.activeEnergy, s.demandPresent,
                             s.dailyLogDemand, s.monthlyMaxDemand});
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Record> m_records;
};

double DoubleWord(const metersim::MeterSimulator& sim, int station, int reg)
{
    const auto word = [&](int r) { return static_cast<std::uint32_t>(sim.readRegister(station, r).value_or(0)); };
    return static_cast<std::int32_t>(word(reg) | word(reg + 1) << 16);
}

// A demand as the meter serves it: 0 outside 0..999999, in hundredths.
double Demand(const metersim::MeterSimulator& sim, int station, int reg)
{
    const double raw = DoubleWord(sim, station, reg);
    return raw < 0 || raw > 999999 ? 0 : raw / 100;
}

// The values of a good record of the QZ2E that its registers do not hold;
// a demand-log entry not read yet keeps the program's start value, 0.
int WrongValues(const Record& r, const metersim::MeterSimulator& sim, int station)
{
    int wrong = 0;
    wrong += r.activeEnergy != DoubleWord(sim, station, 100) / 100 ? 1 : 0;
    wrong += r.demandPresent != Demand(sim, station, 200) ? 1 : 0;
    wrong += r.dailyDemand != 0 && r.dailyDemand != Demand(sim, station, kDailyEntry + kDemandWord) ? 1 : 0;
    wrong += r.monthlyDemand != 0 && r.monthlyDemand != Demand(sim, station, kMonthlyEntry + kDemandWord) ? 1 : 0;
    return wrong;
}

}  // namespace

namespace {

// The span of a part that is measured: from the part's second cycle on.
struct Span {
    Clock::time_point from, to;
    int cycles = 0;
};

Span SteadySpan(const std::vector<WireFrame>& frames, const QByteArray& marker, int reference, Clock::time_point begin,
                Clock::time_point end)
{
    std::vector<Clock::time_point> starts;
    for (const WireFrame& f : frames)
        if (f.when >= begin && f.when < end && f.station == reference && f.frame == marker)
            starts.push_back(f.when);
    if (starts.size() < 2)
        return {begin, end, 0};
    return {starts[1], starts.back(), static_cast<int>(starts.size()) - 2};
}

// The line time from each frame in the span until the next frame, by whom it was for.
struct LineTime {
    double meter = 0;
    double others = 0;
    int meterFrames = 0;
    // Each try of the meter, in order: its frames in a row (a request and its
    // resends), until the line turns to another.
    std::vector<double> meterTries;
};

LineTime LineTimeIn(const std::vector<WireFrame>& frames, int meter, Clock::time_point from, Clock::time_point to)
{
    LineTime time;
    bool inTry = false;
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const WireFrame& f = frames[i];
        if (f.when < from || f.when >= to)
            continue;
        const double cost = Seconds(std::min(frames[i + 1].when, to) - f.when);
        if (f.station != meter) {
            time.others += cost;
            inTry = false;
            continue;
        }
        time.meter += cost;
        ++time.meterFrames;
        if (!inTry)
            time.meterTries.push_back(0);
        time.meterTries.back() += cost;
        inTry = true;
    }
    return time;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    CResources::UseBuiltIn();
    const int partSeconds = argc > 1 ? std::max(10, std::atoi(argv[1])) : kDefaultPartSeconds;
    const int meter = argc > 2 ? std::atoi(argv[2]) : kDefaultStation;
    const int timeoutSec = argc > 3 ? std::clamp(std::atoi(argv[3]), 1, 99) : kDefaultTimeoutSec;
    const int latePartCycles = argc > 4 ? std::max(2, std::atoi(argv[4])) : kDefaultLatePartCycles;
    const int reference = meter == kDemoPlant[0].station ? kDemoPlant[1].station : kDemoPlant[0].station;

    metersim::MeterSimulator sim;
    sim.useManualClock(QDateTime::fromString(QStringLiteral("2024-11-05T10:20:30Z"), Qt::ISODate).toMSecsSinceEpoch());
    auto app = std::make_unique<COrdovaApp>();
    AddDemoPlant(sim, *app);
    app->m_stationTable.Record(meter, 0).demandView.kind = {kDailyEntryKind, kMonthlyMaxKind};
    const WireTap wire(sim);
    ChannelSettings line;
    if (!OpenDemoPlantLine(sim, *app, line))
        return 1;
    app->m_timeoutSec = timeoutSec;

    RecordingRig rig(*app);
    NotingRecorder recorder(rig.Recorder());
    CChannelLinks links(*app);
    CPollingEngine engine(*app, links);
    rig.LogEverySecond(*app, engine, recorder, reference);
    CPollingThread thread(*app, engine, &rig.Registry());
    thread.Start();

    // The first cycle registers every monitor set; the run starts after it.
    RunEventsUntil(Clock::now() + std::chrono::seconds(8));
    std::vector<std::pair<Clock::time_point, Clock::time_point>> spans;
    Clock::time_point from = Clock::now();
    for (const PartSpec& part : kParts) {
        sim.clearFaults(meter);
        const double lateSec = part.late * timeoutSec;
        int seconds = partSeconds;
        if (part.silent || part.late > 0) {
            metersim::Fault fault(part.silent ? metersim::FaultKind::Silence : metersim::FaultKind::LateAnswer);
            fault.count = metersim::kForever;
            fault.delayMs = static_cast<int>(lateSec * 1000);
            sim.addFault(meter, fault);
        }
        // A late part runs its cycles and the ones that learn the lateness;
        // the silent one its first try and then its cycles.
        if (part.late > 0)
            seconds = std::max(seconds, static_cast<int>((latePartCycles + 1) * (kMeterFramesPerPoll * lateSec + 2)));
        if (part.silent)
            seconds += (kDemoRetries + 1) * (timeoutSec + 1);
        const Clock::time_point to = from + std::chrono::seconds(seconds);
        RunEventsUntil(to);
        spans.emplace_back(from, to);
        from = to;
    }
    thread.Stop();
    rig.UnregisterLogView();
    rig.Recorder().Flush();

    const std::vector<WireFrame> frames = wire.Frames();
    const QByteArray marker = CycleMarker(FramesBetween(frames, spans[0].first, spans[0].second), reference);
    const std::vector<Record> records = recorder.Records();
    std::printf("demo plant on TCP loopback, logged at 1 s, TIMEOUT %d, RETRY %d; station %d silent, then late; a late "
                "answer after its request ended is dropped and teaches the meter's answer time\n\n",
                timeoutSec, kDemoRetries, meter);
    std::printf("| part | cycles | cycle | the meter's frames a cycle | line time a frame of it | others' line time a "
                "cycle | others' good records a minute | bound | share | its good records | wrong values | others' "
                "error lines |\n|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    int wrongInAll = 0;
    for (std::size_t p = 0; p < std::size(kParts); ++p) {
        const PartSpec& part = kParts[p];
        const Span span = SteadySpan(frames, marker, reference, spans[p].first, spans[p].second);
        const LineTime time = LineTimeIn(frames, meter, span.from, span.to);
        const double spanSec = Seconds(span.to - span.from);
        int good = 0;
        int wrong = 0;
        int otherErrors = 0;
        std::map<Unit, int> others;
        for (const Unit& unit : kDemoUnits)
            if (unit.first != meter)
                others[unit] = 0;
        for (const Record& r : records) {
            if (r.when < span.from || r.when >= span.to)
                continue;
            if (r.unit.first == meter) {
                good += r.failed ? 0 : 1;
                wrong += r.failed ? 0 : WrongValues(r, sim, meter);
            } else if (r.failed) {
                ++otherErrors;
            } else {
                ++others[r.unit];
            }
        }
        wrongInAll += wrong;
        int fewest = others.empty() ? 0 : others.begin()->second;
        for (const auto& [unit, count] : others)
            fewest = std::min(fewest, count);
        const double cycles = std::max(1, span.cycles);
        const double perMinute = spanSec > 0 ? fewest * 60.0 / spanSec : 0;
        const double lateSec = part.late * timeoutSec;
        const double boundCycle = time.others / cycles + time.meterFrames / cycles * lateSec;
        const double bound = part.late > 0 && boundCycle > 0 ? 60.0 / boundCycle : 0;
        std::printf("| %s | %d | %.2f s | %.1f | %.2f s | %.2f s | %.1f | %s | %s | %d | %d | %d |\n", part.name,
                    span.cycles, span.cycles > 0 ? spanSec / span.cycles : 0.0, time.meterFrames / cycles,
                    time.meterFrames > 0 ? time.meter / time.meterFrames : 0.0, time.others / cycles, perMinute,
                    bound > 0 ? QByteArray::number(bound, 'f', 1).constData() : "-",
                    bound > 0 ? QByteArray::number(100 * perMinute / bound, 'f', 1).append(" %").constData() : "-",
                    good, wrong, otherErrors);
    }
    // The silent part from its start: the first try's sends, then one try a cycle.
    const std::size_t silentPart = 1;
    const LineTime silent = LineTimeIn(frames, meter, spans[silentPart].first, spans[silentPart].second);
    if (!silent.meterTries.empty()) {
        std::vector<double> later(silent.meterTries.begin() + 1, silent.meterTries.end());
        std::sort(later.begin(), later.end());
        std::printf("\nthe silent meter: its first try cost %.2f s (its sends' time-outs); %zu tries after it cost "
                    "%.2f s each at the median and %.2f s at the most (goal: one time-out, %d s counted in whole "
                    "seconds, and the quiet guard of %ld ms)\n",
                    silent.meterTries.front(), later.size(), later.empty() ? 0.0 : later[later.size() / 2],
                    later.empty() ? 0.0 : later.back(), timeoutSec, CPollingEngine::kQuietGuardMs);
    }
    std::printf("wrong values in the whole run: %d (goal: none)\n", wrongInAll);
    return 0;
}
