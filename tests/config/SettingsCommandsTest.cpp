/*
 * Opens the communication, station and group dialogs through the menu of a real CMainFrame, once
 * idle and once while polling, and checks that each belongs to the frame and enables OK only when
 * idle. RegisterSettingsCommands has to run before the commands are triggered, and the registered
 * extensions are shared beyond one test, so they are cleared before and after.
 */
#include "DialogDriver.h"

#include "app/CMainFrame.h"
#include "config/CSetCommDlg.h"
#include "config/CSetGroupDlg.h"
#include "config/CSetSTNoDlg.h"
#include "config/SettingsCommands.h"
#include "model/COrdovaApp.h"
#include "model/FrameExtensions.h"
#include "platform/MenuResources.h"
#include "platform/MsgBoxTypes.h"
#include "platform/TempFolder.h"

#include <QAction>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace DialogDriver;

namespace {

// Chooses the command in the frame's menu and reports whether the dialog of
// type T opened over the frame, and whether its OK could be pressed.
template <class T>
std::pair<bool, bool> OpenFromMenu(CMainFrame& frame, int command)
{
    bool shown = false;
    bool okEnabled = false;
    // Watches before the command is triggered and leaves by Cancel, so no settings are stored
    // between rounds.
    QTimer* watcher = WhenShown<T>([&](T* dialog) {
        shown = dialog->parentWidget() == &frame;
        okEnabled = dialog->GetDlgItem(IDOK)->isEnabled();
        Click(dialog->template Item<QAbstractButton>(IDCANCEL));
    });
    QAction* action = FindCommandAction(frame.menuBar(), command);
    EXPECT_TRUE(action && action->isEnabled()) << command;
    if (action)
        action->trigger();
    // A menu's command runs once the menu is done with the click.
    EXPECT_TRUE(QTest::qWaitFor([&shown] { return shown; })) << command;
    // A watcher that has fired disposes of itself. One that has not must go now, since it would
    // write to locals of this call when a later dialog shows.
    if (!shown)
        delete watcher;
    return {shown, okEnabled};
}

} // namespace

TEST(SettingsCommands, EachDialogOpensFromItsMenuCommandAndRefusesEditsWhilePolling)
{
    TempFolder folder;
    COrdovaApp app;
    app.m_workFolder = folder.path();
    ClearFrameExtensions();
    RegisterSettingsCommands(app);
    CMainFrame frame(app, FrameServices{});
    ASSERT_TRUE(frame.LoadFrame());

    for (bool polling : {false, true}) {
        {
            // The inner block releases the model lock before any dialog is opened.
            auto lock = app.LockModel();
            app.m_groupMonitoring = polling;
        }
        // A braced list is evaluated from left to right, so each dialog is closed before the next
        // one opens.
        const std::pair<bool, bool> opened[] = {
            OpenFromMenu<CSetCommDlg>(frame, kCommSettingCommand),
            OpenFromMenu<CSetSTNoDlg>(frame, kStationSettingCommand),
            OpenFromMenu<CSetGroupDlg>(frame, kGroupSettingCommand),
        };
        for (const auto& [shown, okEnabled] : opened) {
            EXPECT_TRUE(shown);
            EXPECT_EQ(okEnabled, !polling);
        }
    }
    ClearFrameExtensions();
}
