#pragma once

#include <QPointer>
#include <QWidget>

// Disables a window while it waits on a dialog of its own (a question, a
// file dialog, a progress window) and gives it the front and its focus back
// when the dialog has gone.
//
// Qt hands the focus of a widget that is disabled on to the next widget of
// the main window; in the MDI frame that widget may lie in another view,
// which then comes forward over the window that asked. The focus therefore
// waits on the window's own MDI frame meanwhile.
class CBusyWindow
{
public:
    explicit CBusyWindow(QWidget* window);
    ~CBusyWindow();
    CBusyWindow(const CBusyWindow&) = delete;
    CBusyWindow& operator=(const CBusyWindow&) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

// Makes a window the one in front: its MDI frame the active one, its
// top-level window active, the focus on focus (or on the window).
void BringWindowToFront(QWidget* window, QWidget* focus = nullptr);
