/*
 * Turns a finished database graph report into one workbook sheet and registers the graph window
 * with its factory. WriteDbGraphReport opens the workbook, AddSheet picks the builder by graph
 * kind, and AddEnergySheet splits the daily and monthly kinds further into group and single
 * station. A ReportResult travels back through these steps, and only a good one leads to saving.
 * The report is read and never changed.
 */
#include "app/DbGraphWindow.h"

#include "graphs/data/GraphCodes.h"
#include "graphs/dbwindow/CGraphDispDlg.h"
#include "graphs/dbwindow/DbGraphReport.h"
#include "graphs/setup/GraphWindowFactories.h"
#include "reports/CExcelReport.h"

#include <optional>
#include <span>
#include <vector>

namespace {

// Group members one after another, CExcelReport::kGroupMemberSlots each.
struct MemberTable {
    // Value i of member m lies at m * kGroupMemberSlots + i.
    std::vector<double> values;
    // One station number per member, in the order of the blocks in values.
    std::vector<int> stations;
};

MemberTable MemberTableOf(const DbGraphReport& report)
{
    MemberTable table;
    const size_t slotCount = size_t(CExcelReport::kGroupMemberSlots);
    // Every slot starts as missing, so a member with fewer values than slots ends in missing
    // values and not in zeros.
    table.values.assign(report.members.size() * slotCount, kMissingValue);
    for (size_t m = 0; m < report.members.size(); ++m) {
        const std::vector<double>& values = report.members[m].values;
        const auto target = table.values.begin() + std::ptrdiff_t(m * slotCount);
        // At most slotCount values are copied; a longer list is cut so that it cannot run into the
        // next member's block.
        std::copy_n(values.begin(), std::min(values.size(), slotCount), target);
        table.stations.push_back(report.members[m].station);
    }
    return table;
}

// Gives a series only when the report holds at least `needed` of them, else an empty span. With a
// seriesCount of 2, index 1 (needed 2) is passed on and index 2 (needed 3) comes out empty. The
// span refers to the report's values, so the report must outlive its use.
std::span<const double> SeriesOf(const DbGraphReport& report, int index, int needed)
{
    return report.seriesCount >= needed ? std::span<const double>(report.series[size_t(index)])
                                        : std::span<const double>();
}

ReportResult AddEnergySheet(CExcelReport& excel, const DbGraphReport& report, QString& sheetName)
{
    // AddSheet sends only daily and monthly reports here, so anything not monthly is daily.
    const bool monthly = report.kind == GraphKind::Monthly;
    if (report.isGroup) {
        // A group sheet takes the members' values in place of series 0; series 1 is passed for
        // groups and stations alike. The table is local, so it lives just until the builder
        // returns.
        const MemberTable members = MemberTableOf(report);
        const int count = int(members.stations.size());
        if (monthly)
            return excel.AddMonthlyGroupSheet(report.number, report.displayName, report.reportDate, members.values,
                                              report.series[1], members.stations, count, report.rows, 1, sheetName,
                                              report.item);
        return excel.AddDailyGroupSheet(report.reportDate, report.number, report.displayName, report.timeUnit,
                                        members.values, report.series[1], members.stations, count, report.rows, 1,
                                        sheetName, report.item);
    }
    // Only the single-station sheets take these facts, and the channel with them.
    TerminalFacts facts;
    facts.stationType = report.stationType;
    facts.unitKind = char(report.unitKind);
    if (monthly)
        return excel.AddMonthlyStationSheet(report.number, report.displayName, report.reportDate, report.series[0],
                                            report.series[1], report.rows, 0, sheetName, report.item, report.channel,
                                            facts);
    return excel.AddDailyStationSheet(report.reportDate, report.number, report.displayName, report.timeUnit,
                                      report.series[0], report.series[1], report.rows, 0, sheetName, report.item,
                                      report.channel, facts);
}

ReportResult AddSheet(CExcelReport& excel, const DbGraphReport& report)
{
    // The report is const, while AddEnergySheet takes the name by non-const reference, so a copy
    // is handed on.
    QString sheetName = report.sheetName;
    const int groupFlag = report.isGroup ? 1 : 0;
    switch (report.kind) {
    case GraphKind::Daily:
    case GraphKind::Monthly:
        return AddEnergySheet(excel, report, sheetName);
    case GraphKind::Demand:
        // The length is the fixed kDemandMinutes here, where the other kinds pass the report's own
        // row count.
        return excel.AddDemandSheet(report.number, report.displayName, report.windowStart, report.series[0],
                                    CExcelReport::kDemandMinutes, groupFlag, sheetName, report.target,
                                    report.forecast);
    case GraphKind::Historical:
        // Series 1 and 2 are optional; seriesCount goes along with them.
        return excel.AddHistoricalSheet(report.reportDate, report.number, report.displayName, report.timeUnit,
                                        report.item, report.stationType, report.series[0], report.rows, sheetName,
                                        groupFlag, SeriesOf(report, 1, 2), SeriesOf(report, 2, 3),
                                        report.seriesCount);
    case GraphKind::PowerFactor:
        return excel.AddPowerFactorSheet(report.reportDate, report.number, report.displayName, report.timeUnit,
                                         report.series[0], report.rows, sheetName, report.setValue);
    default:
        // A kind without a sheet becomes an error result, so the caller closes the workbook
        // unsaved and returns the message.
        return ReportResult::Fail(ReportError::InvalidInput, sheetName);
    }
}

} // namespace

QString WriteDbGraphReport(CExcelReport* excel, const DbGraphReport& report, QString& path)
{
    // Filled only when no report object is lent; it then lives until this function returns, which
    // is long enough for the save.
    std::optional<CExcelReport> own;
    CExcelReport& workbook = excel ? *excel : own.emplace();
    ReportResult result = workbook.Open();
    // Each step runs only if the one before succeeded, so result keeps the first failure.
    if (result.IsOk())
        result = AddSheet(workbook, report);
    if (result.IsOk())
        return workbook.SaveAndClose(path).Message();
    // Reached after a failed Open as well as after a failed sheet; a lent object is closed too,
    // not left open for its owner.
    workbook.Close();
    return result.Message();
}

void RegisterDatabaseGraphWindow()
{
    // The return type is spelled out so that the lambda yields a QWidget pointer and not one to
    // the dialog class.
    RegisterGraphWindowFactory(GraphWindowKind::Database, [](QWidget* frame) -> QWidget* {
        return new CGraphDispDlg(frame);
    });
    SetDbGraphReportWriter(&WriteDbGraphReport);
}
