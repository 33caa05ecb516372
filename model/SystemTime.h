#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

// A broken-down UTC time with milliseconds. Pacing and time-outs compare the
// time of day only and wrap at midnight, so the date fields are carried but
// never compared.
struct SystemTime {
    int year = 0;
    int month = 0;
    int dayOfWeek = 0;  // 0 Sunday
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;

    static constexpr long kMillisecondsPerDay = 86'400'000L;
    static constexpr long kSecondsPerDay = 86'400L;

    long MillisecondsOfDay() const
    {
        return ((hour * 60L + minute) * 60L + second) * 1000L + milliseconds;
    }
    long SecondsOfDay() const { return (hour * 60L + minute) * 60L + second; }
    bool IsZero() const
    {
        return year == 0 && month == 0 && day == 0 && MillisecondsOfDay() == 0;
    }

    static SystemTime FromTimePoint(std::chrono::system_clock::time_point when)
    {
        namespace chrono = std::chrono;
        const auto sinceEpoch = when.time_since_epoch();
        const auto whole = chrono::floor<chrono::seconds>(sinceEpoch);
        const auto millis = chrono::duration_cast<chrono::milliseconds>(sinceEpoch - whole).count();
        const auto t = static_cast<std::time_t>(whole.count());
        std::tm utc{};
        gmtime_r(&t, &utc);
        SystemTime time;
        time.year = utc.tm_year + 1900;
        time.month = utc.tm_mon + 1;
        time.dayOfWeek = utc.tm_wday;
        time.day = utc.tm_mday;
        time.hour = utc.tm_hour;
        time.minute = utc.tm_min;
        time.second = utc.tm_sec;
        time.milliseconds = static_cast<int>(millis);
        return time;
    }
    static SystemTime Now() { return FromTimePoint(std::chrono::system_clock::now()); }

    // Whole seconds since 1970 of a time that FromTimePoint made; 0 for a
    // cleared one.
    std::int64_t ToEpochSeconds() const
    {
        if (IsZero())
            return 0;
        std::tm utc{};
        utc.tm_year = year - 1900;
        utc.tm_mon = month - 1;
        utc.tm_mday = day;
        utc.tm_hour = hour;
        utc.tm_min = minute;
        utc.tm_sec = second;
        return static_cast<std::int64_t>(timegm(&utc));
    }
};
