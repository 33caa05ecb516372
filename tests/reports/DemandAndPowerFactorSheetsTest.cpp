/*
 * Builds demand and power factor sheets with the report writer, saves the workbook and checks what
 * is read back from it: cells, borders, column widths and the chart. The fixture tests fill a
 * vector with one value per minute or slot, where -1 stands for a missing reading, add their sheet
 * and call Save before they look at anything. Table rows follow the vector index, so a gap must
 * show as a blank in a known row while the rows after it keep their place. The last test builds
 * one workbook per language and measures the titles against their columns.
 */
#include "SheetTestFixture.h"

#include "reports/CReportSheet.h"
#include "reports/ReportStrings.h"

using namespace ReportStrings;

namespace {

using DemandSheet = SheetTest;
using PowerFactorSheet = SheetTest;

// A window runs 30 minutes and has 31 points, both ends counted: minute 0 is 10:30 and minute 30
// is 11:00.
const QDateTime kWindowStart(QDate(2024, 5, 1), QTime(10, 30));

// Ten values are given, so minute 9 (10:39) is the last measured one and the forecast covers the
// 21 steps from there to minute 30. Minute n lies in row 8 + n, which puts the last reading in row
// 17 and the end of the window in row 38.
TEST_F(DemandSheet, DrawsTheForecastFromTheLastMeasuredMinuteToTheWindowsEnd)
{
    std::vector<double> values = Ramp(10, 6, 6);   // 6, 12, ... 60 at minute 9
    values[4] = -1;                                // a minute without a reading
    QString name = QStringLiteral("Demand");
    ASSERT_TRUE(
        m_report.AddDemandSheet(7, QStringLiteral("Line 7"), kWindowStart, values, 10, 0, name, 100, 120).IsOk());
    const WorkbookReadBack book = Save();
    const QString sheet = QStringLiteral("Demand");
    EXPECT_EQ(CellValue(book.Cell(sheet, "B1")).toString(), "07");
    EXPECT_EQ(CellValue(book.Cell(sheet, "A4")).toString(), Text(kTargetValue) + ":");
    EXPECT_EQ(CellValue(book.Cell(sheet, "B4")).toDouble(), 100);
    EXPECT_EQ(CellValue(book.Cell(sheet, "A5")).toString(), Text(kForecast) + ":");
    EXPECT_EQ(CellValue(book.Cell(sheet, "B5")).toDouble(), 120);
    EXPECT_EQ(CellValue(book.Cell(sheet, "A7")).toString(), Text(kMinute));
    EXPECT_EQ(CellValue(book.Cell(sheet, "B7")).toString(), Text(kDemandPower));
    // Labels are minutes of the clock in two digits, not indexes: index 0 reads 30 and index 30
    // wraps round to 00.
    EXPECT_EQ(CellValue(book.Cell(sheet, "A8")).toString(), "30");
    EXPECT_EQ(CellValue(book.Cell(sheet, "A17")).toString(), "39");
    EXPECT_EQ(CellValue(book.Cell(sheet, "B17")).toDouble(), 60);
    // The gap at minute 4 falls in row 8 + 4 = 12. The demand is blank but the minute label stays,
    // so later rows do not move up.
    EXPECT_EQ(CellType(book.Cell(sheet, "B12")), "blank");
    EXPECT_EQ(CellValue(book.Cell(sheet, "A12")).toString(), "34");
    // The minutes not measured yet label the forecast's points; their demand is blank.
    EXPECT_EQ(CellValue(book.Cell(sheet, "A18")).toString(), "40");
    EXPECT_EQ(CellValue(book.Cell(sheet, "A38")).toString(), "00");
    EXPECT_EQ(CellType(book.Cell(sheet, "B18")), "blank");
    ExpectRangeBordered(book, sheet, "A4", "B5");
    ExpectRangeBordered(book, sheet, "A7", "D38");
    EXPECT_FALSE(CellBordered(book.Cell(sheet, "A6")));

    // The forecast and the target are titled columns beside the table, with two decimals.
    EXPECT_EQ(CellValue(book.Cell(sheet, "C7")).toString(), Text(kForecast));
    EXPECT_EQ(CellValue(book.Cell(sheet, "D7")).toString(), Text(kTargetValue));
    // The line starts on the last reading so that it joins the measured curve: nothing at minute
    // 8, 60 at minute 9, then a rise of 60 over 21 steps to reach 120 at minute 30.
    EXPECT_EQ(CellType(book.Cell(sheet, "C16")), "blank");
    EXPECT_DOUBLE_EQ(CellValue(book.Cell(sheet, "C17")).toDouble(), 60);
    EXPECT_DOUBLE_EQ(CellValue(book.Cell(sheet, "C18")).toDouble(), 62.86);   // 60 + 60 / 21, two decimals
    EXPECT_DOUBLE_EQ(CellValue(book.Cell(sheet, "C38")).toDouble(), 120);
    EXPECT_EQ(book.Cell(sheet, "C18").value("fmt").toString(), "0.00");
    // The target is repeated in each of the 31 rows because the chart draws its flat line from
    // these cells.
    for (int row = 8; row <= 38; ++row)
        EXPECT_DOUBLE_EQ(CellValue(book.Cell(sheet, QStringLiteral("D%1").arg(row))).toDouble(), 100) << row;
    EXPECT_EQ(book.Cell(sheet, "D8").value("fmt").toString(), "0.00");
    const QJsonObject widths = book.Sheet(sheet).value("widths").toObject();
    // Column E is the narrow spacer between table and chart, one column further right than beside
    // a table of three columns. D holds the target here and must not take the spacer's width.
    EXPECT_NEAR(widths.value("E").toDouble(), StoredColumnWidth(1.75), 0.01);
    EXPECT_FALSE(widths.contains("D"));

    const QJsonObject chart = book.Chart(sheet);
    // The first time in the title is the last measured minute, 10:30 plus 9, while the forecast
    // time is the end of the window.
    EXPECT_EQ(chart.value("title").toString(),
              Text(kDemandGraph) + " - 2024/05/01 10:39 " + Text(kAsOf) + Text(kForecastTime) + "11:00");
    ASSERT_EQ(ChartSeriesCount(chart), 3);
    ExpectSeriesFromCells(chart);
    ExpectChartCoversNoData(book, sheet);
    const QJsonObject measured = ChartSeriesAt(chart, 0);
    // The range runs on to row 38 although the readings end in row 17, so that the three series
    // share one set of minutes.
    EXPECT_EQ(SeriesValuesRef(measured), "'Demand'!$B$8:$B$38");
    EXPECT_EQ(SeriesNameRef(measured), "'Demand'!$B$7");
    EXPECT_EQ(measured.value("marker").toString(), "circle");
    const QJsonArray minutes = SeriesCells(measured, "categories");
    ASSERT_EQ(minutes.size(), 31);
    EXPECT_EQ(minutes.first().toString(), "30");
    EXPECT_EQ(minutes.at(29).toString(), "59");
    EXPECT_EQ(minutes.last().toString(), "00");

    const QJsonObject forecast = ChartSeriesAt(chart, 1);
    EXPECT_EQ(SeriesName(forecast), Text(kForecast));
    EXPECT_EQ(SeriesValuesRef(forecast), "'Demand'!$C$8:$C$38");
    EXPECT_EQ(SeriesCategoriesRef(forecast), "'Demand'!$A$8:$A$38");
    EXPECT_EQ(forecast.value("marker").toString(), "circle");

    const QJsonObject target = ChartSeriesAt(chart, 2);
    EXPECT_EQ(SeriesName(target), Text(kTargetValue));
    EXPECT_EQ(SeriesValuesRef(target), "'Demand'!$D$8:$D$38");
    EXPECT_EQ(target.value("marker").toString(), "none");
    // Demand, forecast and target are compared by height, so none may move to the secondary axis,
    // where another scale would put it at the wrong level.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(ChartSeriesAt(chart, i).value("secondary").toBool());
        EXPECT_TRUE(ChartSeriesAt(chart, i).value("colour").isNull()) << "automatic colours";
    }
    EXPECT_EQ(ChartAxis(chart, "category").value("title").toString(), Text(kMinute));
    EXPECT_TRUE(ChartAxis(chart, "category").value("tickMarkSkip").isNull());
    EXPECT_EQ(ChartAxis(chart, "value").value("title").toString(), Text(kDemandPower));
    // Right of the narrow column E, as far from it as the standard chart is from D.
    const QJsonObject from = chart.value("anchor").toObject().value("from").toObject();
    // Columns count from 0 here, so 5 is F. The standard chart begins 213 px from the left, which
    // is 24 px beyond columns A to D at 44, 64, 64 and 17 px; the same 24 px are expected inside
    // F.
    EXPECT_EQ(from.value("col").toInt(), 5);
    EXPECT_NEAR(from.value("colOffPx").toDouble(), 213 - (44 + 64 + 64 + 17), 1);
    EXPECT_EQ(from.value("row").toInt(), 0);
}

