#pragma once

#include "graphs/data/CCounterWalk.h"
#include "graphs/data/CGraphQueries.h"
#include "graphs/data/GraphSeries.h"
#include "graphs/data/SeriesTerminals.h"

#include <QDateTime>

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <vector>


// The 30-minute demand of a terminal or group: the demand accumulated from
// the window's start minute by minute (twice the kWh consumed so far) and
// its prediction to the window's end at the rate of the last two readings.
// Increases follow the counter walk of CCounterWalk, as every series does:
// two readings with a reset or a preset between them add nothing, and the
// prediction goes on at the rate of the last two readings that measured
// use. A run of low readings at the newest readings (false zeros of a meter,
// perhaps) measures nothing at all: the demand ends at the reading before
// it and the prediction goes on from there.
//
// The window is the half hour that holds now (at minute 0 of an hour or a
// half hour, the one that has just ended); while it has no reading yet, or
// only the one taken exactly at its start, the window before it is shown.
// One object reads each terminal's window once: a group's demand then reuses
// what its members' own demands read.
class CDemandSeries
{
public:
    CDemandSeries(SeriesTerminals terminals, const CGraphQueries& queries, QDateTime now);

    DemandSeries GetStationDemand(int terminal) const;
    // The members' series summed in one window, the latest of theirs.
    DemandSeries GetGroupDemand(int group) const;
    DemandSeries GetDemandData(bool isGroup, int number) const;
    double GetLatestDemand(bool isGroup, int number) const;

private:
    // Times are seconds on the wall clock (WallClockSeconds), as the
    // readings' MeasTimes give them: the alarm check reads every watched
    // terminal's window once a minute, and a local date and time costs the
    // time zone's work each time it is converted.
    struct WindowReadings {
        qint64 start = 0;
        std::vector<CounterReading> readings;
        // The same readings for the counter walk, with the readings around
        // them that it needs (CCounterReads): they measure nothing in the
        // window, but tell where counting goes on from and the use around
        // its steps.
        CCounterRule::Range counter;
    };

    // The readings of a window that a run of low readings at the newest
    // readings leaves measured: none while no such run stands.
    struct NewestRun {
        std::optional<size_t> measuredReadings;
        std::optional<double> ratePerSecond;  // the use measured before the run
    };

    // A window's demand as DemandSeries gives it, its times on the wall clock.
    struct WindowDemand;

    static NewestRun RunAtTheNewest(const CCounterWalk& walk, const CCounterRule::Range& around,
                                    const CCounterRule& rule, std::span<const CounterReading> counter);
    // The window that holds now, before any reading is looked at.
    qint64 CurrentWindowStart() const;
    CCounterRule CounterRule(int terminal) const;
    WindowReadings ReadWindow(int terminal) const;
    WindowReadings ReadNewWindow(int terminal) const;
    WindowReadings Readings(int terminal, qint64 start) const;
    WindowDemand DemandInWindow(int terminal, const WindowReadings& window) const;
    WindowDemand StationDemand(int terminal) const;
    WindowDemand GroupDemand(int group) const;
    WindowDemand Demand(bool isGroup, int number) const;
    DemandSeries SeriesOf(const WindowDemand& demand) const;

    const SeriesTerminals m_terminals;
    const CGraphQueries& m_queries;
    QDateTime m_now;
    qint64 m_nowSeconds;  // m_now on the wall clock
    mutable std::map<int, WindowReadings> m_windows;  // by terminal
};
