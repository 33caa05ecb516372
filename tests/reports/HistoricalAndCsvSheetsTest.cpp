/*
 * Builds report sheets from small hand-made series, saves the workbook and reads it back, so that
 * the checks see the stored cells, borders, widths and charts. A test adds its sheets through
 * m_report, calls Save() and looks them up by name in the WorkbookReadBack it returns. The name
 * variable given to an add call is used again for the lookup, because the call can rewrite it. The
 * test of a skipped sheet has nothing to save and checks the result and m_report instead. In the
 * tables checked here row 4 holds the headings and data start in row 5.
 */
#include "SheetTestFixture.h"

#include "reports/ReportStrings.h"

using namespace ReportStrings;

namespace {

using HistoricalSheet = SheetTest;
using CsvSheet = SheetTest;

constexpr int kQz2e = 4;
constexpr int kQz3t = 5;

// Forty-eight half hours fill rows 5 to 52, with the time in column A and the three series in B, C
// and D. Active and reactive power share the primary axis, while apparent power has an axis of its
// own.
TEST_F(HistoricalSheet, ThreePowerSeriesPutApparentPowerOnTheSecondaryAxisAndKeepSignedReactivePower)
{
    const std::vector<double> active = Ramp(48, 10);
    std::vector<double> reactive = Ramp(48, -3.5, 0.25);
    // Index 1 lands in row 6, so C6 must be blank, while the -3.5 at index 0 must reach C5
    // unchanged: being negative does not make a reactive value missing.
    reactive[1] = -1;   // the marker of a slot without data
    const std::vector<double> apparent = Ramp(48, 20);
    QString name = QStringLiteral("No05");
    ASSERT_TRUE(m_report
                    .AddHistoricalSheet(QDate(2024, 5, 1), 5, QStringLiteral("Press"), kTimeUnitHalfHour, 0, kQz2e,
                                        active, 48, name, 0, reactive, apparent, 3)
                    .IsOk());
    const WorkbookReadBack book = Save();
    EXPECT_EQ(book.Sheet(name).value("zoom").toInt(), 85);
    EXPECT_EQ(CellValue(book.Cell(name, "B4")).toString(), Text(kActivePower));
    EXPECT_EQ(CellValue(book.Cell(name, "C4")).toString(), Text(kReactivePower));
    EXPECT_EQ(CellValue(book.Cell(name, "D4")).toString(), Text(kApparentPower));
    EXPECT_DOUBLE_EQ(CellValue(book.Cell(name, "C5")).toDouble(), -3.5);
    EXPECT_EQ(CellType(book.Cell(name, "C6")), "blank");
    EXPECT_EQ(CellValue(book.Cell(name, "A6")).toDouble(), 0);
    ExpectRangeBordered(book, name, "A4", "D52");
    const QJsonObject widths = book.Sheet(name).value("widths").toObject();
    // D is the last series column and has no stored width; E is the gap before the chart and has
    // one.
    EXPECT_TRUE(widths.contains("E"));
    EXPECT_FALSE(widths.contains("D"));

    const QJsonObject chart = book.Chart(name);
    EXPECT_EQ(chart.value("title").toString(), Text(kHistoricalGraph) + " - 2024/05/01");
    ASSERT_EQ(ChartSeriesCount(chart), 3);
    EXPECT_FALSE(ChartSeriesAt(chart, 0).value("secondary").toBool());
    EXPECT_FALSE(ChartSeriesAt(chart, 1).value("secondary").toBool());
    EXPECT_TRUE(ChartSeriesAt(chart, 2).value("secondary").toBool());
    EXPECT_EQ(SeriesValuesRef(ChartSeriesAt(chart, 2)), "'No05'!$D$5:$D$52");
    EXPECT_EQ(ChartAxis(chart, "value").value("title").toString(),
              Text(kActivePower) + "(kW)/" + Text(kReactivePower) + "(kvar)");
    EXPECT_EQ(ChartAxis(chart, "secondaryValue").value("title").toString(), Text(kApparentPower) + "(kVA)");
    // With two slots an hour, a tick mark at every second category gives one mark an hour.
    EXPECT_EQ(ChartAxis(chart, "category").value("tickMarkSkip").toInt(), 2);
    // The wide chart: 214 points from the left, past the narrow column E.
    const QJsonObject from = chart.value("anchor").toObject().value("from").toObject();
    // Anchor columns count from 0, so 5 is column F, the first one after the gap.
    EXPECT_EQ(from.value("col").toInt(), 5);
}

// Both sheets go into one workbook: three phases with hourly slots, and a single series for group
// 3. One vector serves as all three phases, since the checks look at headings and axes and not at
// the series values.
TEST_F(HistoricalSheet, PhaseNamesFollowTheModelAndAGroupShowsItsNumber)
{
    const std::vector<double> phase = Ramp(24, 100);
    QString current = QStringLiteral("Current");
    ASSERT_TRUE(m_report
                    .AddHistoricalSheet(QDate(2024, 5, 1), 9, QString(), kTimeUnitHour, 1, kQz3t, phase, 24, current, 0,
                                        phase, phase, 3)
                    .IsOk());
    QString group = QStringLiteral("Group power");
    ASSERT_TRUE(m_report
                    .AddHistoricalSheet(QDate(2024, 5, 1), 3, QStringLiteral("Hall"), kTimeUnitHour, 0, 0, phase, 24,
                                        group, 1, {}, {}, 1)
                    .IsOk());
    const WorkbookReadBack book = Save();
    EXPECT_EQ(CellValue(book.Cell(current, "B4")).toString(), "R-A");
    EXPECT_EQ(CellValue(book.Cell(current, "D4")).toString(), "T-A");
    EXPECT_EQ(CellValue(book.Cell(current, "A28")).toDouble(), 23);
    const QJsonObject currentChart = book.Chart(current);
    // Three series alone do not call for a secondary axis: the phases are all currents and share
    // one scale.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(ChartSeriesAt(currentChart, i).value("secondary").toBool());
    EXPECT_EQ(ChartAxis(currentChart, "value").value("title").toString(), Text(kCurrent) + "(A)");
    EXPECT_TRUE(ChartAxis(currentChart, "category").value("tickMarkSkip").isNull());

    EXPECT_EQ(CellValue(book.Cell(group, "A1")).toString(), Text(kGroup) + ":");
    EXPECT_EQ(CellValue(book.Cell(group, "B1")).toString(), "03");
    EXPECT_EQ(CellValue(book.Cell(group, "B4")).toString(), Text(kInstantPower));
    // An empty object means that the cell is not in the sheet at all, unlike a missing value,
    // which leaves a cell of type blank.
    EXPECT_TRUE(book.Cell(group, "C4").isEmpty());
    ExpectRangeBordered(book, group, "A4", "B28");
    EXPECT_EQ(ChartSeriesCount(book.Chart(group)), 1);
    EXPECT_EQ(ChartAxis(book.Chart(group), "value").value("title").toString(), Text(kInstantPower) + "(kW)");
}

// A series count of 0 yields Skipped with NoSeries, a result apart from success and failure. The
// report stays open with a sheet count of 0, so the caller can go on adding other sheets.
TEST_F(HistoricalSheet, AGraphWithoutSeriesIsSkippedAndAddsNoSheet)
{
    const std::vector<double> none(48, -1);
    QString name = QStringLiteral("Pulse unit");
    const ReportResult result = m_report.AddHistoricalSheet(QDate(2024, 5, 1), 205, QString(), kTimeUnitHalfHour, 1, 6,
                                                            none, 48, name, 0, none, {}, 0);
    EXPECT_TRUE(result.IsSkipped());
    EXPECT_EQ(result.Error(), ReportError::NoSeries);
    EXPECT_EQ(m_report.SheetCount(), 0);
    EXPECT_TRUE(m_report.IsOpen());
}

// Here -1 is an ordinary reading and must be written as a number, whereas the historical sheet
// takes it as the marker of an empty slot. The stored value stays 1.5; the two decimals come from
// the cell format 0.00.
TEST_F(CsvSheet, InstantValuesAreNumbersWithTwoDecimalsAndNoneIsMissing)
{
    const double values[3][1] = {{1.5}, {-1}, {2.25}};
    std::vector<CsvReportRow> rows;
    // The times are made in local time and passed as seconds since the epoch, so finding 09:00 in
    // A5 and 09:02 in A7 also shows that the sheet turns them back into local time.
    for (int k = 0; k < 3; ++k)
        rows.push_back({QDateTime(QDate(2024, 5, 1), QTime(9, k)).toSecsSinceEpoch(), values[k]});
    QString name = QStringLiteral("Instant");
    // Of the three series names two are empty, and just the named one gets a column: the table
    // ends in B and C4 has no border.
    ASSERT_TRUE(m_report
                    .AddCsvInstantSheet(5, QStringLiteral("2024/05/01 - 2024/05/02"), name, rows, 3,
                                        {Text(kInstantPower), QString(), QString()}, {Text(kInstantPower), QString()},
                                        1, QStringLiteral("%H:%M"))
                    .IsOk());
    const WorkbookReadBack book = Save();
    EXPECT_EQ(book.Sheet(name).value("zoom").toInt(), 85);
    EXPECT_EQ(CellValue(book.Cell(name, "A1")).toString(), Text(kStation) + ":");
    EXPECT_EQ(CellValue(book.Cell(name, "B1")).toString(), "05");
    EXPECT_EQ(CellType(book.Cell(name, "A2")), "blank");
    EXPECT_EQ(CellValue(book.Cell(name, "A4")).toString(), Text(kDateTime));
    EXPECT_EQ(CellValue(book.Cell(name, "A5")).toString(), "09:00");
    EXPECT_EQ(CellValue(book.Cell(name, "A7")).toString(), "09:02");
    EXPECT_EQ(CellType(book.Cell(name, "B5")), "n");
    EXPECT_DOUBLE_EQ(CellValue(book.Cell(name, "B5")).toDouble(), 1.5);
    EXPECT_EQ(book.Cell(name, "B5").value("fmt").toString(), "0.00");
    EXPECT_DOUBLE_EQ(CellValue(book.Cell(name, "B6")).toDouble(), -1);
    ExpectRangeBordered(book, name, "A4", "B7");
    EXPECT_FALSE(CellBordered(book.Cell(name, "C4")));
    const QJsonObject chart = book.Chart(name);
    EXPECT_EQ(chart.value("title").toString(), "2024/05/01 - 2024/05/02");
    ASSERT_EQ(ChartSeriesCount(chart), 1);
    // The category cells hold formatted text such as 09:00, so the chart must refer to them as
    // strings.
    EXPECT_EQ(SeriesCategoriesRef(ChartSeriesAt(chart, 0)), "'Instant'!$A$5:$A$7");
    EXPECT_EQ(ChartSeriesAt(chart, 0).value("categories").toObject().value("kind").toString(), "strRef");
    EXPECT_EQ(ChartAxis(chart, "category").value("title").toString(), Text(kDateTime));
    EXPECT_EQ(ChartAxis(chart, "category").value("rotation").toInt(), 45);
    EXPECT_TRUE(book.Sheet(name).value("widths").toObject().contains("D"));
}

// Both value axes must run from 0 to 80, a limit that covers the largest value, 78 in the apparent
// power column. With separate scales, equal heights in the chart would stand for different powers.
TEST_F(CsvSheet, ThreePowerSeriesShareOneScaleOnBothValueAxes)
{
    const double values[2][3] = {{10, 20, 55}, {12, 22, 78}};
    std::vector<CsvReportRow> rows;
    for (int k = 0; k < 2; ++k)
        rows.push_back({QDateTime(QDate(2024, 5, 1), QTime(k, 0)).toSecsSinceEpoch(), values[k]});
    QString name = QStringLiteral("Power");
    ASSERT_TRUE(m_report
                    .AddCsvInstantSheet(5, QStringLiteral("range"), name, rows, 2,
                                        {Text(kActivePower), Text(kReactivePower), Text(kApparentPower)},
                                        {Text(kInstantPower), QStringLiteral("kVA")}, 1, QStringLiteral("%H:%M"))
                    .IsOk());
    // The same rows are added again with other names and 0 in place of the 1 before the time
    // format; this sheet must get neither a secondary axis nor a fixed maximum.
    QString current = QStringLiteral("Current");
    ASSERT_TRUE(m_report
                    .AddCsvInstantSheet(5, QStringLiteral("range"), current, rows, 2,
                                        {QStringLiteral("L1A"), QStringLiteral("L2A"), QStringLiteral("L3A")},
                                        {Text(kCurrent), QString()}, 0, QStringLiteral("%H:%M"))
                    .IsOk());
    const WorkbookReadBack book = Save();
    const QJsonObject chart = book.Chart(name);
    EXPECT_TRUE(ChartSeriesAt(chart, 2).value("secondary").toBool());
    EXPECT_EQ(ChartAxis(chart, "secondaryValue").value("title").toString(), "kVA");
    for (const char* axis : {"value", "secondaryValue"}) {
        EXPECT_EQ(ChartAxis(chart, axis).value("min").toDouble(), 0) << axis;
        EXPECT_EQ(ChartAxis(chart, axis).value("max").toDouble(), 80) << axis;
    }
    EXPECT_EQ(chart.value("anchor").toObject().value("from").toObject().value("col").toInt(), 5);
    ExpectRangeBordered(book, name, "A4", "D6");

    const QJsonObject currentChart = book.Chart(current);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(ChartSeriesAt(currentChart, i).value("secondary").toBool());
    EXPECT_TRUE(ChartAxis(currentChart, "value").value("max").isNull());
}

// Five series fill B to F, so the gap moves to G and the chart to H: the layout follows the number
// of names.
TEST_F(CsvSheet, MoreThanThreeSeriesAreAllWrittenWithTheChartRightOfThem)
{
    const double values[2][5] = {{1, 2, 3, 4, 5}, {1.5, 2.5, 3.5, 4.5, 5.5}};
    std::vector<CsvReportRow> rows;
    for (int k = 0; k < 2; ++k)
        rows.push_back({QDateTime(QDate(2024, 5, 1), QTime(k, 0)).toSecsSinceEpoch(), values[k]});
    const QStringList names{QStringLiteral("I1"), QStringLiteral("I2"), QStringLiteral("I3"), QStringLiteral("I4"),
                            QStringLiteral("I5")};
    QString name = QStringLiteral("Five");
    ASSERT_TRUE(m_report
                    .AddCsvInstantSheet(5, QStringLiteral("range"), name, rows, 2, names, {Text(kCurrent), QString()},
                                        1, QStringLiteral("%H:%M"))
                    .IsOk());
    const WorkbookReadBack book = Save();
    for (int j = 0; j < 5; ++j) {
        // CellAddress counts rows from 0: row 3 is the heading row 4, and row 5 is sheet row 6,
        // the second data row, which is why values[1] is expected. For j = 4 that means I5 in F4
        // and 5.5 in F6.
        EXPECT_EQ(CellValue(book.Cell(name, CellAddress(3, kColumnB + j))).toString(), names[j]);
        EXPECT_DOUBLE_EQ(CellValue(book.Cell(name, CellAddress(5, kColumnB + j))).toDouble(), values[1][j]);
    }
    ExpectRangeBordered(book, name, "A4", "F6");
    EXPECT_NEAR(book.Sheet(name).value("widths").toObject().value("G").toDouble(), StoredColumnWidth(1.75), 0.01);
    const QJsonObject chart = book.Chart(name);
    ASSERT_EQ(ChartSeriesCount(chart), 5);
    ExpectSeriesFromCells(chart);
    ExpectChartCoversNoData(book, name);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(SeriesValuesRef(ChartSeriesAt(chart, j)), QStringLiteral("'Five'!$%1$5:$%1$6").arg(QChar(u'B' + j)));
        // Only three power series put the third on a secondary axis.
        EXPECT_FALSE(ChartSeriesAt(chart, j).value("secondary").toBool());
    }
    EXPECT_EQ(chart.value("anchor").toObject().value("from").toObject().value("col").toInt(), kColumnB + 6);
}

