#include "GraphDatabaseFixture.h"
#include "GraphWindowsKit.h"

#include "graphs/menu/AlarmIds.h"
#include "graphs/menu/CAlarmSoundEffect.h"
#include "graphs/menu/CGTermSetupDlg.h"
#include "graphs/menu/CGraphAlarm.h"
#include "graphs/menu/CGraphMenuDlg.h"
#include "graphs/setup/CGraphSetupDlg.h"
#include "graphs/setup/GraphWindowFactories.h"
#include "model/CodeSpaces.h"
#include "platform/WorkFolder.h"
#include "reports/CExcelReport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QScreen>

#include <gtest/gtest.h>

using namespace GraphWindowsKit;

namespace {

constexpr int kUnit307 = 307;  // unit 3 of QZ5P station 7

struct MenuFixture : GraphDatabaseFixture {
    MenuFixture()
    {
        now = QDateTime(QDate(2024, 5, 1), QTime(10, 10, 30));
        folder.write(QStringLiteral("work/Terminal.ini"),
                     "[CONN]\r\nKNO1=1\r\nKNO7=1\r\n"
                     "[TERMINAL]\r\nTYPE1=0\r\nCOMMENT1=Main\r\nGROUP1=0\r\nTYPE7=6\r\nGROUP7=-1\r\n"
                     "[GRAPH TERMINAL]\r\nTDEMAND1=1\r\nTDEMANDVAL1=10.00\r\nTPOWER1=1\r\nTPOWERVAL1=0.90\r\n"
                     "LINETYPE1=0\r\nTDEMAND307=1\r\nTDEMANDVAL307=1.00\r\n"
                     "[GRAPH GROUP]\r\nGDEMAND1=1\r\nGDEMANDVAL1=50\r\n");
        app.m_stationTable[7].type = StationType::QZ5P;
        app.m_stationTable[7].unitKind[3] = UnitKind::PowerB;
        // Station 1: 17 kW predicted, a power factor of 0.5; unit 3 of station 7: 6 kW.
        energy(1, QStringLiteral("2024-05-01 10:00:00"), 1000.0);
        energy(1, QStringLiteral("2024-05-01 10:05:00"), 1001.0);
        daily(1, QStringLiteral("2024-05-01 10:10:00"), {{1, 5.0}, {2, 1002.5}, {3, 50.0}, {5, 200.0}});
        energy(kUnit307, QStringLiteral("2024-05-01 10:00:00"), 500.0);
        energy(kUnit307, QStringLiteral("2024-05-01 10:10:00"), 501.0);

        GraphMenuServices services;
        services.sound = std::make_unique<FakeSound>(&played);
        services.clock = [this] { return now; };
        services.report = std::make_shared<CExcelReport>();
        menu = new CGraphMenuDlg(app, frame, nullptr, std::move(services));
        setLogging(true, 60);
        menu->Create();
        // The test gives the ticks.
        menu->m_timer.stop();
        menu->LoadGraphSettings();
        menu->m_pConfig->OpenDatabase();
    }
    ~MenuFixture()
    {
        delete menu.data();
        ClearGraphWindowFactories();
    }
    void setLogging(bool on, int interval)
    {
        app.m_logging = on;
        app.m_logInterval = interval;
        menu->CopyLoggingState();
    }
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            menu->OnTimer();
    }
    QAbstractButton* button(int id) { return menu->Item<QAbstractButton>(id); }
    static void deleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    FakeGraphFrame frame;
    QStringList played;
    QPointer<CGraphMenuDlg> menu;
};

} // namespace

TEST(GraphMenuWindow, TheAlarmSwitchesFollowTheLoggingStateEverySecond)
{
    MenuFixture f;
    struct Case {
        bool logging;
        int interval;
        bool demand, powerFactor;
    };
    const Case cases[] = {
        {true, 600, true, true}, {true, 60, true, true}, {true, 900, false, true},
        {true, 30, false, true}, {false, 600, false, false},
    };
    for (const Case& c : cases) {
        f.app.m_logging = c.logging;
        f.app.m_logInterval = c.interval;
        f.ticks(1);
        EXPECT_EQ(f.button(CGraphMenuDlg::kDemandButton)->isEnabled(), c.demand) << c.interval;
        EXPECT_EQ(f.button(CGraphMenuDlg::kPowerFactorButton)->isEnabled(), c.powerFactor) << c.interval;
    }
    SaveScreenshot(f.menu, QStringLiteral("graph-menu"));
}

