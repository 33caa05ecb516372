#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QScreen;
class QWidget;

// Keeps every window of the program on a screen that exists when the
// screens change (one is unplugged, or one is made smaller): each shown
// window that is neither minimised, maximised nor full screen goes whole
// onto a screen, title bar and its buttons included, as the window manager
// itself fits only the maximised ones. A window that is minimised or hidden
// meanwhile is placed when it comes back. The windows are placed once the
// screens have settled: a change arrives as several steps (size, then work
// area).
class CScreenChangeWatch : public QObject
{
    Q_OBJECT
public:
    // How long the screens, or a window that comes back, stay unchanged
    // before the windows are placed.
    static constexpr int kSettleMs = 200;

    // placed: what the program does once the windows have been placed.
    explicit CScreenChangeWatch(std::function<void()> placed = {}, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QScreen* screen);
    void ScreensChanged();
    // Places every shown window now, and the others when they come back.
    void KeepWindowsOnScreens();

    std::function<void()> m_placed;
    QTimer m_settle;
    // The windows out of sight at the last change.
    QList<QPointer<QWidget>> m_waiting;
};
