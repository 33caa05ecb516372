#include "config/CInpCommentDlg.h"

#include "platform/CResources.h"
#include "platform/MsgBoxTypes.h"

#include <QLineEdit>

namespace {
constexpr int kStationTitleString = 1578;
constexpr int kCommentEdit = 1381;
}

CInpCommentDlg::CInpCommentDlg(QWidget* parent)
    : CTemplateDialog(kTemplate, parent)
{
}

void CInpCommentDlg::OnInitDialog()
{
    setWindowTitle(LoadResString(kStationTitleString) + QStringLiteral("%1").arg(m_station, 2, 10, QLatin1Char('0')));
    if (auto* edit = Item<QLineEdit>(kCommentEdit)) {
        edit->setMaxLength(kCommentLimit);
        edit->setText(m_comment);
        edit->setFocus();
    }
}

void CInpCommentDlg::OnOK()
{
    if (auto* edit = Item<QLineEdit>(kCommentEdit))
        m_comment = edit->text();
    EndDialog(IDOK);
}
