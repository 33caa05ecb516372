/*
 * Runs the batch export through its real windows: one test drives the progress window alone, the
 * other presses the save buttons of the setup window over a small database. The fixture prepares
 * settings, readings and the workbook writer, then opens the setup window; its save helper presses
 * a button, waits for the export to end and hands back the message shown. The writer factory is
 * shared by the whole process, so the fixture registers it before the window exists and clears it
 * afterwards.
 */
#include "GraphDatabaseFixture.h"
#include "GraphWindowsKit.h"
#include "app/BoxAnswer.h"

#include "app/CBatchWorkbookWriter.h"
#include "config/TerminalIni.h"
#include "graphs/setup/CGraphProgressDlg.h"
#include "graphs/setup/CGraphSetupDlg.h"
#include "graphs/setup/IBatchWorkbookWriter.h"
#include "platform/CResources.h"
#include "platform/MeasTime.h"
#include "platform/MsgBoxTypes.h"
#include "reports/CExcelReport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace GraphWindowsKit;

namespace {

// Upper limit of one minute for a run; the wait ends as soon as its condition holds.
constexpr int kWaitMs = 60000;

// Stations 1 and 2 logged on one day, 2 in group 1.
struct ExportWindowFixture : GraphDatabaseFixture {
    ExportWindowFixture()
    {
        folder.write(QStringLiteral("work/Terminal.ini"),
                     "[CONN]\r\nKNO1=1\r\nKNO2=1\r\n[TERMINAL]\r\nTYPE1=0\r\nTYPE2=0\r\nGROUP2=0\r\n");
        LoadStationTable(app);
        config->LoadGraphSettings();
        config->m_stationFolder = folder.file(QStringLiteral("out"));
        // Gives station 1 the value 10 and station 2 the value 20, both at noon.
        for (int s : {1, 2})
            daily(s, MeasTime::FromDateTime(QDateTime(QDate(2024, 5, 1), QTime(12, 0))), {{2, 10.0 * s}});
        monthly(1, QStringLiteral("2024-05-01"), {});
        CBatchWorkbookWriter::Register();
        setup = new CGraphSetupDlg(app, *config, excel, frame);
        setup->Create();
        setup->Combo(CGraphSetupDlg::kDateList)->setCurrentIndex(0);
    }
    ~ExportWindowFixture()
    {
        // Goes before the members and the base, since the window was handed excel, frame, app and
        // config. The QPointer reads null if the window is already gone, and deleting null does
        // nothing.
        delete setup.data();
        SetBatchWorkbookWriterFactory({});
    }
    QStringList files() const
    {
        QStringList list;
        QDirIterator it(folder.file(QStringLiteral("out")), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            list << it.next();
        return list;
    }
    // Presses a save button and waits for the run's one message.
    QString save(int button)
    {
        // Must exist before the click, which may already bring up the message. A second message
        // before the export ends makes the count 2, so the wait times out and the test fails.
        BoxAnswer answer(IDOK);
        setup->Item<QAbstractButton>(button)->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.Count() == 1 && !setup->IsExporting(); }, kWaitMs));
        return answer.Text();
    }

    CExcelReport excel;
    FakeGraphFrame frame;
    QPointer<CGraphSetupDlg> setup;
};

} // namespace

TEST(ExportProgressWindow, StepsHideItWhenDoneAndCancelSetsTheFlagThatTheNextResetClears)
{
    CGraphProgressDlg progress;
    ASSERT_TRUE(progress.Create());
    progress.ResetProgress(1);
    EXPECT_TRUE(progress.isVisible());
    progress.AdvanceProgress();
    EXPECT_FALSE(progress.isVisible());

    // The finished one-step run hid the window; showing it again lets the later visibility check
    // prove that the cancel button hides it.
    progress.show();
    progress.ResetProgress(3);
    progress.AdvanceProgress();
    EXPECT_EQ(progress.Position(), 1);
    QSignalSpy cancel(&progress, &CGraphProgressDlg::CancelRequested);
    progress.Item<QAbstractButton>(IDCANCEL)->click();
    EXPECT_EQ(progress.m_cancelled, 1);
    EXPECT_EQ(cancel.count(), 1);
    EXPECT_FALSE(progress.isVisible());
    // A new run must not inherit the cancel: both the flag and the position return to 0.
    progress.ResetProgress(2);
    EXPECT_EQ(progress.m_cancelled, 0);
    EXPECT_EQ(progress.Position(), 0);
}

TEST(BatchExportWindow, SaveAllRunsWithoutASelectedEntryAndEndsWithOneSummaryAndTheWindowBack)
{
    ExportWindowFixture f;
    ASSERT_EQ(f.setup->Combo(CGraphSetupDlg::kTerminalList)->currentIndex(), -1);
    const QString summary = f.save(CGraphSetupDlg::kSaveAllButton);
    const QStringList files = f.files();
    // Stops the test here on a wrong count, because files[0] is read next.
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(summary.contains(QDir::toNativeSeparators(files[0]))) << summary.toStdString();
    EXPECT_TRUE(f.setup->isVisible());
    EXPECT_TRUE(f.setup->isEnabled());
    ASSERT_TRUE(f.setup->m_pProgress);
    EXPECT_FALSE(f.setup->m_pProgress->isVisible());
    // Two steps for one workbook: the steps do not count files.
    EXPECT_EQ(f.setup->m_pProgress->m_stepCount, 2);

    // Saving the selection with nothing marked says so and writes nothing.
    EXPECT_EQ(f.save(CGraphSetupDlg::kSaveSelectedButton), LoadResString(10221));
    EXPECT_EQ(f.files().size(), 1);
    EXPECT_TRUE(f.setup->isVisible());

    // Without a workbook writer there is nothing to save with.
    SetBatchWorkbookWriterFactory({});
    CGraphSetupDlg bare(f.app, *f.config, f.excel, f.frame);
    bare.Create();
    EXPECT_FALSE(bare.GetDlgItem(CGraphSetupDlg::kSaveAllButton)->isEnabled());
}
