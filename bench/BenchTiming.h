#pragma once

// Timing and the table rows of the graph side's benchmarks.

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace BenchTiming {

struct Timing {
    double median;
    double worst;
};

// Runs work repetitions times; the median and the worst wall time in ms.
inline Timing Measure(int repetitions, const std::function<void()>& work)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    for (int i = 0; i < repetitions; ++i) {
        const auto t0 = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

// One row of the table; target 0: a figure for information, without a target.
inline void Report(const char* what, Timing t, double target)
{
    const QString goal = target > 0 ? QStringLiteral("%1 ms").arg(target) : QStringLiteral("-");
    std::printf("| %-44s | %8.2f ms | %8.2f ms | %9s |\n", what, t.median, t.worst, qPrintable(goal));
}

} // namespace BenchTiming
