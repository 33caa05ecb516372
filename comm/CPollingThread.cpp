#include "comm/CPollingThread.h"

#include "comm/CPollingEngine.h"
#include "comm/CViewRegistry.h"
#include "model/COrdovaApp.h"

#include <algorithm>
#include <ctime>
#include <pthread.h>
#include <string>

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

void CPollingThread::Run()
{
    using Clock = std::chrono::steady_clock;
    const std::array<Clock::duration, kTimers> periods = {m_periods.receive, m_periods.schedule, m_periods.autoSave};
    const Clock::time_point start = Clock::now();
    std::array<Clock::time_point, kTimers> next{};
    for (int i = 0; i < kTimers; ++i)
        next[static_cast<std::size_t>(i)] = start + periods[static_cast<std::size_t>(i)];

    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        // The earliest tick; on a tie the receiver goes first, so that an
        // answer that just arrived is decoded in the same round.
        const auto earliest = std::min_element(next.begin(), next.end());
        const auto timer = static_cast<std::size_t>(earliest - next.begin());
        if (m_wake.wait_until(lock, *earliest, [this] { return m_stopping; }))
            break;
        lock.unlock();
        const Clock::time_point began = Clock::now();
        MultimediaTimerProc(static_cast<Timer>(timer));
        const Clock::time_point ended = Clock::now();
        lock.lock();
        ++m_counters.ticks[timer];
        next[timer] += periods[timer];
        // Ticks that came due while this one was handled are lost.
        for (std::size_t j = 0; j < next.size(); ++j) {
            while (next[j] > began && next[j] <= ended) {
                next[j] += periods[j];
                ++m_counters.lost[j];
            }
        }
    }
    m_counters.cpuSeconds = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

void CPollingThread::MultimediaTimerProc(Timer timer)
{
    if (m_bTimerBusy.exchange(true))
        return;
    switch (timer) {
    case Timer::Receive: Receive(); break;
    case Timer::Schedule: {
        std::vector<EngineNotice> notices;
        {
            auto lock = m_app.LockModel();
            m_engine.SetPassLock(&lock);
            m_engine.ScheduleRequests();
            m_engine.SetPassLock(nullptr);
            notices = m_engine.TakeNotices();
        }
        Deliver(std::move(notices));
        break;
    }
    case Timer::AutoSave: {
        const auto lock = m_app.LockModel();
        m_engine.AutoSaveTick();
        break;
    }
    }
    m_bTimerBusy = false;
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
    if (channel < 0)
        return;
    std::string bytes;
    const int result = m_engine.ReadLink(channel, bytes);
    const auto lock = m_app.LockModel();
    m_engine.TakeAnswerBytes(bytes, result);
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
