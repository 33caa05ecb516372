#include "RecorderFixture.h"

#include "comm/CChannelLinks.h"
#include "comm/CPollingEngine.h"
#include "comm/CPollingThread.h"
#include "comm/CViewRegistry.h"
#include "comm/CommLinks.h"
#include "comm/IEngineView.h"
#include "platform/CCommChannel.h"
#include "recorder/AutoSave.h"
#include "recorder/LogFiles.h"
#include "recorder/LogLayout.h"
#include "model/WindowMessages.h"
#include "platform/CResources.h"
#include "platform/MeasTime.h"
#include "tools/metersim/MeterSimulator.h"

#include <QCoreApplication>

#include <algorithm>
#include <mutex>

// A logging run of the polling thread against the meter simulator over TCP,
// with the real recorder: the temporary logs, the twins, the database rows
// and, after an auto-save, the CSV files.

using namespace std::chrono_literals;
using metersim::Model;

namespace {

class LogView : public IEngineView
{
public:
    void OnEngineMessage(unsigned, quintptr) override {}
};

struct Meter {
    int station;
    Model model;
    QByteArray units;
};
// Station 9 is registered but no meter answers for it.
constexpr int kSilentStation = 9;
const Meter kMeters[] = {
    {1, Model::QZ6C, {}}, {2, Model::QZ2E, {}}, {3, Model::QZ6D, {}}, {7, Model::QZ5P, "BCD"},
};
// The logged files: station, unit, whether a meter answers.
struct LoggedFile {
    int station;
    int unit;
    bool qz5p;
    bool answers;
};
constexpr LoggedFile kFiles[] = {
    {1, 0, false, true}, {2, 0, false, true}, {3, 0, false, true}, {7, 0, true, true},
    {7, 1, true, true},  {7, 2, true, true},  {7, 3, true, true},  {kSilentStation, 0, false, false},
};

class RecorderEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(m_root.path()).mkpath(QStringLiteral("work"));
        QDir(m_root.path()).mkpath(QStringLiteral("db"));
        QFile::copy(QStringLiteral(ORDOVA_DB_TEMPLATE), LogTemplatePath(Work()));
        m_app.m_workFolder = Work();
        m_app.m_timeoutSec = 3;
        m_app.m_retryMax = 0;
        for (const Meter& meter : kMeters) {
            metersim::StationSpec spec;
            spec.number = meter.station;
            spec.model = meter.model;
            spec.expansionUnits = meter.units;
            ASSERT_TRUE(m_sim.addStation(spec));
            Register(meter.station, static_cast<int>(meter.model));
        }
        Register(kSilentStation, StationType::QZ9H);
        for (std::int64_t& time : m_app.m_lastMonthlyTime)
            time = QDateTime::currentSecsSinceEpoch();

        ChannelSettings settings;
        const uint32_t waitMs = LinkTimeoutMs(m_app.m_timeoutSec);
        settings.connectTimeoutMs = settings.sendTimeoutMs = settings.receiveTimeoutMs = waitMs;
        settings.readTimeoutMs = settings.writeTimeoutMs = waitMs;
        m_app.m_netType = settings.type = NetworkType::Ethernet;
        settings.remoteAddress = "127.0.0.1";
        settings.remotePort = m_sim.listenTcp(0);
        ASSERT_NE(settings.remotePort, 0);
        m_app.m_channels[0]->Configure(settings);
        int failure = 0;
        OpenCommLinks(m_app, [&](int error) { failure = error; });
        ASSERT_EQ(failure, 0);

