#pragma once

#include "platform/CTemplateDialog.h"

// A settings dialog that closes only by its buttons or its close box: an
// Escape pressed by habit must not throw away what was set.
class CSettingsDialog : public CTemplateDialog
{
    Q_OBJECT
public:
    using CTemplateDialog::CTemplateDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;

    // Tells the user that the settings file could not be written; what was
    // confirmed stays in effect for this run.
    static void ReportFileNotWritten();
};
