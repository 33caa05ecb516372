#include "BoxAnswer.h"
#include "ScopedUserFolders.h"
#include "WindowManagerView.h"

#include "app/CChildFrmDlg.h"
#include "app/CMainFrame.h"
#include "app/COrdovaProgram.h"
#include "app/MonitorViews.h"
#include "app/ProgramParts.h"
#include "graphs/csvwindow/CGraphCsvDlg.h"
#include "graphs/menu/CGraphAlarm.h"
#include "graphs/menu/CGraphMenuDlg.h"
#include "graphs/setup/GraphWindowFactories.h"
#include "model/COrdovaApp.h"
#include "model/FrameExtensions.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/CAsyncMsgBox.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/MsgBoxTypes.h"
#include "recorder/CFrmLogView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QMessageBox>
#include <QPointer>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

// The main window and the graph windows on a real X display with a window
// manager (openbox on Xvfb), where the window system, not the program, has
// the last word on a window's state and place. Each case runs in a process
// of its own on that display; the tests here start the display and read the
// cases' results.

namespace {

constexpr auto kCaseVariable = "ORDOVA_TEST_DESKTOP_CASE";
constexpr auto kRuntimeVariable = "ORDOVA_TEST_SECOND_INSTANCE";
constexpr int kStartMs = 30000;
constexpr int kCaseMs = 240000;
constexpr int kWindowManagerMs = 20000;
constexpr int kSettleMs = 400;
constexpr int kStateMs = 15000;
const QRect kNormalGeometry(180, 140, 900, 600);
// The logging view's radio button of intervals in seconds.
constexpr int kSecondsRadio = 1844;

// An X display of its own (Xvfb picks a free number) with openbox on it, for
// as long as the object lives.
class DesktopSession
{
public:
    DesktopSession()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty() || openbox.isEmpty()) {
            m_problem = QStringLiteral("Xvfb or openbox is not installed");
            return;
        }
        // Xvfb writes the display's number to the descriptor given once it
        // takes connections.
        m_server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
        if (!QTest::qWaitFor([this] { return m_server.canReadLine() || m_server.state() == QProcess::NotRunning; },
                             kStartMs)
            || !m_server.canReadLine()) {
            m_problem = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
            return;
        }
        m_display = QLatin1Char(':') + QString::fromLatin1(m_server.readLine()).trimmed();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_windowManager.setProcessEnvironment(env);
        m_windowManager.start(openbox, {"--sm-disable"});
        if (!m_windowManager.waitForStarted(kStartMs))
            m_problem = QStringLiteral("openbox did not start");
    }

    ~DesktopSession()
    {
        for (QProcess* process : {&m_windowManager, &m_server}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(kStartMs))
                process->kill();
            process->waitForFinished(kStartMs);
        }
    }

    const QString& Problem() const { return m_problem; }

    // Runs the helper case of this program on the display; its output and
    // whether it passed.
    bool RunCase(const QString& name, QString* output) const
    {
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QLatin1String(kCaseVariable), name);
        // The X keyboard library hands strndup a name without its end,
        // which the sanitizer's strict string checks take for an overflow.
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":strict_string_checks=0"));
        helper.setProcessEnvironment(env);
        helper.setProcessChannelMode(QProcess::MergedChannels);
        helper.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DesktopHelper." + name});
        const bool ended = QTest::qWaitFor([&helper] { return helper.state() == QProcess::NotRunning; }, kCaseMs);
        if (!ended)
            helper.kill();
        helper.waitForFinished();
        *output = QString::fromLocal8Bit(helper.readAll());
        return ended && helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0
               && output->contains(QStringLiteral("[  PASSED  ] 1 test"));
    }

private:
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
    QString m_problem;
};

bool IsHelperRun(const char* name)
{
    return qEnvironmentVariable(kCaseVariable) == QLatin1String(name);
}

// Waits until the window's state, place and frame have stayed the same for
// a while: the window manager answers a change in several steps.
void Settle(const QWidget& window)
{
    const QDeadlineTimer deadline(kStateMs);
    auto snapshot = [&window] {
        return std::tuple(window.windowState(), window.geometry(), window.frameGeometry());
    };
    auto last = snapshot();
    QDeadlineTimer quiet(kSettleMs);
    while (!deadline.hasExpired()) {
        QTest::qWait(20);
        const auto now = snapshot();
        if (now != last) {
            last = now;
            quiet.setRemainingTime(kSettleMs);
        } else if (quiet.hasExpired()) {
            return;
        }
    }
}

// The main window's frame is drawn by the window manager: the frame is
// larger than the window.
bool IsFramed(const QWidget& window)
{
    return window.frameGeometry() != window.geometry();
}

QString Describe(const QWidget& window)
{
    const QRect f = window.frameGeometry();
    const QRect g = window.geometry();
    return QStringLiteral("state %1, frame (%2,%3) %4x%5, window (%6,%7) %8x%9")
        .arg(int(window.windowState()))
        .arg(f.x())
        .arg(f.y())
        .arg(f.width())
        .arg(f.height())
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height());
}

// The program as a user starts it, in a working folder of its own, on the
// display of the test.
class DesktopProgram
{
public:
    DesktopProgram()
    {
        CResources::UseBuiltIn();
        ClearFrameExtensions();
        ClearGraphWindowFactories();
        QDir(m_root.path()).mkpath(QStringLiteral("work"));
        QDir::setCurrent(QDir(m_root.path()).filePath(QStringLiteral("work")));
        m_folders.WriteSystemRegistry("[General]\nLangMax=4\nLang1=Japanese\nLang2=English\n");
    }
    ~DesktopProgram()
    {
        m_program.reset();
        ClearFrameExtensions();
        ClearGraphWindowFactories();
        ClearCustomControlFactories();
        SetMessageBoxOwner(nullptr);
    }

