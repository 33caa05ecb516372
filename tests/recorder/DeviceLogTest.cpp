// The device-log read-out's records, its CSV files and its state in the model.
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CodePage.h"
#include "recorder/CDeviceLogModel.h"
#include "recorder/DeviceLogCsv.h"
#include "recorder/DeviceLogReadout.h"
#include "platform/DurableFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

// Builds a record of eleven fields: the time, nine fixed readings and the counter, which lets a
// test tell records apart.
QString Record(const char* time, int counter)
{
    return QString::fromLatin1(time) + QStringLiteral(",1.00,2.00,3.00,4.0,5.0,6.0,100.0,101.0,102.0,") +
           QString::number(counter);
}

// A slot without a record has the same eleven fields, filled with dashes.
const QString kEmptySlot = QStringLiteral("--/--/-- --:--:--") + QStringLiteral(",----").repeated(10);

TEST(DeviceLogRecords, NumberNonEmptyRecordsInTheOrderTheyCome)
{
    CDeviceLogModel model;
    EXPECT_TRUE(model.AppendRecord(Record("24/03/01 10:00:00", 1)));
    // The empty slot is refused and uses up no number, so the next record becomes 2 and not 3.
    EXPECT_FALSE(model.AppendRecord(kEmptySlot));
    EXPECT_TRUE(model.AppendRecord(Record("24/02/01 10:00:00", 2)));
    ASSERT_EQ(model.rowCount(), 2);
    // The number is padded to four characters, and the padding is part of the cell's text.
    EXPECT_EQ(model.CellText(0, 0), QStringLiteral("   1"));
    EXPECT_EQ(model.CellText(1, 0), QStringLiteral("   2"));
    EXPECT_EQ(model.CellText(1, 1), QStringLiteral("24/02/01 10:00:00"));
    // Column 0 is the number and column 1 the time, so the record's last field, the counter, is in
    // column 11.
    EXPECT_EQ(model.CellText(1, 11), QStringLiteral("2"));
    EXPECT_EQ(model.RowLine(0), QStringLiteral("   1,") + Record("24/03/01 10:00:00", 1));
}

TEST(DeviceLogRecords, SortByTimeAndBackByNumberRestoresTheirArrival)
{
    CDeviceLogModel model;
    // The second and fourth times are equal, to show that sorting keeps such records in the order
    // they came.
    const char* times[] = {"24/03/01 10:00:00", "23/12/31 23:59:59", "24/01/15 08:00:00", "23/12/31 23:59:59"};
    int counter = 0;
    for (const char* time : times)
        model.AppendRecord(Record(time, ++counter));
    model.SortBy(CDeviceLogModel::ByTime);
    QStringList order;
    for (int row = 0; row < model.rowCount(); ++row)
        order << model.CellText(row, 0).trimmed();
    EXPECT_EQ(order, (QStringList{"2", "4", "3", "1"}));  // equal times keep their arrival
    // A record arriving now goes to its place by time, and is the newest.
    model.AppendRecord(Record("24/01/01 00:00:00", 5));
    // 24/01/01 falls after the two records of 23/12/31 and before 24/01/15, so number 5 lands in
    // row 2 and the later rows move down.
    EXPECT_EQ(model.CellText(2, 0), QStringLiteral("   5"));
    EXPECT_EQ(model.RowOfNewest(), 2);

    model.SortBy(CDeviceLogModel::ByNumber);
    // Sorting by number must also move the record that was inserted by time, so the rows read 1 to
    // 5.
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_EQ(model.CellText(row, 0).trimmed().toInt(), row + 1);
}

TEST(DeviceLogRecords, NumbersSortAsNumbersUpToTheLastRecord)
{
    CDeviceLogModel model;
    for (int i = 1; i <= CDeviceLogModel::kMaxRows; ++i)
        ASSERT_TRUE(model.AppendRecord(Record("24/03/01 10:00:00", i)));
    // A full model refuses a further record and keeps the ones it has.
    EXPECT_FALSE(model.AppendRecord(Record("24/03/01 10:00:00", 0)));
    // Compared as plain text without the padding, 10 would come before 9.
    EXPECT_EQ(model.CellText(8, 0), QStringLiteral("   9"));
    EXPECT_EQ(model.CellText(9, 0), QStringLiteral("  10"));
    EXPECT_EQ(model.CellText(2159, 0), QStringLiteral("2160"));
}

// --- CSV files -----------------------------------------------------------------------------------

