#include "BoxAnswer.h"
#include "ScopedUserFolders.h"

#include "app/CChildFrame.h"
#include "app/CChildFrmDlg.h"
#include "app/CFrameStatusBar.h"
#include "app/CMainFrame.h"
#include "app/CStatusClock.h"
#include "app/CStatusPane.h"
#include "app/LanguageSetting.h"
#include "app/StatusTexts.h"
#include "comm/CPollingThread.h"
#include "comm/IRecordWriter.h"
#include "comm/FailedLinks.h"
#include "config/SettingsCommands.h"
#include "graphs/setup/GraphWindowFactories.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/FrameExtensions.h"
#include "recorder/CLogRecorder.h"
#include "platform/CCommChannel.h"
#include "platform/CRegistry.h"
#include "platform/CResources.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/MenuResources.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QDeadlineTimer>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <memory>
#include <utility>

namespace {

constexpr auto kAllListed = "[General]\nLangMax=4\nLang1=Japanese\nLang2=English\nLang3=Chinese\nLang4=Korean\n";
constexpr int kMonitorCommand = 32798;
constexpr int kGMonitorCommand = 32799;
constexpr int kLogCommand = 32800;
constexpr int kSetTermCommand = 32797;
constexpr int kDeviceLogCommand = 32791;
constexpr int kInitDatabaseCommand = 32786;
constexpr int kGraphCommand = 32792;
constexpr int kMenuMouseSteps = 8;

// The frame with the tray that a test wants.
class TestFrame : public CMainFrame
{
public:
    using CMainFrame::CMainFrame;
    bool m_tray = true;

protected:
    bool IsTrayAvailable() const override { return m_tray; }
};

// Services that note their calls, and what the frame held at that moment.
struct ServiceLog
{
    QStringList calls;
    bool logViewOpenAtChannelClose = true;
    bool pollingAtChannelClose = true;
    bool pollingAtDatabaseClose = true;

    FrameServices Services(CMainFrame** frame)
    {
        FrameServices s;
        auto note = [this](const char* name) { return [this, name](COrdovaApp&) { calls << name; }; };
        s.loadConfiguration = note("loadConfiguration");
        s.openDatabase = note("openDatabase");
        s.saveTerminalStatus = note("saveTerminalStatus");
        s.closeChannels = [this, frame](COrdovaApp&) {
            calls << "closeChannels";
            logViewOpenAtChannelClose = !(*frame)->m_pLogView.isNull();
            pollingAtChannelClose = (*frame)->PollingThread().IsRunning();
        };
        s.closeDatabase = [this, frame](COrdovaApp&) {
            calls << "closeDatabase";
            pollingAtDatabaseClose = (*frame)->PollingThread().IsRunning();
        };
        return s;
    }
};

QStringList TopLevelTexts(const QMenuBar* bar)
{
    QStringList texts;
    for (const QAction* action : bar->actions())
        texts << action->text();
    return texts;
}

QStringList WindowEntries(const CMainFrame& frame)
{
    QStringList texts;
    for (const QAction* action : frame.WindowPopup()->actions())
        texts << action->text() + (action->isChecked() ? QStringLiteral("*") : QString());
    return texts;
}

QAction* Command(const CMainFrame& frame, int id)
{
    return FindCommandAction(frame.menuBar(), id);
}

// The actions from a menu bar's entry down to a command, through the popups.
bool PathToCommand(const QWidget* container, int id, QList<QAction*>& path)
{
    for (QAction* action : container->actions()) {
        path << action;
        if (CommandId(action) == id || (action->menu() && PathToCommand(action->menu(), id, path)))
            return true;
        path.removeLast();
    }
    return false;
}

// Chooses a command with the mouse as a user does, through the windows as
// the desktop delivers clicks: a click on the menu bar opens its popup, a
// click on each popup entry opens the next, and the last click chooses the
// command. Like a person, it clicks once the windows have done what is
// pending (a reloaded menu bar lays itself out first). Returns the popup
// that took the last click.
QPointer<QMenu> ClickMenuCommand(QMenuBar* bar, int id, bool choose = true)
{
    QCoreApplication::processEvents();
    QList<QAction*> path;
    if (!PathToCommand(bar, id, path))
        return nullptr;
    QWidget* window = bar->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      bar->mapTo(window, bar->actionGeometry(path.constFirst()).center()));
    QPointer<QMenu> popup;
    for (qsizetype i = 1; i < path.size(); ++i) {
        popup = path[i - 1]->menu();
        if (!QTest::qWaitFor([popup] { return popup && popup->isVisible(); }))
            return nullptr;
        // A popup takes the mouse only once it has moved a little over it.
        const QPoint entry = popup->actionGeometry(path[i]).center();
        for (int step = kMenuMouseSteps; step >= 0; --step)
            QTest::mouseMove(popup->windowHandle(), entry + QPoint(step, 0));
        if (choose || i + 1 < path.size())
            QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, entry);
    }
    return popup;
}

// Opens the popups down to a command and leaves the mouse on its entry.
QPointer<QMenu> HoverMenuCommand(QMenuBar* bar, int id)
{
    return ClickMenuCommand(bar, id, false);
}

// A view whose own window text is its title, as the form views have it.
ViewFactory FakeView(int titleId, QStringList* opened = nullptr)
{
    return [titleId, opened](IMainFrame&) {
        auto* view = new QWidget;
        view->setWindowTitle(LoadResString(titleId));
        if (opened)
            *opened << view->windowTitle();
        return view;
    };
}

class MainFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CResources::UseBuiltIn();
        ClearFrameExtensions();
        ClearGraphWindowFactories();
        m_folders.WriteSystemRegistry(kAllListed);
        m_app->m_workFolder = m_work.path();
    }

    void TearDown() override
    {
        m_frame.reset();
        ClearFrameExtensions();
        ClearGraphWindowFactories();
        CResources::UseBuiltIn();
        SetMessageBoxOwner(nullptr);
    }

    TestFrame& Make()
    {
        m_frame = std::make_unique<TestFrame>(*m_app, m_log.Services(&m_framePointer));
        m_framePointer = m_frame.get();
        EXPECT_TRUE(m_frame->LoadFrame());
        m_frame->show();
        return *m_frame;
    }

    QByteArray ViewStateText() const { return ScopedUserFolders::Read(m_work.filePath(QStringLiteral("Ordova.ini"))); }

    ScopedUserFolders m_folders;
    QTemporaryDir m_work;
    std::unique_ptr<COrdovaApp> m_app = std::make_unique<COrdovaApp>();
    ServiceLog m_log;
    CMainFrame* m_framePointer = nullptr;
    std::unique_ptr<TestFrame> m_frame;
};

} // namespace

