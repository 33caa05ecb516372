// The logs the recorder writes, read back by the CSV graph: every layout
// of every model in every language reads without a skipped line, keeps its
// columns and offers items whose slots hold the written readings, with a
// failed poll's Error cells in no mean and counters increasing across it.

#include "CsvTestData.h"

#include "graphs/csvwindow/CCsvColumnClassifier.h"
#include "graphs/csvwindow/CCsvSampleBuilder.h"
#include "graphs/csvwindow/CCsvSlots.h"
#include "model/CodeSpaces.h"
#include "recorder/LogLayout.h"
#include "recorder/LogRecordText.h"

#include <QStringList>

using namespace CsvTestData;

namespace {

struct LanguageCase {
    int language;
    const char* library;  // none: the built-in Japanese texts
};

constexpr LanguageCase kLanguages[] = {
    {0, nullptr},
    {1, "libOrdovaResEng.so"},
    {2, "libOrdovaResChn.so"},
    {3, "libOrdovaResKor.so"},
};

// Readings of a meter: instantaneous values, and counters that have moved
// on by `step` at the later reading.
StationRecord Readings(double step)
{
    StationRecord r;
    r.activePower = r.activePower2 = 12.5;
    r.reactivePower = r.reactivePower2 = 3.25;
    r.apparentPower = r.apparentPower2 = 13.0;
    r.current = {10.5, 11.5, 12.5};
    r.voltage = {201.0, 202.0, 203.0};
    r.powerFactor = r.powerFactor2 = 0.95;
    r.frequency = 50.0;
    r.activeEnergy = r.activeEnergy2 = 1000.0 + step;
    r.reactiveEnergy = 500.0 + step;
    r.apparentEnergy = 1200.0 + step;
    r.pulseCount = 300.0 + step;
    r.channelCount = {40.0 + step, 50.0 + step};
    r.analogValue = {123.0, 456.0};
    r.analogDivisor = {1.0, 1.0};
    r.channelScale = {1.0, 1.0};
    r.pulseScale = 1.0;
    return r;
}

constexpr double kStep = 2.0;
// The title line of the QZ2E read-out's logs.
constexpr int kDeviceLogTitles = 3714;

class CsvRecorderRoundTripTest : public Fixture
{
protected:
    // A log of one layout as the recorder writes it: the header of a new
    // file with the layout's titles, a line of readings, a failed poll's
    // line and a line of later readings, ten seconds apart.
    static QString WriteLog(const LogLayout& layout, qint64 start)
    {
        LogRecordSnapshot record;
        record.station = 5;
        record.logIntervalSec = 10;
        QStringList header = LogHeader(record, false).split(QLatin1String(kLineEnd)).mid(0, 3);
        header << LogTitleLine(layout, record.stationRecord);
        const StationRecord first = Readings(0.0);
        const StationRecord later = Readings(kStep);
        return header.join(QLatin1String(kLineEnd)) + QLatin1String(kLineEnd)
               + LogRecordLine(start, FormatLogValues(layout, {first, first, 0}))
               + LogRecordLine(start + 10, FormatErrorValues(layout))
               + LogRecordLine(start + 20, FormatLogValues(layout, {later, later, 0}));
    }
};

TEST_F(CsvRecorderRoundTripTest, EveryLayoutInEveryLanguageReadsBackWithItsItems)
{
    const qint64 start = At(2024, 5, 1, 10);
    for (const LanguageCase& language : kLanguages) {
        if (language.library)
            ASSERT_TRUE(CResources::LoadLanguageLibrary(QString::fromLatin1(language.library))) << language.library;
        else
            CResources::UseBuiltIn();
        const CCsvColumnClassifier classifier = CCsvColumnClassifier::FromResources();
        for (const LogLayout* layout : AllLogLayouts()) {
            const std::string where = std::string(layout->name) + " in language " + std::to_string(language.language);
            const QByteArray bytes = EncodeCodePage(WriteLog(*layout, start), CodePageForLanguage(language.language));
            CCsvTable table;
            ASSERT_EQ(CCsvLogReader::ForLanguage(kCsvProgramLog, language.language).ReadBytes(bytes, table),
                      CCsvLogReader::Status::Ok)
                << where;
            EXPECT_EQ(table.RowCount(), 3) << where;
            EXPECT_EQ(table.m_skippedLines, 0) << where;
            EXPECT_EQ(table.FirstTime(), start) << where;
            EXPECT_EQ(table.LastTime(), start + 20) << where;
            const qsizetype columns = layout->pulseUnitTitle ? 1 : qsizetype(layout->columns.size());
            EXPECT_EQ(table.Titles().size(), 1 + columns) << where;

            int listed = 0;
            for (const CsvColumnItem& item : table.Items()) {
                if (!item.listed)
                    continue;
                ++listed;
                const std::string what = where + " " + item.name.toStdString();
                const CsvSampleSet samples = CCsvSampleBuilder::LoadLogSamples(table, item.column, {}, classifier);
                const CsvSlotTable minute = CCsvSlots::Aggregate(samples, start, start + 59, kCsvMinute);
                ASSERT_EQ(minute.Count(), 1) << what;
                if (IsCounterKind(samples.kind)) {
                    // One increase across the failed poll.
                    ASSERT_EQ(samples.Count(), 1) << what;
                    EXPECT_NEAR(samples.Value(0, 0), kStep, 1e-6) << what;
                    continue;
                }
                // The failed poll's Error cells count in no mean.
                const std::vector<int> series = CCsvSampleBuilder::LogSeriesColumns(table, item.column);
                ASSERT_EQ(minute.width, int(series.size())) << what;
                for (size_t s = 0; s < series.size(); ++s)
                    EXPECT_DOUBLE_EQ(minute.Value(0, int(s)), table.Value(0, series[s])) << what << " series " << s;
            }
            EXPECT_GT(listed, 0) << where;
        }
    }
    CResources::UseBuiltIn();
}

void UseLanguage(const LanguageCase& language)
{
    if (language.library)
        ASSERT_TRUE(CResources::LoadLanguageLibrary(QString::fromLatin1(language.library))) << language.library;
    else
        CResources::UseBuiltIn();
}

// What the item list offers of a log: the column, kind and sub-kind of
// every listed column, and their titles.
struct Offered {
    QStringList kinds;
    QStringList titles;
};

// Energy columns also with the kind of energy their series is drawn as.
Offered OfferedItems(const CCsvTable& table)
{
    const CCsvColumnClassifier classifier = CCsvColumnClassifier::FromResources();
    Offered offered;
    for (const CsvColumnItem& item : table.Items()) {
        if (!item.listed)
            continue;
        QString kind = QStringLiteral("@%1 kind %2.%3").arg(item.column).arg(item.kind).arg(item.subKind);
        if (item.kind == kCsvEnergy)
            kind += QStringLiteral(" energy %1").arg(classifier.EnergySubKind(item.name));
        offered.kinds << kind;
        offered.titles << item.name;
    }
    return offered;
}

// A log is written in the language the program ran in and may be read in a
// window of another. Whichever the two are, it offers the columns that a
// Japanese log read under Japanese offers, as the same kinds, under the
// titles as written. (Written under English and read under Japanese, power
// and energy used to be missing; written under Japanese and read under
// English, every title was read in the wrong code page.)
TEST_F(CsvRecorderRoundTripTest, ALogOffersTheSameItemsInAWindowOfAnyLanguage)
{
    const qint64 start = At(2024, 5, 1, 10);
    const auto layouts = AllLogLayouts();
    // The logging view's logs of every layout, and the QZ2E read-out's log.
    std::vector<std::string> names;
    for (const LogLayout* layout : layouts)
        names.emplace_back(layout->name);
    names.emplace_back("device log");
    const auto writeLog = [&](std::size_t i) {
        if (i < layouts.size())
            return WriteLog(*layouts[i], start);
        return LoadResString(kDeviceLogTitles) + QStringLiteral("\r\n   1,24/05/01 10:30:00,130.00,60.00,140.00,"
                                                                "3.0,3.1,3.2,101.0,102.0,103.0,7\r\n");
    };
    const auto kindOf = [&](std::size_t i) { return i < layouts.size() ? kCsvProgramLog : kCsvDeviceLog; };
    const auto read = [](const QByteArray& bytes, int kind, int language) {
        CCsvTable table;
        EXPECT_EQ(CCsvLogReader::ForLanguage(kind, language).ReadBytes(bytes, table), CCsvLogReader::Status::Ok);
        return OfferedItems(table);
    };
    std::vector<QStringList> japaneseKinds;
    for (const LanguageCase& writer : kLanguages) {
        UseLanguage(writer);
        std::vector<QByteArray> logs;
        std::vector<QStringList> titles;
        for (std::size_t i = 0; i < names.size(); ++i) {
            logs.push_back(EncodeCodePage(writeLog(i), CodePageForLanguage(writer.language)));
            const Offered own = read(logs.back(), kindOf(i), writer.language);
            titles.push_back(own.titles);
            if (writer.language == 0)
                japaneseKinds.push_back(own.kinds);
            EXPECT_FALSE(own.kinds.isEmpty()) << names[i] << " in language " << writer.language;
        }
        for (const LanguageCase& window : kLanguages) {
            UseLanguage(window);
            for (std::size_t i = 0; i < names.size(); ++i) {
                const Offered offered = read(logs[i], kindOf(i), window.language);
                const std::string where = names[i] + " written in language " + std::to_string(writer.language)
                                          + ", read in language " + std::to_string(window.language);
                EXPECT_EQ(offered.kinds.join(QStringLiteral("; ")), japaneseKinds[i].join(QStringLiteral("; "))) << where;
                EXPECT_EQ(offered.titles.join(QStringLiteral("; ")), titles[i].join(QStringLiteral("; "))) << where;
            }
        }
    }
    CResources::UseBuiltIn();
}

// A program log says which meter wrote it, in whatever language: its third
// line names the currency (and the conversion factor of a QZ6C measuring
// power), its titles are the model's layout. Its energies count to that
// meter's range: a QZ6D's to 99 999.9, every other model's to 9 999 999.99;
// a QZ6C counting pulses logs no energy. Its counts count to 99 999 999 on
// a QZ2E, to 999 999 on every other model, whose inputs are as fast as a
// QZ6C's but for a QZ5P's. Device and detail logs are a QZ2E's, a QZ3T's
// or a QZ5P's; a file that names no meter, or whose lines disagree, may
// hold either range.
TEST_F(CsvRecorderRoundTripTest, ALogsHeaderNamesTheRangeItsEnergiesCountTo)
{
    struct Model {
        int type;
        CsvEnergyRange range;
        CsvCountRange count;
    };
    constexpr Model kModels[] = {
        {StationType::QZ6C, CsvEnergyRange::Large, CsvCountRange::Other},
        {StationType::QZ6CPulse, CsvEnergyRange::Unknown, CsvCountRange::Other},
        {StationType::QZ6D, CsvEnergyRange::QZ6D, CsvCountRange::Other},
        {StationType::QZ9H, CsvEnergyRange::Large, CsvCountRange::Other},
        {StationType::QZ2E, CsvEnergyRange::Large, CsvCountRange::QZ2E},
        {StationType::QZ3T, CsvEnergyRange::Large, CsvCountRange::Other},
        {StationType::QZ5P, CsvEnergyRange::Large, CsvCountRange::QZ5P},
    };
    const qint64 start = At(2024, 5, 1, 10);
    const auto tableOf = [](const QString& text, int writer, int kind, int window) {
        CCsvTable table;
        EXPECT_EQ(CCsvLogReader::ForLanguage(kind, window).ReadBytes(EncodeCodePage(text, CodePageForLanguage(writer)),
                                                                     table),
                  CCsvLogReader::Status::Ok);
        return table;
    };
    const auto rangeOf = [&](const QString& text, int writer, int kind, int window) {
        return tableOf(text, writer, kind, window).m_energyRange;
    };
    for (const LanguageCase& writer : kLanguages) {
        UseLanguage(writer);
        for (const Model& model : kModels) {
            LogRecordSnapshot record;
            record.station = 5;
            record.stationType = model.type;
            record.stationRecord.type = record.unitRecord.type = model.type;
            record.logIntervalSec = 60;
            const LogLayout& layout = ChooseLogLayout(record.stationRecord, record.unitRecord, 0);
            const StationRecord readings = Readings(0.0);
            const QString log = LogHeader(record, true) + LogRecordLine(start, FormatLogValues(layout, {readings, readings, 0}));
            for (const int window : {0, (writer.language + 1) % 4}) {
                const CCsvTable table = tableOf(log, writer.language, kCsvProgramLog, window);
                EXPECT_EQ(table.m_energyRange, model.range)
                    << layout.name << " written in language " << writer.language << ", read in " << window;
                EXPECT_EQ(table.m_countRange, model.count)
                    << layout.name << " written in language " << writer.language << ", read in " << window;
            }
        }
        const QString qz6dTitles = LoadResString(3115) + u',' + LoadResString(3116) + u',' + LoadResString(3117) + u','
                                   + LoadResString(3118) + u',' + LoadResString(3119);
        const QString line = QStringLiteral("\r\n2024/05/01 10:00:00,100.0,1.0,100.0,5.0\r\n");
        const QString factorLine = u'\'' + LoadResString(1840) + u'/' + LoadResString(2102) + QStringLiteral("JPY\r\n");
        const std::string where = "language " + std::to_string(writer.language);
        EXPECT_EQ(rangeOf(u'\'' + qz6dTitles + line, writer.language, kCsvProgramLog, 0), CsvEnergyRange::QZ6D) << where;
        EXPECT_EQ(rangeOf(factorLine + u'\'' + qz6dTitles + line, writer.language, kCsvProgramLog, 0),
                  CsvEnergyRange::Unknown)
            << where << ": the lines disagree";
        EXPECT_EQ(rangeOf(LoadResString(kDeviceLogTitles) + QStringLiteral("\r\n1,24/05/01 10:30:00,130.00\r\n"),
                          writer.language, kCsvDeviceLog, 0),
                  CsvEnergyRange::Large)
            << where;
        EXPECT_EQ(tableOf(LoadResString(kDeviceLogTitles) + QStringLiteral("\r\n1,24/05/01 10:30:00,130.00\r\n"),
                          writer.language, kCsvDeviceLog, 0)
                      .m_countRange,
                  CsvCountRange::QZ2E)
            << where;
        EXPECT_EQ(rangeOf(LoadResString(kDeviceLogTitles) + QStringLiteral("\r\n1,24/05/01 10:30:00,130.00\r\n"),
                          writer.language, kCsvDetailLog, 0),
                  CsvEnergyRange::Large)
            << where;
    }
    CResources::UseBuiltIn();
    EXPECT_EQ(rangeOf(QStringLiteral("'Time,kWh\r\n2024/05/01 10:00:00,100.0\r\n"), 0, kCsvProgramLog, 0),
              CsvEnergyRange::Unknown);
}

} // namespace
