// The CSV graph window in the program: the graph menu's button has the main
// frame make it in its child frame and lends it the menu's settings and
// report object; its close button ends frame and window.

#include "ScopedUserFolders.h"

#include "app/CChildFrmDlg.h"
#include "app/CMainFrame.h"
#include "app/CsvGraphWindow.h"
#include "app/GraphCommands.h"
#include "graphs/CGraphCsvDlg.h"
#include "graphs/CGraphMenuDlg.h"
#include "graphs/CsvGraphReport.h"
#include "graphs/GraphWindowFactories.h"
#include "model/COrdovaApp.h"
#include "model/FrameExtensions.h"
#include "platform/CResources.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMdiArea>
#include <QTemporaryDir>

#include <memory>

namespace {

// Builds a main frame with just the graph commands and the CSV graph window registered, for a test
// that drives it through its menu.
class CsvGraphWindowFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CResources::UseBuiltIn();
        // The registries are global to the process, so entries left by an earlier test are dropped
        // before this one registers its own.
        ClearFrameExtensions();
        ClearGraphWindowFactories();
        m_app.m_workFolder = m_work.path();
        // Registration comes before the frame is made, so that the extensions are in place when it
        // is constructed and loaded.
        RegisterGraphCommands();
        RegisterCsvGraphWindow(m_app);
        m_frame = std::make_unique<CMainFrame>(m_app, FrameServices{});
        ASSERT_TRUE(m_frame->LoadFrame());
        m_frame->show();
    }
    void TearDown() override
    {
        // The frame goes first, while the extensions and factories it was made with are still
        // registered.
        m_frame.reset();
        ClearFrameExtensions();
        ClearGraphWindowFactories();
        SetCsvGraphReportWriter({});
    }

    ScopedUserFolders m_folders;
    QTemporaryDir m_work;
    COrdovaApp m_app;
    // Declared last and so destroyed first: the frame is built on m_app and must not outlive it,
    // even if SetUp stops early.
    std::unique_ptr<CMainFrame> m_frame;
};

} // namespace

TEST_F(CsvGraphWindowFrame, TheMenusButtonOpensTheWindowWithTheMenusSettingsAndCloseEndsIt)
{
    CMainFrame& frame = *m_frame;
    // The test sets no writer itself; it has to be there once SetUp is done.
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
    // Compared as pointers: the window must use the menu's own objects, not copies with equal
    // contents.
    EXPECT_EQ(window->Config(), menu->m_pConfig.get());
    EXPECT_EQ(window->Report(), menu->m_pExcel.get());
    EXPECT_EQ(frame.m_pCsvGraphFrame->windowTitle(), QStringLiteral("CSVグラフ"));
    EXPECT_EQ(frame.MdiArea()->activeSubWindow(), frame.m_pCsvGraphFrame.data());
    // A second press raises the same window.
    button->click();
    EXPECT_EQ(frame.CsvGraphWindow(), window.data());

    // Tracks the child frame separately, since the main frame's own pointer may be cleared by the
    // close.
    const QPointer<CChildFrmDlg> child = frame.m_pCsvGraphFrame;
    window->OnCloseWindow();
    // Holds whether the frame is already destroyed or only hidden and waiting for deletion.
    EXPECT_FALSE(child && child->isVisible());
    // No event loop runs here, so pending deleteLater() requests are carried out by hand; without
    // this the null checks below could see objects still awaiting deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(frame.CsvGraphWindow(), nullptr);
}
