#pragma once

#include <QString>

// The message of a link that failed to open, by its CommError code: the
// string id of its text, or 0 for the codes that have no message (success,
// and the errors of sending, reading and closing, which polling never shows).
int CommErrorStringId(int commError);

// The text of that message in the current language; empty without one.
QString CommErrorText(int commError);
