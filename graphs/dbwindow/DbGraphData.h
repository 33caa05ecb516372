#pragma once

#include "graphs/data/GraphSeries.h"
#include "graphs/dbwindow/GraphSlot.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <span>
#include <vector>

class CGraphConfig;

// One graph of the database graph window: what it shows and of whom.
struct DbGraphSpec {
    int kind = 0;      // GraphKind
    bool isGroup = false;
    int number = 0;    // terminal index, or group number 1..16
    int timeUnit = 0;  // TimeUnit
    bool fillGaps = false;
    int item = 0;      // GraphItem, or HistoricalQuantity of a historical graph
    // The terminal of the graph before this one in the set (-1 for the
    // first): a unit listed twice in a row is its two channels.
    int previousNumber = -1;
    QDateTime firstDate;
    QDateTime secondDate;
};

// The series of one graph as the data service gives them, and what was
// derived from the terminal: the chart and the workbook take the same.
struct DbGraphData {
    static constexpr int kSeries = 3;

    int rows = 0;
    // values (or the first historical series), cumulative / predicted /
    // second historical series, third historical series.
    std::array<std::vector<double>, kSeries> series;
    int seriesCount = 0;  // historical series, or the group members shown
    // The group's member stations with their values (daily, monthly), at
    // most kMaxChartMembers; membersLeftOut were not taken.
    std::vector<GroupMemberSeries> members;
    int membersLeftOut = 0;
    DemandSeries demand;
    int unitKind = 0;  // UnitKind of an expansion unit, else 0
    int channel = 0;
    // The dates after the build (a demand graph moves to its window).
    QDateTime firstDate;
    QDateTime secondDate;
};

// The chart holds 16 columns; the values and the running total take two.
inline constexpr int kChartColumns = 16;
inline constexpr int kMaxChartMembers = kChartColumns - 2;

// The unit kind and channel of a graph's terminal: a unit of a QZ5P has its
// kind; its second graph in a row is channel 1.
int GraphUnitKind(const CGraphConfig& config, const DbGraphSpec& spec);
int GraphChannel(const DbGraphSpec& spec);

// Reads the graph's series from the database.
DbGraphData FetchDbGraph(const CGraphConfig& config, const DbGraphSpec& spec);

// The name under which a terminal or group is shown: a unit's own comment,
// else its station's; a group's name, or "Group%02d" without one. Without
// surrounding blanks.
QString GraphDisplayName(const CGraphConfig& config, bool isGroup, int number);

// --- Scales ------------------------------------------------------------------------

struct AxisScale {
    double max = 0;
    double min = 0;
    double interval = 1;
};

// The top of an energy axis: the largest value x 1.2 rounded up, 100 when
// there is no value above 0; never below the largest value.
double RoundedUpMaximum(std::span<const double> series);

// The scale of option column `column` (0..2): the user's maximum and minimum
// replace the automatic ones where the slot says so; a range that is not
// above its minimum takes the automatic maximum and fallbackMin. The range
// is always a finite, non-empty one, split into scaleCount steps.
AxisScale UserScale(const GraphSlot& slot, int column, double autoMax, double autoMin, double fallbackMin,
                    int scaleCount);

// The scale count of a slot: 4 when automatic, else its count within 1..100.
int SlotScaleCount(const GraphSlot& slot);