TEST_F(MainFrame, StartsRunsItsCommandsAndClosesWithThePollingStoppedFirst)
{
    TestFrame& frame = Make();
    EXPECT_EQ(m_log.calls, (QStringList{"loadConfiguration", "openDatabase"}));
    EXPECT_TRUE(frame.PollingThread().IsRunning());
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Ordova"));
    EXPECT_EQ(TopLevelTexts(frame.menuBar()), (QStringList{"ファイル(&F)", "設定(&S)", "モニタ(&M)", "グラフ(&G)",
                                                           "ツール(&T)", "ウィンドウ(&W)", "ヘルプ(&H)"}));
    EXPECT_EQ(frame.WindowPopup()->title(), QStringLiteral("ウィンドウ(&W)"));
    EXPECT_TRUE(frame.WindowPopup()->actions().isEmpty());

    int buttons = 0;
    for (QAction* action : frame.m_wndToolBar->actions()) {
        if (action->isSeparator())
            continue;
        ++buttons;
        EXPECT_FALSE(action->icon().isNull()) << CommandId(action);
        EXPECT_FALSE(action->isEnabled()) << CommandId(action);
    }
    EXPECT_EQ(buttons, 11);
    EXPECT_EQ(FindCommandAction(frame.m_wndToolBar, kMonitorCommand)->toolTip(), QStringLiteral("モニタ"));

    // What later parts bring is there, disabled; what the frame does is enabled.
    for (int id : {kInitDatabaseCommand, 57601, 32887, 32888, kCommSettingCommand, kSetTermCommand, kGraphCommand})
        EXPECT_FALSE(Command(frame, id)->isEnabled()) << id;
    for (int id : {57665, 32833, 32836, 32867, 32868, 57664})
        EXPECT_TRUE(Command(frame, id)->isEnabled()) << id;
    EXPECT_TRUE(Command(frame, 32833)->isChecked());
    EXPECT_TRUE(Command(frame, 32868)->isChecked());
    ASSERT_NE(frame.TrayIcon(), nullptr);
    EXPECT_TRUE(frame.TrayIcon()->isVisible());
    EXPECT_EQ(frame.TrayTip(), QStringLiteral("Ordova"));

    // Each language switches menu and tool bar at once and is stored.
    const std::pair<int, const char*> languages[] = {
        {32834, "&File"}, {32835, "文件(&F)"}, {32836, "파일(&F)"}, {32833, "ファイル(&F)"}};
    for (const auto& [id, file] : languages) {
        frame.OnCommand(id);
        EXPECT_EQ(frame.menuBar()->actions().constFirst()->text(), QString::fromUtf8(file));
        EXPECT_TRUE(Command(frame, id)->isChecked());
        EXPECT_EQ(m_app->m_language, id - 32833);
    }
    frame.OnCommand(32834);
    EXPECT_EQ(FindCommandAction(frame.m_wndToolBar, kMonitorCommand)->toolTip(), QStringLiteral("Monitor"));
    EXPECT_EQ(CRegistry().ReadString(QStringLiteral("Language")), QStringLiteral("English"));
    frame.UpdateStatusBar();
    EXPECT_EQ(frame.PaneText(kMonitorPane), QStringLiteral("\tMonitor stopped"));
    EXPECT_EQ(frame.TrayTip(), QStringLiteral("Ordova - Monitor stopped, Logging stopped"));

    QString version;
    {
        BoxAnswer about(0, [&version](QWidget* box) {
            for (QLabel* label : box->findChildren<QLabel*>())
                if (label->text().startsWith(QStringLiteral("Version")))
                    version = label->text();
        });
        frame.OnCommand(57664);
        EXPECT_EQ(about.Count(), 1);
        EXPECT_EQ(about.Text(), QStringLiteral("About Ordova"));
    }
    EXPECT_EQ(version, QStringLiteral("Version 2.70"));

    frame.OnCommand(57600);
    EXPECT_EQ(frame.MdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(frame.WindowPopup()->actions().isEmpty());

    QSignalSpy closed(&frame, &CMainFrame::frameClosed);
    {
        BoxAnswer yes(IDYES);
        frame.OnCommand(CMainFrame::kTrayExitCommand);
        EXPECT_EQ(yes.Text(), QStringLiteral("Do you want to exit Ordova?"));
    }
    EXPECT_TRUE(frame.IsClosed());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(m_log.calls.mid(2), (QStringList{"saveTerminalStatus", "closeChannels", "closeDatabase"}));
    EXPECT_FALSE(m_log.pollingAtChannelClose);
    EXPECT_FALSE(m_log.pollingAtDatabaseClose);
    EXPECT_FALSE(frame.PollingThread().IsRunning());
    EXPECT_FALSE(frame.TrayIcon()->isVisible());
    EXPECT_TRUE(frame.MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(ViewStateText().contains("[VIEW]\r\nMonitor=0\r\nGMonitor=0\r\nLog=0\r\n"));
}

TEST_F(MainFrame, StatusBarShowsStatesClockAndBlinkingSettingIndicator)
{
    RegisterFrameCommand(kCommSettingCommand, [](IMainFrame&) {});
    TestFrame& frame = Make();
    const int stateWidth = StatePaneWidth(QGuiApplication::primaryScreen()->availableGeometry().width());
    const auto labels = frame.m_wndStatusBar->findChildren<CStatusPane*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), 5);
    EXPECT_EQ(labels[0]->width(), kSettingPaneWidth);
    EXPECT_EQ(labels[1]->width(), stateWidth);
    EXPECT_GE(labels[4]->width(), kClockPaneWidth);
    EXPECT_EQ(labels[4]->ShownText(), labels[4]->Text());
    EXPECT_GT(labels[3]->x(), labels[2]->x());
    EXPECT_GT(labels[4]->x(), labels[3]->x());
    // The help text of the entry under the mouse stands where the panes
    // were, up to the clock.
    const QPointer<QMenu> settings = HoverMenuCommand(frame.menuBar(), kCommSettingCommand);
    ASSERT_TRUE(settings);
    EXPECT_EQ(frame.m_wndStatusBar->currentMessage(), QStringLiteral("通信設定を変更します"));
    for (int pane = 0; pane < kClockPane; ++pane)
        EXPECT_FALSE(labels[pane]->isVisible()) << pane;
    EXPECT_TRUE(labels[kClockPane]->isVisible());
    settings->close();
    frame.m_wndStatusBar->clearMessage();
    for (int pane = 0; pane < kStatusPaneCount; ++pane)
        EXPECT_TRUE(labels[pane]->isVisible()) << pane;

    m_app->m_groupMonitoring = true;
    m_app->m_logging = true;
    frame.UpdateStatusBar();
    EXPECT_EQ(frame.PaneText(kMonitorPane), QStringLiteral("\tモニタ実行中"));
    EXPECT_EQ(labels[1]->Text(), QStringLiteral("モニタ実行中"));
    EXPECT_EQ(labels[1]->Alignment(), Qt::AlignCenter);
    EXPECT_EQ(frame.PaneText(kLoggingPane), QStringLiteral("\tロギング実行中"));
    EXPECT_TRUE(frame.PaneText(kClockPane).startsWith("\t\t" + QString::number(QDate::currentDate().year()) + "/"));
    EXPECT_TRUE(labels[4]->Alignment() & Qt::AlignRight);
    EXPECT_EQ(frame.TrayTip(), QStringLiteral("Ordova - モニタ実行中, ロギング実行中"));

    SettingRequest read;
    read.station = 3;
    ASSERT_TRUE(m_app->m_settingQueue.Append(read));
    frame.UpdateSettingPane();
    EXPECT_EQ(frame.PaneText(kSettingPane), QString());

    m_app->m_settingQueue.Clear();
    SettingRequest write = read;
    write.read = false;
    write.value = 1234;
    ASSERT_TRUE(m_app->m_settingQueue.Append(write));
    // The indicator's timer starts when the states are next shown.
    frame.UpdateStatusBar();
    EXPECT_TRUE(frame.IsSettingIndicatorTicking());
    QStringList blinks;
    for (int tick = 0; tick < 3; ++tick) {
        frame.UpdateSettingPane();
        blinks << frame.PaneText(kSettingPane);
    }
    EXPECT_EQ(blinks, (QStringList{"設定中...", "", "設定中..."}));
    m_app->m_settingQueue.Clear();
    frame.UpdateSettingPane();
    EXPECT_EQ(frame.PaneText(kSettingPane), QString());
    EXPECT_FALSE(frame.IsSettingIndicatorTicking());
}

