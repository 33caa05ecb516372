#pragma once

#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace metersim {

// Runs work on the thread this object lives on and waits for it. The
// hand-over goes through a standard mutex, so that thread checkers see it.
class WorkQueue : public QObject {
    Q_OBJECT
public:
    // Blocks until work has run on the queue's thread.
    void run(std::function<void()> work);
    // From another thread: ends the thread's event loop soon; join the
    // thread to know it has.
    void requestQuit();
    // On the queue's thread once its event loop has ended: waits until
    // requestQuit has returned. Qt wakes a thread's event dispatcher only
    // after the call is queued, and the dispatcher dies with the thread, so
    // the thread must not end before the waking is done.
    void waitForQuitRequest();

signals:
    // Asks the thread's event loop to end once the current work is done.
    void quitRequested();

private slots:
    void drain();
    void quitLoop();

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::deque<std::function<void()>> m_pending;
    quint64 m_posted = 0;
    quint64 m_finished = 0;
    bool m_quitRequested = false;
};

} // namespace metersim
