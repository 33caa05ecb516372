#include "config/CSettingsDialog.h"

#include "platform/CResources.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/MsgBoxTypes.h"

#include <QKeyEvent>

namespace {
constexpr int kFileNotWrittenString = 3650;
}

void CSettingsDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CTemplateDialog::keyPressEvent(event);
}

void CSettingsDialog::ReportFileNotWritten()
{
    AppMessageBox(LoadResString(kFileNotWrittenString), MB_OK | MB_ICONHAND);
}
