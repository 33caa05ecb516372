/*
 * Shows the error box that the settings dialogs share for a settings file that was not written.
 */
#include "config/CSettingsDialog.h"

#include "platform/CResources.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/MsgBoxTypes.h"


namespace {
constexpr int kFileNotWrittenString = 3650;
}

void CSettingsDialog::ReportFileNotWritten()
{
    AppMessageBox(LoadResString(kFileNotWrittenString), MB_OK | MB_ICONHAND);
}
