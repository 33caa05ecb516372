/*
 * Hands work from calling threads to the thread the object lives on, through a locked queue and a
 * queued call to drain. Tickets are counted in posting order and work finishes in that order, so a
 * caller waits until the finished count reaches its own ticket. Calling run on the queue's own
 * thread would block the drain it waits for.
 */
#include "tools/metersim/WorkQueue.h"

namespace metersim {

void WorkQueue::run(std::function<void()> work)
{
    std::unique_lock lock(m_mutex);
    m_pending.push_back(std::move(work));
    const quint64 ticket = ++m_posted;
    lock.unlock();
    QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
    lock.lock();
    m_done.wait(lock, [&] { return m_finished >= ticket; });
}

void WorkQueue::requestQuit()
{
    QMetaObject::invokeMethod(this, "quitLoop", Qt::QueuedConnection);
    std::lock_guard lock(m_mutex);
    m_quitRequested = true;
    m_done.notify_all();
}

void WorkQueue::waitForQuitRequest()
{
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_quitRequested; });
}

void WorkQueue::quitLoop()
{
    emit quitRequested();
}

void WorkQueue::drain()
{
    std::unique_lock lock(m_mutex);
    while (!m_pending.empty()) {
        std::function<void()> work = std::move(m_pending.front());
        m_pending.pop_front();
        // Unlocked while work runs, so other threads can post meanwhile; this loop picks their
        // work up too, and their own drain calls may find nothing left.
        lock.unlock();
        work();
        lock.lock();
        ++m_finished;
        m_done.notify_all();
    }
}

} // namespace metersim
