#pragma once

#include "comm/CViewRegistry.h"

class IEngineView;

// A view's hold on its role in the registry of the views that the polling
// engine notifies. The view takes the role once it is ready for notices and
// keeps it until it lets go or goes away itself, so that no notice reaches a
// view that is gone. Without a registry (a view made on its own, as tests
// do) the view is never notified and every call does nothing.
class CViewRegistration
{
public:
    CViewRegistration(ViewRole role, CViewRegistry* registry, IEngineView& view);
    ~CViewRegistration();
    CViewRegistration(const CViewRegistration&) = delete;
    CViewRegistration& operator=(const CViewRegistration&) = delete;

    // Takes the role, in the place of whatever view had it.
    void Register(ViewReport report);
    // A new report, while the view has the role.
    void UpdateReport(ViewReport report);
    // Lets go of the role, when the view still has it.
    void Unregister();

private:
    const ViewRole m_role;
    CViewRegistry* const m_registry;
    IEngineView& m_view;
};
