// Reading the four kinds of CSV log into columns, items and parsed lines.

#include "CsvTestData.h"

#include "graphs/csvwindow/CCsvColumnClassifier.h"
#include "graphs/csvwindow/CCsvTimeReader.h"
#include "graphs/csvwindow/CsvGraphCodes.h"

#include <QFile>
#include <QTemporaryDir>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace CsvTestData;

namespace {

// Feeds log text, either files from the test data or strings built on the spot, through the CSV
// reader and checks the table that comes out: titles, items, cell texts, values, times and the
// counts of what was left out. Column 0 is the time of the row in the logs read here, so measured
// columns start at 1, and rows count from 0 without the header. The title classifier and the time
// reader are also tested alone, with tables of cases, because the columns offered and the rows
// kept hang on them. Failures of whole files are checked through the returned status.
class CsvLogReaderTest : public Fixture
{
};

// Gathers the column numbers in item order, so comparing the result with a vector checks the order
// as well as the choice.
std::vector<int> ListedColumns(const CCsvTable& table)
{
    std::vector<int> columns;
    for (const CsvColumnItem& item : table.Items())
        if (item.listed)
            columns.push_back(item.column);
    return columns;
}

TEST_F(CsvLogReaderTest, ProgramLogTakesTheQuotedTitleLineAsHeaderAndEveryLaterLineAsRow)
{
    const CCsvTable table = ReadFile("No05_20240301003000.csv", kCsvProgramLog);
    ASSERT_EQ(table.ColumnCount(), 20);
    EXPECT_EQ(table.Titles()[0], QStringLiteral("測定日時"));
    EXPECT_EQ(table.Titles()[4], QStringLiteral("積算有効電力量[kWh]"));
    ASSERT_EQ(table.RowCount(), 9);
    EXPECT_EQ(table.CellText(0, 0), QStringLiteral("2024/01/31 23:00:00"));
    EXPECT_EQ(table.CellText(0, 4), QStringLiteral("100.00"));
    EXPECT_EQ(table.CellText(0, 17), QStringLiteral("0"));
    EXPECT_EQ(table.CellText(3, 1), QStringLiteral("Error"));
    EXPECT_EQ(table.CellText(8, 19), QStringLiteral("7.0"));
    EXPECT_DOUBLE_EQ(table.Value(0, 4), 100.0);
    // Row 3 has "Error" as its state in column 1. Such a row stays in the table because its time
    // reads; its value is missing, and the line is not counted as skipped.
    EXPECT_TRUE(CCsvTable::IsMissing(table.Value(3, 4)));
    EXPECT_EQ(table.m_skippedLines, 0);
    EXPECT_EQ(Stamp(table.FirstTime()), QStringLiteral("2024/01/31 23:00:00"));
    EXPECT_EQ(Stamp(table.LastTime()), QStringLiteral("2024/03/01 00:30:00"));
}

TEST_F(CsvLogReaderTest, DeviceLogDropsTheRecordNumberAndKeepsRowsInFileOrder)
{
    const CCsvTable table = ReadFile("UnitlogNo12_20240501103500.csv", kCsvDeviceLog);
    // The record number is cut from the title line and the data lines alike. If it went from only
    // one of them, titles and cells would be one column apart.
    ASSERT_EQ(table.ColumnCount(), 11);
    EXPECT_EQ(table.Titles()[0], QStringLiteral("日時"));
    EXPECT_EQ(table.Titles()[1], QStringLiteral("積算有効電力"));
    ASSERT_EQ(table.RowCount(), 4);
    EXPECT_EQ(table.CellText(0, 0), QStringLiteral("2024/05/01 10:30:00"));
    EXPECT_EQ(table.CellText(0, 1), QStringLiteral("130.00"));
    // The rows keep the file's order; the samples go by time.
    EXPECT_EQ(table.RowInTimeOrder(0), 1);
    // The file's first row is stamped 10:30, the latest time, so it comes last of the four in time
    // order, while the second row at 10:00 comes first.
    EXPECT_EQ(table.RowInTimeOrder(3), 0);
    EXPECT_EQ(Stamp(table.FirstTime()), QStringLiteral("2024/05/01 10:00:00"));
    EXPECT_EQ(Stamp(table.LastTime()), QStringLiteral("2024/05/01 10:30:00"));
    // The counter is offered too: its title holds the recorder's word for it.
    EXPECT_EQ(ListedColumns(table), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(table.KindOfColumn(10), kCsvCount);
}

TEST_F(CsvLogReaderTest, DetailLogReadsLikeADeviceLog)
{
    // Four fields in the header give three columns, since the leading "No" is dropped. The energy
    // title therefore belongs to column 1 and the current to column 2.
    const CCsvTable table = ReadText(QStringLiteral("No,日時,積算電力量[kWh],電流R[A]\r\n"
                                                    "1,2024/05/01 10:00:00,5.00,1.0\r\n"
                                                    "2,2024/05/01 10:01:00,5.50,1.2\r\n"),
                                     kCsvDetailLog);
    ASSERT_EQ(table.ColumnCount(), 3);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.CellText(1, 0), QStringLiteral("2024/05/01 10:01:00"));
    EXPECT_EQ(table.KindOfColumn(1), kCsvEnergy);
    EXPECT_EQ(table.KindOfColumn(2), kCsvCurrent);
}

TEST_F(CsvLogReaderTest, LinesWithMoreOrFewerFieldsThanTheHeaderKeepTheHeadersColumns)
{
    // The header fixes three columns. The first data line has five fields, and its 99 and 98 are
    // left out; the second has two, and its third cell reads as empty text with a missing value.
    // Neither line is thrown away, since both times read.
    const CCsvTable table = ReadText(QStringLiteral("'測定日時,瞬時電力[kW],電流[A]\r\n"
                                                    "2024/05/01 10:00:00,1.5,2.0,99,98\r\n"
                                                    "2024/05/01 10:00:10,1.6\r\n"),
                                     kCsvProgramLog);
    ASSERT_EQ(table.ColumnCount(), 3);
    EXPECT_EQ(table.CellText(0, 2), QStringLiteral("2.0"));
    EXPECT_EQ(table.CellText(1, 2), QString());
    EXPECT_TRUE(CCsvTable::IsMissing(table.Value(1, 2)));
}

// One title with the kind and sub kind expected for it. A sub kind of -1 means that the classifier
// tells none. In these cases only power titles get one: the recorder's Japanese power titles give
// 0 whichever unit stands in the brackets, while a bare unit gives kW 0, kvar 1 and kVA 2.
// Full-width letters match like plain ones. A known unit alone is not enough: the demand title
// ends in [kW] and is still not graphable.
struct TitleCase {
    const char* title;
    int kind;
    int subKind;
};

// The recorder's built-in Japanese titles and the words every language shares.
constexpr TitleCase kTitleCases[] = {
    {"瞬時有効電力[kW]", kCsvPower, 0},     {"瞬時無効電力[kvar]", kCsvPower, 0},
    {"瞬時皮相電力[kVA]", kCsvPower, 0},    {"積算有効電力量[kWh]", kCsvEnergy, -1},
    {"積算電力量①[kWh]", kCsvEnergy, -1},   {"電流R[A]", kCsvCurrent, -1},
    {"L1相電流[A]", kCsvCurrent, -1},       {"電圧RS[V]", kCsvVoltage, -1},
    {"CNT", kCsvCount, -1},                 {"Pulse 1", kCsvCount, -1},
    {"Digital 0", kCsvDigital, -1},         {"analog", kCsvDigital, -1},
    {"kWh", kCsvEnergy, -1},                {"ＫＶＡＲＨ", kCsvEnergy, -1},
    {"Integrated energy", kCsvEnergy, -1},  {"kW", kCsvPower, 0},
    {"kvar", kCsvPower, 1},                 {"ＫＶＡ", kCsvPower, 2},
    {"A", kCsvCurrent, -1},                 {"Ｖ", kCsvVoltage, -1},
    {"Current 2", kCsvCurrent, -1},         {"VOLTAGE", kCsvVoltage, -1},
    {"測定日時", kCsvNotGraphable, -1},     {"力率", kCsvNotGraphable, -1},
    {"周波数[Hz]", kCsvNotGraphable, -1},   {"電気料金", kCsvNotGraphable, -1},
    {"CO2換算値", kCsvNotGraphable, -1},    {"ON時間[h]", kCsvNotGraphable, -1},
    {"現在値デマンド[kW]", kCsvNotGraphable, -1}, {"パルス入力状態", kCsvNotGraphable, -1},
};

TEST_F(CsvLogReaderTest, ColumnTitlesAreClassifiedByTheWordsOfTheLanguage)
{
    // The words come from the resources, so the results depend on the language that is loaded when
    // the classifier is made.
    const CCsvColumnClassifier classifier = CCsvColumnClassifier::FromResources();
    for (const TitleCase& c : kTitleCases) {
        // The titles are stored as UTF-8 bytes and hold Japanese text, so they must be decoded as
        // UTF-8, not as Latin-1.
        const CCsvColumnClassifier::Result result = classifier.Classify(QString::fromUtf8(c.title));
        EXPECT_EQ(result.kind, c.kind) << c.title;
        EXPECT_EQ(result.subKind, c.subKind) << c.title;
    }
}

// Classify answers -1 as the sub kind of energy titles, and this separate call tells them apart: 0
// active, 1 reactive, 2 apparent, the same numbers as for kW, kvar and kVA. A title without a unit
// is judged by its words, as with "Integrated reactive power", which gives 1.
TEST_F(CsvLogReaderTest, EnergyTitlesTellTheirUnit)
{
    const CCsvColumnClassifier classifier = CCsvColumnClassifier::FromResources();
    EXPECT_EQ(classifier.EnergySubKind(QStringLiteral("積算有効電力量[kWh]")), 0);
    EXPECT_EQ(classifier.EnergySubKind(QStringLiteral("積算無効電力量[kvarh]")), 1);
    EXPECT_EQ(classifier.EnergySubKind(QStringLiteral("積算皮相電力")), 2);
    EXPECT_EQ(classifier.EnergySubKind(QStringLiteral("kVAh")), 2);
    EXPECT_EQ(classifier.EnergySubKind(QStringLiteral("Integrated reactive power")), 1);
}

struct TimeCase {
    const char* field;
    // Picks the date order the reader is made with. It decides only fields whose year is not
    // written with four digits: 12/31/12 needs it, 2024/05/01 reads year first either way.
    bool monthFirst;
    const char* stamp;   // nullptr: the field does not read
};

// A two-digit year falls in the 2000s, so 12/31/12 11:05:00 PM is month 12, day 31, year 2012 and
// hour 11 + 12 = 23. "0099" counts as four digits, hence year first, and still becomes 2099. An
// hour without AM or PM is taken on the 24-hour clock even when the month comes first. Seconds end
// at the first character that is no digit, so "6O" with a letter O gives 6, whereas 60 minutes are
// out of range and refuse the whole field.
constexpr TimeCase kTimeCases[] = {
    {"2012/12/31 23:05:00", false, "2012/12/31 23:05:00"},
    {"12/12/31 23:05:00", false, "2012/12/31 23:05:00"},
    {"12/31/12 11:05:00 PM", true, "2012/12/31 23:05:00"},
    // The twelfth hour: 12 PM is noon, 12 AM midnight.
    {"12/31/12 12:05:00 PM", true, "2012/12/31 12:05:00"},
    {"12/31/12 12:05:00 AM", true, "2012/12/31 00:05:00"},
    {"12/31/12 01:05:00 am", true, "2012/12/31 01:05:00"},
    {"12/31/12 13:05:00", true, "2012/12/31 13:05:00"},
    // This program's own stamps read year first in every language.
    {"2024/05/01 10:15:30", true, "2024/05/01 10:15:30"},
    {" 2024/5/1  9:05:07", false, "2024/05/01 09:05:07"},
    {"2024/02/29 23:59:59", false, "2024/02/29 23:59:59"},
    {"0099/05/01 10:00:00", true, "2099/05/01 10:00:00"},
    {"2024/05/01 10:00:00 PM", true, "2024/05/01 22:00:00"},
    {"2024/05/01 10:60:00", false, nullptr},
    {"2024/05/01 10:00:6O", false, "2024/05/01 10:00:06"},
    {"2024/05/01T10:00:00", false, nullptr},
    // What does not read: a line with such a field is skipped, not placed at a made-up time.
    {"2024/13/01 10:00:00", false, nullptr},
    {"2023/02/29 10:00:00", false, nullptr},
    {"2024/05/01 24:00:00", false, nullptr},
    {"2024/05/01 10:00", false, nullptr},
    {"2024-05-01 10:00:00", false, nullptr},
    {"Error", false, nullptr},
    {"", false, nullptr},
    {"1969/12/31 23:59:59", false, nullptr},
    {"--/--/-- --:--:--", false, nullptr},
};

TEST_F(CsvLogReaderTest, TimeFieldsReadAsTheirDateOrderSaysOrNotAtAll)
{
    for (const TimeCase& c : kTimeCases) {
        // A new reader for each case, because a reader remembers the last hour it read. With a
        // shared one, an earlier case could change how a later one reads.
        CCsvTimeReader reader(c.monthFirst ? CCsvTimeReader::DateOrder::MonthFirst
                                           : CCsvTimeReader::DateOrder::YearFirst);
        const std::optional<qint64> time = reader.Read(c.field);
        // A field that must not read has no stamp to compare with, so the loop goes on before the
        // empty optional would be dereferenced.
        if (!c.stamp) {
            EXPECT_FALSE(time.has_value()) << c.field;
            continue;
        }
        ASSERT_TRUE(time.has_value()) << c.field;
        EXPECT_EQ(Stamp(*time), QLatin1String(c.stamp)) << c.field;
    }
}

TEST_F(CsvLogReaderTest, TimesOfOneHourReadAlikeThroughTheRememberedHour)
{
    // One reader takes all the fields here, so the remembered hour is really used. The first three
    // share an hour; the fourth has the same hour of the next day, which fails if only the hour
    // and not the date is compared; the last goes back to the first day.
    CCsvTimeReader reader(CCsvTimeReader::DateOrder::YearFirst);
    for (const char* field : {"2024/05/01 10:00:00", "2024/05/01 10:59:59", "2024/05/01 10:30:15",
                              "2024/05/02 10:30:15", "2024/05/01 10:30:15"})
        EXPECT_EQ(Stamp(*reader.Read(field)), QLatin1String(field));
}

TEST_F(CsvLogReaderTest, LinesWhoseTimeDoesNotReadAreSkippedAndCounted)
{
    // Two of the four data lines have no readable time: one has a letter in its day, the other an
    // empty time field. They leave no gap in the table, so the line with 4.0 becomes row 1.
    const CCsvTable table = ReadText(QStringLiteral("'測定日時,瞬時電力[kW]\r\n"
                                                    "2024/05/01 10:00:00,1.0\r\n"
                                                    "2024/05/0x 10:00:10,2.0\r\n"
                                                    ",3.0\r\n"
                                                    "2024/05/01 10:00:20,4.0\r\n"),
                                     kCsvProgramLog);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.m_skippedLines, 2);
    EXPECT_EQ(table.CellText(1, 1), QStringLiteral("4.0"));
}

