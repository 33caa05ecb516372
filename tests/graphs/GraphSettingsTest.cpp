/*
 * These tests run a graph configuration against small ini texts. A load test hands the bytes to
 * GraphSettingsFixture, calls a Load method and compares the fields of stations, groups and CSV
 * channels. A save test sets fields by hand, calls the Save methods and searches the resulting
 * file, which a second fixture can load again. The order matters where both sides meet: what a
 * save must leave alone can be seen only after a load has filled the fields.
 */
#include "GraphSettingsFixture.h"

#include "model/CodeSpaces.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The result depends on the fixture's own folder, so a path taken from one fixture must have its
// prefix swapped before it is compared with another's. cleanPath keeps separators and dots from
// upsetting the text comparison.
QString DefaultReportFolder(const GraphSettingsFixture& f)
{
    return QDir::cleanPath(f.folder.file(QStringLiteral("Graph Data")));
}

} // namespace

TEST(GraphSettings, AFileWithoutGraphSectionsGivesTheDefaultsAndCreatesTheReportFolder)
{
    GraphSettingsFixture f("[TERMINAL]\r\nTYPE5=3\r\n");
    f.config->LoadGraphSettings();

    // Station 5 has a key in the file while 1 and 99 have none, yet all three must get the same
    // graph defaults: a type alone changes nothing here.
    for (int n : {1, 5, 99}) {
        EXPECT_EQ(f.terminal(n).m_sheetName, "No%N") << n;
        EXPECT_EQ(f.terminal(n).m_lineType, 1) << n;
        EXPECT_EQ(f.terminal(n).m_demandLimit, 0.0) << n;
        EXPECT_EQ(f.terminal(n).m_pfLimit, 0.0) << n;
        EXPECT_EQ(f.terminal(n).m_save, 0) << n;
    }
    EXPECT_EQ(f.terminal(5).m_type, StationType::QZ9H);
    EXPECT_EQ(f.group(1).m_sheetName, "%G");
    EXPECT_EQ(f.config->m_stationFileName, "%T_%D");
    EXPECT_EQ(f.config->m_groupFileName, "%T_Group_%D");
    EXPECT_EQ(f.config->m_stationFolder, DefaultReportFolder(f));
    EXPECT_EQ(f.config->m_groupFolder, DefaultReportFolder(f));
    EXPECT_TRUE(QFileInfo(DefaultReportFolder(f)).isDir());
    EXPECT_EQ(f.config->m_groupSubfolders, 0);
    for (const CsvGraphChannelSetting& c : f.config->m_csvChannels) {
        EXPECT_EQ(c.m_prescale, 1.0);
        EXPECT_EQ(c.m_decimals, 0);
        EXPECT_EQ(c.m_analogScale, 1.0);
    }
}

