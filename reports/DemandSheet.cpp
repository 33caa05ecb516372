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
        line[kLastMinute] = ChartLiteral(forecast);
        return line;
    }
    const double start = values[lastMeasured];
    const int steps = kLastMinute - lastMeasured;
    const double slope = steps > 0 ? (forecast - start) / steps : 0;
    for (int j = 0; j <= steps; ++j)
        line[lastMeasured + j] = ChartLiteral(start + j * slope);
    return line;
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
    sheet.DrawRangeBorders(QStringLiteral("A7:B") + QString::number(rows + kFirstMinuteRow));
    SetReportColumnWidths(sheet, kColumnD);
    WriteSheetHeader(sheet, groupFlag, QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')), name);
    sheet.WriteText(kDemandTitleRow, kColumnA, LoadResString(ReportStrings::kMinute));
    sheet.WriteText(kTargetRow, kColumnA, LoadResString(ReportStrings::kTargetValue) + u':');
    sheet.WriteNumber(kTargetRow, kColumnB, target);
    sheet.WriteText(kForecastRow, kColumnA, LoadResString(ReportStrings::kForecast) + u':');
    sheet.WriteNumber(kForecastRow, kColumnB, forecast);
    sheet.WriteText(kDemandTitleRow, kColumnB, LoadResString(ReportStrings::kDemandPower));

    QStringList minuteLabels;
    for (int i = 0; i < kDemandMinutes; ++i)
        minuteLabels.append(FormatReportTime(windowStart.addSecs(qint64(i) * kSecondsPerMinute), u"%M"));
    for (int i = 0; i < rows; ++i) {
        sheet.WriteText(kFirstMinuteRow + i, kColumnA, minuteLabels[i]);
        if (std::isfinite(values[i]) && values[i] >= 0)
            sheet.WriteNumber(kFirstMinuteRow + i, kColumnB, values[i]);
    }
    if (rows == 0) {
        WriteNoDataNote(sheet, kFirstMinuteRow);
        return CommitSheet(sheet);
    }

    ChartSpec& chart = AddReportChart(sheet, false);
    // The measured series always spans the whole window; minutes not yet in the table are gaps.
    ChartSeries measured = ReportSeries(ChartSeriesType::LineMarkers, false, kDemandTitleRow, kColumnB,
                                        kFirstMinuteRow, kFirstMinuteRow + kLastMinute);
    measured.categories.texts = minuteLabels;
    chart.series.push_back(measured);

    ChartSeries forecastLine;
    forecastLine.type = ChartSeriesType::LineMarkers;
    forecastLine.nameText = LoadResString(ReportStrings::kForecast);
    forecastLine.values.numbers = ForecastLine(values, lastMeasured, forecast);
    chart.series.push_back(forecastLine);

    ChartSeries targetLine;
    targetLine.type = ChartSeriesType::Line;
    targetLine.nameText = LoadResString(ReportStrings::kTargetValue);
    targetLine.values.numbers.assign(kDemandMinutes, ChartLiteral(target));
    chart.series.push_back(targetLine);

    chart.title = title;
    chart.categoryAxis.title = LoadResString(ReportStrings::kMinute);
    chart.valueAxis.title = LoadResString(ReportStrings::kDemandPower);
    return CommitSheet(sheet);
}
