/*
 * Copies the unit kinds under one model lock, so callers can read them later without locking.
 */
#include "graphs/data/UnitKinds.h"

#include "model/COrdovaApp.h"

UnitKindTable UnitKindsOf(const COrdovaApp& app)
{
    UnitKindTable kinds{};
    auto lock = app.LockModel();
    for (int s = 0; s < StationTable::kStationsPerUnit; ++s)
        kinds[static_cast<size_t>(s)] = app.m_stationTable[s].unitKind;
    return kinds;
}
