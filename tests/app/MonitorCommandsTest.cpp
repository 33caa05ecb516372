/*
 * Drives a real CMainFrame by command ids and checks the station monitor, the group monitor and
 * the connection-status window: opening, closing, retitling, and what a later start brings back.
 * The fixture fills the model and registers the views first; a test then builds the frame with
 * Make(), so it can still change the rig or the saved state beforehand. The application object
 * belongs to the meter rig, and the frame and the tests share it through m_app. State passes
 * between runs through Ordova.ini in a temporary work folder, which LoadViewState reads before
 * ReopenSavedViews opens the views.
 */
#include "BoxAnswer.h"
#include "ScopedUserFolders.h"
#include "monitor/MonitorTestKit.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/LanguageSetting.h"
#include "app/MonitorViews.h"
#include "app/ViewStateFile.h"
#include "comm/CViewRegistry.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/FrameExtensions.h"
#include "monitor/CConnMonitorDlg.h"
#include "monitor/CFrmGMonitorView.h"
#include "monitor/CVeltraMeterView.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/MenuResources.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>

// The monitor views in the main frame: their commands, the Window menu,
// the connection-status window and the resume of a start with "-s".

namespace {

constexpr auto kAllListed = "[General]\nLangMax=4\nLang1=Japanese\nLang2=English\nLang3=Chinese\nLang4=Korean\n";
constexpr int kMonitorCommand = 32798;
constexpr int kGMonitorCommand = 32799;
// Languages count from zero while the registry keys count from one: Lang4=Korean is language 3,
// and its command is kFirstLanguageCommand + 3.
constexpr int kKorean = 3;

QAction* Command(const CMainFrame& frame, int id)
{
    return FindCommandAction(frame.menuBar(), id);
}

class MonitorCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CResources::UseBuiltIn();
        // The extensions are global rather than part of the application object, so they are
        // cleared before this registration and again in TearDown; otherwise one test's views would
        // reach the next.
        ClearFrameExtensions();
        m_folders.WriteSystemRegistry(kAllListed);
        m_app->m_workFolder = m_work.path();
        RegisterMonitorViews(*m_app);
        // One meter of a group, so that both monitors have something to show.
        m_app->m_groups[0].name = QStringLiteral("Hall");
        m_rig.AddMeter(1, metersim::Model::QZ6C, {}, 0);
    }

    void TearDown() override
    {
        // The frame goes first, while the application object and the registered extensions it was
        // built with still exist.
        m_frame.reset();
        ClearFrameExtensions();
        SetMessageBoxOwner(nullptr);
    }

    // The frame is kept by the fixture and the caller gets a reference, valid until m_frame is
    // reset or replaced. For a second frame in one test reset m_frame first: the assignment builds
    // the new frame before it destroys the old one.
    CMainFrame& Make()
    {
        m_frame = std::make_unique<CMainFrame>(*m_app, FrameServices{});
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(m_frame->LoadFrame());
        m_frame->show();
        return *m_frame;
    }

    ScopedUserFolders m_folders;
    QTemporaryDir m_work;
    // The frame polls the meters of the rig with its own engine.
    MeterRig m_rig;
    // Points into m_rig, so it must not be used beyond the rig's life. m_frame is declared after
    // both and is therefore destroyed before them.
    COrdovaApp* m_app = &m_rig.app;
    std::unique_ptr<CMainFrame> m_frame;
};

} // namespace

TEST_F(MonitorCommands, OpenTheMonitorViewsRegisteredWithThePollingEngine)
{
    CMainFrame& frame = Make();
    for (int id : {kMonitorCommand, kGMonitorCommand, kConnectionStatusCommand}) {
        EXPECT_TRUE(Command(frame, id)->isEnabled()) << id;
        EXPECT_TRUE(FindCommandAction(frame.m_wndToolBar, id)->isEnabled()) << id;
    }

    frame.OnCommand(kMonitorCommand);
    ASSERT_NE(qobject_cast<CVeltraMeterView*>(frame.m_pMonitorView), nullptr);
    EXPECT_TRUE(frame.ViewRegistry().IsRegistered(ViewRole::Monitor));
    EXPECT_EQ(frame.ViewRegistry().ReportOf(ViewRole::Monitor)->windowText, QStringLiteral("モニタ"));
    EXPECT_EQ(frame.ViewFrame(ViewKind::Monitor)->windowTitle(), QStringLiteral("モニタ"));
    frame.OnCommand(kGMonitorCommand);
    ASSERT_NE(qobject_cast<CFrmGMonitorView*>(frame.m_pGMonitorView), nullptr);
    EXPECT_TRUE(frame.ViewRegistry().IsRegistered(ViewRole::GroupMonitor));
    ASSERT_EQ(frame.WindowPopup()->actions().size(), 2);
    EXPECT_EQ(frame.WindowPopup()->actions().at(1)->text(), QStringLiteral("&2) グループモニタ"));

    // The view's Close button closes its frame; the view leaves the engine.
    QTest::mouseClick(GetDlgItemAs<QAbstractButton>(frame.m_pMonitorView, 2), Qt::LeftButton);
    // The view is deleted through a deferred event, which Qt leaves waiting when events are merely
    // processed without returning to the event loop that posted it. The condition sends these
    // events itself until the guarded pointer turns null.
    ASSERT_TRUE(SpinUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return frame.m_pMonitorView.isNull();
    }));
    EXPECT_FALSE(frame.ViewRegistry().IsRegistered(ViewRole::Monitor));
    EXPECT_EQ(frame.WindowPopup()->actions().size(), 1);
}

