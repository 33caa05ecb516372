// The logging view's list: its column sets, the rows of new records and the
// cutting of lines into columns.
#include "model/CodeSpaces.h"
#include "platform/CResources.h"
#include "recorder/CLogListModel.h"
#include "recorder/LogLayout.h"
#include "recorder/LogListColumns.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <vector>

namespace {

// One expected column set. The titles are string table ids and run parallel to the widths, with
// the number and time columns first. The name becomes part of the test name, so it must be unique
// and free of spaces.
struct ColumnSetCase {
    const char* name;
    int type;
    int unitKind;  // QZ5P: the shown unit's kind; 0 for the main unit
    int syst;      // the shown unit's wiring
    std::vector<int> titles;
    std::vector<int> widths;
};

// Both ends are included, so Range(3100, 3110) gives 11 ids; a first above last gives none.
std::vector<int> Range(int first, int last)
{
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

// Takes the first list by value and extends that copy, so the caller's list stays as it was.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int> Repeat(int width, int count)
{
    // The parentheses matter: they make count copies of width, where braces would make a list of
    // just two numbers.
    return std::vector<int>(static_cast<std::size_t>(count), width);
}

// In each entry the ids and widths come out equal in number, two more than the layout's value
// cells. QZ2E, for example, has 20 ids plus 3180, which makes 21, against 8 + 13 widths and 19
// value cells.
const ColumnSetCase kColumnSets[] = {
    {"QZ6CPower", StationType::QZ6C, 0, 0, Range(3100, 3110), Join({50, 140}, Repeat(100, 9))},
    {"QZ6CPulse", StationType::QZ6CPulse, 0, 0, {3111, 3112, 3113}, {50, 150, 100}},
    {"QZ6D", StationType::QZ6D, 0, 0, Range(3114, 3119), Join({50, 140}, Repeat(100, 4))},
    {"QZ9H", StationType::QZ9H, 0, 0, Range(3140, 3148), Join({50, 140}, Repeat(100, 7))},
    {"QZ2E", StationType::QZ2E, 0, 0, Join(Range(3120, 3139), {3180}),
     Join({50, 140, 140, 140, 140, 160, 160, 160}, Repeat(100, 13))},
    {"QZ3T", StationType::QZ3T, 0, 0, Join(Range(3149, 3165), {3181}),
     Join({50, 140, 120, 120, 100, 100, 100, 120, 120, 120}, Repeat(100, 8))},
    {"QZ5PMainUnit1P2W", StationType::QZ5P, 0, 0, Range(3720, 3742),
     Join({50, 140, 140, 140, 150, 150, 150, 150, 140, 140}, Repeat(100, 13))},
    {"QZ5PPowerUnitB1P3W", StationType::QZ5P, UnitKind::PowerB, 1, Range(3743, 3760),
     Join({50, 140, 140, 150, 150, 140}, Repeat(100, 12))},
    {"QZ5PPowerUnitE3P3W", StationType::QZ5P, UnitKind::PowerE, 2, Range(3761, 3778),
     Join(Join({50, 140, 140, 150, 150, 140}, Repeat(100, 11)), {120})},
    {"QZ5PAnalogUnit", StationType::QZ5P, UnitKind::Analog, 0, Range(3779, 3782), {50, 140, 150, 150}},
    {"QZ5PPulseUnit", StationType::QZ5P, UnitKind::Pulse, 0, Range(3783, 3788), {50, 140, 120, 120, 150, 150}},
};

class LogListColumnSets : public ::testing::TestWithParam<ColumnSetCase>
{
};

// Goes from a station's model, unit kind and wiring through ChooseLogLayout to LogListColumns,
// then feeds the same columns to the model to see that it resolves the title ids to text.
TEST_P(LogListColumnSets, HaveTheTitlesAndWidthsOfTheirModelAndUnitKind)
{
    const ColumnSetCase& c = GetParam();
    StationRecord main;
    main.type = c.type;
    StationRecord unitRecord;
    unitRecord.syst = c.syst;
    // Any unit number above 0 would do for a numbered unit, as long as the kind is stored at the
    // same index of the main record.
    const int unit = c.unitKind ? 3 : 0;
    // The kind of a numbered unit is kept in the main record but its wiring in its own. The main
    // unit passes one record for both, so the wiring goes there.
    if (c.unitKind)
        main.unitKind[3] = c.unitKind;
    else
        main.syst = c.syst;
    const std::vector<LogListColumn> columns =
        LogListColumns(ChooseLogLayout(main, c.unitKind ? unitRecord : main, unit));

    std::vector<int> titles;
    std::vector<int> widths;
    for (const LogListColumn& column : columns) {
        titles.push_back(column.titleId);
        widths.push_back(column.width);
        // An id without a text would show as an empty heading, which comparing ids alone would not
        // reveal.
        EXPECT_FALSE(LoadResString(column.titleId).isEmpty()) << "string " << column.titleId;
    }
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(widths, c.widths);
    // The row number is the only column aligned to the right.
    EXPECT_EQ(columns.front().alignment, ListAlignment::Right);
    for (std::size_t i = 1; i < columns.size(); ++i)
        EXPECT_EQ(columns[i].alignment, ListAlignment::Centre);

    // The model shows the titles of the string table.
    CLogListModel model;
    model.SetColumns(columns);
    // Stops here on a wrong count, so the headings below are only read from columns that exist.
    ASSERT_EQ(model.columnCount(), static_cast<int>(c.titles.size()));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("No."));
    // Expects the built-in Japanese texts to be in force.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("測定日時"));
}

INSTANTIATE_TEST_SUITE_P(EveryModelAndUnitKind, LogListColumnSets, ::testing::ValuesIn(kColumnSets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LogListColumnSets, QZ6CPulseCountColumnIsTitledCntWhateverThePulseUnit)
{
    StationRecord main;
    main.type = StationType::QZ6CPulse;
    main.pulseUnit = 3;  // m3: the log's title would name it
    // The columns come from the layout alone, which does not carry the record's pulse unit. Index
    // 2 is the first value column, after the number and the time.
    const std::vector<LogListColumn> columns = LogListColumns(ChooseLogLayout(main, main, 0));
    EXPECT_EQ(LoadResString(columns[2].titleId), QStringLiteral("CNT"));
}

// --- Rows of new records -------------------------------------------------------------------

QStringList Cells(const StationRecord& main, const StationRecord& unitRecord, int unit, int currency,
                  bool failed = false)
{
    // The cells start at the first value, so cell i belongs to list column i + 2. The unit's
    // record goes before the main one in the braces, the reverse of the order ChooseLogLayout
    // takes.
    return LogListValueCells(ChooseLogLayout(main, unitRecord, unit), {unitRecord, main, currency}, failed);
}

// The list and the log line are formatted separately from the same record, so both are made here
// and compared where they must differ and where they must not.
TEST(LogListRows, ShowTheLogLinesCellsExceptTheQZ9HAndQZ2EDecimals)
{
    StationRecord qz9h;
    qz9h.type = StationType::QZ9H;
    qz9h.activePower = 1.234;
    qz9h.current = {12.346, 0, 0};
    qz9h.voltage = {101.256, 0, 0};
    const QStringList list9h = Cells(qz9h, qz9h, 0, 0);
    const QString line9h = FormatLogValues(ChooseLogLayout(qz9h, qz9h, 0), {qz9h, qz9h, 0});
    EXPECT_EQ(list9h[0], QStringLiteral("1.23"));
    EXPECT_EQ(list9h[2], QStringLiteral("12.35"));   // the line has 12.3
    EXPECT_EQ(list9h[4], QStringLiteral("101.26"));  // the line has 101.3
    // Zeros stay bare here too: the energy and the second current are 0 between the rounded
    // values.
    EXPECT_TRUE(line9h.startsWith(QStringLiteral(",1.23,0,12.3,0,101.3,")));

    StationRecord qz2e;
    qz2e.type = StationType::QZ2E;
    qz2e.frequency = 50.04;
    const QStringList list2e = Cells(qz2e, qz2e, 0, 0);
    EXPECT_EQ(list2e[13], QStringLiteral("50.0"));  // the line has 50.04

    // Every other model's row is its line.
    StationRecord qz3t;
    qz3t.type = StationType::QZ3T;
    qz3t.activePower = 7.5;
    qz3t.frequency = 59.98;
    qz3t.pulseCount = 12.9;
    // The last two rates give two different charges, 200 * 0.5 = 100.00 and 200 * 0.25 = 50.00, so
    // swapped charge columns would be noticed if only one side swapped them.
    qz3t.rate = {1, 2, 3, 4, 0.5, 0.25};
    qz3t.activeEnergy = 200;
    const QString line3t = FormatLogValues(ChooseLogLayout(qz3t, qz3t, 0), {qz3t, qz3t, 0});
    // The row's cells carry no commas, while the line begins with one, so it is added in front.
    EXPECT_EQ(u',' + Cells(qz3t, qz3t, 0, 0).join(u','), line3t);
}

TEST(LogListRows, ShowAnExactZeroAsZeroInEveryValueColumn)
{
    // These models have numeric cells only; an on/off cell would show OFF for a zero.
    for (int type : {StationType::QZ6C, StationType::QZ6D, StationType::QZ2E, StationType::QZ3T}) {
        StationRecord record;
        record.type = type;
        for (const QString& cell : Cells(record, record, 0, 0))
            EXPECT_EQ(cell, QStringLiteral("0")) << "type " << type;
    }
}

TEST(LogListRows, TakeTheChargeOfTheLoggingCurrency)
{
    StationRecord qz6c;
    qz6c.type = StationType::QZ6C;
    qz6c.activeEnergy = 10;
    qz6c.rate = {1, 2, 3, 4, 5, 6};
    // Euro takes the third rate, 10 * 3 = 30.00, and CO2 below the sixth, 10 * 6 = 60.00.
    EXPECT_EQ(Cells(qz6c, qz6c, 0, CurrencyIndex::Euro)[6], QStringLiteral("30.00"));
    EXPECT_EQ(Cells(qz6c, qz6c, 0, CurrencyIndex::CO2)[6], QStringLiteral("60.00"));
    StationRecord qz6d = qz6c;
    qz6d.type = StationType::QZ6D;
    EXPECT_EQ(Cells(qz6d, qz6d, 0, CurrencyIndex::Euro)[3], QStringLiteral("30.00"));
}

// The kind is read from the main record and the counts and input states from the unit's. A failed
// poll ignores those values but keeps the number of cells, four.
TEST(LogListRows, ShowQZ5PPulseInputsAndErrorsOfAFailedStation)
{
    StationRecord main;
    main.type = StationType::QZ5P;
    main.unitKind[2] = UnitKind::Pulse;
    StationRecord unit;
    unit.channelCount = {5, 6};
    unit.channelInputState = {0, 1};
    const QStringList cells = Cells(main, unit, 2, 0);
    EXPECT_EQ(cells, (QStringList{"5", "6", "OFF", "ON"}));
    const QStringList failed = Cells(main, unit, 2, 0, true);
    EXPECT_EQ(failed, QStringList(4, QStringLiteral("Error")));
}

TEST(LogListRows, AreTheTextOfALogLineWithTheRecordTime)
{
    const QDateTime local(QDate(2024, 5, 1), QTime(10, 15, 30));
    // The cells are passed without commas, and the text has no line end, unlike a line written to
    // the log file.
    const QString line = LogListRowText(local.toSecsSinceEpoch(), {"1.50", "0"});
    EXPECT_EQ(line, QStringLiteral("2024/05/01 10:15:30,1.50,0"));
}

// --- Cutting lines into columns ---------------------------------------------------------------

TEST(LogListModel, CutsLinesAtTheirCommasIntoTheColumnsAfterTheNumber)
{
    StationRecord qz6d;
    qz6d.type = StationType::QZ6D;
    CLogListModel model;
    model.SetColumns(LogListColumns(ChooseLogLayout(qz6d, qz6d, 0)));  // No., time and 4 values
    // The lines are given oldest first, and 7 is the number of the oldest, so the three rows are
    // numbered 7, 8 and 9.
    model.SetRows({QStringLiteral("2024/05/01 10:00:00,1,2,3,4,5,6"), QStringLiteral("no comma at all"),
                   QStringLiteral("2024/05/01 10:00:02,,x")},
                  7);
    ASSERT_EQ(model.rowCount(), 3);
    // Newest on top, numbered upwards from the oldest.
    EXPECT_EQ(model.CellText(0, 0), QStringLiteral("9"));
    EXPECT_EQ(model.CellText(0, 1), QStringLiteral("2024/05/01 10:00:02"));
    // An empty piece between two commas keeps its column, so x lands in column 3 and not in column
    // 2. Columns past the last piece are blank.
    EXPECT_EQ(model.CellText(0, 2), QString());
    EXPECT_EQ(model.CellText(0, 3), QStringLiteral("x"));
    EXPECT_EQ(model.CellText(0, 4), QString());
    EXPECT_EQ(model.CellText(1, 0), QStringLiteral("8"));
    // A line without a comma is not cut at all: its text does not even appear in the time column,
    // but the row keeps its number.
    for (int column = 1; column < model.columnCount(); ++column)
        EXPECT_EQ(model.CellText(1, column), QString()) << column;
    EXPECT_EQ(model.CellText(2, 0), QStringLiteral("7"));
    EXPECT_EQ(model.CellText(2, 5), QStringLiteral("4"));  // pieces past the last column are not shown

    // The new line goes on top as number 10 and the row numbered 7 is dropped from the bottom. The
    // rows left keep their numbers, so the last one is 8.
    model.InsertTop(10, QStringLiteral("2024/05/01 10:00:03,9"));
    model.RemoveOldest();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.RowNumber(0), 10);
    EXPECT_EQ(model.RowNumber(2), 8);
}

} // namespace
