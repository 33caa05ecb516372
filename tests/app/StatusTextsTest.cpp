/*
 * Checks the texts and widths of the status bar panes and the tray tip, computed by plain
 * functions from the values passed in. Tests that compare worded texts first select the built-in
 * resources, since the expected words are Japanese.
 */
#include "app/StatusTexts.h"
#include "platform/CResources.h"

#include <gtest/gtest.h>

TEST(StatusTexts, StatePanesShareTheWorkAreaAndNeverGoNegative)
{
    // The widths fit half of what remains after 520, rounded down and held at 0: (1366 - 520) / 2
    // = 423, while 521 leaves 1 and gives 0.
    const std::pair<int, int> cases[] = {{1920, 700}, {1366, 423}, {521, 0}, {520, 0}, {300, 0}, {0, 0}};
    for (const auto& [workArea, width] : cases)
        EXPECT_EQ(StatePaneWidth(workArea), width) << workArea;
}

TEST(StatusTexts, StateTextsFollowMonitoringAndLogging)
{
    CResources::UseBuiltIn();
    struct Case { bool monitoring; bool group; bool logging; const char* monitorText; const char* tip; };
    // Either monitoring flag alone is enough for the running text.
    const Case cases[] = {
        {false, false, false, "モニタ停止中", "Ordova - モニタ停止中, ロギング停止中"},
        {false, true, false, "モニタ実行中", "Ordova - モニタ実行中, ロギング停止中"},
        {true, false, true, "モニタ実行中", "Ordova - モニタ実行中, ロギング実行中"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatePaneText(MonitoringText(c.monitoring, c.group)), "\t" + QString::fromUtf8(c.monitorText));
        EXPECT_EQ(TrayTipText(MonitoringText(c.monitoring, c.group), LoggingText(c.logging)), QString::fromUtf8(c.tip));
    }
    EXPECT_EQ(LoggingText(true), QStringLiteral("ロギング実行中"));
}

TEST(StatusTexts, ClockIsRightAlignedLocalTime)
{
    // Month, day and hour are padded to two digits.
    EXPECT_EQ(ClockPaneText(QDate(2024, 3, 7), QTime(9, 5, 2)), QStringLiteral("\t\t2024/03/07 09:05:02"));
}

TEST(StatusTexts, SettingIndicatorBlinksWhileAWriteHeadsTheQueue)
{
    CResources::UseBuiltIn();
    const QString shown = QStringLiteral("設定中...");
    EXPECT_EQ(NextSettingPaneText(QString(), false), QString());
    EXPECT_EQ(NextSettingPaneText(QString(), true), shown);
    // The next text depends on the one now shown: while a write is pending, shown and empty
    // alternate; with none pending the pane is cleared.
    EXPECT_EQ(NextSettingPaneText(shown, true), QString());
    EXPECT_EQ(NextSettingPaneText(QStringLiteral("  設定中...\t"), false), QString());
}