// The polling engine finds the monitor views by their titles in the language
// of the moment: each switch retitles them before it returns, no timer
// looks at the language while it stays.
TEST_F(MonitorCommands, BothMonitorsTakeTheTitlesOfANewLanguageAtTheSwitch)
{
    CMainFrame& frame = Make();
    frame.OnCommand(kMonitorCommand);
    frame.OnCommand(kGMonitorCommand);
    // The frame starts in Japanese, so that row stands last: as the first one it would pass
    // without any change of title.
    const struct {
        int language;
        const char* monitor;
        const char* groupMonitor;
    } switches[] = {
        {kEnglish, "Monitor", "Group Monitor"}, {kKorean, "모니터", "그룹 모니터"}, {kJapanese, "モニタ", "グループモニタ"}};
    for (const auto& s : switches) {
        frame.OnCommand(kFirstLanguageCommand + s.language);
        ASSERT_EQ(m_app->m_language, s.language);
        // Nothing runs the event loop between the command and these checks, so a title set by a
        // posted event or a timer would come too late. The registry's report and the widget's own
        // title are compared separately.
        EXPECT_EQ(frame.ViewRegistry().ReportOf(ViewRole::Monitor)->windowText, QString::fromUtf8(s.monitor));
        EXPECT_EQ(frame.ViewRegistry().ReportOf(ViewRole::GroupMonitor)->windowText, QString::fromUtf8(s.groupMonitor));
        EXPECT_EQ(frame.m_pMonitorView->windowTitle(), QString::fromUtf8(s.monitor));
        EXPECT_EQ(frame.m_pGMonitorView->windowTitle(), QString::fromUtf8(s.groupMonitor));
    }
}

TEST_F(MonitorCommands, ConnectionStatusIsOneWindowThatTheCommandRaises)
{
    CMainFrame& frame = Make();
    frame.OnCommand(kConnectionStatusCommand);
    // The guarded pointer serves twice: it shows that the second command raises the same window,
    // and it turns null once the closed window is really deleted.
    QPointer<QWidget> first = frame.m_pConnMonitorDlg;
    ASSERT_NE(qobject_cast<CConnMonitorDlg*>(first), nullptr);
    EXPECT_TRUE(first->isVisible());
    // Hiding keeps the object alive, unlike close() below, so the command has to show the existing
    // window again instead of making another.
    first->hide();
    frame.OnCommand(kConnectionStatusCommand);
    EXPECT_EQ(frame.m_pConnMonitorDlg, first);
    EXPECT_TRUE(first->isVisible());

    first->close();
    ASSERT_TRUE(SpinUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return first.isNull();
    }));
    EXPECT_TRUE(frame.m_pConnMonitorDlg.isNull());
    frame.OnCommand(kConnectionStatusCommand);
    EXPECT_FALSE(frame.m_pConnMonitorDlg.isNull());
}