    // A file of the working folder, as the user left it before the start.
    void WriteWorkFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(QDir::current().filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    CMainFrame* Start()
    {
        RegisterProgramParts(m_app);
        m_program = std::make_unique<COrdovaProgram>(m_app);
        m_program->m_localeLanguageName = QStringLiteral("Japanese");
        if (!m_program->InitInstance({}))
            return nullptr;
        CMainFrame* frame = m_program->Frame();
        if (!QTest::qWaitForWindowExposed(frame) || !QTest::qWaitFor([frame] { return IsFramed(*frame); },
                                                                      kWindowManagerMs))
            return nullptr;
        Settle(*frame);
        return frame;
    }

    // A second start of the program, in a process of its own: it hands
    // over to this one, which goes on running its windows meanwhile.
    static QByteArray StartAgain()
    {
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kRuntimeVariable), qEnvironmentVariable("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QLatin1String(kCaseVariable), QStringLiteral("SecondStart"));
        second.setProcessEnvironment(env);
        second.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DesktopHelper.SecondStart"});
        if (!QTest::qWaitFor([&second] { return second.state() == QProcess::NotRunning; }, kStartMs))
            second.kill();
        return second.readAllStandardOutput();
    }

private:
    ScopedUserFolders m_folders;
    QTemporaryDir m_root;
    COrdovaApp m_app;
    std::unique_ptr<COrdovaProgram> m_program;
};

// Minimises the window and waits until it is out of sight. The window
// manager may still be busy with an earlier change and pass over the
// request: it is asked again, the program's own idea of the state put back
// first so that the request goes out once more.
bool Minimise(QWidget& window)
{
    constexpr int kRequests = 3;
    for (int request = 0; request < kRequests; ++request) {
        if (request > 0)
            window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.showMinimized();
        if (QTest::qWaitFor([&window] { return !window.windowHandle()->isExposed(); }, kStateMs / kRequests))
            return true;
    }
    return false;
}

// Graph > Graph Menu, and the menu once it is in sight.
CGraphMenuDlg* OpenGraphMenu(CMainFrame& frame)
{
    frame.ShowGraphMenu();
    CGraphMenuDlg* menu = frame.m_pGraphMenuDlg;
    return menu && QTest::qWaitForWindowExposed(menu) ? menu : nullptr;
}

// Waits (bounded) until the condition holds: the window manager answers in
// its own time, later still on a busy machine.
bool WaitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, kStateMs);
}

// The frame as the window manager drew it: the toolkit's idea of a frame
// may be left from before a change of state.
void ExpectTitleBarOnScreen(const QWidget& window, const QRect& frame, const QString& what)
{
    const QRect area = window.screen()->availableGeometry();
    EXPECT_GE(frame.top(), area.top()) << what.toStdString() << ": " << Describe(window).toStdString();
    EXPECT_GE(frame.left(), area.left()) << what.toStdString() << ": " << Describe(window).toStdString();
    EXPECT_LE(frame.right(), area.right()) << what.toStdString() << ": " << Describe(window).toStdString();
}

// The graph menu with three alarms, as one check raises them: one after the
// other, without a pause; each in sight.
QList<CGraphAlarm*> RaiseThreeAlarms(CGraphMenuDlg& menu)
{
    menu.ShowDemandAlarm(1);
    menu.ShowDemandAlarm(2);
    menu.ShowPowerFactorAlarm(3);
    const QList<CGraphAlarm*> alarms{menu.m_demandAlarms[1], menu.m_demandAlarms[2], menu.m_pfAlarms[3]};
    for (CGraphAlarm* alarm : alarms) {
        if (!alarm || !QTest::qWaitForWindowExposed(alarm))
            return {};
    }
    return alarms;
}

// The stacking order as the window manager keeps it, bottom first, with the
// program's windows named.
std::string DescribeStacking(const WindowManagerView& wm)
{
    QString text = QStringLiteral("stacking");
    for (xcb_window_t id : wm.Stacking()) {
        text += QStringLiteral(" 0x%1").arg(id, 0, 16);
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (window->internalWinId() == id)
                text += QLatin1Char(' ') + QLatin1String(window->metaObject()->className()) + QLatin1Char('/')
                        + window->objectName();
    }
    return text.toStdString();
}

class Desktop : public ::testing::Test
{
protected:
    void RunCase(const char* name)
    {
        if (!m_session.Problem().isEmpty())
            GTEST_SKIP() << m_session.Problem().toStdString();
        QString output;
        EXPECT_TRUE(m_session.RunCase(QLatin1String(name), &output)) << output.toStdString();
    }

    DesktopSession m_session;
};

} // namespace

TEST_F(Desktop, ASecondStartBringsTheWindowBackAsItWasLeft)
{
    RunCase("WindowComesBackAsItWasLeft");
}

TEST_F(Desktop, MinimisingAGraphWindowOrTheGraphMenuMinimisesOnlyThatWindow)
{
    RunCase("GraphWindowsMinimiseAlone");
}

TEST_F(Desktop, AlarmsAndTheGraphMenuStayAboveTheMainWindowAndInSightEvenWhenTheScreenShrinks)
{
    RunCase("AlarmsStayInSight");
}

