#include "BitmapBuilder.h"
#include "BoxAnswer.h"
#include "ScopedUserFolders.h"

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/COrdovaProgram.h"
#include "app/CSplashWnd.h"
#include "app/LanguageSetting.h"
#include "config/TerminalIni.h"
#include "model/COrdovaApp.h"
#include "model/FrameExtensions.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/LocalizedMessageBox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

constexpr auto kAllListed = "[General]\nLangMax=4\nLang1=Japanese\nLang2=English\nLang3=Chinese\nLang4=Korean\n";
constexpr auto kHelperVariable = "ORDOVA_TEST_SECOND_INSTANCE";
constexpr int kHelperWaitMs = 60000;

// A start in a working folder of its own, as the current directory.
class Startup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CResources::UseBuiltIn();
        ClearFrameExtensions();
        m_folders.WriteSystemRegistry(kAllListed);
        QDir::setCurrent(m_work.path());
    }

    void TearDown() override
    {
        m_program.reset();
        ClearCustomControlFactories();
        QDir::setCurrent(m_previousFolder);
        ClearFrameExtensions();
        CResources::UseBuiltIn();
        SetMessageBoxOwner(nullptr);
    }

    COrdovaProgram& Program()
    {
        m_program = std::make_unique<COrdovaProgram>(*m_app);
        m_program->m_localeLanguageName = QStringLiteral("Japanese");
        return *m_program;
    }

    void WriteSplash() const
    {
        BitmapBuilder splash;
        splash.width = 40;
        splash.height = 30;
        splash.colors = {0x00204060, 0x00f0c020};
        splash.colorsUsed = 2;
        splash.fill = [](int x, int) { return static_cast<std::uint8_t>(x % 2); };
        ScopedUserFolders::Write(m_work.filePath(QStringLiteral("Splash.Opn")), splash.Build());
    }

    // The working folder is one level down, so that the measurement database
    // that the program makes beside it (../db) stays in the temporary folder.
    static QDir MakeWorkFolder(const QTemporaryDir& root)
    {
        QDir(root.path()).mkpath(QStringLiteral("work"));
        return QDir(root.filePath(QStringLiteral("work")));
    }

    QString m_previousFolder = QDir::currentPath();
    ScopedUserFolders m_folders;
    QTemporaryDir m_root;
    QDir m_work = MakeWorkFolder(m_root);
    std::unique_ptr<COrdovaApp> m_app = std::make_unique<COrdovaApp>();
    std::unique_ptr<COrdovaProgram> m_program;
};

// Runs the helper below in a process of its own, with this process's
// runtime folder (the test harness gives every process a folder of its own).
// This process goes on running its windows meanwhile, as a running program
// does while it is started a second time.
QByteArray RunHelper()
{
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kHelperVariable, qEnvironmentVariable("XDG_RUNTIME_DIR"));
    helper.setProcessEnvironment(env);
    helper.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=StartupHelper.*"});
    if (!QTest::qWaitFor([&helper] { return helper.state() == QProcess::NotRunning; }, kHelperWaitMs))
        helper.kill();
    return helper.readAllStandardOutput();
}

} // namespace

TEST_F(Startup, SecondProcessIsRefusedWithItsMessageWhileTheFirstRuns)
{
    COrdovaProgram& first = Program();
    ASSERT_TRUE(first.CheckSingleInstance());
    EXPECT_TRUE(RunHelper().contains("refused: 既に起動しています。"));

    m_program.reset();
    EXPECT_TRUE(RunHelper().contains("allowed"));
}

// A second start while the program runs hidden (resident, or minimised
// without a tray): the running program shows and raises its main window as
// it was, and the second start ends without a word.
TEST_F(Startup, ASecondStartBringsTheRunningProgramBackAndEndsQuietly)
{
    ASSERT_TRUE(Program().InitInstance({}));
    CMainFrame* frame = m_program->Frame();
    ASSERT_NE(frame, nullptr);
    frame->hide();
    const QByteArray second = RunHelper();
    EXPECT_TRUE(second.contains("refused: \n")) << second.toStdString();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isMaximized());

    frame->showMinimized();
    EXPECT_TRUE(RunHelper().contains("refused: \n"));
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(frame->isMaximized());
}

