// The logging view, its save dialog and the QZ2E device-log read-out view,
// offscreen, against the polling engine, the recorder and the meter simulator.
#include "app/BoxAnswer.h"
#include "monitor/MonitorTestKit.h"

#include "comm/CPollingThread.h"
#include "comm/CommLinks.h"
#include "comm/FailedLinks.h"
#include "model/CodeSpaces.h"
#include "platform/CAsyncMsgBox.h"
#include "platform/CResources.h"
#include "platform/CodePage.h"
#include "platform/DialogResources.h"
#include "platform/MsgBoxTypes.h"
#include "recorder/CFrmLog2EView.h"
#include "recorder/CFrmLogView.h"
#include "recorder/CLogRecorder.h"
#include "recorder/CSaveOptionDlg.h"
#include "recorder/FormViewItems.h"
#include "recorder/LogRecordSnapshot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QProgressBar>
#include <QTableView>
#include <QTableWidget>

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <memory>

using metersim::Model;

namespace {

// Only the scheduler period is shortened; the second tick keeps its real length, so a 1 s logging
// interval still takes a real second and a test that waits for four rows needs several seconds.
constexpr std::chrono::milliseconds kFastTick(5);
constexpr std::chrono::milliseconds kSecondTick(1000);
const QSize kViewSize(1200, 900);

// Controls addressed by the tests.
constexpr int kStationCombo = 1579;
constexpr int kCurrencyCombo = 1842;
constexpr int kSecondsRadio = 1844;
constexpr int kMinutesRadio = 1845;
// First of a row of consecutive radio ids whose meaning depends on the unit radio: 1846 is 1 s or
// 1 min, and 1848, two further on, is 10 s or 10 min.
constexpr int kFirstPeriodRadio = 1846;
constexpr int kAutoSaveBox = 1852;
// The auto-save period is stored as the distance from this id, so choosing radio 2131 gives
// m_autoSavePeriod 3 and 2133 gives 5.
constexpr int kFirstSaveRadio = 2128;
constexpr int kStartStopButton = 1857;
constexpr int kReadoutStart = 1902;
constexpr int kReadoutSave = 1904;
constexpr int kSubFolderBox = 2111;

// A file that is missing or cannot be opened reads as empty. The waiting loops depend on this,
// since they look at logs that the recorder may not have created yet.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folder first, so a test can place a log in tmp before anything else has made
// that folder. A failed ASSERT leaves only this helper; the calling test runs on with a recorded
// failure.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The record lines of a temporary log, as text.
QStringList LogRecords(const QString& path)
{
    // Lines end in CR LF, so the split leaves an empty piece after the last one, and header lines
    // begin with an apostrophe. Both are dropped: "'header", CR LF, "2024/05/01 10:00:00,1", CR LF
    // splits into three pieces and gives one record.
    QStringList records;
    for (const QString& line : DecodeCodePage(ReadFile(path), kCodePageJapanese).split(QStringLiteral("\r\n"))) {
        if (!line.isEmpty() && !line.startsWith(u'\''))
            records.append(line);
    }
    return records;
}

// A loopback port that nothing listens on, as a converter that is not up yet.
quint16 FreeLoopbackPort()
{
    // Binds without ever calling listen and then closes the socket, so a later connection to the
    // port is refused. Returns 0 if any step fails, which the caller must check.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    // The zeroed structure leaves sin_port at 0, which asks the system to pick a free port;
    // getsockname then tells which one it picked, in network byte order.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// The pictures are output for a person to look at: no test reads them back, and whether the save
// worked is not checked.
void Screenshot(QWidget& window, const QString& name)
{
    QDir().mkpath(QStringLiteral(ORDOVA_LOGVIEW_SCREENS_DIR));
    window.grab().toImage().save(QDir(QStringLiteral(ORDOVA_LOGVIEW_SCREENS_DIR)).filePath(name));
}

class LogViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The temporary folder of the rig becomes the work folder, so tmp, tmp_auto, log and the
        // saved files are all found through Work().
        rig.app.m_workFolder = rig.folder.path();
        recorder = std::make_unique<CLogRecorder>(rig.app, &rig.registry);
        rig.engine.SetRecorder(recorder.get());
    }
    void TearDown() override
    {
        // The polling thread goes before the recorder it writes with.
        rig.Stop();
        // The recorder is declared after the rig and is therefore destroyed first. Clearing the
        // pointer keeps the engine from holding one to a recorder that no longer exists.
        rig.engine.SetRecorder(nullptr);
    }

    // The polling thread with a short scheduler tick, so that the 2160
    // blocks of a read-out take seconds.
    void StartPolling()
    {
        // Call this after the meters, links, faults and timeouts are set up. From here on the
        // thread shares the model with the test, which is why model fields are read and written
        // under LockModel.
        rig.thread = std::make_unique<CPollingThread>(rig.app, rig.engine, &rig.registry,
                                                      CPollingThread::Periods{kFastTick, kSecondTick});
        rig.thread->Start();
    }

    // Counts the scheduler ticks done so far, and stays at 0 in tests that never start the thread.
    // The views get it as their measure of the thread's progress.
    long Passes() const
    {
        constexpr auto kSchedule = static_cast<std::size_t>(CPollingThread::Timer::Schedule);
        return rig.thread ? rig.thread->CountersNow().ticks[kSchedule] : 0L;
    }

    // The lambdas read the fixture's members when they are called, not when the view is built. A
    // test can therefore change saveTarget or start polling after opening the view, and the view
    // sees the new state.
    LogViewContext Context()
    {
        LogViewContext context(rig.app);
        context.registry = &rig.registry;
        context.recorder = recorder.get();
        context.schedulerPasses = [this] { return Passes(); };
        context.wakeScheduler = [this] {
            if (rig.thread)
                rig.thread->Wake();
        };
        // Takes the place of the file dialog: the suggested path is kept for the test to check,
        // and the answer is whatever the test put into saveTarget.
        context.chooseSaveFile = [this](const QString& suggested) {
            suggestedPath = suggested;
            return saveTarget;
        };
        context.chooseFolder = [this](QWidget*, const QString&) { return chosenFolder; };
        return context;
    }

    std::unique_ptr<CFrmLogView> OpenLogView()
    {
        auto view = std::make_unique<CFrmLogView>(Context());
        view->resize(kViewSize);
        view->show();
        return view;
    }

    std::unique_ptr<CFrmLog2EView> OpenReadoutView()
    {
        auto view = std::make_unique<CFrmLog2EView>(Context());
        view->resize(kViewSize);
        view->show();
        return view;
    }

