// The polling engine's matching of answers to requests, with a fake link and
// clock, over meters whose frames the input treats as it likes: lost, cut
// before their CR, answered with a wrong block check, or answered at the
// meter's pace give or take a little; a meter goes off for a few frames and
// comes back at another pace, at once or up to twenty seconds late (a meter
// answers in the order it was asked, so a late answer holds back those after
// it); through a converter that queues frames or not; one station alone on
// its link or two sharing it, at time-outs of 1 and 2 s and up to two
// resends. Each answer carries the number of the frame
// it answers in every word, so a recorded value tells which frame it came
// from. Two properties: every value recorded belongs to a send of the request
// that took it, and once the meters answer at once again every station is
// recorded again without error lines.

#include "../comm/PollingTestKit.h"

#include "comm/AnswerLedger.h"
#include "model/CodeSpaces.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr auto kPass = 50ms;
// The input's frames are all treated within this much of the line's time;
// then the meters answer at once.
constexpr auto kFuzzedSpan = 240s;
constexpr auto kRecoverySpan = 150s;
constexpr auto kCheckedTail = 15s;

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

struct Frame {
    int station = 0;
    std::string command;  // "RD", "MG", ...
    long request = 0;     // the request it belongs to: a resend keeps its request's
};

class Line : public EngineFixture
{
public:
    Line(Bytes& bytes) : m_bytes(bytes) {}

    void Run(std::chrono::milliseconds span, bool fuzzed)
    {
        for (auto t = 0ms; t < span; t += kPass) {
            clock.Advance(kPass);
            m_elapsed += kPass;
            Deliver();
            Receive();
            const std::size_t before = links.sent.size();
            const std::size_t recordsBefore = recorder.records.size();
            Pass();
            CheckRecords(recordsBefore);
            for (std::size_t i = before; i < links.sent.size(); ++i)
                Answer(links.sent[i].second, fuzzed && !m_bytes.AtEnd());
        }
    }

    std::chrono::milliseconds Elapsed() const { return m_elapsed; }
    bool queueing = false;
    long queuePeriodMs = 0;

private:
    struct Due {
        std::chrono::milliseconds at;
        std::string bytes;
    };
    struct Pace {
        long lateMs = 0;   // how long after its frame the meter answers
        int framesOff = 0; // frames still lost in an outage
    };

    void Deliver()
    {
        std::erase_if(m_due, [this](const Due& due) {
            if (due.at > m_elapsed)
                return false;
            links.input[0].push_back(due.bytes);
            return true;
        });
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
        // A resend follows its time-out, or a line it checks, at once: the
        // counts tell it.
        const bool resend = (app.m_retryCount > 0 || app.m_checkSends > 0) && !m_frames.empty() && m_lastText == text;
        m_frames.push_back({station, text.substr(4, 2), resend ? m_request : ++m_request});
        m_lastText = text;
        std::string answer = NumberedAnswer(text, number);
        if (answer.empty())
            return;
        const long delayMs = Treat(station, answer, fuzzed);
        if (delayMs < 0)
            return;
        // A meter answers the frames it got in the order it got them; a
        // converter that queues frames passes each on once the one before
        // has been answered.
        const long arrivalMs = static_cast<long>(m_elapsed.count());
        long& lastAnswerMs = m_lastAnswerMs[station];
        // Behind a converter that queues frames the meter answers at once:
        // the queue is the lateness.
        const long jitterMs = delayMs - m_pace[station].lateMs;
        const long answerMs = queueing ? std::max(lastAnswerMs, arrivalMs) + queuePeriodMs + jitterMs
                                       : std::max(lastAnswerMs, arrivalMs + delayMs);
        // An answer so late after its frame counts as lost with the engine.
        const long longestMs = AnswerLedger::kLongestAnswerTimeOuts * app.m_timeoutSec * 1000L;
        if (answerMs - arrivalMs > longestMs)
            return;
        lastAnswerMs = answerMs;
        m_due.push_back({std::chrono::milliseconds(answerMs), answer});
    }

