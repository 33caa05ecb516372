// The two sheets of the CSV graph: instantaneous quantities and energies.
#include "reports/CExcelReport.h"

#include "platform/CResources.h"
#include "reports/ReportStrings.h"

#include <cmath>

namespace {

// Turns rows of CSV data into one of two sheets, each a table with a chart of it. Both methods
// check the workbook and the row count first, then draw frames and headings, let WriteCsvRows fill
// the cells and only then describe the chart. The chart is given no values directly: its series
// name cell ranges, so the rows and columns passed to ReportSeries must match those the table was
// written to. With nothing to plot, the sheet is committed with a note instead of a chart.
constexpr int kMaxInstantSeries = 3;
constexpr int kEnergyValues = 2;
constexpr int kPreferredDivisions = 5;

struct AxisScale {
    double minimum = 0;
    double maximum = 1;
};

// A scale from 0 (or the lowest value, when below 0) to the highest value,
// both ends on a round step of 1, 2 or 5 times a power of ten.
AxisScale NiceScale(double lowest, double highest)
{
    // Zero stays in the scale when the values are positive, so 40 to 87 is drawn from 0, not from
    // 40.
    double low = std::min(0.0, lowest);
    double high = std::max(highest, low);
    // A flat range, such as all zeros, would take the logarithm of 0 below. Widened to 0 to 1 it
    // gives a step of 0.2.
    if (high - low <= 0)
        high = low + 1;
    const double rough = (high - low) / kPreferredDivisions;
    // For 0 to 87 the rough step is 17.4, its power of ten 10 and the ratio 1.74, so the step is
    // 20 and the scale 0 to 100.
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    const double ratio = rough / magnitude;
    const double step = (ratio <= 1 ? 1 : ratio <= 2 ? 2 : ratio <= 5 ? 5 : 10) * magnitude;
    // The ends are rounded outwards to keep the values inside: -3 to 12 has a step of 5 and runs
    // from -5 to 15.
    return {std::floor(low / step) * step, std::ceil(high / step) * step};
}

// Writes the time texts and the values of the rows, numbers with two
// decimals; values the test calls missing are left blank.
template <typename Missing>
void WriteCsvRows(CReportSheet& sheet, std::span<const CsvReportRow> rows, int rowCount, int valueColumns,
                  const QString& timeFormat, Missing missing)
{
    for (int k = 0; k < rowCount; ++k) {
        const int row = kFirstTableRow + k;
        const CsvReportRow& record = rows[k];
        sheet.WriteText(row, kColumnA, FormatReportTime(QDateTime::fromSecsSinceEpoch(record.time), timeFormat));
        // A record may differ in length from the first one: extra values are dropped, and absent
        // ones leave their cells untouched.
        const int values = std::min(static_cast<int>(record.values.size()), valueColumns);
        for (int j = 0; j < values; ++j) {
            // The format is set before the test, so a cell left blank has it too.
            sheet.SetNumberFormat(row, kColumnB + j, ReportCell::NumberFormat::TwoDecimals);
            if (!missing(record.values[j]))
                sheet.WriteNumber(row, kColumnB + j, record.values[j]);
        }
    }
}

// Finds one range over the first three values of the rows and gives it to both value axes, so that
// equal heights mean equal numbers on either side.
void SetCommonScale(ChartSpec& chart, std::span<const CsvReportRow> rows, int rowCount)
{
    double lowest = 0;
    double highest = 0;
    // The first finite value replaces the starting zeros; otherwise a highest value of -5 would
    // lose to the 0.
    bool any = false;
    for (int k = 0; k < rowCount; ++k) {
        for (double value : rows[k].values.first(std::min<size_t>(rows[k].values.size(), kMaxInstantSeries))) {
            if (!std::isfinite(value))
                continue;
            lowest = any ? std::min(lowest, value) : value;
            highest = any ? std::max(highest, value) : value;
            any = true;
        }
    }
    // Without a finite value the range is 0 to 0, which NiceScale turns into 0 to 1.
    const AxisScale scale = NiceScale(lowest, highest);
    for (ChartAxis* axis : {&chart.valueAxis, &chart.secondaryValueAxis}) {
        axis->minimum = scale.minimum;
        axis->maximum = scale.maximum;
    }
}

} // namespace

