// What a meter that stops answering, or answers later than the time-out,
// costs the line and whether any of its answers is taken for the wrong
// request: the demonstration plant logged at 1 s through the program's own
// path (the polling thread, the engine, the real recorder and the real
// logging view, offscreen) against the meter simulator on TCP loopback.
//
//     bench_late_meter [seconds per part] [station]
//
// The run is cut into parts of equal length (30 s by default): all answer;
// the meter (station 5, the QZ2E, unless told otherwise) silent; its return;
// the meter late by 1.2, 1.5 and 2.5 time-outs; its return. The QZ2E's
// monitors show a daily demand-log entry and the monthly maximum, so each of
// its polls reads two blocks of one length in a row. The simulator's clock
// stands still, so every value a meter serves is the one its registers hold.
//
// Figures, from what the line carried (the simulator notes every frame and
// when it came) and from the records the recorder was handed:
//
// - a part's cycles, counted by the reference station's logging request;
// - the meter's line time per cycle: from each frame to it until the next
//   frame on the line, whoever that is for, which takes in its time-outs,
//   its resends and the wait of a request to it for its late answers;
// - its good records and the values among them that are not what its
//   registers hold (goal: none);
// - the other units' good records per cycle (goal: one).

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
    {"all answer", false, 0},       {"meter silent", true, 0},      {"its return", false, 0},
    {"1.2 time-outs late", false, 1.2}, {"1.5 time-outs late", false, 1.5}, {"2.5 time-outs late", false, 2.5},
    {"its return", false, 0},
};

using Unit = std::pair<int, int>;  // station, unit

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

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    CResources::UseBuiltIn();
    const int partSeconds = argc > 1 ? std::max(10, std::atoi(argv[1])) : kDefaultPartSeconds;
    const int meter = argc > 2 ? std::atoi(argv[2]) : kDefaultStation;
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

    RecordingRig rig(*app);
    NotingRecorder recorder(rig.Recorder());
    CChannelLinks links(*app);
    CPollingEngine engine(*app, links);
    rig.LogEverySecond(*app, engine, recorder, reference);
    CPollingThread thread(*app, engine, &rig.Registry());
    thread.Start();

    // The first cycle registers every monitor set; the run starts after it.
    RunEventsUntil(Clock::now() + std::chrono::seconds(8));
    const std::size_t partCount = std::size(kParts);
    std::vector<std::pair<Clock::time_point, Clock::time_point>> spans;
    Clock::time_point from = Clock::now();
    for (const PartSpec& part : kParts) {
        sim.clearFaults(meter);
        if (part.silent || part.late > 0) {
            metersim::Fault fault(part.silent ? metersim::FaultKind::Silence : metersim::FaultKind::LateAnswer);
            fault.count = metersim::kForever;
            fault.delayMs = static_cast<int>(part.late * kDemoTimeoutSec * 1000);
            sim.addFault(meter, fault);
        }
        const Clock::time_point to = from + std::chrono::seconds(partSeconds);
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
    std::printf("demo plant on TCP loopback, logged at 1 s, TIMEOUT %d, RETRY %d; parts of %d s; station %d silent, "
                "then late; after a time-out the line is held for the late answer until %d time-outs after its frame went out\n\n",
                kDemoTimeoutSec, kDemoRetries, partSeconds, meter, CPollingEngine::kAnswerWindowTimeOuts);
    std::printf("| part | cycles | cycle | the meter's line time per cycle | its good records | wrong values among "
                "them | other units' good records per cycle |\n|---|---|---|---|---|---|---|\n");
    int wrongInAll = 0;
    for (std::size_t p = 0; p < partCount; ++p) {
        const auto [begin, end] = spans[p];
        int cycles = 0;
        double meterTime = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const WireFrame& f = frames[i];
            if (f.when < begin || f.when >= end)
                continue;
            cycles += f.station == reference && f.frame == marker ? 1 : 0;
            if (f.station == meter)
                meterTime += Seconds((i + 1 < frames.size() ? std::min(frames[i + 1].when, end) : end) - f.when);
        }
        int good = 0;
        int wrong = 0;
        std::map<Unit, int> others;
        for (const Record& r : records) {
            if (r.when < begin || r.when >= end || r.failed)
                continue;
            if (r.unit.first == meter) {
                ++good;
                wrong += WrongValues(r, sim, meter);
            } else {
                ++others[r.unit];
            }
        }
        wrongInAll += wrong;
        int fewest = others.empty() ? 0 : others.begin()->second;
        for (const auto& [unit, count] : others)
            fewest = std::min(fewest, count);
        std::printf("| %s | %d | %.2f s | %.2f s | %d | %d | %.2f (fewest of a unit) |\n", kParts[p].name, cycles,
                    cycles > 0 ? Seconds(end - begin) / cycles : 0.0, cycles > 0 ? meterTime / cycles : 0.0, good,
                    wrong, cycles > 0 ? double(fewest) / cycles : 0.0);
    }
    std::printf("\nwrong values in the whole run: %d (goal: none)\n", wrongInAll);
    return 0;
}
