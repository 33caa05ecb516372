/*
 * Runs the project file commands against a real main frame, then checks that the visible controls
 * of the terminal settings view can be scrolled into sight. The fixture replaces the file dialogs
 * by callbacks that return m_openPath and m_savePath, so a test sets a path and calls the command
 * function directly. Loaded data lands in the view's item table, and saving writes that table
 * back; the tests compare the bytes on disk and the project path kept in m_app.
 */
#include "BoxAnswer.h"
#include "ScopedUserFolders.h"

#include "app/CMainFrame.h"
#include "app/ProjectFileCommands.h"
#include "app/SettingsViews.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/FrameExtensions.h"
#include "model/SettingItem.h"
#include "platform/CFormScroller.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/MsgBoxTypes.h"
#include "settings/CFrmSetTermView.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>

#include <memory>

// The File menu's Open, Save and Save As of project files in the main frame,
// and the terminal settings view in a frame smaller than its form.

namespace {

using SI = SettingItem::Code;

class ProjectFileCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CResources::UseBuiltIn();
        ClearFrameExtensions();
        m_app->m_workFolder = m_work.path();
        // The callbacks read the members when a command asks for a path, so a test can set or
        // change the path long after SetUp.
        m_dialogs.chooseOpen = [this](QWidget*) { return m_openPath; };
        m_dialogs.chooseSave = [this](QWidget*) { return m_savePath; };
        RegisterSettingsViews(*m_app);
        FrameServices services;
        const auto nothing = [](COrdovaApp&) {};
        // Each service does nothing, so the frame can load and close without a database, a channel
        // or a stored configuration.
        services.loadConfiguration = services.openDatabase = services.saveTerminalStatus = nothing;
        services.closeChannels = services.closeDatabase = nothing;
        m_frame = std::make_unique<CMainFrame>(*m_app, services);
        ASSERT_TRUE(m_frame->LoadFrame());
        m_frame->show();
    }
    void TearDown() override
    {
        m_frame.reset();
        ClearFrameExtensions();
        SetMessageBoxOwner(nullptr);
    }
    QString Path(const char* name) const { return m_work.filePath(QString::fromLatin1(name)); }
    // A file that cannot be opened reads as empty, just like an empty one; where the difference
    // matters, ask QFile::exists.
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // QFile closes the file when the function ends, so the bytes are on disk before a command
    // reads them. A failed assertion leaves only this function, not the calling test.
    static void Put(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Null while no terminal settings view is open. The pointer is fetched anew on each call,
    // because the commands can create the view.
    CFrmSetTermView* View() const { return qobject_cast<CFrmSetTermView*>(m_frame->m_pSetTermView.data()); }

    ScopedUserFolders m_folders;
    QTemporaryDir m_work;
    std::unique_ptr<COrdovaApp> m_app = std::make_unique<COrdovaApp>();
    ProjectFileDialogs m_dialogs;
    QString m_openPath;
    QString m_savePath;
    std::unique_ptr<CMainFrame> m_frame;
};

}  // namespace

TEST_F(ProjectFileCommands, OpenLoadsIntoANewTerminalSettingsViewAndSaveWritesItBack)
{
    ItemTextTable table;
    table.Store(0, SI::Auto_off, "12");
    table.Store(6, SI::CT_Type, "250");
    // The second number of the header is the station: 42 comes back as the view's m_station after
    // loading.
    const QByteArray bytes = ProjectFile::Format(table, {9940, 42, 6});
    m_openPath = Path("station42.odv");
    Put(m_openPath, bytes);

    OnFileOpen(*m_frame, *m_app, m_dialogs);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(m_app->m_projectPath, m_openPath);
    EXPECT_TRUE(m_app->m_projectLoaded);
    EXPECT_EQ(View()->m_station, 42);

    m_savePath = Path("copy.odv");
    OnFileSaveAs(*m_frame, *m_app, m_dialogs);
    EXPECT_EQ(Contents(m_savePath), bytes);
    EXPECT_EQ(m_app->m_projectPath, m_savePath);
    // Save As moved the project path to copy.odv, so the plain Save writes there without asking:
    // the copy changes from 12 to 13, while station42.odv keeps its first bytes.
    View()->m_itemText.Store(0, SI::Auto_off, "13");
    OnFileSave(*m_frame, *m_app, m_dialogs);
    EXPECT_EQ(ProjectFile::WrittenValue(View()->m_itemText, SI::Auto_off, 0), "13");
    EXPECT_NE(Contents(m_savePath), bytes);
    EXPECT_EQ(Contents(m_openPath), bytes);
}

