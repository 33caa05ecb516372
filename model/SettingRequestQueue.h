#pragma once

#include "model/SettingRequest.h"

#include <deque>
#include <vector>

class StationTable;

// The pending setting requests of the settings views, served head first and
// ahead of the polls. A full queue refuses further requests.
//
// A request to all stations can be served as one broadcast, or one station
// after the other where the link has no shared line (TCP to grouped
// stations): SpreadHeadOver() gives the head its stations, Head() then names
// the current one, and PopHead() moves on to the next until all are served.
class SettingRequestQueue
{
public:
    static constexpr int kCapacity = 10240;

    explicit SettingRequestQueue(StationTable& stations) : m_stations(stations) {}
    SettingRequestQueue(const SettingRequestQueue&) = delete;
    SettingRequestQueue& operator=(const SettingRequestQueue&) = delete;

    int Count() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    bool IsFull() const { return Count() >= kCapacity; }

    // The request to serve now; for a spread all-stations head, with its
    // current station. Position 0 must exist.
    SettingRequest Head() const;
    // The request as queued, position 0..Count() - 1.
    const SettingRequest& At(int position) const { return m_entries.at(static_cast<std::size_t>(position)).request; }

    // Queues a request behind the last one. The first request of an empty
    // queue clears its station's error flag, so that a station that failed
    // before is tried again (a request to all stations names no record and
    // clears none). False, and nothing changes, when the queue is full or
    // the request names no station (1..99 or all) or no unit (0..7).
    bool Append(const SettingRequest& request);

    // Drops the head, or only its current station while a spread
    // all-stations head has more; nothing on an empty queue.
    void PopHead();
    void Clear() { m_entries.clear(); }

    // True when the head is a request to all stations not yet spread.
    bool IsHeadUnspreadAllStations() const;
    // Serves the all-stations head once for each of these stations, in the
    // order given; with none the head is dropped.
    void SpreadHeadOver(const std::vector<int>& stations);

private:
    struct Entry {
        SettingRequest request;
        std::vector<int> stations;  // a spread all-stations request: its stations still to serve
    };

    StationTable& m_stations;
    std::deque<Entry> m_entries;
};
