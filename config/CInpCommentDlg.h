#pragma once

#include "platform/CTemplateDialog.h"

#include <QString>

// Asks for the comment of one station; the title names the station. The
// edit takes what Terminal.ini reads back whole, and OK refuses a comment
// that the file's code page cannot hold.
class CInpCommentDlg : public CTemplateDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 357;
    static constexpr int kCommentEdit = 1381;

    explicit CInpCommentDlg(QWidget* parent = nullptr);

    QString m_comment;   // shown at first; the text as typed after OK
    int m_station = 0;

protected:
    void OnInitDialog() override;
    void OnOK() override;
};
