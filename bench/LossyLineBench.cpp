// What lost frames cost a line of meters logged every second, against the
// same line without losses, and whether any value lost its request: the
// real polling engine (on a clock of the bench's, pass after pass every
// 50 ms, or on the real polling thread in real time) against in-process
// QZ6C meters that answer each frame after 50 to 500 ms, in the order they
// got them, and lose a share of the frames: half of the losses the request
// (the meter never hears it), half the answer (the meter is busy with it,
// its answer never comes).
//
//     bench_lossy_line [seconds]           the whole table on the bench's clock (600 s a run)
//     bench_lossy_line short               a quick table: 4 and 10 meters, 2.5 %, TIMEOUT 1, 120 s a run
//     bench_lossy_line thread METERS LOSS_PER_MILLE TIMEOUT RETRY SECONDS
//                                          one line and its lossless twin on the polling thread
//
// Each meter numbers the frames it is sent; a rate of its register read
// (the fourth of the rates, a word in hundredths) and the active energy of
// its monitor set carry that number, so a record tells which frame each of
// its two values answered. A value is right when it answered a frame of its
// own command to its own meter sent since that meter's record before.
//
// Figures: the good records a meter makes over the run (the fewest, the
// mean) with and without losses; the frames lost, and the line time each
// cost (from it to the next frame on the line); the time lost per lost
// frame (the lossless line's time per good record times the good records
// the losses cost, over the lost frames) against its goal, TIMEOUT, the
// meters' mean answer time and 0.2 s, and against the same with the second
// more that a time-out counted in whole seconds may take; the wrong values
// (goal: none), and apart from them the values a record kept from its
// meter's own read in an earlier poll, where the poll did not read them
// again (a model-code read took the read's place, or the read's values
// were dropped while the meter still owed an answer); the longest the line
// stood between two frames, and the longest a meter went without a good
// record.

#include "BenchTiming.h"
#include "comm/CPollingEngine.h"
#include "comm/CPollingThread.h"
#include "comm/CViewRegistry.h"
#include "comm/ICommLinks.h"
#include "comm/IEngineView.h"
#include "comm/IRecordWriter.h"
#include "comm/ZenalinkFrames.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/SystemTime.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr long kPassMs = 50;
constexpr long kFastestAnswerMs = 50;
constexpr long kSlowestAnswerMs = 500;
constexpr double kMeanAnswerSec = (kFastestAnswerMs + kSlowestAnswerMs) / 2000.0;
// What the goal allows a lost frame beyond its time-out and an answer.
constexpr double kSlackSec = 0.2;
constexpr int kFullSeconds = 600;
constexpr int kShortSeconds = 120;
// Where the frame's number goes: the fourth rate of the QZ6C's read of its
// rates (a word), and the active energy at the head of its monitor set (a
// double word); both are read in hundredths.
constexpr int kRatesFirst = 50;
constexpr int kNumberedRate = 53;
constexpr std::size_t kNumberedRateIndex = 3;
constexpr int kNumberScale = 100;

enum class Fate { Answered, RequestLost, AnswerLost };

// A frame as it went out on the line.
struct SentFrame {
    long atMs;
    long index;  // of all frames on the line
    int station;
    std::string command;  // "RD", "MG", "MD", "RT", "WD"
    bool readsRates;
    Fate fate;
};

std::string TwoDigits(int n)
{
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// A word as the meter sends it: low byte first.
std::string Word(unsigned value)
{
    return EncodeWriteData(static_cast<std::int32_t>(value & 0xFFFF), 4);
}

// The "#MG" answer's data length: four hexadecimal digits, high first.
std::string DataLength(int characters)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(characters) & 0xFFFF);
    return text;
}

// QZ6C meters on one line: each answers the frames it hears in the order it
// heard them, after 50 to 500 ms each, and a share of the frames is lost one
// way or the other. Time is the caller's: the bench's clock or the steady
// clock. Touched by one thread at a time (the bench's, or the polling thread
// until it stopped).
class LossyMeters : public ICommLinks
{
public:
    LossyMeters(std::function<long()> nowMs, int lossPerMille, std::uint32_t seed, bool realTime)
        : m_nowMs(std::move(nowMs)), m_lossPerMille(lossPerMille), m_delays(seed), m_losses(seed + 1),
          m_realTime(realTime)
    {
    }