TEST_F(MonitorCommands, ResumeReopensBothMonitorsAndRestartsTheirPolling)
{
    m_rig.UseTcp();
    // Must be written before LoadViewState. Cycle is a choice and not the interval itself: 2 gives
    // m_monitorInterval 20 and 1 gives m_groupMonitorInterval 10 in the checks below. Exec=1 is
    // what makes the reopened views run.
    ScopedUserFolders::Write(m_work.filePath(QStringLiteral("Ordova.ini")),
                             "[VIEW]\nMonitor=1\nGMonitor=1\n[MONITOR]\nStNo=0\nExNo=-1\nCycle=2\nExec=1\n"
                             "[GMONITOR]\nGroup=0\nCycle=1\nExec=1\n");
    CMainFrame& frame = Make();
    // The flag has to be up for both calls, loading the state and reopening the views, and is
    // taken back afterwards.
    m_app->m_resumeViews = true;
    LoadViewState(*m_app);
    frame.ReopenSavedViews();
    m_app->m_resumeViews = false;

    auto* monitor = qobject_cast<CVeltraMeterView*>(frame.m_pMonitorView);
    auto* group = qobject_cast<CFrmGMonitorView*>(frame.m_pGMonitorView);
    ASSERT_NE(monitor, nullptr);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(monitor->IsRunning());
    EXPECT_TRUE(group->IsRunning());
    // Button 1013 goes with Cycle=2; the tray test clicks its neighbour 1014 and finds Cycle=3 in
    // the file.
    EXPECT_TRUE(IsDlgButtonChecked(monitor, 1013));
    {
        // The polling engine uses these fields too, so they are read under the model lock. The
        // block releases it before the wait below, during which the engine must be able to work.
        const auto lock = m_app->LockModel();
        EXPECT_TRUE(m_app->m_monitoring);
        EXPECT_TRUE(m_app->m_groupMonitoring);
        EXPECT_EQ(m_app->m_monitorInterval, 20);
        EXPECT_EQ(m_app->m_groupMonitorInterval, 10);
    }
    // The frame's own polling brings the meter's values onto both faces.
    auto shows = [](CVeltrameter1& panel) {
        // An empty text or "0" counts as not yet measured, so the wait ends once both faces show
        // some other value.
        const QString value = PanelValue(panel);
        return !value.isEmpty() && value != QStringLiteral("0");
    };
    ASSERT_TRUE(SpinUntil([&] { return shows(monitor->Panel(0)) && shows(group->Panel(0)); }));
}

TEST_F(MonitorCommands, ResidentProgramEndedFromTheTrayKeepsWhatTheMonitorShowed)
{
    CMainFrame& frame = Make();
    frame.OnCommand(kMonitorCommand);
    auto* monitor = qobject_cast<CVeltraMeterView*>(frame.m_pMonitorView);
    ASSERT_NE(monitor, nullptr);
    QTest::mouseClick(GetDlgItemAs<QAbstractButton>(monitor, 1014), Qt::LeftButton);
    m_app->m_resident = true;
    // Must exist before OnTrayExit, because a modal question would hold that call until somebody
    // answers it.
    BoxAnswer yes(IDYES);
    frame.OnTrayExit();
    ASSERT_TRUE(frame.IsClosed());
    const QByteArray state = ScopedUserFolders::Read(m_work.filePath(QStringLiteral("Ordova.ini")));
    EXPECT_TRUE(state.contains("[MONITOR]")) << state.toStdString();
    EXPECT_TRUE(state.contains("Cycle=3")) << state.toStdString();
    EXPECT_TRUE(state.contains("Monitor=1")) << state.toStdString();
}

// A plain exit marks the open views but keeps no monitor values: a start
// with "-s" afterwards opens the monitors as a plain start does, on their
// first station and group, without a word about an unregistered station.
TEST_F(MonitorCommands, AStartWithSAfterAPlainExitOpensTheMonitorsOnTheirFirstEntries)
{
    {
        // The block also ends the life of the Yes answer, so it cannot reply to a box of the
        // second start.
        CMainFrame& frame = Make();
        frame.OnCommand(kMonitorCommand);
        frame.OnCommand(kGMonitorCommand);
        BoxAnswer yes(IDYES);
        frame.close();
        ASSERT_TRUE(frame.IsClosed());
    }
    m_frame.reset();
    const QByteArray state = ScopedUserFolders::Read(m_work.filePath(QStringLiteral("Ordova.ini")));
    EXPECT_TRUE(state.contains("Monitor=1")) << state.toStdString();
    EXPECT_FALSE(state.contains("[MONITOR]")) << state.toStdString();

    CMainFrame& frame = Make();
    // Here the answer object serves as a counter: an unexpected box is closed and counted instead
    // of blocking the test.
    BoxAnswer none(IDOK);
    m_app->m_resumeViews = true;
    LoadViewState(*m_app);
    frame.ReopenSavedViews();
    m_app->m_resumeViews = false;
    // Two polling periods give a box that appears late the time to be noticed before the count is
    // read.
    QTest::qWait(2 * BoxAnswer::kPollMs);
    EXPECT_EQ(none.Count(), 0) << none.Text().toStdString();
    ASSERT_TRUE(frame.m_pMonitorView);
    ASSERT_TRUE(frame.m_pGMonitorView);
    EXPECT_EQ(GetDlgItemText(frame.m_pMonitorView, 1010), QStringLiteral("01"));
    EXPECT_EQ(GetDlgItemText(frame.m_pGMonitorView, 1860), QStringLiteral("Hall"));
    EXPECT_FALSE(qobject_cast<CVeltraMeterView*>(frame.m_pMonitorView)->IsRunning());
    EXPECT_FALSE(qobject_cast<CFrmGMonitorView*>(frame.m_pGMonitorView)->IsRunning());
}
