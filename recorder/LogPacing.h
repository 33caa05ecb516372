#pragma once

#include "model/SystemTime.h"

#include <cstdint>

// The milliseconds from b to a within one day, the dates ignored: a time
// of day just after midnight counts as after one just before it.
long SystemTimeDiffMs(const SystemTime& a, const SystemTime& b);

// The second of a logged unit's next record (seconds since 1970), so that
// no log file and no database table of the unit gets two records in one
// second: the clock's second, or the second after the unit's previous
// record (lastSecond, 0 when there was none) when that one already took
// it. Nobody waits for it. A unit has one record a logging cycle, and a
// cycle starts only once no unit's last record holds the next second, so a
// record is at most one second ahead of its clock; a clock set back by more
// than that is followed as it is.
std::int64_t NextRecordSecond(std::int64_t lastSecond, std::int64_t nowSecond);

// Whether a record of that second waits for the clock before it is written:
// it lies more than a second ahead of it (nowSecond). A record further ahead
// than NextRecordSecond ever puts one got its second before the clock was
// set back; it is written at once, as NextRecordSecond follows such a clock
// too, for waiting would hold it and every record behind it as long as the
// clock went back.
bool WaitsForClock(std::int64_t recordSecond, std::int64_t nowSecond);
