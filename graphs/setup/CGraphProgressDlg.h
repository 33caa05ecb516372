#pragma once

#include "platform/CTemplateDialog.h"

class QProgressBar;

// The small window that shows the progress of a workbook export and offers
// "キャンセル". Its owner creates it on first use, resets it at the start of
// each export and advances it after each sheet; Cancel sets the flag that
// the export reads between sheets and hides the window.
class CGraphProgressDlg : public CTemplateDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 417;
    static constexpr int kProgressBar = 2627;

    explicit CGraphProgressDlg(QWidget* parent = nullptr);

    // count steps from 0; the flag is cleared.
    void ResetProgress(int count);
    // One step on; the window hides when the steps are done.
    void AdvanceProgress();
    int Position() const;

    int m_cancelled = 0;
    int m_stepCount = 0;

signals:
    void CancelRequested();

protected:
    void OnCancel() override;

private:
    QProgressBar* Bar() const;
};
