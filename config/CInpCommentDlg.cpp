/*
 * Edits one station's comment: the caller sets m_station and m_comment before DoModal, and OnOK
 * replaces m_comment only with text that TerminalIniHolds accepts.
 */
#include "config/CInpCommentDlg.h"

#include "config/TerminalIniText.h"
#include "platform/CCodePageLimitValidator.h"
#include "platform/CResources.h"
#include "platform/CodePage.h"
#include "platform/LocalizedMessageBox.h"

#include <QLineEdit>

namespace {
constexpr int kStationTitleString = 1578;
}

CInpCommentDlg::CInpCommentDlg(QWidget* parent)
    : CTemplateDialog(kTemplate, parent)
{
}

void CInpCommentDlg::OnInitDialog()
{
    // Pads the number to two digits, so station 7 reads "07".
    setWindowTitle(LoadResString(kStationTitleString) + QStringLiteral("%1").arg(m_station, 2, 10, QLatin1Char('0')));
    if (auto* edit = Item<QLineEdit>(kCommentEdit)) {
        LimitEditBytes(edit, kTerminalIniTextBytes, kSystemCodePage);
        SetLimitedEditText(edit, m_comment);
        edit->setFocus();
    }
}

void CInpCommentDlg::OnOK()
{
    auto* edit = Item<QLineEdit>(kCommentEdit);
    const QString comment = edit ? edit->text() : m_comment;
    if (!TerminalIniHolds(comment)) {
        LocalizedMessageBox(MB_OK | MB_ICONEXCLAMATION, UnwritableTextMessage(comment));
        if (edit)
            edit->setFocus();
        // Without EndDialog the dialog stays open with the typed text, and m_comment keeps its
        // former value.
        return;
    }
    m_comment = comment;
    EndDialog(IDOK);
}
