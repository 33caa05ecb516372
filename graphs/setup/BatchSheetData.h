#pragma once

#include "graphs/data/GraphSeries.h"

#include <vector>

class CGraphConfig;
struct BatchRequest;
struct BatchSheet;

// The series of one batch-export sheet, rounded to the sheet's decimals;
// only those of the request's graph kind are filled. Missing points keep
// their markers.
struct BatchSheetData {
    EnergySeries energy;              // daily and monthly
    DemandSeries demand;              // demand
    double forecast = 0;              // demand: the prediction for the window's end
    HistoricalSeries historical;      // historical
    std::vector<double> powerFactor;  // power factor
};

// Reads the sheet's series through the settings store's connection.
BatchSheetData ReadBatchSheetData(const CGraphConfig& config, const BatchRequest& request, const BatchSheet& sheet);