        ASSERT_TRUE(m_recorder.OpenLogDatabase());
        m_engine.SetViews(&m_registry);
        m_engine.SetRecorder(&m_recorder);
        m_registry.Register(ViewRole::Log, &m_view, ViewReport{{}, 1, 0});
    }

    void TearDown() override
    {
        if (m_thread)
            m_thread->Stop();
        m_registry.Unregister(ViewRole::Log, &m_view);
    }

    void Register(int station, int type)
    {
        StationRecord& record = m_app.m_stationTable.Record(station, 0);
        record.registered = true;
        record.type = type;
    }

    void StartLogging()
    {
        {
            const auto lock = m_app.LockModel();
            m_app.m_logging = true;
            m_app.m_logViewOpen = true;
            m_app.m_logInterval = 1;
        }
        m_thread = std::make_unique<CPollingThread>(m_app, m_engine, &m_registry);
        m_thread->Start();
    }

    QString Work() const { return m_root.filePath(QStringLiteral("work")); }
    QString FilePath(const char* folder, const LoggedFile& file) const
    {
        return Work() + u'/' + QLatin1String(folder) + u'/' + TempLogFileName(file.station, file.unit, file.qz5p);
    }
    QStringList Lines(const QString& path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = DecodeCodePage(file.readAll(), kCodePageJapanese).split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        return lines;
    }
    int Records(const LoggedFile& file) const
    {
        return std::max(0, static_cast<int>(Lines(FilePath(kTempLogFolder, file)).size()) - 4);
    }

    QTemporaryDir m_root;
    metersim::MeterSimulator m_sim;
    COrdovaApp m_app;
    CChannelLinks m_links{m_app};
    CPollingEngine m_engine{m_app, m_links};
    CViewRegistry m_registry;
    LogView m_view;
    CLogRecorder m_recorder{m_app, &m_registry};
    std::unique_ptr<CPollingThread> m_thread;
};

} // namespace

TEST_F(RecorderEndToEnd, LoggingRunLeavesLogsTwinsRowsAndCsvFiles)
{
    StartLogging();
    const auto enough = [&] {
        for (const LoggedFile& file : kFiles) {
            if (Records(file) < 2)
                return false;
        }
        return true;
    };
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (!enough() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    {
        const auto lock = m_app.LockModel();
        m_app.m_logging = false;
    }
    m_thread->Stop();
    ASSERT_TRUE(enough());

    CAdoConnection db;
    ASSERT_EQ(db.Open(LogDatabasePath(Work())), 1);
    for (const LoggedFile& file : kFiles) {
        const QStringList lines = Lines(FilePath(kTempLogFolder, file));
        const std::string name = TempLogFileName(file.station, file.unit, file.qz5p).toStdString();
        EXPECT_EQ(Lines(FilePath(kTwinFolder, file)), lines) << name;
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("'局番:%1").arg(file.station))) << name;
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("'データ収集周期:1秒"))) << name;
        const int columns = static_cast<int>(lines[3].count(u','));
        const int n = file.unit * 100 + file.station;
        for (int i = 4; i < lines.size(); ++i) {
            const QString& line = lines[i];
            EXPECT_EQ(line.count(u','), columns) << name << " " << line.toStdString();
            EXPECT_EQ(line.contains(QStringLiteral("Error")), !file.answers) << name << " " << line.toStdString();
            if (!file.answers)
                continue;
            // Each answered line has its Daily row at the same time.
            const QDateTime time = QDateTime::fromString(line.left(19), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
            const RecordsetPtr row = db.OpenForwardOnly(
                QStringLiteral("SELECT MeasValue2 FROM Daily%1 WHERE MeasTime = ?").arg(n), {MeasTime::FromDateTime(time)});
            ASSERT_NE(row, nullptr);
            EXPECT_FALSE(row->IsEOF()) << name << " " << line.toStdString();
        }
        const RecordsetPtr monthly =
            db.OpenForwardOnly(QStringLiteral("SELECT COUNT(*) FROM Monthly WHERE StationNo = ?"), {n});
        ASSERT_NE(monthly, nullptr);
        EXPECT_EQ(monthly->GetInt(0), file.answers ? 1 : 0) << name;
    }
    // The energy of station 1 in its line and in its row agree.
    const QStringList station1 = Lines(FilePath(kTempLogFolder, kFiles[0]));
    const QStringList cells = station1.constLast().split(u',');
    const RecordsetPtr newest = db.OpenForwardOnly(QStringLiteral("SELECT MeasValue2 FROM Daily1 ORDER BY MeasTime DESC"));
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(FormatCell(CellFormat::Fixed2, newest->GetDouble(0)), u',' + cells[2]);

    {
        const auto lock = m_app.LockModel();
        m_app.m_autoSave = true;
    }
    EXPECT_EQ(m_recorder.AutoSaveLogs(), 0);
    EXPECT_EQ(QDir(Work() + QStringLiteral("/log")).entryList(QDir::Files).size(), static_cast<int>(std::size(kFiles)));
    EXPECT_TRUE(QDir(Work() + QStringLiteral("/tmp_auto")).entryList(QDir::Files).isEmpty());
}

