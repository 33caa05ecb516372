// The demonstration folder after scripts/run.sh's preparation: demo/ copied
// into a working folder and its history written, as ordova_demodb does. Then the program logs
// the meters that the simulator plays for that folder, and their first
// live rows follow the history's last rows without a step that the loads
// could not have made.

#include "comm/CommLinks.h"
#include "comm/IEngineView.h"
#include "config/TerminalIni.h"
#include "model/DatabaseFiles.h"
#include "model/MeasurementSchema.h"
#include "platform/CAdoConnection.h"
#include "platform/MeasTime.h"
#include "recorder/CLogRecorder.h"
#include "support/MeterLine.h"
#include "tools/demodb/DemoHistory.h"
#include "tools/metersim/SimConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>

using namespace std::chrono_literals;

namespace {

// One day of history is as good a join as run.sh's three, and quicker.
constexpr int kHistoryDays = 1;

constexpr double kSecondsPerHour = 3600;
// More than any simulated load draws: at most 10.5 kW swinging by a
// quarter, at a power factor of at least 0.83; at most 2.2 counts a second.
constexpr double kMostPower = 20;
constexpr double kMostCounts = 2.2;
// A load that swings by a quarter around its base, its power factor by
// 0.02, never moves by more than this share of itself; a voltage by 1 %.
constexpr double kLoadShare = 0.6;
constexpr double kVoltageShare = 0.02;
// The coarsest last digit of a column: a QZ6D's energy and the on time
// in tenths, counts whole.
constexpr double kTenth = 0.1;
constexpr double kOne = 1;
constexpr double kHundredth = 0.01;

// The columns of a Daily row that the graphs read, and the on and off
// times: a counter may rise by what the loads make in the time between the
// rows, an instantaneous value may move by a share of itself.
struct Column {
    enum Kind { Counter, Instant };
    int column;
    Kind kind;
    double perSecond;  // a counter's most a second; an instantaneous value's share
    double digit;
};
constexpr double kMostPerSecond = kMostPower / kSecondsPerHour;
constexpr double kHourPerSecond = 1 / kSecondsPerHour;
constexpr Column kColumns[] = {
    {1, Column::Instant, kLoadShare, kHundredth},        // active power
    {2, Column::Counter, kMostPerSecond, kTenth},        // active energy
    {3, Column::Instant, kLoadShare, kTenth},            // currents
    {4, Column::Instant, kLoadShare, kTenth},
    {11, Column::Instant, kLoadShare, kTenth},
    {5, Column::Instant, kVoltageShare, kTenth},         // voltages
    {6, Column::Instant, kVoltageShare, kTenth},
    {12, Column::Instant, kVoltageShare, kTenth},
    {8, Column::Counter, kHourPerSecond, kTenth},        // on and off time
    {9, Column::Counter, kHourPerSecond, kTenth},
    {10, Column::Counter, kMostCounts, kOne},            // count
    {13, Column::Instant, kLoadShare, kHundredth},       // reactive and apparent power
    {14, Column::Instant, kLoadShare, kHundredth},
    {15, Column::Counter, kMostPerSecond, kHundredth},   // reactive and apparent energy
    {16, Column::Counter, kMostPerSecond, kHundredth},
};

class LogView : public IEngineView
{
public:
    void OnEngineMessage(unsigned, quintptr) override {}
};

// A row of Daily<n>: its time and MeasValue1..16.
struct Row {
    QDateTime time;
    std::array<double, MeasurementSchema::kDailyValues> values{};
    double value(int column) const { return values[size_t(column - 1)]; }
};

std::optional<Row> ReadRow(CAdoConnection& db, int station, const char* order, const QString& after = {})
{
    QString sql = QStringLiteral("SELECT * FROM %1").arg(MeasurementSchema::DailyTableName(station));
    SqlParams params;
    if (!after.isEmpty()) {
        sql += QStringLiteral(" WHERE MeasTime > ?");
        params.emplace_back(after);
    }
    sql += QStringLiteral(" ORDER BY MeasTime %1 LIMIT 1").arg(QLatin1String(order));
    const RecordsetPtr rows = db.OpenForwardOnly(sql, params);
    if (!rows || rows->IsEOF())
        return std::nullopt;
    Row row;
    row.time = MeasTime::ToDateTime(rows->GetText(QStringLiteral("MeasTime")));
    for (int k = 1; k <= MeasurementSchema::kDailyValues; ++k)
        row.values[size_t(k - 1)] = rows->GetDouble(MeasurementSchema::ValueColumn(k));
    return row;
}

class DemoPreparation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QDir source(QStringLiteral(ORDOVA_DEMO_SOURCE));
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("work")));
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("db")));
        for (const QString& name : source.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(source.filePath(name), QDir(Work()).filePath(name))) << name.toStdString();
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORDOVA_DB_TEMPLATE), LogTemplatePath(Work())));
    }

    void TearDown() override
    {
        if (!m_line)
            return;
        m_line->Stop();
        m_line->registry.Unregister(ViewRole::Log, &m_view);
    }

    QString Work() const { return m_root.filePath(QStringLiteral("work")); }

    // What scripts/run.sh has ordova_demodb do before it starts the
    // simulator.
    void Prepare()
    {
        QString message;
        EXPECT_EQ(DemoHistory::Write(Work(), kHistoryDays, QDateTime::currentMSecsSinceEpoch(), &message),
                  DemoHistory::Result::Written)
            << message.toStdString();
    }

    // The meters of the folder's metersim.conf, as the metersim program
    // plays them, started now, behind a TCP port of their own; the program
    // with the folder's Terminal.ini.
    void StartSimulator()
    {
        QString error;
        ASSERT_TRUE(m_simConfig.loadFile(QDir(Work()).filePath(QStringLiteral("metersim.conf")), &error))
            << error.toStdString();
        m_line = std::make_unique<MeterLine>(m_simConfig.seed);
        // Its clock stands at the moment it starts: its first answers are
        // those of that moment, however long the logging takes to get them.
        m_line->sim.useManualClock(QDateTime::currentMSecsSinceEpoch());
        for (const metersim::StationSpec& spec : m_simConfig.stations)
            ASSERT_TRUE(m_line->sim.addStation(spec));
        m_line->app.m_workFolder = Work();
        LoadStationTable(m_line->app);
        m_line->UseTcp();
    }

    // The program logs every registered station, every second, into the
    // folder's database.
    void StartLogging()
    {
        COrdovaApp& app = m_line->app;
        int failure = 0;
        OpenCommLinks(app, [&](int error) { failure = error; });
        ASSERT_EQ(failure, 0);
        m_recorder = std::make_unique<CLogRecorder>(app, &m_line->registry);
        ASSERT_TRUE(m_recorder->OpenLogDatabase());
        m_line->engine.SetRecorder(m_recorder.get());
        m_line->registry.Register(ViewRole::Log, &m_view, ViewReport{{}, 1, 0});
        {
            const auto lock = app.LockModel();
            app.m_logging = true;
            app.m_logViewOpen = true;
            app.m_logInterval = 1;
        }
        m_line->Start();
    }

    QTemporaryDir m_root;
    metersim::SimConfig m_simConfig;
    LogView m_view;
    std::unique_ptr<MeterLine> m_line;
    std::unique_ptr<CLogRecorder> m_recorder;
};

