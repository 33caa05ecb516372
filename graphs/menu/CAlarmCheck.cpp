/*
 * Turns the graph settings and the latest readings into one action per alarm slot. Decide starts
 * with every slot at PassOver; DecideDemand and DecidePowerFactor then overwrite the slots whose
 * monitoring is on, and a kind that is off is filled with Clear instead. Nothing is remembered
 * between checks, so the caller has to know which windows are open.
 */
#include "graphs/menu/CAlarmCheck.h"

#include "graphs/data/CGraphConfig.h"
#include "graphs/data/GraphMath.h"
#include "model/CodeSpaces.h"

namespace {

// Power factors and their set values are shown with two decimals.
constexpr int kPowerFactorDecimals = 2;
constexpr int kRoundHalfUp = 5;
constexpr int kFirstUnit = 1;

double Shown(double value)
{
    return RoundValue(value, kPowerFactorDecimals, kRoundHalfUp);
}

} // namespace

CAlarmCheck::CAlarmCheck(const CGraphConfig& config, const IAlarmReadings& readings, const UnitKindTable& unitKinds)
    : m_config(config)
    , m_readings(readings)
    , m_unitKinds(unitKinds)
{
}

AlarmAction CAlarmCheck::DemandAction(double demand, double setValue)
{
    return demand > setValue ? AlarmAction::Raise : AlarmAction::Clear;
}

// The sign is tested before the comparison, since -1 would otherwise lie below any set value and
// raise. With a set value of 0.7, a reading of 0.7 clears and one of 0.69 raises.
AlarmAction CAlarmCheck::PowerFactorAction(float powerFactor, double setValue)
{
    const double shown = Shown(static_cast<double>(powerFactor));
    if (shown < 0)
        return AlarmAction::Clear;
    return shown < Shown(setValue) ? AlarmAction::Raise : AlarmAction::Clear;
}

// A station number is itself the index of the station's own record (unit 0), so no conversion is
// needed.
bool CAlarmCheck::IsRegistered(int station) const
{
    return m_config.m_terminals[static_cast<size_t>(station)].m_connected == 1;
}

bool CAlarmCheck::IsQz5p(int station) const
{
    return m_config.m_terminals[static_cast<size_t>(station)].m_type == StationType::QZ5P;
}

AlarmDecisions CAlarmCheck::Decide(bool demandOn, bool powerFactorOn) const
{
    AlarmDecisions decisions;
    const bool logging = m_config.m_logging == 1;
    // Switched off: every window of the kind closes, units of a station that
    // is no QZ5P any more included.
    if (demandOn && logging) {
        // Slots that this call does not reach keep PassOver, the zero value that the braces in
        // AlarmDecisions give them.
        DecideDemand(decisions);
    } else {
        decisions.demand.fill(AlarmAction::Clear);
        decisions.group.fill(AlarmAction::Clear);
    }
    if (powerFactorOn && logging)
        DecidePowerFactor(decisions);
    else
        decisions.powerFactor.fill(AlarmAction::Clear);
    return decisions;
}

void CAlarmCheck::DecideDemand(AlarmDecisions& decisions) const
{
    // The watch flag and the limit come from the terminal's own record, so a unit can be watched
    // while its station is not.
    const auto check = [&](int terminal) {
        const GraphTermSetting& t = m_config.m_terminals[static_cast<size_t>(terminal)];
        if (t.m_demandWatch == 1)
            decisions.demand[static_cast<size_t>(terminal)] =
                DemandAction(m_readings.LatestDemand(false, terminal), t.m_demandLimit);
    };
    for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s) {
        if (!IsRegistered(s))
            continue;
        check(s);
        // Units depend on the station's registration and type; their own m_connected is not looked
        // at.
        if (IsQz5p(s))
            for (int u = kFirstUnit; u <= StationTable::kLastUnit; ++u)
                check(StationTable::IndexOf(s, u));
    }
    // Settings and decisions count groups from 0, the readings from 1: g = 2 asks for group 3.
    for (int g = 0; g < COrdovaApp::kGroupCount; ++g) {
        const GraphGroupSetting& group = m_config.m_groups[static_cast<size_t>(g)];
        if (m_config.HasConnectedGroupMember(g) && group.m_demandWatch == 1)
            decisions.group[static_cast<size_t>(g)] =
                DemandAction(m_readings.LatestDemand(true, g + 1), group.m_demandLimit);
    }
}

void CAlarmCheck::DecidePowerFactor(AlarmDecisions& decisions) const
{
    const auto check = [&](int terminal, int unitKind) {
        const GraphTermSetting& t = m_config.m_terminals[static_cast<size_t>(terminal)];
        if (t.m_pfWatch == 1)
            decisions.powerFactor[static_cast<size_t>(terminal)] =
                PowerFactorAction(m_readings.LatestPowerFactor(terminal, t.m_lineType, unitKind), t.m_pfLimit);
    };
    for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s) {
        if (!IsRegistered(s))
            continue;
        // The station's own record is read with unit kind 0; units take theirs from the table, by
        // station and unit.
        check(s, 0);
        if (IsQz5p(s))
            for (int u = kFirstUnit; u <= StationTable::kLastUnit; ++u)
                check(StationTable::IndexOf(s, u), m_unitKinds[static_cast<size_t>(s)][static_cast<size_t>(u)]);
    }
}
