/*
 * Asks the X server about windows with XCB requests that wait for their reply, and keeps no answer
 * between calls. The constructor borrows Qt's connection and finds the root window. Atom turns a
 * property name into its number and Cardinals reads that property as 32-bit values; the stacking,
 * activity, visibility and frame queries are built on these two. Activate is different: it sends a
 * message and returns without waiting for the window manager to act, so a caller has to poll for
 * the result.
 */
#include "WindowManagerView.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A reply the library allocated, freed with free().
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> Take(T* reply)
{
    // A failed request gives a null reply; unique_ptr then skips free, and callers test the
    // pointer.
    return Reply<T>(reply, &std::free);
}

// First value of WM_STATE on a minimised window.
constexpr uint32_t kIconicState = 3;
// _NET_ACTIVE_WINDOW's source: a pager or task bar, that is the user.
constexpr uint32_t kSourceUser = 2;

} // namespace

WindowManagerView::WindowManagerView()
{
    // Null without an application or on a platform other than X11. The connection stays Qt's, so
    // it must not be closed here.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    m_connection = x11 ? x11->connection() : nullptr;
    if (m_connection)
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

// Does not test m_connection, nor does Cardinals: call them only with a connection. The 0 asks the
// server to create the atom if the name is new.
xcb_atom_t WindowManagerView::Atom(const char* name) const
{
    const auto reply = Take(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QList<quint32> WindowManagerView::Cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const
{
    QList<quint32> values;
    // Counted in 32-bit units, so at most 16384 bytes are read and a longer list is cut off.
    constexpr uint32_t kMaxLongs = 4096;
    const auto reply = Take(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, kMaxLongs), nullptr));
    // A property that is not set comes back with format 0 and so gives an empty list.
    if (!reply || reply->format != 32)
        return values;
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes of frame extents make 4 values.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        values << data[i];
    return values;
}

QList<xcb_window_t> WindowManagerView::Stacking() const
{
    QList<xcb_window_t> windows;
    if (!m_connection)
        return windows;
    for (quint32 id : Cardinals(m_root, Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW))
        windows << id;
    return windows;
}

bool WindowManagerView::IsActive(const QWidget& window) const
{
    // An unset property reads as 0, which is no window's id.
    return m_connection && Cardinals(m_root, Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW).value(0) == IdOf(window);
}

bool WindowManagerView::IsAbove(const QWidget& upper, const QWidget& lower) const
{
    // Both places come from one snapshot, so a restack between two queries cannot mix them up. An
    // unmanaged window has index -1 and must be ruled out, or any managed window would count as
    // above it.
    const QList<xcb_window_t> stacking = Stacking();
    const qsizetype up = stacking.indexOf(IdOf(upper));
    const qsizetype low = stacking.indexOf(IdOf(lower));
    return up >= 0 && low >= 0 && up > low;
}

bool WindowManagerView::IsInSight(const QWidget& window) const
{
    return IsInSight(IdOf(window));
}

bool WindowManagerView::IsInSight(xcb_window_t id) const
{
    if (!m_connection)
        return false;
    const auto attributes =
        Take(xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, id), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return false;
    const xcb_atom_t wmState = Atom("WM_STATE");
    // WM_STATE is both the property's name and its type. A window manager may keep a minimised
    // window mapped, so the map state alone does not settle it.
    if (Cardinals(id, wmState, wmState).value(0) == kIconicState)
        return false;
    return !Cardinals(id, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM).contains(Atom("_NET_WM_STATE_HIDDEN"));
}

QRect WindowManagerView::FrameOf(const QWidget& window) const
{
    return FrameOf(IdOf(window));
}

QRect WindowManagerView::FrameOf(xcb_window_t id) const
{
    if (!m_connection)
        return {};
    // Only the size is used from here: x and y are relative to the parent, which may be the window
    // manager's frame. The place comes from translating the window's origin to the root.
    const auto geometry = Take(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, id), nullptr));
    const auto place = Take(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, id, m_root, 0, 0), nullptr));
    if (!geometry || !place)
        return {};
    // Left, right, top, bottom.
    const QList<quint32> extents = Cardinals(id, Atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    const QRect inner(place->dst_x, place->dst_y, geometry->width, geometry->height);
    if (extents.size() != 4)
        return inner;
    // A 400 x 300 window at (100, 120) with extents 1, 1, 24, 1 gives a frame of 402 x 325 at (99,
    // 96).
    return inner.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
}

bool WindowManagerView::IsWhollyInSight(const QWidget& window) const
{
    const xcb_window_t id = IdOf(window);
    const auto root = Take(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_root), nullptr));
    const QRect frame = FrameOf(id);
    if (!root || !IsInSight(id) || !QRect(0, 0, root->width, root->height).contains(frame))
        return false;
    const QList<xcb_window_t> stacking = Stacking();
    // With the stacking A, B, C and B asked for, the loop starts at 2 and tests C. An unlisted
    // window gives -1 + 1 = 0, which skips the loop, and the last line then returns false.
    for (qsizetype above = stacking.indexOf(id) + 1; above > 0 && above < stacking.size(); ++above) {
        if (IsInSight(stacking[above]) && FrameOf(stacking[above]).intersects(frame))
            return false;
    }
    return stacking.contains(id);
}

void WindowManagerView::Activate(const QWidget& window) const
{
    if (!m_connection)
        return;
    xcb_client_message_event_t event;
    // Clears the data words not set below, which are sent too.
    std::memset(&event, 0, sizeof(event));
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = IdOf(window);
    event.type = Atom("_NET_ACTIVE_WINDOW");
    event.data.data32[0] = kSourceUser;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    // No reply is awaited here, so without the flush the request could stay in the output buffer.
    xcb_flush(m_connection);
}
