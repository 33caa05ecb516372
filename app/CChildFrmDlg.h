#pragma once

#include <QMdiSubWindow>
#include <QPointer>

// An MDI child frame that hosts one dialog window (the graph windows): the
// dialog fills the frame's client area at any size and goes with the frame.
class CChildFrmDlg : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit CChildFrmDlg(QWidget* parent = nullptr);

    // Hosts the dialog; the frame owns it from now on.
    void SetDialog(QWidget* dialog);

    ~CChildFrmDlg() override;

    // The hosted dialog, or none.
    QPointer<QWidget> m_pDialog;

signals:
    // From the destructor: the frame and its dialog still exist.
    void frameDestroying(CChildFrmDlg* frame);
};
