#pragma once

// One line of simulated meters with the program's side of it (the model,
// the channels, the polling engine and its thread), for the tests that run
// the real polling thread against the meter simulator over a
// pseudo-terminal and over TCP, and what those tests read back.

#include "PollingTestKit.h"

#include "comm/CChannelLinks.h"
#include "comm/CPollingThread.h"
#include "comm/CommLinks.h"
#include "comm/CycleTiming.h"
#include "model/WindowMessages.h"
#include "platform/CCommChannel.h"
#include "platform/CResources.h"
#include "tools/metersim/MeterSimulator.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class LinkKind { Pty, Tcp };

inline const char* NameOf(LinkKind kind)
{
    return kind == LinkKind::Pty ? "Pty" : "Tcp";
}


// The recorder's calls, each with the time its logging cycle fell due (the
// engine calls it right after the pass, with the model unlocked, before the
// next pass can move the cycle on), safe to read from the test.
class TimedRecorder : public IRecordWriter
{
public:
    explicit TimedRecorder(const COrdovaApp& app) : m_app(app) {}

    void WriteLogRecord(const LogRecordSnapshot& record) override
    {
        SystemTime cycleDue;
        {
            const auto lock = m_app.LockModel();
            cycleDue = m_app.m_logCycleTime;
        }
        const std::lock_guard lock(m_mutex);
        m_calls.push_back({record.station, record.unit, record.pollFailed, cycleDue});
    }
    bool AutoSaveTick() override { return false; }

    struct Call {
        int station, unit;
        bool error;
        SystemTime cycleDue;
    };
    std::vector<Call> Calls() const
    {
        const std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    const COrdovaApp& m_app;
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
};

// A view that keeps what reached it, on the user-interface thread.
class TimedView : public IEngineView
{
public:
    void OnEngineMessage(unsigned message, quintptr wParam) override { messages.push_back({message, wParam}); }
    void StoreItemValue(int unit, int item, const QString& text) override
    {
        values << QStringLiteral("%1/%2=%3").arg(unit).arg(item).arg(text);
    }

    struct Message {
        unsigned message;
        quintptr wParam;
    };
    int Count(unsigned message) const
    {
        return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                              [message](const Message& m) { return m.message == message; }));
    }
    std::vector<Message> messages;
    QStringList values;
};


// A monitor interval that no test outlasts: after the first, the polls come
// only when a test asks for them, however slowly it runs.
inline constexpr int kAskedForOnly = 3600;

// The registers of a station as one answer of the meter carried them, read
// from the simulator's frame log: what a "#RDD" frame asked for, or the
// monitor set of a "#MG". A register the answer did not carry is missing.
class AnsweredRegisters
{
public:
    static std::optional<AnsweredRegisters> Of(const metersim::FrameRecord& f, const std::vector<int>& monitorSet)
    {
        // "%ss$RD" or "%ss$MG", the data, the block check and the CR.
        constexpr int kHead = 6;
        constexpr int kTail = 3;
        const QByteArray frame = f.frame.left(f.frame.size() - 2);
        // Up to its CR: noise may follow it on the line.
        const QByteArray answer = f.answer.left(f.answer.indexOf('\r') + 1);
        if (f.station < 1 || answer.size() < kHead + kTail || answer[3] != '$' || !answer.endsWith('\r'))
            return std::nullopt;
        QByteArray data = answer.mid(kHead, answer.size() - kHead - kTail);
        std::vector<int> registers;
        if (frame.mid(3, 4) == "#RDD" && frame.size() == 17) {
            for (int reg = frame.mid(7, 5).toInt(); reg <= frame.mid(12, 5).toInt(); ++reg)
                registers.push_back(reg);
        } else if (frame.mid(3) == "#MG" && data.size() >= 5) {
            data = data.mid(5);  // one character skipped, then N
            registers = monitorSet;
        } else {
            return std::nullopt;
        }
        AnsweredRegisters words;
        words.m_station = f.station;
        words.m_frameMs = f.monotonicMs;
        for (std::size_t i = 0; i < registers.size() && static_cast<qsizetype>(4 * i + 4) <= data.size(); ++i) {
            const QByteArray hex = data.mid(static_cast<qsizetype>(4 * i), 4);
            bool ok = false;
            const unsigned word = (hex.mid(2, 2) + hex.left(2)).toUInt(&ok, 16);  // low byte first
            if (ok)
                words.m_words[registers[i]] = static_cast<std::uint16_t>(word);
        }
        return words;
    }

