// The demand sheet of a station or a group.
#include "reports/CExcelReport.h"

#include "platform/CResources.h"
#include "reports/ReportStrings.h"

#include <cmath>

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kLastMinute = CExcelReport::kDemandMinutes - 1;
constexpr int kWindowSeconds = kLastMinute * kSecondsPerMinute;

// Rows (0-based) of the sheet's own blocks.
constexpr int kTargetRow = 3;
constexpr int kForecastRow = 4;
constexpr int kDemandTitleRow = 6;
constexpr int kFirstMinuteRow = 7;
constexpr int kLastMinuteRow = kFirstMinuteRow + kLastMinute;

// The two lines of the chart beside the minute table, and the narrow column
// that keeps the chart apart from them.
constexpr int kForecastColumn = kColumnC;
constexpr int kTargetColumn = kColumnD;
constexpr int kSpacerColumn = kColumnE;

// The last minute of the table with a measured value, or -1.
int LastMeasuredMinute(std::span<const double> values, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        if (std::isfinite(values[i]) && values[i] >= 0)
            return i;
    }
    return -1;
}

// The forecast line: nothing before the last measured minute, then a straight
// line from its value to the forecast at the end of the window.
std::vector<std::optional<double>> ForecastLine(std::span<const double> values, int lastMeasured, double forecast)
{
    std::vector<std::optional<double>> line(CExcelReport::kDemandMinutes);
    if (lastMeasured < 0) {
        line[kLastMinute] = RoundedToHundredths(forecast);
        return line;
    }
    const double start = values[lastMeasured];
    const int steps = kLastMinute - lastMeasured;
    const double slope = steps > 0 ? (forecast - start) / steps : 0;
    for (int j = 0; j <= steps; ++j)
        line[lastMeasured + j] = RoundedToHundredths(start + j * slope);
    return line;
}

// Writes a line of the chart into its titled column of the minute rows, with
// the two decimals of the forecast; a minute without a point stays blank.
void WriteChartLine(CReportSheet& sheet, int column, const QString& title,
                    const std::vector<std::optional<double>>& line)
{
    sheet.WriteText(kDemandTitleRow, column, title);
    for (int i = 0; i < CExcelReport::kDemandMinutes; ++i) {
        sheet.SetNumberFormat(kFirstMinuteRow + i, column, ReportCell::NumberFormat::TwoDecimals);
        if (line[size_t(i)])
            sheet.WriteNumber(kFirstMinuteRow + i, column, *line[size_t(i)]);
    }
}

QString DemandTitle(const QDateTime& windowStart, int titleMinute)
{
    const QString date =
        ReportDateText(windowStart.addSecs(qint64(titleMinute) * kSecondsPerMinute), ReportDateKind::Demand);
    QString title = LoadResString(ReportStrings::kDemandGraph) + QStringLiteral(" - ");
    title += UsesEnglishDates() ? LoadResString(ReportStrings::kAsOf) + date : date + LoadResString(ReportStrings::kAsOf);
    return title + LoadResString(ReportStrings::kForecastTime)
           + FormatReportTime(windowStart.addSecs(kWindowSeconds), u"%H:%M");
}

} // namespace

ReportResult CExcelReport::AddDemandSheet(int number, const QString& name, const QDateTime& windowStart,
                                          std::span<const double> values, int count, int groupFlag,
                                          QString& sheetName, double target, double forecast)
{
    if (!m_workbook)
        return ReportResult::Fail(ReportError::NotOpen);
    const int rows = std::max(count, 0);
    if (rows > kDemandMinutes || values.size() < static_cast<size_t>(rows))
        return ReportResult::Fail(ReportError::InvalidInput, sheetName);

    // The forecast starts from the last minute that has a measured value, and
    // the title reads "as of" that minute.
    const int lastMeasured = LastMeasuredMinute(values, rows);
    const QString title = DemandTitle(windowStart, std::max(lastMeasured, 0));
    CReportSheet sheet = NewSheet(sheetName, number, kReportZoom);
    sheet.DrawRangeBorders(u"A1:B2");
    sheet.DrawRangeBorders(u"A4:B5");
    SetReportColumnWidths(sheet, kSpacerColumn);
    WriteSheetHeader(sheet, groupFlag, QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')), name);
    sheet.WriteText(kDemandTitleRow, kColumnA, LoadResString(ReportStrings::kMinute));
    sheet.WriteText(kTargetRow, kColumnA, LoadResString(ReportStrings::kTargetValue) + u':');
    sheet.WriteNumber(kTargetRow, kColumnB, target);
    sheet.WriteText(kForecastRow, kColumnA, LoadResString(ReportStrings::kForecast) + u':');
    sheet.WriteNumber(kForecastRow, kColumnB, forecast);
    sheet.WriteText(kDemandTitleRow, kColumnB, LoadResString(ReportStrings::kDemandPower));
    if (rows == 0) {
        sheet.DrawRangeBorders(u"A7:B7");
        WriteNoDataNote(sheet, kFirstMinuteRow);
        return CommitSheet(sheet);
    }

    // The table lists the whole window, so that the minutes label every
    // point of the chart: minutes not measured yet are blank.
    for (int i = 0; i < kDemandMinutes; ++i)
        sheet.WriteText(kFirstMinuteRow + i, kColumnA,
                        FormatReportTime(windowStart.addSecs(qint64(i) * kSecondsPerMinute), u"%M"));
    for (int i = 0; i < rows; ++i) {
        if (std::isfinite(values[i]) && values[i] >= 0)
            sheet.WriteNumber(kFirstMinuteRow + i, kColumnB, values[i]);
    }
    WriteChartLine(sheet, kForecastColumn, LoadResString(ReportStrings::kForecast),
                   ForecastLine(values, lastMeasured, forecast));
    WriteChartLine(sheet, kTargetColumn, LoadResString(ReportStrings::kTargetValue),
                   std::vector<std::optional<double>>(kDemandMinutes, RoundedToHundredths(target)));
    sheet.DrawRangeBorders(QStringLiteral("A7:") + CellAddress(kLastMinuteRow, kTargetColumn));

    ChartSpec& chart = AddReportChart(sheet, ChartRightOf(kSpacerColumn));
    chart.series.push_back(ReportSeries(ChartSeriesType::LineMarkers, false, kDemandTitleRow, kColumnB,
                                        kFirstMinuteRow, kLastMinuteRow, kColumnA));
    chart.series.push_back(ReportSeries(ChartSeriesType::LineMarkers, false, kDemandTitleRow, kForecastColumn,
                                        kFirstMinuteRow, kLastMinuteRow));
    chart.series.push_back(ReportSeries(ChartSeriesType::Line, false, kDemandTitleRow, kTargetColumn,
                                        kFirstMinuteRow, kLastMinuteRow));
    chart.title = title;
    chart.categoryAxis.title = LoadResString(ReportStrings::kMinute);
    chart.valueAxis.title = LoadResString(ReportStrings::kDemandPower);
    return CommitSheet(sheet);
}