TEST_F(DemoPreparation, TheHistoryEndsWhereTheSimulatorsMetersBegin)
{
    Prepare();
    StartSimulator();
    CAdoConnection db;
    ASSERT_EQ(db.Open(LogConnectionString(Work())), 1);
    std::map<int, Row> history;
    for (const metersim::StationSpec& spec : m_simConfig.stations) {
        const std::optional<Row> last = ReadRow(db, spec.number, "DESC");
        ASSERT_TRUE(last) << "no history of station " << spec.number;
        history[spec.number] = *last;
    }
    db.Close();

    StartLogging();
    std::map<int, Row> live;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    CAdoConnection reader;
    ASSERT_EQ(reader.Open(LogConnectionString(Work())), 1);
    while (live.size() < history.size() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        for (const auto& [station, last] : history)
            if (!live.count(station))
                if (const std::optional<Row> first = ReadRow(reader, station, "ASC", MeasTime::FromDateTime(last.time)))
                    live[station] = *first;
    }
    ASSERT_EQ(live.size(), history.size());

    for (const auto& [station, last] : history) {
        const Row& first = live[station];
        const double seconds = static_cast<double>(last.time.secsTo(first.time));
        ASSERT_GT(seconds, 0) << station;
        for (const Column& c : kColumns) {
            const double step = first.value(c.column) - last.value(c.column);
            const std::string what = "station " + std::to_string(station) + " MeasValue" + std::to_string(c.column)
                                     + ": " + std::to_string(last.value(c.column)) + " -> "
                                     + std::to_string(first.value(c.column));
            if (c.kind == Column::Counter) {
                EXPECT_GE(step, -c.digit) << what;
                EXPECT_LE(step, c.perSecond * seconds + c.digit) << what;
            } else {
                const double larger = std::max(std::abs(last.value(c.column)), std::abs(first.value(c.column)));
                EXPECT_LE(std::abs(step), c.perSecond * larger + c.digit) << what;
            }
        }
    }
}

} // namespace