    std::int32_t W(int station, int reg) const
    {
        const auto it = m_words.find(reg);
        if (station != m_station || it == m_words.end()) {
            m_missing = true;
            return 0;
        }
        return it->second;
    }
    std::int32_t Dw(int station, int reg) const
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(W(station, reg))
                                         | static_cast<std::uint32_t>(W(station, reg + 1)) << 16);
    }
    // When the meter got the frame, on the simulator's monotonic clock.
    qint64 FrameMs() const { return m_frameMs; }
    // Whether a register read since the last call was not in the answer.
    bool TakeMissing() const { return std::exchange(m_missing, false); }

private:
    int m_station = 0;
    qint64 m_frameMs = 0;
    std::map<int, std::uint16_t> m_words;
    mutable bool m_missing = false;
};

// One line of meters behind the simulator, with the program's side of it:
// the model, the channels, the engine and its thread.
class Line
{
public:
    Line()
    {
        sim.useManualClock(QDateTime::fromString("2024-11-05T10:20:30Z", Qt::ISODate).toMSecsSinceEpoch());
        // Long enough that a busy machine never makes a request time out where
        // a test expects none; the fault scenarios set their own.
        app.m_timeoutSec = 10;
        app.m_retryMax = 1;
        engine.SetViews(&registry);
        engine.SetRecorder(&recorder);
    }
    ~Line() { Stop(); }

    void AddMeter(int station, metersim::Model model, const QByteArray& units = {}, int logRecords = 0)
    {
        metersim::StationSpec spec;
        spec.number = station;
        spec.model = model;
        spec.expansionUnits = units;
        if (logRecords > 0)
            spec.logRecords = logRecords;
        ASSERT_TRUE(sim.addStation(spec));
        StationRecord& record = app.m_stationTable.Record(station, 0);
        record.registered = true;
        record.type = static_cast<int>(model);
    }

    void Connect(LinkKind kind)
    {
        ChannelSettings settings;
        const uint32_t waitMs = LinkTimeoutMs(app.m_timeoutSec);
        settings.connectTimeoutMs = settings.sendTimeoutMs = settings.receiveTimeoutMs = waitMs;
        settings.readTimeoutMs = settings.writeTimeoutMs = waitMs;
        if (kind == LinkKind::Tcp) {
            app.m_netType = settings.type = NetworkType::Ethernet;
            settings.remoteAddress = "127.0.0.1";
            settings.remotePort = sim.listenTcp(0);
            ASSERT_NE(settings.remotePort, 0) << sim.errorString().toStdString();
        } else {
            app.m_netType = settings.type = NetworkType::Rs232c;
            ptyLink = folder.filePath("meters");
            ASSERT_FALSE(sim.openPty(ptyLink).isEmpty()) << sim.errorString().toStdString();
            settings.deviceName = QFile::encodeName(ptyLink).toStdString();
            settings.baudRate = 19200;
            settings.byteSize = 8;
        }
        app.m_channels[0]->Configure(settings);
        Reopen();
    }

    void Reopen()
    {
        int failure = 0;
        OpenCommLinks(app, [&](int error) { failure = error; });
        ASSERT_EQ(failure, 0);
    }

    // The one-station monitor on the station, polled again only when a test
    // asks for it.
    void Monitor(IEngineView& view, int station)
    {
        registry.Register(ViewRole::Monitor, &view, ViewReport{LoadResString(3006), 0, 0});
        const auto lock = app.LockModel();
        app.m_monitoring = true;
        app.m_monitorStation = station;
        app.m_monitorInterval = kAskedForOnly;
    }

    void Start(CPollingThread::Periods periods = {})
    {
        thread = std::make_unique<CPollingThread>(app, engine, &registry, periods);
        thread->Start();
    }
    void Stop()
    {
        if (thread)
            thread->Stop();
    }

