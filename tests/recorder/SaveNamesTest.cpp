// The names under which the save dialog writes its copies.
#include "recorder/SaveNames.h"

#include <gtest/gtest.h>

namespace {

// Each name is UTF-8 text and is decoded before the check; problem is the one verdict expected for
// it.
struct NameCase {
    const char* name;
    NameProblem problem;
};

// A separator outranks the dots in front of it, so ../NO5.csv reports Separator. Dots are refused
// only when they are the whole name, which is why ..csv passes.
const NameCase kNameCases[] = {
    {"NO5.csv", NameProblem::None},
    {"a.csv.csv", NameProblem::None},
    {"..csv", NameProblem::None},
    {"Logs 2024 (east)", NameProblem::None},
    {"測定データ.csv", NameProblem::None},
    {"", NameProblem::Empty},
    {"../NO5.csv", NameProblem::Separator},
    {"sub/NO5.csv", NameProblem::Separator},
    {"/etc/passwd", NameProblem::Separator},
    {"..\\NO5.csv", NameProblem::Separator},
    {".", NameProblem::DotName},
    {"..", NameProblem::DotName},
    {"a:b.csv", NameProblem::BadCharacter},
    {"what?.csv", NameProblem::BadCharacter},
    {"star*.csv", NameProblem::BadCharacter},
    {"tab\there.csv", NameProblem::BadCharacter},
    {"line\nbreak.csv", NameProblem::BadCharacter},
    {"<NO5>.csv", NameProblem::BadCharacter},
    {"\"q\".csv", NameProblem::BadCharacter},
    {"pipe|.csv", NameProblem::BadCharacter},
};

TEST(SaveFileNames, AreRefusedWhenTheyLeaveTheFolderOrHoldRefusedCharacters)
{
    for (const NameCase& c : kNameCases)
        EXPECT_EQ(CheckSaveFileName(QString::fromUtf8(c.name)), c.problem) << c.name;
    // The limit of 255 counts bytes of UTF-8, not characters, so 86 kana of three bytes each are
    // already too long.
    EXPECT_EQ(CheckSaveFileName(QString(255, u'a')), NameProblem::None);
    EXPECT_EQ(CheckSaveFileName(QString(256, u'a')), NameProblem::TooLong);
    EXPECT_EQ(CheckSaveFileName(QString(86, u'あ')), NameProblem::TooLong);  // 258 bytes of UTF-8
}

TEST(SaveFileNames, QZ5PUnitsTakeTheirMarkBeforeTheLastFourCharacters)
{
    // Unit 0 is marked (M), another unit by its number. In a.csv.csv both occurrences of .csv give
    // way to the mark and one follows at the end, so a(M)(M).csv is expected, not a.csv(M).csv. A
    // name of four characters or fewer gets its mark in front.
    const struct {
        const char* name;
        int unit;
        const char* target;
    } cases[] = {
        {"NO5.csv", 0, "NO5(M).csv"}, {"NO5.csv", 1, "NO5(1).csv"},   {"NO5.csv", 7, "NO5(7).csv"},
        {"a.csv.csv", 0, "a(M)(M).csv"}, {"ab", 3, "(3)ab"},          {"data", 0, "(M)data"},
        {"NO7.txt", 2, "NO7(2).txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnitFileName(QString::fromUtf8(c.name), c.unit), QString::fromUtf8(c.target))
            << c.name << " unit " << c.unit;
}

TEST(SaveFileNames, DefaultsNameTheStationWithoutLeadingZeros)
{
    EXPECT_EQ(StationFileName(5), QStringLiteral("NO5.csv"));
    EXPECT_EQ(StationFileName(42), QStringLiteral("NO42.csv"));
    EXPECT_EQ(GroupFileName(GroupFilePattern(), 5), QStringLiteral("NO5.csv"));
    // Both asterisks take the number, not just the first.
    EXPECT_EQ(GroupFileName(QStringLiteral("east*_*.csv"), 12), QStringLiteral("east12_12.csv"));
}

TEST(SaveFileNames, GroupNamesBecomeFolderNamesThatStayInTheFolder)
{
    // A refused character becomes one underscore, so x:y*z? keeps its length. Dots are replaced
    // only when they are the whole name.
    const struct {
        const char* group;
        const char* folder;
    } cases[] = {
        {"East", "East"},        {"East/West", "East_West"}, {"..", "__"},        {".", "_"},
        {"a\\b", "a_b"},         {"x:y*z?", "x_y_z_"},       {"", "_"},           {"..hidden", "..hidden"},
        {"東棟", "東棟"},
    };
    for (const auto& c : cases) {
        const QString folder = CleanFolderName(QString::fromUtf8(c.group));
        EXPECT_EQ(folder, QString::fromUtf8(c.folder)) << c.group;
        EXPECT_EQ(CheckSaveFileName(folder), NameProblem::None) << c.group;
    }
    // 300 characters of three bytes make 900, so at most 85 of them can remain.
    EXPECT_LE(CleanFolderName(QString(300, u'漢')).toUtf8().size(), 255);
}

} // namespace
