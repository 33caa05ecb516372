#include "comm/CViewRegistry.h"

#include "comm/IEngineView.h"

#include <QMetaObject>

namespace {

std::size_t IndexOf(ViewRole role)
{
    return static_cast<std::size_t>(role);
}

}  // namespace

CViewRegistry::CViewRegistry(QObject* parent) : QObject(parent) {}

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
// The batch travels through a queue of our own and the posted call carries
// nothing, so that every byte the two threads share is guarded by a lock
// that a thread checker sees.

void CViewRegistry::HandOver::Wait()
{
    std::unique_lock lock(m_mutex);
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
    QMetaObject::invokeMethod(this, "DispatchPosted", Qt::QueuedConnection);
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
