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

// The polling thread: the scheduler pass every 50 ms and the auto-save count
// every second on a steady clock, and the receiver whenever answer bytes
// come, all on one thread of its own. A tick that comes due while another is
// being handled is lost, not deferred, so one slow pass never makes the ticks
// pile up.
//
// Sleeping: the scheduler passes run every 50 ms only while frames wait (a
// request in flight, queued polls or requests); otherwise the thread sleeps
// until the next poll cycle falls due, or until another thread lets go of
// the model's lock (a view started, a request was queued), and the next pass
// runs then, never sooner than 50 ms after the last one. With a request in
// flight it sleeps on the link's descriptor, at most until the next tick,
// and reads as soon as bytes come. So an idle program wakes about once a
// second (the auto-save count), and an answer is read when it arrives, not
// at the next turn of a fast timer.
//
// Locking: a tick holds the model's lock for its pass (the pass lets go of it
// while a link connects) and lets it go before it hands the pass's log
// records to the recorder and its notices to the views; the receiver reads
// its link without the lock. A hand-over is
// blocking: the thread waits until the user-interface thread has run the
// views' handlers, which may lock the model themselves.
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
        std::chrono::milliseconds schedule{50};
        std::chrono::milliseconds autoSave{1000};
    };

    // What the ticks did, for measurements. A receive tick is one read of
    // the link after bytes came.
    struct Counters {
        std::array<long, kTimers> ticks{};
        std::array<long, kTimers> lost{};
        long wakeUps = 0;           // returns from a sleep, on the clock or on the link
        double cpuSeconds = 0;      // the thread's own CPU time, so far or until it stopped
        double tickCpuSeconds = 0;  // of that, inside the ticks (with MeasureTickCpu)
        int systemThreadId = 0;     // the thread's id in the system, for tracing tools
    };

    CPollingThread(COrdovaApp& app, CPollingEngine& engine, CViewRegistry* views);
    CPollingThread(COrdovaApp& app, CPollingEngine& engine, CViewRegistry* views, Periods periods);
    ~CPollingThread();
    CPollingThread(const CPollingThread&) = delete;
    CPollingThread& operator=(const CPollingThread&) = delete;

    void Start();
    void Stop();
    bool IsRunning() const;
    // Whether the thread waits for the user-interface thread to take a
    // hand-over.
    bool IsHandingOver() const;
    // Reads the thread's CPU clock around every tick (two system calls per
    // tick), so that the engine's own work shows apart from the waiting.
    // Set it before Start.
    void MeasureTickCpu(bool on) { m_measureTickCpu = on; }

    // One tick of a timer; returns at once while another tick is being
    // handled. The ticking thread calls it; a test may call it from its own.
    void MultimediaTimerProc(Timer timer);

    Counters CountersNow() const;

    // Another thread may have changed the model: the next pass runs as soon
    // as the period since the last one allows.
    void Wake();

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    // Sleeps until `until`, on the link when an answer is awaited; true when
    // bytes came on the link. Called and returns with m_mutex locked.
    bool SleepUntil(std::unique_lock<std::mutex>& lock, Clock::time_point until);
    void RunTick(std::unique_lock<std::mutex>& lock, Timer timer);
    void Schedule();
    void Receive();
    void Deliver(std::vector<EngineNotice> notices);
    // Another thread let go of the model, which it may have changed: the
    // thread is woken when the scheduler now has work before the planned
    // pass. Runs on that thread with the model still locked.
    void OnModelReleased();

    COrdovaApp& m_app;
    CPollingEngine& m_engine;
    CViewRegistry* m_views;
    const Periods m_periods;

    std::atomic<bool> m_bTimerBusy{false};
    // The link of the request in flight while its answer is incomplete, as
    // the last tick left it; -1: nothing to read.
    std::atomic<int> m_readChannel{-1};
    bool m_measureTickCpu = false;
    mutable std::mutex m_mutex;  // guards what follows
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_woken = false;
    // When the next scheduler pass is planned (steady clock, in its ticks).
    std::atomic<Clock::rep> m_plannedPass{Clock::time_point::max().time_since_epoch().count()};
    // Milliseconds until the scheduler has work, as the last pass left it
    // (see CPollingEngine::MillisecondsUntilDue); -1: none until woken.
    long m_scheduleDueMs = 0;
    // Logging runs: the auto-save period is counted here too (the main
    // frame counts it on its own clock), otherwise the thread need not wake for it.
    bool m_loggingRuns = false;
    std::shared_ptr<CViewRegistry::HandOver> m_pendingHandOver;
    Counters m_counters;
    std::thread m_thread;
    pthread_t m_nativeThread{};  // for reading the thread's CPU clock
};
