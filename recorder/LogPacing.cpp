#include "recorder/LogPacing.h"

namespace {

constexpr long kPacingWindowMs = 2000;
constexpr std::chrono::milliseconds kPacingStep{10};

} // namespace

long SystemTimeDiffMs(const SystemTime& a, const SystemTime& b)
{
    const long difference = a.MillisecondsOfDay() - b.MillisecondsOfDay();
    return difference < 0 ? difference + SystemTime::kMillisecondsPerDay : difference;
}

std::chrono::system_clock::time_point WaitForNewSecond(
    const SystemTime& last, const std::function<std::chrono::system_clock::time_point()>& now,
    const std::function<void(std::chrono::milliseconds)>& sleep)
{
    std::chrono::system_clock::time_point reading = now();
    const SystemTime first = SystemTime::FromTimePoint(reading);
    if (last.IsZero() || first.second != last.second || SystemTimeDiffMs(first, last) >= kPacingWindowMs)
        return reading;
    while (SystemTime::FromTimePoint(reading).second == first.second) {
        sleep(kPacingStep);
        reading = now();
    }
    return reading;
}
