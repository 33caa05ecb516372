// What a meter that stops answering, or answers later than the time-out,
// costs the line, what the other meters keep, and whether any of its
// answers is taken for the wrong request: the demonstration plant logged at
// 1 s through the program's own path (the polling thread, the engine, the
// real recorder and the real logging view, offscreen) against the meter
// simulator on TCP loopback.
//
//     bench_late_meter [seconds per part] [station] [time-out] [cycles per late part] [lates] [options]
//     bench_late_meter twenty [seconds per part] [time-out]
//
// lates: the late parts' lateness in time-outs, comma-separated
// (1.2,2.5,3.5,5,10 unless told). Options: --units KINDS gives the QZ5P
// (station 7) those expansion units (BCDE unless told); --transfer adds,
// at the last lateness, a Set all of 18 writes to the meter with logging
// paused (the link kept open), then the same while logging runs.
//
// The parts, in turn: all answer; the meter (station 5, the QZ2E, unless
// told otherwise) silent; its return; the meter late by each lateness; the
// transfers; its return. A late part lasts long enough for the cycles of
// its own asked for (3 by default): the meter's frames a poll, each held
// its lateness and as long again by the others' turns. The QZ2E's monitors
// show a daily demand-log entry and the monthly maximum, so each of its
// polls reads two blocks of five registers in a row. The simulator's clock
// stands still, so every value a meter serves is the one its registers hold.
//
// "twenty": 20 meters on the line (the demonstration's models in turn, the
// QZ5P with units B, C and D), stations 4 (a QZ2E) and 14 (a QZ6D) late
// together, by 2.6 and 5 time-outs, between a part where all answer and
// their return.
//
// Figures, from what the line carried (the simulator notes every frame and
// when it came) and from the records the recorder was handed, each part
// measured from its second cycle on (its first finds the meter silent), a
// late part from the late meters' second polls on (their first learns the
// lateness):
//
// - a part's cycles, counted by the reference station's logging request;
// - the late meters' frames a cycle and the line time each of them costs,
//   from it until the next frame on the line, whoever that is for;
// - the other units' good records a minute (the fewest of any unit) against
//   the bound of a line on which each late frame costs its lateness: 60 s
//   over the others' line time a cycle and the late frames a cycle times
//   their lateness;
// - the longest any other unit went without a good record, against twice
//   the cycle of the part where all answer and the late meters' waits
//   (their lateness and its margin) (goal: no longer);
// - the late meters' good records against their own cycles, counted by
//   their own logging requests (goal: one a cycle), the values among them
//   that their registers do not hold (a QZ6C's or QZ2E's; goal: none), and
//   the error lines of the other units (goal: none);
// - for the silent part, the first try's cost (its sends' time-outs) and
//   the cost a cycle after it (goal: one time-out and the quiet guard);
// - for the transfers, how long each took and the other units' good records
//   a minute during the one beside logging, against the late part's (goal:
//   at least half; the transfer within twice its time alone).

#include "comm/AnswerLedger.h"
#include "comm/CChannelLinks.h"
#include "comm/CPollingEngine.h"
#include "comm/CPollingThread.h"
#include "comm/IRecordWriter.h"
#include "model/COrdovaApp.h"
#include "model/SettingItem.h"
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
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using BenchTiming::Seconds;
constexpr int kDefaultPartSeconds = 30;
constexpr int kDefaultStation = 5;
constexpr int kDefaultTimeoutSec = 1;
constexpr int kDefaultLatePartCycles = 3;
constexpr const char* kDefaultLates = "1.2,2.5,3.5,5,10";
constexpr int kQZ5PStation = 7;
// The demand-log slots that the monitors show: a daily entry, the monthly maximum.
constexpr int kDailyEntryKind = 1004;
constexpr int kMonthlyMaxKind = 1005;
// The first registers of those entries; the demand is the double word at
// the entry's fourth register.
constexpr int kDailyEntry = 310;
constexpr int kMonthlyEntry = 215;
constexpr int kDemandWord = 3;
// A Set all: writes of one item, values in turn.
constexpr int kSetAllWrites = 18;
constexpr int kSetAllValues = 10;
// Waits for a transfer at most this many times its frames' lateness.
constexpr int kTransferLimitFactor = 4;
// Twenty meters, two of them late together.
constexpr int kTwentyMeters = 20;
constexpr int kTwentyLate[] = {4, 14};
constexpr double kTwentyLateness[] = {2.6, 5};

