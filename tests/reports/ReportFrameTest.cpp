/*
 * Checks the helpers that the report sheets rest on: sheet names, terminal labels, month lengths,
 * missing values, date texts, file names and folders. The folder tests work in temporary
 * directories, and the last test runs a whole export in a worker thread. The date test changes the
 * process-wide locale and resources and resets both before it ends, so that later tests do not
 * inherit them.
 */
#include "ReportTestData.h"

#include "platform/CResources.h"
#include "reports/ReportPath.h"
#include "reports/ReportSheetFrame.h"
#include "reports/ReportStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct SheetNameCase {
    const char* given;
    QStringList taken;
    const char* cleaned;   // what the caller's text becomes
    const char* sheet;     // the new sheet's name
};

class SheetNames : public ::testing::TestWithParam<SheetNameCase>
{
};

// CleanSheetName changes the caller's string in place but does not cut it. UniqueSheetName then
// does the cutting and adds _5, taken from its second argument, when the name is empty or already
// in use.
TEST_P(SheetNames, AreCleanedCutAndMadeUniqueWithoutRegardToCase)
{
    const SheetNameCase& c = GetParam();
    QString name = QString::fromUtf8(c.given);
    CleanSheetName(name);
    EXPECT_EQ(name, QString::fromUtf8(c.cleaned));
    EXPECT_EQ(UniqueSheetName(name, 5, c.taken), QString::fromUtf8(c.sheet));
}

// A name is cut to 31 characters, the limit of Excel. When a suffix is needed the 40-digit name
// keeps 26 characters, and _5 makes 28. NO05_5 blocks No05_5 because case is ignored, so that name
// goes on to No05_5_2. In the last case the cut to 31 leaves an apostrophe at the end, and
// dropping it gives 30 characters.
INSTANTIATE_TEST_SUITE_P(
    ReportFrame, SheetNames,
    ::testing::Values(
        SheetNameCase{"No[1]:A/B", {}, "No(1)AB", "No(1)AB"},
        SheetNameCase{"a*b?c\\d", {}, "abcd", "abcd"},
        // A longer name that begins with the new one is no collision.
        SheetNameCase{"No1", {"No10"}, "No1", "No1"},
        SheetNameCase{"no05", {"No05"}, "no05", "no05_5"},
        SheetNameCase{"No05", {"No05", "NO05_5"}, "No05", "No05_5_2"},
        SheetNameCase{"", {}, "", "_5"},
        SheetNameCase{"'quoted'", {}, "quoted", "quoted"},
        SheetNameCase{"0123456789012345678901234567890123456789", {}, "0123456789012345678901234567890123456789",
                      "0123456789012345678901234567890"},
        SheetNameCase{"0123456789012345678901234567890123456789", {"0123456789012345678901234567890"},
                      "0123456789012345678901234567890123456789", "01234567890123456789012345_5"},
        // The cut never leaves an apostrophe at the end.
        SheetNameCase{"012345678901234567890123456789'x", {}, "012345678901234567890123456789'x",
                      "012345678901234567890123456789"}));

TEST(ReportFrame, TerminalLabelsFollowTheModelAndTheUnitKind)
{
    EXPECT_EQ(FormatTerminalLabel(5, kItemActiveEnergy, 0, {}), "05");
    EXPECT_EQ(FormatTerminalLabel(5, kItemActiveEnergy, 0, {kStationTypeQz5p, 0}), "05(M)");
    // In 205 the hundreds give the 2 in parentheses and the rest gives the 5. The channel form
    // appears when item and kind fit, digital value with C or count with D; it starts with a
    // space, does not pad the number and ends in a line break. The other pairs tested give the
    // padded form, as in 05(2).
    EXPECT_EQ(FormatTerminalLabel(205, kItemDigitalValue, 1, {kStationTypeQz5p, 'C'}), " 5(2-CH1)\n");
    EXPECT_EQ(FormatTerminalLabel(205, kItemActiveEnergy, 1, {kStationTypeQz5p, 'C'}), "05(2)");
    EXPECT_EQ(FormatTerminalLabel(312, kItemCount, 0, {kStationTypeQz5p, 'D'}), " 12(3-CH0)\n");
    EXPECT_EQ(FormatTerminalLabel(312, kItemDigitalValue, 0, {kStationTypeQz5p, 'D'}), "12(3)");
}

TEST(ReportFrame, MonthDayCountKnowsLeapYears)
{
    EXPECT_EQ(MonthDayCount(QDate(2024, 2, 10)), 29);
    EXPECT_EQ(MonthDayCount(QDate(2100, 2, 1)), 28);
    EXPECT_EQ(MonthDayCount(QDate(2000, 2, 1)), 29);
    EXPECT_EQ(MonthDayCount(QDate(2024, 4, 30)), 30);
    EXPECT_EQ(MonthDayCount(QDate(2024, 12, 1)), 31);
    // An invalid date has no month to count, so the result is the fallback 30.
    EXPECT_EQ(MonthDayCount(QDate()), 30);
}