TEST_F(CsvLogReaderTest, NumbersThatNoMeterGivesAreUnreadableCellsAndCounted)
{
    struct Case {
        const char* cell;
        double value;   // NaN: no value
        // Whether the cell adds to the count of skipped cells. Text that is no number, such as
        // "Error" or nothing at all, is missing without being counted; only numbers too large are.
        // "inf" is neither: it reads as 0.
        bool counted;
    };
    const double none = CCsvTable::kMissing;
    // The largest value kept here is 9.2e18 and the smallest refused is 9223372036854775808, which
    // is 2^63, so the limit lies between the two.
    const Case cases[] = {
        {"1.7e308", none, true},
        {"-1.7e308", none, true},
        {"1e999", none, true},
        {"9223372036854775808", none, true},
        {"9.3e18", none, true},
        {"9.2e18", 9.2e18, false},
        {"-12345678901234", -12345678901234.0, false},
        {"0.5", 0.5, false},
        {"Error", none, false},
        {"", none, false},
        {"inf", 0.0, false},
    };
    for (const Case& c : cases) {
        // A single arg() call replaces both %1, so the cell stands once before a comma and once at
        // the end of the line.
        const CCsvTable table = ReadText(QStringLiteral("'測定日時,瞬時電力[kW],電流[A]\r\n"
                                                        "2024/05/01 10:00:00,%1,%1\r\n"
                                                        "2024/05/01 10:00:10,2.0,3.0\r\n")
                                             .arg(QLatin1String(c.cell)),
                                         kCsvProgramLog);
        ASSERT_EQ(table.RowCount(), 2) << c.cell;
        EXPECT_EQ(table.m_skippedLines, 0) << c.cell;
        // The count is 2 and not 1 because the cell stands in two columns, and each of them is
        // counted.
        EXPECT_EQ(table.m_skippedCells, c.counted ? 2 : 0) << c.cell;
        // A missing value is a NaN, which equals nothing, not even itself, so it needs IsMissing
        // instead of a comparison.
        if (CCsvTable::IsMissing(c.value))
            EXPECT_TRUE(CCsvTable::IsMissing(table.Value(0, 1))) << c.cell;
        else
            EXPECT_EQ(table.Value(0, 1), c.value) << c.cell;
        // The list shows the text as the file has it.
        EXPECT_EQ(table.CellText(0, 2), QLatin1String(c.cell));
        // The next line must read as usual after a refused cell.
        EXPECT_EQ(table.Value(1, 2), 3.0);
    }
}

