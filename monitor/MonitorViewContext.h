#pragma once

#include <functional>

class COrdovaApp;
class CViewRegistry;

// What a monitor view needs of the program around it: the data model, the
// registry through which the polling engine notifies it (none: the view is
// never notified), and the writer of the view-state file that a resident
// program ended from the tray runs as its views close.
struct MonitorViewContext
{
    COrdovaApp& app;
    CViewRegistry* registry = nullptr;
    std::function<void()> saveViewState;
};
