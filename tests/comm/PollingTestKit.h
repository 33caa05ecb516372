#pragma once

#include "comm/CPollingEngine.h"
#include "comm/CViewRegistry.h"
#include "comm/ICommLinks.h"
#include "comm/IEngineView.h"
#include "comm/IRecordWriter.h"
#include "model/COrdovaApp.h"
#include "model/SystemTime.h"

#include <QString>
#include <QStringList>
#include <ostream>
#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Repeats the step until the condition holds; false once the limit passed
// without it.
template <class Condition, class Step>
bool RepeatUntil(Condition condition, std::chrono::milliseconds limit, Step step)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        step();
    }
    return true;
}

// Answers every frame at once, like a meter whose registers hold what the
// test put there (0 otherwise) and that remembers the monitor set it got.
class TinyMeter
{
public:
    // The answer to a request text (without block check and CR); empty for
    // a request it does not know.
    std::string AnswerTo(const std::string& text);

    std::map<int, std::map<int, unsigned>> registers;  // station → register → value
    std::map<int, int> monitorLengthOverride;          // station → N of every "#MG" answer

private:
    std::map<int, int> m_setSize;
};

// Links that keep what was sent and hand out the answer lines a test puts
// into them.
class FakeLinks : public ICommLinks
{
public:
    FakeLinks() { open.fill(true); }

    bool IsOpen(int channel) const override { return open.at(static_cast<std::size_t>(channel)); }
    int Open(int channel) override;
    int Write(int channel, const std::string& frame) override;
    int ReadLine(int channel, std::string& bytes) override;
    std::string PartialLine(int channel) const override { return held.at(static_cast<std::size_t>(channel)); }
    void DiscardInput(int channel) override;
    // True at once when an answer waits; otherwise sleeps the time given.
    bool WaitForInput(int channel, std::uint32_t timeoutMs) override;

    // When set, every frame written gets this meter's answer at once.
    TinyMeter* meter = nullptr;
    // When set, a line without its CR is handed out as a failed read, as a
    // real link does once nothing more came; else as bytes still arriving.
    bool cutLinesFail = false;

    // Frames sent, without block check and CR.
    std::vector<std::string> SentTexts() const;

    std::array<bool, COrdovaApp::kChannelCount> open{};
    std::array<int, COrdovaApp::kChannelCount> openResult{};  // what Open returns
    std::array<std::deque<std::string>, COrdovaApp::kChannelCount> input;
    // Bytes of a line whose CR has not come, which a real link keeps back.
    std::array<std::string, COrdovaApp::kChannelCount> held;
    std::vector<std::pair<int, std::string>> sent;  // channel, frame
    int opens = 0;
    int discards = 0;
    std::function<void()> whileOpening;  // runs inside every Open
};

// A wall clock that moves only when told.
class ManualClock
{
public:
    // The given UTC time of day on 2024-05-01.
    void Set(int hour, int minute, int second, int millisecond = 0);
    void Advance(std::chrono::milliseconds step) { m_now += step; }
    SystemTime Now() const { return SystemTime::FromTimePoint(m_now); }

private:
    std::chrono::system_clock::time_point m_now;
};

// Keeps the recorder calls as "station/unit/E" (failed poll) or
// "station/unit/ok", and the records themselves.
class RecordingWriter : public IRecordWriter
{
public:
    void WriteLogRecord(const LogRecordSnapshot& record) override;
    bool AutoSaveTick() override { return autoSaveDue; }

    QStringList calls;
    std::vector<LogRecordSnapshot> records;
    bool autoSaveDue = false;
};

// A view that writes what reaches it into a log shared by all test views,
// so that a test sees the order across views.
class TestView : public IEngineView
{
public:
    TestView(QString name, QStringList& log) : m_name(std::move(name)), m_log(log) {}

    void OnEngineMessage(unsigned message, quintptr wParam) override;
    void ShowNewRecord(int station) override;
    void AppendRecord(const QString& row) override;
    void StoreItemValue(int unit, int item, const QString& text) override;
    void StoreUnitKinds(int station, const std::array<int, 8>& kinds) override;

private:
    QString m_name;
    QStringList& m_log;
};

// An answer frame: "%", station, "$" and the echo (or "!" and the error
// code), the data, the block check and CR.
std::string Answer(int station, std::string_view echo, std::string_view data = {});
std::string ErrorAnswer(int station, std::string_view code);
// The data of "#MG": one character, N as four hexadecimal digits, the words.
std::string MonitorData(std::string_view words);
// A word as the meter sends it: low byte first.
std::string Word(unsigned value);
std::string DoubleWord(std::int32_t value);

// A model, its fake links, a manual clock, a recording recorder and the
// registry, with an engine over them; the passes are driven by hand.
class EngineFixture
{
public:
    EngineFixture();

