#include "ScopedUserFolders.h"

#include "app/CChildFrmDlg.h"
#include "app/CMainFrame.h"
#include "model/FrameExtensions.h"
#include "app/GraphCommands.h"
#include "app/CsvGraphWindow.h"
#include "app/DbGraphWindow.h"
#include "graphs/csvwindow/CGraphCsvDlg.h"
#include "graphs/csvwindow/CsvGraphReport.h"
#include "graphs/dbwindow/CGraphDispDlg.h"
#include "graphs/menu/CGraphMenuDlg.h"
#include "graphs/setup/GraphWindowFactories.h"
#include "model/COrdovaApp.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/MenuResources.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <memory>

namespace {

class GraphWindowsFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CResources::UseBuiltIn();
        ClearFrameExtensions();
        ClearGraphWindowFactories();
        m_app.m_workFolder = m_work.path();
        RegisterGraphCommands();
        m_frame = std::make_unique<CMainFrame>(m_app, FrameServices{});
        ASSERT_TRUE(m_frame->LoadFrame());
        m_frame->show();
    }
    void TearDown() override
    {
        m_frame.reset();
        ClearFrameExtensions();
        ClearGraphWindowFactories();
    }

    ScopedUserFolders m_folders;
    QTemporaryDir m_work;
    COrdovaApp m_app;
    std::unique_ptr<CMainFrame> m_frame;
};

// The Window menu's entries, " *" after the checked one.
QStringList WindowMenuEntries(const CMainFrame& frame)
{
    QStringList texts;
    for (const CWindowMenuModel::Entry& entry : frame.WindowMenu().Entries())
        texts << entry.text + (entry.checked ? QStringLiteral(" *") : QString());
    return texts;
}

// A graph window that notes how it was drawn and whether it was shown.
struct DrawnWindowNotes {
    int made = 0;
    int paints = 0;
    QSize paintedAt;
    bool shown = false;
    QPointer<QWidget> last;
};

class DrawnWindow : public QWidget
{
public:
    DrawnWindow(QWidget* parent, DrawnWindowNotes& notes) : QWidget(parent), m_notes(notes) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++m_notes.paints;
        m_notes.paintedAt = size();
    }
    void showEvent(QShowEvent*) override { m_notes.shown = true; }

private:
    DrawnWindowNotes& m_notes;
};

// Counts the windows of the system made, and the widgets painted, while it
// watches.
class SystemWindowWatch : public QObject
{
public:
    int systemWindows = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PlatformSurface || (event->type() == QEvent::Show && watched->isWindowType()))
            ++systemWindows;
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

TEST_F(GraphWindowsFrame, TheGraphMenuHasAGraphWindowDrawnAheadWhereNoOneSeesItUnlessOneIsThere)
{
    CMainFrame& frame = *m_frame;
    DrawnWindowNotes notes;
    RegisterGraphWindowFactory(GraphWindowKind::Database, [&notes](QWidget* parent) {
        ++notes.made;
        notes.last = new DrawnWindow(parent, notes);
        return notes.last.data();
    });

    frame.OnCommand(kGraphMenuCommand);
    ASSERT_TRUE(QTest::qWaitFor([&notes] { return notes.made == 1 && !notes.last; }));
    EXPECT_EQ(notes.paints, 1);
    const int margin = CGraphWindowHost::kGraphFrameMargin;
    EXPECT_EQ(notes.paintedAt, frame.MdiArea()->size() - QSize(margin, margin));
    EXPECT_FALSE(notes.shown);
    EXPECT_TRUE(frame.MdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(frame.GraphWindow());

    // The window the user opens is made anew; while it is there, none is
    // drawn ahead.
    ASSERT_NE(frame.ShowGraphWindow(), nullptr);
    EXPECT_EQ(notes.made, 2);
    frame.DrawGraphWindowAhead();
    EXPECT_EQ(notes.made, 2);
}

// The window the program registers, drawn ahead, never gets a window of
// the system's: nothing flashes on the screen.
TEST_F(GraphWindowsFrame, TheDatabaseGraphWindowIsDrawnAheadWithoutAWindowOfTheSystem)
{
    RegisterDatabaseGraphWindow();
    SystemWindowWatch watch;
    qApp->installEventFilter(&watch);
    m_frame->DrawGraphWindowAhead();
    qApp->removeEventFilter(&watch);
    EXPECT_GT(watch.paints, 0);
    EXPECT_EQ(watch.systemWindows, 0);
}

TEST_F(GraphWindowsFrame, TheGraphMenuCommandOpensOneMenuWindowThatFollowsTheLogging)
{
    CMainFrame& frame = *m_frame;
    EXPECT_TRUE(FindCommandAction(frame.menuBar(), kGraphMenuCommand)->isEnabled());
    EXPECT_TRUE(FindCommandAction(frame.m_wndToolBar, kGraphMenuCommand)->isEnabled());
    m_app.m_logging = true;
    m_app.m_logInterval = 300;

    frame.OnCommand(kGraphMenuCommand);
    const QPointer<CGraphMenuDlg> menu = frame.m_pGraphMenuDlg;
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->m_pConfig->m_logging, 1);
    EXPECT_EQ(menu->m_pConfig->m_logInterval, 300);
    EXPECT_TRUE(menu->m_pConfig->m_pDatabase);

    menu->hide();
    m_app.m_logging = false;
    frame.OnCommand(kGraphMenuCommand);
    EXPECT_EQ(frame.m_pGraphMenuDlg, menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->m_pConfig->m_logging, 0);
    // The frame goes with the menu window open.
}

