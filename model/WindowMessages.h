#pragma once

// The numbers with which the polling engine notifies the views. They keep
// their historical values so that a view can be handed the same number and
// wParam wherever it comes from.
inline constexpr unsigned kWmUser = 0x400;

// Front-panel monitor: a poll tagged "M" was answered or timed out; wParam 0.
inline constexpr unsigned WM_MONITOR_UPDATE = kWmUser + 100;   // 0x464
// Group monitor: the entry tagged "G" (the last of a cycle) ended; wParam
// the QZ5P unit that entry polled (0 for every other model).
inline constexpr unsigned WM_GMONITOR_UPDATE = kWmUser + 101;  // 0x465
// Terminal settings view: a setting read was answered; wParam the item.
inline constexpr unsigned WM_SETTERM_RESULT = kWmUser + 102;   // 0x466
// Value reset view: a setting read was answered; wParam the item.
inline constexpr unsigned WM_SETVALUE_RESULT = kWmUser + 103;  // 0x467
// Logging view: a logging poll of the shown station ended; wParam the station.
inline constexpr unsigned WM_LOG_UPDATE = kWmUser + 104;       // 0x468
// Connection-status window: the connection state of a station changed;
// wParam 0.
inline constexpr unsigned WM_CONNSTATE_UPDATE = kWmUser + 105;  // 0x469
// The tray icon's callback to the main frame shares the monitor's number;
// the two go to different windows.
inline constexpr unsigned WM_TRAYICON = WM_MONITOR_UPDATE;
