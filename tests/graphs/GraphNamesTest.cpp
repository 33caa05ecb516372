/*
 * Checks how the graph settings store turns file-name patterns into names, how folder paths are
 * created, and how group members and unit kinds are looked up. Each test builds its own fixture,
 * so a record changed in one is not seen in the next. The names come from three sources: the fixed
 * clock, which gives 20240501093000, the store's records, and the station table of the app.
 */
#include "GraphSettingsFixture.h"

#include "graphs/data/GraphCodes.h"
#include "graphs/data/GraphFolders.h"
#include "model/CodeSpaces.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Station 5 a QZ6C in group index 1 ("  Line A "), station 12 a QZ5P with
// unit 3 a power unit and unit 4 an analog unit, group 5 without a name.
struct NamesFixture : GraphSettingsFixture
{
    NamesFixture()
    {
        // m_group counts groups from 0 while group() counts from 1, so index 1 and group(2) are
        // the same group.
        terminal(5).m_group = 1;
        group(2).m_name = QStringLiteral("  Line A ");
        terminal(12).m_type = StationType::QZ5P;
        StationRecord& qz5p = app.m_stationTable[12];
        qz5p.type = StationType::QZ5P;
        qz5p.unitKind[3] = UnitKind::PowerB;
        qz5p.unitKind[4] = UnitKind::Analog;
    }
};

QString& group(NamesFixture& f, int number)
{
    return f.group(number).m_name;
}

} // namespace

TEST(MakeFileName, PlaceholdersGiveKindStationTimeAndGroup)
{
    NamesFixture f;
    struct Case { const char* pattern; int kind; bool isGroup; int number; int channel; QString expected; };
    // A number above 99 is a unit: 312 is unit 3 of station 12, and 412 with channel 1 becomes
    // "12(4-CH1)". The QZ5P station itself gets "(M)". Station 6 is given no group here, so its %G
    // stays as it stands, and the unknown kind 7 makes %T empty.
    const Case cases[] = {
        {"%T_%D", GraphKind::Daily, false, 5, 0, QStringLiteral("日報_20240501093000")},
        {"%T_Group_%D", GraphKind::PowerFactor, true, 5, 0, QStringLiteral("力率_Group_20240501093000")},
        {"No%N", GraphKind::Daily, false, 312, 0, QStringLiteral("No12(3)")},
        {"No%N", GraphKind::Daily, false, 12, 0, QStringLiteral("No12(M)")},
        {"No%N", GraphKind::Daily, false, 412, 1, QStringLiteral("No12(4-CH1)")},
        {"%N", GraphKind::Monthly, true, 7, 0, QStringLiteral("G7")},
        {"%G", GraphKind::Daily, true, 5, 0, QStringLiteral("Group05")},
        {"%G-%G", GraphKind::Daily, false, 5, 0, QStringLiteral("Line A-Line A")},
        {"%G", GraphKind::Daily, false, 6, 0, QStringLiteral("%G")},
        {"%T_%N", 7, false, 5, 0, QStringLiteral("_5")},
        {"Report", GraphKind::Demand, false, 5, 0, QStringLiteral("Report")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.config->MakeFileName(QString::fromUtf8(c.pattern), c.kind, c.isGroup, c.number, c.channel),
                  c.expected)
            << c.pattern << " " << c.number;
}

// Group names are free text: taken into a file or folder name as they stand
// they can climb out of the report folder or make two groups write one file.
TEST(MakeFileName, GroupNamesBecomeSafeAndDistinctFileNames)
{
    NamesFixture f;
    // Both pairs of dots and both slashes are replaced one character at a time, which gives six
    // underscores before "etc".
    group(f, 1) = QStringLiteral("../../etc");
    group(f, 3) = QStringLiteral("a/b\\c:d\te");
    group(f, 4) = QStringLiteral("Plant");
    // Differs from group 4 only in case. Both names get their group number, so they stay apart on
    // a file system that ignores case.
    group(f, 6) = QStringLiteral("plant");
    group(f, 7) = QStringLiteral("Group08");  // what unnamed group 8 is called
    group(f, 9) = QStringLiteral("v1.2..3");

    EXPECT_EQ(f.config->MakeFileName("%G", 0, true, 1, 0), "______etc");
    EXPECT_EQ(f.config->MakeFileName("%G", 0, true, 3, 0), "a_b_c_d_e");
    EXPECT_EQ(f.config->MakeFileName("%G", 0, true, 4, 0), "Plant_04");
    EXPECT_EQ(f.config->MakeFileName("%G", 0, true, 6, 0), "plant_06");
    EXPECT_EQ(f.config->MakeFileName("%G", 0, true, 7, 0), "Group08_07");
    EXPECT_EQ(f.config->MakeFileName("%G", 0, true, 8, 0), "Group08_08");
    // A single dot is kept; only the two in a row are replaced.
    EXPECT_EQ(f.config->MakeFileName("%G", 0, true, 9, 0), "v1.2__3");
    // GroupFileName takes the index from 0, so 1 is group 2, whose name loses its outer spaces.
    EXPECT_EQ(f.config->GroupFileName(1), "Line A");
}

TEST(CreateFolder, CreatesTheWholePathAndReportsFailureHonestly)
{
    GraphSettingsFixture f;
    const QString deep = f.folder.file("reports/2024/May");
    EXPECT_FALSE(FolderExists(deep));
    EXPECT_TRUE(CreateFolder(deep));
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_TRUE(CreateFolder(deep));  // already there

    const QString file = f.folder.write("plain", "x");
    // A plain file can neither hold a folder nor pass for one, so both calls have to fail.
    EXPECT_FALSE(CreateFolder(file + "/below"));
    EXPECT_FALSE(CreateFolder(file));
    EXPECT_FALSE(FolderExists(file));
    EXPECT_FALSE(CreateFolder(QString()));
}

TEST(GraphSettings, GroupMembershipAndUnitKindsComeFromTheRecordsAndTheStationTable)
{
    NamesFixture f;
    EXPECT_EQ(f.config->HasConnectedGroupMember(1), 0);
    // Belonging to the group is not enough: station 5 counts only once it is connected.
    f.terminal(5).m_connected = 1;
    EXPECT_EQ(f.config->HasConnectedGroupMember(1), 1);
    EXPECT_EQ(f.config->HasConnectedGroupMember(0), 0);

    EXPECT_EQ(f.config->UnitKindOf(412), UnitKind::Analog);
    EXPECT_EQ(f.config->UnitKindOf(312), UnitKind::PowerB);
    EXPECT_EQ(f.config->UnitKindOf(12), 0);
    // Only the table entry changes, and unit 4 still has its Analog kind there. The answer drops
    // to 0 because the station is no longer a QZ5P.
    f.app.m_stationTable[12].type = StationType::QZ3T;
    EXPECT_EQ(f.config->UnitKindOf(412), 0);
    EXPECT_EQ(f.config->UnitKindOf(800), 0);
}
