/*
 * Checks how the view settings and the list of open views travel through Ordova.ini. Each test has
 * its own temporary folder, which the fixture makes the application's work folder before the body
 * runs. A test either puts raw bytes in the file and loads them, or saves and compares the bytes
 * on disk. Settings go through a COrdovaApp, while the open views need just the folder path.
 */
#include "ScopedUserFolders.h"

#include "app/ViewStateFile.h"
#include "model/COrdovaApp.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

namespace {

class ViewStateFile : public ::testing::Test
{
protected:
    void SetUp() override { m_app->m_workFolder = m_folder.path(); }

    QString FilePath() const { return m_folder.filePath(QStringLiteral("Ordova.ini")); }
    void WriteFile(const QByteArray& text) const { ScopedUserFolders::Write(FilePath(), text); }
    QByteArray FileText() const { return ScopedUserFolders::Read(FilePath()); }

    QTemporaryDir m_folder;
    // Declared after m_folder, so it is destroyed first, while the folder still exists.
    std::unique_ptr<COrdovaApp> m_app = std::make_unique<COrdovaApp>();
};

} // namespace

TEST_F(ViewStateFile, ValuesWrittenOnAResidentExitComeBackOnResume)
{
    // The two zeros after 7 and 2 have no key in the text expected below; the other nine values
    // appear there in this order.
    m_app->m_vsLog = {7, 2, 0, 0, 3, 1, 1, 4, 1, 5, 1};
    m_app->m_vsMonitor.stNo = 12;
    m_app->m_vsMonitor.exNo = 0;
    m_app->m_vsMonitor.cycle = 2;
    m_app->m_vsMonitor.exec = 1;
    m_app->m_vsGMonitor.group = 15;
    m_app->m_vsGMonitor.cycle = 3;
    ASSERT_TRUE(SaveViewState(*m_app));
    // The whole text is compared, so section order, key order and CRLF line ends are all fixed.
    // GMonitor's exec was not set above and is still written, as 0.
    EXPECT_EQ(FileText(),
              "[LOG]\r\nStNo=7\r\nExNo=2\r\nRate=3\r\nRows=1\r\nCycleUnit=1\r\nLogCycle=4\r\nAutoSave=1\r\n"
              "SaveCycle=5\r\nExec=1\r\n[MONITOR]\r\nStNo=12\r\nExNo=0\r\nCycle=2\r\nExec=1\r\n"
              "[GMONITOR]\r\nGroup=15\r\nCycle=3\r\nExec=0\r\n");

    // A second application object, so the values can come from the file alone.
    auto resumed = std::make_unique<COrdovaApp>();
    resumed->m_workFolder = m_folder.path();
    LoadViewState(*resumed);
    EXPECT_EQ(resumed->m_vsLog.stNo, 7);
    EXPECT_EQ(resumed->m_vsLog.saveCycle, 5);
    EXPECT_EQ(resumed->m_vsLog.exec, 1);
    EXPECT_EQ(resumed->m_vsMonitor.stNo, 12);
    EXPECT_EQ(resumed->m_vsMonitor.cycle, 2);
    EXPECT_EQ(resumed->m_vsGMonitor.group, 15);
    EXPECT_EQ(resumed->m_vsGMonitor.exec, 0);
}

TEST_F(ViewStateFile, MissingKeysGiveTheDefaultsAndJunkReadsAsItsLeadingNumber)
{
    // Lower-case names and bare LF must be accepted. A key with junk reads as 0 (StNo), but a
    // missing one takes its default, -1 for ExNo. [GMONITOR] is absent altogether, which gives -1
    // for the group and 0 for exec.
    WriteFile("[log]\nstno=abc\nRate=  42xyz\n[MONITOR]\nCycle=-3\n");
    LoadViewState(*m_app);
    EXPECT_EQ(m_app->m_vsLog.stNo, 0);
    EXPECT_EQ(m_app->m_vsLog.exNo, -1);
    EXPECT_EQ(m_app->m_vsLog.rate, 42);
    EXPECT_EQ(m_app->m_vsMonitor.stNo, -1);
    EXPECT_EQ(m_app->m_vsMonitor.cycle, -3);
    EXPECT_EQ(m_app->m_vsGMonitor.group, -1);
    EXPECT_EQ(m_app->m_vsGMonitor.exec, 0);
}

TEST_F(ViewStateFile, OpenViewsAreMarkedByExactlyOne)
{
    // Must come before the first WriteFile: it covers a folder without the file.
    EXPECT_FALSE(LoadSavedOpenViews(m_folder.path()).monitor);
    const std::pair<const char*, SavedOpenViews> cases[] = {
        {"[VIEW]\nMonitor=1\nGMonitor=0\nLog=1\n", {true, false, true}},
        {"[VIEW]\nMonitor=2\nGMonitor=1\nLog=x\n", {false, true, false}},
        {"[OTHER]\nMonitor=1\n", {false, false, false}},
    };
    for (const auto& [text, expected] : cases) {
        WriteFile(text);
        const SavedOpenViews open = LoadSavedOpenViews(m_folder.path());
        EXPECT_EQ(open.monitor, expected.monitor) << text;
        EXPECT_EQ(open.groupMonitor, expected.groupMonitor) << text;
        EXPECT_EQ(open.log, expected.log) << text;
    }
}

TEST_F(ViewStateFile, OpenViewsAreWrittenWithoutTouchingTheViewValues)
{
    // The existing section must survive byte for byte, with [VIEW] added after it.
    WriteFile("[LOG]\r\nStNo=9\r\n");
    ASSERT_TRUE(SaveOpenViews(m_folder.path(), {true, false, true}));
    EXPECT_EQ(FileText(), "[LOG]\r\nStNo=9\r\n[VIEW]\r\nMonitor=1\r\nGMonitor=0\r\nLog=1\r\n");
}

TEST_F(ViewStateFile, FileIsFoundWhateverTheCaseOfItsName)
{
    ScopedUserFolders::Write(m_folder.filePath(QStringLiteral("ORDOVA.INI")), "[VIEW]\nLog=1\n");
    EXPECT_TRUE(LoadSavedOpenViews(m_folder.path()).log);
}
