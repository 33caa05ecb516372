#pragma once

#include "model/SystemTime.h"

#include <chrono>
#include <functional>

// The milliseconds from b to a within one day, the dates ignored: a time
// of day just after midnight counts as after one just before it.
long SystemTimeDiffMs(const SystemTime& a, const SystemTime& b);

// The time of a station's next record: now, unless the previous record (at
// last, zero when there was none) fell into the same second less than two
// seconds ago; then the clock is read again every step until its second
// changes, so that two records of one station never share a second.
std::chrono::system_clock::time_point WaitForNewSecond(
    const SystemTime& last, const std::function<std::chrono::system_clock::time_point()>& now,
    const std::function<void(std::chrono::milliseconds)>& sleep);