namespace {

// The horizontal extent of the dark pixels (text) of image left of column
// end: first and last column, or -1 and -1.
std::pair<int, int> InkColumns(const QImage& image, int end)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < end && x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// Handles the events that are there until none is left (at most a few seconds).
void SettleEvents()
{
    QDeadlineTimer deadline(5000);
    while (QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents) && !deadline.hasExpired()) {
    }
    QCoreApplication::sendPostedEvents();
}

} // namespace

TEST_F(MainFrame, EveryStatusMessageIsDrawnInFullBesideTheClockInEveryLanguage)
{
    TestFrame& frame = Make();
    frame.showNormal();
    frame.resize(1366, 720);
    QStatusBar* bar = frame.m_wndStatusBar;
    const auto labels = bar->findChildren<CStatusPane*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), kStatusPaneCount);
    // The database notices, the graph setup's note on cut date lists, the
    // group monitor's note, the settings views' notes and a link that
    // cannot be opened.
    constexpr int kFailedLink = 22410;
    constexpr int kAwaitedStation = 22412;
    constexpr int kLateStation = 22413;
    const int messageIds[] = {20300, 20302, 20900, 20200, 20500, 20501, kFailedLink, kAwaitedStation, kLateStation};
    for (const char* library : CResources::kLanguageLibraries) {
        if (*library == '\0')
            CResources::UseBuiltIn();
        else
            ASSERT_TRUE(CResources::LoadLanguageLibrary(QString::fromLatin1(library))) << library;
        // The bar lays itself out anew for the language's texts first, and
        // shows its panes again events later: all of that is over before
        // a message comes.
        SettleEvents();
        for (const int id : messageIds) {
            QString text = LoadResString(id);
            if (id == kFailedLink)
                text = text.arg(QStringLiteral("192.168.100.200:65535"), QStringLiteral("01-10"), LoadResString(3509));
            else if (id == kAwaitedStation)
                text.replace(QStringLiteral("%02d"), QStringLiteral("99"));
            else if (id == kLateStation)
                text = text.arg(QStringLiteral("99"), QStringLiteral("98.5"), QStringLiteral("99"), QStringLiteral("99"));
            else if (text.contains(QLatin1String("%1")))
                text = text.arg(QStringLiteral("2024/01/31"));
            ASSERT_FALSE(text.isEmpty()) << id;
            bar->showMessage(text);
            // The layout only: a stray status tip of the window system would clear the message.
            QCoreApplication::sendPostedEvents();
            ASSERT_EQ(bar->currentMessage(), text);
            for (int pane = 0; pane < kClockPane; ++pane)
                EXPECT_FALSE(labels[pane]->isVisible()) << library << " " << id << " pane " << pane;
            ASSERT_TRUE(labels[kClockPane]->isVisible());
            const int clockLeft = labels[kClockPane]->x();
            const int advance = QFontMetrics(bar->font()).horizontalAdvance(text);
            EXPECT_LT(advance, clockLeft) << library << " " << id;
            const auto [first, last] = InkColumns(bar->grab().toImage(), clockLeft);
            EXPECT_GE(first, 0) << library << " " << id;
            // The last letter ends where the whole text would: nothing cut off.
            EXPECT_GE(last - first, advance * 9 / 10) << library << " " << id << " " << text.toStdString();
        }
    }
    bar->clearMessage();
    QCoreApplication::processEvents();
    for (int pane = 0; pane < kStatusPaneCount; ++pane)
        EXPECT_TRUE(labels[pane]->isVisible()) << pane;
}

