/*
 * Serves setting requests in order and records how the watched ones end. A request enters through
 * Append, may be spread over stations once it is the head, is marked sent, and leaves through
 * PopHead, Clear or a spread over no stations. Those exits report to NoteEnd, which keeps a note
 * only for an entry with a ticket, until TakeEnded or Unwatch removes it.
 */
#include "model/SettingRequestQueue.h"

#include "model/StationTable.h"

#include <algorithm>

SettingRequest SettingRequestQueue::Head() const
{
    const Entry& head = m_entries.at(0);
    // Only the copy gets the current station; the queued request keeps naming all stations.
    SettingRequest request = head.request;
    if (!head.stations.empty())
        request.station = head.stations.front();
    return request;
}

bool SettingRequestQueue::Append(const SettingRequest& request)
{
    const bool stationValid = request.IsForAllStations() || StationTable::IsStation(request.station);
    if (IsFull() || !stationValid || !StationTable::IsUnit(request.unit))
        return false;
    // Tested before the push, since afterwards the queue is never empty.
    if (m_entries.empty() && StationTable::IsStation(request.station))
        m_stations.Record(request.station, 0).errorFlag = false;
    m_entries.push_back({request, {}, 0});
    return true;
}

long SettingRequestQueue::AppendWatched(const SettingRequest& request)
{
    if (!Append(request))
        return 0;
    // Incremented before use, so the first ticket is 1 and 0 stays free to mean unwatched.
    m_entries.back().ticket = ++m_lastTicket;
    return m_lastTicket;
}

std::vector<SettingRequestQueue::Ended> SettingRequestQueue::TakeEnded(const std::function<bool(long ticket)>& mine)
{
    std::vector<Ended> taken;
    std::erase_if(m_ended, [&](const Ended& e) {
        if (!mine(e.ticket))
            return false;
        taken.push_back(e);
        return true;
    });
    return taken;
}

void SettingRequestQueue::Unwatch(const std::function<bool(long ticket)>& theirs)
{
    std::erase_if(m_ended, [&](const Ended& e) { return theirs(e.ticket); });
    // The requests stay queued and are still served; without a ticket they just leave no note.
    for (Entry& entry : m_entries)
        if (entry.ticket != 0 && theirs(entry.ticket))
            entry.ticket = 0;
}

void SettingRequestQueue::NoteEnd(const Entry& entry, int station, End end, bool last, bool later)
{
    if (entry.ticket != 0)
        m_ended.push_back({entry.ticket, station, end, last, entry.sent && !later});
}

void SettingRequestQueue::MarkHeadSent()
{
    if (!m_entries.empty())
        m_entries.front().sent = true;
}

bool SettingRequestQueue::IsSent(long ticket) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [ticket](const Entry& entry) { return entry.ticket == ticket && entry.sent; });
}

void SettingRequestQueue::PopHead(End end)
{
    if (m_entries.empty())
        return;
    Entry& head = m_entries.front();
    std::vector<int>& stations = head.stations;
    const int station = stations.empty() ? head.request.station : stations.front();
    // With stations 3, 7 and 9, the first two pops note 3 and 7 as not last and keep the entry;
    // the third notes 9 as last and removes it.
    if (stations.size() > 1) {
        NoteEnd(head, station, end, false);
        stations.erase(stations.begin());
        head.sent = false;  // the next station's frame has not gone out yet
        return;
    }
    NoteEnd(head, station, end, true);
    m_entries.pop_front();
}

void SettingRequestQueue::Clear()
{
    for (const Entry& entry : m_entries) {
        if (entry.stations.empty()) {
            NoteEnd(entry, entry.request.station, End::Failed, true);
            continue;
        }
        // The sent mark belongs to the front station alone. If 3 was sent while 7 and 9 wait, 3
        // ends as sent, 7 and 9 as unsent, and only 9 as last.
        for (std::size_t i = 0; i < entry.stations.size(); ++i)
            NoteEnd(entry, entry.stations[i], End::Failed, i + 1 == entry.stations.size(), i > 0);
    }
    m_entries.clear();
}

bool SettingRequestQueue::IsHeadUnspreadAllStations() const
{
    return !m_entries.empty() && m_entries.front().request.IsForAllStations() && m_entries.front().stations.empty();
}

void SettingRequestQueue::SpreadHeadOver(const std::vector<int>& stations)
{
    if (!IsHeadUnspreadAllStations())
        return;
    if (stations.empty()) {
        // Noted before the pop, so a watcher still learns the end of a request that had no station
        // to go to.
        NoteEnd(m_entries.front(), SettingRequest::kAllStations, End::Failed, true);
        m_entries.pop_front();
        return;
    }
    m_entries.front().stations = stations;
}
