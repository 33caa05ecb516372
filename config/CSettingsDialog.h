#pragma once

#include "platform/CTemplateDialog.h"

// A dialog that edits the settings files. Escape cancels it, as its Cancel
// button does: nothing is stored before OK.
class CSettingsDialog : public CTemplateDialog
{
    Q_OBJECT
public:
    using CTemplateDialog::CTemplateDialog;

protected:
    // Tells the user that the settings file could not be written; what was
    // confirmed stays in effect for this run.
    static void ReportFileNotWritten();
};
