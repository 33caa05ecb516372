// The polling engine's matching of answers to requests, with a fake link and
// clock, over one to three meters logged every second on one line, at
// time-outs of 1 and 2 s and up to two resends. For four minutes the input
// treats each frame as it likes: lost, answered with another station's
// number, cut before its CR, answered with a wrong block check or with noise
// after it, or answered at the meter's pace give or take a little; a meter
// goes off for a few frames and comes back at another pace, at once or up
// to twenty seconds late. A meter answers in the order it was asked, so a
// late answer holds back those after it; a converter that queues frames
// passes each on once the one before has been answered. Then each meter
// settles to what the input gives it for good: answering at once, steadily
// late by 1.1 to 20 time-outs, behind the converter's queue, or at a time
// that varies across the time-out with a frame in forty lost.
//
// Each answer carries the number of the frame it answers in every word, so
// a recorded value tells which frame it came from. Three properties:
// - every value recorded belongs to a send of the request that took it;
// - once the meters have settled, every meter that answers steadily is
//   recorded within two cycles of its first answer, and every cycle after;
// - no frame holds the line longer than its station's wait (the time-out,
//   or the longest its answers took after their requests' first sends since
//   it last answered in time three times in a row, and its margin) and half
//   a second.

#include "../comm/PollingTestKit.h"

#include "comm/AnswerLedger.h"
#include "comm/ZenalinkFrames.h"
#include "model/CodeSpaces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr long kPassMs = 50;
constexpr long kLogIntervalMs = 1000;
// The input's frames are all treated within this much of the line's time;
// then the meters settle.
constexpr long kFuzzedSpanMs = 240'000;
// Frames of one later poll of a QZ6C: its rates and its monitor values; its
// first poll also clears and registers its monitor set.
constexpr int kRequestsPerPoll = 2;
constexpr int kFirstPollExtraRequests = 3;
// What a pass and the quiet line before each frame may add to a hold.
constexpr long kHoldSlackMs = 500 + 3 * kPassMs + 100;

// The answer naming a station that is not on the line, its block check made
// anew. (Another station's number on the line would make it that station's
// answer: nothing on the line tells it from one.)
std::string WithOtherStation(const std::string& answer)
{
    constexpr std::size_t kTail = 3;  // block check and CR
    std::string body = answer.substr(0, answer.size() - kTail);
    body[1] = '9';
    return AppendBlockCheck(body);
}

[[noreturn]] void Fail(const char* what, long detail)
{
    std::fprintf(stderr, "answer matching: %s (%ld)\n", what, detail);
    std::abort();
}