    // Enters the station twice, as a simulated meter and as a registered row of the station table,
    // because the view picks from the table while the data comes from the meter. logRecords is how
    // many slots of its log memory are filled.
    void AddQZ2E(int station, int logRecords)
    {
        metersim::StationSpec spec;
        spec.number = station;
        spec.model = Model::QZ2E;
        spec.logRecords = logRecords;
        rig.sim.addStation(spec);
        const auto lock = rig.app.LockModel();
        StationRecord& record = rig.app.m_stationTable.Record(station, 0);
        record.registered = true;
        record.type = StationType::QZ2E;
        record.comment = QStringLiteral("QZ2E %1").arg(station);
    }

    // A station of the table only, with no meter behind it.
    void Register(int station, int type, int group = -1)
    {
        // The lock is held to the end of the function, so a running polling thread cannot meet a
        // row that is registered but has no type yet.
        const auto lock = rig.app.LockModel();
        StationRecord& record = rig.app.m_stationTable.Record(station, 0);
        record.registered = true;
        record.type = type;
        record.group = group;
        record.comment = QStringLiteral("Meter %1").arg(station);
    }

    QString Work(const QString& relative) const { return QDir(rig.folder.path()).filePath(relative); }

    // Both conditions are needed under one lock: waiting for an answer alone could belong to an
    // ordinary poll, and the request kind alone could be left from a request already answered.
    bool DeviceLogBlockInFlight() const
    {
        const auto lock = rig.app.LockModel();
        return rig.app.m_awaitingAnswer && rig.app.m_requestKind == RequestKind::DeviceLog;
    }

    // Order matters: members are destroyed from the bottom up, so the recorder, which was built
    // with the rig's model and registry, goes before them.
    MeterRig rig;
    std::unique_ptr<CLogRecorder> recorder;
    QString saveTarget;
    QString suggestedPath;
    QString chosenFolder;
};

// --- The logging view ------------------------------------------------------------------------------

TEST_F(LogViews, LiveRowsAreTheLogLinesJustWrittenAndAReloadShowsTheSame)
{
    rig.AddMeter(1, Model::QZ6C);
    rig.AddMeter(6, Model::QZ3T);
    rig.UseTcp();
    StartPolling();
    auto view = OpenLogView();
    CheckDlgButton(view.get(), kSecondsRadio, true);
    // The handler is called by hand after the radio is set, so that the unit is in force before
    // the period is chosen; the same period radio would otherwise stand for a minute.
    view->OnCycleUnit(kSecondsRadio);
    CheckDlgButton(view.get(), kFirstPeriodRadio, true);  // 1 s
    view->OnStartStop();
    ASSERT_TRUE(view->IsLogging());
    CLogListModel& list = view->ListModel();
    // Rows arrive from the polling thread through the event loop, so the test has to wait for
    // them. Four rows are enough to show both the order and the numbering.
    ASSERT_TRUE(SpinUntil([&] { return list.rowCount() >= 4; }));
    Screenshot(*view, QStringLiteral("logging-view-rows.png"));
    view->OnStartStop();
    EXPECT_FALSE(view->IsLogging());

    // Every row shows the line of its running number in the station's temporary log.
    const QStringList records = LogRecords(Work(QStringLiteral("tmp/tmp01.dat")));
    // The log may already hold more lines than the list shows, but never fewer, since each row is
    // looked up in the file by its number.
    ASSERT_GE(records.size(), list.rowCount());
    for (int row = 0; row < list.rowCount(); ++row) {
        // Running numbers start at 1 while the list of lines starts at 0. With four rows, row 0
        // has number 4 and is compared with records[3].
        const QStringList cells = records[static_cast<int>(list.RowNumber(row)) - 1].split(u',');
        // Column 0 is the running number, which the file does not contain. List column n is
        // therefore field n - 1 of the line.
        ASSERT_EQ(cells.size(), list.columnCount() - 1);
        for (int column = 1; column < list.columnCount(); ++column)
            EXPECT_EQ(list.CellText(row, column), cells[column - 1]) << "row " << row << " column " << column;
    }
    // The newest record is at the top, so the first row carries the highest number.
    EXPECT_EQ(list.RowNumber(0), list.rowCount());
    // A failed poll is logged too and would pass the comparison above, so this makes sure that a
    // real value was read.
    EXPECT_NE(list.CellText(0, 2), QStringLiteral("Error"));

    // The other station was logged too; choosing it reads its log back.
    Choose(view.get(), kStationCombo, 1);
    // Choose only sets the combo box; LoadLogFile then rebuilds the list for the chosen station.
    // Index 1 is station 6, the second in the table.
    view->LoadLogFile();
    const QStringList qz3t = LogRecords(Work(QStringLiteral("tmp/tmp06.dat")));
    ASSERT_FALSE(qz3t.isEmpty());
    EXPECT_EQ(view->Station(), 6);
    EXPECT_EQ(list.columnCount(), 18);
    EXPECT_EQ(list.rowCount(), qz3t.size());
    EXPECT_EQ(list.RowNumber(0), qz3t.size());
    EXPECT_EQ(list.CellText(0, 1) + u',' + list.CellText(0, 2), qz3t.constLast().section(u',', 0, 1));
}