TEST_F(Desktop, BoxesOpenedAfterTheIntervalNoticeStandAboveIt)
{
    RunCase("BoxesOpenedLaterStandAboveTheNotice");
}

TEST_F(Desktop, QuestionsAndDialogsComeUpAboveTheGraphMenuAndAlarmsWholeWithTheFocus)
{
    RunCase("DialogsComeUpAboveTheMenuAndAlarms");
}

TEST_F(Desktop, TheGraphMenuShownAgainLeavesAnAlarmRaisedAtItsPlaceInSight)
{
    RunCase("MenuShownAgainOverAnAlarm");
}

TEST_F(Desktop, TheReplacedValuesNoticeStaysAboveTheGraphMenuOpenedAfterIt)
{
    RunCase("NoticeThenMenu");
}

TEST_F(Desktop, AMinimisedWindowStaysMinimisedWhenTheScreenShrinksAndComesBackWholeClearOfTheMainMenu)
{
    RunCase("MinimisedThroughAScreenShrink");
}

// The cases, each run by the tests above in a process of its own on their
// display; they do nothing otherwise.
class DesktopHelper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!IsHelperRun(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "only runs as a helper process";
    }

    // The program as a user starts it, once the window manager has framed
    // its main window.
    void StartProgram(const QByteArray& commSetting = {})
    {
        m_program.emplace();
        if (!commSetting.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(m_program->WriteWorkFile(QStringLiteral("CommSetting.ini"), commSetting));
        }
        m_frame = m_program->Start();
        ASSERT_NE(m_frame, nullptr) << "no main window framed by the window manager";
        ASSERT_TRUE(m_wm.IsValid());
    }

    // The program with the graph menu in sight.
    void StartWithTheMenu()
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        m_menu = OpenGraphMenu(*m_frame);
        ASSERT_NE(m_menu, nullptr);
    }

    // The program with the graph menu and three alarms in sight.
    void StartWithTheMenuAndThreeAlarms()
    {
        ASSERT_NO_FATAL_FAILURE(StartWithTheMenu());
        m_alarms = RaiseThreeAlarms(*m_menu);
        ASSERT_EQ(m_alarms.size(), 3);
    }

    std::optional<DesktopProgram> m_program;
    CMainFrame* m_frame = nullptr;
    CGraphMenuDlg* m_menu = nullptr;
    QList<CGraphAlarm*> m_alarms;
    const WindowManagerView m_wm;
};


// Maximised, at its normal place and size, full screen; minimised by the
// resident close (the desktop has no tray) or hidden (as the resident close
// does with a tray): a second start brings each back with the same state and
// geometry, its title bar on the screen. A normal frame that reaches beyond
// the screen (left there on a larger one) comes back onto it, whole.
TEST_F(DesktopHelper, WindowComesBackAsItWasLeft)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    CMainFrame* frame = m_frame;
    frame->OnCommand(CMainFrame::kResidentOnCommand);
    const WindowManagerView& wm = m_wm;
    const QRect area = frame->screen()->availableGeometry();
    const QRect beyond(area.right() - 300, kNormalGeometry.top(), kNormalGeometry.width(), kNormalGeometry.height());

    const struct {
        const char* what;
        Qt::WindowState state;
        bool hide;
        QRect normal;  // where a normal window is put
    } cases[] = {
        {"maximised, minimised", Qt::WindowMaximized, false, {}},
        {"normal, minimised", Qt::WindowNoState, false, kNormalGeometry},
        {"full screen, minimised", Qt::WindowFullScreen, false, {}},
        {"maximised, hidden", Qt::WindowMaximized, true, {}},
        {"normal, hidden", Qt::WindowNoState, true, kNormalGeometry},
        {"maximised again, minimised", Qt::WindowMaximized, false, {}},
        {"normal beyond the screen's edge, minimised", Qt::WindowNoState, false, beyond},
        {"normal beyond the screen's edge, hidden", Qt::WindowNoState, true, beyond},
    };
    for (const auto& c : cases) {
        const QString what = QLatin1String(c.what);
        // The window manager may still be busy with the previous case's
        // state and answer the request with another: it is asked again.
        constexpr int kStateRequests = 3;
        for (int request = 0; request < kStateRequests && frame->windowState() != c.state; ++request) {
            if (c.state == Qt::WindowMaximized) {
                frame->showMaximized();
            } else if (c.state == Qt::WindowFullScreen) {
                frame->showFullScreen();
            } else {
                frame->showNormal();
                Settle(*frame);
            }
            Settle(*frame);
        }
        if (c.normal.isValid()) {
            frame->setGeometry(c.normal);
            ASSERT_TRUE(WaitFor([frame, &c] { return frame->geometry() == c.normal; }))
                << c.what << ": " << Describe(*frame).toStdString();
            Settle(*frame);
        }
        ASSERT_TRUE(WaitFor([frame, &c] { return frame->windowState() == c.state; }))
            << c.what << ": " << Describe(*frame).toStdString();
        const QRect before = frame->geometry();
        const QRect frameBefore = wm.FrameOf(*frame);
        const bool wasOnScreen = c.state != Qt::WindowNoState || area.contains(frameBefore);

        if (c.hide) {
            frame->hide();
        } else {
            frame->close();
            ASSERT_FALSE(frame->IsClosed());
            // A busy window manager may pass over the close's minimise: asked
            // again, as a user would, the state to come back to being kept.
            if (!QTest::qWaitFor([frame] { return !frame->windowHandle()->isExposed(); }, kStateMs / 3)) {
                ASSERT_TRUE(Minimise(*frame)) << c.what;
            }
        }
        Settle(*frame);
        const QByteArray second = DesktopProgram::StartAgain();
        EXPECT_TRUE(second.contains("handed over")) << c.what << ": " << second.toStdString();

        // Back in the state it was left in, at the same place, or, when that
        // place reached beyond the screen, on the screen at the same size.
        const auto cameBack = [&] {
            if (!frame->isVisible() || !frame->windowHandle()->isExposed() || frame->windowState() != c.state)
                return false;
            if (wasOnScreen)
                return frame->geometry() == before && wm.FrameOf(*frame) == frameBefore;
            return area.contains(wm.FrameOf(*frame)) && frame->geometry().size() == before.size();
        };
        const QRect drawn = wm.FrameOf(*frame);
        EXPECT_TRUE(WaitFor(cameBack)) << c.what << ": " << Describe(*frame).toStdString()
                                       << "; the window manager's frame (" << drawn.x() << "," << drawn.y() << ") "
                                       << drawn.width() << "x" << drawn.height() << ", left as (" << frameBefore.x()
                                       << "," << frameBefore.y() << ") " << frameBefore.width() << "x"
                                       << frameBefore.height();
        if (c.state != Qt::WindowFullScreen)
            ExpectTitleBarOnScreen(*frame, wm.FrameOf(*frame), what);
    }
}

