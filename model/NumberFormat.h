#pragma once

#include "platform/CLocaleNumber.h"

#include <QString>
#include <cstdint>

// Turning meter fields into numbers and numbers into display text (the C
// locale parsing, ParseLeadingDouble, comes from the platform layer). All
// are pure and safe on the polling thread as well as on the UI thread.

// Text of value with exactly `decimals` digits after the point, cut toward
// zero after a nudge of 10^-(decimals+2) away from zero, so that 1.2399999
// shows as 1.24 while 2.995 stays 2.99.
QString FormatTruncated(double value, int decimals);

// Checks a typed value against its bounds. Returns "" for a blank value, or
// (without clamp) for one out of range; otherwise the value, or the bound it
// was clamped to, with as many decimals as the maximum text has.
QString FormatInRange(QString value, QString maximum, QString minimum, bool clamp);

// A hexadecimal answer field as a 32-bit integer. With signedValue, a field of
// exactly four characters is a 16-bit two's-complement word.
int32_t HexToInt(QString text, bool signedValue);

int DaysInMonth(int month, int year);
