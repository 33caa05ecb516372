#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// Per column the sum and count of the readings of a range of rows, added in
// row order.
class CReadingAverages
{
public:
    explicit CReadingAverages(std::size_t columns) : m_sums(columns, 0.0), m_counts(columns, 0) {}

    void Add(std::size_t column, std::optional<double> reading);
    // The average of each column, kMissingValue for one without readings;
    // none when no column has one.
    std::optional<std::vector<double>> Result() const;

private:
    std::vector<double> m_sums;
    std::vector<int> m_counts;
};
