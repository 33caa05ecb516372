#pragma once

#include "graphs/data/GraphSeries.h"
#include "graphs/data/GraphTermSetting.h"

#include <vector>

class COrdovaApp;

// What the series read about the terminals: the graph settings of each
// terminal as the settings store holds them, and the station table, which
// tells the units of a QZ5P and the scales of counts. The series take it as
// it is and know nothing of the store.
struct SeriesTerminals {
    const GraphTerminals& settings;
    const COrdovaApp& app;

    const GraphTermSetting& Setting(int terminal) const { return settings[static_cast<size_t>(terminal)]; }
    // The members of group 1..16: each station in station order, followed
    // by its power measurement units.
    std::vector<GroupMember> GroupMembers(int group) const;
    // The scale of a count series: PSCL of a station, the channel's scale of
    // a pulse unit; 0 counts as 1.
    double CountScale(int terminal, int unitKind, int channel) const;
};