// The table keeps the common cells in fewer bytes than the rest: every cell
// still reads back as the very double its text reads as, sign of a zero too.
TEST_F(CsvLogReaderTest, EveryCellKeepsTheDoubleItsTextReadsAs)
{
    const char* const cells[] = {"0",          "-0",         "-0.00",      "100.00",           "-12.5",
                                 "134217727",  "-134217727", "134217728",  "13421.7728",       "0.00000000000001",
                                 "0.000000000000001",        "99999999999999.9", "123456789012345", "1e5",
                                 "-2.5E3",     "12.5abc",    "abc",        " 7.25",            "+3.5",
                                 ".5",         "Error",      "",           "1e999",            "7.25 ",
                                 "1.2.3",      "5.",         "-.5",        "1234567890123456", " ",
                                 "."};
    // Each cell ends once at a comma and once at the end of its line.
    QString text = QStringLiteral("'測定日時,瞬時電力[kW],電流[A]\r\n");
    for (const char* cell : cells)
        text += QStringLiteral("2024/05/01 10:00:00,%1,%1\r\n").arg(QLatin1String(cell));
    const CCsvTable table = ReadText(text, kCsvProgramLog);
    // Has to hold before the loop, which takes cells[row] as the source text of each row: one line
    // lost or added would pair rows with the wrong text.
    ASSERT_EQ(table.RowCount(), int(std::size(cells)));
    for (int row = 0; row < table.RowCount(); ++row) {
        const char* cell = cells[row];
        // ParseCell is the yardstick here, so this test shows that the table stores and returns
        // what the parser gives. Whether the parser itself is right is checked against the C
        // library in the next test.
        const double expected = CCsvTable::ParseCell(cell);
        for (int column : {1, 2}) {
            const double kept = table.Value(row, column);
            // Missing values are sorted out first. The others are compared bit by bit, since ==
            // takes 0 and -0 as equal and would not notice a lost sign.
            if (CCsvTable::IsMissing(expected))
                EXPECT_TRUE(CCsvTable::IsMissing(kept)) << cell << " column " << column;
            else
                EXPECT_EQ(std::bit_cast<uint64_t>(kept), std::bit_cast<uint64_t>(expected))
                    << cell << " column " << column << " " << kept;
        }
    }
}