// The running total comes from the caller: 2.5, then 2.5 again because the second day has no
// value, then 3.5. The sheet blanks the -1 in B6 but still shows the total 2.5 beside it in C6.
TEST_F(CsvSheet, EnergyShowsIntervalColumnsAndAGreenRunningTotalAndBlanksNegativeValues)
{
    const double values[3][2] = {{2.5, 2.5}, {-1, 2.5}, {1, 3.5}};
    std::vector<CsvReportRow> rows;
    for (int k = 0; k < 3; ++k)
        rows.push_back({QDateTime(QDate(2024, 5, 1 + k), QTime(0, 0)).toSecsSinceEpoch(), values[k]});
    // Square brackets are not allowed in a sheet name, so the add call changes them to parentheses
    // in this variable, and the lookups below use Energy(kWh).
    QString name = QStringLiteral("Energy[kWh]");
    // The unit is part of the names passed in: the headings in row 4 drop it, the axis titles keep
    // it.
    ASSERT_TRUE(m_report
                    .AddCsvEnergySheet(5, QStringLiteral("range"), name, rows, 3,
                                       {Text(kHourlyEnergy) + "(kWh)", Text(kCumulativeEnergy) + "(kWh)"},
                                       QStringLiteral("%d"))
                    .IsOk());
    EXPECT_EQ(name, "Energy(kWh)");
    const WorkbookReadBack book = Save();
    EXPECT_EQ(book.Sheet(name).value("zoom").toInt(), 86);
    EXPECT_EQ(CellValue(book.Cell(name, "A5")).toString(), "01");
    EXPECT_EQ(CellValue(book.Cell(name, "B4")).toString(), Text(kHourlyEnergy));
    EXPECT_EQ(CellValue(book.Cell(name, "C4")).toString(), Text(kCumulativeEnergy));
    EXPECT_EQ(CellType(book.Cell(name, "B6")), "blank");
    EXPECT_EQ(book.Cell(name, "B6").value("fmt").toString(), "0.00");
    EXPECT_DOUBLE_EQ(CellValue(book.Cell(name, "C6")).toDouble(), 2.5);
    ExpectRangeBordered(book, name, "A4", "C7");
    const QJsonObject chart = book.Chart(name);
    const QJsonObject columns = ChartSeriesAt(chart, 0);
    EXPECT_EQ(columns.value("family").toString(), "bar");
    EXPECT_EQ(columns.value("colour").toString(), "0000FF");
    EXPECT_EQ(SeriesValuesRef(columns), "'Energy(kWh)'!$B$5:$B$7");
    const QJsonObject total = ChartSeriesAt(chart, 1);
    EXPECT_TRUE(total.value("secondary").toBool());
    EXPECT_EQ(total.value("colour").toString(), "00FF00");
    EXPECT_EQ(total.value("marker").toString(), "circle");
    EXPECT_EQ(ChartAxis(chart, "value").value("title").toString(), Text(kHourlyEnergy) + "(kWh)");
    EXPECT_EQ(ChartAxis(chart, "secondaryValue").value("title").toString(), Text(kCumulativeEnergy) + "(kWh)");
}