// Reads the input a byte at a time; past its end every byte is 0.
class Bytes
{
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t Next() { return m_at < m_size ? m_data[m_at++] : 0; }
    bool AtEnd() const { return m_at >= m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// What a meter does once the input has been used up.
struct Settled {
    enum Kind { Prompt, Late, Varying } kind = Prompt;
    long answerMs = 0;  // Prompt and Late: after each frame; Varying: the longest
};

Settled SettledFrom(std::uint8_t b, int timeoutSec)
{
    const long timeoutMs = timeoutSec * 1000L;
    switch (b % 3) {
    case 1: return {Settled::Late, std::lround(timeoutMs * (1.1 + (b >> 2) * 18.9 / 63))};
    case 2: return {Settled::Varying, std::lround(1.5 * timeoutMs)};
    default: return {Settled::Prompt, 50 + (b >> 2) * 7L};
    }
}

struct Frame {
    int station = 0;
    std::string command;  // "RD", "MG", ...
    long request = 0;     // the request it belongs to: a resend keeps its request's
    long sentMs = 0;
    long firstSentMs = 0;  // of its request
};

struct Delivered {
    long atMs = 0;
    long tookMs = 0;  // since its request's first send
    bool readable = true;  // whole, with its station's number and a sound block check
    // To a poll's own frame: a model-code read's answer, alike for every
    // read, tells nobody how long the meter took.
    bool measurable = true;
};

class Line : public EngineFixture
{
public:
    Line(Bytes& bytes, std::vector<int> stations) : m_bytes(bytes), m_stations(std::move(stations)) {}

    void Run(long spanMs, bool fuzzed)
    {
        for (long t = 0; t < spanMs; t += kPassMs) {
            clock.Advance(std::chrono::milliseconds(kPassMs));
            m_elapsedMs += kPassMs;
            Deliver();
            Receive();
            const std::size_t before = links.sent.size();
            const std::size_t recordsBefore = recorder.records.size();
            Pass();
            CheckRecords(recordsBefore);
            CheckRatesTaken();
            for (std::size_t i = before; i < links.sent.size(); ++i)
                Answer(links.sent[i].second, fuzzed && !m_bytes.AtEnd());
        }
    }

    void Settle(int station, Settled settled) { m_settled[station] = settled; }
    long ElapsedMs() const { return m_elapsedMs; }
    const std::vector<Frame>& Frames() const { return m_frames; }
    const std::vector<Delivered>& DeliveredTo(int station) { return m_delivered[station]; }
    // When the first answer to a frame sent after the meters settled came; -1 for none.
    long FirstAnswerAfterSettling(int station) const
    {
        const auto found = m_firstAnswerAfterSettle.find(station);
        return found != m_firstAnswerAfterSettle.end() ? found->second : -1;
    }

    bool queueing = false;
    long queuePeriodMs = 0;
    std::vector<long> recordTimes[100];  // of each station's records without error
    std::vector<long> errorTimes[100];

private:
    struct Due {
        long atMs;
        std::string bytes;
        int station;
        long tookMs;
        long frameSentMs;
        bool readable;
        bool measurable;
    };
    struct Pace {
        long lateMs = 0;    // how long after its frame the meter answers
        int framesOff = 0;  // frames still lost in an outage
    };

    void Deliver()
    {
        std::stable_sort(m_due.begin(), m_due.end(), [](const Due& a, const Due& b) { return a.atMs < b.atMs; });
        while (!m_due.empty() && m_due.front().atMs <= m_elapsedMs) {
            const Due due = m_due.front();
            m_due.erase(m_due.begin());
            links.input[0].push_back(due.bytes);
            if (due.station > 0) {
                m_delivered[due.station].push_back({m_elapsedMs, due.tookMs, due.readable, due.measurable});
                if (due.frameSentMs > kFuzzedSpanMs && !m_firstAnswerAfterSettle.contains(due.station))
                    m_firstAnswerAfterSettle[due.station] = m_elapsedMs;
            }
        }
    }

    // Every word of the answer carries the frame's number.
    std::string NumberedAnswer(const std::string& text, int number)
    {
        const std::string plain = m_meter.AnswerTo(text);
        const int station = std::atoi(text.substr(1, 2).c_str());
        const std::string command = text.substr(4, 2);
        const std::size_t dataChars = plain.size() - 6 - 3;
        std::string words;
        if (command == "RD") {
            for (std::size_t w = 0; w < dataChars / 4; ++w)
                words += Word(static_cast<unsigned>(number));
            return ::Answer(station, "RD", words);
        }
        if (command == "MG") {
            for (std::size_t w = 0; w < (dataChars - 5) / 4; ++w)
                words += Word(static_cast<unsigned>(number));
            return ::Answer(station, "MG", MonitorData(words));
        }
        return plain;
    }

    void Answer(const std::string& frame, bool fuzzed)
    {
        const std::string text = frame.substr(0, frame.size() - 3);
        const int number = static_cast<int>(m_frames.size());
        const int station = std::atoi(text.substr(1, 2).c_str());
        // A resend follows its request's time-out at once: the count tells it.
        const bool resend = app.m_retryCount > 0 && !m_frames.empty() && m_lastText == text;
        const long request = resend ? m_request : ++m_request;
        const long firstSentMs = resend ? m_frames.back().firstSentMs : m_elapsedMs;
        m_frames.push_back({station, text.substr(4, 2), request, m_elapsedMs, firstSentMs});
        m_lastText = text;
        std::string answer = NumberedAnswer(text, number);
        if (answer.empty())
            return;
        const std::string whole = answer;
        const long delayMs = fuzzed ? Treat(station, answer) : TreatSettled(station);
        if (delayMs < 0)
            return;
        // A meter answers the frames it got in the order it got them; a
        // converter that queues frames passes each on once the one before
        // has been answered, and its meters answer at once.
        const long arrivalMs = m_elapsedMs;
        const long jitterMs = queueing ? delayMs - m_pace[station].lateMs : 0;
        long& last = queueing ? m_lastQueueAnswerMs : m_lastAnswerMs[station];
        const long answerMs = queueing ? std::max(last, arrivalMs) + queuePeriodMs + std::max(0L, jitterMs)
                                       : std::max(last, arrivalMs + delayMs);
        last = answerMs;
        m_due.push_back({answerMs, answer, station, answerMs - firstSentMs, m_elapsedMs, answer == whole,
                         text.substr(4, 2) != "RT"});
        if (!m_noise.empty())
            m_due.push_back({answerMs + 1, std::exchange(m_noise, {}), 0, 0, 0, false, false});
    }

    // What the meter does with the frame in the fuzzed span: its answer's
    // delay past the order it keeps, -1 for none. A meter answers at its own
    // pace, give or take a little; it only changes pace after an outage (it
    // was switched off, restarted or its line was busy).
    long Treat(int station, std::string& answer)
    {
        Pace& pace = m_pace[station];
        if (pace.framesOff > 0) {
            --pace.framesOff;
            return -1;
        }
        const std::uint8_t b = m_bytes.Next();
        const long jitterMs = (b >> 3) * 5L;
        switch (b % 10) {
        case 4: return -1;  // lost
        case 5:             // off for a few frames, then at another pace
            pace.framesOff = 1 + (b >> 3) % 8;
            pace.lateMs = m_bytes.Next() * 85L;
            return -1;
        case 6: answer.pop_back(); break;               // its CR never comes
        case 7: answer[answer.size() - 2] ^= 1; break;  // a wrong block check
        case 8: answer = WithOtherStation(answer); break;
        case 9: m_noise = std::string(1 + (b >> 3) % 12, char('!' + (b >> 4))); break;  // noise after it
        default: break;
        }
        return pace.lateMs + jitterMs;
    }

    long TreatSettled(int station)
    {
        Pace& pace = m_pace[station];
        const Settled settled = m_settled[station];
        pace.framesOff = 0;
        if (settled.kind != Settled::Varying) {
            pace.lateMs = queueing ? 0 : settled.answerMs;
            return pace.lateMs;
        }
        // Across the time-out, a frame in forty lost.
        std::uniform_int_distribution<long> spread(settled.answerMs / 5, settled.answerMs);
        std::uniform_int_distribution<int> lost(0, 39);
        pace.lateMs = 0;
        return lost(m_random) == 0 ? -1 : spread(m_random);
    }

    // A value recorded now came from a frame of the request that took it:
    // the last "#MG" request sent, which ends the poll.
    void CheckRecords(std::size_t from)
    {
        for (std::size_t i = from; i < recorder.records.size(); ++i) {
            const LogRecordSnapshot& record = recorder.records[i];
            const auto station = static_cast<std::size_t>(record.station);
            if (record.pollFailed) {
                errorTimes[station].push_back(m_elapsedMs);
                continue;
            }
            recordTimes[station].push_back(m_elapsedMs);
            const long mg = std::lround(record.stationRecord.current[0] * 10);
            CheckFrame(mg, record.station, "MG", m_request);
        }
    }

    // Rates stored now came from a frame of the station's rates read in
    // flight; a record may carry rates read by an earlier poll.
    void CheckRatesTaken()
    {
        for (const int station : m_stations) {
            const double rate = app.m_stationTable.Record(station, 0).rate[0];
            double& before = m_ratesSeen[station];
            if (rate == before)
                continue;
            before = rate;
            CheckFrame(std::lround(rate * 10), station, "RD", LastRequest(station, "RD"));
        }
    }

    void CheckFrame(long number, int station, const char* command, long request)
    {
        if (number < 0 || number >= static_cast<long>(m_frames.size()))
            Fail("a value from no frame", number);
        const Frame& frame = m_frames[static_cast<std::size_t>(number)];
        if (frame.station != station || frame.command != command)
            Fail("a value from another station's or command's frame", number);
        if (frame.request != request)
            { std::fprintf(stderr, "%s value from frame %ld (request %ld), taken by request %ld\n", command, number, frame.request, request); Fail("a value from another request's frame", number); }
    }

    long LastRequest(int station, const char* command) const
    {
        for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it)
            if (it->station == station && it->command == command)
                return it->request;
        return -1;
    }

    Bytes& m_bytes;
    std::vector<int> m_stations;
    TinyMeter m_meter;
    std::vector<Frame> m_frames;
    std::string m_lastText;
    std::string m_noise;
    long m_request = 0;
    std::vector<Due> m_due;
    std::map<int, long> m_lastAnswerMs;  // by station
    long m_lastQueueAnswerMs = 0;
    std::map<int, Pace> m_pace;          // by station
    std::map<int, Settled> m_settled;    // by station
    std::map<int, double> m_ratesSeen;   // by station
    std::map<int, std::vector<Delivered>> m_delivered;
    std::map<int, long> m_firstAnswerAfterSettle;
    std::mt19937 m_random{7};
    long m_elapsedMs = 0;
};

// The station's wait for a frame: the time-out in whole seconds, or the
// longest its answers took after their requests' first sends, and its
// margin. The answers looked at are those it gave while the frame waited and
// before it, back to where it answered in time three times in a row (to
// frames other than model-code reads): from there on it counts as answering
// in time. Only answers that can be read count: the others tell nobody on
// the line anything.
long WaitBound(const std::vector<Delivered>& delivered, long sentMs, long untilMs, int timeoutSec)
{
    constexpr int kInTimeToForget = 3;
    const long timeoutMs = timeoutSec * 1000L;
    long longestMs = 0;
    int inTime = 0;
    for (auto d = delivered.rbegin(); d != delivered.rend() && inTime < kInTimeToForget; ++d) {
        if (!d->readable || d->atMs > untilMs)
            continue;
        longestMs = std::max(longestMs, d->tookMs);
        if (d->measurable)
            inTime = d->atMs <= sentMs && d->tookMs <= timeoutMs ? inTime + 1 : 0;
    }
    const long timeoutWaitMs = timeoutMs + 1000L;
    return std::max(timeoutWaitMs, longestMs + AnswerLedger::MarginOf(longestMs));
}

void CheckHolds(Line& line, int timeoutSec)
{
    const std::vector<Frame>& frames = line.Frames();
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const Frame& frame = frames[i];
        const long holdMs = frames[i + 1].sentMs - frame.sentMs;
        const long boundMs = WaitBound(line.DeliveredTo(frame.station), frame.sentMs, frames[i + 1].sentMs, timeoutSec);
        if (holdMs > boundMs + kHoldSlackMs) {
            std::fprintf(stderr, "frame %zu to station %d at %ld ms held the line %ld ms\n", i, frame.station,
                         frame.sentMs, holdMs);
            Fail("a frame held the line longer than its station's wait", holdMs - boundMs);
        }
    }
}

