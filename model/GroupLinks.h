#pragma once

#include <QString>
#include <vector>

class COrdovaApp;
struct StationRecord;

// Which link serves which station. On a serial or USB line every station
// shares channel 0. On Ethernet, as long as no station belongs to a group,
// every station uses the single TCP link of channel 0; as soon as one does,
// each station is reached through its group's channel and a station without
// group through none.

// The record's group is one of the 16 groups.
bool HasGroup(const StationRecord& station);

// True when at least one of the stations 1..99 has a group.
bool IsAnyStationGrouped(const COrdovaApp& app);

// The stations 1..99 that have a group, in ascending order.
std::vector<int> GroupedStations(const COrdovaApp& app);

// The channel (0..16) that serves the station, or -1 when none does: a
// station without group on Ethernet with groups, or a network type that is
// none of the three. Station -1 (all stations) is served by channel 0 where
// one link reaches every station.
int LinkOfStation(const COrdovaApp& app, int station);

// 0 when on Ethernet some station has a group and this one has none (no link
// reaches it), else 1.
int IsStationReachable(const COrdovaApp& app, int station);

// The groups by name and by address, and which of them stations use.

// Index 0..15 of the first group named exactly so; -1 when none is.
int FindGroupByName(const COrdovaApp& app, const QString& name);

// Number 1..16 of the first group whose address text is exactly this one;
// 0 when none is. Groups with equal addresses share that group's link.
int FindLinkByGroupAddress(const COrdovaApp& app, const QString& address);

// Sets each group's in-use flag: at least one of the stations 1..99 refers
// to it.
void UpdateGroupUsage(COrdovaApp& app);
