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

    void setVisible(bool visible) override;

    // The hosted dialog, or none.
    QPointer<QWidget> m_pDialog;

signals:
    // The frame was shown or hidden (a close or its dialog's own Close
    // button) or goes while shown; not when the main window hides it with
    // itself.
    void inSightChanged(CChildFrmDlg* frame, bool inSight);

private:
    bool m_inSight = false;
};
