#pragma once

#include "comm/CViewRegistry.h"
#include "comm/EngineNotice.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>

class COrdovaApp;
class CPollingEngine;

// The polling thread: three periodic ticks on a steady clock, the scheduler
// every 50 ms, the receiver every 10 ms and the auto-save count every
// second, all on one thread of its own. A tick that comes due while another
// is being handled is lost, not deferred, so one slow answer never makes
// the ticks pile up.
//
// Locking: a tick holds the model's lock for its pass and lets it go before
// it hands the pass's notices to the views; the receiver reads its link
// without the lock. A hand-over is blocking: the thread waits until the
// user-interface thread has run the views' handlers, which may lock the
// model themselves.
//
// Shut-down: Stop() stops the ticks, abandons a hand-over the thread is
// waiting for and returns once a running pass has ended, so the links and
// the database may close afterwards. It never deadlocks, also when called
// on the user-interface thread while the polling thread waits for it. Call
// it without the model locked (a running pass may be waiting for the lock),
// and stop the thread before the registry goes away.
class CPollingThread
{
public:
    enum class Timer : int { Receive = 0, Schedule = 1, AutoSave = 2 };
    static constexpr int kTimers = 3;

    struct Periods {
        std::chrono::milliseconds receive{10};
        std::chrono::milliseconds schedule{50};
        std::chrono::milliseconds autoSave{1000};
    };

    // What the ticks did, for measurements.
    struct Counters {
        std::array<long, kTimers> ticks{};
        std::array<long, kTimers> lost{};
        double cpuSeconds = 0;  // the thread's own CPU time, so far or until it stopped
    };

    CPollingThread(COrdovaApp& app, CPollingEngine& engine, CViewRegistry* views);
    CPollingThread(COrdovaApp& app, CPollingEngine& engine, CViewRegistry* views, Periods periods);
    ~CPollingThread();
    CPollingThread(const CPollingThread&) = delete;
    CPollingThread& operator=(const CPollingThread&) = delete;

    void Start();
    void Stop();
    bool IsRunning() const;

    // One tick of a timer; returns at once while another tick is being
    // handled. The ticking thread calls it; a test may call it from its own.
    void MultimediaTimerProc(Timer timer);

    Counters CountersNow() const;

private:
    void Run();
    void Receive();
    void Deliver(std::vector<EngineNotice> notices);

    COrdovaApp& m_app;
    CPollingEngine& m_engine;
    CViewRegistry* m_views;
    const Periods m_periods;

    std::atomic<bool> m_bTimerBusy{false};
    mutable std::mutex m_mutex;  // guards what follows
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::shared_ptr<CViewRegistry::HandOver> m_pendingHandOver;
    Counters m_counters;
    std::thread m_thread;
    pthread_t m_nativeThread{};  // for reading the thread's CPU clock
};
