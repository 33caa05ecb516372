#pragma once

#include <QMdiSubWindow>

// The MDI child frame of a view. Its caption is the one the view sets; it
// adds no document title. It deletes itself when closed and tells the main
// frame just before it goes, so that the Window menu drops its entry.
class CChildFrame : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);
    ~CChildFrame() override;

signals:
    // From the destructor: the frame and its view still exist.
    void frameDestroying(CChildFrame* frame);
};