// However narrow the window, the status bar's panes lie side by side and
// each draws its text within itself, whole or cut with an ellipsis, the
// whole text then in its tip; while the bar has room for every text (700
// pixels), every text is whole.
TEST_F(MainFrame, TheStatusBarsPanesKeepTheirTextsApartAtAnyWidthInEveryLanguage)
{
    TestFrame& frame = Make();
    frame.showNormal();
    m_app->m_monitoring = true;
    const auto panes = frame.m_wndStatusBar->findChildren<CStatusPane*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panes.size(), kStatusPaneCount);
    constexpr int kFirstLanguageCommand = 32833;
    for (int language = 0; language < kLanguageCount; ++language) {
        frame.OnCommand(kFirstLanguageCommand + language);
        frame.UpdateStatusBar();
        for (const int width : {1366, 700, 300}) {
            frame.resize(width, 600);
            SettleEvents();
            int texts = 0;
            for (const CStatusPane* pane : panes)
                texts += pane->fontMetrics().horizontalAdvance(pane->Text());
            const bool wide = frame.m_wndStatusBar->width() > texts + kStatusPaneCount * 10;
            EXPECT_TRUE(wide || width == 300) << "no room for the texts at " << width;
            const std::string what = std::to_string(language) + " at " + std::to_string(frame.width());
            for (int pane = 0; pane < kStatusPaneCount; ++pane) {
                const CStatusPane& shown = *panes[pane];
                EXPECT_TRUE(frame.m_wndStatusBar->rect().contains(shown.geometry())) << what << " pane " << pane;
                for (int other = pane + 1; other < kStatusPaneCount; ++other)
                    EXPECT_FALSE(shown.geometry().intersects(panes[other]->geometry()))
                        << what << " panes " << pane << " and " << other;
                EXPECT_LE(shown.fontMetrics().horizontalAdvance(shown.ShownText()), shown.width()) << what << " pane " << pane;
                if (wide) {
                    EXPECT_EQ(shown.ShownText(), shown.Text()) << what << " pane " << pane;
                } else if (shown.ShownText() != shown.Text()) {
                    EXPECT_TRUE(shown.ShownText().endsWith(QChar(0x2026))) << what << " pane " << pane;
                    EXPECT_EQ(shown.Tip(), shown.Text()) << what << " pane " << pane;
                }
            }
        }
    }
    EXPECT_LE(frame.width(), 300) << "the window did not get as narrow as asked";
}

// A station whose time-outs and resends have held the line for a few
// seconds is named in the status bar, until the line turns to another.
TEST_F(MainFrame, TheStatusBarNamesAStationThatHoldsTheLineForSeconds)
{
    QStatusBar bar;
    CFrameStatusBar status(*m_app);
    status.Create(&bar, bar.font());
    {
        const auto lock = m_app->LockModel();
        m_app->m_awaitedStation = 7;
        m_app->m_awaitedSince = SystemTime::FromTimePoint(std::chrono::system_clock::now() - std::chrono::seconds(2));
    }
    status.ShowConnectionNotice();
    EXPECT_TRUE(status.TextOf(kNoticePane).isEmpty()) << "a line busy with it for a moment is no held line";
    {
        const auto lock = m_app->LockModel();
        m_app->m_awaitedSince = SystemTime::FromTimePoint(std::chrono::system_clock::now() - std::chrono::seconds(6));
    }
    status.ShowConnectionNotice();
    EXPECT_EQ(status.TextOf(kNoticePane), QStringLiteral("局番07の応答を待っています。"));
    {
        const auto lock = m_app->LockModel();
        m_app->m_awaitedStation = 0;
    }
    status.ShowConnectionNotice();
    EXPECT_TRUE(status.TextOf(kNoticePane).isEmpty());
}

// A station whose answers come later than the time-out is named with its
// answer time and a time-out that would do, while a job needs the links.
TEST_F(MainFrame, TheStatusBarNamesALateStationWithItsAnswerTime)
{
    QStatusBar bar;
    CFrameStatusBar status(*m_app);
    status.Create(&bar, bar.font());
    {
        const auto lock = m_app->LockModel();
        m_app->m_timeoutSec = 1;
        m_app->m_lateAnswerMs[12] = 1234;
        m_app->m_logging = true;
    }
    status.ShowConnectionNotice();
    EXPECT_EQ(status.TextOf(kNoticePane),
              QString::fromUtf8("局番12は1.2秒後に応答します。タイムアウト（1秒）はメーターに必要な時間より短いため、"
                                "2秒にすれば間に合います。"));
    {
        const auto lock = m_app->LockModel();
        m_app->m_logging = false;
    }
    status.ShowConnectionNotice();
    EXPECT_TRUE(status.TextOf(kNoticePane).isEmpty());
}

// The notice says only what is true of stations, links and the recorder,
// and what it says stays in sight as long as it lasts: a late station goes
// once the time-out in force waits for its answers, a station behind a lost
// link is not named beside the link, and a passing tip (the help of a
// button under the mouse) never wipes the notice of log files that cannot
// be written.
TEST_F(MainFrame, TheNoticeSaysOnlyWhatIsTrueAndStaysInSightWhileItLasts)
{
    const QString lateSix = QString::fromUtf8("局番06は5.0秒後に応答します。タイムアウト（%1秒）はメーターに必要な時間より短いため、"
                                              "6秒にすれば間に合います。");
    using Arrange = std::function<void(COrdovaApp&, CFrameStatusBar&, QMainWindow&)>;
    const struct {
        const char* what;
        Arrange arrange;
        QString text;
    } cases[] = {
        {"a station later than the time-out", [](COrdovaApp&, CFrameStatusBar&, QMainWindow&) {}, lateSix.arg(2)},
        {"the time-out raised above its answer time",
         [](COrdovaApp& app, CFrameStatusBar&, QMainWindow&) { app.m_timeoutSec = 6; }, QString()},
        {"the time-out raised to less than its answer time",
         [](COrdovaApp& app, CFrameStatusBar&, QMainWindow&) { app.m_timeoutSec = 4; }, lateSix.arg(4)},
        {"its link lost while the line waits for it and it is monitored",
         [](COrdovaApp& app, CFrameStatusBar&, QMainWindow&) {
             app.m_awaitedStation = 6;
             app.m_awaitedSince = SystemTime::FromTimePoint(std::chrono::system_clock::now() - std::chrono::seconds(6));
             app.m_monitorStation = 6;
             app.m_monitoring = true;
             app.m_stationTable.Record(6, 0).connState = ConnState::Failed;
             app.m_channels[0]->CloseAsFailed(kCommSerialReadFailed);
         },
         QStringLiteral("lost")},
        {"log files that cannot be written, after a hover",
         [](COrdovaApp& app, CFrameStatusBar& status, QMainWindow& window) {
             app.m_lateAnswerMs[6] = 0;
             status.ShowRecorderTrouble({false, false, true});
             status.ShowConnectionNotice();
             QStatusTipEvent tip(QStringLiteral("a button's help"));
             QCoreApplication::sendEvent(&window, &tip);
             QStatusTipEvent gone{QString()};
             QCoreApplication::sendEvent(&window, &gone);
         },
         LoadResString(CLogRecorder::kLogFilesFailingString)},
    };
    for (const auto& c : cases) {
        COrdovaApp app;
        app.m_logging = true;
        app.m_timeoutSec = 2;
        app.m_stationTable.Record(6, 0).registered = true;
        app.m_lateAnswerMs[6] = 5000;
        QMainWindow window;
        CFrameStatusBar status(app);
        status.Create(window.statusBar(), window.statusBar()->font());
        window.show();
        c.arrange(app, status, window);
        status.ShowConnectionNotice();
        QString expected = c.text;
        if (expected == QStringLiteral("lost"))
            expected = FailedLinkLine({0, QString::fromStdString(app.m_channels[0]->LinkName()), {6}, kCommSerialReadFailed});
        const auto panes = window.statusBar()->findChildren<CStatusPane*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(panes.size(), kStatusPaneCount) << c.what;
        EXPECT_EQ(status.TextOf(kNoticePane).toStdString(), expected.toStdString()) << c.what;
        EXPECT_EQ(panes[kNoticePane]->Text(), expected) << c.what;
        if (!expected.isEmpty()) {
            EXPECT_TRUE(panes[kNoticePane]->isVisible()) << c.what;
        }
        EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty()) << c.what;
        if (c.text == LoadResString(CLogRecorder::kLogFilesFailingString)) {
            status.ShowRecorderTrouble({});
            status.ShowConnectionNotice();
            EXPECT_TRUE(status.TextOf(kNoticePane).isEmpty()) << "the log files take lines again";
            EXPECT_EQ(window.statusBar()->currentMessage(), LoadResString(CLogRecorder::kLogFilesBackString));
        }
    }
}

