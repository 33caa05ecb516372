#include "recorder/LogPacing.h"

namespace {

// A previous record further ahead than this means the clock was set back.
constexpr std::int64_t kMostSecondsAhead = 1;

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