class DeviceLogCsvFile : public ::testing::Test
{
protected:
    // Two rows, so a save writes three lines with its header.
    void SetUp() override
    {
        m_model.AppendRecord(Record("24/03/01 10:00:00", 1));
        m_model.AppendRecord(Record("24/03/01 11:00:00", 2));
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    CDeviceLogModel m_model;
};

TEST_F(DeviceLogCsvFile, NamesTheStationAndTheTimeOfTheSave)
{
    const QDateTime when(QDate(2024, 5, 1), QTime(10, 15, 30));
    // The station number is padded to two digits, and the time is written from year to second
    // without separators.
    EXPECT_EQ(DeviceLogFileName(5, when), QStringLiteral("UnitlogNo05_20240501101530.csv"));
}

TEST_F(DeviceLogCsvFile, SavingTwiceAppendsAHeaderAndTheRowsEachTime)
{
    const QString path = m_dir.filePath(QStringLiteral("log.csv"));
    QString error;
    ASSERT_TRUE(AppendDeviceLogCsv(path, m_model, kCodePageJapanese, &error)) << error.toStdString();
    ASSERT_TRUE(AppendDeviceLogCsv(path, m_model, kCodePageJapanese, &error)) << error.toStdString();
    // The file is in the code page passed to the save, so the bytes have to be decoded with the
    // same one before they are compared.
    const QString text = DecodeCodePage(Read(path), kCodePageJapanese);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // Six lines that each end in a line break split into seven pieces, the last one empty.
    ASSERT_EQ(lines.size(), 7);  // two saves of three lines, and the end of the last line
    EXPECT_EQ(lines[0], QStringLiteral("No.,日時,積算有効電力,積算無効電力,積算皮相電力,L1相電流,L2相電流,L3相電流,"
                                       "L1相電圧,L2相電圧,L3相電圧,カウンタ"));
    EXPECT_EQ(lines[3], lines[0]);
    // The first field keeps the blanks of the four-character number.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("   1,24/03/01 10:00:00,")));
    // The row's number comes before the record's eleven fields.
    EXPECT_EQ(lines[1].split(u',').size(), 12);
    EXPECT_EQ(lines[6], QString());
    // An empty line between two lines, or a line break with its characters swapped, would show up
    // as this pair.
    EXPECT_FALSE(text.contains(QStringLiteral("\n\r")));
}

// Each of these fails for root too.
TEST_F(DeviceLogCsvFile, AFailedWriteIsReportedAndLeavesNoPartOfAFile)
{
    QString error;
    const QString missingFolder = m_dir.filePath(QStringLiteral("gone/log.csv"));
    // The missing folder must be reported and not made on the way.
    EXPECT_FALSE(AppendDeviceLogCsv(missingFolder, m_model, kCodePageJapanese, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(missingFolder));

    const QString folderName = m_dir.filePath(QStringLiteral("a-folder"));
    // A folder already has the name, so no file can be written there, whatever rights the user
    // has.
    QDir().mkdir(folderName);
    error.clear();
    EXPECT_FALSE(AppendDeviceLogCsv(folderName, m_model, kCodePageJapanese, &error));
    EXPECT_FALSE(error.isEmpty());
    // No file is left under another name either; the filter leaves out the folder made above.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 0);
}

TEST_F(DeviceLogCsvFile, AFullDiskLeavesTheFileAsItWas)
{
    const QString path = m_dir.filePath(QStringLiteral("log.csv"));
    QString error;
    ASSERT_TRUE(AppendDeviceLogCsv(path, m_model, kCodePageJapanese, &error));
    const QByteArray before = Read(path);
    // A file size limit fails the write as a full disk would, also for root.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the limit raises SIGXFSZ, which would end the test program by default. Ignored,
    // it lets the write return an error instead.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    // Ten bytes of room let a write straight into the file begin and then break off within the
    // header, which is the damage the test looks for.
    limit.rlim_cur = static_cast<rlim_t>(before.size() + 10);
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool written = AppendDeviceLogCsv(path, m_model, kCodePageJapanese, &error);
    // The limit holds for the whole process, so it is lifted before the checks, whose output may
    // itself go to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);
    EXPECT_FALSE(written);
    EXPECT_EQ(Read(path), before);
    // The failed save must not leave a helper file beside the log either.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("log.csv")});
}

// --- The read-out's state -------------------------------------------------------------------------

class ReadoutState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StationRecord& record = m_app.m_stationTable.Record(kStation, 0);
        record.registered = true;
        record.type = StationType::QZ2E;
    }
    static constexpr int kStation = 5;
    COrdovaApp m_app;
};

