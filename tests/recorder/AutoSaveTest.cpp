/*
 * Checks how the twins, the second copies of the logs kept in tmp_auto, become CSV files. Records
 * add to a twin until AutoSaveLogs moves it to the log folder or the chosen save folder under a
 * name made of station and time; the next record then starts a new twin. A twin that cannot be
 * moved stays and goes on growing. Two clocks are involved: a steady one decides when a period
 * ends, and the fixture's wall clock gives the time in the names. Records and moves may run on
 * different threads over the same files.
 */
#include "RecorderFixture.h"

#include "recorder/AutoSave.h"

#include <QFileInfo>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace {

class AutoSave : public RecorderFixture
{
protected:
    void SetUp() override
    {
        RecorderFixture::SetUp();
        AddMeter(5, StationType::QZ6D);
        m_app->m_autoSave = true;
    }

    // A folder that does not exist gives an empty list, just as an empty one does.
    QStringList Files(const QString& relative) const
    {
        return QDir(WorkFile(relative)).entryList(QDir::Files, QDir::Name);
    }
};

} // namespace

TEST(AutoSaveNames, TakeTheStationPartAndTheStamp)
{
    const QDateTime when = LocalTime(2024, 5, 1, 10, 15, 30);
    EXPECT_EQ(CsvFileName(CsvStationPart(QStringLiteral("tmp05.dat")), when), QStringLiteral("No05_20240501101530.csv"));
    EXPECT_EQ(CsvFileName(CsvStationPart(QStringLiteral("tmp05(M).dat")), when),
              QStringLiteral("No05(M)_20240501101530.csv"));
    EXPECT_EQ(CsvFileName(CsvStationPart(QStringLiteral("tmp05(3).dat")), when, 2),
              QStringLiteral("No05(3)_20240501101530_2.csv"));
    // Indexes 0 to 5 take the first six entries. The last two rounds ask for -10, which falls back
    // to 60 seconds, and for 0 again.
    const int periods[] = {60, 1800, 3600, 86400, 604800, 2592000, 60, 60};
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(AutoSavePeriodSeconds(index < 6 ? index : index * 10 - 70), periods[index]) << index;
}

// The ticks come late and irregularly, as from a polling thread that waits
// for a link; the periods still end on the clock, each within a second.
TEST_F(AutoSave, PeriodsFollowTheSteadyClockHoweverLateTheTicksCome)
{
    using Steady = std::chrono::steady_clock;
    // The recorder reads this variable as its steady clock, so time passes only where the test
    // adds to it, and the time since the epoch is the time since the start.
    Steady::time_point steady{};
    RecorderTiming timing = m_clock.Timing();
    timing.steadyNow = [&steady] { return steady; };
    CLogRecorder recorder(*m_app, nullptr, timing);
    m_app->m_autoSavePeriod = 0;
    const std::chrono::milliseconds gaps[] = {900ms, 4300ms, 50ms, 1700ms, 6100ms, 20ms, 999ms};
    std::vector<Steady::duration> dues;
    for (int tick = 0; dues.size() < 3; ++tick) {
        // Every tenth tick comes 8 s after the one before; the others cycle through the seven
        // gaps.
        steady += tick % 10 == 3 ? 8s : gaps[tick % std::size(gaps)];  // now and then a long stall
        if (recorder.AutoSaveTick())
            dues.push_back(steady.time_since_epoch());
    }
    for (std::size_t period = 0; period < dues.size(); ++period) {
        // The periods must end at 60, 120 and 180 s. Were each counted from the late tick that
        // noticed the last one, the delays would add up.
        const auto end = std::chrono::seconds(60 * (period + 1));
        EXPECT_GE(dues[period], end) << period;
        // The ticks above are at most 8 s apart: what is tested is that a
        // late period does not push the next one back.
        EXPECT_LT(dues[period], end + 8s + 1ms) << period;
    }
    // The start of the period is kept in wall-clock seconds, and that clock has stood still here
    // while the steady one moved.
    EXPECT_EQ(m_app->m_logPeriodStart, m_clock.Seconds());

    // Checked as often as the window timer does it, a period is due within
    // a second of its end.
    steady = Steady::time_point{} + 240s - 50ms;
    EXPECT_FALSE(recorder.AutoSaveTick());
    steady += 100ms;
    EXPECT_TRUE(recorder.AutoSaveTick());
    EXPECT_FALSE(recorder.AutoSaveTick());  // once

    // 30 minutes chosen, then 1 minute again: due at once after a minute.
    m_app->m_autoSavePeriod = 1;
    // The clock now stands at 310.05 s, with the period running since 240 s. Thirty minutes are
    // far from over, but one minute ended at 300 s, so switching back makes it due at once.
    steady += 70s;
    EXPECT_FALSE(recorder.AutoSaveTick());
    m_app->m_autoSavePeriod = 0;
    EXPECT_TRUE(recorder.AutoSaveTick());
}

