/*
 * Keeps one slot per role under m_mutex and carries batches of notices from a posting thread to
 * the owner thread. Post() queues a HandOver and writes to the eventfd; the notifier then runs
 * DispatchPosted() in the owner's event loop, which calls the views and marks the batch finished,
 * so that a sender in Wait() goes on. Each HandOver guards its two flags with its own mutex, and
 * no view handler runs under either lock.
 */
#include "comm/CViewRegistry.h"

#include "comm/IEngineView.h"

#include <QSocketNotifier>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

std::size_t IndexOf(ViewRole role)
{
    return static_cast<std::size_t>(role);
}

}  // namespace

CViewRegistry::CViewRegistry(QObject* parent) : QObject(parent)
{
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0)
        return;
    m_wakeNotifier = new QSocketNotifier(m_wakeFd, QSocketNotifier::Read, this);
    connect(m_wakeNotifier, &QSocketNotifier::activated, this, [this] {
        // The read sets the eventfd counter back to zero; left unread, the descriptor would stay
        // readable and the notifier would keep firing. Three posts before this read give one
        // wake-up with a count of 3, which is enough because DispatchPosted() empties the queue.
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &count, sizeof count);
        DispatchPosted();
    });
}

CViewRegistry::~CViewRegistry()
{
    // Deleted here rather than later with the QObject children, so that the notifier never watches
    // a descriptor already closed.
    delete m_wakeNotifier;
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void CViewRegistry::Register(ViewRole role, IEngineView* view, ViewReport report)
{
    const std::lock_guard lock(m_mutex);
    m_slots[IndexOf(role)] = {view, std::move(report)};
}

void CViewRegistry::Unregister(ViewRole role, const IEngineView* view)
{
    const std::lock_guard lock(m_mutex);
    Slot& slot = m_slots[IndexOf(role)];
    if (slot.view == view)
        slot = {};
}

void CViewRegistry::UpdateReport(ViewRole role, const IEngineView* view, ViewReport report)
{
    const std::lock_guard lock(m_mutex);
    Slot& slot = m_slots[IndexOf(role)];
    // An empty slot would match a null view, hence the second test.
    if (slot.view == view && view)
        slot.report = std::move(report);
}

std::optional<ViewReport> CViewRegistry::ReportOf(ViewRole role) const
{
    const std::lock_guard lock(m_mutex);
    const Slot& slot = m_slots[IndexOf(role)];
    if (!slot.view)
        return std::nullopt;
    return slot.report;
}

IEngineView* CViewRegistry::ViewOf(ViewRole role) const
{
    const std::lock_guard lock(m_mutex);
    return m_slots[IndexOf(role)].view;
}

void CViewRegistry::Dispatch(const std::vector<EngineNotice>& notices)
{
    using Kind = EngineNotice::Kind;
    for (const EngineNotice& notice : notices) {
        // Looked up per notice: a handler may close a view.
        IEngineView* view = ViewOf(notice.role);
        if (!view)
            continue;
        switch (notice.kind) {
        case Kind::Message: view->OnEngineMessage(notice.message, notice.wParam); break;
        case Kind::ShowNewRecord: view->ShowNewRecord(static_cast<int>(notice.wParam)); break;
        case Kind::AppendRecord: view->AppendRecord(notice.text); break;
        case Kind::StoreItemValue: view->StoreItemValue(notice.unit, notice.item, notice.text); break;
        case Kind::StoreUnitKinds: view->StoreUnitKinds(static_cast<int>(notice.wParam), notice.unitKinds); break;
        }
    }
}

// --- Hand-overs from the polling thread -------------------------------------------------------
//
// The batch travels through a queue of our own, and the owner thread is
// woken through a file descriptor, so that every byte the two threads share
// is guarded by a lock that a thread checker sees.

void CViewRegistry::HandOver::Wait()
{
    std::unique_lock lock(m_mutex);
    // The flags are tested before sleeping, so a batch that was finished or abandoned before this
    // call does not block.
    m_done.wait(lock, [this] { return m_finished || m_abandoned; });
}

void CViewRegistry::HandOver::Abandon()
{
    {
        const std::lock_guard lock(m_mutex);
        m_abandoned = true;
    }
    m_done.notify_all();
}

std::shared_ptr<CViewRegistry::HandOver> CViewRegistry::Post(std::vector<EngineNotice> notices)
{
    auto handOver = std::make_shared<HandOver>(std::move(notices));
    {
        const std::lock_guard lock(m_mutex);
        m_posted.push_back(handOver);
    }
    const std::uint64_t one = 1;
    // The batch is queued before the write, so the owner finds it once woken. If the write fails,
    // it stays in the queue as abandoned and a later pass skips it.
    if (m_wakeFd < 0 || ::write(m_wakeFd, &one, sizeof one) != static_cast<ssize_t>(sizeof one))
        handOver->Abandon();  // nothing would ever wake the owner thread
    return handOver;
}

void CViewRegistry::DispatchPosted()
{
    for (;;) {
        std::shared_ptr<HandOver> handOver;
        {
            const std::lock_guard lock(m_mutex);
            if (m_posted.empty())
                return;
            handOver = std::move(m_posted.front());
            m_posted.pop_front();
        }
        {
            // Abandon() takes effect up to this check; after it the batch is dispatched in full,
            // though the sender's Wait() may already have returned.
            const std::lock_guard lock(handOver->m_mutex);
            if (handOver->m_abandoned)
                continue;
        }
        Dispatch(handOver->m_notices);
        {
            const std::lock_guard lock(handOver->m_mutex);
            handOver->m_finished = true;
        }
        handOver->m_done.notify_all();
    }
}
