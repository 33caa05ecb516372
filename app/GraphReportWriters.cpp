/*
 * Writes a CSV graph as a workbook with one sheet. WriteCsvGraphReport opens the workbook, has
 * AddCsvSheet copy the time slots into rows and choose the sheet type, and then saves, or closes
 * without saving at the first failure.
 */
#include "app/GraphReportWriters.h"

#include "graphs/csvwindow/CsvGraphReport.h"
#include "reports/CExcelReport.h"

#include <optional>
#include <span>
#include <vector>

namespace {

ReportResult AddCsvSheet(CExcelReport& excel, const CsvGraphReport& report)
{
    // Stays empty when the report has no time slots; the builder is then called with a count of 0.
    std::vector<CsvReportRow> rows;
    if (report.timeSlots) {
        const CsvSlotTable& timeSlots = *report.timeSlots;
        rows.reserve(size_t(timeSlots.Count()));
        for (int k = 0; k < timeSlots.Count(); ++k)
            rows.push_back({timeSlots.Time(k), timeSlots.Values(k)});
    }
    QString sheetName = report.sheetName;
    // The energy sheet takes no series titles and no power flag; only the instant sheet needs
    // them.
    if (report.withRunningTotal)
        return excel.AddCsvEnergySheet(report.station, report.chartTitle, sheetName, rows, int(rows.size()),
                                       report.axisTitles, report.timeFormat);
    return excel.AddCsvInstantSheet(report.station, report.chartTitle, sheetName, rows, int(rows.size()),
                                    report.seriesTitles, report.axisTitles, report.powerFlag, report.timeFormat);
}

} // namespace

QString WriteCsvGraphReport(CExcelReport* excel, const CsvGraphReport& report, QString& path)
{
    // Constructed only when the caller lends no report object.
    std::optional<CExcelReport> own;
    CExcelReport& workbook = excel ? *excel : own.emplace();
    ReportResult result = workbook.Open();
    if (result.IsOk())
        result = AddCsvSheet(workbook, report);
    if (result.IsOk())
        return workbook.SaveAndClose(path).Message();
    // A failed Open also ends here.
    workbook.Close();
    return result.Message();
}
