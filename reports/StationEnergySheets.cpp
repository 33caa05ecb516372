// The daily and monthly energy sheets of a station or an expansion unit.
#include "reports/CExcelReport.h"

#include "platform/CResources.h"
#include "reports/ReportStrings.h"

namespace {

constexpr int kDaysOfMaxMonth = 31;

// Turns a 0-based row into the 1-based number of a cell name: row 27 gives "28".
QString RowText(int row)
{
    return QString::number(row + 1);
}

} // namespace

// The daily and the monthly sheet share one routine, AddStationSheet, whose first argument picks
// the titles, row labels, row limit and date form.
ReportResult CExcelReport::AddDailyStationSheet(const QDate& reportDate, int terminal, const QString& comment,
                                                int timeUnit, std::span<const double> values,
                                                std::span<const double> totals, int rowCount, int ownerFlag,
                                                QString& sheetName, int item, int channel, const TerminalFacts& facts)
{
    return AddStationSheet(false, reportDate, terminal, comment, timeUnit, values, totals, rowCount, ownerFlag,
                           sheetName, item, channel, facts);
}

ReportResult CExcelReport::AddMonthlyStationSheet(int terminal, const QString& comment, const QDate& reportMonth,
                                                  std::span<const double> values, std::span<const double> totals,
                                                  int dayCount, int ownerFlag, QString& sheetName, int item,
                                                  int channel, const TerminalFacts& facts)
{
    // The -1 fills the place of the time unit, which is read on the daily path only.
    return AddStationSheet(true, reportMonth, terminal, comment, -1, values, totals, dayCount, ownerFlag, sheetName,
                           item, channel, facts);
}

// Checks the input, then writes the frame, the labels and the values, and adds the chart last,
// with series that refer to the cells just written. Past the checks both ways out go through
// CommitSheet, and a new way out has to do the same.
ReportResult CExcelReport::AddStationSheet(bool monthly, const QDate& reportDate, int terminal, const QString& comment,
                                           int timeUnit, std::span<const double> values,
                                           std::span<const double> totals, int rowCount, int ownerFlag,
                                           QString& sheetName, int item, int channel, const TerminalFacts& facts)
{
    if (!m_workbook)
        return ReportResult::Fail(ReportError::NotOpen);
    // A negative count is taken as zero and leads to a sheet with the no-data note.
    const int rows = std::max(rowCount, 0);
    // Checked before NewSheet, so that input refused here adds no sheet. The arrays may be longer
    // than the row count but not shorter, as the loop below reads both up to rows. A daily sheet
    // takes up to 48 rows whatever its time unit.
    if (rows > (monthly ? kDaysOfMaxMonth : kHalfHoursPerDay) || values.size() < static_cast<size_t>(rows)
        || totals.size() < static_cast<size_t>(rows))
        return ReportResult::Fail(ReportError::InvalidInput, sheetName);

    const QString dateText = ReportDateText(reportDate, monthly ? ReportDateKind::Monthly : ReportDateKind::Daily);
    CReportSheet sheet = NewSheet(sheetName, terminal, kReportZoom);
    // With 24 rows this is 27 and the borders reach C28; with none it is 3, the title row, and
    // they end at C4.
    const int lastRow = kFirstTableRow + rows - 1;
    sheet.DrawRangeBorders(u"A1:B2");
    sheet.DrawRangeBorders(QStringLiteral("A4:C") + RowText(std::max(lastRow, kTitleRow)));
    SetReportColumnWidths(sheet, kColumnD);
    WriteSheetHeader(sheet, ownerFlag, FormatTerminalLabel(terminal, item, channel, facts), comment);

    // A digital converted value has no running total in a unit of its own.
    const bool digital = item == kItemDigitalValue;
    // Empty for a digital value, so the axis titles below then carry no unit.
    const QString unit = EnergyUnitText(item);
    const QString intervalTitle =
        LoadResString(digital ? ReportStrings::kDigitalValue
                              : (monthly ? ReportStrings::kDailyEnergy : ReportStrings::kHourlyEnergy));
    sheet.WriteText(kTitleRow, kColumnA, LoadResString(monthly ? ReportStrings::kDay : ReportStrings::kHour));
    sheet.WriteText(kTitleRow, kColumnB, intervalTitle);
    // For a digital value the title stays blank, and with it the name of the second series, which
    // is taken from this cell.
    sheet.WriteText(kTitleRow, kColumnC, digital ? QString() : LoadResString(ReportStrings::kCumulativeEnergy));

    if (monthly) {
        WriteDayLabels(sheet, kFirstTableRow, rows, reportDate);
    } else {
        WriteHourLabels(sheet, kFirstTableRow, rows, timeUnit);
    }
    // A missing value leaves its cell unwritten, so that an energy of -1 does not show up as a
    // number; a zero is written.
    for (int k = 0; k < rows; ++k) {
        // One missing-value rule for both columns, daily and monthly alike.
        if (!IsMissingEnergyValue(item, values[k]))
            sheet.WriteNumber(kFirstTableRow + k, kColumnB, values[k]);
        if (!IsMissingEnergyValue(item, totals[k]))
            sheet.WriteNumber(kFirstTableRow + k, kColumnC, totals[k]);
    }
    // Without rows the series would run from row 4 back to row 3, so the sheet gets the note and
    // no chart.
    if (rows == 0) {
        WriteNoDataNote(sheet, kFirstTableRow);
        return CommitSheet(sheet);
    }

    ChartSpec& chart = AddReportChart(sheet, false);
    chart.series.push_back(ReportSeries(ChartSeriesType::LineMarkers, false, kTitleRow, kColumnB, kFirstTableRow,
                                        lastRow, kColumnA));
    // No label column is given here; the first series brings the labels from column A.
    chart.series.push_back(
        ReportSeries(ChartSeriesType::LineMarkers, true, kTitleRow, kColumnC, kFirstTableRow, lastRow));
    chart.title = LoadResString(monthly ? ReportStrings::kMonthlyReport : ReportStrings::kDailyReport)
                  + QStringLiteral(" - ") + dateText;
    chart.categoryAxis.title = LoadResString(monthly ? ReportStrings::kDay : ReportStrings::kHourAxis);
    chart.valueAxis.title = intervalTitle + unit;
    // A daily sheet of 12 hourly rows keeps its axis as it is; 24 rows or more, or half-hour slots
    // in any number, get the sparser ticks.
    if (!monthly && (timeUnit == kTimeUnitHalfHour || rows >= kHoursPerDay))
        StyleCategoryTicks(chart.categoryAxis);
    chart.secondaryValueAxis.title = digital ? unit : LoadResString(ReportStrings::kCumulativeEnergy) + unit;
    // Digital values are drawn as a line, the energies as columns.
    if (!digital)
        StyleBarSeries(chart, 0, ChartSeriesType::ClusteredColumn);
    // Needed for the digital line chart, as StyleBarSeries, which sets the same gap, is not called
    // for it.
    chart.gapWidth = kReportGapWidth;
    return CommitSheet(sheet);
}
