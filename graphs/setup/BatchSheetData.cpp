/*
 * Fetches the series of one sheet from the settings store and rounds them for output. The
 * request's graph kind selects a single read; daily and monthly graphs leave the switch and share
 * the rounding at the end, while the other kinds round their own series and return. An unknown
 * kind returns empty data.
 */
#include "graphs/setup/BatchSheetData.h"

#include "graphs/data/CGraphConfig.h"
#include "graphs/data/GraphCodes.h"
#include "graphs/data/GraphMath.h"
#include "graphs/setup/BatchExportPlan.h"
#include "model/CodeSpaces.h"

#include <span>

namespace {

constexpr int kRoundHalfUp = 5;

bool IsMarker(double value)
{
    return value == kMissingValue || value == kMissingAnalog;
}

void Round(std::span<double> values, int decimals)
{
    // Markers of missing points are passed over: once rounded, a marker might no longer equal its
    // constant and would be taken for a measurement.
    for (double& value : values) {
        if (!IsMarker(value))
            value = RoundValue(value, decimals, kRoundHalfUp);
    }
}

} // namespace

BatchSheetData ReadBatchSheetData(const CGraphConfig& config, const BatchRequest& request, const BatchSheet& sheet)
{
    BatchSheetData data;
    const int decimals = sheet.decimals;
    switch (request.kind) {
    case GraphKind::Daily:
        data.energy = config.GetDailyData(request.isGroup, sheet.number, request.start, request.timeUnit,
                                          request.fillGaps, request.item, sheet.unitKind, sheet.channel);
        break;
    case GraphKind::Monthly:
        data.energy = config.GetMonthlyData(request.isGroup, sheet.number, request.start, request.end,
                                            request.fillGaps, request.item, sheet.unitKind, sheet.channel);
        break;
    case GraphKind::Demand:
        data.demand = config.GetDemandData(request.isGroup, sheet.number);
        Round(data.demand.measured, decimals);
        Round(data.demand.predicted, decimals);
        // Read after the rounding, so that the forecast equals the last predicted point of the
        // sheet. back() needs predicted to hold at least one value.
        data.forecast = data.demand.predicted.back();
        return data;
    case GraphKind::Historical:
        // Analog and pulse input units measure no power, current or
        // voltage: no series, and the sheet is left out.
        if (sheet.unitKind == UnitKind::Analog || sheet.unitKind == UnitKind::Pulse)
            return data;
        // Historical data is several series in one result, each rounded separately.
        data.historical = config.GetHistoricalData(request.isGroup, sheet.number, request.start, request.timeUnit,
                                                   request.item, sheet.unitKind);
        for (std::vector<double>& series : data.historical.series)
            Round(series, decimals);
        return data;
    case GraphKind::PowerFactor:
        data.powerFactor = config.GetPowerFactorData(request.isGroup, sheet.number, request.start,
                                                     request.timeUnit, sheet.unitKind);
        Round(data.powerFactor, decimals);
        return data;
    default:
        return data;
    }
    // Reached only by daily and monthly graphs, the two cases that break out of the switch.
    Round(data.energy.values, decimals);
    Round(data.energy.cumulative, decimals);
    return data;
}
