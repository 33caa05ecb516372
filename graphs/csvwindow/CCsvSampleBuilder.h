#pragma once

#include "graphs/csvwindow/CCsvColumnClassifier.h"
#include "graphs/csvwindow/CCsvTable.h"
#include "graphs/csvwindow/CsvSampleSet.h"

#include <vector>

// Turns the item chosen in the item list into raw samples: which columns
// become series, which channel a count or digital value belongs to, and the
// increases of the integrating counters.
//
// A cell without a value (empty, or "Error" of a failed poll) is a missing
// sample: it is left out of the means, and a counter's increase is taken
// across it, from the reading before to the reading after. Counters follow
// the rule of CCounterRule: a true wrap counts, a reset or a preset does not.
class CCsvSampleBuilder
{
public:
    // Logs of this program, device logs and detail logs; column = the list
    // column of the chosen item. The classifier tells the energy's unit by
    // its title.
    static CsvSampleSet LoadLogSamples(const CCsvTable& table, int column, const CsvChannelScales& channels,
                                       const CCsvColumnClassifier& classifier);
    // RQX logger files.
    static CsvSampleSet LoadRqxSamples(const CCsvTable& table, int column, const CsvChannelScales& channels);

    // The series columns of the instantaneous kinds (at most the chart's 16;
    // dropped gets how many more there were).
    static std::vector<int> LogSeriesColumns(const CCsvTable& table, int column, int* dropped = nullptr);
    static std::vector<int> RqxSeriesColumns(const CCsvTable& table, int column, int* dropped = nullptr);

    // The channel (0 or 1) of a count or digital column of a log file.
    static int LogChannel(const CCsvTable& table, int column);

private:
    // What the two kinds of file decide about the chosen item.
    struct ItemPlan {
        int kind = kCsvNotGraphable;
        int subKind = -1;          // the sample set's sub-kind: energy unit or channel
        std::vector<int> series;   // the instantaneous kinds' columns
        int dropped = 0;
        bool difference = false;   // an energy column of differences
    };
    static CsvSampleSet Build(const CCsvTable& table, int column, const ItemPlan& plan,
                              const CsvChannelScales& channels);
};
