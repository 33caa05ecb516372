#include "BoxAnswer.h"
#include "ScopedUserFolders.h"

#include "app/CChildFrmDlg.h"
#include "app/CMainFrame.h"
#include "app/COrdovaProgram.h"
#include "app/ProgramParts.h"
#include "graphs/menu/CGraphMenuDlg.h"
#include "graphs/setup/GraphWindowFactories.h"
#include "model/COrdovaApp.h"
#include "model/FrameExtensions.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/LocalizedMessageBox.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <memory>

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

void ExpectTitleBarOnScreen(const QWidget& window, const QString& what)
{
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    EXPECT_GE(frame.top(), area.top()) << what.toStdString() << ": " << Describe(window).toStdString();
    EXPECT_GE(frame.left(), area.left()) << what.toStdString() << ": " << Describe(window).toStdString();
    EXPECT_LE(frame.right(), area.right()) << what.toStdString() << ": " << Describe(window).toStdString();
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

// The cases, each run by the tests above in a process of its own on their
// display; they do nothing otherwise.

// Maximised, at its normal place and size, full screen; minimised by the
// resident close (the desktop has no tray) or hidden (as the resident close
// does with a tray): a second start brings each back with the same state and
// geometry, its title bar on the screen.
TEST(DesktopHelper, WindowComesBackAsItWasLeft)
{
    if (!IsHelperRun("WindowComesBackAsItWasLeft"))
        GTEST_SKIP() << "only runs as a helper process";
    DesktopProgram program;
    CMainFrame* frame = program.Start();
    ASSERT_NE(frame, nullptr) << "no main window framed by the window manager";
    frame->OnCommand(CMainFrame::kResidentOnCommand);

    const struct {
        const char* what;
        Qt::WindowState state;
        bool hide;
    } cases[] = {
        {"maximised, minimised", Qt::WindowMaximized, false}, {"normal, minimised", Qt::WindowNoState, false},
        {"full screen, minimised", Qt::WindowFullScreen, false}, {"maximised, hidden", Qt::WindowMaximized, true},
        {"normal, hidden", Qt::WindowNoState, true},           {"maximised again, minimised", Qt::WindowMaximized, false},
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
        if (c.state == Qt::WindowNoState) {
            frame->setGeometry(kNormalGeometry);
            Settle(*frame);
        }
        ASSERT_EQ(frame->windowState(), c.state) << c.what << ": " << Describe(*frame).toStdString();
        const QRect before = frame->geometry();
        const QRect frameBefore = frame->frameGeometry();

        if (c.hide) {
            frame->hide();
        } else {
            frame->close();
            ASSERT_FALSE(frame->IsClosed());
            ASSERT_TRUE(QTest::qWaitFor([frame] { return !frame->windowHandle()->isExposed(); }, kStateMs)) << c.what;
        }
        Settle(*frame);
        const QByteArray second = DesktopProgram::StartAgain();
        EXPECT_TRUE(second.contains("handed over")) << c.what << ": " << second.toStdString();

        ASSERT_TRUE(QTest::qWaitFor(
            [frame, &c] {
                return frame->isVisible() && frame->windowHandle()->isExposed() && frame->windowState() == c.state;
            },
            kStateMs))
            << c.what << ": " << Describe(*frame).toStdString();
        Settle(*frame);
        EXPECT_EQ(frame->windowState(), c.state) << c.what;
        EXPECT_EQ(frame->geometry(), before) << c.what << ": " << Describe(*frame).toStdString();
        EXPECT_EQ(frame->frameGeometry(), frameBefore) << c.what << ": " << Describe(*frame).toStdString();
        if (c.state != Qt::WindowFullScreen)
            ExpectTitleBarOnScreen(*frame, what);
    }
}

// Openbox minimises a window together with the windows it belongs to: the
// graph menu would take the main window (and so the whole program) with it.
TEST(DesktopHelper, GraphWindowsMinimiseAlone)
{
    if (!IsHelperRun("GraphWindowsMinimiseAlone"))
        GTEST_SKIP() << "only runs as a helper process";
    DesktopProgram program;
    CMainFrame* frame = program.Start();
    ASSERT_NE(frame, nullptr) << "no main window framed by the window manager";
    const auto mainWindowInSight = [frame] {
        return !frame->isMinimized() && frame->windowHandle()->isExposed();
    };

    frame->ShowGraphMenu();
    CGraphMenuDlg* menu = frame->m_pGraphMenuDlg;
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    Settle(*menu);
    ASSERT_TRUE(Minimise(*menu));
    Settle(*frame);
    EXPECT_TRUE(mainWindowInSight()) << Describe(*frame).toStdString();

    // Graph > Graph Menu brings it back.
    frame->ShowGraphMenu();
    EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->windowHandle()->isExposed(); }, kStateMs));

    QWidget* graph = frame->ShowGraphWindow();
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));
    frame->m_pGraphFrame->showMinimized();
    Settle(*frame);
    EXPECT_TRUE(frame->m_pGraphFrame->isMinimized());
    EXPECT_TRUE(mainWindowInSight()) << Describe(*frame).toStdString();
    EXPECT_TRUE(menu->windowHandle()->isExposed());

    // The main window minimised takes its windows along, and they come back with it.
    ASSERT_TRUE(Minimise(*frame)) << Describe(*frame).toStdString();
    DesktopProgram::StartAgain();
    EXPECT_TRUE(QTest::qWaitFor(mainWindowInSight, kStateMs)) << Describe(*frame).toStdString();
}

// The second start itself, run by the cases above.
TEST(DesktopHelper, SecondStart)
{
    if (!IsHelperRun("SecondStart"))
        GTEST_SKIP() << "only runs as a helper process";
    qputenv("XDG_RUNTIME_DIR", qgetenv(kRuntimeVariable));
    auto app = std::make_unique<COrdovaApp>();
    COrdovaProgram program(*app);
    BoxAnswer ok(IDOK);
    const bool allowed = program.CheckSingleInstance();
    std::printf("%s\n", allowed ? "allowed" : ok.Count() == 0 ? "handed over" : "refused with a message");
    std::fflush(stdout);
}
