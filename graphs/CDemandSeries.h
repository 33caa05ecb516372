#pragma once

#include "graphs/CGraphQueries.h"
#include "graphs/GraphSeries.h"

#include <QDateTime>

#include <vector>

class CGraphConfig;

// The 30-minute demand of a terminal or group: the demand accumulated from
// the window's start minute by minute (twice the kWh consumed so far) and
// its prediction to the window's end at the rate of the last two readings.
//
// The window is the half hour that holds now (at minute 0 of an hour or a
// half hour, the one that has just ended); while it has no reading yet, or
// only the one taken exactly at its start, the window before it is shown.
class CDemandSeries
{
public:
    CDemandSeries(const CGraphConfig& config, const CGraphQueries& queries, QDateTime now);

    DemandSeries GetStationDemand(int terminal) const;
    // The members' series summed in one window, the latest of theirs.
    DemandSeries GetGroupDemand(int group) const;
    DemandSeries GetDemandData(bool isGroup, int number) const;
    double GetLatestDemand(bool isGroup, int number) const;

    // The window that holds now, before any reading is looked at.
    QDateTime CurrentWindowStart() const;

private:
    struct WindowReadings {
        QDateTime start;
        std::vector<CGraphQueries::Reading> readings;
    };

    WindowReadings ReadWindow(int terminal) const;
    std::vector<CGraphQueries::Reading> Readings(int terminal, const QDateTime& start) const;
    DemandSeries SeriesInWindow(int terminal, const WindowReadings& window) const;

    const CGraphConfig& m_config;
    const CGraphQueries& m_queries;
    QDateTime m_now;
};