// A converter that refuses the connection at the start of logging stops
// nothing: no box waits for the user, the meters of the other links are
// logged, the refused link is named with its stations and the reason, and
// its meters are logged once it listens.
TEST_F(LogViews, ALinkThatRefusesAtTheStartIsNamedWhileTheOthersLogAndIsUsedOnceItListens)
{
    // The last argument decides which converter serves the meter: station 1 stays on the working
    // link, and station 2 goes through channel 2, the one redirected below.
    rig.AddMeter(1, Model::QZ6C, {}, 0);
    rig.AddMeter(2, Model::QZ6D, {}, 1);
    rig.UseGroupConverters(2);
    const quint16 refused = FreeLoopbackPort();
    ASSERT_NE(refused, 0);
    ChannelSettings settings = rig.app.m_channels[2]->Settings();
    settings.remotePort = refused;
    // Done before polling starts, so the very first attempt to open this link already meets the
    // refusal.
    rig.app.m_channels[2]->Configure(settings);
    StartPolling();
    auto view = OpenLogView();
    CheckDlgButton(view.get(), kSecondsRadio, true);
    view->OnCycleUnit(kSecondsRadio);
    CheckDlgButton(view.get(), kFirstPeriodRadio, true);  // 1 s
    // Stands ready before the start, so an unexpected box would be answered and counted instead of
    // blocking the test. A count of 0 afterwards proves that none came up.
    BoxAnswer none(IDOK);
    view->OnStartStop();
    ASSERT_TRUE(view->IsLogging());
    const auto logged = [this](const char* file) { return LogRecords(Work(QString::fromLatin1(file))); };
    // Waits on both logs because the station behind the refused link gets lines as well, marked
    // Error, and a cycle must not stall on it.
    ASSERT_TRUE(SpinUntil([&] { return logged("tmp/tmp01.dat").size() >= 2 && logged("tmp/tmp02.dat").size() >= 2; }));
    EXPECT_EQ(none.Count(), 0) << none.Text().toStdString();
    for (const QString& line : logged("tmp/tmp01.dat"))
        EXPECT_FALSE(line.contains(QStringLiteral("Error"))) << line.toStdString();
    for (const QString& line : logged("tmp/tmp02.dat"))
        EXPECT_TRUE(line.contains(QStringLiteral("Error"))) << line.toStdString();
    const QString notice = FailedLinksText(rig.app);
    EXPECT_TRUE(notice.contains(QStringLiteral("127.0.0.1:%1").arg(refused))) << notice.toStdString();
    // Only station 02 is behind it (the port's digits may hold "01" too).
    const std::vector<FailedLink> failed = FindFailedLinks(rig.app);
    ASSERT_EQ(failed.size(), 1u) << notice.toStdString();
    EXPECT_EQ(failed[0].stations, std::vector<int>{2}) << notice.toStdString();
    EXPECT_TRUE(notice.contains(StationRangesText(failed[0].stations))) << notice.toStdString();

    // The converter listens: a later cycle opens its link and logs its meter.
    ASSERT_EQ(rig.sim.listenTcp(refused, {2}), refused);
    // Only the last line is looked at, because the Error lines from before stay in the log.
    ASSERT_TRUE(SpinUntil([&] {
        const QStringList lines = logged("tmp/tmp02.dat");
        return !lines.isEmpty() && !lines.constLast().contains(QStringLiteral("Error"));
    }));
    EXPECT_TRUE(FailedLinksText(rig.app).isEmpty());
    view->OnStartStop();
}

// While the line is down the logging view reloads its station's log at
// every failed poll; the form the user types into keeps the keyboard and
// stays in front.
TEST_F(LogViews, AFailingLineLeavesTheKeyboardInTheFormBeingEdited)
{
    // One second and no retries make a poll fail quickly once the line is cut; each station then
    // needs a single timeout instead of several.
    rig.app.m_timeoutSec = 1;
    rig.app.m_retryMax = 0;
    rig.AddMeter(1, Model::QZ6C);
    rig.AddMeter(2, Model::QZ6D);
    rig.UseTcp();
    StartPolling();
    QMdiArea area;
    area.resize(kViewSize);
    // Both sub-windows pass to the QMdiArea, which deletes them when it leaves scope at the end of
    // the test, still ahead of TearDown.
    auto* logView = new CFrmLogView(Context());
    area.addSubWindow(logView)->show();
    auto* form = new QWidget;
    auto* edit = new QLineEdit(form);
    QMdiSubWindow* formWindow = area.addSubWindow(form);
    formWindow->show();
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    CheckDlgButton(logView, kSecondsRadio, true);
    logView->OnCycleUnit(kSecondsRadio);
    CheckDlgButton(logView, kFirstPeriodRadio, true);  // 1 s
    logView->OnStartStop();
    // A record for the second station shows that the line worked before it is cut, so the Error
    // records awaited later come from the cut.
    ASSERT_TRUE(SpinUntil([&] { return LogRecords(Work(QStringLiteral("tmp/tmp02.dat"))).size() >= 1; }));

    // The user leaves the seconds notice aside and types into the form.
    area.activateWindow();
    // The notice is a window of its own and may have become the active one. Without getting
    // activation back, the edit could not receive the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    area.setActiveSubWindow(formWindow);
    edit->setFocus();
    QCoreApplication::processEvents();
    // The text is typed in two parts, one before the failure and one after it. If a reload took
    // the focus in between, the final 5 would go elsewhere and the text would stay COM.
    QTest::keyClicks(edit, QStringLiteral("COM"));
    ASSERT_EQ(QApplication::focusWidget(), edit);
    rig.sim.closeEndpoints();
    // Looks at the newest record only, and both stations must show Error, so at least one failed
    // poll of each has been logged.
    const auto failed = [&](const char* name) {
        const QStringList records = LogRecords(Work(QLatin1String(name)));
        return !records.isEmpty() && records.constLast().contains(QStringLiteral("Error"));
    };
    ASSERT_TRUE(SpinUntil([&] { return failed("tmp/tmp01.dat") && failed("tmp/tmp02.dat"); }));
    QTest::keyClicks(edit, QStringLiteral("5"));
    // Gives reloads that are still queued time to run; checking the focus right away could pass
    // before the view had reacted.
    rig.Settle();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(area.activeSubWindow(), formWindow);
    EXPECT_EQ(edit->text(), QStringLiteral("COM5"));
    logView->OnStartStop();
}

// The view says that the log files cannot be written, and later that they
// can again, while logging goes on.
TEST_F(LogViews, SaysWhenTheLogFilesCannotBeWrittenAndWhenTheyCanAgain)
{
    // No polling thread runs in this test. Records are handed to the recorder directly, so the
    // failure and the recovery happen at known points.
    Register(5, StationType::QZ6D);
    auto view = OpenLogView();
    const auto stateText = [&] { return GetDlgItemText(view.get(), CLogRecorder::kLogFilesFailingString); };
    EXPECT_TRUE(stateText().isEmpty());
    // With a plain file called tmp in the way, the folder cannot be created. This works for root
    // as well, which a removed write permission would not stop.
    QFile blocker(Work(QStringLiteral("tmp")));  // the folder's name taken by a file
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Taking the snapshot and writing it happen under the same model lock, so the record describes
    // one consistent state.
    const auto record = [&] {
        const auto lock = rig.app.LockModel();
        return recorder->WriteRecord(TakeLogRecordSnapshot(rig.app, 5, 0, false));
    };
    EXPECT_FALSE(record().tempLog);
    const QString failing = LoadResString(CLogRecorder::kLogFilesFailingString);
    // The result of WriteRecord is there at once, but the text in the view follows through the
    // event loop and has to be waited for.
    EXPECT_TRUE(SpinUntil([&] { return stateText() == failing; }));
    Screenshot(*view, QStringLiteral("logging-view-log-files-failing.png"));
    ASSERT_TRUE(QFile::remove(Work(QStringLiteral("tmp"))));
    EXPECT_TRUE(record().tempLog);
    const QString back = LoadResString(CLogRecorder::kLogFilesBackString);
    EXPECT_TRUE(SpinUntil([&] { return stateText() == back; }));
    // Two lines, though only one record was made after the folder became usable: the line that
    // failed was kept and written along with the new one.
    EXPECT_EQ(LogRecords(Work(QStringLiteral("tmp/tmp05.dat"))).size(), 2);
}