// Openbox minimises a window together with the windows it belongs to: the
// graph menu would take the main window (and so the whole program) with it.
TEST_F(DesktopHelper, GraphWindowsMinimiseAlone)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTheMenu());
    CMainFrame* frame = m_frame;
    const WindowManagerView& wm = m_wm;
    CGraphMenuDlg* menu = m_menu;
    Settle(*menu);
    ASSERT_TRUE(Minimise(*menu));
    // The window manager minimises a window and those it takes along in one
    // step: once it says the menu is minimised, the main window's state is final.
    ASSERT_TRUE(WaitFor([&] { return !wm.IsInSight(*menu); }));
    EXPECT_TRUE(WaitFor([&] { return wm.IsInSight(*frame); })) << Describe(*frame).toStdString();

    // Graph > Graph Menu brings it back.
    frame->ShowGraphMenu();
    EXPECT_TRUE(WaitFor([&] { return wm.IsInSight(*menu) && menu->windowHandle()->isExposed(); }));

    QWidget* graph = frame->ShowGraphWindow();
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));
    frame->m_pGraphFrame->showMinimized();
    EXPECT_TRUE(WaitFor([frame] { return frame->m_pGraphFrame->isMinimized(); }));
    EXPECT_TRUE(WaitFor([&] { return wm.IsInSight(*frame) && wm.IsInSight(*menu); })) << Describe(*frame).toStdString();

    // The main window minimised takes its windows along, and they come back with it.
    ASSERT_TRUE(Minimise(*frame)) << Describe(*frame).toStdString();
    DesktopProgram::StartAgain();
    EXPECT_TRUE(WaitFor([&] { return wm.IsInSight(*frame) && frame->windowHandle()->isExposed(); }))
        << Describe(*frame).toStdString();
    EXPECT_TRUE(WaitFor([&] { return wm.IsInSight(*menu) && wm.IsAbove(*menu, *frame); }));
}

// Runs xrandr on the display; its output.
QString RunXrandr(const QStringList& arguments)
{
    QProcess xrandr;
    xrandr.start(QStringLiteral("xrandr"), arguments);
    xrandr.waitForFinished(kStartMs);
    return QString::fromLocal8Bit(xrandr.readAllStandardOutput());
}

// Puts the windows one above the other into the bottom right corner of the
// screen, as a user may leave them on a large one.
void PutIntoTheBottomRightCorner(const WindowManagerView& wm, const QRect& screen, const QList<QWidget*>& windows)
{
    int bottom = screen.bottom();
    for (QWidget* window : windows) {
        const QSize size = wm.FrameOf(*window).size();
        window->move(screen.right() + 1 - size.width(), bottom + 1 - size.height());
        bottom -= size.height();
    }
    for (QWidget* window : windows) {
        ASSERT_TRUE(WaitFor([&] {
            const QRect placed = wm.FrameOf(*window);
            return screen.contains(placed) && placed.right() == screen.right();
        }));
    }
}

// Makes the display's screen 1024 x 768, as a smaller monitor does.
void ShrinkTheScreen(const QWidget& window)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xrandr")).isEmpty()) << "xrandr is not installed";
    // Xvfb offers one mode, its own size: a smaller one is added first.
    static const QRegularExpression connected(QStringLiteral("^(\\S+) connected"), QRegularExpression::MultilineOption);
    const QString output = connected.match(RunXrandr({})).captured(1);
    ASSERT_FALSE(output.isEmpty());
    RunXrandr({"--newmode", "1024x768", "60", "1024", "1048", "1184", "1344", "768", "771", "777", "806"});
    RunXrandr({"--addmode", output, "1024x768"});
    RunXrandr({"--output", output, "--mode", "1024x768"});
    ASSERT_TRUE(WaitFor([&] { return window.screen()->geometry().size() == QSize(1024, 768); }));
}