// The count says that 31 minutes are present, but those after minute 20 hold -1. The start of the
// forecast must therefore come from the last real reading and not from the count.
TEST_F(DemandSheet, AWholeWindowWhoseLastMinutesAreNotMeasuredForecastsFromTheLastReading)
{
    std::vector<double> values(31, -1);
    for (int i = 0; i <= 20; ++i)
        values[i] = 2.0 * i;   // measured up to minute 20
    QString name = QStringLiteral("Group demand");
    ASSERT_TRUE(m_report.AddDemandSheet(3, QStringLiteral("G"), kWindowStart, values, 31, 1, name, 50, 60).IsOk());
    const WorkbookReadBack book = Save();
    EXPECT_EQ(CellValue(book.Cell(name, "A1")).toString(), Text(kGroup) + ":");
    EXPECT_EQ(CellValue(book.Cell(name, "B1")).toString(), "03");
    EXPECT_EQ(CellValue(book.Cell(name, "A38")).toString(), "00");
    EXPECT_EQ(CellType(book.Cell(name, "B38")), "blank");
    ExpectRangeBordered(book, name, "A7", "D38");
    const QJsonObject chart = book.Chart(name);
    EXPECT_TRUE(chart.value("title").toString().contains("10:50"));
    const QJsonArray line = SeriesCells(ChartSeriesAt(chart, 1));
    ASSERT_EQ(line.size(), 31);
    // From 40 at minute 20 to 60 at minute 30 the line rises by 2 a minute, which gives 50 at
    // minute 25. Minute 19 lies before its start and stays empty.
    EXPECT_TRUE(line.at(19).isNull());
    EXPECT_DOUBLE_EQ(line.at(20).toDouble(), 40);
    EXPECT_DOUBLE_EQ(line.at(25).toDouble(), 50);
    EXPECT_DOUBLE_EQ(line.at(30).toDouble(), 60);
    ExpectChartCoversNoData(book, name);
}

