// The daily and monthly energy sheets of a station group.
#include "reports/CExcelReport.h"

#include "platform/CResources.h"
#include "reports/ReportStrings.h"

namespace {

// Builds the energy table of a station group and a chart that stacks its members. The daily and
// the monthly method only forward to AddGroupSheet, whose monthly flag selects the row limit, row
// labels and titles. Each row holds a total in B, the cumulative value in C and one member per
// column from D on. The chart's series refer to those cells, so the table is written first and the
// sheet committed last.
constexpr int kDaysOfMaxMonth = 31;
// The members follow the total in B and the cumulative value in C; the sum formula and the chart
// both start from here.
constexpr int kFirstMemberColumn = kColumnD;

} // namespace

ReportResult CExcelReport::AddDailyGroupSheet(const QDate& reportDate, int group, const QString& name, int timeUnit,
                                              std::span<const double> memberValues,
                                              std::span<const double> cumulative,
                                              std::span<const int> memberStations, int memberCount, int rowCount,
                                              int groupFlag, QString& sheetName, int item)
{
    return AddGroupSheet(false, reportDate, group, name, timeUnit, memberValues, cumulative, memberStations,
                         memberCount, rowCount, groupFlag, sheetName, item);
}

// The time unit is passed as -1 because the monthly path does not read it: its rows are days.
ReportResult CExcelReport::AddMonthlyGroupSheet(int group, const QString& name, const QDate& reportMonth,
                                                std::span<const double> memberValues,
                                                std::span<const double> cumulative,
                                                std::span<const int> memberStations, int memberCount, int rowCount,
                                                int groupFlag, QString& sheetName, int item)
{
    return AddGroupSheet(true, reportMonth, group, name, -1, memberValues, cumulative, memberStations, memberCount,
                         rowCount, groupFlag, sheetName, item);
}