// The view closes while the log files cannot take the lines that wait: the
// lines are kept, the user hears where they will be, they are written once
// the files can take them, and the next opening's save takes them once.
TEST_F(LogViews, ClosingWhileTheLogsCannotBeWrittenKeepsTheRecordsAndSaysWhere)
{
    Register(5, StationType::QZ6D);
    auto view = OpenLogView();
    QFile blocker(Work(QStringLiteral("tmp")));  // the folder's name taken by a file
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Holds the time of each record as the recorder reports it, to be compared with the saved
    // lines at the end.
    std::vector<std::int64_t> times;
    for (int i = 0; i < 2; ++i) {
        const auto lock = rig.app.LockModel();
        const CLogRecorder::RecordResult result = recorder->WriteRecord(TakeLogRecordSnapshot(rig.app, 5, 0, false));
        EXPECT_FALSE(result.tempLog);
        times.push_back(result.time);
    }
    {
        BoxAnswer yes(IDYES);
        // Yes agrees to clearing the temporary logs, yet the lines that could not be written must
        // survive that answer.
        EXPECT_TRUE(view->close());
        EXPECT_EQ(yes.Count(), 2);  // the question, then where the records wait
        EXPECT_TRUE(yes.Text().contains(QDir::toNativeSeparators(Work(QStringLiteral("tmp")))))
            << yes.Text().toStdString();
    }
    view.reset();
    // The view is gone by now, so the waiting lines belong to the recorder and not to the view.
    EXPECT_TRUE(recorder->LogFilesFailing());

    ASSERT_TRUE(QFile::remove(Work(QStringLiteral("tmp"))));
    // Nothing calls WriteRecord again here; the waiting lines have to reach the file by the
    // recorder's own retry.
    ASSERT_TRUE(SpinUntil([&] { return !recorder->LogFilesFailing(); }));
    // Opening normally empties the temporary logs. The lines kept from the previous session are
    // the exception and must still be there for the save.
    view = OpenLogView();
    saveTarget = Work(QStringLiteral("saved.csv"));
    view->OnSaveOne();
    QStringList expected;
    for (const std::int64_t time : times)
        expected << QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    QStringList saved;
    // The time takes the first 19 characters, as in "2024/05/01 10:00:00". Comparing whole lists
    // finds a lost line, a doubled one and a wrong order.
    for (const QString& record : LogRecords(saveTarget))
        saved << record.left(19);
    EXPECT_EQ(saved, expected);
}

// Covers both sets of temporary files: tmp, which the list and the manual saves use, and tmp_auto,
// which feeds auto-save. Each is filled again after opening, so that closing has something to ask
// about.
TEST_F(LogViews, OpeningEmptiesTheTemporaryLogsAndClosingAsksBeforeItClearsThem)
{
    Register(1, StationType::QZ6D);
    WriteFile(Work(QStringLiteral("tmp/tmp01.dat")), "'old\r\n");
    WriteFile(Work(QStringLiteral("tmp_auto/tmp01.dat")), "'old\r\n");
    auto view = OpenLogView();
    // The whole folder is removed, not just its files, so logs of stations no longer in the table
    // cannot remain.
    EXPECT_FALSE(QFileInfo::exists(Work(QStringLiteral("tmp"))));
    EXPECT_FALSE(QFileInfo::exists(Work(QStringLiteral("tmp_auto"))));
    EXPECT_TRUE(rig.registry.IsRegistered(ViewRole::Log));

    WriteFile(Work(QStringLiteral("tmp/tmp01.dat")), "'new\r\n");
    WriteFile(Work(QStringLiteral("tmp_auto/tmp01.dat")), "'new\r\n");
    {
        // With No, close() returns false and nothing may change: the logs stay and the view
        // remains registered, so logging can go on.
        BoxAnswer no(IDNO);
        EXPECT_FALSE(view->close());
        EXPECT_EQ(no.Count(), 1);
        EXPECT_TRUE(no.Text().contains(QStringLiteral("クリア")));
    }
    EXPECT_TRUE(QFileInfo::exists(Work(QStringLiteral("tmp/tmp01.dat"))));
    EXPECT_TRUE(rig.registry.IsRegistered(ViewRole::Log));
    {
        BoxAnswer yes(IDYES);
        EXPECT_TRUE(view->close());
    }
    EXPECT_FALSE(QFileInfo::exists(Work(QStringLiteral("tmp"))));
    EXPECT_FALSE(QFileInfo::exists(Work(QStringLiteral("tmp_auto"))));
    // The view is destroyed before the checks, so they cover what is left in the model and the
    // registry once it is gone.
    view.reset();
    const auto lock = rig.app.LockModel();
    EXPECT_FALSE(rig.app.m_logViewOpen);
    EXPECT_FALSE(rig.registry.IsRegistered(ViewRole::Log));
}