TEST_F(GraphWindowsFrame, GraphWindowsAreMadeOnceInFramesOfTheWorkAreaWhenTheirPartIsThere)
{
    CMainFrame& frame = *m_frame;
    EXPECT_EQ(frame.ShowGraphWindow(), nullptr);
    EXPECT_TRUE(frame.MdiArea()->subWindowList().isEmpty());

    int made = 0;
    RegisterGraphWindowFactory(GraphWindowKind::Database, [&made](QWidget* parent) {
        ++made;
        return new QWidget(parent);
    });
    RegisterGraphWindowFactory(GraphWindowKind::Csv, [](QWidget*) { return nullptr; });
    QWidget* graph = frame.ShowGraphWindow();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(frame.GraphWindow(), graph);
    EXPECT_EQ(frame.m_pGraphFrame->windowTitle(), QStringLiteral("グラフ表示"));
    EXPECT_EQ(frame.m_pGraphFrame->m_pDialog, graph);
    EXPECT_EQ(frame.m_pGraphFrame->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(frame.ShowGraphWindow(), graph);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(frame.ShowCsvGraphWindow(), nullptr);

    // Hidden by its own close button, it comes back as it was.
    frame.m_pGraphFrame->hide();
    EXPECT_EQ(frame.ShowGraphWindow(), graph);
    EXPECT_TRUE(graph->isVisible());

    frame.CloseGraphWindows();
    EXPECT_FALSE(frame.GraphWindow());
    EXPECT_NE(frame.ShowGraphWindow(), nullptr);
    EXPECT_EQ(made, 2);

    frame.ShowStatusNote(QStringLiteral("note"));
    EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("note"));
}

// The CSV graph window as the program registers it.
TEST_F(GraphWindowsFrame, TheMenusCsvButtonOpensTheCsvWindowWithTheMenusSettingsAndCloseEndsIt)
{
    CMainFrame& frame = *m_frame;
    RegisterCsvGraphWindow(m_app);
    EXPECT_TRUE(GetCsvGraphReportWriter());
    frame.OnCommand(kGraphMenuCommand);
    const QPointer<CGraphMenuDlg> menu = frame.m_pGraphMenuDlg;
    ASSERT_TRUE(menu);
    auto* button = qobject_cast<QAbstractButton*>(menu->GetDlgItem(CGraphMenuDlg::kCsvGraphButton));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());

    button->click();
    const QPointer<CGraphCsvDlg> window = qobject_cast<CGraphCsvDlg*>(frame.CsvGraphWindow());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Config(), menu->m_pConfig.get());
    EXPECT_EQ(window->Report(), menu->m_pExcel.get());
    EXPECT_EQ(frame.m_pCsvGraphFrame->windowTitle(), QStringLiteral("CSVグラフ"));
    EXPECT_EQ(frame.MdiArea()->activeSubWindow(), frame.m_pCsvGraphFrame.data());
    // A second press raises the same window.
    button->click();
    EXPECT_EQ(frame.CsvGraphWindow(), window.data());

    const QPointer<CChildFrmDlg> child = frame.m_pCsvGraphFrame;
    window->OnCloseWindow();
    EXPECT_FALSE(child && child->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(frame.CsvGraphWindow(), nullptr);
    SetCsvGraphReportWriter({});
}

// The graph windows are listed in the Window menu beside the views while
// they are in sight: a window hidden by its own Close button leaves the
// menu, and comes back to it, listed anew, when the graph menu shows it
// again; an entry brings its window to the front.
TEST_F(GraphWindowsFrame, TheWindowMenuListsTheGraphWindowsInSightAndBringsThemBack)
{
    CMainFrame& frame = *m_frame;
    for (GraphWindowKind kind : {GraphWindowKind::Database, GraphWindowKind::Csv})
        RegisterGraphWindowFactory(kind, [](QWidget* parent) { return new QWidget(parent); });
    const auto entries = [&frame] { return WindowMenuEntries(frame); };

    frame.ShowGraphWindow();
    frame.ShowCsvGraphWindow();
    EXPECT_EQ(entries(), QStringList({QStringLiteral("&1) グラフ表示"), QStringLiteral("&2) CSVグラフ *")}));

    // Behind the other, the graph window comes back by its entry.
    frame.OnWindowMenuItem(frame.WindowMenu().Entries().front().id);
    EXPECT_EQ(frame.MdiArea()->activeSubWindow(), frame.m_pGraphFrame.data());
    EXPECT_EQ(entries(), QStringList({QStringLiteral("&1) グラフ表示 *"), QStringLiteral("&2) CSVグラフ")}));
    // Its caption names its graphs still.
    frame.m_pGraphFrame->setWindowTitle(QStringLiteral("グラフ表示 日報"));
    frame.OnWindowMenuItem(frame.WindowMenu().Entries().front().id);
    EXPECT_EQ(frame.m_pGraphFrame->windowTitle(), QStringLiteral("グラフ表示 日報"));

    // Hidden, it leaves the menu; shown again, it is listed after the others.
    frame.m_pGraphFrame->hide();
    EXPECT_EQ(entries(), QStringList({QStringLiteral("&1) CSVグラフ")}));
    frame.ShowGraphWindow();
    EXPECT_EQ(entries(), QStringList({QStringLiteral("&1) CSVグラフ"), QStringLiteral("&2) グラフ表示 *")}));
    // A main window minimised hides nothing for good.
    frame.showMinimized();
    QCoreApplication::processEvents();
    frame.showNormal();
    EXPECT_EQ(entries().size(), 2);

    delete frame.m_pCsvGraphFrame.data();
    EXPECT_EQ(entries(), QStringList({QStringLiteral("&1) グラフ表示 *")}));
    frame.CloseGraphWindows();
    EXPECT_TRUE(entries().isEmpty());
}