TEST_F(ReadoutState, StartQueuesTheFirstBlockAndEachRecordTheNext)
{
    // The leftover entry has to go, or the count below would be 2 and station 9 would be asked
    // first.
    m_app.m_deviceLogQueue.Append(9);  // left by an earlier read-out
    m_app.m_stationTable.Record(kStation, 0).errorFlag = true;
    StartDeviceLogReadout(m_app, kStation);
    EXPECT_TRUE(m_app.m_readoutBusy);
    EXPECT_EQ(m_app.m_readoutNextRecord, 1);
    EXPECT_EQ(m_app.m_readoutLastRecord, kDeviceLogRecords);
    EXPECT_FALSE(m_app.m_stationTable.Record(kStation, 0).errorFlag);
    ASSERT_EQ(m_app.m_deviceLogQueue.Count(), 1);
    EXPECT_EQ(m_app.m_deviceLogQueue.Head(), kStation);

    for (int record = 1; record < kDeviceLogRecords; ++record) {
        // The head is taken off before the advance, which queues the station again. Without this
        // the queue would grow by one in each round.
        m_app.m_deviceLogQueue.PopHead();  // the engine, after the answer
        ASSERT_TRUE(AdvanceDeviceLogReadout(m_app));
        ASSERT_EQ(m_app.m_deviceLogQueue.Count(), 1);
    }
    // The loop advanced one time fewer than there are records, so the last record is now the one
    // expected.
    EXPECT_EQ(m_app.m_readoutNextRecord, kDeviceLogRecords);
    m_app.m_deviceLogQueue.PopHead();
    // After the last record nothing more is queued, and the answer false tells the caller that the
    // read-out is over.
    EXPECT_FALSE(AdvanceDeviceLogReadout(m_app));
    EXPECT_FALSE(m_app.m_readoutBusy);
    EXPECT_TRUE(m_app.m_deviceLogQueue.IsEmpty());
}

TEST_F(ReadoutState, StopLetsTheBlockInFlightEndTheReadout)
{
    StartDeviceLogReadout(m_app, kStation);
    // Nine advances take the next record from 1 to 10.
    for (int record = 1; record < 10; ++record) {
        m_app.m_deviceLogQueue.PopHead();
        AdvanceDeviceLogReadout(m_app);
    }
    StopDeviceLogReadout(m_app);
    EXPECT_FALSE(m_app.m_readoutBusy);
    // Stopping moves the end to the record now under way, so its arrival counts as the last one.
    // The queue is left alone until then.
    EXPECT_EQ(m_app.m_readoutLastRecord, 10);
    m_app.m_deviceLogQueue.PopHead();
    EXPECT_FALSE(AdvanceDeviceLogReadout(m_app));
    EXPECT_TRUE(m_app.m_deviceLogQueue.IsEmpty());
}

TEST_F(ReadoutState, AbandonEndsTheReadoutAndEmptiesItsQueue)
{
    StartDeviceLogReadout(m_app, kStation);
    // Unlike a stop, which waits for the block under way, this clears the queue at once.
    AbandonDeviceLogReadout(m_app);
    EXPECT_FALSE(m_app.m_readoutBusy);
    EXPECT_TRUE(m_app.m_deviceLogQueue.IsEmpty());
}

TEST_F(ReadoutState, AStationWhoseLinkFailedIsNotQueuedAndTheReadoutIsIdle)
{
    m_app.m_stationTable.Record(kStation, 0).pollState = PollState::Failed;
    StartDeviceLogReadout(m_app, kStation);
    // The read-out counts as busy although nothing is queued. No answer would ever end that state,
    // so it has to be recognised as idle.
    EXPECT_TRUE(m_app.m_readoutBusy);
    EXPECT_TRUE(m_app.m_deviceLogQueue.IsEmpty());
    EXPECT_TRUE(IsDeviceLogReadoutIdle(m_app));
    // A block in flight is not idle.
    m_app.m_awaitingAnswer = true;
    m_app.m_requestKind = RequestKind::DeviceLog;
    EXPECT_FALSE(IsDeviceLogReadoutIdle(m_app));
}

// Check takes whether the read-out is idle, the number of the polling pass and the next record. It
// answers true once the same record has been idle for two passes after the first sighting: first
// seen at 10, stalled at 12.
TEST(ReadoutStallWatch, StallsOnlyAfterTwoWholePassesWithoutARecord)
{
    ReadoutStallWatch watch;
    EXPECT_FALSE(watch.Check(true, 10, 3));  // first seen idle
    EXPECT_FALSE(watch.Check(true, 11, 3));  // the pass that was handing over may have ended
    EXPECT_TRUE(watch.Check(true, 12, 3));

    watch.Reset();
    EXPECT_FALSE(watch.Check(true, 20, 3));
    // The check that notices a new record only clears the watch. The count starts with pass 26, so
    // 27 is still too early and 28 is the stall.
    EXPECT_FALSE(watch.Check(true, 25, 4));  // a record came meanwhile: watched afresh
    EXPECT_FALSE(watch.Check(true, 26, 4));
    EXPECT_FALSE(watch.Check(true, 27, 4));
    EXPECT_TRUE(watch.Check(true, 28, 4));

    watch.Reset();
    EXPECT_FALSE(watch.Check(true, 30, 4));
    // A check that is not idle clears the watch as well, so the sighting at 30 no longer counts
    // and the new one starts at 41.
    EXPECT_FALSE(watch.Check(false, 40, 4));  // a block was queued again
    EXPECT_FALSE(watch.Check(true, 41, 4));
    EXPECT_FALSE(watch.Check(true, 42, 4));
    EXPECT_TRUE(watch.Check(true, 43, 4));
}

} // namespace