TEST(GraphMenuWindow, AlarmsOpenAtTheCheckSoundWhileOpenAndCloseWhenClearedOrSwitchedOff)
{
    MenuFixture f;
    f.button(CGraphMenuDlg::kDemandButton)->setChecked(true);
    f.button(CGraphMenuDlg::kPowerFactorButton)->setChecked(true);

    f.ticks(60);
    EXPECT_FALSE(f.menu->m_demandAlarms[1]);
    EXPECT_TRUE(f.played.isEmpty());

    f.ticks(1);  // the 61st: the check, then the sound
    ASSERT_TRUE(f.menu->m_demandAlarms[1]);
    ASSERT_TRUE(f.menu->m_demandAlarms[kUnit307]);
    ASSERT_TRUE(f.menu->m_pfAlarms[1]);
    EXPECT_FALSE(f.menu->m_groupAlarms[0]);  // 17 kW against the group's 50
    EXPECT_EQ(f.menu->m_demandAlarms[1]->m_text, QStringLiteral("局番01 デマンド警報発生"));
    EXPECT_EQ(f.menu->m_demandAlarms[kUnit307]->m_text, QStringLiteral("局番07(3) デマンド警報発生"));
    EXPECT_EQ(f.menu->m_demandAlarms[1]->m_alarmId, 1);
    EXPECT_EQ(f.menu->m_pfAlarms[1]->m_alarmId, 10001);
    EXPECT_EQ(f.played, QStringList{FindProgramFile(f.workFolder(), QStringLiteral("Beep1.wav"))});
    f.ticks(3);
    EXPECT_EQ(f.played.size(), 2);

    // Closed by the user: open again at the next check while the demand holds.
    f.menu->m_demandAlarms[kUnit307]->close();
    f.deleteClosed();
    EXPECT_FALSE(f.menu->m_demandAlarms[kUnit307]);
    // The station's demand set value rises above its demand: its alarm clears.
    f.menu->m_pConfig->m_terminals[1].m_demandLimit = 20.0;
    f.ticks(56);  // tick 120
    EXPECT_FALSE(f.menu->m_demandAlarms[kUnit307]);
    f.ticks(1);
    EXPECT_FALSE(f.menu->m_demandAlarms[1]);
    EXPECT_TRUE(f.menu->m_demandAlarms[kUnit307]);
    EXPECT_TRUE(f.menu->m_pfAlarms[1]);

    // A unit's alarm sounds as well.
    f.menu->m_pfAlarms[1]->close();
    f.deleteClosed();
    const qsizetype before = f.played.size();
    f.ticks(3);
    EXPECT_EQ(f.played.size(), before + 1);

    // Switched off: every window of the kind goes at the next check, not at once.
    f.button(CGraphMenuDlg::kDemandButton)->setChecked(false);
    f.ticks(1);
    EXPECT_TRUE(f.menu->m_demandAlarms[kUnit307]);
    f.ticks(60);
    EXPECT_FALSE(f.menu->m_demandAlarms[kUnit307]);
    EXPECT_TRUE(f.menu->m_pfAlarms[1]);  // opened again, still below its set value

    f.button(CGraphMenuDlg::kPowerFactorButton)->setChecked(false);
    f.ticks(60);
    EXPECT_FALSE(f.menu->m_pfAlarms[1]);
    const qsizetype silent = f.played.size();
    f.ticks(9);
    EXPECT_EQ(f.played.size(), silent);
}

