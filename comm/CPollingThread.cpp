#include "comm/CPollingThread.h"

#include "comm/CPollingEngine.h"
#include "comm/CViewRegistry.h"
#include "comm/IRecordWriter.h"
#include "model/COrdovaApp.h"

#include <algorithm>
#include <ctime>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace {

// The CPU time on the clock given, in seconds; 0 when it cannot be read.
double CpuSeconds(clockid_t clock)
{
    timespec t{};
    if (clock_gettime(clock, &t) != 0)
        return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

CPollingThread::CPollingThread(COrdovaApp& app, CPollingEngine& engine, CViewRegistry* views)
    : CPollingThread(app, engine, views, Periods{})
{
}

CPollingThread::CPollingThread(COrdovaApp& app, CPollingEngine& engine, CViewRegistry* views, Periods periods)
    : m_app(app), m_engine(engine), m_views(views), m_periods(periods)
{
}

CPollingThread::~CPollingThread()
{
    Stop();
}

void CPollingThread::Start()
{
    const std::lock_guard lock(m_mutex);
    if (m_thread.joinable())
        return;
    m_stopping = false;
    m_thread = std::thread([this] { Run(); });
    m_nativeThread = m_thread.native_handle();
}

void CPollingThread::Stop()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            return;
        m_stopping = true;
        if (m_pendingHandOver)
            m_pendingHandOver->Abandon();
    }
    m_wake.notify_all();
    if (m_thread.get_id() == std::this_thread::get_id())
        return;  // a handler on the polling thread itself: the loop ends after this tick
    m_thread.join();
}

bool CPollingThread::IsRunning() const
{
    const std::lock_guard lock(m_mutex);
    return m_thread.joinable() && !m_stopping;
}

CPollingThread::Counters CPollingThread::CountersNow() const
{
    const std::lock_guard lock(m_mutex);
    Counters counters = m_counters;
    clockid_t clock{};
    if (m_thread.joinable() && !m_stopping && pthread_getcpuclockid(m_nativeThread, &clock) == 0)
        counters.cpuSeconds = CpuSeconds(clock);
    return counters;
}

bool CPollingThread::IsHandingOver() const
{
    const std::lock_guard lock(m_mutex);
    return m_pendingHandOver != nullptr;
}

void CPollingThread::Run()
{
    pthread_setname_np(pthread_self(), "ordova-poll");
    {
        const auto model = m_app.LockModel();
        m_app.SetModelReleaseListener([this] { OnModelReleased(); });
    }
    const Clock::time_point start = Clock::now();
    constexpr auto kSchedule = static_cast<std::size_t>(Timer::Schedule);
    std::array<Clock::time_point, kTimers> next{};
    next[kSchedule] = start + m_periods.schedule;
    next[static_cast<std::size_t>(Timer::AutoSave)] = start + m_periods.autoSave;
    next[static_cast<std::size_t>(Timer::Receive)] = Clock::time_point::max();  // runs on bytes, not on the clock
    Clock::time_point lastPass = start;

    std::unique_lock lock(m_mutex);
    m_counters.systemThreadId = static_cast<int>(gettid());
    while (!m_stopping) {
        if (m_woken) {
            // What another thread changed is looked at by the next pass, one
            // period after the last at the soonest, so the passes keep their pace.
            m_woken = false;
            next[kSchedule] = std::min(next[kSchedule], std::max(Clock::now(), lastPass + m_periods.schedule));
        }
        m_plannedPass = next[kSchedule].time_since_epoch().count();
        const auto earliest = std::min_element(next.begin(), next.end());
        const auto timer = static_cast<Timer>(earliest - next.begin());
        if (Clock::now() < *earliest) {
            const bool bytesCame = SleepUntil(lock, *earliest);
            if (m_stopping)
                break;
            if (bytesCame)
                RunTick(lock, Timer::Receive);
            continue;  // the clock is looked at again
        }
        const Clock::time_point began = Clock::now();
        RunTick(lock, timer);
        const Clock::time_point ended = Clock::now();
        const auto periodOf = [this](std::size_t t) -> Clock::duration {
            return t == kSchedule ? Clock::duration(m_periods.schedule) : Clock::duration(m_periods.autoSave);
        };
        const auto index = static_cast<std::size_t>(timer);
        next[index] += periodOf(index);
        // Ticks that came due while this one was handled are lost.
        for (const Timer t : {Timer::Schedule, Timer::AutoSave}) {
            const auto j = static_cast<std::size_t>(t);
            while (next[j] != Clock::time_point::max() && next[j] > began && next[j] <= ended) {
                next[j] += periodOf(j);
                ++m_counters.lost[j];
            }
        }
        constexpr auto kAutoSave = static_cast<std::size_t>(Timer::AutoSave);
        if (!m_loggingRuns)
            next[kAutoSave] = Clock::time_point::max();
        else if (next[kAutoSave] == Clock::time_point::max())
            next[kAutoSave] = ended + m_periods.autoSave;
        if (timer == Timer::Schedule) {
            lastPass = began;
            // With no frame waiting the next pass waits for the next cycle.
            if (m_scheduleDueMs < 0)
                next[kSchedule] = Clock::time_point::max();
            else if (m_scheduleDueMs > 0)
                next[kSchedule] = std::max(next[kSchedule], ended + std::chrono::milliseconds(m_scheduleDueMs));
        }
    }
    m_counters.cpuSeconds = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    lock.unlock();
    const auto model = m_app.LockModel();
    m_app.ClearModelReleaseListener();
}

