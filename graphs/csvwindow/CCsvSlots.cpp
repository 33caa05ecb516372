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
    starts.clear();
    starts.reserve(qsizetype(count) + 1);
    qint64 start = first;
    for (qint64 k = 0; k <= count; ++k) {
        starts.push_back(start);
        start = CCsvSlots::AddOneUnit(start, unit);
    }
}

// What the samples of one slot add up to: each value's sum and, for the
// measured kinds, how many samples measured it.
class SlotSums
{
public:
    SlotSums(const CsvSampleSet& samples, int width)
        : m_values(samples.values.data())
        , m_stride(size_t(samples.Stride()))
        , m_counter(IsCounterKind(samples.kind))
        , m_sums(size_t(width), 0.0)
        , m_counts(size_t(width), 0)
    {
    }

    void Add(int sample)
    {
        const double* values = m_values + size_t(sample) * m_stride;
        if (m_counter) {
            m_sums[0] += values[0];
            return;
        }
        for (size_t i = 0; i < m_sums.size(); ++i) {
            if (CCsvTable::IsMissing(values[i]))
                continue;
            m_sums[i] += values[i];
            ++m_counts[i];
        }
    }

    // Writes the slot's values and starts the next slot afresh. A measured
    // value without a sample is a gap, no 0; a counter's running total
    // carries on through a slot without samples.
    void Finish(double* values)
    {
        const size_t width = m_sums.size();
        if (m_counter) {
            m_total += m_sums[0];
            values[0] = m_sums[0];
            if (width >= 2)
                values[1] = m_total;
            for (size_t i = 2; i < width; ++i)
                values[i] = 0.0;
        } else {
            for (size_t i = 0; i < width; ++i)
                values[i] = m_counts[i] > 0 ? m_sums[i] / m_counts[i] : CCsvTable::kMissing;
        }
        for (size_t i = 0; i < width; ++i) {
            m_sums[i] = 0.0;
            m_counts[i] = 0;
        }
    }

private:
    const double* m_values;
    size_t m_stride;
    bool m_counter;
    std::vector<double> m_sums;
    std::vector<int> m_counts;
    double m_total = 0.0;
};

// Lays the samples into the slots, whose starts are followed by the end of
// the last one, in one pass: each slot's values are written once, when the
// samples have passed it.
void AddSamples(const CsvSampleSet& samples, const QList<qint64>& starts, qint64 viewEnd, CsvSlotTable& timeSlots)
{
    const qsizetype slotCount = starts.size() - 1;
    const qsizetype width = timeSlots.width;
    timeSlots.values.resize(slotCount * width);
    double* values = timeSlots.values.data();
    const qint64* slotStarts = starts.constData();
    SlotSums sums(samples, int(width));
    qsizetype k = 0;
    // The samples are in time order: those before slot 0 are passed over at once.
    const auto first = std::lower_bound(samples.times.begin(), samples.times.end(), slotStarts[0]);
    for (int s = int(first - samples.times.begin()); s < samples.Count(); ++s) {
        const qint64 time = samples.times[size_t(s)];
        if (time > viewEnd)
            break;
        while (k < slotCount && time >= slotStarts[k + 1])
            sums.Finish(values + k++ * width);
        if (k >= slotCount)
            break;
        sums.Add(s);
    }
    for (; k < slotCount; ++k)
        sums.Finish(values + k * width);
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
    CsvSlotTable timeSlots;
    Aggregate(samples, viewStart, viewEnd, unit, timeSlots);
    return timeSlots;
}

void CCsvSlots::Aggregate(const CsvSampleSet& samples, qint64 viewStart, qint64 viewEnd, int unit, CsvSlotTable& into)
{
    into.times.clear();
    into.values.clear();
    into.width = 0;
    const qint64 count = CountSlots(viewStart, viewEnd, unit);
    if (count == 0 || count > kCsvMaxSlots)
        return;
    into.width = samples.width > 0 ? samples.width : 1;
    // The starts are the slots' times once the end of the last is dropped.
    AddSlotStarts(AlignToUnit(viewStart, unit), count, unit, into.times);
    AddSamples(samples, into.times, viewEnd, into);
    into.times.pop_back();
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