// Three alarms and the graph menu over the main window: whatever the user does
// with the main window (a click on it, maximise, minimise and restore) and
// with the menu (minimise), every alarm stays in sight, above the main window
// while that is in sight, and the menu stays above the main window too. The
// alarms, title bars included, lie side by side, and the menu raised again
// hides none of them. Left in the screen's bottom right corner, the menu
// and an alarm come back onto the screen whole, title bars included, when it
// becomes smaller, as the main window does, and the alarm not under the menu.
TEST_F(DesktopHelper, AlarmsStayInSight)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTheMenuAndThreeAlarms());
    CMainFrame* frame = m_frame;
    const WindowManagerView& wm = m_wm;
    CGraphMenuDlg* menu = m_menu;
    const QList<CGraphAlarm*>& alarms = m_alarms;

    const auto alarmsInSight = [&] {
        for (const CGraphAlarm* alarm : alarms)
            if (!wm.IsInSight(*alarm))
                return false;
        return true;
    };
    const auto alarmsAbove = [&](const QWidget& window) {
        for (const CGraphAlarm* alarm : alarms)
            if (!wm.IsAbove(*alarm, window))
                return false;
        return alarmsInSight();
    };
    const auto alarmFramesApart = [&] {
        for (const CGraphAlarm* alarm : alarms)
            for (const CGraphAlarm* other : alarms)
                if (alarm != other && wm.FrameOf(*alarm).intersects(wm.FrameOf(*other)))
                    return false;
        return true;
    };
    const auto describe = [&] {
        QString text = QStringLiteral("stacking");
        for (xcb_window_t id : wm.Stacking())
            text += QStringLiteral(" 0x%1").arg(id, 0, 16);
        text += QStringLiteral("; main 0x%1, menu 0x%2, alarms").arg(WindowManagerView::IdOf(*frame), 0, 16)
                    .arg(WindowManagerView::IdOf(*menu), 0, 16);
        for (const CGraphAlarm* alarm : alarms) {
            const QRect f = wm.FrameOf(*alarm);
            text += QStringLiteral(" 0x%1 (%2,%3 %4x%5)").arg(WindowManagerView::IdOf(*alarm), 0, 16)
                        .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height());
        }
        return text.toStdString();
    };
    const auto expectOnTop = [&](const char* step) {
        EXPECT_TRUE(WaitFor([&] { return wm.IsInSight(*frame) && alarmsAbove(*frame); })) << step << ": " << describe();
        EXPECT_TRUE(WaitFor([&] { return wm.IsInSight(*menu) && wm.IsAbove(*menu, *frame); })) << step << ": " << describe();
    };
    EXPECT_TRUE(WaitFor(alarmFramesApart)) << describe();
    expectOnTop("opened");

    // Graph > Graph Menu raises the menu over the alarms, and hides none of them.
    frame->ShowGraphMenu();
    EXPECT_TRUE(WaitFor([&] {
        for (const CGraphAlarm* alarm : alarms)
            if (!wm.IsAbove(*menu, *alarm) || wm.FrameOf(*menu).intersects(wm.FrameOf(*alarm)))
                return false;
        return true;
    })) << "menu raised: " << describe();

    // A click on the main window: the window manager activates and raises it.
    wm.Activate(*frame);
    ASSERT_TRUE(WaitFor([&] { return wm.IsActive(*frame); })) << describe();
    expectOnTop("main window clicked");

    frame->showNormal();
    ASSERT_TRUE(WaitFor([frame] { return frame->windowState() == Qt::WindowNoState; }));
    frame->showMaximized();
    ASSERT_TRUE(WaitFor([frame] { return frame->windowState() == Qt::WindowMaximized; }));
    expectOnTop("main window maximised");

    // Minimised, the main window leaves the alarms in sight; back from the
    // task bar it has them above it again.
    ASSERT_TRUE(Minimise(*frame));
    ASSERT_TRUE(WaitFor([&] { return !wm.IsInSight(*frame); }));
    EXPECT_TRUE(WaitFor(alarmsInSight)) << "main window minimised: " << describe();
    wm.Activate(*frame);
    expectOnTop("main window restored");

    // The menu minimised goes alone.
    ASSERT_TRUE(Minimise(*menu));
    ASSERT_TRUE(WaitFor([&] { return !wm.IsInSight(*menu); }));
    EXPECT_TRUE(WaitFor([&] { return wm.IsInSight(*frame) && alarmsAbove(*frame); }))
        << "menu minimised: " << describe();
    EXPECT_TRUE(WaitFor(alarmFramesApart)) << describe();

    // Left in the corner of a large screen, the one in sight and the other
    // minimised, an alarm and the menu come back onto the screen when it
    // becomes smaller, whole, the menu when it is shown again.
    frame->ShowGraphMenu();
    ASSERT_TRUE(WaitFor([&] { return wm.IsInSight(*menu); }));
    const QList<QWidget*> cornered{menu, alarms.front()};
    ASSERT_NO_FATAL_FAILURE(PutIntoTheBottomRightCorner(wm, frame->screen()->geometry(), cornered));
    ASSERT_TRUE(Minimise(*menu));
    ASSERT_NO_FATAL_FAILURE(ShrinkTheScreen(*frame));
    const QRect small(0, 0, 1024, 768);
    EXPECT_TRUE(WaitFor([&] { return small.contains(wm.FrameOf(*alarms.front())); })) << describe();
    frame->ShowGraphMenu();
    for (const QWidget* window : cornered + QList<QWidget*>{frame}) {
        EXPECT_TRUE(WaitFor([&] { return small.contains(wm.FrameOf(*window)) && wm.IsInSight(*window); }))
            << window->metaObject()->className() << ": " << describe();
    }
    // Put back together into the corner, no alarm lies under the menu or
    // another alarm.
    EXPECT_TRUE(WaitFor([&] {
        for (const CGraphAlarm* alarm : alarms)
            if (wm.FrameOf(*menu).intersects(wm.FrameOf(*alarm)))
                return false;
        return alarmFramesApart();
    })) << "screen shrunk: " << describe();
}