TEST_F(PowerFactorSheet, HalfHoursLeaveGapsForMissingSlotsAndDrawTheSetValueFlat)
{
    std::vector<double> values(48, 0.95);
    // Slot 3 is missing and slot 4 is a real zero, and the two must stay apart. With slot 0 in row
    // 7, B10 has to be blank and B11 the number 0.
    values[3] = -1;
    values[4] = 0;
    QString name = QStringLiteral("PF");
    ASSERT_TRUE(m_report
                    .AddPowerFactorSheet(QDate(2024, 5, 1), 105, QStringLiteral("Unit"), kTimeUnitHalfHour, values, 48,
                                         name, 0.9)
                    .IsOk());
    const WorkbookReadBack book = Save();
    EXPECT_EQ(CellValue(book.Cell(name, "B1")).toString(), "105");
    EXPECT_EQ(CellValue(book.Cell(name, "A4")).toString(), Text(kSetValue) + ":");
    EXPECT_DOUBLE_EQ(CellValue(book.Cell(name, "B4")).toDouble(), 0.9);
    EXPECT_EQ(CellValue(book.Cell(name, "A6")).toString(), Text(kHour));
    EXPECT_EQ(CellValue(book.Cell(name, "B6")).toString(), Text(kPowerFactor));
    // Only the second half hour of an hour carries the label: row 7 is the first half of hour 0
    // and has none, row 8 reads 0, and row 54, which is slot 47, reads 23.
    EXPECT_EQ(CellType(book.Cell(name, "A7")), "blank");
    EXPECT_EQ(CellValue(book.Cell(name, "A8")).toDouble(), 0);
    EXPECT_EQ(CellValue(book.Cell(name, "A54")).toDouble(), 23);
    EXPECT_EQ(CellType(book.Cell(name, "B10")), "blank");
    EXPECT_EQ(CellType(book.Cell(name, "B11")), "n");
    EXPECT_EQ(CellValue(book.Cell(name, "B11")).toDouble(), 0);
    ExpectRangeBordered(book, name, "A6", "B54");
    ExpectRangeBordered(book, name, "A4", "B4");
    // The set value's line: a titled column beside the table, with two decimals.
    EXPECT_EQ(CellValue(book.Cell(name, "C6")).toString(), Text(kSetValue));
    EXPECT_DOUBLE_EQ(CellValue(book.Cell(name, "C54")).toDouble(), 0.9);
    EXPECT_EQ(book.Cell(name, "C54").value("fmt").toString(), "0.00");
    ExpectRangeBordered(book, name, "A6", "C54");
    EXPECT_TRUE(book.Cell(name, "C55").isEmpty());
    const QJsonObject chart = book.Chart(name);
    ExpectSeriesFromCells(chart);
    ExpectChartCoversNoData(book, name);
    EXPECT_EQ(chart.value("title").toString(), Text(kPowerFactor) + " - 2024/05/01");
    EXPECT_EQ(SeriesValuesRef(ChartSeriesAt(chart, 0)), "'PF'!$B$7:$B$54");
    EXPECT_EQ(SeriesCategoriesRef(ChartSeriesAt(chart, 0)), "'PF'!$A$7:$A$54");
    const QJsonObject setLine = ChartSeriesAt(chart, 1);
    EXPECT_EQ(SeriesName(setLine), Text(kSetValue));
    EXPECT_EQ(SeriesValuesRef(setLine), "'PF'!$C$7:$C$54");
    EXPECT_EQ(SeriesCategoriesRef(setLine), "'PF'!$A$7:$A$54");
    const QJsonArray setValues = SeriesCells(setLine);
    ASSERT_EQ(setValues.size(), 48);
    for (const QJsonValue& v : setValues)
        EXPECT_DOUBLE_EQ(v.toDouble(), 0.9);
    EXPECT_EQ(setLine.value("marker").toString(), "none");
    // Two half-hour rows make one hour, so tick marks two slots apart keep step with whole hours.
    EXPECT_EQ(ChartAxis(chart, "category").value("tickMarkSkip").toInt(), 2);
    EXPECT_EQ(ChartAxis(chart, "value").value("title").toString(), Text(kPowerFactor));
}

