#include "app/BoxAnswer.h"
#include "app/ScopedUserFolders.h"

#include "app/CMainFrame.h"
#include "app/StatusTexts.h"
#include "model/FrameExtensions.h"
#include "comm/CPollingThread.h"
#include "comm/CViewRegistry.h"
#include "comm/IEngineView.h"
#include "comm/IRecordWriter.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CResources.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/MenuResources.h"
#include "platform/CAdoConnection.h"
#include "recorder/CLogRecorder.h"
#include "model/DatabaseFiles.h"
#include "recorder/InitDatabaseCommand.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>

// The main frame with the real recorder: the database opened with the frame,
// the command that re-creates it, the auto-save moves on the window timer
// and at the close, and the recorder's notice in the status bar.

namespace {

constexpr auto kAllListed = "[General]\nLangMax=4\nLang1=Japanese\nLang2=English\nLang3=Chinese\nLang4=Korean\n";

class LogView : public IEngineView
{
public:
    void OnEngineMessage(unsigned, quintptr) override {}
};

class RecorderFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CResources::UseBuiltIn();
        ClearFrameExtensions();
        m_folders.WriteSystemRegistry(kAllListed);
        QDir(m_root.path()).mkpath(QStringLiteral("work"));
        QDir(m_root.path()).mkpath(QStringLiteral("db"));
        QFile::copy(QStringLiteral(ORDOVA_DB_TEMPLATE), LogTemplatePath(Work()));
        m_app->m_workFolder = Work();
        FrameServices services;
        services.makeRecorder = [](COrdovaApp& app, const CViewRegistry& views) {
            return std::make_unique<CLogRecorder>(app, &views);
        };
        m_frame = std::make_unique<CMainFrame>(*m_app, services);
        ASSERT_TRUE(m_frame->LoadFrame());
        m_frame->show();
    }

    void TearDown() override
    {
        m_frame.reset();
        ClearFrameExtensions();
        CResources::UseBuiltIn();
        SetMessageBoxOwner(nullptr);
    }

    QString Work() const { return m_root.filePath(QStringLiteral("work")); }
    QString Db() const { return LogDatabasePath(Work()); }

    void PutTwin(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(Work() + QStringLiteral("/tmp_auto"));
        QFile twin(Work() + QStringLiteral("/tmp_auto/") + name);
        ASSERT_TRUE(twin.open(QIODevice::WriteOnly));
        twin.write(bytes);
    }
    // Station 5, a QZ6D, in the station table.
    void RegisterMeterFive()
    {
        StationRecord& meter = m_app->m_stationTable.Record(5, 0);
        meter.registered = true;
        meter.type = StationType::QZ6D;
    }
    int CsvFiles() const { return static_cast<int>(QDir(Work() + QStringLiteral("/log")).entryList(QDir::Files).size()); }

    int DailyRows() const
    {
        CAdoConnection db;
        if (!db.Open(Db()))
            return -1;
        const RecordsetPtr rs = db.OpenForwardOnly(QStringLiteral("SELECT COUNT(*) FROM Daily5"));
        return rs ? static_cast<int>(rs->GetInt(0)) : -1;
    }

    ScopedUserFolders m_folders;
    QTemporaryDir m_root;
    std::unique_ptr<COrdovaApp> m_app = std::make_unique<COrdovaApp>();
    std::unique_ptr<CMainFrame> m_frame;
};

} // namespace

TEST_F(RecorderFrame, OpensTheDatabaseWithTheFrameAndReCreatesItOnCommand)
{
    ASSERT_NE(m_frame->Recorder(), nullptr);
    EXPECT_TRUE(m_frame->Recorder()->IsDatabaseOpen());
    EXPECT_TRUE(QFileInfo::exists(Db()));
    QAction* command = FindCommandAction(m_frame->menuBar(), kInitDatabaseCommand);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());

    {
        CAdoConnection db;
        ASSERT_EQ(db.Open(Db()), 1);
        ASSERT_EQ(db.Execute(QStringLiteral("INSERT INTO Daily5 (IndexID, MeasTime) VALUES (1, '2024-05-01 10:00:00')")), 1);
    }
    {
        BoxAnswer no(IDNO);
        m_frame->OnCommand(kInitDatabaseCommand);
        EXPECT_EQ(no.Count(), 1);
        EXPECT_EQ(no.Text(), QStringLiteral("データベースを初期化しますか？"));
    }
    EXPECT_EQ(DailyRows(), 1);
    {
        BoxAnswer yes(IDYES);
        m_frame->OnCommand(kInitDatabaseCommand);
        EXPECT_EQ(yes.Count(), 2);
        EXPECT_EQ(yes.Text(), QStringLiteral("初期化完了"));
    }
    EXPECT_EQ(DailyRows(), 0);
    EXPECT_TRUE(m_frame->Recorder()->IsDatabaseOpen());

    // Without the file there is nothing to re-create.
    m_frame->Recorder()->CloseLogDatabase();
    ASSERT_TRUE(QFile::remove(Db()));
    {
        BoxAnswer yes(IDYES);
        m_frame->OnCommand(kInitDatabaseCommand);
        EXPECT_EQ(yes.Text(), QStringLiteral("初期化対象ファイルがありません。"));
    }
    // A database that cannot be replaced is an error, not a success.
    ASSERT_TRUE(QDir().mkpath(Db()));
    {
        BoxAnswer yes(IDYES);
        m_frame->OnCommand(kInitDatabaseCommand);
        EXPECT_TRUE(yes.Text().startsWith(QStringLiteral("データベースを初期化できませんでした。"))) << yes.Text().toStdString();
    }
}