    // What the meter does with the frame: its answer's delay past the order
    // it keeps, -1 for none. A meter answers at its own pace, give or take a
    // little; it only changes pace after an outage (it was switched off,
    // restarted or its line was busy), and it may lose any frame, cut an
    // answer or spoil its block check.
    long Treat(int station, std::string& answer, bool fuzzed)
    {
        Pace& pace = m_pace[station];
        if (!fuzzed) {
            pace = Pace{};
            return 0;
        }
        if (pace.framesOff > 0) {
            --pace.framesOff;
            return -1;
        }
        const std::uint8_t b = m_bytes.Next();
        const long jitterMs = (b >> 3) * 5L;
        switch (b % 8) {
        case 4: return -1;  // lost
        case 5:             // off for a few frames, then at another pace
            pace.framesOff = 1 + (b >> 3) % 8;
            pace.lateMs = m_bytes.Next() * 85L;
            return -1;
        case 6: answer.pop_back(); break;  // its CR never comes
        case 7: answer[answer.size() - 2] ^= 1; break;  // a wrong block check
        default: break;
        }
        return pace.lateMs + jitterMs;
    }

    // A value recorded now came from a frame of the request that took it:
    // the last "#MG" request sent, and the last rates read of its station.
    void CheckRecords(std::size_t from)
    {
        for (std::size_t i = from; i < recorder.records.size(); ++i) {
            const LogRecordSnapshot& record = recorder.records[i];
            if (record.pollFailed)
                continue;
            const long mg = std::lround(record.stationRecord.current[0] * 10);
            CheckFrame(mg, record.station, "MG", m_request);
            const long rd = std::lround(record.stationRecord.rate[0] * 10);
            CheckFrame(rd, record.station, "RD", LastRequest(record.station, "RD"));
        }
    }

    void CheckFrame(long number, int station, const char* command, long request)
    {
        if (number < 0 || number >= static_cast<long>(m_frames.size()))
            Fail("a value from no frame", number);
        const Frame& frame = m_frames[static_cast<std::size_t>(number)];
        if (frame.station != station || frame.command != command)
            Fail("a value from another station's or command's frame", number);
        if (frame.request != request) {
            std::fprintf(stderr, "%s value from frame %ld (request %ld), taken by request %ld\n", command, number, frame.request, request);
            Fail("a value from another request's frame", number);
        }
    }

    long LastRequest(int station, const char* command) const
    {
        for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it)
            if (it->station == station && it->command == command)
                return it->request;
        return -1;
    }

    Bytes& m_bytes;
    TinyMeter m_meter;
    std::vector<Frame> m_frames;
    std::string m_lastText;
    long m_request = 0;
    std::vector<Due> m_due;
    std::map<int, long> m_lastAnswerMs;  // by station
    std::map<int, Pace> m_pace;          // by station
    std::chrono::milliseconds m_elapsed{0};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    Bytes bytes(data, size);
    const std::uint8_t setup = bytes.Next();
    Line line(bytes);
    line.app.m_timeoutSec = 1 + setup % 2;
    line.app.m_retryMax = (setup >> 1) % 3;
    const bool shared = (setup >> 3) % 2 != 0;
    line.queueing = (setup >> 4) % 2 != 0;
    line.queuePeriodMs = 500L * (1 + (setup >> 5));
    const std::vector<int> stations = shared ? std::vector<int>{3, 4} : std::vector<int>{3};
    for (const int station : stations)
        line.AddStation(station, StationType::Code::QZ6C);
    line.OpenView(ViewRole::Log, stations.front());
    line.app.m_logging = true;
    line.app.m_logInterval = 1;
    line.Run(kFuzzedSpan, true);
    line.queueing = false;
    line.Run(kRecoverySpan, false);
    // The meters have answered at once for a while: sends lost in the fuzzed
    // span count as lost, answer times learned then are forgotten, the line
    // has recovered.
    const std::size_t calls = static_cast<std::size_t>(line.recorder.calls.size());
    const std::size_t tail = std::min<std::size_t>(calls, kCheckedTail / 1s * stations.size());
    for (std::size_t i = calls - tail; i < calls; ++i)
        if (!line.recorder.calls[static_cast<qsizetype>(i)].endsWith(QStringLiteral("/ok")))
            Fail("an error line after the meters answer at once again", static_cast<long>(i));
    for (const int station : stations) {
        const QString ok = QStringLiteral("%1/0/ok").arg(station);
        bool recorded = false;
        for (std::size_t i = calls - tail; i < calls; ++i)
            recorded = recorded || line.recorder.calls[static_cast<qsizetype>(i)] == ok;
        if (!recorded)
            Fail("a station not recorded after the meters answer at once again", station);
    }
    return 0;
}
