/*
 * Writes station and group energy sheets, daily and monthly, then saves the workbook and checks
 * the cells and charts read back from it. Station sheets hold a value column and a running total;
 * group sheets add one column per member from D on, and B sums each row by formula. Index i of a
 * vector appears in row 5 + i, and the chart series point at the same rows. That is why a gap or a
 * negative value is set at a known index and then looked for in its cell.
 */
#include "SheetTestFixture.h"

#include "reports/ReportStrings.h"

using namespace ReportStrings;

namespace {

using StationEnergySheet = SheetTest;
using GroupEnergySheet = SheetTest;

TEST_F(StationEnergySheet, DailyHalfHoursShowColumnsAndTheRunningTotalOnTheSecondaryAxis)
{
    std::vector<double> values = Ramp(48, 0.5, 0.5);
    // The running total is taken before the gap is set, so it goes on through slot 10 without a
    // break and only the single value is missing there.
    std::vector<double> totals = RunningTotal(values);
    values[10] = -1;   // a slot without data
    totals[47] = -1;
    QString name = QStringLiteral("No05[daily]");
    ASSERT_TRUE(m_report
                    .AddDailyStationSheet(QDate(2024, 5, 1), 5, QStringLiteral("Main feeder"), kTimeUnitHalfHour,
                                          values, totals, 48, 0, name, kItemActiveEnergy, 0, TerminalFacts{6, 0})
                    .IsOk());
    // The call corrects the name it was given, since Excel does not allow square brackets in sheet
    // names. Later lookups have to use the corrected one.
    EXPECT_EQ(name, "No05(daily)");
    const WorkbookReadBack book = Save();
    const QString sheet = QStringLiteral("No05(daily)");
    EXPECT_EQ(book.SheetNames(), QStringList{sheet});
    EXPECT_EQ(book.Sheet(sheet).value("zoom").toInt(), 86);

    // Header block: the label stays text with its leading zero.
    EXPECT_EQ(CellValue(book.Cell(sheet, "A1")).toString(), Text(kStation) + ":");
    EXPECT_EQ(CellValue(book.Cell(sheet, "B1")).toString(), "05(M)");
    EXPECT_EQ(book.Cell(sheet, "B1").value("fmt").toString(), "@");
    EXPECT_EQ(CellValue(book.Cell(sheet, "A2")).toString(), Text(kComment) + ":");
    EXPECT_EQ(CellValue(book.Cell(sheet, "B2")).toString(), "Main feeder");
    EXPECT_EQ(CellValue(book.Cell(sheet, "A4")).toString(), Text(kHour));
    EXPECT_EQ(CellValue(book.Cell(sheet, "B4")).toString(), Text(kHourlyEnergy));
    EXPECT_EQ(CellValue(book.Cell(sheet, "C4")).toString(), Text(kCumulativeEnergy));

    // Hour labels on the second half hour of each hour.
    EXPECT_EQ(CellType(book.Cell(sheet, "A5")), "blank");
    // Slot 2h + 1 carries hour h: slot 1 in row 6 is hour 0, slot 3 in row 8 is hour 1, and slot
    // 47 in row 52 is hour 23.
    EXPECT_EQ(CellValue(book.Cell(sheet, "A6")).toDouble(), 0);
    EXPECT_EQ(CellValue(book.Cell(sheet, "A8")).toDouble(), 1);
    EXPECT_EQ(CellValue(book.Cell(sheet, "A52")).toDouble(), 23);
    EXPECT_EQ(CellType(book.Cell(sheet, "A51")), "blank");

    // Numbers are numbers; a missing slot is a framed blank.
    EXPECT_EQ(CellType(book.Cell(sheet, "B5")), "n");
    EXPECT_DOUBLE_EQ(CellValue(book.Cell(sheet, "B5")).toDouble(), 0.5);
    // Index 10 lies in row 15 and leaves a blank without shifting the rest: row 16 still shows
    // index 11, which is 12 * 0.5 = 6. The total has its own gap at index 47, in the last row, 52.
    EXPECT_EQ(CellType(book.Cell(sheet, "B15")), "blank");
    EXPECT_DOUBLE_EQ(CellValue(book.Cell(sheet, "B16")).toDouble(), 6);
    EXPECT_EQ(CellType(book.Cell(sheet, "C52")), "blank");
    ExpectRangeBordered(book, sheet, "A1", "B2");
    ExpectRangeBordered(book, sheet, "A4", "C52");
    EXPECT_FALSE(CellBordered(book.Cell(sheet, "D5")));
    EXPECT_FALSE(CellBordered(book.Cell(sheet, "A3")));

    // Column A at least 5.63 wide, wider where its titles need it.
    const QJsonObject widths = book.Sheet(sheet).value("widths").toObject();
    // Only a lower bound is checked, because the texts in A differ in length between languages and
    // the column grows with them.
    EXPECT_GE(widths.value("A").toDouble(), StoredColumnWidth(5.63));
    EXPECT_NEAR(widths.value("D").toDouble(), StoredColumnWidth(1.75), 0.01);

    const QJsonObject chart = book.Chart(sheet);
    EXPECT_EQ(chart.value("title").toString(), Text(kDailyReport) + " - 2024/05/01");
    EXPECT_EQ(chart.value("titleFont").toObject().value("size").toDouble(), 14);
    EXPECT_TRUE(chart.value("titleFont").toObject().value("bold").toBool());
    EXPECT_EQ(chart.value("fontSize").toDouble(), 11);
    EXPECT_EQ(chart.value("legend").toString(), "b");
    EXPECT_EQ(chart.value("dispBlanksAs").toString(), "gap");
    ASSERT_EQ(ChartSeriesCount(chart), 2);
    const QJsonObject columns = ChartSeriesAt(chart, 0);
    EXPECT_EQ(columns.value("family").toString(), "bar");
    EXPECT_EQ(columns.value("grouping").toString(), "clustered");
    EXPECT_FALSE(columns.value("secondary").toBool());
    EXPECT_EQ(columns.value("colour").toString(), "0000FF");
    EXPECT_EQ(SeriesNameRef(columns), "'No05(daily)'!$B$4");
    EXPECT_EQ(SeriesValuesRef(columns), "'No05(daily)'!$B$5:$B$52");
    EXPECT_EQ(SeriesCategoriesRef(columns), "'No05(daily)'!$A$5:$A$52");
    const QJsonObject total = ChartSeriesAt(chart, 1);
    EXPECT_EQ(total.value("family").toString(), "line");
    // The values end at 24 while their total climbs past 500. On a shared axis the columns would
    // shrink to almost nothing, so the total gets the one on the right.
    EXPECT_TRUE(total.value("secondary").toBool());
    EXPECT_EQ(total.value("marker").toString(), "circle");
    EXPECT_EQ(SeriesValuesRef(total), "'No05(daily)'!$C$5:$C$52");
    // The cached values leave the missing slot out, as the cells do.
    EXPECT_TRUE(columns.value("values").toObject().value("cache").toArray().at(10).isNull());

    EXPECT_EQ(ChartAxis(chart, "category").value("title").toString(), Text(kHourAxis));
    EXPECT_EQ(ChartAxis(chart, "category").value("tickMarkSkip").toInt(), 2);
    EXPECT_EQ(ChartAxis(chart, "category").value("rotation").toInt(), 45);
    EXPECT_EQ(ChartAxis(chart, "value").value("title").toString(), Text(kHourlyEnergy) + "(kWh)");
    EXPECT_EQ(ChartAxis(chart, "secondaryValue").value("title").toString(), Text(kCumulativeEnergy) + "(kWh)");
    EXPECT_EQ(ChartAxis(chart, "secondaryValue").value("position").toString(), "r");
    // A secondary value axis has to be paired with a category axis of its own in the chart. That
    // one is hidden, or the hours would be shown twice.
    EXPECT_TRUE(ChartAxis(chart, "secondaryCategory").value("deleted").toBool());
    EXPECT_EQ(chart.value("axes").toObject().value("gapWidth").toInt(), 100);

    // 160 points from the left when column A is 5.63 wide, and as much
    // further as it grew: column E, past A, B and C (64 px each) and D (17 px).
    const int columnA = static_cast<int>(std::lround(widths.value("A").toDouble() * 7));
    const QJsonObject from = chart.value("anchor").toObject().value("from").toObject();
    EXPECT_EQ(from.value("col").toInt(), 4);
    // The width of A cancels out: 213 - 44 - 64 - 64 - 17 leaves 24 px into column E, however wide
    // the titles make A.
    EXPECT_NEAR(from.value("colOffPx").toDouble(), 213 + (columnA - 44) - (columnA + 64 + 64 + 17), 1);
    EXPECT_EQ(from.value("row").toInt(), 0);
}

TEST_F(StationEnergySheet, DigitalValuesOfAnAnalogUnitKeepNegativeValuesAndAreDrawnAsALine)
{
    std::vector<double> values = Ramp(24, -12);
    // An analog unit can measure -1, as index 11 of this ramp does, so -1 cannot mean a gap here.
    // The gap is marked by -1e10 instead and must show as a blank in row 8.
    values[3] = -1e10;
    QString name = QStringLiteral("Analog");
    ASSERT_TRUE(m_report
                    .AddDailyStationSheet(QDate(2024, 5, 1), 205, QString(), kTimeUnitHour, values, values, 24, 0,
                                          name, kItemDigitalValue, 1, TerminalFacts{6, 'C'})
                    .IsOk());
    const WorkbookReadBack book = Save();
    // Station 205 splits into 2 and 5: the hundreds go before the channel, the rest is padded with
    // a space, and unit 1 gives CH1. The newline at the end is part of the expected text.
    EXPECT_EQ(CellValue(book.Cell("Analog", "B1")).toString(), " 5(2-CH1)\n");
    EXPECT_EQ(CellValue(book.Cell("Analog", "A5")).toDouble(), 0);
    EXPECT_EQ(CellValue(book.Cell("Analog", "A28")).toDouble(), 23);
    EXPECT_EQ(CellValue(book.Cell("Analog", "B4")).toString(), Text(kDigitalValue));
    EXPECT_EQ(CellValue(book.Cell("Analog", "B5")).toDouble(), -12);
    EXPECT_EQ(CellValue(book.Cell("Analog", "B6")).toDouble(), -11);
    EXPECT_EQ(CellType(book.Cell("Analog", "B8")), "blank");
    EXPECT_EQ(CellValue(book.Cell("Analog", "C5")).toDouble(), -12);
    const QJsonObject chart = book.Chart("Analog");
    EXPECT_EQ(ChartSeriesAt(chart, 0).value("family").toString(), "line");
    EXPECT_FALSE(ChartSeriesAt(chart, 0).value("secondary").toBool());
    EXPECT_EQ(ChartAxis(chart, "value").value("title").toString(), Text(kDigitalValue));
    // Value and total are both digital values of the same size, so the primary axis serves and no
    // secondary title appears.
    EXPECT_TRUE(ChartAxis(chart, "secondaryValue").value("title").isNull());
    // 24 hourly rows are styled as well.
    EXPECT_EQ(ChartAxis(chart, "category").value("tickMarkSkip").toInt(), 2);
}

TEST_F(StationEnergySheet, MonthlyLabelsCalendarDaysAndKeepsOneMissingValueRulePerItem)
{
    std::vector<double> values = Ramp(31, 10);
    std::vector<double> totals = RunningTotal(values);
    // The two sheets of this workbook show both rules side by side: -1 is a gap in an energy
    // total, while a negative number in a digital one is kept.
    totals[2] = -1;
    QString energy = QStringLiteral("May");
    ASSERT_TRUE(m_report
                    .AddMonthlyStationSheet(7, QString(), QDate(2024, 5, 1), values, totals, 31, 0, energy,
                                            kItemReactiveEnergy, 0, TerminalFacts{})
                    .IsOk());
    std::vector<double> digital = Ramp(31, -5, 0);
    QString analog = QStringLiteral("Digital");
    ASSERT_TRUE(m_report
                    .AddMonthlyStationSheet(107, QString(), QDate(2024, 3, 1), digital, digital, 31, 0, analog,
                                            kItemDigitalValue, 0, TerminalFacts{6, 'C'})
                    .IsOk());
    const WorkbookReadBack book = Save();
    // Days count from 1, so with a start on the first of the month day d lies in row 4 + d, and
    // the 31st in row 35.
    EXPECT_EQ(CellValue(book.Cell("May", "A5")).toDouble(), 1);
    EXPECT_EQ(CellValue(book.Cell("May", "A35")).toDouble(), 31);
    EXPECT_EQ(CellValue(book.Cell("May", "A4")).toString(), Text(kDay));
    EXPECT_EQ(CellValue(book.Cell("May", "B4")).toString(), Text(kDailyEnergy));
    EXPECT_EQ(CellType(book.Cell("May", "C7")), "blank");
    ExpectRangeBordered(book, "May", "A4", "C35");
    const QJsonObject chart = book.Chart("May");
    EXPECT_EQ(chart.value("title").toString(), Text(kMonthlyReport) + " - 2024/05");
    EXPECT_EQ(ChartAxis(chart, "category").value("title").toString(), Text(kDay));
    EXPECT_TRUE(ChartAxis(chart, "category").value("tickMarkSkip").isNull());
    // The labels stay level and the tick marks are left at their default, unlike the slanted
    // labels and thinned marks of the daily chart.
    EXPECT_EQ(ChartAxis(chart, "category").value("rotation").toInt(), 0);
    EXPECT_EQ(ChartAxis(chart, "value").value("title").toString(), Text(kDailyEnergy) + "(kvarh)");
    EXPECT_EQ(SeriesValuesRef(ChartSeriesAt(chart, 1)), "'May'!$C$5:$C$35");
    // A digital running total of -5 is a value, monthly as daily.
    EXPECT_EQ(CellValue(book.Cell("Digital", "C5")).toDouble(), -5);
    EXPECT_EQ(CellValue(book.Cell("Digital", "B1")).toString(), " 7(1-CH0)\n");
}

TEST_F(GroupEnergySheet, StacksTheMembersAndSumsEachRowByFormula)
{
    constexpr int kSlots = CExcelReport::kGroupMemberSlots;
    std::vector<double> members(3 * kSlots);
    // The members share one flat vector in blocks of kSlots: slot i of member j is at j * kSlots +
    // i. The stride stays the same when a sheet shows fewer slots.
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < kSlots; ++i)
            members[j * kSlots + i] = (j + 1) * 1.5;
    }
    members[1 * kSlots + 0] = -1;   // the second member misses the first slot
    // The members give 1.5 + 3 + 4.5 = 9 in a full slot, so the running total rises by 9. It is
    // passed in and not summed by the sheet, so its gap at index 5 blanks C10 alone.
    std::vector<double> cumulative = Ramp(48, 9, 9);
    cumulative[5] = -1;
    const int stations[] = {5, 12, 40};
    QString name = QStringLiteral("Group03");
    ASSERT_TRUE(m_report
                    .AddDailyGroupSheet(QDate(2024, 5, 1), 3, QStringLiteral("Plant"), kTimeUnitHalfHour, members,
                                        cumulative, stations, 3, 48, 1, name, kItemApparentEnergy)
                    .IsOk());
    const WorkbookReadBack book = Save();
    const QString sheet = QStringLiteral("Group03");
    EXPECT_EQ(CellValue(book.Cell(sheet, "A1")).toString(), Text(kGroup) + ":");
    EXPECT_EQ(CellValue(book.Cell(sheet, "B1")).toString(), "03");
    EXPECT_EQ(book.Cell(sheet, "B1").value("fmt").toString(), "@");
    EXPECT_EQ(CellValue(book.Cell(sheet, "D4")).toString(), "No.5");
    EXPECT_EQ(CellValue(book.Cell(sheet, "F4")).toString(), "No.40");
    // The sum is left to Excel as a formula, so it follows when a member's cell is edited. SUM
    // ignores blanks: row 5 gives 1.5 + 4.5 = 6 although the second member is missing.
    EXPECT_EQ(CellType(book.Cell(sheet, "B5")), "f");
    EXPECT_EQ(CellValue(book.Cell(sheet, "B5")).toString(), "=SUM(D5:F5)");
    EXPECT_EQ(CellValue(book.Cell(sheet, "B52")).toString(), "=SUM(D52:F52)");
    EXPECT_EQ(CellType(book.Cell(sheet, "E5")), "blank");
    EXPECT_DOUBLE_EQ(CellValue(book.Cell(sheet, "E6")).toDouble(), 3);
    EXPECT_EQ(CellType(book.Cell(sheet, "C10")), "blank");
    EXPECT_EQ(CellValue(book.Cell(sheet, "A6")).toDouble(), 0);
    ExpectRangeBordered(book, sheet, "A4", "F52");
    EXPECT_FALSE(CellBordered(book.Cell(sheet, "G5")));
    const QJsonObject widths = book.Sheet(sheet).value("widths").toObject();
    EXPECT_TRUE(widths.contains("A"));
    // D is a member column here and not the spacer, so it must have no width of its own.
    EXPECT_FALSE(widths.contains("D"));
    // Members, totals and the running total show a group's two decimals.
    for (const char* cell : {"B5", "C5", "D5", "E5", "F52"})
        EXPECT_EQ(book.Cell(sheet, cell).value("fmt").toString(), "0.00") << cell;

    const QJsonObject chart = book.Chart(sheet);
    ExpectSeriesFromCells(chart);
    ExpectChartCoversNoData(book, sheet);
    // Three members and the running total make four. The sums in B are not drawn, since the
    // stacked columns already reach that height.
    ASSERT_EQ(ChartSeriesCount(chart), 4);
    for (int j = 0; j < 3; ++j) {
        const QJsonObject member = ChartSeriesAt(chart, j);
        EXPECT_EQ(member.value("family").toString(), "bar");
        EXPECT_EQ(member.value("grouping").toString(), "stacked");
        EXPECT_FALSE(member.value("secondary").toBool());
        EXPECT_EQ(SeriesNameRef(member), QStringLiteral("'Group03'!$%1$4").arg(QChar(u'D' + j)));
        EXPECT_EQ(SeriesCategoriesRef(member), "'Group03'!$A$5:$A$52");
    }
    // The first member is fixed to blue and the second is left to Excel's automatic colour.
    EXPECT_EQ(ChartSeriesAt(chart, 0).value("colour").toString(), "0000FF");
    EXPECT_TRUE(ChartSeriesAt(chart, 1).value("colour").isNull());
    const QJsonObject cumulativeLine = ChartSeriesAt(chart, 3);
    EXPECT_EQ(cumulativeLine.value("family").toString(), "line");
    // The total grows to 48 * 9 = 432 against stacks no higher than 9, so it needs the secondary
    // axis.
    EXPECT_TRUE(cumulativeLine.value("secondary").toBool());
    EXPECT_EQ(SeriesValuesRef(cumulativeLine), "'Group03'!$C$5:$C$52");
    EXPECT_EQ(ChartAxis(chart, "value").value("title").toString(), Text(kHourlyEnergy) + "(kVAh)");
    EXPECT_EQ(ChartAxis(chart, "secondaryValue").value("title").toString(), Text(kCumulativeEnergy) + "(kVAh)");
    EXPECT_EQ(chart.value("title").toString(), Text(kDailyReport) + " - 2024/05/01");
}

