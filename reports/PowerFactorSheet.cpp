// The power-factor sheet of a station.
#include "reports/CExcelReport.h"

#include "platform/CResources.h"
#include "reports/ReportStrings.h"

#include <cmath>

namespace {

// Writes a day's power factors as a table and plots them against the set value. The set value
// appears twice: once on its own above the table, and once repeated down column C, which exists to
// feed the chart's flat line. Cells are written before the chart is described, because its series
// refer to them by row and column.
constexpr int kSetValueRow = 3;
constexpr int kFactorTitleRow = 5;
constexpr int kFirstSlotRow = 6;
// The set value's flat line of the chart, beside the table.
constexpr int kSetLineColumn = kColumnC;

} // namespace

ReportResult CExcelReport::AddPowerFactorSheet(const QDate& reportDate, int number, const QString& name,
                                               int timeUnit, std::span<const double> values, int count,
                                               QString& sheetName, double setValue)
{
    if (!m_workbook)
        return ReportResult::Fail(ReportError::NotOpen);
    // A negative count is treated as an empty day, which also keeps the cast below from wrapping.
    const int rows = std::max(count, 0);
    if (rows > kHalfHoursPerDay || values.size() < static_cast<size_t>(rows))
        return ReportResult::Fail(ReportError::InvalidInput, sheetName);

    const QString dateText = ReportDateText(reportDate, ReportDateKind::Daily);
    CReportSheet sheet = NewSheet(sheetName, number, kReportZoom);
    // With 48 rows this is 6 + 48 - 1 = 53, the sheet's row 54.
    const int lastRow = kFirstSlotRow + rows - 1;
    sheet.DrawRangeBorders(u"A1:B2");
    sheet.DrawRangeBorders(u"A4:B4");
    SetReportColumnWidths(sheet, kColumnD);
    // The group flag is fixed at 0, as only stations have this sheet.
    WriteSheetHeader(sheet, 0, QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')), name);
    sheet.WriteText(kFactorTitleRow, kColumnA, LoadResString(ReportStrings::kHour));
    sheet.WriteText(kSetValueRow, kColumnA, LoadResString(ReportStrings::kSetValue) + u':');
    sheet.WriteNumber(kSetValueRow, kColumnB, setValue);
    sheet.WriteText(kFactorTitleRow, kColumnB, LoadResString(ReportStrings::kPowerFactor));
    WriteHourLabels(sheet, kFirstSlotRow, rows, timeUnit);
    for (int i = 0; i < rows; ++i) {
        // A slot without a value is a gap in the line.
        if (std::isfinite(values[i]) && values[i] >= 0)
            sheet.WriteNumber(kFirstSlotRow + i, kColumnB, values[i]);
    }
    // Column C has no heading yet at this point, so the frame stops at B.
    if (rows == 0) {
        sheet.DrawRangeBorders(u"A6:B6");
        WriteNoDataNote(sheet, kFirstSlotRow);
        return CommitSheet(sheet);
    }
    // The set value's line is a titled column of the table, with the two
    // decimals the set value is given with.
    sheet.WriteText(kFactorTitleRow, kSetLineColumn, LoadResString(ReportStrings::kSetValue));
    // A chart series must refer to cells, so the constant is written once per slot; the line then
    // runs the full width of the chart, across slots without a power factor too.
    for (int i = 0; i < rows; ++i) {
        sheet.SetNumberFormat(kFirstSlotRow + i, kSetLineColumn, ReportCell::NumberFormat::TwoDecimals);
        sheet.WriteNumber(kFirstSlotRow + i, kSetLineColumn, RoundedToHundredths(setValue));
    }
    // For 48 rows the frame is A6:C54, including the set value's column.
    sheet.DrawRangeBorders(QStringLiteral("A6:") + CellAddress(lastRow, kSetLineColumn));

    ChartSpec& chart = AddReportChart(sheet, false);
    chart.series.push_back(ReportSeries(ChartSeriesType::LineMarkers, false, kFactorTitleRow, kColumnB,
                                        kFirstSlotRow, lastRow, kColumnA));
    // Without markers it reads as a limit, not as measurements. It stays on the primary axis, so
    // its height compares directly with the factors, and takes the hour labels of the first
    // series.
    chart.series.push_back(
        ReportSeries(ChartSeriesType::Line, false, kFactorTitleRow, kSetLineColumn, kFirstSlotRow, lastRow));

    chart.title = LoadResString(ReportStrings::kPowerFactor) + QStringLiteral(" - ") + dateText;
    chart.categoryAxis.title = LoadResString(ReportStrings::kHourAxis);
    if (timeUnit == kTimeUnitHalfHour)
        StyleCategoryTicks(chart.categoryAxis);
    chart.valueAxis.title = LoadResString(ReportStrings::kPowerFactor);
    return CommitSheet(sheet);
}