TEST_F(AutoSave, TwinsMoveToCsvFilesAndTheNextRecordStartsANewTwin)
{
    StationRecord& qz5p = AddMeter(7, StationType::QZ5P);
    qz5p.unitKind = {'B', 'C', 'D', 0, 0, 0, 0, 0};
    Record(5);
    // Unit 0 goes to the file marked (M), units 1 and 2 to those marked with their number.
    for (int unit = 0; unit <= 2; ++unit)
        Record(7, unit);
    // Read before the move, since the twin is gone afterwards; the CSV file must hold the very
    // same bytes.
    const QByteArray twin = Read(WorkFile(QStringLiteral("tmp_auto/tmp05.dat")));
    m_clock.Set(LocalTime(2024, 5, 1, 11, 0, 0));
    EXPECT_EQ(m_recorder->AutoSaveLogs(), 0);
    EXPECT_EQ(Files(QStringLiteral("log")),
              (QStringList{"No05_20240501110000.csv", "No07(1)_20240501110000.csv", "No07(2)_20240501110000.csv",
                           "No07(M)_20240501110000.csv"}));
    EXPECT_EQ(Read(WorkFile(QStringLiteral("log/No05_20240501110000.csv"))), twin);
    EXPECT_TRUE(Files(QStringLiteral("tmp_auto")).isEmpty());

    Record(5);
    // A log has four heading lines. The new twin holds them and one record, while the log in tmp
    // was not moved and holds two records.
    EXPECT_EQ(LogLines(QStringLiteral("tmp_auto/tmp05.dat")).size(), 5);
    EXPECT_EQ(LogLines(QStringLiteral("tmp/tmp05.dat")).size(), 6);
}

