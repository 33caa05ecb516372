/*
 * Runs single, non-waiting passes of Qt's event loop for busy code, optionally with a temporary
 * application-wide filter that notes Enter and Escape.
 */
#include "platform/MessagePump.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// Watches, application-wide, the key presses that the pump delivers.
class KeyWatcher : public QObject
{
public:
    int key = kPumpNoKey;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Return:
            // Return is the main key, Enter the one on the keypad.
            case Qt::Key_Enter:
                key = kPumpEnter;
                break;
            case Qt::Key_Escape:
                key = kPumpEscape;
                break;
            default:
                break;
            }
        }
        // The base class returns false, so the key still reaches its widget.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int PumpPendingMessages()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return kPumpNoKey;
    KeyWatcher watcher;
    // Installed for this pass only, since the watcher lives on the stack.
    application->installEventFilter(&watcher);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    application->removeEventFilter(&watcher);
    return watcher.key;
}

void PumpOneMessage()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}
