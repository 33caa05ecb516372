#include "recorder/LogPacing.h"

namespace {

// A previous record further ahead than this means the clock was set back.
constexpr std::int64_t kMostSecondsAhead = 1;
// How far ahead of the clock a record may be written.
constexpr std::int64_t kMostSecondsAheadWritten = 1;

} // namespace

long SystemTimeDiffMs(const SystemTime& a, const SystemTime& b)
{
    const long difference = a.MillisecondsOfDay() - b.MillisecondsOfDay();
    return difference < 0 ? difference + SystemTime::kMillisecondsPerDay : difference;
}

std::int64_t NextRecordSecond(std::int64_t lastSecond, std::int64_t nowSecond)
{
    if (lastSecond <= 0 || lastSecond < nowSecond || lastSecond > nowSecond + kMostSecondsAhead)
        return nowSecond;
    return lastSecond + 1;
}

bool WaitsForClock(std::int64_t recordSecond, std::int64_t nowSecond)
{
    const std::int64_t ahead = recordSecond - nowSecond;
    return ahead > kMostSecondsAheadWritten && ahead <= kMostSecondsAhead + 1;
}
