#include "config/CSettingsDialog.h"

#include <QKeyEvent>

void CSettingsDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CTemplateDialog::keyPressEvent(event);
}