// Cells as logs write them, of every length up to the digits a double holds
// exactly, with a sign or a blank before them, read as the nearest double,
// as the C library reads them.
TEST_F(CsvLogReaderTest, PlainDecimalsReadAsTheCLibraryReadsThem)
{
    constexpr int kCells = 3000;
    constexpr int kMostDigits = 15;
    // The fixed seed gives the same cells on every run, so a failing cell can be found again.
    // Taking remainders of the raw numbers, not a standard distribution, also keeps them the same
    // across standard libraries.
    std::mt19937 random(51);
    std::vector<std::string> cells;
    QString text = QStringLiteral("'測定日時,瞬時電力[kW],電流[A]\r\n");
    for (int i = 0; i < kCells; ++i) {
        // Runs through 1 to 15 digits over and over, which makes 200 cells of each length.
        const int digits = 1 + i % kMostDigits;
        // From 0 up to all of the digits may stand behind the point.
        const int decimals = int(random() % unsigned(digits + 1));
        std::string cell = i % 7 == 0 ? " " : "";
        // The minus goes first, and a plus is set only where no minus is. Cell 7, for instance,
        // has a blank, then a minus, then 8 digits.
        cell += i % 3 == 1 ? "-" : i % 11 == 0 ? "+" : "";
        for (int d = 0; d < digits; ++d) {
            // With 4 digits and 1 decimal the point comes before digit 3, as in 123.4. If all
            // digits are decimals it leads the cell, as in .1234; with no decimals d never reaches
            // the position and no point is written.
            if (d == digits - decimals)
                cell += '.';
            cell += char('0' + random() % 10);
        }
        cells.push_back(cell);
        text += QStringLiteral("2024/05/01 10:00:00,%1,%1\r\n").arg(QLatin1String(cell.c_str()));
    }
    const CCsvTable table = ReadText(text, kCsvProgramLog);
    ASSERT_EQ(table.RowCount(), kCells);
    for (int row = 0; row < kCells; ++row) {
        // strtod takes its decimal point from the C locale in force, so the expected values hold
        // only while that is a full stop.
        const double expected = std::strtod(cells[size_t(row)].c_str(), nullptr);
        for (int column : {1, 2})
            EXPECT_EQ(std::bit_cast<uint64_t>(table.Value(row, column)), std::bit_cast<uint64_t>(expected))
                << cells[size_t(row)] << " column " << column;
    }
    // Fifteen digits stay far below the size at which a number is refused, so no cell may be
    // counted.
    EXPECT_EQ(table.m_skippedCells, 0);
}