TEST_F(AutoSave, ACsvFileOfTheSameNameIsNeverReplaced)
{
    QDir().mkpath(WorkFile(QStringLiteral("log")));
    // This is the name the move would choose at the fixture's starting time, so the twin has to
    // take the suffix _2.
    QFile existing(WorkFile(QStringLiteral("log/No05_20240501101530.csv")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    existing.close();
    Record(5);
    const QByteArray twin = Read(WorkFile(QStringLiteral("tmp_auto/tmp05.dat")));
    m_recorder->AutoSaveLogs();
    EXPECT_EQ(Files(QStringLiteral("log")), (QStringList{"No05_20240501101530.csv", "No05_20240501101530_2.csv"}));
    EXPECT_EQ(Read(WorkFile(QStringLiteral("log/No05_20240501101530_2.csv"))), twin);
    EXPECT_EQ(Read(WorkFile(QStringLiteral("log/No05_20240501101530.csv"))), QByteArray("kept"));
}

TEST_F(AutoSave, EmptyFolderMakesOnlyTheLogFolderAndASaveFolderTakesTheFiles)
{
    m_recorder->AutoSaveLogs();
    EXPECT_TRUE(QFileInfo(WorkFile(QStringLiteral("log"))).isDir());
    ASSERT_TRUE(QDir(WorkFile(QStringLiteral("log"))).removeRecursively());

    m_app->m_saveFolder = m_root.filePath(QStringLiteral("saved"));
    Record(5);
    m_recorder->AutoSaveLogs();
    EXPECT_EQ(QDir(m_app->m_saveFolder).entryList(QDir::Files), QStringList{"No05_20240501101530.csv"});
    // The log folder is made even when the files go elsewhere.
    EXPECT_TRUE(QFileInfo(WorkFile(QStringLiteral("log"))).isDir());
}

TEST_F(AutoSave, TwinThatCannotBeMovedWaitsForTheNextPeriod)
{
    // The save folder's parent is a file: the folder can be made by nobody.
    QFile blocker(m_root.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_app->m_saveFolder = m_root.filePath(QStringLiteral("blocked/saved"));
    Record(5);
    // The result is the number of twins that could not be moved.
    EXPECT_EQ(m_recorder->AutoSaveLogs(), 1);
    m_clock.Advance(10s);
    Record(5);
    // Four heading lines and two records: the second record was added to the twin that had stayed
    // behind.
    EXPECT_EQ(LogLines(QStringLiteral("tmp_auto/tmp05.dat")).size(), 6);

    m_app->m_saveFolder.clear();
    EXPECT_EQ(m_recorder->AutoSaveLogs(), 0);
    // The name carries the time of the successful move, ten seconds after the first record.
    EXPECT_EQ(Files(QStringLiteral("log")), QStringList{"No05_20240501101540.csv"});
}

TEST_F(AutoSave, DeletingTheTemporaryLogsMovesWaitingTwinsFirstWhenAutoSaveIsOn)
{
    // Nothing there: nothing happens.
    m_recorder->DeleteTmpLogs();
    EXPECT_FALSE(QFileInfo::exists(WorkFile(QStringLiteral("log"))));

    Record(5);
    m_app->m_autoSave = false;
    // With auto-save off the twins are deleted with the rest, and not even the log folder is made.
    m_recorder->DeleteTmpLogs();
    EXPECT_FALSE(QFileInfo::exists(WorkFile(QStringLiteral("tmp"))));
    EXPECT_FALSE(QFileInfo::exists(WorkFile(QStringLiteral("tmp_auto"))));
    EXPECT_FALSE(QFileInfo::exists(WorkFile(QStringLiteral("log"))));

    // Twins left by a crash, with auto-save on: they become CSV files.
    m_clock.Advance(10s);
    Record(5);
    // The switch counts at the moment of the delete: this record was made while it was still off,
    // and its twin is saved all the same.
    m_app->m_autoSave = true;
    m_recorder->DeleteTmpLogs();
    EXPECT_FALSE(QFileInfo::exists(WorkFile(QStringLiteral("tmp_auto"))));
    EXPECT_EQ(Files(QStringLiteral("log")), QStringList{"No05_20240501101540.csv"});
}

TEST_F(AutoSave, MovesBetweenRecordsNeverTakeAHalfWrittenTwin)
{
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::atomic<std::int64_t> seconds{m_clock.Seconds()};
    // The writer has a recorder of its own, so records and moves have to stay apart even between
    // two recorder objects working on the same files.
    CLogRecorder writerSide(*m_app, nullptr, SteppingTiming(seconds));
    const LogRecordSnapshot snapshot = TakeLogRecordSnapshot(*m_app, 5, 0, true);
    std::thread writer([&] {
        while (!stop) {
            // Only records that reached the twin are counted, as only those can turn up in a CSV
            // file.
            if (writerSide.WriteRecord(snapshot).twin)
                ++written;
        }
    });
    for (int move = 0; move < 200; ++move)
        m_recorder->AutoSaveLogs();
    stop = true;
    // The writer has to end before the last move. A record written after it would be counted but
    // be in no CSV file.
    writer.join();
    m_recorder->AutoSaveLogs();

    // Every record sits once in one CSV file; each file is whole.
    int lines = 0;
    const QStringList files = Files(QStringLiteral("log"));
    for (const QString& name : files) {
        const QStringList text = LogLines(QStringLiteral("log/") + name);
        // Four heading lines and at least one record: a twin caught between its headings and its
        // first record would be shorter.
        ASSERT_GE(text.size(), 5) << name.toStdString();
        EXPECT_EQ(text[0], QStringLiteral("'局番:5"));
        EXPECT_TRUE(Read(WorkFile(QStringLiteral("log/") + name)).endsWith("\r\n"));
        for (int i = 4; i < text.size(); ++i)
            EXPECT_TRUE(text[i].endsWith(QStringLiteral(",Error,Error,Error,Error"))) << text[i].toStdString();
        // Without the four heading lines, the sum over the files must equal the count of the
        // writer. A lost record makes it smaller, a doubled one larger.
        lines += static_cast<int>(text.size()) - 4;
    }
    EXPECT_EQ(lines, written.load());
}
