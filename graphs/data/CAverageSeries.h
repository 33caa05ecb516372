#pragma once

#include "graphs/data/GraphSeries.h"
#include "graphs/data/SeriesTerminals.h"

#include <QDate>

#include <optional>
#include <span>
#include <vector>

class CGraphQueries;

// The series of slot averages: the historical series of power, current and
// voltage, and the power factor by slot and of the newest row.
class CAverageSeries
{
public:
    CAverageSeries(SeriesTerminals terminals, const CGraphQueries& queries);

    float GetLatestPowerFactor(int terminal, int lineType, int unitKind) const;
    std::vector<double> GetPowerFactorData(bool isGroup, int terminal, QDate day, int timeUnit, int unitKind) const;
    HistoricalSeries GetHistoricalData(bool isGroup, int number, QDate day, int timeUnit, int quantity,
                                       int unitKind) const;

private:
    HistoricalSeries StationHistory(int terminal, QDate day, int timeUnit, int quantity) const;
    HistoricalSeries GroupHistory(int group, QDate day, int timeUnit, int quantity) const;
    // The averages of the columns per slot; a slot without rows gives none.
    std::vector<std::optional<std::vector<double>>> SlotAverages(int terminal, std::span<const int> columns,
                                                                 QDate day, int timeUnit) const;

    const SeriesTerminals m_terminals;
    const CGraphQueries& m_queries;
};