// The real graph windows, each closed by its own Close button: the
// database graph window hides its frame for the graph menu's next graphs,
// the CSV graph window closes its frame; neither stays in the Window menu,
// and the menu lists and checks only what is in sight.
TEST_F(GraphWindowsFrame, AGraphWindowsCloseButtonTakesItOffTheWindowMenu)
{
    CMainFrame& frame = *m_frame;
    RegisterDatabaseGraphWindow();
    RegisterCsvGraphWindow(m_app);
    const struct {
        const char* what;
        std::function<QWidget*()> open;
        QPointer<CChildFrmDlg>& child;
        int closeButton;
        int title;
    } windows[] = {
        {"database graph", [&frame] { return frame.ShowGraphWindow(); }, frame.m_pGraphFrame,
         CGraphDispDlg::kCloseButton, CMainFrame::kGraphWindowTitle},
        {"CSV graph", [&frame] { return frame.ShowCsvGraphWindow(); }, frame.m_pCsvGraphFrame,
         CGraphCsvDlg::kCloseButton, CMainFrame::kCsvGraphWindowTitle},
    };
    for (const auto& window : windows) {
        QWidget* dialog = window.open();
        ASSERT_NE(dialog, nullptr) << window.what;
        EXPECT_EQ(WindowMenuEntries(frame).size(), 1) << window.what;
        auto* close = qobject_cast<QAbstractButton*>(GetDlgItem(dialog, window.closeButton));
        ASSERT_NE(close, nullptr) << window.what;
        close->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(window.child && window.child->isVisible()) << window.what;
        EXPECT_TRUE(WindowMenuEntries(frame).isEmpty()) << window.what;
        ASSERT_NE(window.open(), nullptr) << window.what;
        EXPECT_EQ(WindowMenuEntries(frame), QStringList{QStringLiteral("&1) %1 *").arg(LoadResString(window.title))})
            << window.what;
        frame.CloseGraphWindows();
    }
    SetCsvGraphReportWriter({});
}

// Closed by the X of its frame or by its own Close button (which closes the
// frame), a graph window leaves the Window menu; opened again, it is listed
// once, and its entry brings it to the front.
TEST_F(GraphWindowsFrame, AClosedGraphWindowLeavesTheWindowMenuAndAReopenedOneIsListedOnce)
{
    CMainFrame& frame = *m_frame;
    for (GraphWindowKind kind : {GraphWindowKind::Database, GraphWindowKind::Csv})
        RegisterGraphWindowFactory(kind, [](QWidget* parent) { return new QWidget(parent); });
    const auto titles = [&frame] { return WindowMenuEntries(frame).join(u'|').toStdString(); };
    const struct {
        const char* what;
        std::function<QWidget*()> open;
        QPointer<CChildFrmDlg>& child;
        std::string entry;
    } windows[] = {
        {"database graph", [&frame] { return frame.ShowGraphWindow(); }, frame.m_pGraphFrame, "グラフ表示"},
        {"CSV graph", [&frame] { return frame.ShowCsvGraphWindow(); }, frame.m_pCsvGraphFrame, "CSVグラフ"},
    };
    for (const auto& window : windows) {
        ASSERT_NE(window.open(), nullptr) << window.what;
        ASSERT_TRUE(window.child) << window.what;
        window.child->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.child.isNull()) << window.what;
        EXPECT_EQ(titles(), "") << window.what;

        for (int open = 0; open < 2; ++open)
            ASSERT_NE(window.open(), nullptr) << window.what;
        EXPECT_EQ(titles(), "&1) " + window.entry + " *") << window.what;
        frame.MdiArea()->setActiveSubWindow(nullptr);
        frame.OnWindowMenuItem(frame.WindowMenu().Entries().front().id);
        EXPECT_EQ(frame.MdiArea()->activeSubWindow(), window.child.data()) << window.what;
        window.child->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(titles(), "");
}