enum class Transfer { None, Alone, BesideLogging };

struct PartSpec {
    explicit PartSpec(std::string partName, bool isSilent = false, std::vector<double> lateness = {},
                      Transfer withTransfer = Transfer::None)
        : name(std::move(partName)), silent(isSilent), late(std::move(lateness)), transfer(withTransfer)
    {
    }
    bool IsLate() const { return !late.empty(); }

    std::string name;
    bool silent;
    std::vector<double> late;  // time-outs, one a late station; empty: on time
    Transfer transfer;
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

// The values of a good record of a QZ6C or QZ2E that its registers do not hold; a
// demand-log entry not read yet keeps the program's start value, 0.
int WrongValues(const Record& r, const metersim::MeterSimulator& sim, int station)
{
    int wrong = 0;
    wrong += r.activeEnergy != DoubleWord(sim, station, 100) / 100 ? 1 : 0;
    wrong += r.demandPresent != Demand(sim, station, 200) ? 1 : 0;
    wrong += r.dailyDemand != 0 && r.dailyDemand != Demand(sim, station, kDailyEntry + kDemandWord) ? 1 : 0;
    wrong += r.monthlyDemand != 0 && r.monthlyDemand != Demand(sim, station, kMonthlyEntry + kDemandWord) ? 1 : 0;
    return wrong;
}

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

// When each of a station's polls went out in the span, by its marker.
std::vector<Clock::time_point> PollStarts(const std::vector<WireFrame>& frames, int station, const QByteArray& marker,
                                          Clock::time_point from, Clock::time_point to)
{
    std::vector<Clock::time_point> starts;
    for (const WireFrame& f : frames)
        if (f.when >= from && f.when < to && f.station == station && f.frame == marker)
            starts.push_back(f.when);
    return starts;
}

// A late part's span from the late meters' second polls on, once their
// first ones learned the lateness, to the last cycle the reference began.
Span LateSpan(const std::vector<WireFrame>& frames, const QByteArray& marker, int reference,
              const std::map<int, QByteArray>& lateMarkers, Clock::time_point begin, Clock::time_point end)
{
    Clock::time_point learned = begin;
    for (const auto& [station, lateMarker] : lateMarkers) {
        const std::vector<Clock::time_point> polls = PollStarts(frames, station, lateMarker, begin, end);
        if (polls.size() >= 2)
            learned = std::max(learned, polls[1]);
    }
    const std::vector<Clock::time_point> cycles = PollStarts(frames, reference, marker, learned, end);
    if (cycles.size() < 2)
        return {learned, end, 0};
    return {cycles.front(), cycles.back(), static_cast<int>(cycles.size()) - 1};
}

int CountOf(const std::vector<WireFrame>& frames, int station, const QByteArray& marker, Clock::time_point from,
            Clock::time_point to)
{
    return static_cast<int>(std::count_if(frames.begin(), frames.end(), [&](const WireFrame& f) {
        return f.station == station && f.frame == marker && f.when >= from && f.when < to;
    }));
}

// The line time from each frame in the span until the next frame, by whom it was for.
struct LineTime {
    double late = 0;
    double others = 0;
    int lateFrames = 0;
    // Each try of a late meter, in order: its frames in a row (a request and
    // its resends), until the line turns to another.
    std::vector<double> lateTries;
};

LineTime LineTimeIn(const std::vector<WireFrame>& frames, const std::set<int>& late, Clock::time_point from,
                    Clock::time_point to)
{
    LineTime time;
    bool inTry = false;
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const WireFrame& f = frames[i];
        if (f.when < from || f.when >= to)
            continue;
        const double cost = Seconds(std::min(frames[i + 1].when, to) - f.when);
        if (!late.contains(f.station)) {
            time.others += cost;
            inTry = false;
            continue;
        }
        time.late += cost;
        ++time.lateFrames;
        if (!inTry)
            time.lateTries.push_back(0);
        time.lateTries.back() += cost;
        inTry = true;
    }
    return time;
}