// With one slot per hour no row goes without a label: row 7 is already hour 0 and row 30 is hour
// 23. The tick marks need no thinning here.
TEST_F(PowerFactorSheet, HourlySlotsKeepTheDefaultTicks)
{
    const std::vector<double> values(24, 0.8);
    QString name = QStringLiteral("PF hourly");
    ASSERT_TRUE(
        m_report.AddPowerFactorSheet(QDate(2024, 5, 1), 5, QString(), kTimeUnitHour, values, 24, name, 0.85).IsOk());
    const WorkbookReadBack book = Save();
    EXPECT_EQ(CellValue(book.Cell(name, "A7")).toDouble(), 0);
    EXPECT_EQ(CellValue(book.Cell(name, "A30")).toDouble(), 23);
    ExpectRangeBordered(book, name, "A6", "B30");
    const QJsonObject chart = book.Chart(name);
    EXPECT_TRUE(ChartAxis(chart, "category").value("tickMarkSkip").isNull());
    EXPECT_EQ(ChartAxis(chart, "category").value("rotation").toInt(), 0);
    EXPECT_EQ(SeriesValuesRef(ChartSeriesAt(chart, 1)), "'PF hourly'!$C$7:$C$30");
    EXPECT_DOUBLE_EQ(CellValue(book.Cell(name, "C30")).toDouble(), 0.85);
}

} // namespace

