/*
 * Lays a centred grid of equal places over the work area and tries them in a fixed order until
 * IsFree finds one that meets no taken frame.
 */
#include "graphs/menu/AlarmPlacement.h"

#include <algorithm>

namespace {

// The space between two alarm windows.
constexpr int kAlarmGap = 4;

bool IsFree(const QRect& place, const QList<QRect>& taken)
{
    return std::none_of(taken.begin(), taken.end(), [&place](const QRect& other) { return other.intersects(place); });
}

} // namespace

QPoint FreeAlarmPlace(const QRect& area, const QSize& outer, const QList<QRect>& taken)
{
    const int rowStep = outer.height() + kAlarmGap;
    const int columnStep = outer.width() + kAlarmGap;
    // The last row needs no gap below it, hence the added gap: height 308 and windows of 100 give
    // 312 / 104 = 3 rows. At least one row is kept, so the remainders below have a divisor above
    // zero.
    const int rows = std::max(1, (area.height() + kAlarmGap) / rowStep);
    const int columns = std::max(1, (area.width() + kAlarmGap) / columnStep);
    // The places as a grid in the middle of the area.
    const int left = area.left() + std::max(0, (area.width() - (columns * columnStep - kAlarmGap)) / 2);
    const int top = area.top() + std::max(0, (area.height() - (rows * rowStep - kAlarmGap)) / 2);
    const auto placeOf = [&](int slot) {
        // With 3 rows and 3 columns, slots 0, 1, 2 take column 1 at rows 1, 2, 0; slot 3 moves to
        // column 2, slot 6 wraps to column 0.
        const int column = (columns / 2 + slot / rows) % columns;
        const int row = (rows / 2 + slot % rows) % rows;
        return QPoint(left + column * columnStep, top + row * rowStep);
    };
    for (int slot = 0; slot < rows * columns; ++slot) {
        const QPoint place = placeOf(slot);
        if (IsFree(QRect(place, outer), taken))
            return place;
    }
    return placeOf(static_cast<int>(taken.size()) % (rows * columns));
}
