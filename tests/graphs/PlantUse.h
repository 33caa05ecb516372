#pragma once

#include "CounterHistory.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The use of a plant as its meters count it: machines that run for hours
// between quiet spans, starting at any minute, some with a first hour that
// uses more (a furnace heating up), batches on a count meter; and the
// counter as the program logs it at its interval, across gaps and with
// presets and resets between readings (CounterHistories::History knows
// what a true reading of each step counts).
namespace PlantUse {

using CounterHistories::History;
using CounterHistories::Random;

inline constexpr double kHour = 3600;
inline constexpr double kDay = 86400;

// One run of a machine: from `start` for `seconds` (seconds after the first
// reading), using `rate` a second, and `firstHourRate` in its first hour.
struct Job {
    double start;
    double seconds;
    double rate;
    double firstHourRate;
};

// What the machines use between two times: the jobs' rates over their
// overlap with it.
class Profile
{
public:
    void Add(const Job& job) { m_jobs.push_back(job); }

    double Use(double from, double to) const
    {
        double use = 0;
        for (const Job& job : m_jobs) {
            const double end = job.start + job.seconds;
            const double firstHourEnd = job.start + std::min(kHour, job.seconds);
            use += job.firstHourRate * Overlap(from, to, job.start, firstHourEnd)
                   + job.rate * Overlap(from, to, firstHourEnd, end);
        }
        return use;
    }

private:
    static double Overlap(double a, double b, double c, double d) { return std::max(0.0, std::min(b, d) - std::max(a, c)); }

    std::vector<Job> m_jobs;
};

// `perDay` jobs a day on days firstDay to firstDay + days - 1, each
// starting at any minute of its day (any `startStep` seconds), running
// `fromHours` to `toHours` (whole minutes) at `fromRate` to `toRate` a
// second; with firstHourFactor, its first hour at that many times its rate.
struct JobPlan {
    int firstDay;
    int days;
    int perDay;
    double fromHours;
    double toHours;
    double fromRate;
    double toRate;
    double firstHourFactor = 1;
    int startStep = 60;
};

inline void AddJobs(Profile& profile, const JobPlan& plan, Random& random)
{
    for (int day = plan.firstDay; day < plan.firstDay + plan.days; ++day) {
        for (int k = 0; k < plan.perDay; ++k) {
            const double start = day * kDay + double(plan.startStep) * random.Below(int(kDay) / plan.startStep);
            const double seconds = 60.0 * std::round(random.Between(plan.fromHours, plan.toHours) * 60);
            const double rate = random.Between(plan.fromRate, plan.toRate);
            profile.Add({start, seconds, rate, rate * plan.firstHourFactor});
        }
    }
}

// A meter logged as the plan's readings come: each reading shows what the
// profile used since the one before it.
class Log
{
public:
    Log(int stationType, int item, double start, Profile profile)
        : m_history(stationType, item, start, 0)
        , m_rule(CCounterRule::ForTerminal(stationType, item))
        , m_profile(std::move(profile))
    {
    }

    // `count` readings `interval` seconds apart (the first one at 0, or an
    // interval after the last reading, or a Gap after it).
    Log& Readings(int count, double interval)
    {
        for (int k = 0; k < count; ++k) {
            const double step = m_history.Readings().empty() ? 0 : (m_gap > 0 ? m_gap : interval);
            m_history.Rate(step > 0 ? m_profile.Use(m_time, m_time + step) / step : 0);
            if (m_gap > 0)
                m_history.Gap(m_gap);
            if (m_presetUp > 0)
                m_history.PresetUp(m_history.Last() + m_presetUp, step, m_rule);
            m_presetUp = 0;
            m_history.Log(1, interval);
            m_time += step;
            m_gap = 0;
        }
        return *this;
    }
    // The program is off for `seconds`: the next reading comes that long
    // after the last.
    Log& Gap(double seconds)
    {
        m_gap = seconds;
        return *this;
    }
    // The counter is set to `value` (a reset, a preset) before the next reading.
    Log& Set(double value)
    {
        m_history.Set(value);
        return *this;
    }
    // Set up by `amount` from what the last reading shows before the next
    // reading: use where a load at the meter's rating could have made it.
    Log& PresetUp(double amount)
    {
        m_presetUp = amount;
        return *this;
    }

    const History& Logged() const { return m_history; }

private:
    History m_history;
    CCounterRule m_rule;
    Profile m_profile;
    double m_presetUp = 0;
    double m_time = 0;
    double m_gap = 0;
};

} // namespace PlantUse
