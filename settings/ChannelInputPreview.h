#pragma once

#include "settings/EditFocusScreens.h"

#include <QString>

// What the front panel shows while the QZ5P channel inputs (analog input
// 2220..2229, pulse input 2272..2275) and the demand alarm inputs
// (2293..2295) are edited: the settings screen an edit puts when it takes
// the focus, and the panel text of an edit's value.

// Whether an edit is one of those inputs.
bool IsChannelInputEdit(int id);

// The screens an edit puts on taking the focus, and the mnemonic that
// stands a moment before the value: "DEM1    " for the demand target on a
// QZ2E face. The hidden mirror edits put no screen.
EditFocus FocusOfChannelEdit(int id, int face);

// The panel text when an edit takes the focus (after the mnemonic, if any).
QString ChannelFocusText(int id, int face, const QString& text);

// The panel text when an edit's text changes, typed or set by a handler:
// the hidden mirrors of the radio choices show the choice as the meter
// writes it ("4-20mA", "0.001", "16"), the demand edits on a QZ2E face the
// meter's own form, every other edit its text.
QString ChannelChangeText(int id, int face, const QString& text);
