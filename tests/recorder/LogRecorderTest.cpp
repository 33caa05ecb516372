#include "RecorderFixture.h"

#include "comm/CViewRegistry.h"
#include "comm/IEngineView.h"
#include "platform/CResources.h"
#include "recorder/LogCopies.h"
#include "recorder/LogPacing.h"

#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr auto kQZ6DHeader = "'局番:5\r\n'データ収集周期:10秒\r\n'表示通貨:JPY\r\n'測定日時,積算電力量[kWh],電流[A],電圧[V],電気料金\r\n";

class LogRecorder : public RecorderFixture
{
protected:
    void SetUp() override
    {
        RecorderFixture::SetUp();
        AddMeter(5, StationType::QZ6D);
    }

    int DailyRows(int n) const
    {
        return Query(QStringLiteral("SELECT COUNT(*) FROM Daily%1").arg(n)).value(0).toInt();
    }
};

// Blocks a folder for everyone, root included: its name is taken by a file.
void BlockFolder(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// A file size limit for this process while it lives; a write beyond it
// fails instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

class NoView : public IEngineView
{
public:
    void OnEngineMessage(unsigned, quintptr) override {}
};

// Station 5 logged by a recorder of its own while a logging view is
// registered, a second further at each record, on a clock the worker may
// read while the test moves it; the stamps of the records made, in order.
struct StationFiveLogging {
    StationFiveLogging(COrdovaApp& application, std::int64_t start)
        : app(application), seconds(start), recorder(app, &registry, Timing())
    {
        registry.Register(ViewRole::Log, &view);
    }
    RecorderTiming Timing()
    {
        return {[this] { return std::chrono::system_clock::time_point(std::chrono::seconds(seconds.load())); },
                [](std::chrono::milliseconds) {}};
    }
    void Record()
    {
        ++seconds;
        stamps.push_back(QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
        const auto lock = app.LockModel();
        recorder.WriteLogRecord(TakeLogRecordSnapshot(app, 5, 0, false));
    }

    COrdovaApp& app;
    CViewRegistry registry;
    NoView view;
    std::atomic<std::int64_t> seconds;
    std::vector<QString> stamps;
    CLogRecorder recorder;  // last: it goes first
};

} // namespace

TEST_F(LogRecorder, FirstRecordWritesHeaderAndLineToBothFilesLaterRecordsAppendALine)
{
    Station(5).current[0] = 10.3;
    const CLogRecorder::RecordResult first = Record(5);
    EXPECT_TRUE(first.taken && first.rows && first.tempLog && first.twin);
    EXPECT_EQ(first.time, m_clock.Seconds());
    m_clock.Advance(10s);
    Station(5).activeEnergy = 101.5;
    ASSERT_TRUE(Record(5).tempLog);

    const QString expected = QString::fromUtf8(kQZ6DHeader)
                             + QStringLiteral("2024/05/01 10:15:30,100.25,10.3,0,200.50\r\n"
                                              "2024/05/01 10:15:40,101.50,10.3,0,203.00\r\n");
    EXPECT_EQ(LogText(QStringLiteral("tmp/tmp05.dat")), expected);
    EXPECT_EQ(Read(WorkFile(QStringLiteral("tmp_auto/tmp05.dat"))), Read(WorkFile(QStringLiteral("tmp/tmp05.dat"))));
    // The newest record's time for the logging view.
    EXPECT_EQ(Station(5).lastRecordTime, m_clock.Seconds());
    EXPECT_EQ(DailyRows(5), 2);
}

TEST_F(LogRecorder, FailedPollWritesErrorCellsAndNoRows)
{
    Record(5);
    m_clock.Advance(10s);
    const CLogRecorder::RecordResult failed = Record(5, 0, true);
    EXPECT_TRUE(failed.tempLog && failed.twin);
    EXPECT_FALSE(failed.rows);
    EXPECT_EQ(LogLines(QStringLiteral("tmp/tmp05.dat")).constLast(),
              QStringLiteral("2024/05/01 10:15:40,Error,Error,Error,Error"));
    EXPECT_EQ(DailyRows(5), 1);
    EXPECT_EQ(NextId(5), 2);
    // Not a database failure.
    EXPECT_FALSE(m_recorder->DatabaseFailing());
}

TEST_F(LogRecorder, WithoutALoggingViewNothingIsWrittenNotEvenThePacingTime)
{
    CViewRegistry registry;
    auto recorder = std::make_unique<CLogRecorder>(*m_app, &registry, m_clock.Timing());
    LogRecordSnapshot snapshot = TakeLogRecordSnapshot(*m_app, 5, 0, false);
    EXPECT_FALSE(recorder->WriteRecord(snapshot).taken);
    EXPECT_TRUE(Station(5).lastRecordSystemTime.IsZero());
    EXPECT_FALSE(QFileInfo::exists(WorkFile(QStringLiteral("tmp"))));

    NoView view;
    registry.Register(ViewRole::Log, &view);
    EXPECT_TRUE(recorder->WriteRecord(snapshot).tempLog);
    registry.Unregister(ViewRole::Log, &view);
}

TEST_F(LogRecorder, TwinMovedAwayStartsAgainWithItsHeaderWhileTheTemporaryLogGoesOn)
{
    Record(5);
    ASSERT_TRUE(QFile::remove(WorkFile(QStringLiteral("tmp_auto/tmp05.dat"))));
    // An empty file left by whatever took the twin gets the header too: the
    // header follows the file's size, not whether the name existed.
    QFile empty(WorkFile(QStringLiteral("tmp_auto/tmp05.dat")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    m_clock.Advance(10s);
    Record(5);
    EXPECT_EQ(LogLines(QStringLiteral("tmp/tmp05.dat")).size(), 6);
    const QStringList twin = LogLines(QStringLiteral("tmp_auto/tmp05.dat"));
    ASSERT_EQ(twin.size(), 5);
    EXPECT_EQ(twin[0], QStringLiteral("'局番:5"));
    EXPECT_EQ(twin[4], QStringLiteral("2024/05/01 10:15:40,100.25,0,0,200.50"));
}

TEST(LogPacing, ARecordThatWouldShareItsUnitsSecondTakesTheNextOne)
{
    struct Case {
        std::int64_t last, now, expected;
        const char* what;
    };
    const Case cases[] = {
        {0, 100, 100, "the unit's first record"},
        {99, 100, 100, "the previous record a second before"},
        {100, 100, 101, "the previous record in the same second"},
        {101, 100, 102, "the previous record already took the next second"},
        {160, 100, 100, "the clock was set back: followed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextRecordSecond(c.last, c.now), c.expected) << c.what;
}

TEST_F(LogRecorder, RecordsOfOneUnitGetSecondsOfTheirOwnAndOtherUnitsDoNotWaitForThem)
{
    StationRecord& qz5p = AddMeter(7, StationType::QZ5P);
    qz5p.unitKind = {'B', 'B', 'B', 'B', 'B', 'B', 'B', 'B'};
    qz5p.highestUnit = 1;
    const std::int64_t start = m_clock.Seconds();
    m_clock.Advance(100ms);
    std::vector<std::int64_t> times;
    for (const auto step : {0ms, 300ms, 300ms}) {
        m_clock.Advance(step);
        times.push_back(Record(7, 0).time);
    }
    // The third is two seconds ahead: it is written only once it is one.
    EXPECT_EQ(times, (std::vector<std::int64_t>{start, start + 1, start + 2}));
    EXPECT_GE(m_clock.Seconds(), start + 1);
    // The other unit and another station have files and tables of their own.
    EXPECT_EQ(Record(7, 1).time, m_clock.Seconds());
    EXPECT_EQ(Record(5).time, m_clock.Seconds());
    QStringList stamps;
    for (const QString& line : LogLines(QStringLiteral("tmp/tmp07(M).dat")).mid(4))
        stamps << line.left(19);
    EXPECT_EQ(stamps, (QStringList{"2024/05/01 10:15:30", "2024/05/01 10:15:31", "2024/05/01 10:15:32"}));
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(DISTINCT MeasTime) FROM Daily7")), QStringList{"3"});
}

// The clock is set back an hour while a record waits for its second: the
// record is written at once, not held (with every record queued behind it)
// until the clock has caught up.
TEST_F(LogRecorder, ARecordWaitingForItsSecondIsWrittenAtOnceWhenTheClockIsSetBack)
{
    std::chrono::system_clock::time_point now(std::chrono::seconds(m_clock.Seconds()));
    int sleeps = 0;
    const RecorderTiming timing{[&now] { return now; },
                                [&now, &sleeps](std::chrono::milliseconds) {
                                    if (++sleeps == 1)
                                        now -= 1h;
                                    else if (sleeps > 100)
                                        now += 2h;  // releases a recorder that would wait for the hour
                                }};
    CLogRecorder recorder(*m_app, nullptr, timing);
    ASSERT_TRUE(recorder.OpenLogDatabase());
    const std::int64_t start = m_clock.Seconds();
    std::vector<std::int64_t> times;
    for (int i = 0; i < 3; ++i) {
        LogRecordSnapshot snapshot;
        {
            const auto lock = m_app->LockModel();
            snapshot = TakeLogRecordSnapshot(*m_app, 5, 0, false);
        }
        times.push_back(recorder.WriteRecord(snapshot).time);
    }
    EXPECT_EQ(times, (std::vector<std::int64_t>{start, start + 1, start + 2}));
    EXPECT_EQ(sleeps, 1);
    EXPECT_EQ(LogLines(QStringLiteral("tmp/tmp05.dat")).size(), 4 + 3);
}

TEST(LogPacing, ComparesTheTimeOfDayAcrossMidnight)
{
    SystemTime before;
    before.hour = 23, before.minute = 59, before.second = 59, before.milliseconds = 500;
    SystemTime after;
    after.second = 0, after.milliseconds = 200;
    EXPECT_EQ(SystemTimeDiffMs(after, before), 700);
    EXPECT_EQ(SystemTimeDiffMs(before, after), 86'400'000 - 700);
}

TEST_F(LogRecorder, FailedQZ5PStationGetsAnErrorLineInEachUnitFile)
{
    StationRecord& station = AddMeter(7, StationType::QZ5P);
    station.unitKind = {'B', 'E', 'C', 'D', 'B', 'B', 'B', 'B'};
    for (int unit = 0; unit <= 7; ++unit)
        Record(7, unit, true);
    const std::array<const char*, 8> names = {"tmp07(M).dat", "tmp07(1).dat", "tmp07(2).dat", "tmp07(3).dat",
                                              "tmp07(4).dat", "tmp07(5).dat", "tmp07(6).dat", "tmp07(7).dat"};
    for (std::size_t unit = 0; unit < names.size(); ++unit) {
        const QStringList lines = LogLines(QStringLiteral("tmp/") + QLatin1String(names[unit]));
        ASSERT_EQ(lines.size(), 5) << names[unit];
        EXPECT_EQ(lines[0], unit == 0 ? QStringLiteral("'局番:7(M)") : QStringLiteral("'局番:7(%1)").arg(unit));
        // The units' files are paced each on its own: no unit waits for another.
        EXPECT_EQ(lines[4].left(19), QStringLiteral("2024/05/01 10:15:30")) << names[unit];
        // As many error cells as the unit's layout has columns.
        EXPECT_EQ(lines[4].count(QStringLiteral(",Error")), lines[3].count(u',')) << names[unit];
    }
}

TEST_F(LogRecorder, TemporaryLogTwinAndRowsSucceedOrFailEachOnTheirOwn)
{
    // The temporary log's folder cannot exist: the twin and the rows still
    // take the record, with the record's one time.
    BlockFolder(WorkFile(QStringLiteral("tmp")));
    const CLogRecorder::RecordResult blocked = Record(5);
    EXPECT_FALSE(blocked.tempLog);
    EXPECT_TRUE(blocked.twin);
    EXPECT_TRUE(blocked.rows);
    EXPECT_EQ(LogLines(QStringLiteral("tmp_auto/tmp05.dat")).constLast(), QStringLiteral("2024/05/01 10:15:30,100.25,0,0,200.50"));
    EXPECT_EQ(Query(QStringLiteral("SELECT MeasTime FROM Daily5")), QStringList{"2024-05-01 10:15:30"});

    // The twin's folder blocked instead.
    ASSERT_TRUE(QFile::remove(WorkFile(QStringLiteral("tmp"))));
    ASSERT_TRUE(QDir(WorkFile(QStringLiteral("tmp_auto"))).removeRecursively());
    BlockFolder(WorkFile(QStringLiteral("tmp_auto")));
    m_clock.Advance(10s);
    const CLogRecorder::RecordResult twinless = Record(5);
    EXPECT_TRUE(twinless.tempLog && twinless.rows);
    EXPECT_FALSE(twinless.twin);
}

TEST_F(LogRecorder, DatabaseFailureLeavesTheLinesTheRingAndLoggingGoingAndIsNoticedOnce)
{
    Record(5);
    // Another program holds the database's write lock: no failure, the rows
    // wait and are written once it lets go.
    CAdoConnection other;
    ASSERT_EQ(other.Open(Db()), 1);
    ASSERT_EQ(other.Execute(QStringLiteral("BEGIN EXCLUSIVE")), 1);
    m_clock.Advance(10s);
    const CLogRecorder::RecordResult locked = Record(5);
    EXPECT_FALSE(locked.rows);
    EXPECT_TRUE(locked.tempLog && locked.twin);
    EXPECT_TRUE(m_recorder->RowsWaiting());
    EXPECT_FALSE(m_recorder->DatabaseFailing());
    ASSERT_EQ(other.Execute(QStringLiteral("ROLLBACK")), 1);
    other.Close();
    ASSERT_TRUE(m_recorder->Flush(60s));
    EXPECT_FALSE(m_recorder->RowsWaiting());
    EXPECT_EQ(NextId(5), 3);

    // A database that is gone: the connection closed and the file missing.
    m_recorder->CloseLogDatabase();
    ASSERT_TRUE(QFile::remove(Db()));
    m_clock.Advance(10s);
    EXPECT_FALSE(Record(5).rows);
    EXPECT_TRUE(m_recorder->DatabaseFailing());
    m_clock.Advance(10s);
    EXPECT_FALSE(Record(5).rows);
    // The notice stands as long as the failure lasts.
    EXPECT_TRUE(m_recorder->DatabaseFailing());
    EXPECT_EQ(LogLines(QStringLiteral("tmp/tmp05.dat")).size(), 4 + 4);

    // Opened again (made from the template), rows are written and the notice goes.
    ASSERT_TRUE(m_recorder->OpenLogDatabase());
    m_clock.Advance(10s);
    EXPECT_TRUE(Record(5).rows);
    EXPECT_FALSE(m_recorder->DatabaseFailing());
    QFile damaged(Db());
    m_recorder->CloseLogDatabase();
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(QByteArray(65536, '\x33'));
    damaged.close();
    QFile::remove(Db() + QStringLiteral("-wal"));
    QFile::remove(Db() + QStringLiteral("-shm"));
    EXPECT_FALSE(m_recorder->OpenLogDatabase());
    m_clock.Advance(10s);
    const CLogRecorder::RecordResult damagedRecord = Record(5);
    EXPECT_FALSE(damagedRecord.rows);
    EXPECT_TRUE(damagedRecord.tempLog);
    EXPECT_TRUE(m_recorder->DatabaseFailing());
}

TEST_F(LogRecorder, DatabaseThatCannotBeMadeLeavesLoggingToTheFiles)
{
    m_recorder->CloseLogDatabase();
    ASSERT_TRUE(QFile::remove(Db()));
    ASSERT_TRUE(QFile::remove(LogTemplatePath(Work())));
    ASSERT_TRUE(QDir(m_root.filePath(QStringLiteral("db"))).removeRecursively());
    BlockFolder(m_root.filePath(QStringLiteral("db")));
    EXPECT_FALSE(m_recorder->OpenLogDatabase());
    const CLogRecorder::RecordResult record = Record(5);
    EXPECT_TRUE(record.tempLog && record.twin);
    EXPECT_FALSE(record.rows);
    EXPECT_TRUE(m_recorder->DatabaseFailing());
}

TEST_F(LogRecorder, FullDiskCutsNothingAlreadyRecordedAndKeepsTheNewLinesForLater)
{
    Record(5);
    const QByteArray before = Read(WorkFile(QStringLiteral("tmp/tmp05.dat")));
    const int rowsBefore = DailyRows(5);
    {
        // Room for part of one more line only.
        const FileSizeLimit limit(static_cast<rlim_t>(before.size() + 20));
        for (int i = 0; i < 3; ++i) {
            m_clock.Advance(10s);
            const CLogRecorder::RecordResult full = Record(5);
            EXPECT_FALSE(full.tempLog);
            EXPECT_FALSE(full.twin);
            EXPECT_FALSE(full.rows);
        }
    }
    // Nothing was cut, no half line was left behind.
    EXPECT_EQ(Read(WorkFile(QStringLiteral("tmp/tmp05.dat"))), before);
    EXPECT_EQ(Read(WorkFile(QStringLiteral("tmp_auto/tmp05.dat"))), before);
    EXPECT_EQ(DailyRows(5), rowsBefore);
    EXPECT_EQ(NextId(5), 2);
    EXPECT_TRUE(m_recorder->DatabaseFailing());

    // The lines kept meanwhile come first, whole and once.
    m_clock.Advance(10s);
    const CLogRecorder::RecordResult resumed = Record(5);
    EXPECT_TRUE(resumed.tempLog && resumed.twin && resumed.rows);
    QStringList stamps;
    for (const QString& line : LogLines(QStringLiteral("tmp/tmp05.dat")).mid(4))
        stamps << line.mid(11, 8);
    EXPECT_EQ(stamps, (QStringList{"10:15:30", "10:15:40", "10:15:50", "10:16:00", "10:16:10"}));
    EXPECT_EQ(Read(WorkFile(QStringLiteral("tmp_auto/tmp05.dat"))), Read(WorkFile(QStringLiteral("tmp/tmp05.dat"))));
    EXPECT_EQ(NextId(5), 3);
    EXPECT_EQ(Query(QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
}

// The working folder fills up while records keep coming and auto-save goes
// on; then there is room again. Every record ends in exactly one CSV file,
// in order; no CSV file is empty; the failure is told and then its end.
TEST_F(LogRecorder, RecordsOnAFullDiskReachTheCsvFilesOnceWhenThereIsRoomAgain)
{
    StationFiveLogging logging(*m_app, m_clock.Seconds());
    CLogRecorder& recorder = logging.recorder;
    const std::vector<QString>& stamps = logging.stamps;
    const auto record = [&] { logging.Record(); };
    m_app->m_autoSave = true;
    for (int i = 0; i < 3; ++i)
        record();
    ASSERT_TRUE(recorder.Flush());
    EXPECT_FALSE(recorder.LogFilesFailing());
    {
        const FileSizeLimit full(1);  // no file may grow
        for (int i = 0; i < 20; ++i) {
            record();
            if (i == 10)
                recorder.AutoSaveLogs();  // moves the twin; its successor stays empty
        }
        ASSERT_TRUE(recorder.Flush());
        EXPECT_TRUE(recorder.LogFilesFailing());
        recorder.AutoSaveLogs();
    }
    // Room again: the kept lines are written without waiting for a record.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (recorder.LogFilesFailing() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(recorder.LogFilesFailing());
    record();
    recorder.AutoSaveLogs();
    logging.registry.Unregister(ViewRole::Log, &logging.view);

    QStringList inCsv;
    const QDir log(WorkFile(QStringLiteral("log")));
    for (const QString& name : log.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
        const QStringList lines = LogLines(QStringLiteral("log/") + name);
        ASSERT_GE(lines.size(), 5) << name.toStdString() << ": a CSV file without records";
        EXPECT_EQ(lines[0], QStringLiteral("'局番:5")) << name.toStdString();
        for (const QString& line : lines.mid(4))
            inCsv << line.left(19);
    }
    EXPECT_EQ(inCsv, QStringList(stamps.begin(), stamps.end()));
    QStringList inTempLog;
    for (const QString& line : LogLines(QStringLiteral("tmp/tmp05.dat")).mid(4))
        inTempLog << line.left(19);
    EXPECT_EQ(inTempLog, QStringList(stamps.begin(), stamps.end()));
}

// Lines kept for a file that gets no more records (a unit no longer
// logged) are written once there is room again, even while records of
// other files keep the recorder busy; the failure then ends.
TEST_F(LogRecorder, KeptLinesOfAFileWithoutNewRecordsAreWrittenWhileOtherRecordsKeepComing)
{
    AddMeter(6, StationType::QZ6D);
    std::atomic<std::int64_t> seconds{m_clock.Seconds()};
    CLogRecorder recorder(*m_app, nullptr, SteppingTiming(seconds));
    const auto record = [&](int station) {
        const auto lock = m_app->LockModel();
        recorder.WriteLogRecord(TakeLogRecordSnapshot(*m_app, station, 0, false));
    };
    {
        const FileSizeLimit full(1);  // no file may grow
        record(6);
        record(5);
        ASSERT_TRUE(recorder.Flush());
        ASSERT_TRUE(recorder.LogFilesFailing());
    }
    // Room again; station 5 is recorded ten times a second, station 6 no more.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (recorder.LogFilesFailing() && std::chrono::steady_clock::now() < deadline) {
        record(5);
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_FALSE(recorder.LogFilesFailing());
    ASSERT_TRUE(recorder.Flush());
    EXPECT_EQ(LogLines(QStringLiteral("tmp/tmp06.dat")).size(), 4 + 1);
    EXPECT_EQ(Read(WorkFile(QStringLiteral("tmp_auto/tmp06.dat"))), Read(WorkFile(QStringLiteral("tmp/tmp06.dat"))));
}

// Another program holds the database locked for a while during logging: the
// lines go on being written meanwhile, the rows wait and are all written,
// in order, once it lets go.
TEST_F(LogRecorder, RowsWaitInOrderForALockedDatabaseWhileTheLinesGoOn)
{
    std::atomic<std::int64_t> seconds{m_clock.Seconds()};
    CLogRecorder recorder(*m_app, nullptr, SteppingTiming(seconds));
    ASSERT_TRUE(recorder.OpenLogDatabase());
    const auto record = [&] {
        const auto lock = m_app->LockModel();
        recorder.WriteLogRecord(TakeLogRecordSnapshot(*m_app, 5, 0, false));
    };
    const auto lineCount = [&] { return LogLines(QStringLiteral("tmp/tmp05.dat")).size() - 4; };
    for (int i = 0; i < 2; ++i)
        record();
    ASSERT_TRUE(recorder.Flush());

    constexpr int kWhileLocked = 8;
    {
        CAdoConnection other;
        ASSERT_EQ(other.Open(Db()), 1);
        ASSERT_EQ(other.Execute(QStringLiteral("BEGIN EXCLUSIVE")), 1);
        for (int i = 0; i < kWhileLocked; ++i) {
            record();
            std::this_thread::sleep_for(100ms);
        }
        // Every line is written while the database is still locked.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while ((lineCount() < 2 + kWhileLocked || !recorder.RowsWaiting())
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        EXPECT_EQ(lineCount(), 2 + kWhileLocked);
        EXPECT_TRUE(recorder.RowsWaiting());
        EXPECT_FALSE(recorder.LogFilesFailing());
        // Still locked after more than one busy time-out of the writer.
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * CAdoConnection::kBusyTimeoutMs));
        EXPECT_TRUE(recorder.RowsWaiting());
        ASSERT_EQ(other.Execute(QStringLiteral("ROLLBACK")), 1);
    }
    record();
    ASSERT_TRUE(recorder.Flush(60s));
    EXPECT_FALSE(recorder.RowsWaiting());
    EXPECT_FALSE(recorder.DatabaseFailing());

    QStringList lineTimes;
    for (const QString& line : LogLines(QStringLiteral("tmp/tmp05.dat")).mid(4))
        lineTimes << line.left(19);
    QStringList rowTimes;
    for (const QString& time : Query(QStringLiteral("SELECT MeasTime FROM Daily5 ORDER BY IndexID")))
        rowTimes << QString(time).replace(u'-', u'/');
    EXPECT_EQ(lineTimes.size(), 2 + kWhileLocked + 1);
    EXPECT_EQ(rowTimes, lineTimes);
    EXPECT_EQ(NextId(5), 2 + kWhileLocked + 1 + 1);
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM Monthly WHERE StationNo = 5")), QStringList{"1"});
}

// A recorder destroyed right after a hand-over, without the program's own
// close first: every record handed over is written, lines and rows, the
// record behind a long queue of failed polls as well. The records of one
// unit take a second each, and the clock moves a second at each wait of a
// few milliseconds: the worker is still at the failed polls well after
// the row writer has written the first record's rows.
TEST_F(LogRecorder, ARecorderDestroyedRightAfterAHandOverWritesEveryRecordHandedOver)
{
    constexpr int kFailedPolls = 300;
    std::atomic<std::int64_t> seconds{m_clock.Seconds()};
    const RecorderTiming timing{
        [&seconds] { return std::chrono::system_clock::time_point(std::chrono::seconds(seconds.load())); },
        [&seconds](std::chrono::milliseconds) {
            std::this_thread::sleep_for(3ms);
            ++seconds;
        }};
    {
        CLogRecorder recorder(*m_app, nullptr, timing);
        ASSERT_TRUE(recorder.OpenLogDatabase());
        const auto record = [&](bool failed) {
            const auto lock = m_app->LockModel();
            recorder.WriteLogRecord(TakeLogRecordSnapshot(*m_app, 5, 0, failed));
        };
        record(false);
        for (int i = 0; i < kFailedPolls; ++i)
            record(true);
        record(false);
    }
    EXPECT_EQ(DailyRows(5), 2);
    EXPECT_EQ(LogLines(QStringLiteral("tmp/tmp05.dat")).size(), 4 + kFailedPolls + 2);
}

// The disk is full when the logging view closes: the lines that wait are
// not cleared with the logs. The user hears where they will be; they are
// written there once there is room, the next opening leaves them, and the
// next save and auto-save take them, once and in order.
TEST_F(LogRecorder, LinesKeptWhenTheLoggingViewClosesOnAFullDiskReachTheNextSaveOnce)
{
    StationFiveLogging logging(*m_app, m_clock.Seconds());
    CLogRecorder& recorder = logging.recorder;
    const std::vector<QString>& stamps = logging.stamps;
    const auto record = [&] { logging.Record(); };
    m_app->m_autoSave = true;
    const auto times = [&](const QString& relative) {
        QStringList found;
        for (const QString& line : LogLines(relative).mid(4))
            found << line.left(19);
        return found;
    };
    const auto stampsFrom = [&](std::size_t first, std::size_t end) {
        return QStringList(stamps.begin() + static_cast<std::ptrdiff_t>(first),
                           stamps.begin() + static_cast<std::ptrdiff_t>(end));
    };

    for (int i = 0; i < 3; ++i)
        record();
    ASSERT_TRUE(recorder.Flush());
    {
        const FileSizeLimit full(1);  // no file may grow
        for (int i = 0; i < 4; ++i)
            record();
        ASSERT_TRUE(recorder.Flush());
        ASSERT_TRUE(recorder.LogFilesFailing());
        // The view closes and its data are cleared.
        logging.registry.Unregister(ViewRole::Log, &logging.view);
        recorder.DeleteTmpLogs(CLogRecorder::Clearing::ViewCloses);
        EXPECT_TRUE(recorder.LogFilesFailing());
        const QString notice = recorder.KeptRecordsNotice();
        EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(WorkFile(QStringLiteral("tmp")))))
            << notice.toStdString();
        EXPECT_TRUE(notice.startsWith(LoadResString(CLogRecorder::kRecordsKeptString).section(u'\n', 0, 0)));
        EXPECT_FALSE(QFileInfo::exists(WorkFile(QStringLiteral("tmp/tmp05.dat"))));
    }
    // Room again: the kept lines go into new logs without a record.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (recorder.LogFilesFailing() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    ASSERT_FALSE(recorder.LogFilesFailing());
    EXPECT_TRUE(recorder.KeptRecordsNotice().isEmpty());
    EXPECT_EQ(times(QStringLiteral("tmp/tmp05.dat")), stampsFrom(3, 7));
    EXPECT_EQ(LogLines(QStringLiteral("tmp/tmp05.dat")).value(0), QStringLiteral("'局番:5"));

    // The view opens again: the kept records stay for its save, and
    // auto-save takes them to a CSV file.
    logging.registry.Register(ViewRole::Log, &logging.view);
    recorder.DeleteTmpLogs(CLogRecorder::Clearing::ViewOpens);
    for (int i = 0; i < 2; ++i)
        record();
    ASSERT_TRUE(recorder.Flush());
    const QString saved = m_root.filePath(QStringLiteral("saved.csv"));
    recorder.WriteKeptLines();
    ASSERT_TRUE(CopyLogFile(WorkFile(QStringLiteral("tmp/tmp05.dat")), saved, nullptr));
    QFile savedFile(saved);
    ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
    QStringList savedTimes;
    for (const QString& line : DecodeCodePage(savedFile.readAll(), kCodePageJapanese).split(QStringLiteral("\r\n")).mid(4))
        if (!line.isEmpty())
            savedTimes << line.left(19);
    EXPECT_EQ(savedTimes, stampsFrom(3, 9));
    recorder.AutoSaveLogs();
    logging.registry.Unregister(ViewRole::Log, &logging.view);

    QStringList inCsv;
    const QDir log(WorkFile(QStringLiteral("log")));
    for (const QString& name : log.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name))
        inCsv << times(QStringLiteral("log/") + name);
    EXPECT_EQ(inCsv, QStringList(stamps.begin(), stamps.end()));
}
