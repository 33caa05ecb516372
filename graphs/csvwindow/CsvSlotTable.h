#pragma once

#include <QList>
#include <QtGlobal>
#include <span>
#include <vector>

// The time slots of the CSV graph: per slot its start and one value per
// series (for counters: the slot's sum and, when shown, the running total).
// All slots share two arrays: a day of seconds is two allocations, not one
// for each of its 86 400 slots. The values are laid out as the chart takes
// its cells, which share them instead of copying them.
struct CsvSlotTable {
    int width = 0;                 // values per slot
    QList<qint64> times;           // start of each slot, seconds since 1970 (UTC)
    QList<double> values;          // Count() x width, slot by slot

    int Count() const { return static_cast<int>(times.size()); }
    bool Empty() const { return times.empty(); }
    qint64 Time(int slot) const { return times[slot]; }
    double Value(int slot, int index) const { return values[qsizetype(slot) * width + index]; }
    std::span<const double> Values(int slot) const
    {
        return {values.constData() + qsizetype(slot) * width, size_t(width)};
    }

    // Appends a slot: its values fill the width (the first slot sets it
    // when there is none yet); values beyond it are left out, missing ones
    // are 0.
    void Add(qint64 time, std::span<const double> slotValues)
    {
        if (times.empty() && width == 0)
            width = static_cast<int>(slotValues.size());
        times.push_back(time);
        for (size_t i = 0; i < size_t(width); ++i)
            values.push_back(i < slotValues.size() ? slotValues[i] : 0.0);
    }
};