TEST_F(RecorderFrame, MovesTheTwinsWhenThePeriodIsDueAndOnceMoreAtTheClose)
{
    PutTwin(QStringLiteral("tmp05.dat"), "'one\r\n");
    g_bAutoSaveDue = true;
    m_frame->OnTimer(CMainFrame::kStatusTimer);
    EXPECT_EQ(CsvFiles(), 0);  // auto-save is off

    m_app->m_autoSave = true;
    g_bAutoSaveDue = true;
    m_frame->OnTimer(CMainFrame::kStatusTimer);
    EXPECT_EQ(CsvFiles(), 1);

    PutTwin(QStringLiteral("tmp06.dat"), "'two\r\n");
    {
        BoxAnswer yes(IDYES);
        m_frame->close();
    }
    ASSERT_TRUE(m_frame->IsClosed());
    EXPECT_EQ(CsvFiles(), 2);
    EXPECT_FALSE(m_frame->Recorder()->IsDatabaseOpen());
}

// A database that cannot be written is said in the status bar's notice
// while logging runs, and a passing message does not wipe it.
TEST_F(RecorderFrame, ShowsADatabaseFailureInTheStatusBarWhileItLasts)
{
    LogView view;
    m_frame->ViewRegistry().Register(ViewRole::Log, &view);
    RegisterMeterFive();
    m_frame->Recorder()->CloseLogDatabase();
    const CLogRecorder::RecordResult result =
        m_frame->Recorder()->WriteRecord(TakeLogRecordSnapshot(*m_app, 5, 0, false));
    m_frame->ViewRegistry().Unregister(ViewRole::Log, &view);
    EXPECT_TRUE(result.tempLog);
    EXPECT_FALSE(result.rows);
    const auto notice = [this] { return m_frame->PaneText(kNoticePane); };
    {
        const auto lock = m_app->LockModel();
        m_app->m_logging = true;
    }
    m_frame->OnTimer(CMainFrame::kStatusTimer);
    EXPECT_TRUE(notice().contains(LoadResString(CLogRecorder::kDatabaseFailureString))) << notice().toStdString();
    m_frame->statusBar()->showMessage(QStringLiteral("a button's help"));
    m_frame->statusBar()->clearMessage();
    m_frame->OnTimer(CMainFrame::kStatusTimer);
    EXPECT_TRUE(notice().contains(LoadResString(CLogRecorder::kDatabaseFailureString)));
    {
        const auto lock = m_app->LockModel();
        m_app->m_logging = false;
    }
    m_frame->OnTimer(CMainFrame::kStatusTimer);
    EXPECT_FALSE(notice().contains(LoadResString(CLogRecorder::kDatabaseFailureString))) << "no record is made";
}