// While a late station is named, the monitoring and logging panes stay in
// the bar with their texts whole beside the notice, in every language and at
// any width the bar holds them at; the notice takes the rest, cut with an
// ellipsis and whole in its tip where that is too little.
TEST_F(MainFrame, TheRunningJobsPanesStayBesideTheLateStationNoticeInEveryLanguage)
{
    TestFrame& frame = Make();
    frame.showNormal();
    {
        const auto lock = m_app->LockModel();
        m_app->m_monitoring = true;
        m_app->m_logging = true;
        m_app->m_timeoutSec = 2;
        m_app->m_lateAnswerMs[2] = 5000;
    }
    const auto panes = frame.m_wndStatusBar->findChildren<CStatusPane*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panes.size(), kStatusPaneCount);
    const CStatusPane& notice = *panes[kNoticePane];
    constexpr int kFirstLanguageCommand = 32833;
    for (int language = 0; language < kLanguageCount; ++language) {
        frame.OnCommand(kFirstLanguageCommand + language);
        for (const int width : {1366, 700}) {
            frame.resize(width, 600);
            frame.OnTimer(CMainFrame::kStatusTimer);
            SettleEvents();
            const std::string what = std::to_string(language) + " at " + std::to_string(frame.width());
            ASSERT_TRUE(frame.m_wndStatusBar->currentMessage().isEmpty()) << what;
            EXPECT_FALSE(notice.Text().isEmpty()) << what;
            EXPECT_TRUE(notice.isVisible()) << what;
            for (const int pane : {kMonitorPane, kLoggingPane}) {
                EXPECT_TRUE(panes[pane]->isVisible()) << what << " pane " << pane;
                EXPECT_EQ(panes[pane]->ShownText(), panes[pane]->Text()) << what << " pane " << pane;
                EXPECT_EQ(panes[pane]->Text(), LoadResString(pane == kMonitorPane ? kMonitorRunningText
                                                                                   : kLoggingRunningText));
                EXPECT_FALSE(panes[pane]->geometry().intersects(notice.geometry())) << what;
            }
            EXPECT_LE(notice.fontMetrics().horizontalAdvance(notice.ShownText()), notice.width()) << what;
            if (notice.ShownText() != notice.Text()) {
                EXPECT_TRUE(notice.ShownText().endsWith(QChar(0x2026))) << what;
                EXPECT_EQ(notice.Tip(), notice.Text()) << what;
            }
        }
        EXPECT_NE(notice.ShownText(), notice.Text()) << language << ": at 700 pixels the notice is cut";
    }
    {
        const auto lock = m_app->LockModel();
        m_app->m_lateAnswerMs[2] = 0;
    }
    frame.OnTimer(CMainFrame::kStatusTimer);
    EXPECT_TRUE(notice.Text().isEmpty());
}

TEST_F(MainFrame, WindowMenuListsTheOpenViewsAndActivatesThem)
{
    RegisterViewFactory(ViewKind::Monitor, FakeView(3006));
    RegisterViewFactory(ViewKind::Log, FakeView(3008));
    RegisterViewFactory(ViewKind::GMonitor, FakeView(3007));
    TestFrame& frame = Make();
    EXPECT_TRUE(Command(frame, kMonitorCommand)->isEnabled());
    EXPECT_FALSE(Command(frame, kSetTermCommand)->isEnabled());

    frame.OnCommand(kMonitorCommand);
    frame.OnCommand(kLogCommand);
    frame.OnCommand(kGMonitorCommand);
    EXPECT_EQ(WindowEntries(frame), (QStringList{"&1) モニタ", "&2) ログ", "&3) グループモニタ*"}));
    ASSERT_TRUE(frame.m_pMonitorView && frame.m_pLogView && frame.m_pGMonitorView);
    EXPECT_EQ(frame.ViewFrame(ViewKind::Monitor)->geometry(), m_app->m_viewArea);

    // An open view is activated, not opened again.
    frame.OnCommand(kMonitorCommand);
    EXPECT_EQ(frame.MdiArea()->subWindowList().size(), 3);
    EXPECT_EQ(frame.MdiArea()->activeSubWindow(), frame.ViewFrame(ViewKind::Monitor));
    EXPECT_EQ(WindowEntries(frame), (QStringList{"&1) モニタ*", "&2) ログ", "&3) グループモニタ"}));

    frame.OnWindowMenuItem(frame.WindowPopup()->actions()[2]->data().toInt());
    EXPECT_EQ(frame.MdiArea()->activeSubWindow(), frame.ViewFrame(ViewKind::GMonitor));

    delete frame.ViewFrame(ViewKind::Log);
    EXPECT_TRUE(frame.m_pLogView.isNull());
    EXPECT_EQ(WindowEntries(frame), (QStringList{"&1) モニタ", "&2) グループモニタ*"}));
    EXPECT_EQ(m_app->m_windowMenuCount, 2);

}