// Empty input counts as success here, unlike the historical sheet without series, which is
// skipped. Both sheets are written with a heading row and the no-data text in A5.
TEST_F(CsvSheet, EmptyTablesGiveNoRowsNoChartAndSayThereAreNoData)
{
    QString instant = QStringLiteral("Instant");
    ASSERT_TRUE(m_report
                    .AddCsvInstantSheet(5, QString(), instant, {}, 0, {}, {}, 1, QStringLiteral("%H:%M"))
                    .IsOk());
    QString energy = QStringLiteral("Energy");
    ASSERT_TRUE(m_report.AddCsvEnergySheet(5, QString(), energy, {}, 0, {}, QStringLiteral("%H:%M")).IsOk());
    const WorkbookReadBack book = Save();
    for (const QString& sheet : {instant, energy}) {
        EXPECT_EQ(book.ChartCount(sheet), 0);
        EXPECT_EQ(CellValue(book.Cell(sheet, "A5")).toString(), Text(kNoData));
        EXPECT_EQ(CellValue(book.Cell(sheet, "A4")).toString(), Text(kDateTime));
        EXPECT_FALSE(CellBordered(book.Cell(sheet, "A5")));
    }
    // The frame covers the heading row alone, and its width does not depend on the names passed:
    // with none given, the energy sheet still has two columns after the time and the instant sheet
    // one.
    ExpectRangeBordered(book, energy, "A4", "C4");
    ExpectRangeBordered(book, instant, "A4", "B4");
}

} // namespace