TEST_F(GroupEnergySheet, TheChartStandsBesideTheMembersOrBelowThemButNeverOverThem)
{
    constexpr int kSlots = CExcelReport::kGroupMemberSlots;
    struct Case {
        int members;
        bool beside;
    };
    // Beside the last member column while the sheet stays a landscape A4 page
    // wide, the columns as wide as their titles ("グループ:", "時間積算")
    // make them: one member beside, two and more below.
    const Case cases[] = {{1, true}, {2, false}, {3, false}, {7, false}, {10, false}};
    for (const Case& c : cases) {
        std::vector<double> members(static_cast<size_t>(c.members) * kSlots, 857.74);
        std::vector<int> stations;
        for (int j = 1; j <= c.members; ++j)
            stations.push_back(90 + j);
        QString name = QStringLiteral("Members %1").arg(c.members);
        ASSERT_TRUE(m_report
                        .AddDailyGroupSheet(QDate(2024, 5, 1), 2, QStringLiteral("G"), kTimeUnitHalfHour, members,
                                            Ramp(48, 1.63, 1.63), stations, c.members, 48, 1, name,
                                            kItemActiveEnergy)
                        .IsOk());
    }
    const WorkbookReadBack book = Save();
    for (const Case& c : cases) {
        const QString sheet = QStringLiteral("Members %1").arg(c.members);
        ExpectChartCoversNoData(book, sheet);
        const QJsonObject from = book.Chart(sheet).value("anchor").toObject().value("from").toObject();
        // The members follow the running total in C, so one member ends in D and ten end in M.
        const int lastMemberColumn = kColumnC + c.members;
        if (c.beside) {
            EXPECT_EQ(from.value("col").toInt(), lastMemberColumn + 1) << c.members;
            EXPECT_EQ(from.value("row").toInt(), 0) << c.members;
        } else {
            EXPECT_EQ(from.value("col").toInt(), 0) << c.members;
            // Anchor rows count from 0: 53 is row 54 of the sheet, so row 53 stays empty between
            // the table and the chart.
            EXPECT_EQ(from.value("row").toInt(), 53) << c.members;   // one row below row 52
        }
        // CellAddress counts from 0 as well, so 4 and 51 are rows 5 and 52, the first and the last
        // slot.
        EXPECT_DOUBLE_EQ(CellValue(book.Cell(sheet, CellAddress(4, lastMemberColumn))).toDouble(), 857.74);
        EXPECT_EQ(book.Cell(sheet, CellAddress(51, lastMemberColumn)).value("fmt").toString(), "0.00");
    }
}

