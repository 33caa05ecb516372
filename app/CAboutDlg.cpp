/*
 * Fills the dialog's controls: the icon scaled to its label's size, the version from a constant,
 * the notice from a string resource.
 */
#include "app/CAboutDlg.h"

#include "app/AppIcon.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"

#include <QLabel>

void CAboutDlg::OnInitDialog()
{
    setWindowIcon(AppIcon());
    if (auto* icon = Item<QLabel>(kIconControl))
        icon->setPixmap(AppIcon().pixmap(icon->size()));
    SetDlgItemText(this, kVersionControl, QLatin1String(kVersionText));
    SetDlgItemString(this, kNoticeControl, kNoticeString);
}