    bool IsOpen(int) const override { return true; }
    int Open(int) override { return 0; }

    int Write(int, const std::string& frame) override
    {
        const std::string text = frame.substr(0, frame.size() - 3);  // less block check and CR
        const int station = std::atoi(text.substr(1, 2).c_str());
        const std::string command = text.substr(4, 2);
        const long now = m_nowMs();
        const long number = static_cast<long>(m_sent[station].size());
        const Fate fate = DrawFate();
        m_sent[station].push_back({now, m_index++, station, command,
                                   command == "RD" && std::atoi(text.substr(7, 5).c_str()) == kRatesFirst, fate});
        // The meter's answer time, drawn for every frame, so that a lossless
        // run and a lossy one see the same times until their frames part.
        const long delay = std::uniform_int_distribution<long>(kFastestAnswerMs, kSlowestAnswerMs)(m_delays);
        if (fate == Fate::RequestLost)
            return 0;
        long& busyUntil = m_busyUntil[station];
        busyUntil = std::max(busyUntil, now) + delay;
        if (fate == Fate::Answered)
            m_coming.push_back({busyUntil, AnswerTo(station, command, text, number)});
        std::stable_sort(m_coming.begin(), m_coming.end(),
                         [](const Coming& a, const Coming& b) { return a.dueMs < b.dueMs; });
        return 0;
    }

    int ReadLine(int, std::string& bytes) override
    {
        if (m_coming.empty() || m_coming.front().dueMs > m_nowMs())
            return 0;
        bytes += m_coming.front().answer;
        m_coming.pop_front();
        return 0;
    }
    std::string PartialLine(int) const override { return {}; }
    void DiscardInput(int) override
    {
        const long now = m_nowMs();
        std::erase_if(m_coming, [now](const Coming& c) { return c.dueMs <= now; });
    }
    bool WaitForInput(int, std::uint32_t timeoutMs) override
    {
        const long now = m_nowMs();
        const long next = m_coming.empty() ? now + timeoutMs : std::min<long>(m_coming.front().dueMs, now + timeoutMs);
        if (m_realTime && next > now)
            std::this_thread::sleep_for(std::chrono::milliseconds(next - now));
        return !m_coming.empty() && m_coming.front().dueMs <= m_nowMs();
    }

    // By station, every frame it was sent; a frame's number is its place.
    const std::map<int, std::vector<SentFrame>>& Sent() const { return m_sent; }
    long FramesSoFar() const { return m_index; }

private:
    struct Coming {
        long dueMs;
        std::string answer;
    };

    Fate DrawFate()
    {
        const int draw = std::uniform_int_distribution<int>(0, 1999)(m_losses);
        if (draw < m_lossPerMille)
            return Fate::RequestLost;
        if (draw < 2 * m_lossPerMille)
            return Fate::AnswerLost;
        return Fate::Answered;
    }

    // The register image of a frame: the numbered words hold the frame's
    // number as a double word, every other register 0.
    std::string AnswerTo(int station, const std::string& command, const std::string& text, long number)
    {
        const auto numberWord = [number](int place) {
            return Word(place % 2 == 0 ? static_cast<unsigned>(number) & 0xFFFF : static_cast<unsigned>(number) >> 16);
        };
        std::string data;
        if (command == "MD") {
            const bool clears = text.substr(6, 6) == "FFFFFF";
            m_setSize[station] = clears ? 0 : static_cast<int>(std::count(text.begin() + 6, text.end(), 'D'));
        } else if (command == "MG") {
            const int size = m_setSize[station];
            data = "0" + DataLength(size * 4);
            for (int place = 0; place < size; ++place)
                data += place < 2 ? numberWord(place) : Word(0);
        } else if (command == "RD") {
            const int first = std::atoi(text.substr(7, 5).c_str());
            const int last = std::atoi(text.substr(12, 5).c_str());
            for (int reg = first; reg <= last; ++reg)
                data += reg == kNumberedRate ? numberWord(0) : Word(0);
        } else if (command == "RT") {
            data = "9913";
        } else if (command != "WD") {
            return {};
        }
        return AppendBlockCheck("%" + TwoDigits(station) + "$" + command + data);
    }

