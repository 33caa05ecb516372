#pragma once

#include "graphs/csvwindow/CsvSampleSet.h"
#include "graphs/csvwindow/CsvSlotTable.h"

// Time slots of one unit laid over the display range, and the samples
// aggregated into them: means for the instantaneous kinds, sums and (when
// the samples carry room for it) the running total for the counters.
//
// Slot 0 begins at the display start aligned to the unit; slots follow one
// unit apart for as long as they begin no later than the display end, so
// every sample of the range has a slot. Days and months follow the local
// calendar (a day is midnight to midnight, whatever its length).
class CCsvSlots
{
public:
    // The start of slot 0: seconds: the time itself; the minute units: the
    // minute (not moved down to a multiple of the unit); a day: its midnight;
    // a month: midnight of its first day.
    static qint64 AlignToUnit(qint64 time, int unit);
    static qint64 AddOneUnit(qint64 time, int unit);

    // The slots of the range: 0 when the start lies after the end. Days and
    // months are counted only up to one above kCsvMaxSlots.
    static qint64 CountSlots(qint64 viewStart, qint64 viewEnd, int unit);

    // The slots of the range with the samples added. Samples (in time order)
    // before slot 0 or after the display end are left out. A slot without a
    // sample of a measured value (power, current, voltage, a digital value)
    // holds no value (CCsvTable::kMissing: a gap, never a 0 that was not
    // measured); a counter's holds an increase of 0, and its running total
    // carries on through it.
    // Empty when the range has no slot or more than kCsvMaxSlots.
    static CsvSlotTable Aggregate(const CsvSampleSet& samples, qint64 viewStart, qint64 viewEnd, int unit);
    // The same, laid into a table whose arrays are used again: a graph shown
    // anew needs no fresh memory for its slots (arrays that are still shared
    // elsewhere are left to their other users and made anew).
    static void Aggregate(const CsvSampleSet& samples, qint64 viewStart, qint64 viewEnd, int unit, CsvSlotTable& into);

    // The row-label format of a unit: "%H:%M:%S" for seconds, "%d" for days,
    // "%m" for months, "%H:%M" for the minute units.
    static const char* LabelFormat(int unit);
};
