#pragma once

#include <functional>
#include <mutex>
#include <thread>

// The model's lock: recursive, and able to tell one listener (the polling
// thread, which sleeps while nothing is due) whenever another thread lets
// it go, so that the listener looks at what that thread may have changed:
// a view started, a request queued, a flag set.
class ModelMutex
{
public:
    void lock()
    {
        m_mutex.lock();
        ++m_depth;
    }
    bool try_lock()
    {
        if (!m_mutex.try_lock())
            return false;
        ++m_depth;
        return true;
    }
    void unlock()
    {
        // Told while the lock is still held, so the listener cannot go away
        // meanwhile; it must not take the lock itself.
        if (--m_depth == 0 && m_listener && std::this_thread::get_id() != m_listenerThread)
            m_listener();
        m_mutex.unlock();
    }

    // Call both with the lock held. The listener's own thread is not told of
    // its own releases.
    void SetReleaseListener(std::function<void()> listener)
    {
        m_listener = std::move(listener);
        m_listenerThread = std::this_thread::get_id();
    }
    void ClearReleaseListener()
    {
        m_listener = nullptr;
        m_listenerThread = std::thread::id();
    }

private:
    std::recursive_mutex m_mutex;
    int m_depth = 0;  // guarded by m_mutex
    std::function<void()> m_listener;
    std::thread::id m_listenerThread;
};