// Run by the tests above in a process of its own; does nothing otherwise.
TEST(StartupHelper, TriesToStartAsSecondInstance)
{
    if (qEnvironmentVariableIsEmpty(kHelperVariable))
        GTEST_SKIP() << "only runs as a helper process";
    qputenv("XDG_RUNTIME_DIR", qgetenv(kHelperVariable));
    auto app = std::make_unique<COrdovaApp>();
    COrdovaProgram program(*app);
    BoxAnswer ok(IDOK);
    const bool allowed = program.CheckSingleInstance();
    std::printf("%s\n", allowed ? "allowed" : ("refused: " + ok.Text()).toUtf8().constData());
    std::fflush(stdout);
}

TEST_F(Startup, ResumeStartReopensTheMarkedViewsWithTheirValues)
{
    QStringList opened;
    RegisterViewFactory(ViewKind::Monitor, [&opened, this](IMainFrame&) {
        // A view reads its values while it opens, during the resume.
        opened << QStringLiteral("monitor %1 %2").arg(m_app->m_vsMonitor.stNo).arg(int(m_app->m_resumeViews));
        return new QWidget;
    });
    ScopedUserFolders::Write(m_work.filePath(QStringLiteral("Ordova.ini")),
                             "[VIEW]\nMonitor=1\n[MONITOR]\nStNo=5\nExec=1\n[LOG]\nStNo=8\n");

    ASSERT_TRUE(Program().InitInstance({QStringLiteral("-s")}));
    EXPECT_EQ(m_app->m_workFolder, m_work.path());
    EXPECT_EQ(opened, QStringList{"monitor 5 1"});
    EXPECT_FALSE(m_app->m_resumeViews);
    EXPECT_EQ(m_app->m_vsLog.stNo, 8);
    ASSERT_NE(m_program->Frame(), nullptr);
    EXPECT_TRUE(m_program->Frame()->isVisible());
    // A window manager fits the maximized frame into the work area.
    EXPECT_TRUE(m_program->Frame()->isMaximized());
    EXPECT_EQ(m_program->Frame()->MdiArea()->subWindowList().size(), 1);
}

TEST_F(Startup, PlainStartOpensNoViewAndLeavesTheLogValuesUnset)
{
    QStringList opened;
    RegisterViewFactory(ViewKind::Monitor, [&opened](IMainFrame&) {
        opened << QStringLiteral("monitor");
        return new QWidget;
    });
    ScopedUserFolders::Write(m_work.filePath(QStringLiteral("Ordova.ini")), "[VIEW]\nMonitor=1\n[LOG]\nStNo=8\n");
    ASSERT_TRUE(Program().InitInstance({QStringLiteral("  ")}));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(m_app->m_vsLog.stNo, -1);
    EXPECT_EQ(m_app->m_vsLog.exNo, -1);
    EXPECT_EQ(m_app->m_language, kJapanese);
}

TEST_F(Startup, ASettingsFileThatCannotBeReadIsNamedAtStartAndLeftAsItIs)
{
    // A station, then one comment of 10 MiB: far beyond what a settings file holds.
    const QString terminalIni = m_work.filePath(QStringLiteral("Terminal.ini"));
    const QByteArray terminal = "[CONN]\r\nKNO3=1\r\n[TERMINAL]\r\nTYPE3=4\r\n;" + QByteArray(10 << 20, 'x') + "\r\n";
    ScopedUserFolders::Write(terminalIni, terminal);
    const QString commSetting = m_work.filePath(QStringLiteral("CommSetting.ini"));
    ScopedUserFolders::Write(commSetting, "[NETWORK]\r\nTYPE=1\r\n");

    BoxAnswer ok(IDOK);
    ASSERT_TRUE(Program().InitInstance({}));
    ASSERT_EQ(ok.Count(), 1);
    EXPECT_TRUE(ok.Text().contains(QDir::toNativeSeparators(terminalIni))) << ok.Text().toStdString();
    EXPECT_FALSE(ok.Text().contains(commSetting));
    EXPECT_FALSE(m_app->m_stationTable[3].registered);
    EXPECT_EQ(m_app->m_netType, 1);

    // The close writes the stations' status; the file keeps its bytes.
    m_app->m_stationTable[3].pulseScale = 2.5;
    EXPECT_FALSE(SaveTerminalStatus(*m_app));
    EXPECT_EQ(ScopedUserFolders::Read(terminalIni), terminal);
}

