#pragma once

// What the alarm check reads of the measurement database: the demand
// predicted for the end of the current window and the newest power factor.
class IAlarmReadings
{
public:
    virtual ~IAlarmReadings() = default;
    // Of a terminal (station + 100 x unit) or of group 1..16; 0 without data.
    virtual double LatestDemand(bool isGroup, int number) const = 0;
    // Of a terminal by its wiring and UnitKind (0 for a station): -1 for no
    // data, no load or no power factor at all, 1.0 for an empty table.
    virtual float LatestPowerFactor(int terminal, int lineType, int unitKind) const = 0;
};
