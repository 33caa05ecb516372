#pragma once

#include "model/SystemTime.h"

class COrdovaApp;

// A station whose time-outs and resends (and the late answers a request to
// it waits for) have held the line this long without a word from it is
// named in the status bar.
inline constexpr long kAwaitedNoticeMs = 5000;

// The station the line has waited for at least kAwaitedNoticeMs by now
// without hearing from it; 0 when none, and 0 while the station's link is
// down. Takes the model's lock.
int StationAwaitedTooLong(const COrdovaApp& app, const SystemTime& now);
