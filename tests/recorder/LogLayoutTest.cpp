/*
 * Pins the exact text of the measurement logs, from choosing a layout for a station and unit to
 * the encoded bytes of the header. A record built in memory goes through ChooseLogLayout, and the
 * layout found then drives the value cells, the error cells and the title line. Expected strings
 * are written out in full, so a change to column order, decimals or rate selection shows up as a
 * text difference. The interface texts are shared state in CResources: the header tests select a
 * language before calling LogHeader, and the test that loads other languages goes back to the
 * built-in texts.
 */
#include "model/CodeSpaces.h"
#include "platform/CResources.h"
#include "platform/CodePage.h"
#include "recorder/LogLayout.h"
#include "recorder/LogRecordText.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace {

// A record whose every field has a value of its own.
StationRecord Probe()
{
    StationRecord r;
    r.activePower = 1.5;
    r.reactivePower = 2.25;
    r.apparentPower = 3.75;
    r.activePower2 = 4.5;
    r.reactivePower2 = 5.5;
    r.apparentPower2 = 6.5;
    r.activeEnergy = 100.25;
    r.activeEnergy2 = 200.5;
    r.reactiveEnergy = 300.75;
    r.apparentEnergy = 400.25;
    // Three different entries show which ones a layout picks: the 1P2W cells hold the first and
    // third, 10.300 and 12.900, while the QZ6C cells hold the first two, 10.3 and 11.6.
    r.current = {10.3, 11.6, 12.9};
    r.voltage = {100.1, 200.2, 300.3};
    r.powerFactor = 0.95;
    r.powerFactor2 = -0.5;
    r.frequency = 50;
    // A charge is energy times one of these rates, and distinct rates tell which one was taken:
    // with 100.25, Euro on a QZ6D gives 401.00 by the third rate, and Charge on a QZ6C gives
    // 601.50 by the fifth.
    r.rate = {2, 3, 4, 5, 6, 7};
    r.onTime = 1234.5;
    r.offTime = 0;
    // Expected as 12 in the cells: a count is cut to its whole part, not rounded to 13.
    r.pulseCount = 12.9;
    r.demandPresent = 55.5;
    r.analogValue = {1000, 2000};
    // Divisors other than 1 prove that the log keeps the raw readings: the analog cells must read
    // 1000,2000 and not 100,20. The channel scales below do the same for the counts 300,400.
    r.analogDivisor = {10, 100};
    r.channelCount = {300, 400};
    r.channelScale = {0.5, 0.25};
    r.pulseInputState = 1;
    r.channelInputState = {0, 1};
    return r;
}

// A QZ5P station: its main unit's record names the unit kinds and carries
// the frequency, rates and count that its power units log.
struct QZ5PStation {
    StationRecord main = Probe();
    StationRecord unit = Probe();
    QZ5PStation()
    {
        main.type = StationType::QZ5P;
        main.frequency = 60;
        main.pulseCount = 77;
        // The index is the unit number: unit 1 is an 'E' power unit, unit 2 the 'C' analog input
        // and unit 3 the 'D' pulse input that the cases below ask for.
        main.unitKind = {'B', 'E', 'C', 'D', 'B', 'E', 'X', 'B'};
        // Zeroed in the unit's own record, so that a layout reading these from there would write 0
        // in place of the main record's 60.00, 77 and charges.
        unit.rate = {};
        unit.frequency = 0;
        unit.pulseCount = 0;
    }
};

// One expected line. Unit 0 is the main unit, syst goes into the record passed as the unit's, and
// the cells begin with a comma because they are appended to a time stamp.
struct LineCase {
    const char* name;
    int type;
    int unit;
    int syst;
    int currency;
    const char* cells;
};

