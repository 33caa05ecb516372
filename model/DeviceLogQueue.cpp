/*
 * Keeps stations in the order they were appended and lets the same station wait more than once.
 */
#include "model/DeviceLogQueue.h"

#include "model/StationTable.h"

bool DeviceLogQueue::Append(int station)
{
    if (IsFull() || !StationTable::IsStation(station))
        return false;
    m_stations.push_back(station);
    return true;
}

void DeviceLogQueue::PopHead()
{
    if (!m_stations.empty())
        m_stations.pop_front();
}