// The first row alone decides how many value columns and chart lines there are; the other rows are
// fitted to that width.
ReportResult CExcelReport::AddCsvInstantSheet(int station, const QString& chartTitle, QString& sheetName,
                                              std::span<const CsvReportRow> rows, int rowCount,
                                              const QStringList& seriesNames,
                                              const std::array<QString, 2>& axisTitles, int powerFlag,
                                              const QString& timeFormat)
{
    if (!m_workbook)
        return ReportResult::Fail(ReportError::NotOpen);
    const int count = std::max(rowCount, 0);
    // rowCount may be below the size of rows, and the rest is then ignored; a larger one would
    // read past the end.
    if (rows.size() < static_cast<size_t>(count))
        return ReportResult::Fail(ReportError::InvalidInput, sheetName);
    // Every series of the graph is a column of the table and a line of the chart.
    const int seriesCount = count > 0 ? static_cast<int>(rows[0].values.size()) : 0;
    const bool three = seriesCount == kMaxInstantSeries;
    // With no rows this is the row above the first table row, which is why the frame is held to at
    // least the title row.
    const int lastRow = kFirstTableRow + count - 1;
    const int lastColumn = kColumnB + std::max(seriesCount, 1) - 1;
    // Five series fill B to F and put the spacer in G; one or two leave it in D.
    const int spacerColumn = std::max(kColumnD, lastColumn + 1);

    CReportSheet sheet = NewSheet(sheetName, station, kWideReportZoom);
    sheet.DrawRangeBorders(u"A1:B2");
    sheet.DrawRangeBorders(QStringLiteral("A4:") + CellAddress(std::max(lastRow, kTitleRow), lastColumn));
    SetReportColumnWidths(sheet, spacerColumn);
    WriteStationNumberHeader(sheet, station);
    sheet.WriteText(kTitleRow, kColumnA, LoadResString(ReportStrings::kDateTime));
    for (int j = 0; j < seriesCount; ++j)
        sheet.WriteText(kTitleRow, kColumnB + j, seriesNames.value(j));
    // Every finite value is a value here; only values that are not numbers stay blank.
    WriteCsvRows(sheet, rows, count, seriesCount, timeFormat, [](double value) { return !std::isfinite(value); });
    if (seriesCount == 0) {
        WriteNoDataNote(sheet, kFirstTableRow);
        return CommitSheet(sheet);
    }

    // Up to three series the chart stands where the other sheets have it;
    // a wider table pushes it to the right.
    ChartSpec& chart = seriesCount > kMaxInstantSeries ? AddReportChart(sheet, ChartRightOf(spacerColumn))
                                                       : AddReportChart(sheet, three);
    // Only a table of exactly three series can move its third one to the secondary axis, and only
    // when the flag asks for it.
    const bool powerOnTwoAxes = three && powerFlag != 0;
    for (int j = 0; j < seriesCount; ++j) {
        // Only the first series names the time column; the others pass -1 and share its labels.
        chart.series.push_back(ReportSeries(ChartSeriesType::LineMarkers, j == 2 && powerOnTwoAxes, kTitleRow,
                                            kColumnB + j, kFirstTableRow, lastRow, j == 0 ? kColumnA : -1));
    }
    chart.title = chartTitle;
    chart.categoryAxis.title = LoadResString(ReportStrings::kDateTime);
    StyleCategoryTicks(chart.categoryAxis);
    chart.valueAxis.title = axisTitles[0];
    if (powerOnTwoAxes) {
        // Both value axes on one scale, so that the apparent power reads against the others.
        chart.secondaryValueAxis.title = axisTitles[1];
        SetCommonScale(chart, rows, count);
    }
    return CommitSheet(sheet);
}

ReportResult CExcelReport::AddCsvEnergySheet(int station, const QString& chartTitle, QString& sheetName,
                                             std::span<const CsvReportRow> rows, int rowCount,
                                             const std::array<QString, 2>& axisTitles, const QString& timeFormat)
{
    if (!m_workbook)
        return ReportResult::Fail(ReportError::NotOpen);
    const int count = std::max(rowCount, 0);
    if (rows.size() < static_cast<size_t>(count))
        return ReportResult::Fail(ReportError::InvalidInput, sheetName);
    const int lastRow = kFirstTableRow + count - 1;

    CReportSheet sheet = NewSheet(sheetName, station, kReportZoom);
    sheet.DrawRangeBorders(u"A1:B2");
    // The row is 0-based and the address 1-based, hence the + 1: row 27 ends the frame at C28.
    sheet.DrawRangeBorders(QStringLiteral("A4:C") + QString::number(std::max(lastRow, kTitleRow) + 1));
    SetReportColumnWidths(sheet, kColumnD);
    WriteStationNumberHeader(sheet, station);
    sheet.WriteText(kTitleRow, kColumnA, LoadResString(ReportStrings::kDateTime));
    sheet.WriteText(kTitleRow, kColumnB, LoadResString(ReportStrings::kHourlyEnergy));
    sheet.WriteText(kTitleRow, kColumnC, LoadResString(ReportStrings::kCumulativeEnergy));
    // A negative energy marks a slot without data.
    WriteCsvRows(sheet, rows, count, kEnergyValues, timeFormat,
                 [](double value) { return !std::isfinite(value) || value < 0; });
    if (count == 0) {
        WriteNoDataNote(sheet, kFirstTableRow);
        return CommitSheet(sheet);
    }

    ChartSpec& chart = AddReportChart(sheet, false);
    chart.series.push_back(ReportSeries(ChartSeriesType::ClusteredColumn, false, kTitleRow, kColumnB, kFirstTableRow,
                                        lastRow, kColumnA));
    // The running total grows far beyond a single hour's energy, so it has the secondary axis. It
    // is changed as a local value and must have its colour before push_back copies it.
    ChartSeries total =
        ReportSeries(ChartSeriesType::LineMarkers, true, kTitleRow, kColumnC, kFirstTableRow, lastRow);
    total.colour = kPaletteGreen;
    chart.series.push_back(total);
    chart.title = chartTitle;
    chart.categoryAxis.title = LoadResString(ReportStrings::kDateTime);
    StyleCategoryTicks(chart.categoryAxis);
    chart.valueAxis.title = axisTitles[0];
    chart.secondaryValueAxis.title = axisTitles[1];
    // Index 0 is the column series pushed above, so the styling has to follow that push.
    StyleBarSeries(chart, 0, ChartSeriesType::ClusteredColumn);
    return CommitSheet(sheet);
}