TEST_F(LogViews, StartTakesIntervalCurrencyAndAutoSaveFromTheControls)
{
    rig.AddMeter(2, Model::QZ6D);
    rig.UseTcp();
    // Each row gives the controls and the interval in seconds they should produce. Radio 1848 is
    // the third choice, which gives 600 with minutes and 10 with seconds; 1846 with minutes gives
    // 60.
    const struct {
        int unitRadio;
        int periodRadio;
        int currency;
        int saveRadio;
        int interval;
    } cases[] = {
        {kMinutesRadio, 1848, CurrencyIndex::Euro, 2131, 600},
        {kSecondsRadio, 1848, CurrencyIndex::CO2, 2128, 10},
        {kMinutesRadio, 1846, CurrencyIndex::JPY, 2133, 60},
    };
    // One view runs through all the cases, so each stop must also leave the controls ready for the
    // next start.
    auto view = OpenLogView();
    for (const auto& c : cases) {
        CheckDlgButton(view.get(), c.unitRadio, true);
        view->OnCycleUnit(c.unitRadio);
        CheckDlgButton(view.get(), c.periodRadio, true);
        Choose(view.get(), kCurrencyCombo, c.currency);
        CheckDlgButton(view.get(), kAutoSaveBox, true);
        CheckDlgButton(view.get(), c.saveRadio, true);
        view->OnStartStop();
        ASSERT_TRUE(view->IsLogging());
        EXPECT_EQ(GetDlgItemText(view.get(), kStartStopButton), QStringLiteral("停止"));
        // The controls are locked while logging runs, so the settings copied to the model at the
        // start cannot drift away from what is shown.
        EXPECT_FALSE(GetDlgItem(view.get(), kSecondsRadio)->isEnabled());
        {
            const auto lock = rig.app.LockModel();
            EXPECT_TRUE(rig.app.m_logging);
            // Station 2 is the only one registered, so it is selected without the test choosing
            // it.
            EXPECT_EQ(rig.app.m_logStation, 2);
            EXPECT_EQ(rig.app.m_logInterval, c.interval);
            EXPECT_EQ(rig.app.m_logCurrency, c.currency);
            EXPECT_TRUE(rig.app.m_autoSave);
            EXPECT_EQ(rig.app.m_autoSavePeriod, c.saveRadio - kFirstSaveRadio);
            EXPECT_EQ(rig.app.m_vsLog.exec, 1);
        }
        EXPECT_EQ(view->IsMinuteUnit(), c.unitRadio == kMinutesRadio);
        // Stopping with auto-save moves the twins to CSV files at once.
        WriteFile(Work(QStringLiteral("tmp_auto/tmp02.dat")), "'twin\r\n");
        view->OnStartStop();
        EXPECT_FALSE(view->IsLogging());
        EXPECT_FALSE(QFileInfo::exists(Work(QStringLiteral("tmp_auto/tmp02.dat"))));
        const auto lock = rig.app.LockModel();
        EXPECT_FALSE(rig.app.m_logging);
        EXPECT_EQ(rig.app.m_vsLog.exec, 0);
    }
    // One file for each pass of the loop. Fewer would mean that a stop wrote over the CSV of an
    // earlier one, even though the stops follow each other closely.
    EXPECT_EQ(QDir(Work(QStringLiteral("log"))).entryList(QDir::Files).size(), std::size(cases));
    // Nothing polls any more: the link is closed again.
    EXPECT_FALSE(rig.app.m_channels[0]->IsOpen());
}

// Follows a single notice through its life: choosing seconds creates it, choosing seconds again
// keeps the same one, and choosing minutes removes it.
TEST_F(LogViews, SecondsShowTheNoticeOnceAndMinutesCloseIt)
{
    Register(1, StationType::QZ6C);
    auto view = OpenLogView();
    EXPECT_EQ(view->Notice(), nullptr);  // a fresh view starts with minutes
    view->OnCycleUnit(kSecondsRadio);
    ASSERT_NE(view->Notice(), nullptr);
    // Kept to compare identities: an equal pointer after the second click means that the notice
    // was reused and not closed and shown anew.
    const CAsyncMsgBox* first = view->Notice();
    EXPECT_TRUE(first->IsShown());
    EXPECT_TRUE(first->Text().contains(QStringLiteral("収集周期")));
    view->OnCycleUnit(kSecondsRadio);
    EXPECT_EQ(view->Notice(), first);
    // The period captions change with the unit. The third radio reads 10 seconds here and 10
    // minutes after the switch back.
    EXPECT_EQ(GetDlgItemText(view.get(), kFirstPeriodRadio + 2), QStringLiteral("10秒"));
    view->OnCycleUnit(kMinutesRadio);
    EXPECT_EQ(view->Notice(), nullptr);
    EXPECT_EQ(GetDlgItemText(view.get(), kFirstPeriodRadio + 2), QStringLiteral("10分"));
}

TEST_F(LogViews, StartWithoutAStationSaysSoAndDoesNotStart)
{
    auto view = OpenLogView();
    // Has to exist before the start is pressed, because the box waits for an answer inside that
    // call.
    BoxAnswer ok(IDOK);
    view->OnStartStop();
    EXPECT_EQ(ok.Count(), 1);
    EXPECT_TRUE(ok.Text().contains(QStringLiteral("局番が登録されていません")));
    EXPECT_FALSE(view->IsLogging());
    EXPECT_EQ(GetDlgItemText(view.get(), kStartStopButton), QStringLiteral("開始"));
}

TEST_F(LogViews, SavingTheShownStationCopiesItsLogOrSaysWhyItCouldNot)
{
    Register(5, StationType::QZ6D);
    auto view = OpenLogView();
    // One header line and one record. The copy is compared byte for byte, so the save must neither
    // drop the header nor convert the text.
    const QByteArray log = "'局番:5\r\n2024/05/01 10:00:00,1\r\n";
    WriteFile(Work(QStringLiteral("tmp/tmp05.dat")), log);

    saveTarget = Work(QStringLiteral("copy.csv"));
    view->OnSaveOne();
    // The suggested name has the bare station number, NO5, while the temporary log pads it to two
    // digits, tmp05.
    EXPECT_EQ(QFileInfo(suggestedPath).fileName(), QStringLiteral("NO5.csv"));
    EXPECT_EQ(ReadFile(saveTarget), log);

    // A folder that is not there fails for anybody, root included.
    saveTarget = Work(QStringLiteral("gone/copy.csv"));
    BoxAnswer ok(IDOK);
    view->OnSaveOne();
    EXPECT_EQ(ok.Count(), 1);
    EXPECT_TRUE(ok.Text().contains(QStringLiteral("保存できませんでした")));
    EXPECT_TRUE(ok.Text().contains(QStringLiteral("gone")));
    EXPECT_FALSE(QFileInfo::exists(saveTarget));
}

// --- The save dialog ----------------------------------------------------------------------------------

class SaveDialog : public LogViews
{
protected:
    void SetUp() override
    {
        // The base part comes first because it sets the work folder and the recorder that the
        // lines below and the dialogs rely on.
        LogViews::SetUp();
        Register(5, StationType::QZ6C, 1);
        Register(7, StationType::QZ5P, 1);
        Register(9, StationType::QZ6D, 2);
        // Three awkward group names: one with blanks around it, one that would climb out of the
        // folder if used as a path, and one of blanks only.
        rig.app.m_groups[1].name = QStringLiteral("  East ");
        rig.app.m_groups[2].name = QStringLiteral("../up");
        rig.app.m_groups[4].name = QStringLiteral("   ");
        WriteFile(Work(QStringLiteral("tmp/tmp05.dat")), "five\r\n");
        // A QZ5P has three logs, told apart by a mark in brackets. Each gets its own content, so a
        // mix-up between the copies would show.
        for (const char* unit : {"M", "1", "3"})
            WriteFile(Work(QStringLiteral("tmp/tmp07(%1).dat").arg(QLatin1String(unit))), QByteArray("seven ") + unit);
        WriteFile(Work(QStringLiteral("tmp/tmp09.dat")), "nine\r\n");
    }

