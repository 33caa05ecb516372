#pragma once

#include "graphs/data/UnitKinds.h"
#include "model/COrdovaApp.h"
#include "model/StationTable.h"

#include <QString>

#include <array>
#include <vector>

class CGraphConfig;

// What the graph display setup and its pickers offer, free of windows.
// The setup's list and the group picker agree: both offer the groups that
// have a registered member station.

// One entry of the setup's station or group list: "%02d : %s" of the number
// and the comment or group name.
struct GraphChoice {
    int number = 0;  // station 1..99 or group 1..16
    QString text;
};

// The registered stations in ascending order.
std::vector<GraphChoice> StationChoices(const CGraphConfig& config);
// The groups with a registered member in ascending order.
std::vector<GraphChoice> GroupChoices(const CGraphConfig& config);
// Per group index 0..15: whether it has a registered member.
std::array<bool, COrdovaApp::kGroupCount> GroupsWithRegisteredMember(const CGraphConfig& config);

// The most terminals or groups that one request of graphs holds.
inline constexpr int kMaxGraphSelection = StationTable::kRecords;

// Whether the station picker lets a station of this type be marked for a
// graph of kind and item: a QZ6D measures no power factor and its power
// is not logged as an instantaneous value.
bool IsStationPickable(int stationType, int kind, int item);

// The terminals of the marked stations (index = station 0..99), in station
// order: each station, and after a QZ5P its units 1..7; a unit with two
// channels of the requested quantity (an analog unit for digital values, a
// pulse unit for counts) is listed twice in a row, once per channel. At
// most kMaxGraphSelection entries.
std::vector<int> CollectStations(const std::array<bool, StationTable::kStationsPerUnit>& marked,
                                 const std::array<int, StationTable::kStationsPerUnit>& types,
                                 const UnitKindTable& unitKinds, int item);
