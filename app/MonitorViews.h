#pragma once

class CMainFrame;
class COrdovaApp;

// The command of the connection-status window.
inline constexpr int kConnectionStatusCommand = 32801;

// Makes the main frame open the front-panel monitor and the group monitor
// and show the connection-status window, which enables their menu commands
// and tool-bar buttons. Register before the frame is made.
void RegisterMonitorViews(COrdovaApp& app);

// Raises the connection-status window, or opens it when there is none.
void ShowConnectionStatus(CMainFrame& frame, COrdovaApp& app);