// Every language change rebuilds the menus: the Window menu lists every
// open view and graph window again, in the new language, and goes on from
// there.
TEST_F(MainFrame, WindowMenuListsEveryOpenWindowAfterEachLanguageChange)
{
    RegisterViewFactory(ViewKind::Monitor, FakeView(3006));
    RegisterViewFactory(ViewKind::Log, FakeView(3008));
    RegisterViewFactory(ViewKind::GMonitor, FakeView(3007));
    RegisterViewFactory(ViewKind::Log2E, FakeView(3010));
    RegisterGraphWindowFactory(GraphWindowKind::Database, [](QWidget* parent) { return new QWidget(parent); });
    TestFrame& frame = Make();
    frame.OnCommand(kMonitorCommand);
    frame.OnCommand(kLogCommand);
    frame.OnCommand(kGMonitorCommand);
    ASSERT_NE(frame.ShowGraphWindow(), nullptr);
    EXPECT_EQ(WindowEntries(frame), (QStringList{"&1) モニタ", "&2) ログ", "&3) グループモニタ", "&4) グラフ表示*"}));

    ASSERT_TRUE(ClickMenuCommand(frame.menuBar(), 32834));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_app->m_language == kEnglish; }));
    EXPECT_EQ(WindowEntries(frame), (QStringList{"&1) Monitor", "&2) Log", "&3) Group Monitor", "&4) Graph*"}));
    frame.OnCommand(kDeviceLogCommand);
    EXPECT_EQ(WindowEntries(frame), (QStringList{"&1) Monitor", "&2) Log", "&3) Group Monitor", "&4) Graph",
                                                 "&5) QZ2E Device Log Readout*"}));

    frame.OnCommand(32836);
    EXPECT_EQ(WindowEntries(frame), (QStringList{"&1) 모니터", "&2) 로그", "&3) 그룹 모니터", "&4) 그래프 표시",
                                                 "&5) QZ2E 본체 로그 읽기*"}));
    // The entries still lead to their windows, and a closed one leaves.
    frame.OnWindowMenuItem(frame.WindowPopup()->actions()[1]->data().toInt());
    EXPECT_EQ(frame.MdiArea()->activeSubWindow(), frame.ViewFrame(ViewKind::Log));
    frame.OnWindowMenuItem(frame.WindowPopup()->actions()[3]->data().toInt());
    EXPECT_EQ(frame.MdiArea()->activeSubWindow(), frame.m_pGraphFrame);
    delete frame.ViewFrame(ViewKind::Monitor);
    EXPECT_EQ(WindowEntries(frame), (QStringList{"&1) 로그", "&2) 그룹 모니터", "&3) 그래프 표시*",
                                                 "&4) QZ2E 본체 로그 읽기"}));
}

// Each switch rebuilds the menus that the click came from; a cancelled
// dialog in between is how users met the crash.
TEST_F(MainFrame, LanguageSwitchesFiftyTimesThroughTheMenuWithADialogBetween)
{
    constexpr const char* kFilePopups[] = {"ファイル(&F)", "&File", "文件(&F)", "파일(&F)"};
    constexpr int kSwitches = 50;
    RegisterSettingsCommands(*m_app);
    TestFrame& frame = Make();
    for (int i = 0; i < kSwitches; ++i) {
        {
            BoxAnswer cancel(0);
            ASSERT_TRUE(ClickMenuCommand(frame.menuBar(), kGroupSettingCommand)) << i;
            ASSERT_TRUE(QTest::qWaitFor([&cancel] { return cancel.Count() == 1; })) << i;
            EXPECT_EQ(cancel.Text(), LoadResString(3003)) << i;
        }
        const int language = (i + 1) % kLanguageCount;
        // The popup that delivers the click outlives it: the menus are
        // rebuilt once the click has returned.
        const QPointer<QMenu> clicked =
            ClickMenuCommand(frame.menuBar(), kLanguages[static_cast<std::size_t>(language)].commandId);
        ASSERT_TRUE(clicked) << i;
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->m_language == language; })) << i;
        ASSERT_TRUE(QTest::qWaitFor([&clicked] { return clicked.isNull(); })) << i;
        EXPECT_EQ(frame.menuBar()->actions().constFirst()->text(), QString::fromUtf8(kFilePopups[language])) << i;
        EXPECT_TRUE(Command(frame, kLanguages[static_cast<std::size_t>(language)].commandId)->isChecked()) << i;
    }
}

TEST_F(MainFrame, ResidentModeHidesOnCloseAndEndsOnlyThroughTheTrayExit)
{
    RegisterViewFactory(ViewKind::Monitor, FakeView(3006));
    RegisterViewFactory(ViewKind::Log, FakeView(3008));
    TestFrame& frame = Make();
    EXPECT_FALSE(QFileInfo::exists(m_folders.AutostartFile()));

    frame.OnCommand(CMainFrame::kResidentOnCommand);
    EXPECT_TRUE(m_app->m_resident);
    EXPECT_TRUE(Command(frame, 32867)->isChecked());
    EXPECT_FALSE(Command(frame, 32868)->isChecked());
    EXPECT_EQ(CRegistry().ReadDword(QStringLiteral("Residence")), 1u);
    const QString entry = QString::fromUtf8(ScopedUserFolders::Read(m_folders.AutostartFile()));
    EXPECT_TRUE(entry.contains(QStringLiteral(" -s\n"))) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nPath=" + m_work.path() + "\n")) << entry.toStdString();

    frame.OnCommand(kMonitorCommand);
    frame.OnCommand(kLogCommand);
    frame.close();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_FALSE(frame.IsClosed());
    frame.OnCommand(CMainFrame::kTrayRestoreCommand);
    EXPECT_TRUE(frame.isVisible());

    {
        BoxAnswer no(IDNO);
        frame.OnCommand(CMainFrame::kTrayExitCommand);
        EXPECT_EQ(no.Count(), 1);
    }
    EXPECT_FALSE(frame.IsClosed());
    EXPECT_FALSE(m_app->m_exitRequested);
    frame.close();
    EXPECT_FALSE(frame.isVisible());

    {
        BoxAnswer yes(IDYES);
        frame.OnCommand(CMainFrame::kTrayExitCommand);
    }
    EXPECT_TRUE(frame.IsClosed());
    EXPECT_FALSE(m_log.logViewOpenAtChannelClose);
    EXPECT_TRUE(ViewStateText().contains("[VIEW]\r\nMonitor=1\r\nGMonitor=0\r\nLog=1\r\n"));
}

TEST_F(MainFrame, TrayMenuIsLoadedAtItsFirstShowAndFollowsTheLanguageWithTheMenus)
{
    TestFrame& frame = Make();
    QMenu* menu = frame.TrayIcon()->contextMenu();
    ASSERT_NE(menu, nullptr);
    auto texts = [menu] {
        emit menu->aboutToShow();
        QStringList shown;
        for (const QAction* action : menu->actions())
            shown << action->text();
        return shown;
    };
    frame.OnCommand(32835);
    EXPECT_EQ(texts(), (QStringList{"显示窗口(&S)", "退出(&X)"}));
    frame.OnCommand(32834);
    EXPECT_EQ(texts(), (QStringList{"&Show Window", "E&xit"}));
    frame.UpdateStatusBar();
    EXPECT_EQ(frame.TrayTip(), QStringLiteral("Ordova - Monitor stopped, Logging stopped"));

    frame.hide();
    menu->actions().constFirst()->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&frame] { return frame.isVisible(); }));
    {
        BoxAnswer no(IDNO);
        menu->actions().constLast()->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&no] { return no.Count() == 1; }));
    }
    EXPECT_FALSE(frame.IsClosed());
}

