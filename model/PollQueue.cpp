/*
 * Keeps the polls in a deque and, in step with it, the pending counters in the station records.
 * Whatever adds, removes or retags an entry also calls CountPending for it, while MoveToHead only
 * reorders and so leaves the counters alone. InsertUnitPolls and IsPollNotPending read the
 * counters instead of searching the queue.
 */
#include "model/PollQueue.h"

#include "model/CodeSpaces.h"
#include "model/StationTable.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The expansion units of a station as far as a record exists for them: a
// garbled answer must not make us address records beyond unit 7.
int HighestUnitOf(const StationRecord& station)
{
    return std::min(station.highestUnit, StationTable::kLastUnit);
}

}  // namespace

bool PollQueue::Append(int station, int unit, std::string_view tag)
{
    if (IsFull() || !StationTable::IsStation(station) || !StationTable::IsUnit(unit))
        return false;
    m_entries.push_back({station, unit, std::string(tag)});
    CountPending(m_entries.back(), +1);
    return true;
}

void PollQueue::PopHead()
{
    if (m_entries.empty())
        return;
    // Counted down first, because the station, unit and tag are gone once the entry is popped.
    CountPending(m_entries.front(), -1);
    m_entries.pop_front();
}

void PollQueue::MoveToHead(int position)
{
    if (position <= 0 || position >= Count())
        return;
    const auto at = m_entries.begin() + position;
    PollEntry entry = std::move(*at);
    m_entries.erase(at);
    m_entries.push_front(std::move(entry));
}

bool PollQueue::InsertUnitPolls(int station, std::string_view tag)
{
    if (!StationTable::IsStation(station))
        return false;
    const std::optional<PollKind> kind = KindOfTag(tag);
    std::vector<PollEntry> units;
    // With highest unit 3 and unit 2 already pending, units 1 and 3 are collected. A tag of no
    // kind skips no unit.
    for (int unit = 1; unit <= HighestUnitOf(m_stations.Record(station, 0)); ++unit) {
        if (kind && m_stations.Record(station, unit).pendingPolls[IndexOf(*kind)] > 0)
            continue;
        units.push_back({station, unit, std::string(tag)});
    }
    if (units.empty())
        return true;  // an empty insert into the middle of a deque moves entries onto themselves
    // The whole batch is checked before anything is counted: 10238 entries plus 3 units exceed
    // 10240, so neither queue nor counters change.
    if (Count() + static_cast<int>(units.size()) > kCapacity)
        return false;
    // On an empty queue the offset is 0 and the units start at the head.
    const auto behindHead = m_entries.begin() + std::min<std::ptrdiff_t>(1, Count());
    for (const PollEntry& entry : units)
        CountPending(entry, +1);
    m_entries.insert(behindHead, units.begin(), units.end());
    return true;
}

void PollQueue::SetTag(int position, std::string_view tag)
{
    PollEntry& entry = m_entries.at(static_cast<std::size_t>(position));
    // CountPending takes the kind from the entry's tag, so the old kind must be lowered before the
    // tag is replaced.
    CountPending(entry, -1);
    entry.tag = tag;
    CountPending(entry, +1);
}

bool PollQueue::IsPollNotPending(int station, PollKind kind) const
{
    if (!StationTable::IsStation(station))
        return true;
    const StationRecord& main = m_stations.Record(station, 0);
    // Unit 0 is checked even if the record holds a negative highest unit.
    const int lastUnit = main.type == StationType::QZ5P ? std::max(0, HighestUnitOf(main)) : 0;
    for (int unit = 0; unit <= lastUnit; ++unit)
        if (m_stations.Record(station, unit).pendingPolls[IndexOf(kind)] != 0)
            return false;
    return true;
}

void PollQueue::CountPending(const PollEntry& entry, int delta)
{
    const std::optional<PollKind> kind = KindOfTag(entry.tag);
    if (!kind)
        return;
    int& counter = m_stations.Record(entry.station, entry.unit).pendingPolls[IndexOf(*kind)];
    // Never below zero: a counter that wrapped would block the station for good.
    counter = std::max(0, counter + delta);
}
