/*
 * Decides from the network type and the station records which channel reaches a station, and looks
 * up groups by name or address. Everything rests on HasGroup, applied to the record at index 0 of
 * each station. One grouped station is enough to switch Ethernet from the shared link to the links
 * of the groups.
 */
#include "model/GroupLinks.h"

#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"

#include <algorithm>

bool HasGroup(const StationRecord& station)
{
    return station.group >= 0 && station.group < COrdovaApp::kGroupCount;
}

std::vector<int> GroupedStations(const COrdovaApp& app)
{
    std::vector<int> stations;
    for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s)
        if (HasGroup(app.m_stationTable.Record(s, 0)))
            stations.push_back(s);
    return stations;
}

// Asked for every request sent, so it only looks and builds no list.
bool IsAnyStationGrouped(const COrdovaApp& app)
{
    for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s)
        if (HasGroup(app.m_stationTable.Record(s, 0)))
            return true;
    return false;
}

int LinkOfStation(const COrdovaApp& app, int station)
{
    constexpr int kSharedLink = 0;
    constexpr int kNoLink = -1;
    if (NetworkType::IsSerialLine(app.m_netType))
        return kSharedLink;
    if (app.m_netType != NetworkType::Ethernet)
        return kNoLink;
    // Comes before the station check, so that -1 (all stations) still gets the shared link while
    // no station is grouped.
    if (!IsAnyStationGrouped(app))
        return kSharedLink;
    if (!StationTable::IsStation(station))
        return kNoLink;
    const StationRecord& record = app.m_stationTable.Record(station, 0);
    if (!HasGroup(record))
        return kNoLink;
    const int channel = app.m_groups[static_cast<std::size_t>(record.group)].channel;
    // A channel number outside the table counts as no link, so callers can use a result of 0 or
    // more as an index.
    return channel >= 0 && channel < COrdovaApp::kChannelCount ? channel : kNoLink;
}

int IsStationReachable(const COrdovaApp& app, int station)
{
    auto lock = app.LockModel();
    if (app.m_netType != NetworkType::Ethernet || !IsAnyStationGrouped(app))
        return 1;
    // Looks at the group only; LinkOfStation also checks the group's channel.
    return StationTable::IsStation(station) && HasGroup(app.m_stationTable.Record(station, 0)) ? 1 : 0;
}

int FindGroupByName(const COrdovaApp& app, const QString& name)
{
    auto lock = app.LockModel();
    const auto it = std::find_if(app.m_groups.begin(), app.m_groups.end(),
                                 [&](const GroupRecord& g) { return g.name == name; });
    return it == app.m_groups.end() ? -1 : static_cast<int>(it - app.m_groups.begin());
}

int FindLinkByGroupAddress(const COrdovaApp& app, const QString& address)
{
    auto lock = app.LockModel();
    const auto it = std::find_if(app.m_groups.begin(), app.m_groups.end(),
                                 [&](const GroupRecord& g) { return g.address == address; });
    // Index 0 becomes link 1, because 0 stands for no match.
    return it == app.m_groups.end() ? 0 : static_cast<int>(it - app.m_groups.begin()) + 1;
}

void UpdateGroupUsage(COrdovaApp& app)
{
    auto lock = app.LockModel();
    // All flags are cleared first, otherwise a group that its last station has left would stay
    // marked.
    for (auto& group : app.m_groups)
        group.inUse = false;
    for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s) {
        const StationRecord& station = app.m_stationTable.Record(s, 0);
        if (HasGroup(station))
            app.m_groups[static_cast<size_t>(station.group)].inUse = true;
    }
}