// The value cells of every model and QZ5P unit kind.
const LineCase kLineCases[] = {
    {"QZ6C power", StationType::QZ6C, 0, 0, CurrencyIndex::JPY, ",1.50,100.25,10.3,11.6,100.1,200.2,200.50,1234.5,0"},
    {"QZ6C power", StationType::QZ6C, 0, 0, CurrencyIndex::Charge,
     ",1.50,100.25,10.3,11.6,100.1,200.2,601.50,1234.5,0"},
    {"QZ6C pulse", StationType::QZ6CPulse, 0, 0, CurrencyIndex::JPY, ",12"},
    {"QZ6D", StationType::QZ6D, 0, 0, CurrencyIndex::Euro, ",100.25,10.3,100.1,401.00"},
    {"QZ9H", StationType::QZ9H, 0, 0, CurrencyIndex::CO2, ",1.50,100.25,10.3,11.6,100.1,200.2,200.50"},
    {"QZ2E", StationType::QZ2E, 0, 0, CurrencyIndex::Dollar,
     ",1.50,2.25,3.75,100.25,300.75,400.25,10.3,11.6,12.9,100.1,200.2,300.3,0.95,50.00,200.50,1234.5,0,12,55.5"},
    {"QZ3T", StationType::QZ3T, 0, 0, CurrencyIndex::JPY,
     ",1.50,100.25,10.3,11.6,12.9,100.1,200.2,300.3,0.95,50.00,601.50,701.75,1234.5,0,12,55.5"},
    {"QZ5P 1P2W", StationType::QZ5P, 1, 0, CurrencyIndex::JPY,
     ",1.50,4.50,2.25,5.50,3.75,6.50,100.25,200.50,10.300,12.900,100.1,300.3,0.95,-0.50,60.00,601.50,1203.00,"
     "701.75,1403.50,77,ON"},
    {"QZ5P 1P3W", StationType::QZ5P, 0, 1, CurrencyIndex::JPY,
     ",1.50,2.25,3.75,100.25,10.300,11.600,12.900,100.1,200.2,300.3,0.95,60.00,601.50,701.75,77,ON"},
    {"QZ5P 3P3W", StationType::QZ5P, 4, 2, CurrencyIndex::JPY,
     ",1.50,2.25,3.75,100.25,10.300,11.600,12.900,100.1,200.2,300.3,0.95,60.00,601.50,701.75,77,ON"},
    {"QZ5P analog input", StationType::QZ5P, 2, 0, CurrencyIndex::JPY, ",1000,2000"},
    {"QZ5P pulse input", StationType::QZ5P, 3, 0, CurrencyIndex::JPY, ",300,400,OFF,ON"},
    // A wiring the meter does not name: the three-wire layout, whole.
    {"QZ5P 3P3W", StationType::QZ5P, 7, 9, CurrencyIndex::JPY,
     ",1.50,2.25,3.75,100.25,10.300,11.600,12.900,100.1,200.2,300.3,0.95,60.00,601.50,701.75,77,ON"},
};

// Has no state of its own; it hands one LineCase at a time to the test through GetParam.
class LogLines : public ::testing::TestWithParam<LineCase>
{
};

} // namespace

// Builds the pair of records a case needs, then compares the layout's name before its cells, which
// tells a wrong choice of layout apart from a wrong format.
TEST_P(LogLines, HaveTheCellsAndErrorCellsOfTheirLayout)
{
    const LineCase& c = GetParam();
    StationRecord main = Probe();
    StationRecord unit = Probe();
    if (c.type == StationType::QZ5P) {
        const QZ5PStation station;
        main = station.main;
        unit = station.unit;
    }
    // Must come before the copy below, so that a main unit's record carries the type as well.
    main.type = c.type;
    unit.syst = c.syst;
    // The main unit serves as its own unit record. The copy overwrites the wiring set just above,
    // so it is set again.
    if (c.unit == 0)
        unit = main, unit.syst = c.syst;
    const LogLayout& layout = ChooseLogLayout(main, unit, c.unit);
    EXPECT_STREQ(layout.name, c.name);
    const QString cells = FormatLogValues(layout, {unit, main, c.currency});
    EXPECT_EQ(cells, QString::fromLatin1(c.cells));
    // A failed poll's line has as many cells, each an error.
    const QString errors = FormatErrorValues(layout);
    // A cell brings its own leading comma, so counting commas counts cells.
    EXPECT_EQ(errors.count(u','), cells.count(u','));
    EXPECT_EQ(errors, QStringLiteral(",Error").repeated(cells.count(u',')));
}

INSTANTIATE_TEST_SUITE_P(EveryModelAndUnitKind, LogLines, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) {
                             std::string name = info.param.name;
                             // Test names may not contain spaces.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             // The index keeps names unique where a layout has two cases, as in
                             // QZ6C_power_0 and QZ6C_power_1.
                             return name + '_' + std::to_string(info.index);
                         });

TEST(LogLayouts, ErrorCellsCountTheValueColumnsOfEachLayout)
{
    const std::map<std::string, int> counts{
        {"QZ6C power", 9},        {"QZ6C pulse", 1},       {"QZ6D", 4},      {"QZ9H", 7},
        {"QZ2E", 19},             {"QZ3T", 16},            {"QZ5P analog input", 2},
        {"QZ5P pulse input", 4},  {"QZ5P 1P2W", 21},       {"QZ5P 1P3W", 16}, {"QZ5P 3P3W", 16},
    };
    // A layout whose name is not in the table makes counts.at throw, so a new layout cannot pass
    // unnoticed.
    for (const LogLayout* layout : AllLogLayouts())
        EXPECT_EQ(FormatErrorValues(*layout).count(u','), counts.at(layout->name)) << layout->name;
    // Catches the opposite case, a name in the table that no layout bears any more.
    EXPECT_EQ(AllLogLayouts().size(), counts.size());
}