// The frame a station's poll sends once: the one of its frames that went
// out about as often as the reference station's logging request (a QZ5P
// sends some frames once for each of its units).
QByteArray PollMarker(const std::vector<WireFrame>& frames, int station, const QByteArray& referenceMarker,
                      int reference)
{
    std::map<QByteArray, int> counts;
    int cycles = 0;
    for (const WireFrame& f : frames) {
        if (f.station == station)
            ++counts[f.frame];
        cycles += f.station == reference && f.frame == referenceMarker ? 1 : 0;
    }
    const auto nearest = std::min_element(counts.begin(), counts.end(), [cycles](const auto& a, const auto& b) {
        return std::abs(a.second - cycles) < std::abs(b.second - cycles);
    });
    return nearest == counts.end() ? QByteArray() : nearest->first;
}

std::vector<double> ParseLates(const char* text)
{
    std::vector<double> lates;
    for (const QByteArray& part : QByteArray(text).split(','))
        if (const double late = part.toDouble(); late > 0)
            lates.push_back(late);
    return lates;
}

// The units that make a record each: a QZ5P one per unit.
std::vector<Unit> UnitsOf(const std::vector<PlantMeter>& plant)
{
    std::vector<Unit> units;
    for (const PlantMeter& meter : plant)
        for (int unit = 0; unit <= static_cast<int>(std::strlen(meter.units)); ++unit)
            units.emplace_back(meter.station, unit);
    return units;
}

// The longest a unit went without a good record in the span, its edges counted.
double LongestGap(const std::vector<Record>& records, const Unit& unit, Clock::time_point from, Clock::time_point to)
{
    Clock::time_point last = from;
    double longest = 0;
    for (const Record& r : records) {
        if (r.unit != unit || r.failed || r.when < from || r.when >= to)
            continue;
        longest = std::max(longest, Seconds(r.when - last));
        last = r.when;
    }
    return std::max(longest, Seconds(to - last));
}

struct Options {
    int partSeconds = kDefaultPartSeconds;
    int meter = kDefaultStation;
    int timeoutSec = kDefaultTimeoutSec;
    int latePartCycles = kDefaultLatePartCycles;
    std::vector<double> lates = ParseLates(kDefaultLates);
    std::string units = "BCDE";
    bool transfer = false;
    bool twenty = false;
};

Options ParseOptions(int argc, char** argv)
{
    Options o;
    std::vector<const char*> positional;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--units") == 0 && i + 1 < argc)
            o.units = argv[++i];
        else if (std::strcmp(argv[i], "--transfer") == 0)
            o.transfer = true;
        else if (std::strcmp(argv[i], "twenty") == 0 && i == 1)
            o.twenty = true;
        else
            positional.push_back(argv[i]);
    }
    const auto at = [&](std::size_t i) { return i < positional.size() ? positional[i] : nullptr; };
    if (at(0))
        o.partSeconds = std::max(10, std::atoi(at(0)));
    if (o.twenty) {
        if (at(1))
            o.timeoutSec = std::clamp(std::atoi(at(1)), 1, 99);
        return o;
    }
    if (at(1))
        o.meter = std::atoi(at(1));
    if (at(2))
        o.timeoutSec = std::clamp(std::atoi(at(2)), 1, 99);
    if (at(3))
        o.latePartCycles = std::max(2, std::atoi(at(3)));
    if (at(4))
        o.lates = ParseLates(at(4));
    return o;
}

std::vector<PlantMeter> PlantOf(const Options& o, const char* qz5pUnits)
{
    std::vector<PlantMeter> plant;
    if (!o.twenty) {
        for (PlantMeter meter : kDemoPlant) {
            if (meter.station == kQZ5PStation)
                meter.units = qz5pUnits;
            plant.push_back(meter);
        }
        return plant;
    }
    for (int station = 1; station <= kTwentyMeters; ++station) {
        const PlantMeter& model = kDemoPlant[static_cast<std::size_t>(station - 1) % std::size(kDemoPlant)];
        plant.push_back({station, model.model, model.station == kQZ5PStation ? "BCD" : ""});
    }
    return plant;
}

std::vector<PartSpec> PartsOf(const Options& o)
{
    std::vector<PartSpec> parts;
    parts.push_back(PartSpec{"all answer"});
    if (o.twenty) {
        parts.push_back(PartSpec{"2.6 and 5 time-outs late", false, {kTwentyLateness[0], kTwentyLateness[1]}});
        parts.push_back(PartSpec{"their return"});
        return parts;
    }
    parts.push_back(PartSpec{"meter silent", true});
    parts.push_back(PartSpec{"its return"});
    for (const double late : o.lates)
        parts.push_back(PartSpec{QByteArray::number(late).toStdString() + " time-outs late", false, {late}});
    if (o.transfer && !o.lates.empty()) {
        const std::string at = QByteArray::number(o.lates.back()).toStdString();
        parts.push_back(PartSpec{"Set all alone, " + at + " time-outs late", false, {o.lates.back()}, Transfer::Alone});
        parts.push_back(PartSpec{"Set all beside logging", false, {o.lates.back()}, Transfer::BesideLogging});
    }
    parts.push_back(PartSpec{"its return"});
    return parts;
}

