#include "app/GraphCommands.h"

#include "app/CMainFrame.h"
#include "model/FrameExtensions.h"

void RegisterGraphCommands()
{
    RegisterFrameCommand(kGraphMenuCommand,
                         [](IMainFrame& frame) { dynamic_cast<CMainFrame&>(frame).ShowGraphMenu(); });
}
