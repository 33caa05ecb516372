/*
 * Checks how Terminal.ini is read into the station table and the group names, and how the four
 * Save functions write them back. The tests build a fixture that puts an ini text into a temporary
 * folder and points an app at that folder. From there LoadStationTable fills the app's memory, or
 * the test sets records by hand, and the savers turn memory into bytes that are compared
 * literally. Stations and expansion units share one table: unit u of station n is record u * 100 +
 * n, so 104 is unit 1 of station 4.
 */
#include "config/TerminalIni.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TerminalFixture
{
    explicit TerminalFixture(const QByteArray& text = QByteArray())
    {
        // The default argument is a null array, so no file exists at all; an empty but non-null
        // text would still create an empty file.
        if (!text.isNull())
            folder.write("Terminal.ini", text);
        app.m_workFolder = folder.path();
    }
    // Reads the disk anew on each call, so a copy taken before a later save can be compared with
    // the result of that save.
    QByteArray file() const { return TempFolder::read(folder.file("Terminal.ini")); }
    StationRecord& station(int index) { return app.m_stationTable[index]; }

    TempFolder folder;
    COrdovaApp app;
};

} // namespace

TEST(TerminalIni, BadTypesAndGroupsAreReplacedAndOtherValuesTakenAsRead)
{
    // The fields after the lines are what station 5 must hold after loading. Type 9 and group 16
    // are out of range and fall back to 0 and -1, while 6 and 15 are kept. Text that is no number
    // reads as 0, which for a group is a valid value, whereas an empty GROUP5 gives -1. PSCL5
    // takes the leading number, 12.5 from "12.5kg", and overflows to HUGE_VAL; SYST5 is not
    // range-checked, so -4 stays.
    struct Case { const char* lines; int type; int group; bool registered; double pscl; int syst; };
    const Case cases[] = {
        {"[TERMINAL]\r\nTYPE5=9\r\nGROUP5=16\r\n", 0, -1, false, 0.0, 0},
        {"[TERMINAL]\r\nTYPE5=-2\r\nGROUP5=-7\r\n", 0, -1, false, 0.0, 0},
        {"[TERMINAL]\r\nTYPE5=6\r\nGROUP5=15\r\n", 6, 15, false, 0.0, 0},
        {"[TERMINAL]\r\nTYPE5=abc\r\nGROUP5=x\r\n", 0, 0, false, 0.0, 0},
        {"[TERMINAL]\r\nGROUP5=\r\n", 0, -1, false, 0.0, 0},
        {"[CONN]\r\nKNO5=2\r\n", 0, -1, true, 0.0, 0},
        {"[CONN]\r\nKNO5=0\r\n", 0, -1, false, 0.0, 0},
        {"[TERM_STAT]\r\nPSCL5=abc\r\nSYST5=2\r\n", 0, -1, false, 0.0, 2},
        {"[TERM_STAT]\r\nPSCL5=12.5kg\r\nSYST5=-4\r\n", 0, -1, false, 12.5, -4},
        {"[TERM_STAT]\r\nPSCL5=1e400\r\n", 0, -1, false, HUGE_VAL, 0},
    };
    for (const auto& c : cases) {
        TerminalFixture f(c.lines);
        LoadStationTable(f.app);
        const StationRecord& s = f.station(5);
        EXPECT_EQ(s.type, c.type) << c.lines;
        EXPECT_EQ(s.group, c.group) << c.lines;
        EXPECT_EQ(s.registered, c.registered) << c.lines;
        EXPECT_EQ(s.pulseScale, c.pscl) << c.lines;
        EXPECT_EQ(s.syst, c.syst) << c.lines;
    }
}

TEST(TerminalIni, TextsComeBackWithAtMost49Characters)
{
    // Longer than the limit, so 15 of the 64 characters must be dropped. NAME keys count from 1
    // and m_groups from 0: NAME2 lands in m_groups[1].
    const QByteArray longText(64, 'c');
    TerminalFixture f("[TERMINAL]\r\nCOMMENT3=" + longText + "\r\nCOMMENT4=short\r\n[GROUP]\r\nNAME2=" + longText +
                      "\r\nNAME16=Line B\r\n");
    LoadStationTable(f.app);
    EXPECT_EQ(f.station(3).comment, QString(49, 'c'));
    EXPECT_EQ(f.station(4).comment, "short");
    EXPECT_EQ(f.app.m_groups[1].name, QString(49, 'c'));
    EXPECT_EQ(f.app.m_groups[15].name, "Line B");
    EXPECT_TRUE(f.app.m_groups[0].name.isEmpty());
}

TEST(TerminalIni, RecordZeroAndAMissingFileGiveTheDefaults)
{
    TerminalFixture f;
    // Record 0 has no station keys here, yet loading must reset it too; without these values the
    // test could not tell a reset from an untouched record.
    f.station(0).type = 3;
    f.station(0).registered = true;
    f.station(0).pulseScale = 7;
    LoadStationTable(f.app);
    for (int index : {0, 1, 99}) {
        const StationRecord& s = f.station(index);
        EXPECT_EQ(s.type, 0);
        EXPECT_EQ(s.group, -1);
        EXPECT_FALSE(s.registered);
        EXPECT_TRUE(s.comment.isEmpty());
        EXPECT_EQ(s.pulseScale, 0.0);
        EXPECT_EQ(s.syst, 0);
    }
}