    std::function<long()> m_nowMs;
    int m_lossPerMille;  // of the frames, half lost each way
    std::mt19937 m_delays;
    std::mt19937 m_losses;
    bool m_realTime;
    long m_index = 0;
    std::map<int, std::vector<SentFrame>> m_sent;
    std::map<int, long> m_busyUntil;
    std::map<int, int> m_setSize;
    std::deque<Coming> m_coming;
};

// A record as the bench keeps it: the frames its values answered.
struct Kept {
    long atMs;
    long framesBefore;  // frames on the line when it was made
    int station;
    bool failed;
    long energyNumber, rateNumber;
};

class KeepingWriter : public IRecordWriter
{
public:
    KeepingWriter(std::function<long()> nowMs, const LossyMeters& line) : m_nowMs(std::move(nowMs)), m_line(line) {}

    void WriteLogRecord(const LogRecordSnapshot& r) override
    {
        const StationRecord& s = r.stationRecord;
        const std::lock_guard lock(m_mutex);
        m_kept.push_back({m_nowMs(), m_line.FramesSoFar(), r.station, r.pollFailed,
                          std::lround(s.activeEnergy * kNumberScale),
                          std::lround(s.rate[kNumberedRateIndex] * kNumberScale)});
    }
    bool AutoSaveTick() override { return false; }

    std::vector<Kept> Records() const
    {
        const std::lock_guard lock(m_mutex);
        return m_kept;
    }

private:
    std::function<long()> m_nowMs;
    const LossyMeters& m_line;
    mutable std::mutex m_mutex;
    std::vector<Kept> m_kept;
};

class QuietView : public IEngineView
{
public:
    void OnEngineMessage(unsigned, quintptr) override {}
};

struct LineSpec {
    int meters;
    int lossPerMille;  // of the frames
    int timeoutSec;
    int retry;
    int seconds;
};

struct RunResult {
    std::vector<Kept> records;
    std::map<int, std::vector<SentFrame>> sent;
    long spanMs;
};

// The app, the engine and the line of one run, logging every second.
struct LineRig {
    LineRig(const LineSpec& spec, std::function<long()> nowMs, std::function<SystemTime()> clock, bool realTime)
        : line(nowMs, spec.lossPerMille, 7, realTime), writer(nowMs, line), engine(app, line, std::move(clock))
    {
        app.m_timeoutSec = spec.timeoutSec;
        app.m_retryMax = spec.retry;
        for (int station = 1; station <= spec.meters; ++station) {
            StationRecord& record = app.m_stationTable.Record(station, 0);
            record.registered = true;
            record.type = StationType::QZ6C;
        }
        ViewReport report;
        report.station = 1;
        registry.Register(ViewRole::Log, &view, report);
        app.m_logViewOpen = true;
        app.m_logging = true;
        app.m_logInterval = 1;
        engine.SetRecorder(&writer);
        engine.SetViews(&registry);
    }

    COrdovaApp app;
    LossyMeters line;
    KeepingWriter writer;
    CViewRegistry registry;
    QuietView view;
    CPollingEngine engine;
};

// The engine pass after pass on the bench's clock, as the polling thread's
// 50 ms ticks drive it.
RunResult RunOnBenchClock(const LineSpec& spec)
{
    long nowMs = 0;
    const auto start = std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000));
    LineRig rig(
        spec, [&nowMs] { return nowMs; },
        [&nowMs, start] { return SystemTime::FromTimePoint(start + std::chrono::milliseconds(nowMs)); }, false);
    for (; nowMs < spec.seconds * 1000L; nowMs += kPassMs) {
        rig.engine.ReceiveResponses();
        rig.engine.ScheduleRequests();
        rig.engine.WriteRecords(rig.engine.TakeRecords());
        rig.engine.TakeNotices();
    }
    return {rig.writer.Records(), rig.line.Sent(), nowMs};
}

// The real polling thread, in real time.
RunResult RunOnPollingThread(const LineSpec& spec)
{
    const auto started = std::chrono::steady_clock::now();
    const auto nowMs = [started] {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    };
    LineRig rig(spec, nowMs, &SystemTime::Now, true);
    CPollingThread thread(rig.app, rig.engine, nullptr);
    thread.Start();
    std::this_thread::sleep_for(std::chrono::seconds(spec.seconds));
    thread.Stop();
    return {rig.writer.Records(), rig.line.Sent(), nowMs()};
}

