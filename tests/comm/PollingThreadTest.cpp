#include "PollingTestKit.h"

#include "comm/CPollingThread.h"
#include "model/CodeSpaces.h"
#include "model/WindowMessages.h"
#include "platform/CResources.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A view whose handler runs what the test gives it.
class CallbackView : public IEngineView
{
public:
    void OnEngineMessage(unsigned message, quintptr) override
    {
        messages.push_back(message);
        if (onMessage)
            onMessage();
    }

    std::vector<unsigned> messages;
    std::function<void()> onMessage;
};

class PollingThread : public ::testing::Test
{
protected:
    void SetUp() override
    {
        links.meter = &meter;
        engine.SetViews(&registry);
        engine.SetRecorder(&recorder);
        app.m_timeoutSec = 1;
        StationRecord& record = app.m_stationTable.Record(7, 0);
        record.registered = true;
        record.type = StationType::QZ6C;
        app.m_monitoring = true;
        app.m_monitorStation = 7;
        app.m_monitorInterval = 5;
        registry.Register(ViewRole::Monitor, &view, ViewReport{LoadResString(3006), 0, 0});
    }

    // Lets the user-interface thread run until the condition holds.
    template <class Condition>
    bool SpinUntil(Condition condition, std::chrono::milliseconds limit = 10s)
    {
        return RepeatUntil(condition, limit, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
    }

    // Waits without serving the user-interface thread's events.
    template <class Condition>
    bool WaitUntil(Condition condition, std::chrono::milliseconds limit = 10s)
    {
        return RepeatUntil(condition, limit, [] { QThread::msleep(5); });
    }

    std::unique_ptr<COrdovaApp> appHolder = std::make_unique<COrdovaApp>();
    COrdovaApp& app = *appHolder;
    TinyMeter meter;
    FakeLinks links;
    RecordingWriter recorder;
    CViewRegistry registry;
    CPollingEngine engine{app, links};
    CallbackView view;
};

}  // namespace

TEST_F(PollingThread, HandsNoticesToTheViewsOnTheirThreadWithTheModelUnlocked)
{
    CPollingThread thread(app, engine, &registry);
    QThread* handlerThread = nullptr;
    int connState = -1;
    long framesBefore = -1;
    long framesAfter = -1;
    view.onMessage = [&] {
        handlerThread = QThread::currentThread();
        const auto lock = app.LockModel();  // would deadlock if the pass still held it
        connState = app.m_stationTable.Record(7, 0).connState;
        framesBefore = engine.FramesSent();
        // The polling thread is inside its tick: another tick is lost.
        thread.MultimediaTimerProc(CPollingThread::Timer::Schedule);
        framesAfter = engine.FramesSent();
    };
    thread.Start();
    ASSERT_TRUE(SpinUntil([&] { return !view.messages.empty(); }));
    thread.Stop();
    EXPECT_EQ(view.messages.front(), WM_MONITOR_UPDATE);
    EXPECT_EQ(handlerThread, QThread::currentThread());
    EXPECT_EQ(connState, ConnState::Connected);
    EXPECT_EQ(framesAfter, framesBefore);
}

TEST_F(PollingThread, StopsWhileItWaitsForAHandOverThatIsNeverServed)
{
    CPollingThread thread(app, engine, &registry);
    thread.Start();
    // The poll ends and its notice waits for the user-interface thread, which
    // does not serve events here.
    ASSERT_TRUE(WaitUntil([&] {
        const auto lock = app.LockModel();
        return engine.FramesSent() >= 4 && app.m_pollQueue.IsEmpty();
    }));
    ASSERT_TRUE(WaitUntil([&] { return thread.IsHandingOver(); }));
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.messages.empty());  // the abandoned hand-over reaches nobody
}

// The auto-save period is counted while logging runs (the main frame counts
// it too, on its own clock).
TEST_F(PollingThread, TheSecondTickCountsTheAutoSavePeriodAndAnIdleThreadNeverReads)
{
    app.m_monitoring = false;
    app.m_logging = true;
    app.m_logInterval = 3600;
    // The hour's cycle began just now: no logging poll goes out while the
    // test runs, whenever in a second it starts.
    app.m_logCycleTime = SystemTime::Now();
    recorder.autoSaveDue = true;
    g_bAutoSaveDue = false;
    CPollingThread thread(app, engine, &registry, CPollingThread::Periods{50ms, 100ms});
    thread.Start();
    EXPECT_TRUE(WaitUntil([] { return g_bAutoSaveDue.load(); }));
    thread.Stop();
    // With nothing in flight the thread only sleeps between its ticks.
    EXPECT_EQ(thread.CountersNow().ticks[static_cast<int>(CPollingThread::Timer::Receive)], 0);
    g_bAutoSaveDue = false;
}