TEST_F(MainFrame, StoredResidentModeIsAppliedAtStartAndSwitchedOffAgain)
{
    m_folders.WriteUserRegistry("[General]\nLanguage=Japanese\nResidence=1\n");
    TestFrame& frame = Make();
    EXPECT_TRUE(m_app->m_resident);
    EXPECT_TRUE(QFileInfo::exists(m_folders.AutostartFile()));

    frame.OnCommand(CMainFrame::kResidentOffCommand);
    EXPECT_FALSE(m_app->m_resident);
    EXPECT_TRUE(Command(frame, 32868)->isChecked());
    EXPECT_FALSE(QFileInfo::exists(m_folders.AutostartFile()));
    EXPECT_EQ(CRegistry().ReadDword(QStringLiteral("Residence")), 0u);
}

// Without a tray (a plain window manager, a desktop without its panel) the
// window could not come back from hiding: a resident close minimises, and
// the resident option says so while no tray is there. Not resident, the
// close box ends the program as ever.
TEST_F(MainFrame, WithoutATrayAResidentCloseMinimisesAndTheOptionSaysSo)
{
    m_folders.WriteUserRegistry("[General]\nResidence=1\n");
    TestFrame& frame = Make();
    QAction* option = Command(frame, CMainFrame::kResidentOnCommand);
    auto* options = qobject_cast<QMenu*>(option->parent());
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(option->text(), QStringLiteral("常駐する"));

    frame.m_tray = false;
    emit options->aboutToShow();
    EXPECT_EQ(option->text(), QStringLiteral("常駐する（通知領域がないため、閉じると最小化）"));
    frame.close();
    EXPECT_FALSE(frame.IsClosed());
    EXPECT_TRUE(frame.isMinimized());

    // The language changes; the note goes with it, and with the tray.
    frame.OnCommand(32834);
    option = Command(frame, CMainFrame::kResidentOnCommand);
    EXPECT_EQ(option->text(), QStringLiteral("&Stay Resident (no system tray: closing minimises)"));
    frame.m_tray = true;
    emit qobject_cast<QMenu*>(option->parent())->aboutToShow();
    EXPECT_EQ(option->text(), QStringLiteral("&Stay Resident"));

    frame.m_tray = false;
    frame.OnCommand(CMainFrame::kResidentOffCommand);
    BoxAnswer yes(IDYES);
    frame.close();
    EXPECT_EQ(yes.Count(), 1);
    EXPECT_TRUE(frame.IsClosed());
}

// File > Exit, resident: with a tray it closes like the close box and the
// program stays in the tray; without one (where the close box minimises)
// it asks as the tray's exit does and ends the program on Yes.
TEST_F(MainFrame, FileExitWhileResidentEndsTheProgramOnlyWhereNoTrayKeepsIt)
{
    m_folders.WriteUserRegistry("[General]\nResidence=1\n");
    TestFrame& frame = Make();
    ASSERT_TRUE(m_app->m_resident);
    {
        BoxAnswer none(IDYES);
        ASSERT_TRUE(ClickMenuCommand(frame.menuBar(), CMainFrame::kExitCommand));
        ASSERT_TRUE(QTest::qWaitFor([&frame] { return !frame.isVisible(); }));
        EXPECT_EQ(none.Count(), 0);
        EXPECT_FALSE(frame.IsClosed());
    }
    frame.OnCommand(CMainFrame::kTrayRestoreCommand);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    frame.m_tray = false;
    {
        BoxAnswer no(IDNO);
        ASSERT_TRUE(ClickMenuCommand(frame.menuBar(), CMainFrame::kExitCommand));
        ASSERT_TRUE(QTest::qWaitFor([&no] { return no.Count() == 1; }));
        EXPECT_EQ(no.Text(), LoadResString(CMainFrame::kQuitQuestion));
    }
    EXPECT_FALSE(frame.IsClosed());
    EXPECT_FALSE(m_app->m_exitRequested);
    EXPECT_TRUE(m_app->m_resident);
    // The close box still only minimises after a No.
    frame.close();
    EXPECT_TRUE(frame.isMinimized());
    EXPECT_FALSE(frame.IsClosed());

    frame.showNormal();
    BoxAnswer yes(IDYES);
    ASSERT_TRUE(ClickMenuCommand(frame.menuBar(), CMainFrame::kExitCommand));
    ASSERT_TRUE(QTest::qWaitFor([&frame] { return frame.IsClosed(); }));
    EXPECT_EQ(yes.Count(), 1);
}

TEST_F(MainFrame, LanguageWhoseLibraryFailsChangesNothing)
{
    m_folders.WriteUserRegistry("[General]\nLanguage=Japanese\n");
    TestFrame& frame = Make();
    frame.m_libraryLoader = [](const QString& name) { return name != QStringLiteral("libOrdovaResKor.so"); };
    frame.OnCommand(32836);
    EXPECT_EQ(m_app->m_language, 0);
    EXPECT_EQ(CRegistry().ReadString(QStringLiteral("Language")), QStringLiteral("Japanese"));
    EXPECT_EQ(frame.menuBar()->actions().constFirst()->text(), QStringLiteral("ファイル(&F)"));
    EXPECT_TRUE(Command(frame, 32833)->isChecked());
    EXPECT_FALSE(Command(frame, 32836)->isChecked());
}

TEST_F(MainFrame, LanguageWhoseLibraryNoLongerLoadsGivesAJapaneseFrame)
{
    m_folders.WriteUserRegistry("[General]\nLanguage=Chinese\n");
    m_app->m_language = 2;
    m_frame = std::make_unique<TestFrame>(*m_app, m_log.Services(&m_framePointer));
    m_framePointer = m_frame.get();
    m_frame->m_libraryLoader = [](const QString&) { return false; };
    ASSERT_TRUE(m_frame->LoadFrame());
    EXPECT_EQ(m_app->m_language, 0);
    EXPECT_EQ(m_frame->menuBar()->actions().constFirst()->text(), QStringLiteral("ファイル(&F)"));
    EXPECT_TRUE(Command(*m_frame, 32833)->isChecked());
    EXPECT_TRUE(Command(*m_frame, 32868)->isChecked());
    EXPECT_EQ(CRegistry().ReadString(QStringLiteral("Language")), QStringLiteral("Japanese"));
}