namespace {

// The monitor as it refreshes: how often it heard of its station, and how
// often the station then had live values (no error flag); safe to read
// from the test.
class MonitorProbe : public IEngineView
{
public:
    MonitorProbe(const COrdovaApp& app, int station) : m_app(app), m_station(station) {}
    void OnEngineMessage(unsigned message, quintptr) override
    {
        if (message != WM_MONITOR_UPDATE)
            return;
        bool live = false;
        {
            const auto lock = m_app.LockModel();
            live = !m_app.m_stationTable.Record(m_station, 0).errorFlag;
        }
        const std::lock_guard lock(m_mutex);
        ++m_heard;
        m_live += live ? 1 : 0;
    }
    int Heard() const
    {
        const std::lock_guard lock(m_mutex);
        return m_heard;
    }
    int Live() const
    {
        const std::lock_guard lock(m_mutex);
        return m_live;
    }

private:
    const COrdovaApp& m_app;
    const int m_station;
    mutable std::mutex m_mutex;
    int m_heard = 0;
    int m_live = 0;
};

// The record lines of a log file (its time stamps and whether they are errors).
struct RecordLine {
    QDateTime time;
    bool error;
};

class RecordingInRealTime : public RecorderEndToEnd
{
protected:
    void SetUp() override
    {
        RecorderEndToEnd::SetUp();
        m_app.m_timeoutSec = 1;
    }

    std::vector<RecordLine> RecordLines(const LoggedFile& file) const
    {
        std::vector<RecordLine> records;
        for (const QString& line : Lines(FilePath(kTempLogFolder, file)).mid(4))
            records.push_back({QDateTime::fromString(line.left(19), QStringLiteral("yyyy/MM/dd HH:mm:ss")),
                               line.contains(QStringLiteral("Error"))});
        return records;
    }

    template <class Condition>
    bool WaitFor(Condition condition, std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    void RunFor(std::chrono::milliseconds span)
    {
        const auto until = std::chrono::steady_clock::now() + span;
        WaitFor([&] { return std::chrono::steady_clock::now() >= until; }, 600s);
    }

    int GoodRecordsAfter(const LoggedFile& file, const QDateTime& since) const
    {
        int count = 0;
        for (const RecordLine& record : RecordLines(file))
            count += !record.error && record.time > since ? 1 : 0;
        return count;
    }
    bool AllAnsweringUnitsRecordedAfter(const QDateTime& since) const
    {
        return std::all_of(std::begin(kFiles), std::end(kFiles),
                           [&](const LoggedFile& file) { return !file.answers || GoodRecordsAfter(file, since) > 0; });
    }
};

} // namespace

// Logging at 1 s with a meter that never answers: every answering unit gets
// a record at each cycle, and a cycle lasts what its frames need on the wire
// (one frame a 50 ms pass) plus the silent meter's one time-out, not a
// second per unit. No file gets two records in one second.
TEST_F(RecordingInRealTime, EveryUnitIsRecordedAtTheCycleTheWireAllowsBesideASilentMeter)
{
    constexpr int kCycles = 3;
    StartLogging();
    // From one record of station 1 to the one kCycles cycles later.
    ASSERT_TRUE(WaitFor([&] { return Records(kFiles[0]) >= 2; }, 60s));
    const int first = Records(kFiles[0]);
    ASSERT_TRUE(WaitFor([&] { return Records(kFiles[0]) > first; }, 30s));
    const qint64 framesBefore = m_sim.frameCount();
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([&] { return Records(kFiles[0]) >= first + 1 + kCycles; }, 60s));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const qint64 frames = m_sim.frameCount() - framesBefore;
    {
        const auto lock = m_app.LockModel();
        m_app.m_logging = false;
    }
    m_thread->Stop();
    ASSERT_TRUE(m_recorder.Flush());