// A time-out of years would hold every poll up without a word: what
// CommSetting.ini holds beyond the dialog's limits is read as the nearest
// allowed value and named once, in a box that keeps nothing waiting. Every
// value is named whole, however many there are; the list scrolls rather
// than run off the screen.
TEST_F(Startup, CommSettingValuesBeyondTheDialogsLimitsAreNamedWithoutAWaitingBox)
{
    QByteArray file = "[NETWORK]\r\nTYPE=1\r\nTIMEOUT=999999999\r\nRETRY=1\r\n[ETHERNET]\r\n";
    QStringList named{QStringLiteral("[NETWORK] TIMEOUT=999999999 -> 99")};
    for (int group = 1; group <= 16; ++group) {
        file += "PortGroup" + QByteArray::number(group) + "=7000" + QByteArray::number(group) + "\r\n";
        named << QStringLiteral("[ETHERNET] PortGroup%1=7000%1 -> 65535").arg(group);
    }
    ScopedUserFolders::Write(m_work.filePath(QStringLiteral("CommSetting.ini")), file);
    BoxAnswer modal(IDOK);
    ASSERT_TRUE(Program().InitInstance({QStringLiteral("-s")}));
    EXPECT_EQ(modal.Count(), 0) << modal.Text().toStdString();
    EXPECT_EQ(m_app->m_timeoutSec, 99);
    QDialog* notice = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QDialog*>(window);
        if (box && box->isVisible() && !box->isModal() && box->findChild<QPlainTextEdit*>())
            notice = box;
    }
    ASSERT_NE(notice, nullptr);
    const QString text = notice->findChild<QLabel*>()->text();
    EXPECT_EQ(text, LoadResString(COrdovaProgram::kCommSettingReplacedString).section(u'\n', 0, 0));
    auto* list = notice->findChild<QPlainTextEdit*>();
    EXPECT_EQ(list->toPlainText().split(u'\n'), named);
    EXPECT_GT(named.join(u'\n').size(), 254) << "longer than a plain notice may be";
    EXPECT_FALSE(list->toPlainText().contains(QStringLiteral("RETRY")));
    // Every line can be seen: all at once, or through the list's scroll bar.
    QScrollBar* scroll = list->verticalScrollBar();
    EXPECT_TRUE(scroll->maximum() == 0 || scroll->isVisible());
    const QRect screen = notice->screen()->availableGeometry();
    EXPECT_LE(notice->frameGeometry().height(), screen.height());
    EXPECT_LE(notice->frameGeometry().width(), screen.width());
    // The user closes it.
    notice->findChild<QPushButton*>()->click();
    EXPECT_TRUE(QTest::qWaitFor([notice = QPointer<QDialog>(notice)] { return !notice || !notice->isVisible(); }));
}

