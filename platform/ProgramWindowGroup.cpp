#include "platform/ProgramWindowGroup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>

namespace {

// The root window of the display, as a window the toolkit can name as a
// transient parent: the toolkit then writes it as the window's
// WM_TRANSIENT_FOR itself, before each map. Made once, kept for the run.
QWindow* RootWindow()
{
    static QPointer<QWindow> root;
    if (root)
        return root;
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return nullptr;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return nullptr;
    root = QWindow::fromWinId(screen->root);
    return root;
}

// Marks the program's own windows apart from its dialogs.
constexpr auto kProgramWindowProperty = "ordovaProgramWindow";

void JoinProgramGroup(QWidget* window)
{
    QWindow* root = RootWindow();
    if (!root)
        return;
    window->winId();
    if (QWindow* handle = window->windowHandle())
        handle->setTransientParent(root);
}

// One of the program's own windows that stand above the main window (the
// graph menu, an alarm), not a dialog.
bool IsProgramWindow(const QWidget& window)
{
    return window.property(kProgramWindowProperty).toBool();
}

bool IsDialogInSight(const QWidget& window)
{
    return window.isWindow() && window.windowType() == Qt::Dialog && window.isVisible() && !window.isMinimized()
        && !IsProgramWindow(window);
}

// Gives each dialog window its place as it is shown: the toolkit writes the
// transient parent at the map that follows the show event.
class DialogWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->windowType() == Qt::Dialog)
                JoinProgramGroup(widget);
        }
        return false;
    }
};

} // namespace

void StandAboveProgramWindows(QWidget* window)
{
    if (!window)
        return;
    window->setProperty(kProgramWindowProperty, true);
    JoinProgramGroup(window);
}

void RaiseDialogsAboveProgramWindows()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (IsDialogInSight(*window))
            window->raise();
}

QList<QWidget*> DialogsInSight()
{
    QList<QWidget*> dialogs;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (IsDialogInSight(*window))
            dialogs << window;
    return dialogs;
}

QList<QRect> DialogFramesInSight()
{
    QList<QRect> frames;
    for (const QWidget* dialog : DialogsInSight())
        frames << dialog->frameGeometry();
    return frames;
}

QList<QRect> MainWindowHeadsInSight()
{
    QList<QRect> heads;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        const auto* main = qobject_cast<const QMainWindow*>(window);
        if (!main || !main->isVisible() || (main->windowState() & Qt::WindowMinimized))
            continue;
        const QRect frame = main->frameGeometry();
        int bottom = main->geometry().top() - 1;  // the title bar's last row
        if (const QWidget* bar = main->menuWidget(); bar && bar->isVisible())
            bottom = bar->mapToGlobal(QPoint(0, bar->height() - 1)).y();
        heads << QRect(QPoint(frame.left(), frame.top()), QPoint(frame.right(), std::max(frame.top(), bottom)));
    }
    return heads;
}

void StandDialogsAboveProgramWindows()
{
    static QPointer<DialogWatch> watch;
    if (watch || !RootWindow())
        return;
    watch = new DialogWatch(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}
