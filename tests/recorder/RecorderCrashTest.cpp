/*
 * Kills a logging process and checks that what it reported is still there. The parent test starts
 * its own program again with a filter and an environment variable that let the helper test run.
 * The helper logs without end and prints a "W station unit time" line after each record that
 * reached the database and both text files. The parent collects these lines, kills the child, and
 * then looks up each reported record in all three places.
 */
#include "RecorderFixture.h"

#include "recorder/LogFiles.h"
#include "platform/MeasTime.h"

#include <QCoreApplication>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <set>
#include <tuple>

// A process that logs records until it is killed leaves every file and the
// database readable, with every record it reported written.

namespace {

constexpr auto kWorkVariable = "ORDOVA_TEST_RECORDER_CRASH_WORK";
constexpr int kReportedBeforeKill = 300;
constexpr int kWaitMs = 120000;

// The stations the helper logs: one of each kind of layout.
struct Logged {
    int station;
    int type;
    int units;  // logged units 0..units-1
};
// One round over this table makes seven records: one for each of the first three stations and four
// for units 0 to 3 of station 7.
constexpr Logged kLogged[] = {
    {1, StationType::QZ6C, 1}, {2, StationType::QZ2E, 1}, {3, StationType::QZ6CPulse, 1}, {7, StationType::QZ5P, 4},
};

void PrepareStations(COrdovaApp& app)
{
    for (const Logged& logged : kLogged) {
        StationRecord& record = app.m_stationTable.Record(logged.station, 0);
        record.registered = true;
        record.type = logged.type;
        record.unitKind = {'B', 'E', 'C', 'D', 0, 0, 0, 0};
        // Gives each logged unit its own reading, for example 73 for unit 3 of station 7.
        for (int unit = 0; unit < logged.units; ++unit)
            app.m_stationTable.Record(logged.station, unit).activeEnergy = 10.0 * logged.station + unit;
    }
}

struct ReportedRecord {
    int station;
    int unit;
    std::int64_t time;
    bool operator<(const ReportedRecord& other) const
    {
        return std::tie(station, unit, time) < std::tie(other.station, other.unit, other.time);
    }
};

} // namespace

// Runs only as the child of the test below.
TEST(RecorderCrashHelper, LogsUntilKilled)
{
    // In an ordinary run of all tests the variable is not set, and without this check the endless
    // loop below would never let the run finish.
    if (qEnvironmentVariableIsEmpty(kWorkVariable))
        GTEST_SKIP() << "only runs as a helper process";
    auto app = std::make_unique<COrdovaApp>();
    app->m_workFolder = qEnvironmentVariable(kWorkVariable);
    app->m_logInterval = 1;
    PrepareStations(*app);
    // A clock a second further at each record: no pacing wait, distinct times.
    std::atomic<std::int64_t> seconds{QDateTime(QDate(2024, 5, 1), QTime(23, 50, 0)).toSecsSinceEpoch()};
    // Sets the last Monthly time of all stations to the starting moment, so the first records do
    // not look like a change of day.
    for (std::int64_t& time : app->m_lastMonthlyTime)
        time = seconds;
    CLogRecorder recorder(*app, nullptr, SteppingTiming(seconds));
    ASSERT_TRUE(recorder.OpenLogDatabase());
    for (;;) {
        for (const Logged& logged : kLogged) {
            for (int unit = 0; unit < logged.units; ++unit) {
                const CLogRecorder::RecordResult result =
                    recorder.WriteRecord(TakeLogRecordSnapshot(*app, logged.station, unit, false));
                // The parent demands the row and both file lines for each report, so a record that
                // reached only some of them is not reported.
                if (result.rows && result.tempLog && result.twin) {
                    std::printf("W %d %d %lld\n", logged.station, unit, static_cast<long long>(result.time));
                    // Output to a pipe is buffered, and SIGKILL gives the process no chance to
                    // flush it. Without this call the parent would get reports late, and the last
                    // ones not at all.
                    std::fflush(stdout);
                }
            }
        }
    }
}

