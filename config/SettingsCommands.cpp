#include "config/SettingsCommands.h"

#include "app/CMainFrame.h"
#include "app/FrameExtensions.h"
#include "config/CSetCommDlg.h"
#include "config/CSetGroupDlg.h"
#include "config/CSetSTNoDlg.h"

void OnCommSetting(COrdovaApp& app, QWidget* parent)
{
    CSetCommDlg dialog(app, parent);
    dialog.DoModal();
}

void OnStationSetting(COrdovaApp& app, QWidget* parent)
{
    CSetSTNoDlg dialog(app, parent);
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
    RegisterFrameCommand(kCommSettingCommand, [&app](CMainFrame& frame) { OnCommSetting(app, &frame); });
    RegisterFrameCommand(kStationSettingCommand, [&app](CMainFrame& frame) { OnStationSetting(app, &frame); });
    RegisterFrameCommand(kGroupSettingCommand, [&app](CMainFrame& frame) { OnGroupSetting(app, &frame); });
}