struct Figures {
    int fewestRecords = 0;
    double meanRecords = 0;
    int failedRecords = 0;
    int requestsLost = 0, answersLost = 0;
    int wrongValues = 0;
    // Values of the meter's own read in an earlier poll, kept where a poll
    // did not read them again.
    int earlierValues = 0;
    double longestHoldSec = 0;
    double lostFrameLineSec = 0;      // from a lost frame to the next frame on the line, in all
    double longestLostFrameSec = 0;
    double longestGapSec = 0;  // a meter without a good record
};

enum class Belongs { Own, EarlierOwn, Wrong };

// Whether a record's number names an answered frame of the command to its
// station, sent since the station's record before; or one before that, not
// older than the one its last good record showed: a value the poll did not
// read again (a model-code read took the read's place, or the read's values
// were dropped while an answer was still owed).
Belongs BelongsTo(const std::vector<SentFrame>& sent, long number, bool rates, long since, long upTo, long shownBefore)
{
    if (number < 0 || number >= static_cast<long>(sent.size()))
        return Belongs::Wrong;
    const SentFrame& f = sent[static_cast<std::size_t>(number)];
    const bool fits = (rates ? f.readsRates : f.command == "MG") && f.fate == Fate::Answered;
    if (!fits || f.index >= upTo)
        return Belongs::Wrong;
    if (f.index >= since)
        return Belongs::Own;
    return number >= shownBefore ? Belongs::EarlierOwn : Belongs::Wrong;
}

Figures FiguresOf(const RunResult& run, int meters)
{
    Figures fig;
    std::map<int, int> good;
    std::map<int, long> lastGoodMs, since;
    std::map<int, std::pair<long, long>> shown;  // by station: the numbers its last good record showed
    std::vector<SentFrame> all;
    for (const auto& [station, frames] : run.sent) {
        all.insert(all.end(), frames.begin(), frames.end());
        for (const SentFrame& f : frames) {
            fig.requestsLost += f.fate == Fate::RequestLost ? 1 : 0;
            fig.answersLost += f.fate == Fate::AnswerLost ? 1 : 0;
        }
    }
    const auto count = [&fig](Belongs b) {
        fig.wrongValues += b == Belongs::Wrong ? 1 : 0;
        fig.earlierValues += b == Belongs::EarlierOwn ? 1 : 0;
    };
    for (const Kept& r : run.records) {
        if (r.failed) {
            ++fig.failedRecords;
        } else {
            ++good[r.station];
            const auto& sent = run.sent.at(r.station);
            const long from = since.contains(r.station) ? since[r.station] : 0;
            const auto [energyBefore, rateBefore] = shown[r.station];
            count(BelongsTo(sent, r.energyNumber, false, from, r.framesBefore, energyBefore));
            count(BelongsTo(sent, r.rateNumber, true, from, r.framesBefore, rateBefore));
            shown[r.station] = {r.energyNumber, r.rateNumber};
            const long last = lastGoodMs.contains(r.station) ? lastGoodMs[r.station] : 0;
            fig.longestGapSec = std::max(fig.longestGapSec, (r.atMs - last) / 1000.0);
            lastGoodMs[r.station] = r.atMs;
        }
        since[r.station] = r.framesBefore;
    }
    std::sort(all.begin(), all.end(), [](const SentFrame& a, const SentFrame& b) { return a.index < b.index; });
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        const double held = (all[i + 1].atMs - all[i].atMs) / 1000.0;
        fig.longestHoldSec = std::max(fig.longestHoldSec, held);
        if (all[i].fate != Fate::Answered) {
            fig.lostFrameLineSec += held;
            fig.longestLostFrameSec = std::max(fig.longestLostFrameSec, held);
        }
    }
    int total = 0;
    fig.fewestRecords = good.size() < static_cast<std::size_t>(meters) ? 0 : good.begin()->second;
    for (const auto& [station, count] : good) {
        total += count;
        fig.fewestRecords = std::min(fig.fewestRecords, count);
    }
    fig.meanRecords = static_cast<double>(total) / meters;
    return fig;
}

