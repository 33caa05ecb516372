#pragma once

#include <QList>
#include <QRect>

class QWidget;

// A window that belongs to the program as a whole rather than to one of its
// windows (the graph menu, an alarm): the window manager keeps it above the
// main window whatever the user clicks, and minimises it only when it is
// minimised itself. A window that belongs to one window the way a dialog
// does would be minimised with that window, and one window manager minimises
// the owner along with it.
//
// On X this is a window transient for its whole window group (transient for
// the root window). Call it before the window is first shown; where there is
// no X display it does nothing.
void StandAboveProgramWindows(QWidget* window);

// From now on every dialog window the program shows (a question, a message,
// a notice, a file dialog, a settings or status window) belongs to the
// program as a whole as well. A window of one window stands beneath the
// program's own windows, and a question would open under the graph menu and
// the alarms; as their peer it comes up above them when it is shown, and a
// modal one stays above them until it closes, alarms that come meanwhile
// waiting beneath it. Like them, a dialog then stays in sight while the main
// window is minimised. Where there is no X display it does nothing.
void StandDialogsAboveProgramWindows();

// Raises every dialog window of the program in sight (a notice, a settings
// or status window) over the program's own windows again: a graph menu
// brought back stands over none of the windows that were shown before it.
void RaiseDialogsAboveProgramWindows();

// The program's dialog windows in sight: what a window that finds itself a
// free place keeps clear of.
QList<QWidget*> DialogsInSight();
// Their frames.
QList<QRect> DialogFramesInSight();
// The title bars and menu bars of the main windows in sight, each as one
// strip of the frame's width: what a window that finds itself a free place
// keeps clear of, so that the program's menus stay within reach.
QList<QRect> MainWindowHeadsInSight();
