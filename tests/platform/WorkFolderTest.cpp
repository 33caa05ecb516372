#include "platform/WorkFolder.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

TEST(WorkFolder, ProgramFilesAreFoundWithoutRegardToCase)
{
    TempFolder dir;
    dir.write("terminal.ini", "");
    dir.write("COMMSETTING.INI", "");
    dir.write("TMP/Tmp01.dat", "");
    dir.write("Both.ini", "");
    dir.write("both.ini", "");
    const struct { const char* name; const char* found; } cases[] = {
        {"Terminal.ini", "terminal.ini"},
        {"CommSetting.ini", "COMMSETTING.INI"},
        {"tmp/tmp01.dat", "TMP/Tmp01.dat"},
        {"tmp/tmp02.dat", "TMP/tmp02.dat"},     // a new file in an existing folder
        {"Ordova.ini", "Ordova.ini"},           // a new file keeps the given spelling
        {"both.ini", "both.ini"},               // the exact spelling wins
        {"BOTH.INI", "Both.ini"},               // else the first in sorted order
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindProgramFile(dir.path(), c.name), dir.path() + "/" + c.found) << c.name;
}

TEST(WorkFolder, JoinPathPutsOneSeparatorBetween)
{
    EXPECT_EQ(JoinPath("/work", "a.ini"), "/work/a.ini");
    EXPECT_EQ(JoinPath("/work/", "a.ini"), "/work/a.ini");
    EXPECT_EQ(JoinPath("/", "a.ini"), "/a.ini");
    EXPECT_EQ(JoinPath("", "a.ini"), "a.ini");
}
