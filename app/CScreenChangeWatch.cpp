/*
 * Screen signals restart one timer, and its time-out sweeps the top-level windows: those in sight
 * are placed at once unless maximised or full screen, the others are listed with this object as
 * their event filter. The filter takes a window off the list once it is in sight again and places
 * it after a further delay. Both paths end in the caller's callback, which can therefore run
 * several times for one change.
 */
#include "app/CScreenChangeWatch.h"

#include "app/FramePlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

constexpr Qt::WindowStates kPlacedByWindowManager = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// The windows the window manager frames and the user places; menus, tips
// and the splash picture go by themselves.
bool IsPlacedByUser(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

bool IsInSight(const QWidget& window)
{
    return window.isVisible() && !(window.windowState() & Qt::WindowMinimized);
}

void KeepInSightOnScreens(QWidget* window)
{
    if (window && IsInSight(*window) && !(window->windowState() & kPlacedByWindowManager))
        KeepFrameOnScreens(*window);
}

} // namespace

CScreenChangeWatch::CScreenChangeWatch(std::function<void()> placed, QObject* parent)
    : QObject(parent), m_placed(std::move(placed))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &CScreenChangeWatch::KeepWindowsOnScreens);
    for (QScreen* screen : QGuiApplication::screens())
        Watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        Watch(screen);
        ScreensChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &CScreenChangeWatch::ScreensChanged);
}

void CScreenChangeWatch::Watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &CScreenChangeWatch::ScreensChanged);
    connect(screen, &QScreen::availableGeometryChanged, this, &CScreenChangeWatch::ScreensChanged);
}

void CScreenChangeWatch::ScreensChanged()
{
    // Starting a running timer begins its interval anew: signals at 0, 50 and 120 ms give one
    // sweep, at about 320 ms.
    m_settle.start();
}

void CScreenChangeWatch::KeepWindowsOnScreens()
{
    // The pointers of windows deleted since the last sweep have turned null.
    m_waiting.removeAll(nullptr);
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!IsPlacedByUser(*window) || !window->testAttribute(Qt::WA_WState_Created))
            continue;
        if (IsInSight(*window)) {
            KeepInSightOnScreens(window);
        } else if (!m_waiting.contains(window)) {
            // A window still listed from an earlier change is not added twice.
            m_waiting << window;
            window->installEventFilter(this);
        }
    }
    if (m_placed)
        m_placed();
}

// A window back from the task bar or shown again goes where the window
// manager maps it, which may be where it was before the change.
bool CScreenChangeWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::WindowStateChange)
        return false;
    auto* window = static_cast<QWidget*>(watched);
    // A window shown minimised stays listed, its filter in place for the next event.
    if (!IsInSight(*window))
        return false;
    window->removeEventFilter(this);
    m_waiting.removeAll(window);
    // The window may be deleted during the delay; the pointer is then null, which
    // KeepInSightOnScreens accepts.
    QTimer::singleShot(kSettleMs, this, [this, window = QPointer<QWidget>(window)] {
        KeepInSightOnScreens(window);
        if (m_placed)
            m_placed();
    });
    return false;
}
