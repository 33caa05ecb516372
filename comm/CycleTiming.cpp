/*
 * Measures elapsed time and due cycles from times of day alone. Differences go through WrapDay(),
 * so a span across midnight comes out positive, while whole days in a longer span are lost.
 */
#include "comm/CycleTiming.h"

#include <algorithm>

namespace {

long WrapDay(long value, long day)
{
    value %= day;
    // The remainder keeps the sign of the dividend: from 23:59:59 to 00:00:01 the difference is
    // -86398 seconds, and adding 86400 gives 2.
    return value < 0 ? value + day : value;
}

void SetTimeOfDay(SystemTime& time, long millisecondsOfDay)
{
    const long seconds = millisecondsOfDay / 1000;
    time.hour = static_cast<int>(seconds / 3600);
    time.minute = static_cast<int>(seconds / 60 % 60);
    time.second = static_cast<int>(seconds % 60);
    time.milliseconds = static_cast<int>(millisecondsOfDay % 1000);
}

}  // namespace

bool IsCycleDue(int intervalSec, SystemTime& reference, const SystemTime& now)
{
    if (reference.IsZero()) {
        // Due when the interval has run from one second after now's second.
        const long nextSecond = now.SecondsOfDay() * 1000L + 1000L;
        reference = now;
        // With an interval of 10 s and now at 12:00:00.400, the reference becomes 11:59:51.000, so
        // the cycle falls due at 12:00:01.000.
        SetTimeOfDay(reference, WrapDay(nextSecond - intervalSec * 1000L, SystemTime::kMillisecondsPerDay));
        return false;
    }
    if (MillisecondsSince(reference, now) < intervalSec * 1000L)
        return false;
    reference = now;
    return true;
}

long MillisecondsUntilCycleDue(long periodMs, const SystemTime& reference, const SystemTime& now)
{
    return reference.IsZero() ? 0 : std::max(0L, periodMs - MillisecondsSince(reference, now));
}

long MillisecondsSince(const SystemTime& then, const SystemTime& now)
{
    return WrapDay(now.MillisecondsOfDay() - then.MillisecondsOfDay(), SystemTime::kMillisecondsPerDay);
}

long WholeSecondsSince(const SystemTime& then, const SystemTime& now)
{
    return WrapDay(now.SecondsOfDay() - then.SecondsOfDay(), SystemTime::kSecondsPerDay);
}
