#pragma once

class QWidget;

// What the views and commands that plug into the main frame may ask of it.
// The frame lives in app/, above every subsystem; they reach it through
// this interface, so that none of them includes app/.
class IMainFrame
{
public:
    virtual ~IMainFrame() = default;

    // The frame's window: the parent of the dialogs a command opens.
    virtual QWidget* Window() = 0;
};
