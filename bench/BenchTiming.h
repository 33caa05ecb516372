#pragma once

// Timing and the table rows of the benchmarks.
//
// A user meets the first run of a step cold (files, caches and fonts not
// yet warm): it is kept apart from the later, warm runs, whose median is
// the figure to quote (a fastest run says how quiet the machine was, not
// what the user waits for).

#include <QString>

#include <ctime>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace BenchTiming {

inline double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The processor time the calling thread has used, in ms: on a machine that
// other work keeps busy the wall time includes the waits for a processor,
// the thread's own time does not.
inline double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Timing {
    double first;   // the first, cold run
    double median;  // of the later runs (the first when there is no other)
    double worst;   // of the later runs
};

// The first of the times is the cold run.
inline Timing Summarise(std::vector<double> ms)
{
    if (ms.empty())
        return {0, 0, 0};
    const double first = ms.front();
    std::vector<double> warm(ms.begin() + (ms.size() > 1 ? 1 : 0), ms.end());
    std::sort(warm.begin(), warm.end());
    return {first, warm[warm.size() / 2], warm.back()};
}

// Runs work runs times (at least once) and times each on the wall clock, in
// ms; with cpu, the thread's processor time too.
inline Timing Measure(int runs, const std::function<void()>& work, Timing* cpu = nullptr)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    std::vector<double> cpuMs;
    for (int i = 0; i < std::max(1, runs); ++i) {
        const double cpu0 = ThreadCpuMs();
        const auto t0 = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        cpuMs.push_back(ThreadCpuMs() - cpu0);
    }
    if (cpu)
        *cpu = Summarise(std::move(cpuMs));
    return Summarise(std::move(ms));
}

inline void PrintHeader(const char* what)
{
    std::printf("| %-44s | %11s | %11s | %11s | %9s | %6s |\n", what, "first", "median", "worst", "target", "met");
    std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(13, '-').c_str(),
                std::string(13, '-').c_str(), std::string(13, '-').c_str(), std::string(11, '-').c_str(),
                std::string(8, '-').c_str());
}

// One row of the table; target 0: a figure for information, without a
// target. A user meets the cold run too: the goal is met only when the
// median of the warm runs is within the target and the first run within
// the cold target (the same target when none is given).
inline void Report(const char* what, Timing t, double target, double coldTarget = 0)
{
    if (coldTarget <= 0)
        coldTarget = target;
    const QString goal = target <= 0            ? QStringLiteral("-")
                         : coldTarget == target ? QStringLiteral("%1 ms").arg(target)
                                                : QStringLiteral("%1/%2 ms").arg(coldTarget).arg(target);
    const char* met = target <= 0 ? "-" : t.median <= target && t.first <= coldTarget ? "yes" : "no";
    std::printf("| %-44s | %8.2f ms | %8.2f ms | %8.2f ms | %9s | %6s |\n", what, t.first, t.median, t.worst,
                qPrintable(goal), met);
}

} // namespace BenchTiming
