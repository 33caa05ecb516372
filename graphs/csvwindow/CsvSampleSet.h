#pragma once

#include "graphs/csvwindow/CCsvLargePages.h"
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
// time of the line and its values, sample by sample. Instantaneous kinds
// hold one value per series (NaN where the line had none); counters hold
// only their increase to the next reading (value 0: the running total of
// value 1 is made by the slots). A log of a million lines makes a million
// samples: they are kept in large pages.
struct CsvSampleSet {
    template <typename T>
    using Array = std::vector<T, CsvLargePageAllocator<T>>;

    int kind = kCsvNotGraphable;
    int subKind = -1;               // energy 0 kWh, 1 kvarh, 2 kVAh; counts and digital values: channel
    int width = 0;                  // values per slot
    int stride = 0;                 // values kept per sample; 0: width
    int droppedSeries = 0;          // series beyond the chart's 16, left out
    Array<qint64> times;
    Array<double> values;           // times.size() x Stride()

    int Count() const { return static_cast<int>(times.size()); }
    int Stride() const { return stride > 0 ? stride : width; }
    double Value(int sample, int index) const { return values[size_t(sample) * size_t(Stride()) + size_t(index)]; }
    void Reserve(int samples)
    {
        times.reserve(size_t(samples));
        values.reserve(size_t(samples) * size_t(Stride()));
    }
    void Add(qint64 time) { times.push_back(time); values.resize(values.size() + size_t(Stride()), 0.0); }
    double& Last(int index) { return values[values.size() - size_t(Stride()) + size_t(index)]; }
};
