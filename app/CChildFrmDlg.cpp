#include "app/CChildFrmDlg.h"

CChildFrmDlg::CChildFrmDlg(QWidget* parent)
    : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

CChildFrmDlg::~CChildFrmDlg()
{
    emit frameDestroying(this);
}

void CChildFrmDlg::SetDialog(QWidget* dialog)
{
    // A dialog window would float on its own; inside the frame it is a child.
    if (dialog)
        dialog->setWindowFlags(Qt::Widget);
    setWidget(dialog);
    m_pDialog = dialog;
}