    // Serves the user-interface thread until the condition holds; the limit
    // only ends a test that went wrong, so it leaves a busy machine room.
    template <class Condition>
    bool SpinUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(60))
    {
        return RepeatUntil(condition, limit, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
    }

    // Lets the hand-overs of the passes so far reach the views: a tick ends
    // only once the views have taken what it handed over. The thread is
    // woken for the passes, as it sleeps while nothing is due.
    void Settle()
    {
        const long passes = SchedulerPasses();
        SpinUntil([&] {
            thread->Wake();
            return SchedulerPasses() >= passes + 2;
        });
    }
    long SchedulerPasses() const
    {
        return thread->CountersNow().ticks[static_cast<std::size_t>(CPollingThread::Timer::Schedule)];
    }

    // Whether the polls have run dry: nothing queued and nothing in flight.
    bool Idle()
    {
        const auto lock = app.LockModel();
        return app.m_pollQueue.IsEmpty() && app.m_settingQueue.IsEmpty() && !app.m_awaitingAnswer;
    }

    // The frames the meters received for a station, without block check.
    std::vector<std::string> Frames(int station) const
    {
        std::vector<std::string> frames;
        for (const metersim::FrameRecord& f : sim.frames())
            if (f.station == station)
                frames.push_back(f.frame.left(f.frame.size() - 2).toStdString());
        return frames;
    }

    int FrameCount(int station, std::string_view command) const
    {
        int count = 0;
        for (const std::string& frame : Frames(station))
            count += frame.find(command) != std::string::npos ? 1 : 0;
        return count;
    }

    // Every answer in the simulator's log that carried registers, each "#MG"
    // with the monitor set its station held then, as the "#MD" frames it
    // carried out before had made it.
    std::vector<AnsweredRegisters> Answers() const
    {
        std::map<int, std::vector<int>> monitorSets;
        std::vector<AnsweredRegisters> answers;
        for (const metersim::FrameRecord& f : sim.frames()) {
            std::vector<int>& set = monitorSets[f.station];
            // Carried out: answered, or its answer lost on the way back.
            if (f.frame.mid(3, 3) == "#MD" && (f.answer.contains("$MD") || f.fault == QLatin1String("lost-answer")))
                ApplyMonitorRegistration(set, f.frame.mid(6, f.frame.size() - 8));
            if (std::optional<AnsweredRegisters> answer = AnsweredRegisters::Of(f, set))
                answers.push_back(std::move(*answer));
        }
        return answers;
    }
    static void ApplyMonitorRegistration(std::vector<int>& set, const QByteArray& fields)
    {
        constexpr int kEntry = 6;  // "D" and five digits
        if (fields == "FFFFFF") {
            set.clear();
            return;
        }
        for (qsizetype at = 0; at + kEntry <= fields.size(); at += kEntry) {
            const int reg = fields.mid(at + 1, kEntry - 1).toInt();
            if (std::find(set.begin(), set.end(), reg) == set.end())
                set.push_back(reg);
        }
    }

    std::int32_t W(int station, int reg) const { return sim.readRegister(station, reg).value_or(0); }
    std::int32_t Dw(int station, int reg) const
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(W(station, reg))
                                         | static_cast<std::uint32_t>(W(station, reg + 1)) << 16);
    }

    // A moment of this process in the simulator's frame time, at most a
    // little early (the simulator's clock started just before simStarted).
    qint64 SimMs(std::chrono::steady_clock::time_point t) const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t - simStarted).count();
    }

    StationRecord Record(int station, int unit = 0)
    {
        const auto lock = app.LockModel();
        return app.m_stationTable.Record(station, unit);
    }

    QTemporaryDir folder;
    QString ptyLink;  // the pseudo-terminal's name, a link the simulator keeps
    metersim::MeterSimulator sim;
    // Just after the simulator's own monotonic clock started.
    std::chrono::steady_clock::time_point simStarted = std::chrono::steady_clock::now();
    std::unique_ptr<COrdovaApp> appHolder = std::make_unique<COrdovaApp>();
    COrdovaApp& app = *appHolder;
    CChannelLinks links{app};
    CPollingEngine engine{app, links};
    CViewRegistry registry;
    TimedRecorder recorder{app};
    std::unique_ptr<CPollingThread> thread;
};


