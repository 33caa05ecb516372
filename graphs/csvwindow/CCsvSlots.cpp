#include "graphs/csvwindow/CCsvSlots.h"

#include "graphs/csvwindow/CCsvLocalClock.h"
#include "graphs/csvwindow/CCsvTable.h"

#include <algorithm>

namespace {

int UnitSeconds(int unit)
{
    return unit >= 0 && unit < kCsvTimeUnitCount ? kCsvUnitSeconds[size_t(unit)] : 0;
}

// The starts of count slots and of the slot after them, which ends the last.
void AddSlotStarts(qint64 first, qint64 count, int unit, QList<qint64>& starts)
{
    starts.reserve(qsizetype(count) + 1);
    qint64 start = first;
    for (qint64 k = 0; k <= count; ++k) {
        starts.push_back(start);
        start = CCsvSlots::AddOneUnit(start, unit);
    }
}

// Adds the samples into the slots, whose starts are followed by the end of
// the last one.
void AddSamples(const CsvSampleSet& samples, const QList<qint64>& starts, qint64 viewEnd,
                CsvSlotTable& timeSlots, std::vector<int>& counts)
{
    const size_t slotCount = size_t(starts.size()) - 1;
    const bool counter = IsCounterKind(samples.kind);
    const int width = samples.width;
    size_t k = 0;
    // The samples are in time order: those before slot 0 are passed over at once.
    const auto first = std::lower_bound(samples.times.begin(), samples.times.end(), starts[0]);
    for (int s = int(first - samples.times.begin()); s < samples.Count(); ++s) {
        const qint64 time = samples.times[size_t(s)];
        if (time > viewEnd)
            break;
        while (k < slotCount && time >= starts[qsizetype(k) + 1])
            ++k;
        if (k >= slotCount)
            break;
        double* values = timeSlots.values.data() + k * size_t(timeSlots.width);
        if (counter) {
            values[0] += samples.Value(s, 0);
            continue;
        }
        for (int i = 0; i < width; ++i) {
            const double value = samples.Value(s, i);
            if (CCsvTable::IsMissing(value))
                continue;
            values[i] += value;
            ++counts[k * size_t(width) + size_t(i)];
        }
    }
}

// A slot without a sample of a series measured nothing: it is a gap, no 0.
void FinishMeans(CsvSlotTable& timeSlots, const std::vector<int>& counts)
{
    double* values = timeSlots.values.data();
    for (size_t cell = 0; cell < counts.size(); ++cell)
        values[cell] = counts[cell] > 0 ? values[cell] / counts[cell] : CCsvTable::kMissing;
}

void FinishRunningTotal(CsvSlotTable& timeSlots)
{
    double total = 0.0;
    double* values = timeSlots.values.data();
    const qsizetype width = timeSlots.width;
    for (qsizetype cell = 0; cell < timeSlots.values.size(); cell += width) {
        total += values[cell];
        values[cell + 1] = total;
    }
}

} // namespace

qint64 CCsvSlots::AlignToUnit(qint64 time, int unit)
{
    if (unit == kCsvSecond)
        return time;
    CsvDateTime local = CCsvLocalClock::ToLocal(time);
    local.second = 0;
    if (IsCalendarUnit(unit)) {
        local.minute = 0;
        local.hour = 0;
        if (unit == kCsvMonth)
            local.day = 1;
    }
    return CCsvLocalClock::ToEpoch(local);
}

qint64 CCsvSlots::AddOneUnit(qint64 time, int unit)
{
    if (!IsCalendarUnit(unit))
        return time + UnitSeconds(unit);
    CsvDateTime local = CCsvLocalClock::ToLocal(time);
    local.hour = local.minute = local.second = 0;
    if (unit == kCsvDay) {
        ++local.day;
    } else {
        local.day = 1;
        ++local.month;
    }
    return CCsvLocalClock::ToEpoch(local);
}

qint64 CCsvSlots::CountSlots(qint64 viewStart, qint64 viewEnd, int unit)
{
    if (viewStart > viewEnd || unit < 0 || unit >= kCsvTimeUnitCount)
        return 0;
    const qint64 first = AlignToUnit(viewStart, unit);
    if (!IsCalendarUnit(unit))
        return (viewEnd - first) / UnitSeconds(unit) + 1;
    qint64 count = 0;
    for (qint64 start = first; start <= viewEnd && count <= kCsvMaxSlots; start = AddOneUnit(start, unit))
        ++count;
    return count;
}

CsvSlotTable CCsvSlots::Aggregate(const CsvSampleSet& samples, qint64 viewStart, qint64 viewEnd, int unit)
{
    const qint64 count = CountSlots(viewStart, viewEnd, unit);
    if (count == 0 || count > kCsvMaxSlots)
        return {};
    CsvSlotTable timeSlots;
    timeSlots.width = samples.width > 0 ? samples.width : 1;
    // The starts are the slots' times once the end of the last is dropped.
    AddSlotStarts(AlignToUnit(viewStart, unit), count, unit, timeSlots.times);
    timeSlots.values.fill(0.0, qsizetype(count) * timeSlots.width);
    std::vector<int> counts(IsCounterKind(samples.kind) ? 0 : size_t(timeSlots.values.size()), 0);
    AddSamples(samples, timeSlots.times, viewEnd, timeSlots, counts);
    timeSlots.times.pop_back();
    if (!IsCounterKind(samples.kind))
        FinishMeans(timeSlots, counts);
    else if (timeSlots.width >= 2)
        FinishRunningTotal(timeSlots);
    return timeSlots;
}

const char* CCsvSlots::LabelFormat(int unit)
{
    switch (unit) {
    case kCsvSecond:
        return "%H:%M:%S";
    case kCsvDay:
        return "%d";
    case kCsvMonth:
        return "%m";
    default:
        return "%H:%M";
    }
}
