#pragma once

#include "graphs/csvwindow/CsvChartData.h"
#include "graphs/csvwindow/CsvSlotTable.h"

#include <QString>
#include <array>

// Lays out the chart of the CSV graph from its slots: one row per slot, one
// column per series, the series' look and titles by the item's kind, and one
// scale for both value axes that holds every value.
class CCsvChartBuilder
{
public:
    // What the chart shows besides the values.
    struct Request {
        int kind = -1;
        int subKind = -1;             // energy unit, or the channel of a count or digital value
        int unit = 0;                 // CsvTimeUnit
        std::array<unsigned, 3> pens{};
        QString title;                // the display range, "start - end"
        int countGraphType = 0;       // of the channel: 0 bar, 1 line
        QString countUnit;            // of the channel
        QString analogUnit;           // of the channel
        QStringList seriesColumns;    // titles of the series' columns, for series beyond the named ones
        int droppedSeries = 0;
    };

    // Fixed looks of the chart.
    static constexpr int kLegendOffset = 50;             // ExpOfsX
    static constexpr int kRowLabelPoints = 6;            // X-axis label font
    static constexpr int kAxisTitlePoints = 10;          // value-axis title font
    static constexpr const char* kAxisTitleFont = "MS UI Gothic";
    static constexpr double kScaleSteps = 4.0;           // grid lines of a value axis

    // Empty data (no rows) when there are no slots.
    static CsvChartData Build(const CsvSlotTable& timeSlots, const Request& request);

    // The top of a scale that holds `largest`: 1 below 1, else the value
    // rounded up to one significant digit (5.5 gives 6, 10.5 gives 20, 101
    // gives 200, 100 stays 100).
    static double ScaleTop(double largest);
    // Both value axes' scale over the values: from 0, or from below the
    // smallest value when one is negative, in kScaleSteps-th of the larger side.
    static CsvChartAxis Scale(double largest, double smallest);

    // The series titles of the instantaneous kinds.
    static QString SeriesTitle(const Request& request, int series, int seriesCount);
};