// The ends of the 64-bit range differ: -2^63 is representable and is written, while 2^63 is one
// too many and becomes an error cell. Casting such a double straight to an integer is undefined in
// C++, so the range has to be checked before the cast.
TEST(LogCells, FollowTheirFormatWithoutUndefinedConversions)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // An exact zero of either sign loses its decimals, while 0.001 in Fixed2 only rounds to zero
    // and keeps them as 0.00.
    const struct {
        CellFormat format;
        double value;
        const char* cell;
    } cases[] = {
        {CellFormat::Fixed2, 0.0, ",0"},
        {CellFormat::Fixed1, -0.0, ",0"},
        {CellFormat::Fixed2, 0.001, ",0.00"},
        {CellFormat::Fixed3, 0.001, ",0.001"},
        {CellFormat::Fixed1, 1234.56, ",1234.6"},
        {CellFormat::Fixed2, -7.5, ",-7.50"},
        {CellFormat::Integer, 12.9, ",12"},
        {CellFormat::Integer, -3.5, ",-3"},
        {CellFormat::Integer, 0.0, ",0"},
        // Beyond 32 bits the count is still written whole.
        {CellFormat::Integer, 4294967295.0, ",4294967295"},
        {CellFormat::Integer, -9223372036854775808.0, ",-9223372036854775808"},
        // What has no integer reads as an error cell.
        {CellFormat::Integer, nan, ",Error"},
        {CellFormat::Integer, inf, ",Error"},
        {CellFormat::Integer, -inf, ",Error"},
        {CellFormat::Integer, 1e300, ",Error"},
        {CellFormat::Integer, 9223372036854775808.0, ",Error"},
        {CellFormat::OnOff, 1, ",ON"},
        {CellFormat::OnOff, -1, ",ON"},
        {CellFormat::OnOff, 0, ",OFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatCell(c.format, c.value), QString::fromLatin1(c.cell)) << c.value;
}

TEST(LogLayouts, QZ5PMainUnitIsAlwaysAPowerUnitAndPulseUnitsNameTheirUnit)
{
    QZ5PStation station;
    // This kind gives a numbered unit the analog input layout, but unit 0 must ignore its entry
    // and go by the wiring: syst 1 gives 1P3W.
    station.main.unitKind[0] = 'C';
    station.main.syst = 1;
    EXPECT_STREQ(ChooseLogLayout(station.main, station.main, 0).name, "QZ5P 1P3W");
    StationRecord pulse = Probe();
    pulse.type = StationType::QZ6CPulse;
    const struct {
        // Cut to its whole part before the lookup, so 1.9 counts as 1 and gives l. The codes 0, 4
        // and -1 lie outside 1 to 3 and fall back to CNT.
        double code;
        const char* title;
    } units[] = {{0, "'測定日時,CNT"}, {1.9, "'測定日時,l"}, {2, "'測定日時,kl"}, {3, "'測定日時,m3"}, {4, "'測定日時,CNT"},
                 {-1, "'測定日時,CNT"}};
    for (const auto& u : units) {
        pulse.pulseUnit = u.code;
        EXPECT_EQ(LogTitleLine(ChooseLogLayout(pulse, pulse, 0), pulse), QString::fromUtf8(u.title)) << u.code;
    }
}

TEST(LogHeaders, NameStationIntervalCurrencyAndColumns)
{
    // The expected texts are Japanese, so the built-in strings must be in force whatever was
    // loaded before.
    CResources::UseBuiltIn();
    LogRecordSnapshot record;
    record.station = 5;
    record.stationRecord = Probe();
    record.stationRecord.type = record.stationType = StationType::QZ6C;
    // Copied only after the type is set, so that both records agree on the model.
    record.unitRecord = record.stationRecord;
    record.logIntervalSec = 10;
    EXPECT_EQ(LogHeader(record, false),
              QStringLiteral("'局番:5\r\n'データ収集周期:10秒\r\n'表示通貨/換算係数:JPY\r\n"
                             "'測定日時,瞬時電力[kW],積算電力量[kWh],L1相電流[A],L2相電流[A],L1相電圧[V],L2相電圧[V],"
                             "電気料金/換算値,ON時間[h],OFF時間[h]\r\n"));

    // The third line depends on the model: QZ6D and QZ6C pulse name the currency, while QZ2E and
    // QZ5P leave a lone quote.
    const struct {
        int type;
        int unit;
        int interval;
        // True gives the interval in minutes, so 300 seconds read 5分; false leaves it in seconds.
        bool minutes;
        int currency;
        const char* lines;  // the first three lines
    } cases[] = {
        {StationType::QZ6D, 0, 300, true, CurrencyIndex::Euro, "'局番:5\r\n'データ収集周期:5分\r\n'表示通貨:EUR\r\n"},
        {StationType::QZ6CPulse, 0, 60, true, CurrencyIndex::CO2, "'局番:5\r\n'データ収集周期:1分\r\n'表示通貨:CO2\r\n"},
        {StationType::QZ2E, 0, 1, false, CurrencyIndex::Dollar, "'局番:5\r\n'データ収集周期:1秒\r\n'\r\n"},
        {StationType::QZ5P, 0, 10, false, CurrencyIndex::JPY, "'局番:5(M)\r\n'データ収集周期:10秒\r\n'\r\n"},
        {StationType::QZ5P, 3, 10, false, CurrencyIndex::JPY, "'局番:5(3)\r\n'データ収集周期:10秒\r\n'\r\n"},
    };
    for (const auto& c : cases) {
        record.stationRecord.type = record.stationType = c.type;
        // Appears after the station number only for the QZ5P cases, as (M) for unit 0 and (3) for
        // unit 3.
        record.unit = c.unit;
        record.logIntervalSec = c.interval;
        record.currency = c.currency;
        const QString header = LogHeader(record, c.minutes);
        EXPECT_TRUE(header.startsWith(QString::fromUtf8(c.lines))) << header.toStdString();
        // The header keeps four lines even when the currency line is just a quote, so a reader can
        // skip a fixed number of lines to reach the records.
        EXPECT_EQ(header.count(QStringLiteral("\r\n")), 4);
    }
}

TEST(LogHeaders, AreWrittenInTheCodePageOfTheInterfaceLanguage)
{
    LogRecordSnapshot record;
    record.station = 5;
    record.unit = 1;
    record.stationRecord = QZ5PStation().main;
    record.stationType = StationType::QZ5P;
    record.unitRecord = record.stationRecord;  // SYST 0: 1P2W, whose titles hold circled digits
    record.logIntervalSec = 10;
    const struct {
        // Must match the library beside it: the number selects the code page, the library supplies
        // the texts to encode.
        int language;
        const char* library;
        QByteArray start;  // the bytes of the first line
    } cases[] = {
        {0, nullptr, QByteArray("'\x8b\xc7\x94\xd4:5(1)\r\n")},
        {1, "libOrdovaResEng.so", QByteArray("'Station 5(1)\r\n")},
        {2, "libOrdovaResChn.so", QByteArray("'\xd5\xbe\xba\xc5:5(1)\r\n")},
        {3, "libOrdovaResKor.so", QByteArray("'\xb1\xb9\xb9\xf8:5(1)\r\n")},
    };
    for (const auto& c : cases) {
        if (c.library)
            ASSERT_TRUE(CResources::LoadLanguageLibrary(QString::fromLatin1(c.library))) << c.library;
        else
            CResources::UseBuiltIn();
        const QString header = LogHeader(record, false);
        const int codePage = CodePageForLanguage(c.language);
        const QByteArray bytes = EncodeCodePage(header, codePage);
        EXPECT_TRUE(bytes.startsWith(c.start)) << c.language << " " << bytes.left(20).toHex().toStdString();
        // Every character of the language's texts exists in its code page.
        EXPECT_EQ(DecodeCodePage(bytes, codePage), header) << c.language;
        // A question mark is the usual substitute for a character that a code page lacks.
        EXPECT_FALSE(bytes.contains('?')) << c.language;
    }
    // The loaded language outlives the test, so the built-in texts are put back, both for the
    // Japanese check below and for tests that run later.
    CResources::UseBuiltIn();
    // The Japanese time unit in CP932.
    record.stationRecord.type = record.stationType = StationType::QZ9H;
    EXPECT_TRUE(EncodeCodePage(LogHeader(record, false), kCodePageJapanese).contains("10\x95\x62\r\n"));
}

TEST(LogRecordLines, StartWithTheLocalTimeAndEndWithCrLf)
{
    // Built from local time, so the expected stamp holds in whatever time zone the test runs.
    const std::int64_t time = QDateTime(QDate(2024, 5, 1), QTime(10, 15, 30)).toSecsSinceEpoch();
    StationRecord qz6d;
    qz6d.type = StationType::QZ6D;
    EXPECT_EQ(LogRecordLine(time, FormatErrorValues(ChooseLogLayout(qz6d, qz6d, 0))),
              QStringLiteral("2024/05/01 10:15:30,Error,Error,Error,Error\r\n"));
    EXPECT_EQ(CurrencyName(CurrencyIndex::Charge), QStringLiteral("CHG"));
    // An index outside the known currencies falls back to JPY.
    EXPECT_EQ(CurrencyName(17), QStringLiteral("JPY"));
}
