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
#include "platform/MeasTime.h"
#include "tools/metersim/MeterSimulator.h"

#include <QCoreApplication>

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
    {
        const auto lock = m_app.LockModel();
        m_app.m_logging = true;
        m_app.m_logViewOpen = true;
        m_app.m_logInterval = 1;
    }
    m_thread = std::make_unique<CPollingThread>(m_app, m_engine, &m_registry);
    m_thread->Start();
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
