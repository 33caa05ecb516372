/*
 * Builds the dialog from its template in the constructor, then sends each way of closing through
 * the virtual OnOK or OnCancel to EndDialog. OnInitDialog waits for the first show, when the
 * derived constructor has finished and its overrides can run. DoModal and Create refuse to show a
 * dialog without a template.
 */
#include "platform/CTemplateDialog.h"

#include "platform/DialogResources.h"
#include "platform/MsgBoxTypes.h"

#include <QAbstractButton>
#include <QEvent>

CTemplateDialog::CTemplateDialog(int templateId, QWidget* parent)
    : QDialog(parent)
    , m_templateId(templateId)
    , m_hasTemplate(CreateDialogControls(templateId, this))
{
    setFixedSize(size());
    if (auto* ok = Item<QAbstractButton>(IDOK))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = Item<QAbstractButton>(IDCANCEL))
        connect(cancel, &QAbstractButton::clicked, this, [this] { OnCancel(); });
}

void CTemplateDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Before OnInitDialog has run, a derived dialog has nothing to renew yet.
    if (event->type() == QEvent::LanguageChange && m_initialised)
        OnLanguageChange();
}

QWidget* CTemplateDialog::GetDlgItem(int id) const
{
    return ::GetDlgItem(this, id);
}

int CTemplateDialog::DoModal()
{
    if (!m_hasTemplate)
        return -1;
    return exec();
}

bool CTemplateDialog::Create()
{
    if (!m_hasTemplate)
        return false;
    show();
    return true;
}

void CTemplateDialog::EndDialog(int result)
{
    done(result);
}

void CTemplateDialog::OnOK()
{
    EndDialog(IDOK);
}

void CTemplateDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CTemplateDialog::showEvent(QShowEvent* event)
{
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CTemplateDialog::accept()
{
    // The base accept is not called: OnOK reaches done(), which ends the dialog without coming
    // back here.
    OnOK();
}

void CTemplateDialog::reject()
{
    OnCancel();
}
