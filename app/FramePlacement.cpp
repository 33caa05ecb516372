/*
 * Brings a window back onto a screen that exists. KeepFrameOnScreens measures the window with its
 * frame, FrameOnScreens picks a work area through ScreenFor and fits the rectangle into it, and
 * the result is turned back into the inner geometry that Qt sets. The placing itself works on
 * plain rectangles and needs no window.
 */
#include "app/FramePlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

qint64 SharedArea(const QRect& a, const QRect& b)
{
    const QRect shared = a.intersected(b);
    // Widened before multiplying, so that large rectangles do not overflow int.
    return shared.isEmpty() ? 0 : qint64(shared.width()) * shared.height();
}

// How far the frame's middle lies from an area (0 inside it).
qint64 Distance(const QRect& frame, const QRect& area)
{
    const QPoint middle = frame.center();
    // At most one of the two differences is positive. For an area from 0 to 1919 and a middle at
    // 2000, dx is 81. The squared distance is enough, as it is only compared.
    const qint64 dx = std::max({0, area.left() - middle.x(), middle.x() - area.right()});
    const qint64 dy = std::max({0, area.top() - middle.y(), middle.y() - area.bottom()});
    return dx * dx + dy * dy;
}

QRect ScreenFor(const QRect& frame, const QList<QRect>& areas)
{
    QRect best = areas.first();
    // Below any real area, so the first screen is always taken. If the frame touches no screen,
    // all share 0 and the distance decides; on a full tie the earlier screen stays.
    qint64 bestShared = -1;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QRect& area : areas) {
        const qint64 shared = SharedArea(frame, area);
        const qint64 distance = Distance(frame, area);
        if (shared > bestShared || (shared == bestShared && distance < bestDistance)) {
            best = area;
            bestShared = shared;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

QRect FrameOnScreens(const QRect& frame, const QList<QRect>& areas)
{
    // ScreenFor takes the first area, so the list must not be empty there.
    if (areas.isEmpty() || !frame.isValid())
        return frame;
    const QRect area = ScreenFor(frame, areas);
    if (area.contains(frame))
        return frame;
    // Cut to the area first, so that the upper bounds below never fall under the lower ones, as
    // std::clamp requires.
    const QSize size(std::min(frame.width(), area.width()), std::min(frame.height(), area.height()));
    // QRect::right() is the last pixel inside, hence the + 1: in an area from 0 to 1919, a frame
    // 800 wide that starts at 1500 moves to 1120.
    const int left = std::clamp(frame.left(), area.left(), area.right() + 1 - size.width());
    const int top = std::clamp(frame.top(), area.top(), area.bottom() + 1 - size.height());
    return {QPoint(left, top), size};
}

QList<QRect> ScreenWorkAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

void KeepFrameOnScreens(QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect placed = FrameOnScreens(outer, ScreenWorkAreas());
    if (placed == outer)
        return;
    const QRect inner = window.geometry();
    // setGeometry takes the rectangle without the window frame, so the frame's four widths are
    // measured here and taken off.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    window.setGeometry(placed.marginsRemoved(frame));
}
