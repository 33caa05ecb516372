// The historical sheet: up to three series of power, current or voltage over a day.
#include "reports/CExcelReport.h"

#include "platform/CResources.h"
#include "reports/ReportStrings.h"

namespace {

// Draws one to three series of a day's values as a table and a line chart. TitlesFor picks the
// series names and axis titles from the quantity, the model and the series count;
// AddHistoricalSheet checks the input, writes one column per series and points the chart at those
// columns. The item code thus decides both the wording and, for power, which axis the third series
// uses, so the two places must stay in step.
constexpr int kMaxHistoricalSeries = 3;
// These codes are compared with the caller's item argument; another code leaves the titles empty.
constexpr int kItemPower = 0;
constexpr int kItemCurrent = 1;
constexpr int kItemVoltage = 2;
// The one model type whose phases are labelled R, S and T; the others have L1, L2 and L3.
constexpr int kStationTypeQz3t = 5;

// Entries a quantity does not need stay empty, and an empty axis title is not drawn.
struct HistoricalTitles {
    std::array<QString, kMaxHistoricalSeries> names;
    QString primaryAxis;
    QString secondaryAxis;
};

// Series names and axis titles by quantity. Three power series of a station
// are its active, reactive and apparent power (the reactive power keeps its
// sign); phase names follow the model.
HistoricalTitles TitlesFor(int item, int modelType, int groupFlag, int seriesCount)
{
    HistoricalTitles titles;
    const bool phasesRst = modelType == kStationTypeQz3t;
    switch (item) {
    case kItemPower:
        // A group, or a station with fewer than three series, gets only the first name and a plain
        // kW axis.
        if (groupFlag == 0 && seriesCount == kMaxHistoricalSeries) {
            titles.names = {LoadResString(ReportStrings::kActivePower), LoadResString(ReportStrings::kReactivePower),
                            LoadResString(ReportStrings::kApparentPower)};
            // Active and reactive power share the primary axis, so its title carries both units;
            // apparent power has the secondary axis to itself.
            titles.primaryAxis = titles.names[0] + QStringLiteral("(kW)/") + titles.names[1] + QStringLiteral("(kvar)");
            titles.secondaryAxis = titles.names[2] + QStringLiteral("(kVA)");
        } else {
            titles.names[0] = LoadResString(ReportStrings::kInstantPower);
            titles.primaryAxis = titles.names[0] + QStringLiteral("(kW)");
        }
        break;
    case kItemCurrent:
        titles.names = phasesRst ? std::array<QString, 3>{QStringLiteral("R-A"), QStringLiteral("S-A"), QStringLiteral("T-A")}
                                 : std::array<QString, 3>{QStringLiteral("L1A"), QStringLiteral("L2A"), QStringLiteral("L3A")};
        titles.primaryAxis = LoadResString(ReportStrings::kCurrent) + QStringLiteral("(A)");
        break;
    case kItemVoltage:
        titles.names = phasesRst ? std::array<QString, 3>{QStringLiteral("R-V"), QStringLiteral("S-V"), QStringLiteral("T-V")}
                                 : std::array<QString, 3>{QStringLiteral("L1V"), QStringLiteral("L2V"), QStringLiteral("L3V")};
        titles.primaryAxis = LoadResString(ReportStrings::kVoltage) + QStringLiteral("(V)");
        break;
    default:
        break;
    }
    return titles;
}

} // namespace

// The series come as separate spans, and seriesCount tells how many of them are in use. A count of
// zero or less skips the sheet, while a bad size fails, so callers can tell the two apart.
ReportResult CExcelReport::AddHistoricalSheet(const QDate& reportDate, int number, const QString& name, int timeUnit,
                                              int item, int modelType, std::span<const double> series1,
                                              int rowCount, QString& sheetName, int groupFlag,
                                              std::span<const double> series2, std::span<const double> series3,
                                              int seriesCount)
{
    if (!m_workbook)
        return ReportResult::Fail(ReportError::NotOpen);
    // Units without such quantities (analog and pulse inputs) have no series:
    // the sheet is left out rather than drawn from values that were never set.
    if (seriesCount <= 0)
        return ReportResult::Skip(ReportError::NoSeries, sheetName);
    const int rows = std::max(rowCount, 0);
    // Gathers views of the caller's values, without copying them, so that the loops can index the
    // series.
    const std::array<std::span<const double>, kMaxHistoricalSeries> series = {series1, series2, series3};
    // Has to come before the loop below: a count of 4 would index past the three spans.
    if (seriesCount > kMaxHistoricalSeries || rows > kHalfHoursPerDay)
        return ReportResult::Fail(ReportError::InvalidInput, sheetName);
    // Only the spans in use are checked; the others may be empty.
    for (int s = 0; s < seriesCount; ++s) {
        if (series[s].size() < static_cast<size_t>(rows))
            return ReportResult::Fail(ReportError::InvalidInput, sheetName);
    }

    const QString dateText = ReportDateText(reportDate, ReportDateKind::Daily);
    const HistoricalTitles titles = TitlesFor(item, modelType, groupFlag, seriesCount);
    const bool three = seriesCount == kMaxHistoricalSeries;
    CReportSheet sheet = NewSheet(sheetName, number, kWideReportZoom);
    // Three series end in column D, a single one in B.
    const int lastColumn = kColumnB + seriesCount - 1;
    const int lastRow = kFirstTableRow + rows - 1;
    sheet.DrawRangeBorders(u"A1:B2");
    sheet.DrawRangeBorders(QStringLiteral("A4:") + CellAddress(std::max(lastRow, kTitleRow), lastColumn));
    // The third series takes column D, which moves the narrow column before the chart to E. With
    // one or two series it stays in D.
    SetReportColumnWidths(sheet, three ? kColumnE : kColumnD);
    // The number is padded to two digits: 7 becomes 07, and 123 stays as it is.
    WriteSheetHeader(sheet, groupFlag, QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')), name);
    sheet.WriteText(kTitleRow, kColumnA, LoadResString(ReportStrings::kHour));
    WriteHourLabels(sheet, kFirstTableRow, rows, timeUnit);
    for (int s = 0; s < seriesCount; ++s) {
        sheet.WriteText(kTitleRow, kColumnB + s, titles.names[s]);
        for (int i = 0; i < rows; ++i) {
            // Only the markers are missing: reactive power may be negative.
            if (!IsMissingMarker(series[s][i]))
                sheet.WriteNumber(kFirstTableRow + i, kColumnB + s, series[s][i]);
        }
    }
    // The headings are already written, so an empty day still shows its table head above the note.
    if (rows == 0) {
        WriteNoDataNote(sheet, kFirstTableRow);
        return CommitSheet(sheet);
    }

    // The same flag chose the spacer column, so the chart's position and the column widths change
    // together.
    ChartSpec& chart = AddReportChart(sheet, three);
    for (int s = 0; s < seriesCount; ++s) {
        // The third power series is in kVA and has its own axis; the third phase of a current or
        // voltage shares its unit with the other two and stays on the primary one.
        const bool secondary = s == 2 && item == kItemPower;
        chart.series.push_back(ReportSeries(ChartSeriesType::LineMarkers, secondary, kTitleRow, kColumnB + s,
                                            kFirstTableRow, lastRow, s == 0 ? kColumnA : -1));
    }
    chart.title = LoadResString(ReportStrings::kHistoricalGraph) + QStringLiteral(" - ") + dateText;
    chart.categoryAxis.title = LoadResString(ReportStrings::kHourAxis);
    // Hourly rows keep the tick marks the chart was created with.
    if (timeUnit == kTimeUnitHalfHour)
        StyleCategoryTicks(chart.categoryAxis);
    chart.valueAxis.title = titles.primaryAxis;
    // Empty for current and voltage, whose series are all on the primary axis.
    chart.secondaryValueAxis.title = titles.secondaryAxis;
    return CommitSheet(sheet);
}