TEST_F(GroupEnergySheet, AGroupWithoutMembersHasOnlyItsRunningTotal)
{
    const std::vector<double> cumulative = Ramp(24);
    QString name = QStringLiteral("Empty group");
    ASSERT_TRUE(m_report
                    .AddDailyGroupSheet(QDate(2024, 5, 1), 4, QStringLiteral("Group04"), kTimeUnitHour, {}, cumulative,
                                        {}, 0, 24, 1, name, kItemActiveEnergy)
                    .IsOk());
    const WorkbookReadBack book = Save();
    const QString sheet = QStringLiteral("Empty group");
    // Without members a formula would have no range to sum, so B is a blank. The columns from D on
    // are not written at all, not even a header.
    EXPECT_EQ(CellType(book.Cell(sheet, "B5")), "blank");
    EXPECT_TRUE(book.Cell(sheet, "D4").isEmpty());
    ExpectRangeBordered(book, sheet, "A4", "C28");
    EXPECT_FALSE(CellBordered(book.Cell(sheet, "D4")));
    const QJsonObject chart = book.Chart(sheet);
    ASSERT_EQ(ChartSeriesCount(chart), 1);
    EXPECT_EQ(ChartSeriesAt(chart, 0).value("family").toString(), "line");
    // The running total is the only series left, so it is drawn on the primary axis, and that axis
    // takes its title.
    EXPECT_FALSE(ChartSeriesAt(chart, 0).value("secondary").toBool());
    EXPECT_EQ(SeriesValuesRef(ChartSeriesAt(chart, 0)), "'Empty group'!$C$5:$C$28");
    EXPECT_EQ(SeriesCategoriesRef(ChartSeriesAt(chart, 0)), "'Empty group'!$A$5:$A$28");
    EXPECT_EQ(ChartAxis(chart, "value").value("title").toString(), Text(kCumulativeEnergy) + "(kWh)");
}

