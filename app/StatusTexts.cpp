/*
 * Builds the status bar and tray texts and computes the state pane width. The functions keep no
 * state: the caller passes in the current values, and the fixed words come from string resources.
 */
#include "app/StatusTexts.h"

#include "platform/CResources.h"
#include "platform/TextCut.h"

#include <algorithm>

namespace {
constexpr auto kTrayTipPrefix = "Ordova - ";
constexpr auto kTrayTipSeparator = ", ";
constexpr int kStatePaneShares = 2;
}

int StatePaneWidth(int workAreaWidth)
{
    // A work area 1920 wide gives (1920 - 520) / 2 = 700; one of 400 would give -60 and is raised
    // to 0.
    return std::max(0, (workAreaWidth - kFixedPanesWidth) / kStatePaneShares);
}

QString MonitoringText(bool monitoring, bool groupMonitoring)
{
    return LoadResString(monitoring || groupMonitoring ? kMonitorRunningText : kMonitorStoppedText);
}

QString LoggingText(bool logging)
{
    return LoadResString(logging ? kLoggingRunningText : kLoggingStoppedText);
}

QString StatePaneText(const QString& stateText)
{
    return QLatin1Char('\t') + stateText;
}

QString TrayTipText(const QString& monitoringText, const QString& loggingText)
{
    const QString tip = QLatin1String(kTrayTipPrefix) + monitoringText + QLatin1String(kTrayTipSeparator) + loggingText;
    return CutText(tip, kTrayTipMaxLength);
}

QString ClockPaneText(const QDate& date, const QTime& time)
{
    const QLatin1Char zero('0');
    // The year is not padded; the other fields get two digits, so March shows as 03.
    return QStringLiteral("\t\t%1/%2/%3 %4:%5:%6")
        .arg(date.year())
        .arg(date.month(), 2, 10, zero)
        .arg(date.day(), 2, 10, zero)
        .arg(time.hour(), 2, 10, zero)
        .arg(time.minute(), 2, 10, zero)
        .arg(time.second(), 2, 10, zero);
}

QString NextSettingPaneText(const QString& currentText, bool writeAtQueueHead)
{
    const QString indicator = LoadResString(kSettingPendingText);
    // Trimmed before comparing, so tabs or spaces around the shown text do not stop the indicator
    // from being recognised and hidden.
    if (currentText.trimmed() == indicator)
        return QString();
    return writeAtQueueHead ? indicator : currentText;
}
