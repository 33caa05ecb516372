#pragma once

#include "model/SystemTime.h"

// Pacing and time-outs compare times of day and wrap at midnight; the date
// fields only tell a reference that was set from one that was not.

// Whether a poll cycle of intervalSec seconds is due at now, moving the
// reference on. A reference that was never set (a cleared SystemTime) is set
// so that the cycle falls due at the next whole second, and the call says
// not due; midnight itself is a valid reference.
bool IsCycleDue(int intervalSec, SystemTime& reference, const SystemTime& now);

// Milliseconds from now until a cycle of periodMs from reference falls due
// as IsCycleDue counts it; 0 when it is due, or when the reference is not
// set yet (the next call of IsCycleDue sets it).
long MillisecondsUntilCycleDue(long periodMs, const SystemTime& reference, const SystemTime& now);

// Milliseconds from then to now within one day (0..86 399 999).
long MillisecondsSince(const SystemTime& then, const SystemTime& now);

// Whole seconds of the day from then to now, the milliseconds ignored.
long WholeSecondsSince(const SystemTime& then, const SystemTime& now);
