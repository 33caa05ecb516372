#pragma once

#include "settings/SettingScreens.h"

#include <QString>
#include <optional>
#include <vector>

// What the value edits of the measured-value reset view show and keep: the
// counter as the meter would display it while the user types, the text an
// edit keeps when it is left, the screens of a counter, and the display of
// a value read back from a meter. Faces are the front panel's VeltraType.
namespace ValueEntry {

// The panel text while the edit's text is typed; none: the panel is left.
std::optional<QString> TypingPreview(int edit, const QString& text, int face);

// The text an edit keeps when it is left: checked against the counter's
// range (an out-of-range value becomes the bound, an empty text stays
// empty) and printed with its decimals. The count edits of the group form
// keep what was typed.
QString LeaveText(int edit, const QString& text, int stationType);

// The screens of the counter of an edit, for every face at once; the QZ5P's
// energy screen follows the unit's phase/wire system (0 single-phase two-wire).
std::vector<FaceMode> FocusScreens(int edit, int face, int wiring);

// On the QZ2E face the ON and OFF hours first show their name for a while.
QString FocusBanner(int edit, int face);

// The display of a read measured value.
struct ReadBack {
    std::vector<FaceMode> modes;
    int edit = 0;            // the edit that gets the text; 0 none
    QString text;
    bool setPanelFirst = false;  // the panel shows the text before the edit gets it
    bool stop = false;       // nothing more is shown (a QZ5P value on another face)
    int panelEdit = 0;       // the edit whose text the panel then shows; 0 none
    std::optional<int> wiring;   // a phase/wire system read for the shown unit
};
ReadBack DescribeReadBack(int code, double value, int face, int wiring);

}  // namespace ValueEntry
