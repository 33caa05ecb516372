#pragma once

#include "graphs/csvwindow/CsvGraphCodes.h"

#include <QtGlobal>
#include <array>
#include <vector>

// What the sample builder needs of a CSV channel's graph settings.
struct CsvChannelScale {
    int cumulative = 0;        // 0: the running total of a count is shown
    double prescale = 1.0;     // a count's increase is multiplied by it
    double analogScale = 1.0;  // a digital converted value is divided by it
};
using CsvChannelScales = std::array<CsvChannelScale, 2>;

// The raw samples of one graph item, one per data line in time order: the
// time of the line and `width` values, row by row. Instantaneous kinds hold
// one value per series (NaN where the line had none); counters hold their
// increase to the next reading as value 0 (value 1, the running total, is
// made by the slots).
struct CsvSampleSet {
    int kind = kCsvNotGraphable;
    int subKind = -1;               // energy 0 kWh, 1 kvarh, 2 kVAh; counts and digital values: channel
    int width = 0;                  // values per sample (= per slot)
    int droppedSeries = 0;          // series beyond the chart's 16, left out
    std::vector<qint64> times;
    std::vector<double> values;     // times.size() x width

    int Count() const { return static_cast<int>(times.size()); }
    double Value(int sample, int index) const { return values[size_t(sample) * size_t(width) + size_t(index)]; }
    void Reserve(int samples)
    {
        times.reserve(size_t(samples));
        values.reserve(size_t(samples) * size_t(width));
    }
    void Add(qint64 time) { times.push_back(time); values.resize(values.size() + size_t(width), 0.0); }
    double& Last(int index) { return values[values.size() - size_t(width) + size_t(index)]; }
};