TEST(GraphSettings, OutOfRangeCodesAreReplacedAndTextsThatAreNoNumberReadAsZero)
{
    // Stations 4 and 6 leave the ranges on opposite sides: TYPE -2 and 9, GROUP 16 and -3,
    // LINETYPE 4 and -1. Both sides must end in the same replacement, which is type 0, group -1
    // and line type 1.
    GraphSettingsFixture f("[TERMINAL]\r\nTYPE4=-2\r\nGROUP4=16\r\nTYPE6=9\r\nGROUP6=-3\r\nCOMMENT6=" +
                           QByteArray(60, 'c') +
                           "\r\n[CONN]\r\nKNO4=5\r\n"
                           "[GRAPH TERMINAL]\r\nLINETYPE4=4\r\nLINETYPE6=-1\r\nSKNO4=2\r\nSKNO6=-1\r\nTDEMAND4=7\r\n"
                           "TDEMANDVAL4=12.5kW\r\nTPOWERVAL4=abc\r\nTPOWER6=-1\r\nSKNONAME5=\r\nSGOUTMODE=2\r\n"
                           "[GRAPH GROUP]\r\nSGNONAME5=\r\nGDEMANDVAL2=7.25\r\nSGOUTMODE=2\r\n"
                           "[CSV GRAPH]\r\nCH0ANG_POINT=6\r\nCH1ANG_POINT=3\r\nCH1CNT_PSCL=x\r\nCH1CNT_CALC=-4\r\n");
    f.config->LoadGraphSettings();

    EXPECT_EQ(f.terminal(4).m_type, 0);
    // GROUP counts from zero, so 0 is group 1 and 16 lies past the end. The replacement is -1,
    // because 0 would put the station into group 1.
    EXPECT_EQ(f.terminal(4).m_group, -1);
    EXPECT_EQ(f.terminal(6).m_type, 0);
    EXPECT_EQ(f.terminal(6).m_group, -1);
    EXPECT_EQ(f.terminal(6).m_comment, QString(49, 'c'));
    EXPECT_EQ(f.terminal(4).m_connected, 1);
    EXPECT_EQ(f.terminal(4).m_lineType, 1);
    EXPECT_EQ(f.terminal(6).m_lineType, 1);
    // The save flag is set by a positive number: SKNO4=2 loads as 1, but SKNO6=-1 as 0. The watch
    // flags differ, since TPOWER6=-1 below loads as 1.
    EXPECT_EQ(f.terminal(4).m_save, 1);
    EXPECT_EQ(f.terminal(6).m_save, 0);
    EXPECT_EQ(f.terminal(4).m_demandWatch, 1);
    // Reading stops at the first character that does not belong to the number, so "12.5kW" gives
    // 12.5 and "abc" gives 0.0.
    EXPECT_EQ(f.terminal(4).m_demandLimit, 12.5);
    EXPECT_EQ(f.terminal(4).m_pfLimit, 0.0);
    EXPECT_EQ(f.terminal(6).m_pfWatch, 1);
    EXPECT_EQ(f.terminal(5).m_sheetName, "No%N");      // an empty station pattern gets the default
    EXPECT_EQ(f.group(5).m_sheetName, "");             // an empty group pattern stays empty
    EXPECT_EQ(f.group(2).m_demandLimit, 7.25);
    EXPECT_EQ(f.config->m_groupSubfolders, 1);
    // The decimals set the analog scale as a power of ten. CH0ANG_POINT=6 is out of range and
    // falls back to 0 decimals, scale 1; CH1ANG_POINT=3 gives 1000.
    EXPECT_EQ(f.config->m_csvChannels[0].m_decimals, 0);
    EXPECT_EQ(f.config->m_csvChannels[0].m_analogScale, 1.0);
    EXPECT_EQ(f.config->m_csvChannels[1].m_analogScale, 1000.0);
    // A key with unreadable text is not the same as an absent one: "x" reads as 0.0, while a
    // missing prescale gets 1.0.
    EXPECT_EQ(f.config->m_csvChannels[1].m_prescale, 0.0);
    EXPECT_EQ(f.config->m_csvChannels[1].m_cumulative, -4);
}

TEST(GraphSettings, ReportFoldersRelativeToTheWorkingFolderBecomeAbsolute)
{
    struct Case { const char* value; QString expected; };
    // The table needs paths before the fixtures of the single cases exist, so they are built on
    // this one's folder and moved to the right folder inside the loop.
    GraphSettingsFixture probe;
    const Case cases[] = {
        {"..\\Out", QDir::cleanPath(probe.folder.file("Out"))},
        {"../Out/Sub", QDir::cleanPath(probe.folder.file("Out/Sub"))},
        {".\\Out", ".\\Out"},
        {"X", DefaultReportFolder(probe)},
        {"/srv/reports", "/srv/reports"},
    };
    for (const Case& c : cases) {
        GraphSettingsFixture f(QByteArray("[GRAPH TERMINAL]\r\nSTFLDPATH=") + c.value + "\r\n");
        f.config->LoadFileOptions();
        // Expected values without the probe's path, such as "/srv/reports", pass through this
        // replacement unchanged.
        const QString expected = QString(c.expected).replace(probe.folder.path(), f.folder.path());
        EXPECT_EQ(f.config->m_stationFolder, expected) << c.value;
    }
}

TEST(GraphSettings, SetValuesAreWrittenWithTheirOwnDecimalsAndReadBack)
{
    GraphSettingsFixture f;
    f.group(3).m_demandLimit = 12.5;
    f.group(3).m_save = 1;
    f.terminal(8).m_demandLimit = 12.5;
    f.terminal(8).m_pfLimit = 0.75;
    f.config->m_csvChannels[1].m_prescale = 2.5;
    f.config->m_csvChannels[1].m_decimals = 2;
    ASSERT_TRUE(f.config->SaveGroups());
    ASSERT_TRUE(f.config->SaveTerminals());
    ASSERT_TRUE(f.config->SaveCsvGraph());

    const QByteArray file = f.terminalIni();
    // Group limits and prescales carry six decimals, station limits two: the same 12.5 becomes
    // 12.500000 here and 12.50 for station 8. The line end in the search text also rules out
    // longer values.
    EXPECT_TRUE(file.contains("GDEMANDVAL3=12.500000\r\n"));
    EXPECT_TRUE(file.contains("SGNO3=1\r\n"));
    EXPECT_TRUE(file.contains("TDEMANDVAL8=12.50\r\n"));
    EXPECT_TRUE(file.contains("TPOWERVAL8=0.75\r\n"));
    EXPECT_TRUE(file.contains("CH1CNT_PSCL=2.500000\r\n"));

    // A fresh fixture starts from the saved bytes, so the values must have survived the file.
    // Exact comparison works because 12.5 has an exact binary form.
    GraphSettingsFixture reread(file);
    reread.config->LoadGraphSettings();
    EXPECT_EQ(reread.group(3).m_demandLimit, 12.5);
    EXPECT_EQ(reread.terminal(8).m_demandLimit, 12.5);
    EXPECT_EQ(reread.config->m_csvChannels[1].m_analogScale, 100.0);
}

