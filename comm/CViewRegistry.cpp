#include "comm/CViewRegistry.h"

#include "comm/IEngineView.h"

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
