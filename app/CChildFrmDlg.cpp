#include "app/CChildFrmDlg.h"

CChildFrmDlg::CChildFrmDlg(QWidget* parent)
    : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

CChildFrmDlg::~CChildFrmDlg()
{
    if (m_inSight) {
        m_inSight = false;
        emit inSightChanged(this, false);
    }
}

// Only the frame's own state counts: a main window minimised or hidden in
// the tray hides its children without hiding them for good.
void CChildFrmDlg::setVisible(bool visible)
{
    QMdiSubWindow::setVisible(visible);
    const bool inSight = !isHidden();
    if (inSight == m_inSight)
        return;
    m_inSight = inSight;
    emit inSightChanged(this, inSight);
}

void CChildFrmDlg::SetDialog(QWidget* dialog)
{
    // A dialog window would float on its own; inside the frame it is a child.
    if (dialog)
        dialog->setWindowFlags(Qt::Widget);
    setWidget(dialog);
    m_pDialog = dialog;
}