// The notice about intervals in seconds does not make the user wait, and
// stands over nothing that asks or tells something later: the Exit question
// and a notice of the logging view (as it tells where kept records wait)
// open above it.
TEST_F(DesktopHelper, BoxesOpenedLaterStandAboveTheNotice)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    CMainFrame* frame = m_frame;
    const WindowManagerView& wm = m_wm;
    frame->OpenView(ViewKind::Log);
    auto* logView = qobject_cast<CFrmLogView*>(frame->m_pLogView.data());
    ASSERT_NE(logView, nullptr);
    logView->OnCycleUnit(kSecondsRadio);
    ASSERT_NE(logView->Notice(), nullptr);
    QMessageBox* notice = logView->Notice()->Box();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(notice));
    ASSERT_TRUE(WaitFor([&] { return wm.IsInSight(*notice) && wm.IsAbove(*notice, *frame); }));

    const auto newerOnTop = [&](QWidget* box) {
        return wm.IsInSight(*box) && wm.IsAbove(*box, *notice) && wm.IsInSight(*notice);
    };
    // The user goes on in the main window (File > Exit is its menu's), which
    // then owns the boxes it opens.
    const auto backToTheMainWindow = [&] {
        wm.Activate(*frame);
        ASSERT_TRUE(WaitFor([&] { return wm.IsActive(*frame) && frame->isActiveWindow(); }));
    };
    bool exitOnTop = false;
    backToTheMainWindow();
    {
        BoxAnswer no(IDNO, [&](QWidget* box) { exitOnTop = WaitFor([&] { return newerOnTop(box); }); });
        frame->OnAppExit();
        EXPECT_EQ(no.Count(), 1);
    }
    EXPECT_TRUE(exitOnTop) << "the Exit question";
    EXPECT_FALSE(frame->IsClosed());

    bool noticeOnTop = false;
    backToTheMainWindow();
    {
        BoxAnswer ok(IDOK, [&](QWidget* box) { noticeOnTop = WaitFor([&] { return newerOnTop(box); }); });
        LocalizedMessageBox(MB_OK | MB_ICONEXCLAMATION, QStringLiteral("kept records"));
        EXPECT_EQ(ok.Count(), 1);
    }
    EXPECT_TRUE(noticeOnTop) << "the logging view's notice";
}

// With the graph menu and three alarms above the main window, each question,
// message, file dialog and status window the program opens comes up above
// them, whole, with the keyboard focus: File > Exit, the box that tells
// where kept records wait, the CSV graph window's file dialog and the
// Connection Status window. An alarm raised while a question is open waits
// beneath it, and is in sight, whole, once the question has closed.
TEST_F(DesktopHelper, DialogsComeUpAboveTheMenuAndAlarms)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    CMainFrame* frame = m_frame;
    const WindowManagerView& wm = m_wm;
    CGraphMenuDlg* menu = OpenGraphMenu(*frame);
    ASSERT_NE(menu, nullptr);
    QList<QWidget*> standing{menu};
    for (CGraphAlarm* alarm : RaiseThreeAlarms(*menu))
        standing << alarm;
    ASSERT_EQ(standing.size(), 4);

    const auto onTop = [&](const QWidget* window) {
        for (const QWidget* other : standing)
            if (!wm.IsAbove(*window, *other))
                return false;
        return wm.IsWhollyInSight(*window) && wm.IsActive(*window) && QApplication::activeWindow() == window;
    };
    const auto backToTheMainWindow = [&] {
        wm.Activate(*frame);
        ASSERT_TRUE(WaitFor([&] { return wm.IsActive(*frame) && frame->isActiveWindow(); })) << DescribeStacking(wm);
    };

    bool exitOnTop = false;
    bool lateAlarmBeneath = false;
    QPointer<CGraphAlarm> late;
    backToTheMainWindow();
    {
        BoxAnswer no(IDNO, [&](QWidget* box) {
            exitOnTop = WaitFor([&] { return onTop(box); });
            menu->ShowDemandAlarm(5);
            late = menu->m_demandAlarms[5];
            lateAlarmBeneath = late && QTest::qWaitForWindowExposed(late)
                               && WaitFor([&] { return wm.IsAbove(*box, *late) && onTop(box); });
        });
        frame->OnCommand(CMainFrame::kExitCommand);
        EXPECT_EQ(no.Count(), 1);
    }
    EXPECT_TRUE(exitOnTop) << "the Exit question: " << DescribeStacking(wm);
    EXPECT_TRUE(lateAlarmBeneath) << "an alarm raised meanwhile: " << DescribeStacking(wm);
    EXPECT_FALSE(frame->IsClosed());
    ASSERT_TRUE(late);
    EXPECT_TRUE(WaitFor([&] { return wm.IsWhollyInSight(*late) && wm.IsAbove(*late, *frame); }))
        << "the alarm once the question closed: " << DescribeStacking(wm);
    standing << late;

    bool noticeOnTop = false;
    backToTheMainWindow();
    {
        BoxAnswer ok(IDOK, [&](QWidget* box) { noticeOnTop = WaitFor([&] { return onTop(box); }); });
        LocalizedMessageBox(MB_OK | MB_ICONEXCLAMATION, QStringLiteral("kept records"));
        EXPECT_EQ(ok.Count(), 1);
    }
    EXPECT_TRUE(noticeOnTop) << "the kept-records box: " << DescribeStacking(wm);

    menu->OnCsvGraphButton();
    auto* csvGraph = qobject_cast<CGraphCsvDlg*>(frame->CsvGraphWindow());
    ASSERT_NE(csvGraph, nullptr);
    bool fileDialogOnTop = false;
    {
        BoxAnswer cancel(0, [&](QWidget* dialog) { fileDialogOnTop = WaitFor([&] { return onTop(dialog); }); });
        csvGraph->OnOpenFile();
        EXPECT_EQ(cancel.Count(), 1);
    }
    EXPECT_TRUE(fileDialogOnTop) << "the CSV graph window's file dialog: " << DescribeStacking(wm);

    backToTheMainWindow();
    frame->OnCommand(kConnectionStatusCommand);
    QWidget* status = frame->m_pConnMonitorDlg;
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(WaitFor([&] { return onTop(status); })) << "the Connection Status window: " << DescribeStacking(wm);
}