// Every title of a sheet whose neighbour holds something shows whole, in
// every language: its column ("Comment:" in A, "Demand(kW)" or "Hourly
// Energy(kWh)" in B and the like) is at least as wide as the title, counting
// an ideograph or kana as two letters; a column without a width of its own
// is 8.43 letters wide. The chart stays right of the table.
TEST(ReportHeaders, FitTheirColumnsInEveryLanguage)
{
    constexpr const char* kLibraries[] = {"", "libOrdovaResEng.so", "libOrdovaResChn.so", "libOrdovaResKor.so"};
    constexpr double kStandardWidth = 8.43;
    for (const char* library : kLibraries) {
        // The language is shared state, so it is chosen before the report is built and before
        // LoadResString supplies the column titles further down.
        if (*library)
            ASSERT_TRUE(CResources::LoadLanguageLibrary(QLatin1String(library))) << library;
        else
            CResources::UseBuiltIn();
        QTemporaryDir folder;
        CExcelReport report;
        ASSERT_TRUE(report.Open().IsOk());
        // The names match the Add calls below by position. They are passed as variables because a
        // call may rewrite one, as AddDailyStationSheet does with square brackets, and the lookups
        // after saving need the final names.
        QStringList sheets{"Daily", "Monthly", "Group day", "Group month", "PF", "Demand", "Historical", "Instant",
                           "Energy"};
        const std::vector<double> values(48, 0.9);
        // Members lie one after another in blocks of kGroupMemberSlots, however many slots a sheet
        // shows, so three members need three full blocks.
        const std::vector<double> members(CExcelReport::kGroupMemberSlots * 3, 1.5);
        const std::vector<int> stations{3, 12, 45};
        std::vector<CsvReportRow> rows;
        const double csvValues[3] = {1.5, 2.5, 3.5};
        for (int k = 0; k < 3; ++k)
            rows.push_back({QDateTime(QDate(2024, 5, 1), QTime(9, k)).toSecsSinceEpoch(), csvValues});
        ASSERT_TRUE(report
                        .AddDailyStationSheet(QDate(2024, 5, 1), 5, QStringLiteral("Main feeder"), kTimeUnitHalfHour,
                                              values, values, 48, 0, sheets[0], kItemActiveEnergy, 0, TerminalFacts{})
                        .IsOk());
        ASSERT_TRUE(report
                        .AddMonthlyStationSheet(5, QStringLiteral("Main"), QDate(2024, 5, 1), values, values, 31, 0,
                                                sheets[1], kItemActiveEnergy, 0, TerminalFacts{})
                        .IsOk());
        ASSERT_TRUE(report
                        .AddDailyGroupSheet(QDate(2024, 5, 1), 2, QStringLiteral("Hall"), kTimeUnitHalfHour, members,
                                            values, stations, 3, 48, 1, sheets[2], kItemActiveEnergy)
                        .IsOk());
        ASSERT_TRUE(report
                        .AddMonthlyGroupSheet(2, QStringLiteral("Hall"), QDate(2024, 5, 1), members, values, stations,
                                              3, 31, 1, sheets[3], kItemActiveEnergy)
                        .IsOk());
        ASSERT_TRUE(report.AddPowerFactorSheet(QDate(2024, 5, 1), 5, QStringLiteral("Main"), kTimeUnitHalfHour, values,
                                               48, sheets[4], 0.9)
                        .IsOk());
        ASSERT_TRUE(
            report.AddDemandSheet(7, QStringLiteral("Line 7"), kWindowStart, values, 10, 0, sheets[5], 100, 120).IsOk());
        ASSERT_TRUE(report
                        .AddHistoricalSheet(QDate(2024, 5, 1), 5, QStringLiteral("Press"), kTimeUnitHalfHour, 0, 4,
                                            values, 48, sheets[6], 0, values, values, 3)
                        .IsOk());
        ASSERT_TRUE(report
                        .AddCsvInstantSheet(5, QStringLiteral("range"), sheets[7], rows, 3,
                                            {LoadResString(kInstantPower) + "(kW)", LoadResString(kCurrent) + "(A)",
                                             LoadResString(kVoltage) + "(V)"},
                                            {LoadResString(kInstantPower), QString()}, 0, QStringLiteral("%H:%M"))
                        .IsOk());
        ASSERT_TRUE(report
                        .AddCsvEnergySheet(5, QStringLiteral("range"), sheets[8], rows, 3,
                                           {LoadResString(kHourlyEnergy) + "(kWh)", LoadResString(kCumulativeEnergy) + "(kWh)"},
                                           QStringLiteral("%H:%M"))
                        .IsOk());
        QString path = folder.filePath(QStringLiteral("titles.xlsx"));
        ASSERT_TRUE(report.SaveAndClose(path).IsOk());
        const WorkbookReadBack book = WorkbookReadBack::Read(path);
        ASSERT_TRUE(book.Ok()) << book.errors.toStdString();
        int titlesChecked = 0;
        for (const QString& sheet : sheets) {
            const QJsonObject widths = book.Sheet(sheet).value("widths").toObject();
            const QJsonObject cells = book.Sheet(sheet).value("cells").toObject();
            for (auto it = cells.begin(); it != cells.end(); ++it) {
                const std::optional<CellRef> cell = ParseCellAddress(it.key());
                if (!cell || CellType(it.value().toObject()) != "s")
                    continue;
                // Excel lets text run over into the next cell while that one is empty, but cuts it
                // off at the column's edge when the neighbour holds a value. Only then does the
                // title depend on the width of its own column.
                const QString next = CellType(book.Cell(sheet, CellAddress(cell->row, cell->column + 1)));
                if (next.isEmpty() || next == "blank")
                    continue;
                const QString title = CellValue(it.value().toObject()).toString();
                double letters = 0;
                // Hangul Jamo begin at 0x1100, and kana, ideographs and Hangul syllables lie above
                // it. A title such as グループ: counts 4 * 2 + 1 = 9, more than the standard 8.43, so
                // its column needs a width of its own.
                for (const QChar c : title)
                    letters += c.unicode() >= 0x1100 ? 2 : 1;
                const double width = widths.value(ColumnLetters(cell->column)).toDouble(kStandardWidth);
                EXPECT_GE(width, letters) << library << " " << sheet.toStdString() << " " << it.key().toStdString()
                                          << " " << title.toStdString();
                ++titlesChecked;
            }
        }
        // Without this count the test would also pass if the loop had found no titles to measure.
        EXPECT_GT(titlesChecked, 30) << library;
        // Column 4 is E: the daily table fills A to C, and D is the spacer.
        EXPECT_GE(book.Chart(sheets[0]).value("anchor").toObject().value("from").toObject().value("col").toInt(), 4)
            << library;
    }
    // The chosen language outlives this test, so the built-in texts are put back for the tests
    // that run after it.
    CResources::UseBuiltIn();
}
