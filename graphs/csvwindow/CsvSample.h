#pragma once

#include <QtGlobal>
#include <vector>

// One time-stamped set of values of the CSV graph: a time slot with one value
// per series (for counters: the slot's sum and, when shown, the running total).
struct CsvSample {
    qint64 time = 0;              // start of the slot, seconds since 1970 (UTC)
    std::vector<double> values;

    int Count() const { return static_cast<int>(values.size()); }
};
