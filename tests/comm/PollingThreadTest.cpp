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
    QThread::msleep(100);
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.messages.empty());  // the abandoned hand-over reaches nobody
}

TEST_F(PollingThread, TheSecondTickCountsTheAutoSavePeriod)
{
    app.m_monitoring = false;
    recorder.autoSaveDue = true;
    g_bAutoSaveDue = false;
    CPollingThread thread(app, engine, &registry, CPollingThread::Periods{10ms, 50ms, 100ms});
    thread.Start();
    EXPECT_TRUE(WaitUntil([] { return g_bAutoSaveDue.load(); }));
    thread.Stop();
    EXPECT_GT(thread.CountersNow().ticks[static_cast<int>(CPollingThread::Timer::Receive)], 0);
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
