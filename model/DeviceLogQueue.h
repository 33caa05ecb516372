#pragma once

#include <deque>

// Stations waiting for their next device-log block read, served head first.
// A full queue refuses further stations.
class DeviceLogQueue
{
public:
    static constexpr int kCapacity = 10240;

    int Count() const { return static_cast<int>(m_stations.size()); }
    bool IsEmpty() const { return m_stations.empty(); }
    bool IsFull() const { return Count() >= kCapacity; }
    int Head() const { return m_stations.at(0); }
    int At(int position) const { return m_stations.at(static_cast<std::size_t>(position)); }

    // False, and nothing changes, when the queue is full or the number is no station.
    bool Append(int station);
    // Nothing on an empty queue.
    void PopHead();
    void Clear() { m_stations.clear(); }

private:
    std::deque<int> m_stations;
};
