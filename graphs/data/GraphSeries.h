#pragma once

#include "graphs/data/GraphCodes.h"

#include <QDate>
#include <QDateTime>

#include <array>
#include <vector>

// The series that the graph data service hands to the graph windows and the
// report builders. Every series holds one value per slot; a point without
// data is kMissingValue, or kMissingAnalog in series of digital values.

// A daily or monthly energy series: per slot the value, and the running
// total of the values that are at least 0 (for digital values the running
// total holds markers or zeros, as it has no meaning there).
struct EnergySeries {
    std::vector<double> values;
    std::vector<double> cumulative;
};

// One member station of a group graph with its series (its expansion units
// included).
struct GroupMemberSeries {
    int station = 0;
    std::vector<double> values;
};

// One terminal that counts for a group: a station or one of its units.
struct GroupMember {
    int terminal = 0;  // station + 100 x unit
    int station = 0;
    int unitKind = 0;  // UnitKind of a unit, 0 for the station itself
};

// The demand of one 30-minute window, minute by minute (index 0..30), kW.
struct DemandSeries {
    QDateTime windowStart;
    QDateTime windowEnd;
    std::array<double, kDemandPoints> measured{};
    std::array<double, kDemandPoints> predicted{};
    QDateTime lastReading;   // the newest reading used; now when there was none
    QDateTime forecastTime;  // the time the prediction is for: the window end
    // 31, or, when the terminal had no reading at all, the first minute
    // that has no measured value.
    int result = 0;
};

// Up to three series of a historical graph; count of them hold data.
struct HistoricalSeries {
    static constexpr int kMaxSeries = 3;
    std::array<std::vector<double>, kMaxSeries> series;
    int count = 0;
    int rows() const { return static_cast<int>(series[0].size()); }
};

// The first and last day that a table has rows for; both null when none.
struct DateSpan {
    QDate first;
    QDate last;
    bool isEmpty() const { return !first.isValid(); }
};