TEST_F(MainFrame, RegisteredCommandsAreEnabledAndSaveFollowsTheTerminalSettingsView)
{
    int commSettings = 0;
    RegisterFrameCommand(kCommSettingCommand, [&commSettings](IMainFrame&) { ++commSettings; });
    RegisterFrameCommand(32887, [](IMainFrame&) {});
    RegisterFrameCommand(32888, [](IMainFrame&) {});
    QRadioButton* oneStation = nullptr;
    RegisterViewFactory(ViewKind::SetTerm, [&oneStation](IMainFrame&) {
        auto* view = new QWidget;
        view->setWindowTitle(LoadResString(3004));
        oneStation = new QRadioButton(view);
        oneStation->setProperty("dlgCtrlId", 1575);
        view->setProperty("station", 9);
        return view;
    });
    RegisterViewFactory(ViewKind::Monitor, FakeView(3006));
    TestFrame& frame = Make();

    FindCommandAction(frame.m_wndToolBar, kCommSettingCommand)->trigger();
    EXPECT_EQ(commSettings, 1);

    QMenu* file = frame.menuBar()->actions().constFirst()->menu();
    auto saveEnabled = [&] {
        emit file->aboutToShow();
        return Command(frame, 32887)->isEnabled() && Command(frame, 32888)->isEnabled();
    };
    EXPECT_FALSE(saveEnabled());
    frame.OnCommand(kSetTermCommand);
    EXPECT_FALSE(saveEnabled());                 // no QZ5P station chosen
    oneStation->setChecked(true);
    m_app->m_stationTable.Record(9, 0).type = StationType::QZ5P;
    EXPECT_TRUE(saveEnabled());
    frame.OnCommand(kMonitorCommand);
    EXPECT_FALSE(saveEnabled());                 // another view is active
    frame.OnCommand(kSetTermCommand);
    m_app->m_stationTable.Record(9, 0).type = 0;
    m_app->m_projectStationType = StationType::QZ5P;
    EXPECT_TRUE(saveEnabled());                  // a QZ5P project is loaded
    oneStation->setChecked(false);
    EXPECT_FALSE(saveEnabled());
}

TEST_F(MainFrame, ResumeOpensTheMarkedViewsInOrder)
{
    QStringList opened;
    RegisterViewFactory(ViewKind::Monitor, FakeView(3006, &opened));
    RegisterViewFactory(ViewKind::GMonitor, FakeView(3007, &opened));
    RegisterViewFactory(ViewKind::Log, FakeView(3008, &opened));
    ScopedUserFolders::Write(m_work.filePath(QStringLiteral("Ordova.ini")), "[VIEW]\nLog=1\nGMonitor=2\nMonitor=1\n");
    TestFrame& frame = Make();
    frame.ReopenSavedViews();
    EXPECT_EQ(opened, (QStringList{"モニタ", "ログ"}));
    EXPECT_EQ(WindowEntries(frame), (QStringList{"&1) モニタ", "&2) ログ*"}));
}

namespace {

// One turn of the event loop as the program's own loop takes it: with
// nothing left to do it waits for the next event (here a timer of its own),
// so it is about to block first. The turns of QTest's waits never block:
// there, only the clock's tick a second later would show the states.
void WaitForTheNextEvent()
{
    QCoreApplication::sendPostedEvents();
    QTimer::singleShot(1, [] {});
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

// The states show in their panes and the tray's tip as soon as a view has
// set them, with no timer running for them; a language change shows them in
// the new language at once.
TEST_F(MainFrame, StatesShowAsSoonAsTheViewsSetThemAndFollowTheLanguage)
{
    TestFrame& frame = Make();
    WaitForTheNextEvent();
    ASSERT_EQ(frame.PaneText(kMonitorPane), QStringLiteral("\tモニタ停止中"));
    {
        const auto lock = m_app->LockModel();
        m_app->m_monitoring = true;
    }
    WaitForTheNextEvent();
    EXPECT_EQ(frame.PaneText(kMonitorPane), QStringLiteral("\tモニタ実行中"));
    EXPECT_EQ(frame.TrayTip(), QStringLiteral("Ordova - モニタ実行中, ロギング停止中"));
    frame.OnCommand(32834);
    WaitForTheNextEvent();
    EXPECT_EQ(frame.PaneText(kMonitorPane), QStringLiteral("\tMonitor running"));
    EXPECT_EQ(frame.TrayTip(), QStringLiteral("Ordova - Monitor running, Logging stopped"));
}

// The clock changes with the second, and a new time lays out nothing: its
// pane keeps its size.
TEST_F(MainFrame, TheClockFollowsTheSecondWithoutLayingOutTheStatusBar)
{
    TestFrame& frame = Make();
    QStatusBar* bar = frame.m_wndStatusBar;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    int layouts = 0;
    struct LayoutCounter : QObject
    {
        int& count;
        explicit LayoutCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::LayoutRequest;
            return false;
        }
    } counter(layouts);
    bar->installEventFilter(&counter);
    const QString shown = frame.PaneText(kClockPane);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.PaneText(kClockPane) != shown; }, 3000));
    const CStatusClock::LocalTime now = CStatusClock::Now();
    const QTime before = now.time.addSecs(-1);
    EXPECT_TRUE(frame.PaneText(kClockPane) == ClockPaneText(now.date, now.time)
                || frame.PaneText(kClockPane) == ClockPaneText(now.date, before))
        << frame.PaneText(kClockPane).toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(layouts, 0);
    bar->removeEventFilter(&counter);
}

TEST_F(MainFrame, ElapsedAutoSavePeriodMovesTheLogsOnlyWhenAutoSaveIsOn)
{
    int moves = 0;
    FrameServices services;
    services.autoSaveLogs = [&moves](COrdovaApp&) { ++moves; };
    m_frame = std::make_unique<TestFrame>(*m_app, services);
    ASSERT_TRUE(m_frame->LoadFrame());
    m_frame->PollingThread().Stop();

    for (const bool autoSave : {false, true}) {
        m_app->m_autoSave = autoSave;
        g_bAutoSaveDue = true;
        m_frame->OnTimer(CMainFrame::kSettingTimer);
        EXPECT_FALSE(g_bAutoSaveDue);
        m_frame->OnTimer(CMainFrame::kStatusTimer);
    }
    EXPECT_EQ(moves, 1);
}