// A Terminal.ini of binary junk under the size limit (a damaged disk, a
// file copied over it): named once at start, read as no settings, and left
// byte for byte by every save and by the exit.
TEST_F(Startup, ABinaryTerminalIniIsNamedAtStartAndNeverWrittenOver)
{
    const QString terminalIni = m_work.filePath(QStringLiteral("Terminal.ini"));
    QByteArray junk = "[CONN]\r\nKNO3=1\r\n[TERMINAL]\r\nTYPE3=4\r\n";
    std::uint32_t state = 12345;
    while (junk.size() < (1 << 20)) {
        state = state * 1664525U + 1013904223U;
        junk.append(static_cast<char>(state >> 24));
    }
    ScopedUserFolders::Write(terminalIni, junk);

    {
        BoxAnswer ok(IDOK);
        ASSERT_TRUE(Program().InitInstance({}));
        ASSERT_EQ(ok.Count(), 1);
        EXPECT_TRUE(ok.Text().contains(QDir::toNativeSeparators(terminalIni))) << ok.Text().toStdString();
    }
    EXPECT_FALSE(m_app->m_stationTable[3].registered);

    m_app->m_stationTable[3].registered = true;
    EXPECT_FALSE(SaveConnections(*m_app));
    EXPECT_FALSE(SaveTerminalTypes(*m_app));
    EXPECT_FALSE(SaveStationGroups(*m_app));
    BoxAnswer yes(IDYES);
    m_program->Frame()->close();
    EXPECT_EQ(yes.Count(), 1);  // the question to end, and no second naming
    EXPECT_EQ(ScopedUserFolders::Read(terminalIni), junk);
}

TEST_F(Startup, SplashIsShownCentredAndStartUpWaitsUntilItIsClicked)
{
    WriteSplash();
    bool frameExistedDuringSplash = true;
    QSize splashSize;
    QTimer::singleShot(20, [&] {
        CSplashWnd* splash = CSplashWnd::Instance();
        ASSERT_NE(splash, nullptr);
        splashSize = splash->size();
        frameExistedDuringSplash = MainFrame() != nullptr;
        EXPECT_TRUE(m_app->m_splashWait);
        QTest::mouseClick(splash, Qt::LeftButton);
    });
    ASSERT_TRUE(Program().InitInstance({}));
    EXPECT_FALSE(frameExistedDuringSplash);
    EXPECT_EQ(splashSize, QSize(40, 30));
    EXPECT_FALSE(m_app->m_splashWait);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
}

TEST_F(Startup, SplashShowsItsPictureAndEndsAtAKey)
{
    WriteSplash();
    m_app->m_workFolder = m_work.path();
    m_app->m_splashWait = true;
    ASSERT_TRUE(CSplashWnd::ShowSplashScreen(*m_app, true));
    CSplashWnd* splash = CSplashWnd::Instance();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(*m_app, true));
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    const QImage shown = splash->grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0x20, 0x40, 0x60));
    EXPECT_EQ(shown.pixel(1, 0), qRgb(0xf0, 0xc0, 0x20));
    QTest::keyClick(splash, Qt::Key_Space);
    EXPECT_FALSE(m_app->m_splashWait);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
}

TEST_F(Startup, NoSplashWithoutAPictureOrWhenTheCommandLineForbidsIt)
{
    m_app->m_workFolder = m_work.path();
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(*m_app, true));
    ScopedUserFolders::Write(m_work.filePath(QStringLiteral("splash.opn")), "BMnot really a bitmap");
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(*m_app, true));
    WriteSplash();
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(*m_app, false));
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
}

TEST_F(Startup, AboutBoxShowsTheVersionInEveryLanguageAndTheNoticeInItsOwn)
{
    constexpr const char* kRightsReserved[] = {"無断複製・転載を禁じます。", "All rights reserved.", "保留所有权利。",
                                               "모든 권리 보유."};
    for (int language = 0; language < kLanguageCount; ++language) {
        ASSERT_TRUE(LoadLanguageDll(language));
        CAboutDlg about;
        about.show();
        EXPECT_EQ(GetDlgItemText(&about, CAboutDlg::kVersionControl), QStringLiteral("Version 2.70")) << language;
        const QString notice = GetDlgItemText(&about, CAboutDlg::kNoticeControl);
        EXPECT_TRUE(notice.startsWith(QStringLiteral("Copyright (C) Halvorn Control. "))) << language;
        EXPECT_TRUE(notice.endsWith(QString::fromUtf8(kRightsReserved[language]))) << language;
    }
}
