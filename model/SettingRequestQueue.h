#pragma once

#include "model/SettingRequest.h"

#include <deque>
#include <functional>
#include <vector>

class StationTable;

// The pending setting requests of the settings views, served head first and
// ahead of the polls. A full queue refuses further requests.
//
// A request to all stations can be served as one broadcast, or one station
// after the other where the link has no shared line (TCP to grouped
// stations): SpreadHeadOver() gives the head its stations, Head() then names
// the current one, and PopHead() moves on to the next until all are served.
//
// A request queued as watched leaves a note of how it ended, under the
// ticket its append returned, for the one who queued it (TakeEnded): so a
// transfer knows which of its writes were confirmed.
class SettingRequestQueue
{
public:
    static constexpr int kCapacity = 10240;

    // How a request left the queue.
    enum class End {
        Answered,    // its answer came
        Failed,      // refused by the meter, unanswered, or dropped unsent
        Unanswered,  // a broadcast: sent, and no meter answers it
    };
    struct Ended {
        long ticket = 0;
        int station = 0;    // the station served (a spread all-stations request ends once per station)
        End end = End::Answered;
        bool last = true;   // the request has left the queue for good
        bool sent = false;  // its frame went out on a link (to this station)
    };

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
    // The same, watched: its ticket (never 0), or 0 when it was not queued.
    long AppendWatched(const SettingRequest& request);
    // How the watched requests of the given tickets ended since the last
    // call, in that order; the ends of other tickets stay for their owners.
    std::vector<Ended> TakeEnded(const std::function<bool(long ticket)>& mine);
    // Whoever watched these requests no longer asks how they end.
    void Unwatch(const std::function<bool(long ticket)>& theirs);

    // The head's frame went out on a link, to its current station: a
    // request that then fails was sent and not confirmed, one that fails
    // unsent never reached a meter.
    void MarkHeadSent();
    // Whether the watched request of the ticket, still queued, went out.
    bool IsSent(long ticket) const;

    // Drops the head, or only its current station while a spread
    // all-stations head has more; nothing on an empty queue.
    void PopHead(End end = End::Answered);
    // Drops every request: the watched ones end as failed.
    void Clear();

    // True when the head is a request to all stations not yet spread.
    bool IsHeadUnspreadAllStations() const;
    // Serves the all-stations head once for each of these stations, in the
    // order given; with none the head is dropped.
    void SpreadHeadOver(const std::vector<int>& stations);

private:
    struct Entry {
        SettingRequest request;
        std::vector<int> stations;  // a spread all-stations request: its stations still to serve
        long ticket = 0;            // watched; 0: not
        bool sent = false;          // went out to its (current) station
    };
    // later: a station of a spread request after its current one, whose
    // frame has not gone out.
    void NoteEnd(const Entry& entry, int station, End end, bool last, bool later = false);

    StationTable& m_stations;
    std::deque<Entry> m_entries;
    long m_lastTicket = 0;
    std::vector<Ended> m_ended;
};