TEST_F(CsvLogReaderTest, EnglishTextsReadMonthFirstExceptInDeviceLogsAndFourDigitYears)
{
    // The English texts must be loaded before the readers for language 1 are made, and nothing
    // below would mean anything without them, hence the assertion.
    ASSERT_TRUE(CResources::LoadLanguageLibrary(QString::fromLatin1(CResources::kLanguageLibraries[1])));
    CCsvTable table;
    const QByteArray rqx = "x,y\r\n,,P\r\n\r\n,,DT176\r\n\r\n\r\n\r\n12/31/12,11:05:00 PM,1.5\r\n";
    ASSERT_EQ(CCsvLogReader::ForLanguage(kCsvRqxLog, 1).ReadBytes(rqx, table), CCsvLogReader::Status::Ok);
    ASSERT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.CellText(0, 0), QStringLiteral("2012/12/31 23:05:00"));

    // The language is English, yet the row gets the same date as in the Japanese test of this
    // file: device logs keep the year first.
    const CCsvTable device = ReadFile("UnitlogNo12_20240501103500.csv", kCsvDeviceLog, 1);
    EXPECT_EQ(device.CellText(0, 0), QStringLiteral("2024/05/01 10:30:00"));
    const CCsvTable own = ReadFile("No05_20240301003000.csv", kCsvProgramLog, 1);
    EXPECT_EQ(own.CellText(0, 0), QStringLiteral("2024/01/31 23:00:00"));
    EXPECT_EQ(own.m_skippedLines, 0);
}

