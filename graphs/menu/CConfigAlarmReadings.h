#pragma once

#include "graphs/data/CDemandSeries.h"
#include "graphs/data/CGraphConfig.h"
#include "graphs/data/CGraphQueries.h"
#include "graphs/menu/IAlarmReadings.h"
#include "model/StationTable.h"

// The alarm check's readings from the graph data service. One object serves
// one check: every demand is taken at the same instant, and the readings of
// a station read for its own demand serve its group's as well.
class CConfigAlarmReadings : public IAlarmReadings
{
public:
    explicit CConfigAlarmReadings(const CGraphConfig& config)
        : m_config(config)
        , m_queries(config.Queries())
        , m_demand(config.TerminalsForSeries(), m_queries, config.Now())
    {
    }

    double LatestDemand(bool isGroup, int number) const override
    {
        return isGroup || StationTable::IsIndex(number) ? m_demand.GetLatestDemand(isGroup, number) : 0.0;
    }
    float LatestPowerFactor(int terminal, int lineType, int unitKind) const override
    {
        return m_config.GetLatestPowerFactor(terminal, lineType, unitKind);
    }

private:
    const CGraphConfig& m_config;
    const CGraphQueries m_queries;
    const CDemandSeries m_demand;
};