// No alarm under the menu: its frame meets none of the alarms' frames, and
// each alarm is in sight, whole, nothing over it.
bool MenuCoversNoAlarm(const WindowManagerView& wm, const CGraphMenuDlg& menu, const QList<CGraphAlarm*>& alarms)
{
    for (const CGraphAlarm* alarm : alarms)
        if (wm.FrameOf(menu).intersects(wm.FrameOf(*alarm)) || !wm.IsWhollyInSight(*alarm))
            return false;
    return wm.IsInSight(menu);
}

// Hidden with Escape (a graph window keeps it from closing), the menu comes
// back where it was with Graph > Graph Menu; an alarm that a check raised
// there meanwhile, or that the menu is moved onto, moves to a free place and
// stays in sight, whole.
TEST_F(DesktopHelper, MenuShownAgainOverAnAlarm)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTheMenu());
    CMainFrame* frame = m_frame;
    const WindowManagerView& wm = m_wm;
    CGraphMenuDlg* menu = m_menu;
    QWidget* graph = frame->ShowGraphWindow();
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));
    frame->ShowGraphMenu();
    ASSERT_TRUE(WaitFor([&] { return wm.IsInSight(*menu) && !wm.FrameOf(*menu).isEmpty(); }));
    Settle(*menu);
    const QRect menuPlace = wm.FrameOf(*menu);

    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return !menu->isVisible() && !wm.IsInSight(*menu); }));
    ASSERT_TRUE(frame->m_pGraphMenuDlg) << "a graph window is open: the menu only hides";
    // The check raises the alarm where the menu was: the first free place
    // of the screen, which the menu is put over.
    menu->ShowDemandAlarm(1);
    CGraphAlarm* alarm = menu->m_demandAlarms[1];
    ASSERT_NE(alarm, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alarm));
    ASSERT_TRUE(WaitFor([&] { return wm.IsInSight(*alarm) && !wm.FrameOf(*alarm).isEmpty(); }));
    Settle(*alarm);
    menu->move(wm.FrameOf(*alarm).topLeft() - QPoint(menuPlace.width() / 4, 0));

    frame->ShowGraphMenu();
    EXPECT_TRUE(WaitFor([&] { return MenuCoversNoAlarm(wm, *menu, {alarm}) && wm.IsAbove(*menu, *frame); }))
        << "menu shown again: " << DescribeStacking(wm);

    // Moved onto the alarm by the user, the menu makes it move as well.
    Settle(*menu);
    const QRect alarmPlace = wm.FrameOf(*alarm);
    menu->move(alarmPlace.topLeft());
    EXPECT_TRUE(WaitFor([&] { return MenuCoversNoAlarm(wm, *menu, {alarm}); }))
        << "menu moved: " << DescribeStacking(wm);
}

// The notice of the values of CommSetting.ini read as others (RETRY=x
// among them) comes at the start; the graph menu opened after it and the
// alarms raised then leave it in sight, whole, its list and OK included.
TEST_F(DesktopHelper, NoticeThenMenu)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram("[NETWORK]\r\nTIMEOUT=500\r\nRETRY=x\r\n"));
    CMainFrame* frame = m_frame;
    const WindowManagerView& wm = m_wm;
    QDialog* notice = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QDialog*>(window); box && box->isVisible() && box->findChild<QPlainTextEdit*>())
                notice = box;
        return notice && wm.IsInSight(*notice);
    }));
    const QString listed = notice->findChild<QPlainTextEdit*>()->toPlainText();
    EXPECT_TRUE(listed.contains(QStringLiteral("RETRY=x"))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("TIMEOUT=500"))) << listed.toStdString();

    CGraphMenuDlg* menu = OpenGraphMenu(*frame);
    ASSERT_NE(menu, nullptr);
    // Opened while the notice is in sight, the menu lies beside it, and
    // the notice stays above it.
    EXPECT_TRUE(WaitFor([&] {
        return wm.IsWhollyInSight(*menu) && wm.IsAbove(*notice, *menu) && wm.IsWhollyInSight(*notice);
    })) << "menu opened: " << DescribeStacking(wm);
    const QList<CGraphAlarm*> alarms = RaiseThreeAlarms(*menu);
    ASSERT_EQ(alarms.size(), 3);
    frame->ShowGraphMenu();
    EXPECT_TRUE(WaitFor([&] {
        return wm.IsAbove(*notice, *menu) && wm.IsWhollyInSight(*notice) && MenuCoversNoAlarm(wm, *menu, alarms);
    })) << "alarms raised, menu shown again: " << DescribeStacking(wm);
}