struct NumberColumnCase {
    const char* line;
    // Bytes to cut from the start of the line, the comma included: "No.," is 4, and three blanks,
    // a 1 and a comma are 5. 0 leaves the line as it is.
    size_t dropped;
};

// An entirely empty first field is dropped, one of blanks is not. Numbers may have leading blanks
// or a decimal point, but a lone minus or a date does not count as a number, and "NO." in capitals
// is not taken for the title "No.".
constexpr NumberColumnCase kNumberColumnCases[] = {
    {"No.,日時,積算有効電力", 4}, {"No,日時", 3},     {"   1,24/05/01 10:00:00,1", 5},
    {"12.5,x", 5},                {",abc", 1},        {"2024/05/01 10:00:00,1", 0},
    {"'測定日時,瞬時電力", 0},    {"   ,x", 0},       {"-,x", 0},
    {"NO.,x", 0},
};

TEST_F(CsvLogReaderTest, OnlyALeadingRecordNumberOrEmptyFieldIsDropped)
{
    for (const NumberColumnCase& c : kNumberColumnCases)
        EXPECT_EQ(CCsvLogReader::LeadingNumberLength(c.line), c.dropped) << c.line;
}

TEST_F(CsvLogReaderTest, RqxFileTakesTitlesFromLineTwoAndGraphableColumnsFromItsCodes)
{
    const CCsvTable table = ReadFile("RQX01_20121231_235900_001.csv", kCsvRqxLog);
    ASSERT_EQ(table.ColumnCount(), 3);
    // Both measured columns carry the same title, so a title does not identify a column; number
    // and code do.
    EXPECT_EQ(table.Titles(), (QStringList{QStringLiteral("DateTime "), QStringLiteral("No.1"), QStringLiteral("No.1")}));
    ASSERT_EQ(table.Items().size(), 3u);
    const CsvColumnItem& power = table.Items()[1];
    EXPECT_EQ(power.name, QStringLiteral("No.1"));
    EXPECT_EQ(power.code, QStringLiteral("DT176"));
    EXPECT_EQ(power.listed, 1);
    EXPECT_EQ(power.column, 1);
    EXPECT_EQ(power.kind, kCsvPower);
    EXPECT_EQ(power.subKind, 0);
    EXPECT_EQ(power.difference, 0);
    const CsvColumnItem& energy = table.Items()[2];
    EXPECT_EQ(energy.column, 2);
    EXPECT_EQ(energy.kind, kCsvEnergy);
    // The two energy columns in these RQX tests differ in this flag alone: the kind is the same,
    // and the flag comes from the register code.
    EXPECT_EQ(energy.difference, 1);
    // The time column has an item as well, which keeps item and column numbers in step, but it is
    // not offered for a graph.
    EXPECT_EQ(table.Items()[0].listed, 0);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.CellText(0, 0), QStringLiteral("2012/12/31 23:59:00"));
    EXPECT_EQ(table.CellText(0, 1), QStringLiteral("1.5"));
    EXPECT_EQ(table.CellText(0, 2), QStringLiteral("120"));
    EXPECT_FALSE(table.m_rqxHasKva);
}

