#pragma once

#include "comm/EngineNotice.h"

#include <QObject>
#include <QString>
#include <array>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class IEngineView;
class QSocketNotifier;

// What a registered view tells the engine about itself, so that the polling
// thread never reads a view's own members.
struct ViewReport {
    QString windowText;  // the view's window text (the monitor views are told apart by it)
    int station = 0;     // logging view: the station it shows
    int unit = 0;        // logging view: the QZ5P unit it shows (0 the main unit)
};

// The open views that the polling engine notifies, one per role: each view
// registers itself while it is open and unregisters before it goes away.
// The registry lives on the thread that made it, the user-interface thread;
// registering, reporting and dispatching happen there, while the polling
// thread asks what is registered and posts its notices from its own thread.
class CViewRegistry : public QObject
{
    Q_OBJECT
public:
    explicit CViewRegistry(QObject* parent = nullptr);
    ~CViewRegistry() override;

    // The calling thread is the registry's own.
    bool IsOwnerThread() const { return std::this_thread::get_id() == m_ownerThread; }

    // Replaces whatever view had the role.
    void Register(ViewRole role, IEngineView* view, ViewReport report = {});
    // Only when that view still has the role.
    void Unregister(ViewRole role, const IEngineView* view);
    void UpdateReport(ViewRole role, const IEngineView* view, ViewReport report);

    // Safe from any thread; empty while no view has the role.
    std::optional<ViewReport> ReportOf(ViewRole role) const;
    bool IsRegistered(ViewRole role) const { return ReportOf(role).has_value(); }

    // Hands each notice, in order, to the view that has its role at that
    // moment; a notice for a role nobody has is dropped. Runs on the
    // registry's thread.
    void Dispatch(const std::vector<EngineNotice>& notices);

    // One batch of notices on its way from another thread: the sender waits
    // until it was dispatched, or gives up on it.
    class HandOver
    {
    public:
        explicit HandOver(std::vector<EngineNotice> notices) : m_notices(std::move(notices)) {}
        // Returns once the batch was dispatched or abandoned.
        void Wait();
        // Wakes the waiter; a batch not yet dispatched never will be.
        void Abandon();

    private:
        friend class CViewRegistry;
        const std::vector<EngineNotice> m_notices;
        std::mutex m_mutex;
        std::condition_variable m_done;
        bool m_finished = false;
        bool m_abandoned = false;
    };

    // From any thread: queues a batch for the registry's thread.
    std::shared_ptr<HandOver> Post(std::vector<EngineNotice> notices);

private:
    void DispatchPosted();

    struct Slot {
        IEngineView* view = nullptr;
        ViewReport report;
    };

    IEngineView* ViewOf(ViewRole role) const;

    mutable std::mutex m_mutex;  // innermost: nothing is called while it is held
    std::array<Slot, kViewRoles> m_slots;
    std::deque<std::shared_ptr<HandOver>> m_posted;
    const std::thread::id m_ownerThread = std::this_thread::get_id();
    // Wakes the owner thread's event loop when a batch was posted. A plain
    // file descriptor rather than a posted Qt event, so that nothing but the
    // queue above, under its lock, passes between the threads.
    int m_wakeFd = -1;
    QSocketNotifier* m_wakeNotifier = nullptr;
};