// Rows that wait for a database another program holds locked are said in
// the status bar while they wait, and no more once they are written.
TEST_F(RecorderFrame, SaysInTheStatusBarWhileRowsWaitForALockedDatabase)
{
    LogView view;
    m_frame->ViewRegistry().Register(ViewRole::Log, &view);
    RegisterMeterFive();
    CAdoConnection other;
    ASSERT_EQ(other.Open(Db()), 1);
    ASSERT_EQ(other.Execute(QStringLiteral("BEGIN EXCLUSIVE")), 1);
    const CLogRecorder::RecordResult locked =
        m_frame->Recorder()->WriteRecord(TakeLogRecordSnapshot(*m_app, 5, 0, false));
    m_frame->ViewRegistry().Unregister(ViewRole::Log, &view);
    EXPECT_TRUE(locked.tempLog && !locked.rows);
    m_frame->OnTimer(CMainFrame::kStatusTimer);
    // The string table's text for rows that wait, not the one for a failed
    // initialisation beside it.
    constexpr int kRowsWaitingText = 20302;
    EXPECT_TRUE(m_frame->PaneText(kNoticePane).contains(LoadResString(kRowsWaitingText)));

    ASSERT_EQ(other.Execute(QStringLiteral("ROLLBACK")), 1);
    ASSERT_TRUE(m_frame->Recorder()->Flush(std::chrono::seconds(60)));
    m_frame->OnTimer(CMainFrame::kStatusTimer);
    EXPECT_FALSE(m_frame->PaneText(kNoticePane).contains(LoadResString(kRowsWaitingText)));
    const RecordsetPtr rows = other.OpenStatic(QStringLiteral("SELECT COUNT(*) FROM Daily5"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->GetInt(0), 1);
}

// Log files that cannot be written are said in the status bar's notice for
// as long as they fail, a passing message over it or not; their return is
// said once; logging goes on meanwhile.
TEST_F(RecorderFrame, SaysInTheStatusBarWhenTheLogFilesFailAndWhenTheyWorkAgain)
{
    LogView view;
    m_frame->ViewRegistry().Register(ViewRole::Log, &view);
    RegisterMeterFive();
    // Both log folders' names are taken by files: no line can be written.
    for (const char* folder : {"/tmp", "/tmp_auto"}) {
        QFile blocker(Work() + QLatin1String(folder));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const auto record = [&] {
        return m_frame->Recorder()->WriteRecord(TakeLogRecordSnapshot(*m_app, 5, 0, false));
    };
    const CLogRecorder::RecordResult blocked = record();
    EXPECT_FALSE(blocked.tempLog || blocked.twin);
    EXPECT_TRUE(blocked.rows);
    m_frame->OnTimer(CMainFrame::kStatusTimer);
    const QString failing = LoadResString(CLogRecorder::kLogFilesFailingString);
    EXPECT_TRUE(m_frame->PaneText(kNoticePane).contains(failing));
    m_frame->statusBar()->showMessage(QStringLiteral("a button's help"));
    m_frame->statusBar()->clearMessage();
    m_frame->OnTimer(CMainFrame::kStatusTimer);
    EXPECT_TRUE(m_frame->PaneText(kNoticePane).contains(failing)) << "while it lasts";

    for (const char* folder : {"/tmp", "/tmp_auto"})
        ASSERT_TRUE(QFile::remove(Work() + QLatin1String(folder)));
    const CLogRecorder::RecordResult back = record();
    m_frame->ViewRegistry().Unregister(ViewRole::Log, &view);
    EXPECT_TRUE(back.tempLog && back.twin);
    m_frame->OnTimer(CMainFrame::kStatusTimer);
    EXPECT_EQ(m_frame->statusBar()->currentMessage(), LoadResString(CLogRecorder::kLogFilesBackString));
    EXPECT_FALSE(m_frame->PaneText(kNoticePane).contains(failing));
    QFile log(Work() + QStringLiteral("/tmp/tmp05.dat"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("\r\n"), 4 + 2);  // the header and both records
}

// The monitored station that does not answer stays named in the status bar
// beside the monitoring pane, also while a tip that passes over stands over
// the panes, until it answers.
TEST_F(RecorderFrame, NamesTheSilentMonitoredStationUntilItAnswersAgain)
{
    // The station's state is set by hand: the polling engine's own tries of
    // the line, which this folder has none of, would add a notice of theirs.
    m_frame->PollingThread().Stop();
    RegisterMeterFive();
    const auto setState = [&](int state) {
        const auto lock = m_app->LockModel();
        m_app->m_monitoring = true;
        m_app->m_monitorStation = 5;
        m_app->m_stationTable.Record(5, 0).connState = state;
    };
    setState(ConnState::Failed);
    m_frame->OnTimer(CMainFrame::kStatusTimer);
    const QString said = m_frame->PaneText(kNoticePane);
    EXPECT_TRUE(said.contains(QStringLiteral("05"))) << said.toStdString();
    EXPECT_TRUE(m_frame->statusBar()->currentMessage().isEmpty()) << "no message over the panes";

    QStatusTipEvent tip(QStringLiteral("a menu's tip"));
    QApplication::sendEvent(m_frame.get(), &tip);
    QStatusTipEvent tipGone{QString()};
    QApplication::sendEvent(m_frame.get(), &tipGone);
    m_frame->OnTimer(CMainFrame::kStatusTimer);
    EXPECT_EQ(m_frame->PaneText(kNoticePane), said);

    setState(ConnState::Connected);
    m_frame->OnTimer(CMainFrame::kStatusTimer);
    EXPECT_TRUE(m_frame->PaneText(kNoticePane).isEmpty());
}
