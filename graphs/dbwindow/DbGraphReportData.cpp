/*
 * Turns a graph's specification into the record a workbook is written from. It reads the series
 * anew through FetchDbGraph, adds the sheet name, limits and station type from the group's or
 * terminal's settings, and rounds the numbers. The settings come before the rounding because the
 * terminal's type decides the number of decimals.
 */
#include "graphs/dbwindow/DbGraphReportData.h"

#include "graphs/data/CGraphConfig.h"
#include "graphs/data/GraphCodes.h"
#include "graphs/data/GraphMath.h"
#include "model/CodeSpaces.h"

#include <algorithm>

namespace {

// Decimals of the values in a workbook; a QZ6D counts in tenths.
constexpr int kReportDecimals = 2;
constexpr int kQz6dDecimals = 1;
constexpr int kRoundHalfUp = 5;

std::vector<double> Rounded(const std::vector<double>& values, int decimals)
{
    std::vector<double> rounded(values.size());
    std::transform(values.begin(), values.end(), rounded.begin(),
                   [decimals](double v) { return RoundValue(v, decimals, kRoundHalfUp); });
    return rounded;
}

} // namespace

// The graph's own series, whatever chart was built last.
DbGraphReport ReadDbGraphReport(const CGraphConfig& config, const DbGraphSpec& spec, int kind, int item)
{
    DbGraphReport report;
    DbGraphData data = FetchDbGraph(config, spec);
    report.kind = kind;
    report.isGroup = spec.isGroup;
    report.number = spec.number;
    report.displayName = GraphDisplayName(config, spec.isGroup, spec.number);
    report.timeUnit = spec.timeUnit;
    report.item = item;
    report.channel = data.channel;
    report.unitKind = data.unitKind;
    // Taken from data, not spec, since a demand graph's dates have moved to its window by now.
    report.reportDate = data.firstDate.date();
    report.windowStart = data.firstDate;
    report.rows = data.rows;
    report.seriesCount = data.seriesCount;
    int decimals = kReportDecimals;
    if (spec.isGroup) {
        // The number must be that of an existing group, counted from 1: group 1 is at index 0.
        const GraphGroupSetting& group = config.m_groups[size_t(spec.number - 1)];
        report.sheetName = config.MakeFileName(group.m_sheetName, kind, true, spec.number, 0);
        report.target = group.m_demandLimit;
    } else {
        const GraphTermSetting& terminal = config.m_terminals[size_t(spec.number)];
        report.sheetName = config.MakeFileName(terminal.m_sheetName, kind, false, spec.number, data.channel);
        report.stationType = terminal.m_type;
        report.target = terminal.m_demandLimit;
        report.setValue = terminal.m_pfLimit;
        if (terminal.m_type == StationType::QZ6D)
            decimals = kQz6dDecimals;
    }
    for (size_t j = 0; j < report.series.size(); ++j)
        report.series[j] = Rounded(data.series[j], decimals);
    report.target = RoundValue(report.target, decimals, kRoundHalfUp);
    report.setValue = RoundValue(report.setValue, decimals, kRoundHalfUp);
    // Read after rounding, so it equals the figure in the series. The index is
    // kDemandWindowMinutes itself, hence the strict size check; a shorter series leaves the
    // forecast at 0.
    if (kind == GraphKind::Demand && report.series[1].size() > size_t(kDemandWindowMinutes))
        report.forecast = report.series[1][size_t(kDemandWindowMinutes)];
    // The members are moved out of data and then rounded in place, with the same decimals as the
    // graph's own series.
    report.members = std::move(data.members);
    for (GroupMemberSeries& member : report.members)
        member.values = Rounded(member.values, decimals);
    report.membersLeftOut = data.membersLeftOut;
    if (spec.isGroup)
        report.seriesCount = int(report.members.size());
    return report;
}