TEST(GraphMenuWindow, AnAlarmWindowFlashesBetweenWhiteOnRedAndBlackOnWhite)
{
    MenuFixture f;
    f.menu->ShowDemandAlarm(1);
    f.menu->ShowPowerFactorAlarm(1);
    CGraphAlarm* demand = f.menu->m_demandAlarms[1];
    CGraphAlarm* powerFactor = f.menu->m_pfAlarms[1];
    ASSERT_TRUE(demand && powerFactor);
    EXPECT_EQ(demand->m_alarmId, AlarmId(AlarmKind::Demand, false, 1));
    const QImage red = SaveScreenshot(demand, QStringLiteral("alarm-window"));
    EXPECT_EQ(red.pixelColor(2, 2), QColor(Qt::red));

    demand->OnTimer();
    EXPECT_EQ(demand->grab().toImage().pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(demand->m_textColour, QColor(Qt::black));
    // Each window flashes on its own.
    EXPECT_EQ(powerFactor->m_backColour, QColor(Qt::red));
    demand->OnTimer();
    EXPECT_EQ(demand->m_backColour, QColor(Qt::red));

    // Showing it again raises the same window.
    f.menu->ShowDemandAlarm(1);
    EXPECT_EQ(f.menu->m_demandAlarms[1], demand);
}

// Where an alarm's text is drawn, on the screen.
QRect AlarmTextArea(const CGraphAlarm& alarm)
{
    const QRect text = QFontMetrics(alarm.m_font).boundingRect(alarm.m_text);
    return QRect(alarm.mapToGlobal(QPoint(CGraphAlarm::kTextMargin, CGraphAlarm::kTextMargin)), text.size());
}

// No alarm window lies over another one's text.
bool EveryAlarmTextIsInSight(const QList<CGraphAlarm*>& alarms)
{
    for (const CGraphAlarm* alarm : alarms)
        for (const CGraphAlarm* other : alarms)
            if (other != alarm && other->frameGeometry().intersects(AlarmTextArea(*alarm)))
                return false;
    return true;
}

TEST(GraphMenuWindow, AlarmsOpenAtOnceEachShowTheirTextAndStayWhereTheUserMovesThem)
{
    MenuFixture f;
    f.button(CGraphMenuDlg::kDemandButton)->setChecked(true);
    f.button(CGraphMenuDlg::kPowerFactorButton)->setChecked(true);
    f.ticks(61);
    QList<CGraphAlarm*> alarms{f.menu->m_demandAlarms[1], f.menu->m_demandAlarms[kUnit307], f.menu->m_pfAlarms[1]};
    ASSERT_FALSE(alarms.contains(nullptr));
    for (CGraphAlarm* alarm : alarms)
        EXPECT_TRUE(alarm->isVisible());
    EXPECT_TRUE(EveryAlarmTextIsInSight(alarms));
    const QRect screen = f.menu->screen()->availableGeometry();
    for (const CGraphAlarm* alarm : alarms) {
        EXPECT_TRUE(screen.contains(alarm->frameGeometry())) << alarm->m_text.toStdString();
        // The menu raised again covers none of them.
        EXPECT_FALSE(alarm->frameGeometry().intersects(f.menu->frameGeometry())) << alarm->m_text.toStdString();
    }

    // Moved by the user, an alarm stays there through the next checks; the
    // next alarm to open takes a place where it hides nothing.
    const QPoint moved = screen.topLeft() + QPoint(3, 5);
    alarms[0]->move(moved);
    f.menu->m_pfAlarms[1]->close();
    f.deleteClosed();
    f.ticks(60);
    ASSERT_TRUE(f.menu->m_pfAlarms[1]);
    EXPECT_EQ(alarms[0]->pos(), moved);
    alarms[2] = f.menu->m_pfAlarms[1];
    EXPECT_TRUE(EveryAlarmTextIsInSight(alarms));
}

TEST(GraphMenuWindow, TheSettingsAndTheSetupOpenOnceAndTheMenuOnlyStepsAsideWhileAGraphWindowIsInSight)
{
    MenuFixture f;
    f.button(CGraphMenuDlg::kSettingsButton)->click();
    const QPointer<CGTermSetupDlg> settings = f.menu->m_pTermSetupDlg;
    ASSERT_TRUE(settings);
    f.button(CGraphMenuDlg::kSettingsButton)->click();
    EXPECT_EQ(f.menu->m_pTermSetupDlg, settings);
    f.button(CGraphMenuDlg::kGraphButton)->click();
    ASSERT_TRUE(f.menu->m_pSetupDlg);

    // The close box puts the menu out of the way; its windows stay.
    f.menu->close();
    f.deleteClosed();
    ASSERT_TRUE(f.menu);
    EXPECT_FALSE(f.menu->isVisible());
    EXPECT_TRUE(settings && settings->isVisible());
    f.menu->show();
    f.menu->m_pTermSetupDlg->hide();
    f.menu->m_pSetupDlg->hide();

    EXPECT_FALSE(f.button(CGraphMenuDlg::kCsvGraphButton)->isEnabled());
    RegisterGraphWindowFactory(GraphWindowKind::Csv, [](QWidget* parent) { return new QWidget(parent); });
    f.ticks(1);
    ASSERT_TRUE(f.button(CGraphMenuDlg::kCsvGraphButton)->isEnabled());
    f.button(CGraphMenuDlg::kCsvGraphButton)->click();
    ASSERT_TRUE(f.frame.m_csv);
    EXPECT_EQ(f.frame.m_csv->m_calls, 1);
    EXPECT_EQ(f.frame.m_csv->m_config, f.menu->m_pConfig.get());
    EXPECT_EQ(f.frame.m_csv->m_excel, f.menu->m_pExcel.get());

    f.menu->close();
    f.deleteClosed();
    ASSERT_TRUE(f.menu);
    EXPECT_FALSE(f.menu->isVisible());
    f.frame.m_csv->hide();
    f.menu->close();
    f.deleteClosed();
    EXPECT_FALSE(f.menu);
    EXPECT_FALSE(settings);
    // The graph windows borrowed what went with the menu.
    EXPECT_EQ(f.frame.m_closes, 1);
}

// The test machine has no audio device: the sound neither fails nor hangs.
TEST(GraphMenuWindow, TheAlarmSoundIsSilentWithoutAnAudioDeviceOrAFile)
{
    CAlarmSoundEffect sound;
    sound.Play(QStringLiteral(ORDOVA_DEMO_BEEP));
    QCoreApplication::processEvents();
    sound.Play(QStringLiteral(ORDOVA_DEMO_BEEP));
    sound.Play(QStringLiteral("/nonexistent/Beep1.wav"));
    // The file is read on a thread of the audio library; ending the test
    // while it reads would leave that thread's buffers behind.
    QDeadlineTimer deadline(10000);
    while (sound.IsLoading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sound.IsLoading());
}
