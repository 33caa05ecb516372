#include "app/ProgramParts.h"

#include "app/CBatchWorkbookWriter.h"
#include "app/CsvGraphWindow.h"
#include "app/DbGraphWindow.h"
#include "app/GraphCommands.h"
#include "app/LogViews.h"
#include "app/MonitorViews.h"
#include "app/SettingsViews.h"
#include "platform/CControlHost.h"
#include "platform/DialogResources.h"

void RegisterProgramParts(COrdovaApp& app)
{
    RegisterMonitorViews(app);
    RegisterGraphCommands();
    CBatchWorkbookWriter::Register();
    RegisterDatabaseGraphWindow();
    RegisterLogViews(app);
    RegisterCsvGraphWindow(app);
    RegisterSettingsViews(app);
    // The front panels and charts of the dialog templates come from their
    // control libraries, found by class id.
    RegisterCustomControlFactory(&CControlHost::CreateControl);
}
