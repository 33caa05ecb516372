#pragma once

#include <QProgressDialog>

// The progress of a graph window's workbook save: from the chosen path until
// the workbook is written, a window-modal progress window of one step and the
// wait cursor tell the user that the save is under way.
class CSaveProgress
{
public:
    explicit CSaveProgress(QWidget* owner);
    ~CSaveProgress();
    CSaveProgress(const CSaveProgress&) = delete;
    CSaveProgress& operator=(const CSaveProgress&) = delete;

    // The workbook is written: the window closes and the cursor comes back.
    void Done();

private:
    QProgressDialog m_window;
    bool m_done = false;
};
