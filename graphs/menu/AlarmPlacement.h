#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a new alarm window goes, so that it hides no open alarm's text: the
// first free place of a column that starts at the middle of the work area
// and runs down (then on from the top), the columns side by side. A place is
// free when the window, frame included (outer), meets none of the open
// alarms' frames (taken), wherever the user has moved them. With every
// place taken the windows start over from the first place.
QPoint FreeAlarmPlace(const QRect& area, const QSize& outer, const QList<QRect>& taken);
