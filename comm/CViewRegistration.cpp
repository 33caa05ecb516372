/*
 * Passes every call on with the same role and view, so the registry can tell this holder from a
 * later one and the destructor leaves a successor's slot alone.
 */
#include "comm/CViewRegistration.h"

CViewRegistration::CViewRegistration(ViewRole role, CViewRegistry* registry, IEngineView& view)
    : m_role(role), m_registry(registry), m_view(view)
{
}

CViewRegistration::~CViewRegistration()
{
    Unregister();
}

void CViewRegistration::Register(ViewReport report)
{
    if (m_registry)
        m_registry->Register(m_role, &m_view, std::move(report));
}

void CViewRegistration::UpdateReport(ViewReport report)
{
    if (m_registry)
        m_registry->UpdateReport(m_role, &m_view, std::move(report));
}

void CViewRegistration::Unregister()
{
    if (m_registry)
        m_registry->Unregister(m_role, &m_view);
}