// A meter that answers steadily after the settling is recorded within two
// cycles of the line's settling, and, once every meter has been learned,
// again within every two cycles. Its first poll after a failure is longer: a
// model-code read, and the monitor set cleared and registered again.
void CheckRecovery(Line& line, const std::vector<int>& stations, const std::map<int, Settled>& settled,
                   long recoveryStartMs, int timeoutSec)
{
    const long timeoutWaitMs = (timeoutSec + 1) * 1000L;
    long steadyCycleMs = 0;
    long firstCycleMs = 0;
    for (const int station : stations) {
        const Settled s = settled.at(station);
        const long answerMs = line.queueing ? line.queuePeriodMs * static_cast<long>(stations.size()) : s.answerMs;
        const long requestMs = std::max(answerMs, kPassMs) + 3 * kPassMs;
        // A meter whose time varies across the time-out fails now and then,
        // and is tried again with a model-code read.
        const long failuresMs = s.kind == Settled::Varying ? (kRequestsPerPoll + 1) * timeoutWaitMs : 0;
        steadyCycleMs += kRequestsPerPoll * requestMs + failuresMs;
        firstCycleMs += (kRequestsPerPoll + kFirstPollExtraRequests) * requestMs + failuresMs;
    }
    // Logging goes every second at the most, on the second.
    steadyCycleMs = std::max(steadyCycleMs, kLogIntervalMs) + 2 * kPassMs;
    firstCycleMs = std::max(firstCycleMs, kLogIntervalMs) + 2 * kPassMs;
    // Learning a late meter costs it a poll: its sends' time-outs first.
    const long learningMs = (line.app.m_retryMax + 1) * timeoutWaitMs + 2 * kPassMs;
    const long lastStretchMs = (line.ElapsedMs() + recoveryStartMs) / 2;
    const bool anyVarying = std::any_of(settled.begin(), settled.end(),
                                        [](const auto& s) { return s.second.kind == Settled::Varying; });
    // The line has settled once every meter has worked through what it
    // still owed and answered a frame sent after the settling: until then
    // one that answers late holds the line for its answers.
    long firstMs = 0;
    for (const int station : stations) {
        const long answeredMs = line.FirstAnswerAfterSettling(station);
        if (answeredMs < 0 && settled.at(station).kind != Settled::Varying)
            Fail("a settled meter never answered", station);
        firstMs = std::max(firstMs, answeredMs);
    }
    for (const int station : stations) {
        // Behind a converter's queue a meter whose answer time varies makes
        // the others' vary too.
        if (settled.at(station).kind == Settled::Varying || (line.queueing && anyVarying))
            continue;
        long lastMs = firstMs;
        long allowedMs = 2 * firstCycleMs + learningMs;
        for (long recordMs : line.recordTimes[station]) {
            if (recordMs < firstMs)
                continue;
            if (recordMs - lastMs > allowedMs) {
                std::fprintf(stderr, "station %d: no record from %ld to %ld ms, cycles %ld and %ld ms\n", station,
                             lastMs, recordMs, firstCycleMs, steadyCycleMs);
                Fail("a settled meter not recorded within two cycles", station);
            }
            lastMs = recordMs;
            if (recordMs >= lastStretchMs)
                allowedMs = 2 * steadyCycleMs;
        }
        if (line.ElapsedMs() - lastMs > allowedMs) {
            std::fprintf(stderr, "station %d: no record since %ld ms of %ld, cycles %ld and %ld ms\n", station,
                         lastMs, line.ElapsedMs(), firstCycleMs, steadyCycleMs);
            Fail("a settled meter not recorded within two cycles", station);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    Bytes bytes(data, size);
    const std::uint8_t setup = bytes.Next();
    const std::uint8_t more = bytes.Next();
    const int timeoutSec = 1 + setup % 2;
    const int count = 1 + (setup >> 3) % 3;
    std::vector<int> stations;
    for (int i = 0; i < count; ++i)
        stations.push_back(3 + i);
    Line line(bytes, stations);
    line.app.m_timeoutSec = timeoutSec;
    line.app.m_retryMax = (setup >> 1) % 3;
    line.queueing = (setup >> 5) % 2 != 0;
    line.queuePeriodMs = 500L * (1 + more % 8);
    std::map<int, Settled> settled;
    for (const int station : stations) {
        settled[station] = SettledFrom(bytes.Next(), timeoutSec);
        line.Settle(station, settled[station]);
        line.AddStation(station, StationType::Code::QZ6C);
    }
    line.OpenView(ViewRole::Log, stations.front());
    line.app.m_logging = true;
    line.app.m_logInterval = kLogIntervalMs / 1000;
    line.Run(kFuzzedSpanMs, true);
    long slowestMs = line.queueing ? line.queuePeriodMs * count : 0;
    for (const auto& [station, s] : settled)
        slowestMs = std::max(slowestMs, s.answerMs);
    // Long enough for a few cycles of the slowest settled line.
    line.Run(std::max(150'000L, 12 * kRequestsPerPoll * count * (slowestMs + 200)), false);
    CheckHolds(line, timeoutSec);
    CheckRecovery(line, stations, settled, kFuzzedSpanMs, timeoutSec);
    return 0;
}
