/*
 * Reads a panel's value back through its control's dispatch interface, and keeps the control
 * factory registered for the life of one scope object.
 */
#include "MonitorTestKit.h"

#include "platform/CVeltrameter1.h"
#include "platform/CControlHost.h"
#include "platform/DialogResources.h"

namespace {

constexpr int kDispIdValue = 1745027099;

} // namespace

QString PanelValue(const CVeltrameter1& panel)
{
    return CControlHost::DispatchGet(panel.GetControl(), kDispIdValue).toString();
}

ControlFactoryScope::ControlFactoryScope()
{
    RegisterCustomControlFactory(&CControlHost::CreateControl);
}

ControlFactoryScope::~ControlFactoryScope()
{
    ClearCustomControlFactories();
}