// For energy even -0.5 counts as missing. Digital values may be -1 or -5, so there it takes a
// far-off value such as -1e10. IsMissingMarker catches the exact -1 but lets -3.5 through, which
// signed series need.
TEST(ReportFrame, MissingValuesAreMarkersOnlyWhereValuesMayBeNegative)
{
    EXPECT_TRUE(IsMissingEnergyValue(kItemActiveEnergy, -1));
    EXPECT_TRUE(IsMissingEnergyValue(kItemActiveEnergy, -0.5));
    EXPECT_FALSE(IsMissingEnergyValue(kItemActiveEnergy, 0));
    EXPECT_FALSE(IsMissingEnergyValue(kItemDigitalValue, -1));
    EXPECT_FALSE(IsMissingEnergyValue(kItemDigitalValue, -5));
    EXPECT_TRUE(IsMissingEnergyValue(kItemDigitalValue, -1e10));
    // NaN compares false with every number, so a plain test for less than zero would let it pass.
    EXPECT_TRUE(IsMissingEnergyValue(kItemActiveEnergy, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(IsMissingMarker(-1));
    EXPECT_TRUE(IsMissingMarker(-1e10));
    EXPECT_TRUE(IsMissingMarker(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(IsMissingMarker(-3.5));
}

TEST(ReportFrame, DateTextsAreEnglishOnlyWithEnglishResourcesWhateverTheProcessLocale)
{
    const QDateTime time(QDate(2024, 5, 1), QTime(10, 39));
    CResources::UseBuiltIn();
    EXPECT_EQ(ReportDateText(time, ReportDateKind::Daily), "2024/05/01");
    EXPECT_EQ(ReportDateText(time, ReportDateKind::Monthly), "2024/05");
    EXPECT_EQ(ReportDateText(time, ReportDateKind::Demand), "2024/05/01 10:39 ");
    ASSERT_TRUE(CResources::LoadLanguageLibrary(QStringLiteral("libOrdovaResEng.so")));
    // The Japanese default locale makes the check strict: a month name taken from it would not
    // read May.
    QLocale::setDefault(QLocale(QLocale::Japanese));
    EXPECT_EQ(ReportDateText(time, ReportDateKind::Daily), "May 01, 2024");
    EXPECT_EQ(ReportDateText(time, ReportDateKind::Monthly), "May, 2024");
    EXPECT_EQ(ReportDateText(time, ReportDateKind::Demand), "May 01, 2024 10:39 ");
    EXPECT_EQ(LoadResString(ReportStrings::kHourAxis), "Hour(h)");
    QLocale::setDefault(QLocale::c());
    CResources::UseBuiltIn();
    // %% gives one percent sign, and an unknown code such as %q is copied as it stands.
    EXPECT_EQ(FormatReportTime(time, u"%d %% %q"), "01 % %q");
    EXPECT_TRUE(ReportDateText(QDateTime(), ReportDateKind::Daily).isEmpty());
}

TEST(ReportFrame, FileNamesAreCutBeforeTheirExtensionWithoutSplittingCharacters)
{
    EXPECT_EQ(CutFileName(QStringLiteral("short.xlsx"), 255), "short.xlsx");
    // Three bytes per character: 4 of them and the extension fit in 17 bytes.
    EXPECT_EQ(CutFileName(QStringLiteral("日報日報日報.xlsx"), 17), "日報日報.xlsx");
    // The extension takes 5 of the 8 bytes. After the a, 2 bytes remain, too few for the 4-byte
    // emoji, so the name ends there, although the b alone would fit.
    EXPECT_EQ(CutFileName(QStringLiteral("a😀b.xlsx"), 8), "a.xlsx");
    EXPECT_EQ(WorkbookPath(QStringLiteral("/tmp/v1.2/report")), "/tmp/v1.2/report.xlsx");
}

// A folder that cannot be made says why: the export's message follows the
// real cause, not "folder not found" for everything.
TEST(ReportFrame, AReportFolderIsMadeWithItsParentsOrFailsWithItsRealCause)
{
    QTemporaryDir base;
    const QString nested = base.filePath(QStringLiteral("run/group 1"));
    ASSERT_TRUE(CreateReportFolder(nested).IsOk());
    EXPECT_TRUE(QFileInfo(nested).isDir());
    EXPECT_TRUE(CreateReportFolder(nested).IsOk()) << "an existing folder is fine";

    const QString file = base.filePath(QStringLiteral("plain"));
    {
        QFile plain(file);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* what;
        QString folder;
        ReportError error;
    };
    // A regular file in the path reports FolderMissing whether it stands in the parent's place or
    // in the folder's own. The 300 characters exceed the 255-byte limit for a name that is common
    // on Linux file systems.
    const Case cases[] = {
        {"a file where a folder should be", file + QStringLiteral("/group 1"), ReportError::FolderMissing},
        {"a file of the folder's name", file, ReportError::FolderMissing},
        {"a name longer than the file system allows", base.filePath(QString(300, u'x')), ReportError::NameTooLong},
    };
    for (const Case& c : cases) {
        const ReportResult result = CreateReportFolder(c.folder);
        EXPECT_EQ(result.Error(), c.error) << c.what;
        EXPECT_EQ(result.Status(), ReportStatus::Failed) << c.what;
    }
}

TEST(ReportFrame, AReportFolderInAReadOnlyFolderFailsForWantOfPermission)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    QTemporaryDir base;
    const QString locked = base.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const ReportResult result = CreateReportFolder(locked + QStringLiteral("/group 1"));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(result.Error(), ReportError::NoPermission);
}

TEST(ReportFrame, AWorkerThreadCanRunAWholeExport)
{
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("worker.xlsx"));
    // Starts as a failure, so that an early return in the worker shows up as a failed export.
    ReportResult result = ReportResult::Fail(ReportError::WriteFailed);
    QThread* worker = QThread::create([&] {
        CExcelReport report;
        if (!report.Open().IsOk())
            return;
        for (int station = 1; station <= 3; ++station) {
            if (!AddHourlyStationSheet(report, station, QStringLiteral("No%1").arg(station)).IsOk())
                return;
        }
        result = report.SaveAndClose(path);
    });
    worker->start();
    // The worker writes result and this thread reads it, so it must not be read before wait() has
    // returned.
    ASSERT_TRUE(worker->wait(120000));
    delete worker;
    EXPECT_TRUE(result.IsOk()) << result.Message().toStdString();
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace
