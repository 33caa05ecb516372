/*
 * Sums readings per column as they arrive and divides only when the result is asked for, so it can
 * be read between additions.
 */
#include "graphs/data/CReadingAverages.h"

#include "graphs/data/GraphCodes.h"

#include <cmath>

void CReadingAverages::Add(std::size_t column, std::optional<double> reading)
{
    if (!reading || column >= m_sums.size())
        return;
    m_sums[column] += *reading;
    ++m_counts[column];
}

std::optional<std::vector<double>> CReadingAverages::Result() const
{
    std::vector<double> averages(m_sums.size(), kMissingValue);
    bool any = false;
    for (std::size_t c = 0; c < m_sums.size(); ++c) {
        // Finite readings whose sum overflows have no average to show.
        const double average = m_sums[c] / static_cast<double>(m_counts[c]);
        // The division is in doubles, so a count of 0 yields NaN and the column keeps its marker.
        if (m_counts[c] == 0 || !std::isfinite(average))
            continue;
        averages[c] = average;
        any = true;
    }
    return any ? std::optional(averages) : std::nullopt;
}