void CPollingThread::OnModelReleased()
{
    const std::optional<long> dueMs = m_engine.MillisecondsUntilDue();
    if (!dueMs)
        return;
    // A plan in the past is one the thread is working on: the pass under
    // way may have read the model before this change.
    const Clock::time_point now = Clock::now();
    const Clock::time_point planned{Clock::duration(m_plannedPass.load())};
    if (planned <= now || now + std::chrono::milliseconds(*dueMs) < planned)
        Wake();
}

void CPollingThread::Wake()
{
    {
        const std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_wake.notify_all();
}

bool CPollingThread::SleepUntil(std::unique_lock<std::mutex>& lock, Clock::time_point until)
{
    const int channel = m_readChannel.load();
    if (channel < 0) {
        const auto stopOrWake = [this] { return m_stopping || m_woken; };
        if (until == Clock::time_point::max())
            m_wake.wait(lock, stopOrWake);  // nothing due until woken
        else
            m_wake.wait_until(lock, until, stopOrWake);
        ++m_counters.wakeUps;
        return false;
    }
    // An answer is on its way: sleep on the link, so that its bytes are read
    // as they come. Stop() waits for this at most until the next tick.
    // The link is looked at again at least this often.
    constexpr std::chrono::milliseconds kLongestLinkWait{1000};
    const Clock::time_point wakeAt = std::min(until, Clock::now() + kLongestLinkWait);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(wakeAt - Clock::now()).count();
    lock.unlock();
    const bool bytesCame = m_engine.WaitForLink(channel, static_cast<std::uint32_t>(std::max<long long>(left, 0)));
    lock.lock();
    ++m_counters.wakeUps;
    return bytesCame;
}

// Runs one tick with m_mutex unlocked, and counts it.
void CPollingThread::RunTick(std::unique_lock<std::mutex>& lock, Timer timer)
{
    lock.unlock();
    const double cpuBefore = m_measureTickCpu ? CpuSeconds(CLOCK_THREAD_CPUTIME_ID) : 0;
    MultimediaTimerProc(timer);
    const double cpuAfter = m_measureTickCpu ? CpuSeconds(CLOCK_THREAD_CPUTIME_ID) : 0;
    lock.lock();
    ++m_counters.ticks[static_cast<std::size_t>(timer)];
    m_counters.tickCpuSeconds += cpuAfter - cpuBefore;
}

void CPollingThread::MultimediaTimerProc(Timer timer)
{
    if (m_bTimerBusy.exchange(true))
        return;
    switch (timer) {
    case Timer::Receive: Receive(); break;
    case Timer::Schedule: Schedule(); break;
    case Timer::AutoSave: m_engine.AutoSaveTick(); break;  // counts only: no model, no lock
    }
    m_bTimerBusy = false;
}

// The pass runs under the model's lock and hands its log records to the
// recorder before it lets the lock go, so that whoever stops logging under
// the lock knows every record made so far is with the recorder. The
// recorder only queues them; its backlog and the views are waited for once
// the lock is let go.
void CPollingThread::Schedule()
{
    std::vector<EngineNotice> notices;
    long dueMs = 0;
    bool logging = false;
    {
        auto lock = m_app.LockModel();
        m_engine.SetPassLock(&lock);
        m_engine.ScheduleRequests();
        m_engine.SetPassLock(nullptr);
        m_engine.WriteRecords(m_engine.TakeRecords());
        notices = m_engine.TakeNotices();
        m_readChannel = m_engine.ChannelToRead();
        dueMs = m_engine.MillisecondsUntilDue().value_or(-1);
        logging = m_app.m_logging;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_scheduleDueMs = dueMs;
        m_loggingRuns = logging;
    }
    m_engine.WaitForRecorder();
    Deliver(std::move(notices));
}

// A slow answer may keep the reader waiting for its bytes; the model stays
// free for the user-interface thread meanwhile.
void CPollingThread::Receive()
{
    int channel = -1;
    {
        const auto lock = m_app.LockModel();
        channel = m_engine.ChannelToRead();
    }
    if (channel >= 0) {
        std::string bytes;
        const int result = m_engine.ReadLink(channel, bytes);
        const auto lock = m_app.LockModel();
        m_engine.TakeAnswerBytes(bytes, result);
        channel = m_engine.ChannelToRead();
    }
    m_readChannel = channel;
}

void CPollingThread::Deliver(std::vector<EngineNotice> notices)
{
    if (notices.empty() || !m_views)
        return;
    if (m_views->IsOwnerThread()) {
        m_views->Dispatch(notices);
        return;
    }
    std::shared_ptr<CViewRegistry::HandOver> handOver;
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        handOver = m_views->Post(std::move(notices));
        m_pendingHandOver = handOver;
    }
    handOver->Wait();
    const std::lock_guard lock(m_mutex);
    m_pendingHandOver.reset();
}