TEST_F(GroupEnergySheet, MonthlyRangeAcrossAMonthEndCountsCalendarDays)
{
    constexpr int kSlots = CExcelReport::kGroupMemberSlots;
    // Only four days are shown, yet each member still takes a full block, because the second one
    // is looked for at kSlots.
    std::vector<double> members(2 * kSlots, 2.0);
    const std::vector<double> cumulative = Ramp(4, 4, 4);
    const int stations[] = {1, 2};
    QString name = QStringLiteral("Month");
    ASSERT_TRUE(m_report
                    .AddMonthlyGroupSheet(1, QStringLiteral("G"), QDate(2024, 3, 30), members, cumulative, stations,
                                          2, 4, 1, name, kItemActiveEnergy)
                    .IsOk());
    const WorkbookReadBack book = Save();
    // The labels come from the calendar: March has 31 days, so four days from the 30th read 30,
    // 31, 1, 2 and not 30, 31, 32, 33.
    const double expected[] = {30, 31, 1, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CellValue(book.Cell("Month", CellAddress(4 + i, 0))).toDouble(), expected[i]);
    EXPECT_EQ(CellValue(book.Cell("Month", "B8")).toString(), "=SUM(D8:E8)");
    const QJsonObject chart = book.Chart("Month");
    // The title names the month in which the range starts, although two of its days lie in April.
    EXPECT_EQ(chart.value("title").toString(), Text(kMonthlyReport) + " - 2024/03");
    EXPECT_EQ(ChartAxis(chart, "value").value("title").toString(), Text(kDailyEnergy) + "(kWh)");
    // Fewer days than members never turns the series around: one per member.
    EXPECT_EQ(ChartSeriesCount(chart), 3);
}

} // namespace
