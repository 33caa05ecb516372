#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

#include <xcb/xcb.h>

// What the window manager of the display says of the program's windows, read
// from the X server over the toolkit's own connection: the stacking order it
// keeps, whether it has minimised a window, where it put a window's frame.
// The toolkit's own idea of these may lag behind or be its own guess.
class WindowManagerView
{
public:
    WindowManagerView();

    bool IsValid() const { return m_connection != nullptr; }

    // The managed windows, bottom first (_NET_CLIENT_LIST_STACKING).
    QList<xcb_window_t> Stacking() const;
    // The window the window manager made active (_NET_ACTIVE_WINDOW).
    bool IsActive(const QWidget& window) const;
    // Both windows are managed and upper stands above lower.
    bool IsAbove(const QWidget& upper, const QWidget& lower) const;
    // Mapped and not minimised (no _NET_WM_STATE_HIDDEN, not iconic).
    bool IsInSight(const QWidget& window) const;
    // The frame the window manager drew around the window, in root
    // coordinates (_NET_FRAME_EXTENTS around the window's place).
    QRect FrameOf(const QWidget& window) const;
    // In sight, its frame whole on the screen, and no window in sight above
    // it lies over any part of it.
    bool IsWhollyInSight(const QWidget& window) const;

    // Asks for the window to be activated as a click on it or on its task
    // bar entry does: the window manager raises it, restoring it when it is
    // minimised.
    void Activate(const QWidget& window) const;

    static xcb_window_t IdOf(const QWidget& window) { return static_cast<xcb_window_t>(window.winId()); }

private:
    bool IsInSight(xcb_window_t id) const;
    QRect FrameOf(xcb_window_t id) const;
    xcb_atom_t Atom(const char* name) const;
    QList<quint32> Cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const;

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};