void PrintHeader(const char* where)
{
    std::printf("QZ6C meters on one line, answering in %ld-%ld ms, logged at 1 s, %s; half the losses the request, "
                "half the answer\n\n",
                kFastestAnswerMs, kSlowestAnswerMs, where);
    std::printf("| meters | lost | TIMEOUT | RETRY | run | records a meter, lossless (fewest, mean) | lossy (fewest, "
                "mean) | error lines | frames lost (requests, answers) | line time a lost frame (mean, most) | time "
                "lost a lost frame | goal | met | met with the whole-second wait (goal + 1 s) | wrong values | earlier own values | longest hold, lossless / lossy "
                "| longest without a record, lossless / lossy |\n"
                "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
}

// Returns whether every goal of the row was met.
bool PrintRow(const LineSpec& spec, const RunResult& lossless, const RunResult& lossy)
{
    const Figures base = FiguresOf(lossless, spec.meters);
    const Figures fig = FiguresOf(lossy, spec.meters);
    const int lost = fig.requestsLost + fig.answersLost;
    // The lossless line's time per good record, times the records lost.
    const double secPerRecord = lossless.spanMs / 1000.0 / std::max(1.0, base.meanRecords * spec.meters);
    const double lostSec = (base.meanRecords - fig.meanRecords) * spec.meters * secPerRecord;
    const double perFrame = lost > 0 ? lostSec / lost : 0;
    const double goal = spec.timeoutSec + kMeanAnswerSec + kSlackSec;
    const bool right = fig.wrongValues == 0 && base.wrongValues == 0;
    const bool met = perFrame <= goal && right;
    // The time-out is counted in whole seconds: it ends a second later at the most.
    const bool metWhole = perFrame <= goal + 1 && right;
    std::printf("| %d | %.1f %% | %d | %d | %d s | %d, %.1f | %d, %.1f | %d | %d (%d, %d) | %.2f, %.2f s | %.2f s | "
                "%.2f s | %s | %s | %d | %d | %.2f / %.2f s | %.2f / %.2f s |\n",
                spec.meters, spec.lossPerMille / 10.0, spec.timeoutSec, spec.retry, spec.seconds, base.fewestRecords,
                base.meanRecords, fig.fewestRecords, fig.meanRecords, fig.failedRecords, lost, fig.requestsLost,
                fig.answersLost, lost > 0 ? fig.lostFrameLineSec / lost : 0.0, fig.longestLostFrameSec, perFrame, goal,
                met ? "yes" : "no", metWhole ? "yes" : "no", fig.wrongValues + base.wrongValues, fig.earlierValues + base.earlierValues,
                base.longestHoldSec, fig.longestHoldSec, base.longestGapSec, fig.longestGapSec);
    std::fflush(stdout);
    return met;
}

int RunTable(const std::vector<int>& meterCounts, const std::vector<int>& losses, const std::vector<int>& timeouts,
             int seconds)
{
    PrintHeader("the engine on the bench's clock, a pass every 50 ms");
    int missed = 0;
    for (const int meters : meterCounts)
        for (const int timeoutSec : timeouts)
            for (const int retry : {0, 1, 2}) {
                const RunResult lossless = RunOnBenchClock({meters, 0, timeoutSec, retry, seconds});
                for (const int loss : losses) {
                    const LineSpec spec{meters, loss, timeoutSec, retry, seconds};
                    missed += PrintRow(spec, lossless, RunOnBenchClock(spec)) ? 0 : 1;
                }
            }
    std::printf("\nrows that missed a goal: %d\n", missed);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "thread") == 0) {
        if (argc < 7) {
            std::fprintf(stderr, "bench_lossy_line thread METERS LOSS_PER_MILLE TIMEOUT RETRY SECONDS\n");
            return 2;
        }
        const LineSpec spec{std::clamp(std::atoi(argv[2]), 1, 99), std::clamp(std::atoi(argv[3]), 0, 1000),
                            std::clamp(std::atoi(argv[4]), 1, 99), std::clamp(std::atoi(argv[5]), 0, 9),
                            std::max(10, std::atoi(argv[6]))};
        PrintHeader("the real polling thread in real time");
        const RunResult lossless = RunOnPollingThread({spec.meters, 0, spec.timeoutSec, spec.retry, spec.seconds});
        PrintRow(spec, lossless, RunOnPollingThread(spec));
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "short") == 0)
        return RunTable({4, 10}, {25}, {1}, kShortSeconds);
    const int seconds = argc > 1 ? std::max(30, std::atoi(argv[1])) : kFullSeconds;
    return RunTable({4, 10, 20}, {10, 25}, {1, 2}, seconds);
}

