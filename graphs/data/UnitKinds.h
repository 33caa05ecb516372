#pragma once

#include "model/StationRecord.h"
#include "model/StationTable.h"

#include <array>

class COrdovaApp;

// The UnitKind of units 0..7 of each station 0..99, as the station table has it.
using UnitKindTable = std::array<std::array<int, StationRecord::kUnits>, StationTable::kStationsPerUnit>;
UnitKindTable UnitKindsOf(const COrdovaApp& app);
