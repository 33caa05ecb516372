#include "platform/ProgramWindowGroup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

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
                StandAboveProgramWindows(widget);
        }
        return false;
    }
};

} // namespace

void StandAboveProgramWindows(QWidget* window)
{
    if (!window)
        return;
    QWindow* root = RootWindow();
    if (!root)
        return;
    window->winId();
    if (QWindow* handle = window->windowHandle())
        handle->setTransientParent(root);
}

void StandDialogsAboveProgramWindows()
{
    static QPointer<DialogWatch> watch;
    if (watch || !RootWindow())
        return;
    watch = new DialogWatch(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}