TEST_F(CsvLogReaderTest, RqxRegisterCodesGiveKindAndChannel)
{
    const CCsvTable table = ReadFile("RQX02_20240501_100000_001.csv", kCsvRqxLog);
    ASSERT_EQ(table.ColumnCount(), 15);
    // Set for this file, which has a power column of sub kind 2, and not for the file of the test
    // before, whose only power column has sub kind 0.
    EXPECT_TRUE(table.m_rqxHasKva);
    struct Expected {
        int column;
        int kind;
        // For counter and digital columns this is the channel, counted from 0; for power it is the
        // sort of power; -1 where there is neither.
        int subKind;
        int difference;
    };
    const Expected expected[] = {
        {1, kCsvPower, 0, 0},    {2, kCsvPower, 1, 0},    {3, kCsvPower, 2, 0},   {4, kCsvCurrent, -1, 0},
        {8, kCsvVoltage, -1, 0}, {9, kCsvEnergy, -1, 0},  {10, kCsvEnergy, -1, 1}, {11, kCsvCount, 0, 0},
        {12, kCsvCount, 1, 0},   {13, kCsvDigital, 0, 0}, {14, kCsvDigital, 1, 0},
    };
    for (const Expected& e : expected) {
        const CsvColumnItem* item = table.ItemOfColumn(e.column);
        // Stops the test if the column has no item, as the pointer is used right below.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->kind, e.kind) << e.column;
        EXPECT_EQ(item->subKind, e.subKind) << e.column;
        EXPECT_EQ(item->difference, e.difference) << e.column;
    }
    EXPECT_EQ(table.RowCount(), 5);
    EXPECT_TRUE(CCsvTable::IsMissing(table.Value(2, 12)));
}

// The date, the time and 120 generated fields make 122, of which 100 are kept and 22 counted as
// ignored. Column 0 holds the joined date and time, so column n shows generated field n - 1, and
// the last one kept, 99, shows 98.
TEST_F(CsvLogReaderTest, RqxLinesBeyondAHundredFieldsKeepAHundredColumns)
{
    QString titles = QStringLiteral(",,");
    QString codes = QStringLiteral(",,");
    QString data = QStringLiteral("2024/05/01,10:00:00,");
    for (int i = 0; i < 120; ++i) {
        titles += QStringLiteral("T%1,").arg(i);
        codes += QStringLiteral("DT176,");
        data += QStringLiteral("%1,").arg(i);
    }
    const CCsvTable table = ReadText(QStringLiteral("h,1\n") + titles + QStringLiteral("\n\n") + codes
                                         + QStringLiteral("\n\n\n\n") + data + QStringLiteral("\n"),
                                     kCsvRqxLog);
    EXPECT_EQ(table.ColumnCount(), kCsvMaxFields);
    EXPECT_EQ(table.Items().size(), size_t(kCsvMaxFields));
    EXPECT_EQ(table.m_ignoredColumns, 22);
    ASSERT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.CellText(0, 99), QStringLiteral("98"));
}

TEST_F(CsvLogReaderTest, CarriageReturnsAloneEndLinesToo)
{
    // Mixes a lone carriage return, a pair of carriage return and line feed, and a last line with
    // no end at all. The pair has to count as one end, and the unfinished last line is still a
    // row.
    const CCsvTable table = ReadText(QStringLiteral("'測定日時,瞬時電力[kW]\r2024/05/01 10:00:00,1.0\r"
                                                    "2024/05/01 10:00:10,2.0\r\n2024/05/01 10:00:20,3.0"),
                                     kCsvProgramLog);
    ASSERT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.CellText(2, 1), QStringLiteral("3.0"));
}

