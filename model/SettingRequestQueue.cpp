#include "model/SettingRequestQueue.h"

#include "model/StationTable.h"

SettingRequest SettingRequestQueue::Head() const
{
    const Entry& head = m_entries.at(0);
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
    if (m_entries.empty() && StationTable::IsStation(request.station))
        m_stations.Record(request.station, 0).errorFlag = false;
    m_entries.push_back({request, {}});
    return true;
}

void SettingRequestQueue::PopHead()
{
    if (m_entries.empty())
        return;
    std::vector<int>& stations = m_entries.front().stations;
    if (stations.size() > 1) {
        stations.erase(stations.begin());
        return;
    }
    m_entries.pop_front();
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
        m_entries.pop_front();
        return;
    }
    m_entries.front().stations = stations;
}