// The meters of the demonstration plant, one of each model.
inline void AddDemoPlant(Line& line)
{
    line.AddMeter(1, metersim::Model::QZ6C);
    line.AddMeter(2, metersim::Model::QZ6D);
    line.AddMeter(3, metersim::Model::QZ9H);
    line.AddMeter(5, metersim::Model::QZ2E);
    line.AddMeter(6, metersim::Model::QZ3T);
    line.AddMeter(7, metersim::Model::QZ5P, "BCDE");
}

// Logging of every station at the given interval, with the logging view open.
inline void StartLogging(Line& line, TimedView& logView, int intervalSec)
{
    line.registry.Register(ViewRole::Log, &logView, ViewReport{{}, 1, 0});
    const auto lock = line.app.LockModel();
    line.app.m_logging = true;
    line.app.m_logViewOpen = true;
    line.app.m_logInterval = intervalSec;
}

// What the one-station monitor view does when Start is pressed.
inline void StartMonitor(Line& line, int station, int unit)
{
    OpenCommLinks(line.app, [](int) {});
    const auto lock = line.app.LockModel();
    line.app.m_monitorStation = station;
    line.app.m_monitorUnit = unit;
    line.app.m_monitorInterval = 5;
    line.app.m_monitoring = true;
}

// Logging every second with its view open, and the one-station monitor
// view started on the station.
inline void StartLoggingAndMonitor(Line& line, TimedView& logView, TimedView& monitor, int station)
{
    line.registry.Register(ViewRole::Monitor, &monitor, ViewReport{LoadResString(3006), 0, 0});
    StartLogging(line, logView, 1);
    StartMonitor(line, station, 0);
}

// Logging and the monitor stop; the hand-overs of the passes so far reach
// the views before the polling thread ends.
inline void StopPolling(Line& line)
{
    {
        const auto lock = line.app.LockModel();
        line.app.m_logging = false;
        line.app.m_monitoring = false;
    }
    line.Settle();
    line.Stop();
}

// The records of each logged unit ("station/unit"), and the failed ones.
inline std::map<QString, int> RecordsByUnit(const Line& line, int* failed = nullptr)
{
    std::map<QString, int> counts;
    for (const auto& call : line.recorder.Calls()) {
        ++counts[QStringLiteral("%1/%2").arg(call.station).arg(call.unit)];
        if (failed && call.error)
            ++*failed;
    }
    return counts;
}


// Keeps the records as the engine hands them over, safe to read from the test.
class SnapshotRecorder : public IRecordWriter
{
public:
    void WriteLogRecord(const LogRecordSnapshot& record) override
    {
        const auto now = std::chrono::steady_clock::now();
        const std::lock_guard lock(m_mutex);
        m_records.push_back(record);
        m_at.push_back(now);
    }
    // When each record was handed over, in the simulator's frame time (see
    // Line::SimMs): no answer that came later can be in it.
    std::vector<qint64> SimMs(const Line& line) const
    {
        const std::lock_guard lock(m_mutex);
        std::vector<qint64> at;
        for (const auto& t : m_at)
            at.push_back(line.SimMs(t));
        return at;
    }
    bool AutoSaveTick() override { return false; }
    std::vector<LogRecordSnapshot> Records() const
    {
        const std::lock_guard lock(m_mutex);
        return m_records;
    }
    int Count(int station, bool answered) const
    {
        const std::lock_guard lock(m_mutex);
        return static_cast<int>(std::count_if(m_records.begin(), m_records.end(), [&](const LogRecordSnapshot& r) {
            return r.station == station && r.pollFailed != answered;
        }));
    }

private:
    mutable std::mutex m_mutex;
    std::vector<LogRecordSnapshot> m_records;
    std::vector<std::chrono::steady_clock::time_point> m_at;
};

// Every value of the records is in an answer that the simulator's own log
// shows to a request that carries it: a value taken from another request's
// answer, or from bytes out of order, is in none of them. The values checked.
// With the times the records were handed over (recordSimMs, one a record),
// each value must be in an answer to a frame that the meter got after the
// last good record of its station and unit (and a pass's grace): a value
// one poll old, taken from an answer that came late, is in none of them. A
// poll that failed resumes at the step that failed, so the good record
// after it holds what the steps before gave then.
int CheckEveryValueAgainstTheAnswers(const Line& line, const std::vector<LogRecordSnapshot>& records,
                                     const std::vector<qint64>& recordSimMs = {});
