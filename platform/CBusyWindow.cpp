/*
 * Disables a window for the lifetime of a CBusyWindow, then brings it to the front with its former
 * focus. The constructor moves the focus away before it disables the window, and only if the focus
 * was inside it. The destructor enables the window first, because a disabled widget cannot take
 * the focus.
 */
#include "platform/CBusyWindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

QMdiSubWindow* MdiFrameOf(QWidget* window)
{
    for (QWidget* w = window; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
            return frame;
    return nullptr;
}

bool Holds(const QWidget* window, const QWidget* widget)
{
    return widget && (widget == window || window->isAncestorOf(widget));
}

} // namespace

CBusyWindow::CBusyWindow(QWidget* window) : m_window(window)
{
    if (!window)
        return;
    QWidget* focus = QApplication::focusWidget();
    if (Holds(window, focus)) {
        m_focus = focus;
        if (QMdiSubWindow* frame = MdiFrameOf(window); frame && frame != window)
            frame->setFocus(Qt::OtherFocusReason);
        else
            focus->clearFocus();
    }
    window->setEnabled(false);
}

CBusyWindow::~CBusyWindow()
{
    // Null when no window was given or when it was destroyed during the wait.
    if (!m_window)
        return;
    m_window->setEnabled(true);
    BringWindowToFront(m_window, m_focus);
}

void BringWindowToFront(QWidget* window, QWidget* focus)
{
    if (!window || !window->isVisible())
        return;
    if (QMdiSubWindow* frame = MdiFrameOf(window); frame && frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
    QWidget* topLevel = window->window();
    topLevel->raise();
    topLevel->activateWindow();
    // A focus widget destroyed meanwhile arrives here as null, which Holds() rejects.
    if (Holds(window, focus) && focus->isEnabled() && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
}