TEST_F(ProjectFileCommands, AFailedLoadIsReportedAndChangesNothing)
{
    m_openPath = Path("notes.odv");
    Put(m_openPath, "shopping list\r\n");
    BoxAnswer ok(IDOK);
    OnFileOpen(*m_frame, *m_app, m_dialogs);
    EXPECT_EQ(ok.Count(), 1);
    EXPECT_TRUE(ok.Text().contains(QStringLiteral("notes.odv")));
    EXPECT_FALSE(m_app->m_projectLoaded);
    EXPECT_EQ(Contents(m_openPath), "shopping list\r\n");
}

TEST_F(ProjectFileCommands, SaveWithoutAPathAsksForOneAndNothingHappensWithoutAView)
{
    // The path is set before the first Save, so a file would appear if the command saved without a
    // view.
    m_savePath = Path("new.odv");
    OnFileSave(*m_frame, *m_app, m_dialogs);
    EXPECT_FALSE(QFile::exists(m_savePath)) << "no terminal settings view is open";
    m_frame->OpenView(ViewKind::SetTerm);
    ASSERT_NE(View(), nullptr);
    OnFileSave(*m_frame, *m_app, m_dialogs);
    EXPECT_TRUE(QFile::exists(m_savePath));
    EXPECT_EQ(m_app->m_projectPath, m_savePath);
}

// --- The terminal settings view in a small frame -------------------------------------------------

TEST_F(ProjectFileCommands, EveryControlOfEveryLayoutAndPageScrollsIntoViewInAFrameOf1280By800)
{
    const int types[] = {StationType::QZ6C, StationType::QZ6D, StationType::QZ9H,
                         StationType::QZ2E, StationType::QZ3T, StationType::QZ5P};
    // Stations 1 to 6 take the types in order and are registered before the view opens. The loop
    // below relies on this: selector entry 0 is station 1 with types[0].
    for (int station = 1; station <= static_cast<int>(std::size(types)); ++station) {
        StationRecord& record = m_app->m_stationTable.Record(station, 0);
        record.registered = true;
        record.type = types[station - 1];
    }
    m_frame->resize(1280, 800);
    QCoreApplication::processEvents();
    m_frame->OpenView(ViewKind::SetTerm);
    CFrmSetTermView* view = View();
    ASSERT_NE(view, nullptr);
    QCoreApplication::processEvents();
    // Only a view no taller than the frame makes the scrolling below meaningful.
    ASSERT_LE(view->height(), 800);

    auto* selector = GetDlgItemAs<QComboBox>(view, 1579);
    auto* pages = GetDlgItemAs<QTabBar>(view, 2105);
    bool scrolled = false;
    for (int entry = 0; entry < selector->count(); ++entry) {
        selector->setCurrentIndex(entry);
        // QComboBox signals nothing when the index is already the current one, as entry 0 may be,
        // so the handler is called directly.
        view->OnStationSelChange();
        const bool qz5p = types[entry] == StationType::QZ5P;
        // Five types have one page and QZ5P has four, which makes nine pages for the six stations.
        for (int page = 0; page < (qz5p ? 4 : 1); ++page) {
            if (qz5p)
                pages->setCurrentIndex(page);
            QCoreApplication::processEvents();
            CFormScroller& scroller = view->Scroller();
            scrolled = scrolled || !scroller.Vertical()->isHidden();
            for (QObject* child : view->children()) {
                auto* control = qobject_cast<QWidget*>(child);
                const int id = GetDlgCtrlID(control);
                // isHidden is true only for a control hidden explicitly, such as one of another
                // layout; a control that is merely scrolled out of sight is still checked.
                if (id == kNoControlId || control->isHidden())
                    continue;
                scroller.EnsureVisible(control);
                // The whole rectangle must lie inside the visible area, so a control cut off at an
                // edge fails.
                EXPECT_TRUE(scroller.VisibleArea().contains(control->geometry()))
                    << "station " << entry + 1 << " page " << page << " control " << id;
            }
        }
    }
    // Without this check the test would also pass if every page simply fitted and nothing ever had
    // to scroll.
    EXPECT_TRUE(scrolled) << "the analog input page is taller than the frame";
}
