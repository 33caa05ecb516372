#include "app/GraphCommands.h"

#include "app/CMainFrame.h"
#include "model/FrameExtensions.h"

void RegisterGraphCommands()
{
    // The program has one kind of frame, and it calls what is registered
    // with itself.
    RegisterFrameCommand(kGraphMenuCommand,
                         [](IMainFrame& frame) { MainFrameOf(frame).ShowGraphMenu(); });
}
