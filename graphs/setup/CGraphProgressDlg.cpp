/*
 * Drives a progress bar one step per finished sheet and reports a cancel both as a flag and as a
 * signal.
 */
#include "graphs/setup/CGraphProgressDlg.h"

#include <QProgressBar>

CGraphProgressDlg::CGraphProgressDlg(QWidget* parent)
    : CTemplateDialog(kTemplate, parent)
{
    // A window without a caption: it only shows progress.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
}

QProgressBar* CGraphProgressDlg::Bar() const
{
    return Item<QProgressBar>(kProgressBar);
}

int CGraphProgressDlg::Position() const
{
    const QProgressBar* bar = Bar();
    return bar ? bar->value() : 0;
}

void CGraphProgressDlg::ResetProgress(int count)
{
    m_stepCount = count;
    m_cancelled = 0;
    if (QProgressBar* bar = Bar()) {
        // A count of 0 makes the range 0 to 0, which Qt draws as a busy indicator.
        bar->setRange(0, count);
        bar->setValue(0);
    }
}

void CGraphProgressDlg::AdvanceProgress()
{
    QProgressBar* bar = Bar();
    if (!bar)
        return;
    bar->setValue(bar->value() + 1);
    // With a count of 3 the third call reaches 3 and hides the window.
    if (bar->value() >= m_stepCount)
        hide();
}

void CGraphProgressDlg::OnCancel()
{
    m_cancelled = 1;
    emit CancelRequested();
    CTemplateDialog::OnCancel();
}