TEST(TerminalIni, AnExpansionStationReadsItsUnitsAndKeepsKindsBeyondTheLastItem)
{
    // Type 6 makes station 4 an expansion station whose unit keys are read; station 8 has type 2,
    // so its SYST108 and UNIT_TYPE8 must be ignored.
    TerminalFixture f("[TERMINAL]\r\nTYPE4=6\r\nTYPE8=2\r\n"
                      "[TERM_STAT]\r\nSYST4=1\r\nSYST104=2\r\nSYST704=3\r\nUNIT_TYPE4=66,67,\r\n"
                      "PSCL_UNIT104=1.5,2.25\r\nPSCL_UNIT204=3.5\r\nPSCL_UNIT304=,x\r\n"
                      "SYST108=5\r\nUNIT_TYPE8=66\r\n");
    // Values set before loading show which items the file replaces. "66,67," changes the first two
    // kinds and leaves 3 to 8, its trailing comma adding no item. Likewise "3.5" leaves the second
    // 9 of record 204, and ",x" turns 304 into 0 and 9.
    f.station(4).unitKind = {1, 2, 3, 4, 5, 6, 7, 8};
    f.app.m_stationTable[204].channelScale = {9, 9};
    f.app.m_stationTable[304].channelScale = {9, 9};
    LoadStationTable(f.app);

    EXPECT_EQ(f.station(4).syst, 1);
    EXPECT_EQ(f.app.m_stationTable[104].syst, 2);
    EXPECT_EQ(f.app.m_stationTable[704].syst, 3);
    EXPECT_EQ(f.station(4).unitKind, (std::array<int, 8>{66, 67, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(f.app.m_stationTable[104].channelScale, (std::array<double, 2>{1.5, 2.25}));
    EXPECT_EQ(f.app.m_stationTable[204].channelScale, (std::array<double, 2>{3.5, 9}));
    EXPECT_EQ(f.app.m_stationTable[304].channelScale, (std::array<double, 2>{0, 9}));

    EXPECT_EQ(f.app.m_stationTable[108].syst, 0) << "unit keys of other models are not read";
    EXPECT_EQ(f.station(8).unitKind[0], 0);
}

TEST(TerminalIni, TheWritersWriteTheirKeysInOrderAndKeepEverythingElse)
{
    // The first section's name ends in TERMINAL, so a writer that matched names loosely would put
    // its keys there. The note and SPARE belong to no writer and must survive in place.
    const QByteArray original = "[GRAPH TERMINAL]\r\nX1=keep me\r\n"
                                "[TERMINAL]\r\n; hand-written note\r\nTYPE1=0\r\nSPARE=1\r\n";
    TerminalFixture f(original);
    LoadStationTable(f.app);
    StationRecord& s3 = f.station(3);
    s3.type = StationType::QZ5P;
    s3.comment = "Main building";
    s3.group = 2;
    s3.registered = true;
    s3.pulseScale = 1.0;
    s3.syst = 1;
    s3.unitKind = {66, 67, 68, 0, 0, 0, 0, 0};
    // Has more digits than the six decimals written, so the text ends in 1234.567890.
    f.app.m_stationTable[103].channelScale = {0.5, 1234.5678905};
    f.station(7).pulseScale = -2.5;
    f.app.m_groups[1].name = "Plant 2";

    // The order of these calls shapes the expected bytes, because new keys go to the end of their
    // section.
    ASSERT_TRUE(SaveTerminalTypes(f.app));
    ASSERT_TRUE(SaveConnections(f.app));
    ASSERT_TRUE(SaveStationGroups(f.app));
    ASSERT_TRUE(SaveTerminalStatus(f.app));
    const QByteArray file = f.file();

    // TYPE1 already exists and keeps its line, while COMMENT1 is new and therefore follows SPARE.
    EXPECT_TRUE(file.startsWith("[GRAPH TERMINAL]\r\nX1=keep me\r\n[TERMINAL]\r\n; hand-written note\r\nTYPE1=0\r\n"
                                "SPARE=1\r\nCOMMENT1=\r\nTYPE2=0\r\nCOMMENT2=\r\nTYPE3=6\r\nCOMMENT3=Main building\r\n"));
    EXPECT_TRUE(file.contains("TYPE99=0\r\nCOMMENT99=\r\nGROUP1=-1\r\nGROUP2=-1\r\nGROUP3=2\r\n"));
    EXPECT_TRUE(file.contains("[CONN]\r\nKNO1=0\r\nKNO2=0\r\nKNO3=1\r\n"));
    EXPECT_TRUE(file.contains("[GROUP]\r\nNAME1=\r\nNAME2=Plant 2\r\nNAME3=\r\n"));
    EXPECT_TRUE(file.contains("NAME16=\r\n"));
    // An expansion station's units 1 to 7 follow its own SYST key. The UNIT_TYPE list ends with a
    // comma, the PSCL_UNIT pair does not.
    EXPECT_TRUE(file.contains("PSCL3=1.000000\r\nSYST3=1\r\nSYST103=0\r\nSYST203=0\r\nSYST303=0\r\nSYST403=0\r\n"
                              "SYST503=0\r\nSYST603=0\r\nSYST703=0\r\nUNIT_TYPE3=66,67,68,0,0,0,0,0,\r\n"
                              "PSCL_UNIT103=0.500000,1234.567890\r\nPSCL_UNIT203=0.000000,0.000000\r\n"));
    EXPECT_TRUE(file.contains("PSCL_UNIT703=0.000000,0.000000\r\nPSCL4=0.000000\r\nSYST4=0\r\n"));
    EXPECT_TRUE(file.contains("PSCL7=-2.500000\r\n"));
    EXPECT_FALSE(file.contains("UNIT_TYPE4")) << "unit keys only for an expansion station";
}

TEST(TerminalIni, WhatTheWritersWroteReadsBackTheSame)
{
    TerminalFixture f;
    // The remainders run through the whole valid ranges: types 0 to 6 and groups -1 to 15, for
    // example 15 for n = 16 and -1 again for n = 17. The scales are multiples of 0.125, which six
    // decimals hold exactly, so the doubles can be compared for equality later.
    for (int n = 1; n <= 99; ++n) {
        StationRecord& s = f.station(n);
        s.type = n % 7;
        s.group = n % 17 - 1;
        s.registered = n % 3 == 0;
        s.comment = QStringLiteral("Meter %1").arg(n);
        s.pulseScale = n * 0.25;
        s.syst = n % 3;
        if (s.type == StationType::QZ5P) {
            s.unitKind = {66, 69, 67, 68, 0, 66, 0, 0};
            for (int u = 1; u <= 7; ++u) {
                f.app.m_stationTable[u * 100 + n].syst = u % 3;
                f.app.m_stationTable[u * 100 + n].channelScale = {u * 1.5, n * 0.125};
            }
        }
    }
    // Even indexes stay empty, so empty names make the round trip as well.
    for (int g = 0; g < 16; ++g)
        f.app.m_groups[static_cast<size_t>(g)].name = g % 2 ? QStringLiteral("Group %1").arg(g) : QString();
    ASSERT_TRUE(SaveTerminalTypes(f.app) && SaveConnections(f.app) && SaveStationGroups(f.app) &&
                SaveTerminalStatus(f.app));
    const QByteArray written = f.file();

    COrdovaApp again;
    // Shares the fixture's folder, so the saves below overwrite the same file that f.file() reads.
    again.m_workFolder = f.folder.path();
    LoadStationTable(again);
    for (int n = 1; n <= 99; ++n) {
        const StationRecord& a = f.station(n);
        const StationRecord& b = again.m_stationTable[n];
        EXPECT_EQ(b.type, a.type);
        EXPECT_EQ(b.group, a.group);
        EXPECT_EQ(b.registered, a.registered);
        EXPECT_EQ(b.comment, a.comment);
        EXPECT_EQ(b.pulseScale, a.pulseScale);
        EXPECT_EQ(b.syst, a.syst);
        EXPECT_EQ(b.unitKind, a.unitKind);
        for (int u = 1; u <= 7; ++u) {
            // Compared for stations of other types too: their unit records were never set, so both
            // sides must still hold the defaults.
            EXPECT_EQ(again.m_stationTable[u * 100 + n].syst, f.app.m_stationTable[u * 100 + n].syst);
            EXPECT_EQ(again.m_stationTable[u * 100 + n].channelScale, f.app.m_stationTable[u * 100 + n].channelScale);
        }
    }
    for (int g = 0; g < 16; ++g)
        EXPECT_EQ(again.m_groups[static_cast<size_t>(g)].name, f.app.m_groups[static_cast<size_t>(g)].name);

    ASSERT_TRUE(SaveTerminalTypes(again) && SaveConnections(again) && SaveStationGroups(again) &&
                SaveTerminalStatus(again));
    EXPECT_EQ(f.file(), written) << "saving what was read changes no byte";
}

TEST(TerminalIni, AStationNoLongerAnExpansionUnitKeepsItsOldUnitKeys)
{
    // The file is not loaded, so the table knows nothing of these values; if the save touched the
    // unit keys, they would be replaced from the table.
    TerminalFixture f("[TERM_STAT]\r\nUNIT_TYPE6=66,0,0,0,0,0,0,0,\r\nSYST106=2\r\n");
    f.station(6).type = StationType::QZ2E;
    ASSERT_TRUE(SaveTerminalStatus(f.app));
    EXPECT_TRUE(f.file().contains("UNIT_TYPE6=66,0,0,0,0,0,0,0,\r\nSYST106=2\r\n"));
}
