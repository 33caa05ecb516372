#pragma once

class QWidget;

// Radio groups of windows built from dialog templates, as dialog data
// exchange binds them to an int: the buttons firstId, firstId + 1, ...
// stand for 0, 1, ...

// The value of the checked button of the group; -1 when none is checked.
int GetRadioValue(const QWidget* host, int firstId, int count);
// Checks the button of value; a value outside 0..count - 1 clears the group.
void SetRadioValue(const QWidget* host, int firstId, int count, int value);
