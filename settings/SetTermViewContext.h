#pragma once

#include <QString>
#include <functional>

class COrdovaApp;
class CViewRegistry;

// What the terminal settings view needs of the program around it: the data
// model, the registry through which the polling engine hands it the values
// it read (none: the view is never told), and a note in the main frame's
// status bar.
struct SetTermViewContext
{
    COrdovaApp& app;
    CViewRegistry* registry = nullptr;
    std::function<void(const QString&)> showStatus;
};
