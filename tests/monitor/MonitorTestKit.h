#pragma once

#include "monitor/MonitorViewContext.h"
#include "support/MeterLine.h"

#include <QString>

class CVeltrameter1;

// The text a panel's control shows, read back from the control.
QString PanelValue(const CVeltrameter1& panel);

// Makes the front panels of the dialog templates from the control library
// for as long as it lives.
class ControlFactoryScope
{
public:
    ControlFactoryScope();
    ~ControlFactoryScope();
};

// Meters behind the meter simulator, with the program's polling engine and
// its thread, and the front panels of the templates, as the monitor views
// meet them.
class MeterRig : public MeterLine
{
public:
    MonitorViewContext Context() { return MonitorViewContext{app, &registry, {}}; }

    ControlFactoryScope factory;
};