    std::unique_ptr<CSaveOptionDlg> Open(int mode)
    {
        auto dialog = std::make_unique<CSaveOptionDlg>(Context());
        // The mode is set between construction and show(), so it is already known when the dialog
        // appears.
        dialog->m_nMode = mode;
        dialog->show();
        return dialog;
    }
    // Finds a row by the text of its number column, which is padded to two digits: station 7 is
    // "07". Returns -1 if the number is not listed.
    static int RowOf(CSaveOptionDlg& dialog, const QString& number)
    {
        for (int row = 0; row < dialog.List()->rowCount(); ++row)
            if (dialog.List()->item(row, 1)->text() == number)
                return row;
        return -1;
    }
    static void Tick(CSaveOptionDlg& dialog, int row, bool ticked)
    {
        dialog.List()->item(row, 0)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    // Sorted by name so that it can be compared with a fixed list. A folder that does not exist
    // gives an empty list, which the tests also use to show that nothing was written.
    QStringList LogFolderFiles(const QString& sub = {}) const
    {
        return QDir(Work(QStringLiteral("log/") + sub)).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(SaveDialog, AllStationsCopiesEveryLogWithQZ5PUnitMarks)
{
    auto dialog = Open(CSaveOptionDlg::AllStations);
    // Three rows for three stations, but five files below: the QZ5P is listed once and copied once
    // for each of its units.
    ASSERT_EQ(dialog->List()->rowCount(), 3);
    EXPECT_EQ(dialog->List()->item(0, 2)->text(), QStringLiteral("Meter 5"));
    EXPECT_EQ(dialog->List()->item(1, 3)->text(), QStringLiteral("NO7.csv"));
    EXPECT_EQ(dialog->Folder(), Work(QStringLiteral("log")));
    dialog->OnBnClickedOk();
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(LogFolderFiles(), (QStringList{"NO5.csv", "NO7(1).csv", "NO7(3).csv", "NO7(M).csv", "NO9.csv"}));
    EXPECT_EQ(ReadFile(Work(QStringLiteral("log/NO7(3).csv"))), QByteArray("seven 3"));
    EXPECT_EQ(ReadFile(Work(QStringLiteral("log/NO5.csv"))), QByteArray("five\r\n"));
}

TEST_F(SaveDialog, EditedNamesAreUsedAndNamesThatLeaveTheFolderAreRefused)
{
    auto dialog = Open(CSaveOptionDlg::SelectedStations);
    const int qz5p = RowOf(*dialog, QStringLiteral("07"));
    // In this mode a station is copied only if it is ticked, and the rows start without a tick.
    EXPECT_EQ(dialog->List()->item(qz5p, 0)->checkState(), Qt::Unchecked);
    Tick(*dialog, qz5p, true);

    // The comment is not edited in place; the file name is, wholly selected.
    dialog->OnListClick(qz5p, 2);
    EXPECT_FALSE(dialog->CellEditor()->isVisible());
    dialog->OnListClick(qz5p, 3);
    ASSERT_TRUE(dialog->CellEditor()->isVisible());
    EXPECT_EQ(dialog->CellEditor()->selectedText(), QStringLiteral("NO7.csv"));

    // One name that climbs to the parent folder, the parent itself, one with a sub-folder and one
    // with a colon. Each must bring exactly one box that quotes it, and leave the dialog open.
    for (const char* refused : {"../evil.csv", "..", "sub/evil.csv", "e:vil.csv"}) {
        dialog->CellEditor()->setText(QString::fromUtf8(refused));
        // Created anew in each round, so its count starts at 0 for every name.
        BoxAnswer ok(IDOK);
        dialog->OnBnClickedOk();
        EXPECT_EQ(ok.Count(), 1) << refused;
        EXPECT_TRUE(ok.Text().contains(QString::fromUtf8(refused))) << refused;
        EXPECT_TRUE(dialog->isVisible()) << refused;
        // Opens the cell editor again for the next name; after the last round it stays open for
        // the valid name that follows.
        dialog->OnListClick(qz5p, 3);
    }
    // This is where "../evil.csv" would have landed, since the target folder is log inside the
    // work folder.
    EXPECT_FALSE(QFileInfo::exists(Work(QStringLiteral("evil.csv"))));
    EXPECT_TRUE(LogFolderFiles().isEmpty());

    // A name with the ending twice: each .csv gives way to the unit mark and the ending is put
    // back once, so unit 3 becomes a(3)(3).csv.
    dialog->CellEditor()->setText(QStringLiteral("a.csv.csv"));
    dialog->OnBnClickedOk();
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(LogFolderFiles(), (QStringList{"a(1)(1).csv", "a(3)(3).csv", "a(M)(M).csv"}));
}

TEST_F(SaveDialog, GroupsGoIntoSubFoldersNamedAfterTheirCleanedNames)
{
    auto dialog = Open(CSaveOptionDlg::Groups);
    // Names are trimmed in the group table; a blank one is not listed.
    ASSERT_EQ(dialog->List()->rowCount(), 2);
    // The dialog changes the shared group table itself, not merely its own display.
    EXPECT_EQ(rig.app.m_groups[1].name, QStringLiteral("East"));
    // Groups are numbered from 1 on screen and from 0 in the table, so index 1 appears as 02.
    EXPECT_EQ(dialog->List()->item(0, 1)->text(), QStringLiteral("02"));
    EXPECT_EQ(dialog->List()->item(0, 3)->text(), QStringLiteral("NO*.csv"));
    Tick(*dialog, 0, true);
    Tick(*dialog, 1, true);
    CheckDlgButton(dialog.get(), kSubFolderBox, true);
    dialog->OnBnClickedOk();
    EXPECT_EQ(dialog->result(), IDOK);
    // The sub-folder holds the logs of the group's own stations, 5 and 7, the latter with its
    // three units.
    EXPECT_EQ(LogFolderFiles(QStringLiteral("East")), (QStringList{"NO5.csv", "NO7(1).csv", "NO7(3).csv", "NO7(M).csv"}));
    // "../up" stays inside the chosen folder.
    EXPECT_EQ(LogFolderFiles(QStringLiteral(".._up")), QStringList{"NO9.csv"});
    // Had the group name been used as a path, log/../up would have made this folder.
    EXPECT_FALSE(QFileInfo::exists(Work(QStringLiteral("up"))));
}

TEST_F(SaveDialog, CopiesThatFailAreListedAndTheDialogCloses)
{
    // A chosen folder that does not exist is not created, as the last check confirms, so each copy
    // fails.
    chosenFolder = Work(QStringLiteral("gone"));
    auto dialog = Open(CSaveOptionDlg::AllStations);
    dialog->OnBrowse();
    EXPECT_EQ(dialog->Folder(), chosenFolder);
    BoxAnswer ok(IDOK);
    dialog->OnBnClickedOk();
    // Five copies fail but only one box appears, which collects the names.
    EXPECT_EQ(ok.Count(), 1);
    EXPECT_TRUE(ok.Text().contains(QStringLiteral("保存できませんでした")));
    EXPECT_TRUE(ok.Text().contains(QStringLiteral("NO7(M).csv")));
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_FALSE(QFileInfo::exists(chosenFolder));
}

TEST_F(SaveDialog, FolderOnlyModeStoresTheShownFolderOnOkOnly)
{
    {
        auto dialog = Open(CSaveOptionDlg::FolderOnly);
        EXPECT_FALSE(dialog->List()->isVisible());
        EXPECT_EQ(dialog->Folder(), Work(QStringLiteral("log")));
        dialog->EndDialog(IDCANCEL);
        // Cancel leaves the stored folder empty, so the next dialog starts from the default log
        // folder again.
        EXPECT_TRUE(rig.app.m_saveFolder.isEmpty());
    }
    auto dialog = Open(CSaveOptionDlg::FolderOnly);
    dialog->OnBnClickedOk();
    EXPECT_EQ(rig.app.m_saveFolder, Work(QStringLiteral("log")));
    // Set before the third dialog opens, but used only when Browse is pressed; until then the
    // stored folder is shown.
    chosenFolder = Work(QStringLiteral("csv"));
    auto again = Open(CSaveOptionDlg::FolderOnly);
    EXPECT_EQ(again->Folder(), Work(QStringLiteral("log")));
    again->OnBrowse();
    again->OnBnClickedOk();
    EXPECT_EQ(rig.app.m_saveFolder, chosenFolder);
}

// --- The device-log read-out -----------------------------------------------------------------------

// The row the meter's memory holds for record n, read from its registers.
QString MemoryRow(const metersim::MeterSimulator& sim, int station, int record)
{
    // Records are numbered from 1 and take 20 registers each: record 1 starts at 20000, record 2
    // at 20020 and record 2160 at 63180.
    const int first = 19980 + 20 * record;
    const auto word = [&](int k) { return static_cast<unsigned>(*sim.readRegister(station, first + k)); };
    // The low word comes first: registers 1 and 2 in that order give 1 + 2 * 65536 = 131073.
    const auto dword = [&](int k) { return word(k) | (word(k + 1) << 16); };
    // Each byte holds two decimal digits, so printing it in hexadecimal gives the number as read:
    // 0x24 becomes "24" and 0x05 becomes "05".
    const auto bcd = [](unsigned byte) { return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')); };
    // Three words hold the six parts of the time, the high byte first: a first word of 0x2405
    // starts the text with "24/05".
    const QString time = bcd(word(0) >> 8) + u'/' + bcd(word(0) & 0xff) + u'/' + bcd(word(1) >> 8) + u' '
                         + bcd(word(1) & 0xff) + u':' + bcd(word(2) >> 8) + u':' + bcd(word(2) & 0xff);
    // The cells follow the column order of the CSV and not the register order: words 15 to 17 come
    // before the double words at 9, 11 and 13. Scales differ as well, so a raw 150 is "1.50" in
    // the first group and "15.0" in the two after it.
    QStringList cells{time};
    for (int k : {3, 5, 7})
        cells << QString::number(dword(k) / 100.0, 'f', 2);
    for (int k : {15, 16, 17})
        cells << QString::number(word(k) / 10.0, 'f', 1);
    for (int k : {9, 11, 13})
        cells << QString::number(dword(k) / 10.0, 'f', 1);
    cells << QString::number(dword(18));
    return cells.join(u',');
}

TEST_F(LogViews, AFullReadoutListsAndSavesTheMetersWholeLogMemory)
{
    AddQZ2E(5, 2160);
    rig.UseTcp();
    StartPolling();
    auto view = OpenReadoutView();
    // Save stays disabled until there is something to save; a stopped or broken read-out enables
    // it too, as the later tests show.
    EXPECT_FALSE(GetDlgItem(view.get(), kReadoutSave)->isEnabled());
    view->OnStartReadout();
    ASSERT_TRUE(view->IsReading());
    EXPECT_FALSE(GetDlgItem(view.get(), kReadoutStart)->isEnabled());
    // Thousands of exchanges do not fit the usual waiting time, hence the explicit limit of 240
    // seconds here and below.
    ASSERT_TRUE(SpinUntil([&] { return view->Records().rowCount() >= 500; }, std::chrono::seconds(240)));
    Screenshot(*view, QStringLiteral("readout-view-reading.png"));
    ASSERT_TRUE(SpinUntil([&] { return !view->IsReading(); }, std::chrono::seconds(240)));
    EXPECT_EQ(view->Records().rowCount(), 2160);
    EXPECT_EQ(view->Progress()->value(), 2160);
    EXPECT_TRUE(GetDlgItem(view.get(), kReadoutSave)->isEnabled());
    // Exactly one request for each record, so no block was asked for twice and none was skipped.
    EXPECT_EQ(rig.FrameCount(5, "RDD"), 2160);
    Screenshot(*view, QStringLiteral("readout-view-done.png"));

    saveTarget = Work(QStringLiteral("unitlog/all.csv"));
    view->OnSaveCsv();
    EXPECT_TRUE(QFileInfo(suggestedPath).fileName().startsWith(QStringLiteral("UnitlogNo05_")));
    EXPECT_EQ(QFileInfo(suggestedPath).absolutePath(), Work(QStringLiteral("unitlog")));
    const QStringList lines =
        DecodeCodePage(ReadFile(saveTarget), kCodePageJapanese).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The header line and 2160 records. With the header at index 0, record n is found at lines[n].
    ASSERT_EQ(lines.size(), 2161);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("No.,日時,")));
    for (int record = 1; record <= 2160; ++record) {
        // The number is right-aligned to four characters, so record 1 starts with three blanks.
        // The rest is worked out from the simulator's registers, independently of the view's own
        // decoding.
        const QString expected = QStringLiteral("%1,").arg(record, 4) + MemoryRow(rig.sim, 5, record);
        ASSERT_EQ(lines[record], expected) << "record " << record;
    }
    const auto lock = rig.app.LockModel();
    EXPECT_FALSE(rig.app.m_readoutBusy);
}

TEST_F(LogViews, EmptySlotsOfTheMemoryAreAskedForButNotListed)
{
    // Only 100 of the 2160 slots are filled; the read-out still walks through the whole memory, as
    // the frame count below shows.
    AddQZ2E(5, 100);
    rig.UseTcp();
    StartPolling();
    auto view = OpenReadoutView();
    view->OnStartReadout();
    ASSERT_TRUE(SpinUntil([&] { return !view->IsReading(); }, std::chrono::seconds(240)));
    EXPECT_EQ(rig.FrameCount(5, "RDD"), 2160);
    ASSERT_EQ(view->Records().rowCount(), 100);
    EXPECT_EQ(view->Records().CellText(99, 0), QStringLiteral(" 100"));
    // Sorted by time, then back by number.
    CheckDlgButton(view.get(), 1908, true);
    view->OnSortChange();
    // The times are compared as text. This matches their order in time because each part has a
    // fixed width and the largest unit comes first.
    for (int row = 1; row < 100; ++row)
        EXPECT_LE(view->Records().CellText(row - 1, 1), view->Records().CellText(row, 1));
    CheckDlgButton(view.get(), 1907, true);
    view->OnSortChange();
    EXPECT_EQ(view->Records().CellText(0, 0), QStringLiteral("   1"));
}

TEST_F(LogViews, StopInTheMiddleLetsAtMostTheBlockInFlightArrive)
{
    AddQZ2E(5, 2160);
    rig.UseTcp();
    StartPolling();
    auto view = OpenReadoutView();
    view->OnStartReadout();
    ASSERT_TRUE(SpinUntil([&] { return view->Records().rowCount() >= 10; }));
    view->OnStopReadout();
    // Taken right after the stop, before the event loop runs again, so a block that arrives later
    // counts as an addition to it.
    const int stoppedAt = view->Records().rowCount();
    EXPECT_FALSE(view->IsReading());
    EXPECT_TRUE(GetDlgItem(view.get(), kReadoutStart)->isEnabled());
    EXPECT_TRUE(GetDlgItem(view.get(), kReadoutSave)->isEnabled());
    // A request already sent cannot be called back. Its answer is awaited first, otherwise the row
    // count could be checked too early.
    ASSERT_TRUE(SpinUntil([&] { return !DeviceLogBlockInFlight(); }));
    for (int settle = 0; settle < 5; ++settle)
        rig.Settle();
    // One more row is allowed for that block; two would mean that the stop failed to hold back
    // further requests.
    EXPECT_LE(view->Records().rowCount(), stoppedAt + 1);
    const auto lock = rig.app.LockModel();
    EXPECT_FALSE(rig.app.m_readoutBusy);
}

TEST_F(LogViews, AMeterThatStopsAnsweringEndsTheReadoutKeepingItsRecords)
{
    AddQZ2E(5, 2160);
    rig.UseTcp();
    // Short limits keep the test quick: the silent meter is given up after the first try and one
    // retry.
    rig.app.m_timeoutSec = 1;
    rig.app.m_retryMax = 1;
    // The first ten read commands are answered and every later one is met with silence. The fault
    // has no end, because otherwise the retry would succeed and the read-out would go on.
    metersim::Fault silence(metersim::FaultKind::Silence);
    silence.command = "RD";
    silence.skip = 10;
    silence.count = metersim::kForever;
    rig.sim.addFault(5, silence);
    StartPolling();
    auto view = OpenReadoutView();
    BoxAnswer ok(IDOK);
    view->OnStartReadout();
    // The box comes from the event loop and not from a call made here, so the answer object has to
    // be in place before the read-out starts.
    ASSERT_TRUE(SpinUntil([&] { return ok.Count() == 1; }));
    EXPECT_FALSE(view->IsReading());
    // Ten answered requests, ten records: those read before the failure stay listed and can still
    // be saved.
    EXPECT_EQ(view->Records().rowCount(), 10);
    EXPECT_TRUE(ok.Text().contains(QStringLiteral("局番05")));
    EXPECT_TRUE(ok.Text().contains(QStringLiteral("10")));
    EXPECT_TRUE(GetDlgItem(view.get(), kReadoutSave)->isEnabled());
    const auto lock = rig.app.LockModel();
    EXPECT_FALSE(rig.app.m_readoutBusy);
}

TEST_F(LogViews, ClosingTheViewDuringAReadoutEndsItSoTheLinksCanClose)
{
    AddQZ2E(5, 2160);
    rig.UseTcp();
    StartPolling();
    auto view = OpenReadoutView();
    view->OnStartReadout();
    ASSERT_TRUE(SpinUntil([&] { return view->Records().rowCount() >= 3; }));
    // Destroys the view without pressing Stop first, so ending the read-out falls to the view
    // itself.
    view.reset();
    {
        const auto lock = rig.app.LockModel();
        EXPECT_FALSE(rig.app.m_readoutBusy);
        // With the queue empty, the polling thread, which is still running, finds no further block
        // to request for a view that is gone.
        EXPECT_TRUE(rig.app.m_deviceLogQueue.IsEmpty());
    }
    // The point of the test: a read-out left marked as busy could keep the link in use, so the
    // channel must really be closed after this call.
    StopCommunication(rig.app);
    EXPECT_FALSE(rig.app.m_channels[0]->IsOpen());
}

TEST_F(LogViews, ReadoutWithoutAQZ2EOrToAFolderThatIsGoneSaysSo)
{
    // A registered station of another type, so the table is not empty; the read-out view must
    // leave it out and show no station at all.
    rig.AddMeter(1, Model::QZ6C);
    auto view = OpenReadoutView();
    EXPECT_EQ(GetDlgItemText(view.get(), kStationCombo), QString());
    {
        BoxAnswer ok(IDOK);
        view->OnStartReadout();
        EXPECT_EQ(ok.Count(), 1);
        EXPECT_TRUE(ok.Text().contains(QStringLiteral("局番が登録されていません")));
    }
    saveTarget = Work(QStringLiteral("gone/x.csv"));
    BoxAnswer ok(IDOK);
    // Called directly and with no records read, which is enough here: the target folder is
    // missing, so the save must report the failure and leave no file behind.
    view->OnSaveCsv();
    EXPECT_EQ(ok.Count(), 1);
    EXPECT_TRUE(ok.Text().contains(QStringLiteral("保存できませんでした")));
    EXPECT_FALSE(QFileInfo::exists(saveTarget));
}

} // namespace