// memberValues holds one block per member, kGroupMemberSlots apart whatever the row count, while
// cumulative has one value per row. The input is checked before NewSheet, so refused input starts
// no sheet.
ReportResult CExcelReport::AddGroupSheet(bool monthly, const QDate& reportDate, int group, const QString& name,
                                         int timeUnit, std::span<const double> memberValues,
                                         std::span<const double> cumulative, std::span<const int> memberStations,
                                         int memberCount, int rowCount, int groupFlag, QString& sheetName, int item)
{
    if (!m_workbook)
        return ReportResult::Fail(ReportError::NotOpen);
    const int rows = std::max(rowCount, 0);
    const int members = memberCount;
    // The last member needs only its used rows, not a whole block: three members with 24 rows need
    // 2 * kGroupMemberSlots + 24 values. A negative member count gives 0 here, before the cast
    // could turn it into a huge size, and is refused below.
    const size_t slotsNeeded = members > 0 ? static_cast<size_t>(members - 1) * kGroupMemberSlots + rows : 0;
    if (rows > (monthly ? kDaysOfMaxMonth : kHalfHoursPerDay) || members < 0 || members > kMaxGroupMembers
        || memberValues.size() < slotsNeeded || cumulative.size() < static_cast<size_t>(rows)
        || memberStations.size() < static_cast<size_t>(members))
        return ReportResult::Fail(ReportError::InvalidInput, sheetName);

    const QString dateText = ReportDateText(reportDate, monthly ? ReportDateKind::Monthly : ReportDateKind::Daily);
    CReportSheet sheet = NewSheet(sheetName, group, kReportZoom);
    // Four members end in column G; without members the table ends at C.
    const int lastColumn = kColumnC + members;
    const int lastRow = kFirstTableRow + rows - 1;
    sheet.DrawRangeBorders(u"A1:B2");
    sheet.DrawRangeBorders(QStringLiteral("A4:") + CellAddress(std::max(lastRow, kTitleRow), lastColumn));
    // The other sheets pass the spacer column beside their chart here; this chart may stand below
    // the table, so no column is named.
    SetReportColumnWidths(sheet, -1);
    // A group is labelled by its own number, never through the station of the same number.
    const QString label = groupFlag == 1 ? QStringLiteral("%1").arg(group, 2, 10, QLatin1Char('0'))
                                         : FormatTerminalLabel(group, item, 0, TerminalFacts{});
    WriteSheetHeader(sheet, groupFlag, label, name);

    const QString unit = EnergyUnitText(item);
    // Serves both as the heading of column B and as the value axis title, where the unit is added.
    const QString intervalTitle = LoadResString(monthly ? ReportStrings::kDailyEnergy : ReportStrings::kHourlyEnergy);
    const QString cumulativeTitle = LoadResString(ReportStrings::kCumulativeEnergy);
    sheet.WriteText(kTitleRow, kColumnA, LoadResString(monthly ? ReportStrings::kDay : ReportStrings::kHour));
    sheet.WriteText(kTitleRow, kColumnB, intervalTitle);
    sheet.WriteText(kTitleRow, kColumnC, cumulativeTitle);
    for (int j = 0; j < members; ++j)
        sheet.WriteText(kTitleRow, kFirstMemberColumn + j, QStringLiteral("No.%1").arg(memberStations[j]));

    if (monthly) {
        WriteDayLabels(sheet, kFirstTableRow, rows, reportDate);
    } else {
        WriteHourLabels(sheet, kFirstTableRow, rows, timeUnit);
    }
    for (int i = 0; i < rows; ++i) {
        const int row = kFirstTableRow + i;
        // Totals and members show the two decimals of a group's values.
        for (int column = kColumnB; column <= lastColumn; ++column)
            sheet.SetNumberFormat(row, column, ReportCell::NumberFormat::TwoDecimals);
        // Adds up the same cells the formula covers, so that the result stored with the formula
        // agrees with it.
        double rowTotal = 0;
        for (int j = 0; j < members; ++j) {
            // Slot 5 of member 2 lies at 2 * kGroupMemberSlots + 5.
            const double value = memberValues[static_cast<size_t>(j) * kGroupMemberSlots + i];
            // A missing member value is a blank, which the row total skips.
            if (IsMissingEnergyValue(item, value))
                continue;
            sheet.WriteNumber(row, kFirstMemberColumn + j, value);
            rowTotal += value;
        }
        // Without members the formula would span D back to C and count the cumulative value as a
        // member, so the total stays blank.
        if (members > 0) {
            // Members of 1.25 and 2.5 beside a blank one give 3.75. A row whose members are all
            // missing totals 0.
            sheet.WriteFormula(row, kColumnB,
                               QStringLiteral("=SUM(%1:%2)").arg(CellAddress(row, kFirstMemberColumn),
                                                                 CellAddress(row, lastColumn)),
                               RoundedToHundredths(rowTotal));
        }
        // Tested apart from the members: a row may have a cumulative value and no member values,
        // or the reverse.
        if (!IsMissingEnergyValue(item, cumulative[i]))
            sheet.WriteNumber(row, kColumnC, cumulative[i]);
    }
    // The chart needs at least one row: with none, lastRow lies above the first table row and its
    // ranges would be reversed.
    if (rows == 0) {
        WriteNoDataNote(sheet, kFirstTableRow);
        return CommitSheet(sheet);
    }

    // The chart never covers the member columns: beside the last of them
    // while the sheet stays a page wide, else below the table.
    ChartSpec& chart = AddReportChart(sheet, ChartFitsRightOf(sheet, lastColumn) ? ChartRightOf(lastColumn)
                                                                                 : ChartBelow(lastRow));
    // The stacked members already show the row total, so column B has no series of its own. The
    // first member brings the row labels for the whole chart.
    for (int j = 0; j < members; ++j) {
        chart.series.push_back(ReportSeries(ChartSeriesType::StackedColumn, false, kTitleRow,
                                            kFirstMemberColumn + j, kFirstTableRow, lastRow,
                                            j == 0 ? kColumnA : -1));
    }
    // Without members the running total is the whole chart, on the primary axis.
    chart.series.push_back(ReportSeries(ChartSeriesType::LineMarkers, members > 0, kTitleRow, kColumnC,
                                        kFirstTableRow, lastRow, members > 0 ? -1 : kColumnA));
    chart.title = LoadResString(monthly ? ReportStrings::kMonthlyReport : ReportStrings::kDailyReport)
                  + QStringLiteral(" - ") + dateText;
    chart.categoryAxis.title = LoadResString(monthly ? ReportStrings::kDay : ReportStrings::kHourAxis);
    // The primary axis is named after what is drawn on it: the interval energy of the members, or
    // the running total when there are none.
    chart.valueAxis.title = (members > 0 ? intervalTitle : cumulativeTitle) + unit;
    // Half-hour rows get the tick style at any count, hourly rows only from a full day on.
    if (!monthly && (timeUnit == kTimeUnitHalfHour || rows >= kHoursPerDay))
        StyleCategoryTicks(chart.categoryAxis);
    // May be set without members too: the axis is shown only when a series uses it.
    chart.secondaryValueAxis.title = cumulativeTitle + unit;
    // Only the first member has the report's blue; the others keep the automatic colours.
    if (members > 0)
        StyleBarSeries(chart, 0, ChartSeriesType::StackedColumn);
    return CommitSheet(sheet);
}