    // What one cycle may take: its frames one a pass, and the silent
    // meter's time-out (TIMEOUT up to TIMEOUT + 1 s, sent once: it had
    // failed before), with half a second of slack for a busy machine.
    const double passBound = static_cast<double>(frames) / kCycles * 0.050;
    const double allowed = std::max(1.0, passBound + m_app.m_timeoutSec + 1.0) + 0.5;
    EXPECT_LE(seconds / kCycles, allowed) << frames << " frames in " << kCycles << " cycles, " << seconds << " s";
    for (const LoggedFile& file : kFiles) {
        const std::vector<RecordLine> records = RecordLines(file);
        const std::string name = TempLogFileName(file.station, file.unit, file.qz5p).toStdString();
        ASSERT_GE(records.size(), 3u) << name;
        for (std::size_t i = 1; i < records.size(); ++i)
            EXPECT_LT(records[i - 1].time, records[i].time) << name << " record " << i;
        // Every unit keeps the cycle of station 1 (a record more or less at the edges).
        EXPECT_GE(static_cast<int>(records.size()), Records(kFiles[0]) - 1) << name;
    }
}

// The meters' converter goes away for a while and comes back: the stations
// fail (error lines, the monitor told), and every one of them, the one the
// monitor shows included, is recorded and monitored again by itself.
TEST_F(RecordingInRealTime, StationsComeBackByThemselvesWhenTheirLineReturns)
{
    constexpr int kMonitored = 3;
    MonitorProbe monitor(m_app, kMonitored);
    m_registry.Register(ViewRole::Monitor, &monitor, ViewReport{LoadResString(3006), kMonitored, 0});
    {
        const auto lock = m_app.LockModel();
        m_app.m_monitoring = true;
        m_app.m_monitorStation = kMonitored;
        m_app.m_monitorInterval = 30;  // failed, it is tried far more often than this
    }
    StartLogging();
    ASSERT_TRUE(WaitFor([&] { return AllAnsweringUnitsRecordedAfter({}); }, 60s));

    const quint16 port = m_app.m_channels[0]->Settings().remotePort;
    m_sim.closeEndpoints();
    const auto stationFailed = [&](int station) {
        const auto lock = m_app.LockModel();
        return m_app.m_stationTable.Record(station, 0).connState == ConnState::Failed;
    };
    ASSERT_TRUE(WaitFor([&] { return stationFailed(1) && stationFailed(kMonitored) && stationFailed(7); }, 30s));
    const int monitorHeardBefore = monitor.Heard();
    RunFor(6s);
    // The monitor hears of its silent station, so that its panels go blank.
    EXPECT_GT(monitor.Heard(), monitorHeardBefore);
    const std::vector<RecordLine> station1 = RecordLines(kFiles[0]);
    EXPECT_TRUE(std::any_of(station1.begin(), station1.end(), [](const RecordLine& r) { return r.error; }));

    const int liveBefore = monitor.Live();
    ASSERT_EQ(m_sim.listenTcp(port), port);
    const QDateTime back = QDateTime::currentDateTime();
    const auto recovered = [&] {
        const auto lock = m_app.LockModel();
        for (const Meter& meter : kMeters) {
            const StationRecord& record = m_app.m_stationTable.Record(meter.station, 0);
            if (record.connState != ConnState::Connected || record.errorFlag)
                return false;
        }
        return true;
    };
    // Two cycles of the silent station 9's time-out and the frames, with room to spare.
    EXPECT_TRUE(WaitFor([&] { return recovered() && AllAnsweringUnitsRecordedAfter(back); }, 20s));
    // The monitor shows live values again, long before its 30 s interval.
    EXPECT_TRUE(WaitFor([&] { return monitor.Live() > liveBefore; }, 5s));
    {
        const auto lock = m_app.LockModel();
        m_app.m_logging = false;
        m_app.m_monitoring = false;
    }
    m_thread->Stop();
    m_registry.Unregister(ViewRole::Monitor, &monitor);
}