TEST(GraphSettings, AQZ5PLoadsAndSavesItsUnitsWithTheStationsSaveFlagAndSheetName)
{
    GraphSettingsFixture f("[TERMINAL]\r\nTYPE7=6\r\nGROUP7=2\r\nCOMMENT7=Press\r\n"
                           "[GRAPH TERMINAL]\r\nLINETYPE307=3\r\nTDEMANDVAL307=4.5\r\n");
    f.app.m_stationTable[7].type = StationType::QZ5P;
    f.config->LoadGraphSettings();
    // The units of station 7 are numbered 107 to 707, and u = 0 is the station itself. The file
    // names type, group and comment for 7 alone, so the load has to copy them to the units.
    for (int u = 0; u <= 7; ++u) {
        const GraphTermSetting& t = f.terminal(7 + 100 * u);
        EXPECT_EQ(t.m_type, StationType::QZ5P) << u;
        EXPECT_EQ(t.m_group, 2) << u;
        EXPECT_EQ(t.m_comment, "Press") << u;
    }
    EXPECT_EQ(f.terminal(307).m_lineType, 3);

    // Flag and sheet name are set on the station alone and must reach the keys of all seven units,
    // whereas line type and demand limit stay each unit's own, as 307 shows.
    f.terminal(7).m_save = 1;
    f.terminal(7).m_sheetName = "P%N";
    ASSERT_TRUE(f.config->SaveTerminals());
    QByteArray file = f.terminalIni();
    for (int u = 1; u <= 7; ++u) {
        const QByteArray n = QByteArray::number(7 + 100 * u);
        EXPECT_TRUE(file.contains("SKNO" + n + "=1\r\n")) << u;
        EXPECT_TRUE(file.contains("SKNONAME" + n + "=P%N\r\n")) << u;
    }
    EXPECT_TRUE(file.contains("LINETYPE307=3\r\n"));
    EXPECT_TRUE(file.contains("TDEMANDVAL307=4.50\r\n"));
    EXPECT_FALSE(file.contains("SKNO108="));

    // Units are written only while the station is a QZ5P.
    GraphSettingsFixture other;
    other.terminal(7).m_type = StationType::QZ3T;
    ASSERT_TRUE(other.config->SaveTerminals());
    EXPECT_FALSE(other.terminalIni().contains("SKNO107="));
}

// The station and group dialogs own TYPE, COMMENT, GROUP and NAME. The graph
// store's copies are 49 characters at most and stale once those dialogs
// saved: saving the graph settings must not write them back.
TEST(GraphSettings, SavingGraphSettingsNeverWritesTheKeysTheStationAndGroupDialogsOwn)
{
    const QByteArray longComment(60, 'k');
    GraphSettingsFixture f("[TERMINAL]\r\nTYPE3=2\r\nCOMMENT3=" + longComment +
                           "\r\nGROUP3=4\r\n[GROUP]\r\nNAME5=Line\r\n");
    f.config->LoadGraphSettings();
    // From here the configuration holds the shortened comment and the old type, group and name.
    // Written back, any of them would differ from the file put in place next.
    ASSERT_EQ(f.terminal(3).m_comment.size(), 49);

    // The station dialog changes the station after the graph side loaded.
    const QByteArray coreNow = "[TERMINAL]\r\nTYPE3=5\r\nCOMMENT3=Fan\r\nGROUP3=1\r\n[GROUP]\r\nNAME5=Hall\r\n";
    f.folder.write(QStringLiteral("work/Terminal.ini"), coreNow);

    f.terminal(3).m_save = 1;
    f.group(5).m_demandWatch = 1;
    ASSERT_TRUE(f.config->SaveFileOptions());
    ASSERT_TRUE(f.config->SaveTerminals());
    ASSERT_TRUE(f.config->SaveGroups());

    const QByteArray file = f.terminalIni();
    EXPECT_TRUE(file.startsWith(coreNow)) << file.left(200).constData();
    // The leading line feed ties the match to the start of a line; otherwise LINETYPE would count
    // as TYPE and SKNONAME as NAME. The search begins after the dialogs' own text, which rightly
    // holds these keys.
    for (const char* key : {"\nTYPE", "\nCOMMENT", "\nGROUP", "\nNAME"})
        EXPECT_FALSE(file.mid(coreNow.size()).contains(key)) << key;
    EXPECT_TRUE(file.contains("SKNO3=1\r\n"));
    EXPECT_TRUE(file.contains("GDEMAND5=1\r\n"));
}