TEST_F(PollingThread, LetsGoOfTheModelWhileALinkConnects)
{
    app.m_netType = NetworkType::Ethernet;
    links.open.fill(false);
    std::atomic<bool> modelTaken{false};
    std::atomic<bool> sawFreeModel{false};
    std::thread other;
    links.whileOpening = [&] {
        if (other.joinable())
            return;
        other = std::thread([&] {
            const auto lock = app.LockModel();
            modelTaken = true;
        });
        sawFreeModel = WaitUntil([&] { return modelTaken.load(); });
    };
    CPollingThread thread(app, engine, &registry);
    thread.Start();
    EXPECT_TRUE(WaitUntil([&] { return modelTaken.load(); }));
    thread.Stop();
    other.join();
    EXPECT_TRUE(sawFreeModel);
}

namespace {

// Notes, for every record, whether the model's lock was free while it was
// written, and how many records there were when the logging view heard of
// its station.
class LockProbeWriter : public IRecordWriter
{
public:
    explicit LockProbeWriter(COrdovaApp& app) : m_model(app.LockModel().mutex()) {}

    void WriteLogRecord(const LogRecordSnapshot& record) override
    {
        const bool free = IsModelFree();
        const std::lock_guard lock(m_mutex);
        m_records.push_back(record);
        m_modelFreeWhenHandedOver.push_back(free);
    }
    void WaitForRoom() override
    {
        const bool free = IsModelFree();
        const std::lock_guard lock(m_mutex);
        m_modelFreeWhenWaitedFor.push_back(free);
    }
    bool AutoSaveTick() override { return false; }

    // From another thread, since the model's lock is recursive.
    bool IsModelFree() const
    {
        bool free = false;
        std::thread([&] {
            free = m_model->try_lock();
            if (free)
                m_model->unlock();
        }).join();
        return free;
    }

    std::vector<LogRecordSnapshot> Records() const
    {
        const std::lock_guard lock(m_mutex);
        return m_records;
    }
    std::vector<bool> ModelFreeWhenHandedOver() const
    {
        const std::lock_guard lock(m_mutex);
        return m_modelFreeWhenHandedOver;
    }
    std::vector<bool> ModelFreeWhenWaitedFor() const
    {
        const std::lock_guard lock(m_mutex);
        return m_modelFreeWhenWaitedFor;
    }

private:
    ModelMutex* m_model;
    mutable std::mutex m_mutex;
    std::vector<LogRecordSnapshot> m_records;
    std::vector<bool> m_modelFreeWhenHandedOver;
    std::vector<bool> m_modelFreeWhenWaitedFor;
};

}  // namespace

// The records reach the recorder under the pass's lock, so that logging
// stopped under the lock leaves none on the way; the recorder's backlog is
// waited for with the model free; both before the view hears of the pass.
TEST_F(PollingThread, HandsLogRecordsOverUnderTheModelsLockAndWaitsForTheRecorderWithItFree)
{
    LockProbeWriter writer(app);
    engine.SetRecorder(&writer);
    meter.registers[7][50] = 2000;  // the rate in JPY: 200.0
    CallbackView logView;
    std::size_t writtenWhenHeard = 0;
    logView.onMessage = [&] {
        if (writtenWhenHeard == 0)
            writtenWhenHeard = writer.Records().size();
    };
    registry.Register(ViewRole::Log, &logView, ViewReport{QStringLiteral("log"), 7, 0});
    {
        const auto lock = app.LockModel();
        app.m_monitoring = false;
        app.m_logging = true;
        app.m_logViewOpen = true;
        app.m_logInterval = 1;
        app.m_logCurrency = 3;
    }
    CPollingThread thread(app, engine, &registry);
    thread.Start();
    ASSERT_TRUE(SpinUntil([&] { return !logView.messages.empty(); }));
    thread.Stop();

    const std::vector<LogRecordSnapshot> records = writer.Records();
    ASSERT_FALSE(records.empty());
    for (const bool free : writer.ModelFreeWhenHandedOver())
        EXPECT_FALSE(free);
    ASSERT_FALSE(writer.ModelFreeWhenWaitedFor().empty());
    for (const bool free : writer.ModelFreeWhenWaitedFor())
        EXPECT_TRUE(free);
    EXPECT_GE(writtenWhenHeard, 1u);
    const LogRecordSnapshot& record = records.front();
    EXPECT_EQ(record.station, 7);
    EXPECT_EQ(record.unit, 0);
    EXPECT_EQ(record.stationType, StationType::QZ6C);
    EXPECT_FALSE(record.pollFailed);
    EXPECT_EQ(record.logIntervalSec, 1);
    EXPECT_EQ(record.currency, 3);
    EXPECT_DOUBLE_EQ(record.stationRecord.rate[0], 200.0);
    EXPECT_EQ(record.unitRecord.connState, ConnState::Connected);
    EXPECT_FALSE(record.time.IsZero());
}