// An alarm the user minimised, left at the right edge of a large screen
// that then becomes smaller, stays minimised and leaves the keyboard focus
// where it is; restored, it comes back whole on the smaller screen, and not
// over the main window's title or menu bar, which lie where the window
// manager first puts it back.
TEST_F(DesktopHelper, MinimisedThroughAScreenShrink)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTheMenuAndThreeAlarms());
    CMainFrame* frame = m_frame;
    const WindowManagerView& wm = m_wm;
    CGraphAlarm* minimised = m_alarms.front();
    CGraphAlarm* aside = m_alarms[1];
    CGraphAlarm* shown = m_alarms.back();
    const QRect large = frame->screen()->geometry();
    const QRect small(0, 0, 1024, 768);

    // The main window at its normal size in the middle of what will be the
    // smaller screen, its right edge short of that screen's.
    frame->showNormal();
    frame->setGeometry(QRect(QPoint(440, 420), QSize(560, 200)));
    ASSERT_TRUE(WaitFor([&] {
        const QRect placed = wm.FrameOf(*frame);
        return placed.top() >= 380 && placed.bottom() < small.bottom() && placed.right() < small.right();
    })) << Describe(*frame).toStdString();
    Settle(*frame);
    const auto head = [&] {
        const QRect outer = wm.FrameOf(*frame);
        const QMenuBar* bar = frame->menuBar();
        return QRect(outer.topLeft(), QPoint(outer.right(), bar->mapToGlobal(QPoint(0, bar->height() - 1)).y()));
    };
    // The menu and one alarm at the top left, out of the way.
    m_menu->move(0, 0);
    ASSERT_TRUE(WaitFor([&] { return wm.FrameOf(*m_menu).topLeft() == QPoint(0, 0); }));
    Settle(*m_menu);
    aside->move(0, wm.FrameOf(*m_menu).bottom() + 20);
    // One alarm left in the large screen's bottom right corner; the other at
    // its right edge, level with the main window's title bar, then minimised.
    const QSize alarmSize = wm.FrameOf(*minimised).size();
    shown->move(large.right() + 1 - alarmSize.width(), large.bottom() + 1 - alarmSize.height());
    minimised->move(large.right() + 1 - alarmSize.width(), head().top() + 4);
    for (CGraphAlarm* alarm : {shown, minimised}) {
        ASSERT_TRUE(WaitFor([&] { return large.contains(wm.FrameOf(*alarm)) && !small.contains(wm.FrameOf(*alarm)); }))
            << DescribeStacking(wm);
    }
    ASSERT_TRUE(Minimise(*minimised));
    ASSERT_TRUE(WaitFor([&] { return !wm.IsInSight(*minimised); }));
    wm.Activate(*frame);
    ASSERT_TRUE(WaitFor([&] { return wm.IsActive(*frame); }));

    ASSERT_NO_FATAL_FAILURE(ShrinkTheScreen(*frame));
    // The alarm in sight tells that the windows have been put onto the
    // smaller screen.
    ASSERT_TRUE(WaitFor([&] { return small.contains(wm.FrameOf(*shown)); })) << DescribeStacking(wm);
    Settle(*shown);
    Settle(*minimised);
    EXPECT_FALSE(wm.IsInSight(*minimised)) << DescribeStacking(wm);
    EXPECT_TRUE(minimised->isMinimized());
    EXPECT_FALSE(wm.IsActive(*minimised));
    EXPECT_NE(QApplication::activeWindow(), minimised);

    wm.Activate(*minimised);
    EXPECT_TRUE(WaitFor([&] { return wm.IsInSight(*minimised) && small.contains(wm.FrameOf(*minimised)); }))
        << DescribeStacking(wm);
    // Put back at the smaller screen's right edge it would lie over the
    // main window's title and menu bar; it goes elsewhere, and stays there.
    const auto clearOfTheHead = [&] {
        return wm.IsInSight(*minimised) && small.contains(wm.FrameOf(*minimised))
               && !wm.FrameOf(*minimised).intersects(head());
    };
    EXPECT_TRUE(WaitFor(clearOfTheHead)) << DescribeStacking(wm);
    Settle(*minimised);
    const QRect f = wm.FrameOf(*minimised);
    const QRect h = head();
    EXPECT_TRUE(clearOfTheHead()) << "alarm (" << f.x() << "," << f.y() << ") " << f.width() << "x" << f.height()
                                  << ", title and menu bar (" << h.x() << "," << h.y() << ") " << h.width() << "x"
                                  << h.height();
}

// The second start itself, run by the cases above.
TEST_F(DesktopHelper, SecondStart)
{
    qputenv("XDG_RUNTIME_DIR", qgetenv(kRuntimeVariable));
    auto app = std::make_unique<COrdovaApp>();
    COrdovaProgram program(*app);
    BoxAnswer ok(IDOK);
    const bool allowed = program.CheckSingleInstance();
    std::printf("%s\n", allowed ? "allowed" : ok.Count() == 0 ? "handed over" : "refused with a message");
    std::fflush(stdout);
}
