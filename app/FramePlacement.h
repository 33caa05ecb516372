#pragma once

#include <QList>
#include <QRect>

class QWidget;

// Where a window's frame goes so that the whole of it, title bar and its
// buttons included, lies on a screen that exists now (work areas given):
// the screen that holds most of the frame, or else the one nearest to it.
// The frame is moved there when it fits, and else fitted to that screen.
// With no screen at all the frame stays where it is.
QRect FrameOnScreens(const QRect& frame, const QList<QRect>& areas);

// The work areas of the screens there are now.
QList<QRect> ScreenWorkAreas();

// Moves a shown window's frame onto a screen that exists now, as
// FrameOnScreens places it; the window keeps its size where it fits.
void KeepFrameOnScreens(QWidget& window);
