/*
 * Answers each request of the alarm check by passing it straight on to a CGraphConfig, and keeps
 * no readings of its own.
 */
#pragma once

#include "graphs/CGraphConfig.h"
#include "graphs/IAlarmReadings.h"

// The alarm check's readings from the graph data service.
class CConfigAlarmReadings : public IAlarmReadings
{
public:
    explicit CConfigAlarmReadings(const CGraphConfig& config) : m_config(config) {}

    double LatestDemand(bool isGroup, int number) const override { return m_config.GetLatestDemand(isGroup, number); }
    float LatestPowerFactor(int terminal, int lineType, int unitKind) const override
    {
        return m_config.GetLatestPowerFactor(terminal, lineType, unitKind);
    }

private:
    // Held by reference, so the config must outlive this object.
    const CGraphConfig& m_config;
};