TEST_F(CsvLogReaderTest, FilesThatAreNoCsvTextGiveAStatusInsteadOfRows)
{
    CCsvLogReader::Status status{};
    // The zero character after the first line marks the content as binary, and the table stays
    // without columns although the line before it could pass for a header.
    CCsvTable binary = ReadText(QStringLiteral("abc,def\n") + QChar(0) + QStringLiteral("xyz"), kCsvProgramLog, &status);
    EXPECT_EQ(status, CCsvLogReader::Status::Binary);
    EXPECT_EQ(binary.ColumnCount(), 0);

    const CCsvTable empty = ReadText(QString(), kCsvProgramLog, &status);
    EXPECT_EQ(status, CCsvLogReader::Status::Ok);
    EXPECT_EQ(empty.ColumnCount(), 0);
    EXPECT_EQ(empty.RowCount(), 0);

    // Titles that nothing is known about are no error: the file reads, but no column is offered
    // for a graph.
    const CCsvTable unknown = ReadText(QStringLiteral("Date,Remark\n2024/05/01 10:00:00,fine\n"), kCsvProgramLog, &status);
    EXPECT_EQ(status, CCsvLogReader::Status::Ok);
    EXPECT_TRUE(ListedColumns(unknown).empty());

    CCsvTable table;
    EXPECT_EQ(CCsvLogReader::ForLanguage(kCsvProgramLog, 0).Read(Path("missing.csv"), table),
              CCsvLogReader::Status::OpenError);
}

TEST_F(CsvLogReaderTest, FilesAboveTheLimitAreRefusedBeforeTheyAreRead)
{
    // Declared before the file, so it is destroyed after it, and the file is closed by the time
    // the directory is removed.
    QTemporaryDir dir;
    QFile huge(dir.filePath(QStringLiteral("huge.csv")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(CCsvLogReader::kMaxFileBytes + 1));   // sparse: no disk space taken
    // Closed first, because the reader opens the file again by its name.
    huge.close();
    CCsvTable table;
    EXPECT_EQ(CCsvLogReader::ForLanguage(kCsvProgramLog, 0).Read(huge.fileName(), table),
              CCsvLogReader::Status::TooLarge);
}

TEST_F(CsvLogReaderTest, ProgressCanStopALongRead)
{
    QByteArray text = "'Time,kW\n";
    for (int i = 0; i < 3 * CCsvLogReader::kProgressLines; ++i)
        text += "2024/05/01 10:00:00,1.0\n";
    int calls = 0;
    CCsvTable table;
    // The callback allows the first call and answers false on the second, which stops the read.
    // Three times kProgressLines lines are enough for that second call to come before the end.
    const CCsvLogReader::Status status = CCsvLogReader::ForLanguage(kCsvProgramLog, 0).ReadBytes(
        text, table, [&calls](qint64 done, qint64 total) { return done < total && ++calls < 2; });
    EXPECT_EQ(status, CCsvLogReader::Status::Cancelled);
    EXPECT_EQ(calls, 2);
    // Rows read before the stop are not handed out, so a cancelled read cannot be mistaken for a
    // short file.
    EXPECT_EQ(table.RowCount(), 0);
}

TEST_F(CsvLogReaderTest, ALongFileReadsAcrossItsBlocksLineForLine)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("long.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("'Time,kW,CNT\r\n");
    // Lines of different lengths and ends, so that blocks end anywhere in a line.
    const int lines = 3 * int(CCsvLogReader::kBlockBytes / 40);
    const qint64 start = At(2024, 5, 1);
    for (int i = 0; i < lines; ++i) {
        // Each lone carriage return is followed by a digit of the next stamp, never by a line
        // feed, so it cannot be taken for half of a pair.
        const QByteArray end = i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r";
        file.write(Stamp(start + i).toLatin1() + "," + QByteArray::number(i % 1000) + "," + QByteArray::number(i) + end);
    }
    // Closing writes out what is still buffered; otherwise the reader could find a file that is
    // cut short.
    file.close();
    CCsvTable table;
    int progressCalls = 0;
    // The count is raised before it is compared, so the answer is always true and the read runs to
    // its end.
    ASSERT_EQ(CCsvLogReader::ForLanguage(kCsvProgramLog, 0)
                  .Read(file.fileName(), table, [&](qint64, qint64) { return ++progressCalls > 0; }),
              CCsvLogReader::Status::Ok);
    ASSERT_EQ(table.RowCount(), lines);
    EXPECT_GE(progressCalls, 3);
    // Rows 0 to 2 cover the three line ends, the others the middle and the end of the file. Time
    // and counter both grow by one per line, so a line lost or split at a block border would shift
    // every row after it.
    for (int row : {0, 1, 2, lines / 2, lines / 2 + 1, lines - 1}) {
        EXPECT_EQ(table.Time(row), start + row) << row;
        EXPECT_DOUBLE_EQ(table.Value(row, 2), row) << row;
        EXPECT_EQ(table.CellText(row, 2), QString::number(row)) << row;
    }
    EXPECT_EQ(table.m_skippedLines, 0);
}

} // namespace
