#pragma once

#include "model/PollKind.h"

#include <deque>
#include <string>
#include <string_view>

class StationTable;

// One pending poll: a station's unit and the tag of the view that wants it.
struct PollEntry {
    int station = 0;  // 1..99
    int unit = 0;     // 0..7
    std::string tag;  // PollTag
};

// The pending polls, served head first. The head stays in the queue while its
// station runs through its poll chain. Every entry is counted in the pending
// counter of its record (unit × 100 + station) by kind, so the scheduler can
// tell whether a station still has a poll of a kind queued.
//
// A full queue refuses further entries and counts nothing for them, so a
// counter can never be raised for an entry that is not there.
class PollQueue
{
public:
    static constexpr int kCapacity = 10240;

    explicit PollQueue(StationTable& stations) : m_stations(stations) {}
    PollQueue(const PollQueue&) = delete;
    PollQueue& operator=(const PollQueue&) = delete;

    int Count() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    bool IsFull() const { return Count() >= kCapacity; }
    // Position 0 is the head; positions run to Count() - 1.
    const PollEntry& At(int position) const { return m_entries.at(static_cast<std::size_t>(position)); }
    const PollEntry& Head() const { return At(0); }

    // Queues a poll behind the last entry. False, and nothing changes, when
    // the queue is full or the station and unit name no meter's record.
    bool Append(int station, int unit, std::string_view tag);

    // Drops the head and lowers its pending counter; nothing on an empty queue.
    void PopHead();

    // Queues the expansion units 1..highest unit of a QZ5P station right behind
    // the head, in unit order, with the given tag, skipping a unit that
    // already has an entry of that kind queued. All of them or none: false
    // when they do not all fit.
    bool InsertUnitPolls(int station, std::string_view tag);

    // Moves the entry at the position to the head, the others keeping their
    // order behind it: another station takes its turn on the line ahead of
    // a head that waits long for each of its answers.
    void MoveToHead(int position);

    // Gives an entry another tag, moving its pending count to the new kind.
    void SetTag(int position, std::string_view tag);

    // True when neither the station nor any of its units (0..highest unit for
    // a QZ5P, unit 0 otherwise) has an entry of the kind queued.
    bool IsPollNotPending(int station, PollKind kind) const;

private:
    void CountPending(const PollEntry& entry, int delta);

    StationTable& m_stations;
    std::deque<PollEntry> m_entries;
};
