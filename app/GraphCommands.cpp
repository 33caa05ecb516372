#include "app/GraphCommands.h"

#include "app/CMainFrame.h"
#include "app/FrameExtensions.h"

void RegisterGraphCommands()
{
    RegisterFrameCommand(kGraphMenuCommand, [](CMainFrame& frame) { frame.ShowGraphMenu(); });
}
