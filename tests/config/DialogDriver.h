#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

// Drives the modal windows that a dialog opens from within a click: act runs
// on the window once it shows and must close it.
namespace DialogDriver {

inline constexpr int kPollMs = 5;

template <class T>
QTimer* WhenShown(std::function<void(T*)> act)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* popup = QApplication::activePopupWidget();
        T* found = qobject_cast<T*>(popup);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (!found && widget->isVisible() && qobject_cast<T*>(widget) && widget->isModal())
                found = qobject_cast<T*>(widget);
        if (!found)
            return;
        timer->stop();
        timer->deleteLater();
        act(found);
    });
    timer->start(kPollMs);
    return timer;
}

// The text of the message box that trigger shows, after closing it with its
// first button; empty when trigger shows none.
inline QString MessageOf(const std::function<void()>& trigger)
{
    QString text;
    bool shown = false;
    QTimer* watcher = WhenShown<QMessageBox>([&](QMessageBox* box) {
        shown = true;
        text = box->text();
        box->buttons().first()->click();
    });
    trigger();
    if (!shown)
        delete watcher;   // before it sees a later box
    return text;
}

// A left click on the check mark of a check box, or the middle of a button.
inline void Click(QAbstractButton* button)
{
    const QPoint where = button->inherits("QCheckBox") ? QPoint(6, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, where);
}

// Right-clicks widget and chooses the entry of commandText in the menu that opens.
inline void ChooseFromContextMenu(QWidget* widget, const QString& entryText)
{
    WhenShown<QMenu>([entryText](QMenu* menu) {
        for (QAction* action : menu->actions())
            if (action->text() == entryText) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        menu->close();
    });
    QTest::mousePress(widget, Qt::RightButton, {}, widget->rect().center());
    QTest::mouseRelease(widget, Qt::RightButton, {}, widget->rect().center());
}

} // namespace DialogDriver
