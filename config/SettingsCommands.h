#pragma once

class COrdovaApp;
class QWidget;

// The commands of the Settings menu that open the communication, station
// and group settings dialogs, modally over the main frame.
inline constexpr int kCommSettingCommand = 32788;
inline constexpr int kStationSettingCommand = 32789;
inline constexpr int kGroupSettingCommand = 32790;

void OnCommSetting(COrdovaApp& app, QWidget* parent);
void OnStationSetting(COrdovaApp& app, QWidget* parent);
void OnGroupSetting(COrdovaApp& app, QWidget* parent);

// Makes the main frame handle the three commands (and so enables them).
void RegisterSettingsCommands(COrdovaApp& app);