void SetLogging(COrdovaApp& app, bool on)
{
    const auto lock = app.LockModel();
    app.m_logging = on;
}

// Queues a Set all to the station, its writes watched.
void QueueSetAll(COrdovaApp& app, int station)
{
    const auto lock = app.LockModel();
    for (int i = 0; i < kSetAllWrites; ++i)
        app.m_settingQueue.AppendWatched({station, 0, SettingItem::Auto_off, i % kSetAllValues, false});
}

struct TransferRun {
    double seconds = 0;
    int answered = 0;
    int ended = 0;
};

// Runs until the setting queue is empty or the limit passed.
TransferRun RunTransfer(COrdovaApp& app, int station, Clock::time_point limit)
{
    const Clock::time_point start = Clock::now();
    QueueSetAll(app, station);
    bool empty = false;
    while (!empty && Clock::now() < limit) {
        RunEventsUntil(Clock::now() + std::chrono::milliseconds(50));
        const auto lock = app.LockModel();
        empty = app.m_settingQueue.IsEmpty();
    }
    TransferRun run;
    run.seconds = Seconds(Clock::now() - start);
    const auto lock = app.LockModel();
    for (const auto& end : app.m_settingQueue.TakeEnded([](long) { return true; })) {
        ++run.ended;
        run.answered += end.end == SettingRequestQueue::End::Answered ? 1 : 0;
    }
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    CResources::UseBuiltIn();
    const Options o = ParseOptions(argc, argv);
    const std::vector<PlantMeter> plant = PlantOf(o, o.units.c_str());
    const std::vector<PartSpec> parts = PartsOf(o);
    const std::vector<int> lateStations = o.twenty ? std::vector<int>(std::begin(kTwentyLate), std::end(kTwentyLate))
                                                   : std::vector<int>{o.meter};
    const std::set<int> late(lateStations.begin(), lateStations.end());
    const int reference = late.contains(plant[0].station) ? plant[1].station : plant[0].station;
    const int timeoutSec = o.timeoutSec;

    metersim::MeterSimulator sim;
    sim.useManualClock(QDateTime::fromString(QStringLiteral("2024-11-05T10:20:30Z"), Qt::ISODate).toMSecsSinceEpoch());
    auto app = std::make_unique<COrdovaApp>();
    AddPlant(sim, *app, plant);
    for (const int station : lateStations)
        app->m_stationTable.Record(station, 0).demandView.kind = {kDailyEntryKind, kMonthlyMaxKind};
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
    RunEventsUntil(Clock::now() + std::chrono::seconds(o.twenty ? 20 : 8));
    std::vector<std::pair<Clock::time_point, Clock::time_point>> spans;
    std::map<int, double> framesPerPoll;  // of each late station, from the first part
    std::vector<TransferRun> transfers;
    Clock::time_point from = Clock::now();
    for (const PartSpec& part : parts) {
        double longestLateSec = 0;
        for (std::size_t i = 0; i < lateStations.size(); ++i) {
            const int station = lateStations[i];
            sim.clearFaults(station);
            const double lateSec = part.IsLate() ? part.late[std::min(i, part.late.size() - 1)] * timeoutSec : 0;
            longestLateSec = std::max(longestLateSec, lateSec);
            if (part.silent || lateSec > 0) {
                metersim::Fault fault(part.silent ? metersim::FaultKind::Silence : metersim::FaultKind::LateAnswer);
                fault.count = metersim::kForever;
                fault.delayMs = static_cast<int>(lateSec * 1000);
                sim.addFault(station, fault);
            }
        }
        if (part.transfer != Transfer::None) {
            const bool alone = part.transfer == Transfer::Alone;
            // Logging pauses with the link kept open, as while a settings view
            // holds it; the meter keeps its answer time.
            SetLogging(*app, !alone);
            RunEventsUntil(Clock::now() + std::chrono::seconds(2));
            const Clock::time_point start = Clock::now();
            const auto limit = start + std::chrono::seconds(static_cast<long>(
                                           kTransferLimitFactor * kSetAllWrites * (longestLateSec + 1) + 30));
            transfers.push_back(RunTransfer(*app, o.meter, limit));
            spans.emplace_back(start, Clock::now());
            if (alone) {
                SetLogging(*app, true);
                // Logging learns again before the next part.
                RunEventsUntil(Clock::now() + std::chrono::seconds(static_cast<long>(
                                                  2 * framesPerPoll[o.meter] * longestLateSec + 10)));
            }
            from = Clock::now();
            continue;
        }
        int seconds = o.partSeconds;
        // A late part runs its cycles of its own and the one that learns the
        // lateness: each of the meter's frames its lateness, and as long for
        // the others' turns.
        if (part.IsLate()) {
            double ownCycle = 0;
            for (std::size_t i = 0; i < lateStations.size(); ++i)
                ownCycle += 2 * framesPerPoll[lateStations[i]] * part.late[std::min(i, part.late.size() - 1)] * timeoutSec;
            seconds = std::max(seconds, static_cast<int>((o.latePartCycles + 1) * (ownCycle + 3)));
        }
        if (part.silent)
            seconds += (kDemoRetries + 1) * (timeoutSec + 1);
        const Clock::time_point to = from + std::chrono::seconds(seconds);
        RunEventsUntil(to);
        spans.emplace_back(from, to);
        if (spans.size() == 1) {
            const std::vector<WireFrame> first = FramesBetween(wire.Frames(), from, to);
            for (const int station : lateStations) {
                const QByteArray marker = PollMarker(first, station, CycleMarker(first, reference), reference);
                const int polls = std::max(1, CountOf(first, station, marker, from, to));
                framesPerPoll[station] = static_cast<double>(std::count_if(
                                             first.begin(), first.end(),
                                             [station](const WireFrame& f) { return f.station == station; }))
                                         / polls;
            }
        }
        from = to;
    }
    thread.Stop();
    rig.UnregisterLogView();
    rig.Recorder().Flush();

    const std::vector<WireFrame> frames = wire.Frames();
    const std::vector<WireFrame> firstFrames = FramesBetween(frames, spans[0].first, spans[0].second);
    const QByteArray marker = CycleMarker(firstFrames, reference);
    std::map<int, QByteArray> lateMarkers;
    for (const int station : lateStations)
        lateMarkers[station] = PollMarker(firstFrames, station, marker, reference);
    const std::vector<Record> records = recorder.Records();
    const std::vector<Unit> units = UnitsOf(plant);
    std::printf("%zu meters on TCP loopback, logged at 1 s, TIMEOUT %d, RETRY %d; late station(s)", plant.size(),
                timeoutSec, kDemoRetries);
    for (const int station : lateStations)
        std::printf(" %d (%.1f frames a poll)", station, framesPerPoll[station]);
    std::printf("; the QZ5P's units %s\n\n", o.twenty ? "BCD" : o.units.c_str());
    std::printf("| part | cycles | cycle | late frames a cycle | line time a late frame | others' line time a cycle | "
                "others' good records a minute | bound | share | others' longest without a record | its bound | met | "
                "late meters' good records / their cycles | wrong values | others' error lines |\n"
                "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    int wrongInAll = 0;
    double aloneCycle = 0;
    std::map<std::size_t, double> perMinuteOf;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const PartSpec& part = parts[p];
        const bool transfer = part.transfer != Transfer::None;
        const Span span = transfer        ? Span{spans[p].first, spans[p].second, 0}
                          : part.IsLate() ? LateSpan(frames, marker, reference, lateMarkers, spans[p].first,
                                                     spans[p].second)
                                          : SteadySpan(frames, marker, reference, spans[p].first, spans[p].second);
        const LineTime time = LineTimeIn(frames, late, span.from, span.to);
        const double spanSec = Seconds(span.to - span.from);
        int good = 0;
        int wrong = 0;
        int otherErrors = 0;
        int lateCycles = 0;
        for (const int station : lateStations)
            lateCycles += CountOf(frames, station, lateMarkers[station], span.from, span.to);
        std::map<Unit, int> others;
        double longestGap = 0;
        for (const Unit& unit : units)
            if (!late.contains(unit.first)) {
                others[unit] = 0;
                longestGap = std::max(longestGap, LongestGap(records, unit, span.from, span.to));
            }
        for (const Record& r : records) {
            if (r.when < span.from || r.when >= span.to)
                continue;
            if (late.contains(r.unit.first)) {
                if (r.unit.second != 0)
                    continue;
                good += r.failed ? 0 : 1;
                const int type = app->m_stationTable.Record(r.unit.first, 0).type;
                const bool checked = !r.failed && (type == static_cast<int>(metersim::Model::QZ6C)
                                                   || type == static_cast<int>(metersim::Model::QZ2E));
                wrong += checked ? WrongValues(r, sim, r.unit.first) : 0;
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
        perMinuteOf[p] = perMinute;
        if (p == 0)
            aloneCycle = span.cycles > 0 ? spanSec / span.cycles : 0;
        double lateCost = 0;
        double waits = 0;
        for (std::size_t i = 0; i < lateStations.size() && part.IsLate(); ++i) {
            const double lateSec = part.late[std::min(i, part.late.size() - 1)] * timeoutSec;
            const long lateMs = static_cast<long>(lateSec * 1000);
            waits += (lateMs + AnswerLedger::MarginOf(lateMs)) / 1000.0;
            lateCost += lateSec;
        }
        // The late frames a cycle, each at its lateness (the mean of the late meters').
        const double meanLate = lateStations.empty() ? 0 : lateCost / static_cast<double>(lateStations.size());
        const double boundCycle = time.others / cycles + time.lateFrames / cycles * meanLate;
        const double bound = part.IsLate() && !transfer && boundCycle > 0 ? 60.0 / boundCycle : 0;
        const double gapBound = part.IsLate() ? 2 * aloneCycle + waits : 0;
        std::printf("| %s | %d | %.2f s | %.1f | %.2f s | %.2f s | %.1f | %s | %s | %.1f s | %s | %s | %d / %d | %d | %d "
                    "|\n",
                    part.name.c_str(), span.cycles, span.cycles > 0 ? spanSec / span.cycles : 0.0,
                    time.lateFrames / cycles, time.lateFrames > 0 ? time.late / time.lateFrames : 0.0,
                    time.others / cycles, perMinute, bound > 0 ? QByteArray::number(bound, 'f', 1).constData() : "-",
                    bound > 0 ? QByteArray::number(100 * perMinute / bound, 'f', 1).append(" %").constData() : "-",
                    longestGap, gapBound > 0 ? QByteArray::number(gapBound, 'f', 1).append(" s").constData() : "-",
                    gapBound > 0 && part.transfer != Transfer::Alone ? (longestGap <= gapBound ? "yes" : "no") : "-",
                    good, lateCycles, wrong, otherErrors);
    }
    // The silent part from its start: the first try's sends, then one try a cycle.
    if (!o.twenty) {
        const LineTime silent = LineTimeIn(frames, late, spans[1].first, spans[1].second);
        if (!silent.lateTries.empty()) {
            std::vector<double> later(silent.lateTries.begin() + 1, silent.lateTries.end());
            std::sort(later.begin(), later.end());
            std::printf("\nthe silent meter: its first try cost %.2f s (its sends' time-outs); %zu tries after it "
                        "cost %.2f s each at the median and %.2f s at the most (goal: one time-out, %d s counted in "
                        "whole seconds, and the quiet guard of %ld ms)\n",
                        silent.lateTries.front(), later.size(), later.empty() ? 0.0 : later[later.size() / 2],
                        later.empty() ? 0.0 : later.back(), timeoutSec, CPollingEngine::kQuietGuardMs);
        }
    }
    if (transfers.size() == 2) {
        const std::size_t beside = parts.size() - 2;
        const double before = perMinuteOf[beside - 2];
        const double during = perMinuteOf[beside];
        std::printf("\nSet all of %d writes to station %d: alone %.1f s (%d of %d answered), beside logging %.1f s (%d "
                    "of %d answered; goal: within twice alone, %s); the others' good records a minute during it %.1f "
                    "against %.1f in the late part before (goal: at least half, %s)\n",
                    kSetAllWrites, o.meter, transfers[0].seconds, transfers[0].answered, transfers[0].ended,
                    transfers[1].seconds, transfers[1].answered, transfers[1].ended,
                    transfers[1].seconds <= 2 * transfers[0].seconds ? "met" : "missed", during, before,
                    during >= before / 2 ? "met" : "missed");
    }
    std::printf("wrong values in the whole run: %d (goal: none)\n", wrongInAll);
    return 0;
}
