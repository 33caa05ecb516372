#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The texts and pane widths of the main frame's status bar and the tip of
// its tray icon. Texts follow the status bar's convention: a leading tab
// centres the rest of the text in its pane, two right-align it.

inline constexpr int kMonitorStoppedText = 5000;   // "モニタ停止中"
inline constexpr int kMonitorRunningText = 5001;   // "モニタ実行中"
inline constexpr int kLoggingStoppedText = 5002;   // "ロギング停止中"
inline constexpr int kLoggingRunningText = 5003;   // "ロギング実行中"
inline constexpr int kSettingPendingText = 5005;   // "設定中..."

inline constexpr int kStatusPaneCount = 5;
inline constexpr int kSettingPane = 0;
inline constexpr int kMonitorPane = 1;
inline constexpr int kLoggingPane = 2;
inline constexpr int kNoticePane = 3;
inline constexpr int kClockPane = 4;
inline constexpr int kSettingPaneWidth = 240;
inline constexpr int kClockPaneWidth = 150;
// What the fixed panes and the frame take from the work area's width; the
// two state panes share the rest.
inline constexpr int kFixedPanesWidth = 520;

// The tray tip may hold this many characters.
inline constexpr int kTrayTipMaxLength = 127;

// Width of the monitoring and of the logging pane; never below 0.
int StatePaneWidth(int workAreaWidth);

// Monitoring counts as running when either monitor runs.
QString MonitoringText(bool monitoring, bool groupMonitoring);
QString LoggingText(bool logging);

// "\t" + the state text, for panes 1 and 2.
QString StatePaneText(const QString& stateText);

// "Ordova - " + monitoring text + ", " + logging text, cut to the tip's length.
QString TrayTipText(const QString& monitoringText, const QString& loggingText);

// Two tabs and the local time as "%d/%02d/%02d %02d:%02d:%02d".
QString ClockPaneText(const QDate& date, const QTime& time);

// The setting indicator's next text, every 500 ms: a shown indicator is
// hidden, else it is shown while a write heads the setting queue, so that
// it blinks as long as one does.
QString NextSettingPaneText(const QString& currentText, bool writeAtQueueHead);