TEST(RecorderCrash, KilledMidLoggingLeavesEveryReportedRecordReadable)
{
    QTemporaryDir root;
    const QString work = root.filePath(QStringLiteral("work"));
    QDir().mkpath(work);
    QDir().mkpath(root.filePath(QStringLiteral("db")));
    // The child finds a template in its working folder and can make its database from it.
    QFile::copy(QStringLiteral(ORDOVA_DB_TEMPLATE), LogTemplatePath(work));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kWorkVariable), work);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=RecorderCrashHelper.*")});
    ASSERT_TRUE(child.waitForStarted(kWaitMs));

    std::set<ReportedRecord> reported;
    QByteArray pending;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    // Stops at enough reports, at the deadline, or when the child ends by itself. The last two
    // usually leave too few reports, and the assertion after the loop then shows the child's error
    // output.
    while (static_cast<int>(reported.size()) < kReportedBeforeKill && std::chrono::steady_clock::now() < deadline
           && child.state() == QProcess::Running) {
        // Waits at most a second at a time, so that the deadline and the child's state are looked
        // at again even when nothing arrives.
        child.waitForReadyRead(1000);
        pending += child.readAllStandardOutput();
        qsizetype end = 0;
        // A read may end inside a line; that piece stays in pending until the rest arrives. The
        // test framework prints to the same output, and the field count and the leading "W" sort
        // its lines out.
        while ((end = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> fields = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            if (fields.size() == 4 && fields[0] == "W")
                reported.insert({fields[1].toInt(), fields[2].toInt(), fields[3].toLongLong()});
        }
    }
    ASSERT_GE(static_cast<int>(reported.size()), kReportedBeforeKill) << child.readAllStandardError().toStdString();
    // In the middle of a record, most likely.
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(kWaitMs));
    // What it reported after the last read counts as well.
    pending += child.readAllStandardOutput();
    for (const QByteArray& line : pending.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 4 && fields[0] == "W")
            reported.insert({fields[1].toInt(), fields[2].toInt(), fields[3].toLongLong()});
    }

    // Every file holds whole lines under its header.
    for (const Logged& logged : kLogged) {
        for (int unit = 0; unit < logged.units; ++unit) {
            const QString name = TempLogFileName(logged.station, unit, logged.type == StationType::QZ5P);
            for (const char* folder : {kTempLogFolder, kTwinFolder}) {
                QFile file(work + u'/' + QLatin1String(folder) + u'/' + name);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
                const QByteArray bytes = file.readAll();
                // The header begins with an apostrophe, and a closing CR LF shows that the kill
                // left no half-written line at the end.
                EXPECT_TRUE(bytes.startsWith("'")) << name.toStdString();
                EXPECT_TRUE(bytes.endsWith("\r\n")) << name.toStdString();
            }
        }
    }
    CAdoConnection db;
    // The first access after the kill also makes SQLite recover from whatever journal the child
    // left, so the checks below see the recovered state.
    ASSERT_EQ(db.Open(LogDatabasePath(work)), 1);
    const RecordsetPtr check = db.OpenForwardOnly(QStringLiteral("PRAGMA integrity_check"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->GetText(0), QStringLiteral("ok"));

    // Every record reported written is in the database and in both files.
    std::map<QString, QByteArray> files;
    for (const ReportedRecord& record : reported) {
        const QString name = TempLogFileName(record.station, record.unit, record.station == 7);
        // Table number from unit and station: unit 3 of station 7 is Daily307.
        const int n = record.unit * 100 + record.station;
        const RecordsetPtr row = db.OpenForwardOnly(QStringLiteral("SELECT COUNT(*) FROM Daily%1 WHERE MeasTime = ?").arg(n),
                                                    {MeasTime::OfRecord(record.time)});
        ASSERT_NE(row, nullptr);
        // The helper's times are distinct, so the count must be exactly 1: 0 means a lost record
        // and 2 one written twice.
        EXPECT_EQ(row->GetInt(0), 1) << n << " " << record.time;
        // The text files write dates with slashes, unlike the database, so the stamp is formatted
        // separately here.
        const QByteArray stamp =
            QDateTime::fromSecsSinceEpoch(record.time).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toLatin1();
        for (const char* folder : {kTempLogFolder, kTwinFolder}) {
            const QString path = work + u'/' + QLatin1String(folder) + u'/' + name;
            // Hundreds of records share 14 files, so each file is read once and kept.
            if (!files.count(path)) {
                QFile file(path);
                file.open(QIODevice::ReadOnly);
                files[path] = file.readAll();
            }
            // The line break before and the comma after tie the stamp to the start of a record
            // line.
            EXPECT_TRUE(files[path].contains("\r\n" + stamp + ",")) << path.toStdString() << " " << stamp.constData();
        }
    }
}