    // Registers a station of the model; a QZ5P gets the unit kinds given.
    void AddStation(int station, int type, std::string_view unitKinds = {});
    // Registers a test view for the role with a fitting window text.
    TestView& OpenView(ViewRole role, int shownStation = 0, int shownUnit = 0);

    // One scheduler pass; its records go to the recorder, then its notices
    // to the registered views.
    void Pass();
    void Receive() { engine.ReceiveResponses(); }
    // Puts the answer into the link of the request in flight and lets the
    // receiver and the scheduler take it.
    void AnswerWith(const std::string& frame, int channel = 0);
    // Runs passes every 50 ms for the given time, collecting notices.
    void RunFor(std::chrono::milliseconds span);

    // The texts of the frames sent since the last call.
    std::vector<std::string> TakeSent();
    // Notices delivered to the registered views since the last call.
    QStringList TakeViewLog();

    std::unique_ptr<COrdovaApp> appHolder = std::make_unique<COrdovaApp>();
    COrdovaApp& app = *appHolder;
    FakeLinks links;
    ManualClock clock;
    RecordingWriter recorder;
    CViewRegistry registry;
    CPollingEngine engine;
    QStringList viewLog;

private:
    std::size_t m_sentSeen = 0;
    std::vector<std::unique_ptr<TestView>> m_views;
};

// An engine with its passes and a meter that answers them: every 50 ms a
// receiver tick and a scheduler pass; the meter answers each frame as it
// goes out (or its lateness after it), in the order it got them, unless it
// is silent or the frame is lost.
class ServedEngine : public EngineFixture
{
public:
    void Serve(std::chrono::milliseconds span);
    std::chrono::milliseconds Elapsed() const { return m_elapsed; }

    void StartMonitor(int station, int unit = 0, int interval = 5);
    // Logging of every registered station, the logging view showing one.
    void StartLogging(int shownStation, int interval);
    // Two QZ6C stations on Ethernet, each behind a converter of its own
    // (links 1 and 2), no link open yet.
    void AddStationsOnTwoLinks(int first, int second);
    std::vector<std::string> Tags() const;

    // What befalls a frame on its way or its answer on the way back.
    enum class Fault { Lost, CutBeforeCr, OtherStation, BadBlockCheck };
    // False when no answer comes.
    bool ApplyNextFault(int station, const std::string& text, std::string& answer);

    TinyMeter meter;
    bool silent = false;
    std::set<int> silentStations;
    std::chrono::milliseconds lateness{0};                  // of every station's answers
    std::map<int, std::chrono::milliseconds> lateStations;  // of these stations' answers
    // Of these stations' answers to one command only.
    std::map<int, std::pair<std::string, std::chrono::milliseconds>> lateCommands;
    // Of these stations' answers, each drawn anew between the two.
    std::map<int, std::pair<std::chrono::milliseconds, std::chrono::milliseconds>> lateRanges;
    std::map<int, int> lossPerMille;          // of these stations' frames, lost at random
    std::set<int> noisyStations;              // a few random bytes follow each of their answers
    std::map<int, std::deque<Fault>> stationFaults;  // for their next frames, in turn
    std::string faultPrefix;                         // of the frames the faults hit
    std::chrono::milliseconds queuePeriod{0};        // of a converter that queues frames
    // By station: when each of its answers reached the link.
    std::map<int, std::vector<std::chrono::milliseconds>> answeredAt;

private:
    struct LateAnswer {
        std::chrono::milliseconds due;
        std::size_t channel;
        std::string answer;
        std::string noise;  // bytes without a CR after it, which a real link keeps back
        int station;
    };
    void Deliver(const LateAnswer& answer);
    std::chrono::milliseconds DelayOf(int station, const std::string& text);
    void AnswerFrame(int channel, const std::string& frame);

    std::vector<LateAnswer> m_late;
    std::map<int, std::chrono::milliseconds> m_lastDue;  // by station: when its last answer comes
    std::chrono::milliseconds m_elapsed{0};
    std::chrono::milliseconds m_queueFree{0};
    std::mt19937 m_random{11};
};

// The demand-log entries that a QZ2E's two slots read: the daily entry
// (registers 310-314) and the monthly maximum (215-219), five registers each,
// alike in form.
inline constexpr int kDailyEntry = 310;
inline constexpr int kMonthlyEntry = 215;
inline constexpr double kDailyDemand = 111.11;
inline constexpr double kMonthlyDemand = 222.22;
void PutDemandEntry(TinyMeter& meter, int station, int first, int hundredths);
// A QZ2E whose log records carry its daily entry and monthly maximum.
void LogDemandEntries(ServedEngine& f, int station);

// The frames sent while the engine is served for the span, each with the
// milliseconds since the serving began when it went out.
struct TimedFrame {
    std::string text;
    long atMs;
};
std::vector<TimedFrame> ServeAndTime(ServedEngine& f, std::chrono::milliseconds span);

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
