#pragma once

#include "graphs/data/UnitKinds.h"
#include "graphs/menu/IAlarmReadings.h"
#include "model/COrdovaApp.h"
#include "model/StationTable.h"

#include <array>
#include <cstdint>

class CGraphConfig;

// What one check decides for an alarm slot: leave it as it is (a terminal
// or group that is not checked keeps its window, if it has one), open its
// window when it has none, or close the window it has.
enum class AlarmAction : std::uint8_t { PassOver, Raise, Clear };

// The decisions of one check for every slot: demand and power factor by
// terminal index (station + 100 x unit), group demand by group index 0..15.
struct AlarmDecisions {
    std::array<AlarmAction, StationTable::kRecords> demand{};
    std::array<AlarmAction, StationTable::kRecords> powerFactor{};
    std::array<AlarmAction, COrdovaApp::kGroupCount> group{};
};

// The demand and power-factor alarm rules, free of windows. Which terminals
// and groups are checked, and against which set values, comes from the
// graph settings (registration, monitoring flags, set values, line types,
// types and groups); the readings from the database.
//
// Demand: a registered station, a unit of a registered QZ5P and a group with
// a registered member are checked when their monitoring is on; a demand
// above the set value (strictly) raises the alarm, any other closes it.
// Power factor: registered stations and units likewise; a power factor below
// the set value raises it. Both are compared as the windows show them, the
// power factor rounded to two decimals: a reading held in single precision
// (0.7 is 0.69999999) never raises an alarm at its own set value. -1 means
// no data, no load or no power factor (analog and pulse units): it raises
// nothing and closes an alarm that is up. With a kind switched off, or
// logging stopped, every window of that kind closes.
class CAlarmCheck
{
public:
    CAlarmCheck(const CGraphConfig& config, const IAlarmReadings& readings, const UnitKindTable& unitKinds);

    // demandOn, powerFactorOn: the menu's monitoring switches.
    AlarmDecisions Decide(bool demandOn, bool powerFactorOn) const;

    static AlarmAction DemandAction(double demand, double setValue);
    static AlarmAction PowerFactorAction(float powerFactor, double setValue);

private:
    void DecideDemand(AlarmDecisions& decisions) const;
    void DecidePowerFactor(AlarmDecisions& decisions) const;
    bool IsRegistered(int station) const;
    bool IsQz5p(int station) const;

    const CGraphConfig& m_config;
    const IAlarmReadings& m_readings;
    const UnitKindTable& m_unitKinds;
};
