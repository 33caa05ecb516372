/*
 * Opens the three settings dialogs, each living only for one modal run, and binds them to their
 * menu command numbers with the frame's window as parent.
 */
#include "config/SettingsCommands.h"

#include "config/CSetCommDlg.h"
#include "config/CSetGroupDlg.h"
#include "config/CSetSTNoDlg.h"
#include "model/FrameExtensions.h"
#include "model/IMainFrame.h"

void OnCommSetting(COrdovaApp& app, QWidget* parent)
{
    CSetCommDlg dialog(app, parent);
    dialog.DoModal();
}

void OnStationSetting(COrdovaApp& app, QWidget* parent)
{
    CSetSTNoDlg dialog(app, parent);
    // Has to be set before DoModal, since the same dialog also serves as member picker.
    dialog.m_mode = StationDialogMode::Registration;
    dialog.DoModal();
}

void OnGroupSetting(COrdovaApp& app, QWidget* parent)
{
    CSetGroupDlg dialog(app, parent);
    dialog.DoModal();
}

void RegisterSettingsCommands(COrdovaApp& app)
{
    // The handlers hold a reference to app, which must outlive them.
    RegisterFrameCommand(kCommSettingCommand, [&app](IMainFrame& frame) { OnCommSetting(app, frame.Window()); });
    RegisterFrameCommand(kStationSettingCommand, [&app](IMainFrame& frame) { OnStationSetting(app, frame.Window()); });
    RegisterFrameCommand(kGroupSettingCommand, [&app](IMainFrame& frame) { OnGroupSetting(app, frame.Window()); });
}
