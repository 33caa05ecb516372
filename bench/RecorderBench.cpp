// What one log record costs and how large the measurement database grows.
//
//   bench_recorder [rounds] [folder]
//
// First: 99 stations (the models in turn, a QZ5P among them with three
// expansion units) are logged for `rounds` cycles with a synthetic clock,
// one cycle a minute: each record is the whole record, the database rows
// and the lines in the temporary log and its twin. The time of every record
// is taken; the median and the 99th percentile are printed.
// Then: a year of hourly records (8760 per unit) of the same units goes
// into a fresh database through the same row writers; its size follows.
// Both run in `folder` (a temporary folder by default), so a real disk can
// be chosen.

#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CAdoConnection.h"
#include "recorder/CLogRecorder.h"
#include "model/DatabaseFiles.h"
#include "recorder/LogRecordSnapshot.h"
#include "recorder/MeasurementRows.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;
using Wall = std::chrono::system_clock;

constexpr int kStations = 99;
constexpr int kDefaultRounds = 100;
constexpr int kHoursPerYear = 8760;
constexpr int kLoggingIntervalSeconds = 60;
constexpr int kQZ5PUnits = 4;  // main unit and units B, C, D

// One logged unit: its station and unit number.
struct Unit {
    int station;
    int unit;
};

// The stations 1..99 with the models in turn; every seventh a QZ5P.
std::vector<Unit> PrepareStations(COrdovaApp& app)
{
    std::vector<Unit> units;
    for (int station = 1; station <= kStations; ++station) {
        StationRecord& record = app.m_stationTable.Record(station, 0);
        record.registered = true;
        record.type = (station - 1) % StationType::kCount;
        record.unitKind = {'B', 'B', 'C', 'D', 0, 0, 0, 0};
        const int count = record.type == StationType::QZ5P ? kQZ5PUnits : 1;
        for (int unit = 0; unit < count; ++unit) {
            StationRecord& values = app.m_stationTable.Record(station, unit);
            values.activePower = 12.34 + station;
            values.activeEnergy = 1000.5 * station + unit;
            values.current = {10.1, 11.2, 12.3};
            values.voltage = {100.1, 200.2, 300.3};
            values.rate = {25, 0.2, 0.18, 1.5, 30, 0.45};
            values.analogValue = {1234, 4321};
            values.analogDivisor = {10, 100};
            values.channelCount = {5000, 6000};
            values.channelScale = {0.1, 0.01};
            units.push_back({station, unit});
        }
    }
    return units;
}

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

qint64 FileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

// The whole record of every unit, `rounds` times.
void MeasureRecords(const QString& root, int rounds)
{
    const QString work = root + QStringLiteral("/records/work");
    QDir().mkpath(work);
    auto app = std::make_unique<COrdovaApp>();
    app->m_workFolder = work;
    app->m_logInterval = kLoggingIntervalSeconds;
    const std::vector<Unit> units = PrepareStations(*app);
    Wall::time_point now = Wall::time_point(std::chrono::seconds(QDateTime(QDate(2024, 1, 1), QTime(0, 0)).toSecsSinceEpoch()));
    for (std::int64_t& time : app->m_lastMonthlyTime)
        time = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    CLogRecorder recorder(*app, nullptr, {[&] { return now; }, [&](std::chrono::milliseconds wait) { now += wait; }});
    if (!recorder.OpenLogDatabase()) {
        std::fprintf(stderr, "the database cannot be opened in %s\n", qPrintable(work));
        return;
    }
    std::vector<double> millis;
    millis.reserve(units.size() * static_cast<std::size_t>(rounds));
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const Unit& unit : units) {
            const LogRecordSnapshot snapshot = TakeLogRecordSnapshot(*app, unit.station, unit.unit, false);
            const Steady::time_point began = Steady::now();
            const CLogRecorder::RecordResult result = recorder.WriteRecord(snapshot);
            millis.push_back(std::chrono::duration<double, std::milli>(Steady::now() - began).count());
            failures += result.rows && result.tempLog && result.twin ? 0 : 1;
            now += std::chrono::milliseconds(5);
        }
        now += std::chrono::seconds(kLoggingIntervalSeconds);
    }
    double total = 0;
    for (const double ms : millis)
        total += ms;
    std::printf("records: %zu (%zu units x %d rounds), failed: %d\n", millis.size(), units.size(), rounds, failures);
    std::printf("per record: median %.3f ms, 99th percentile %.3f ms, mean %.3f ms, max %.3f ms\n",
                Percentile(millis, 0.5), Percentile(millis, 0.99), total / static_cast<double>(millis.size()),
                Percentile(millis, 1.0));
}

// A year of hourly rows of every unit.
void MeasureYear(const QString& root)
{
    const QString work = root + QStringLiteral("/year/work");
    QDir().mkpath(work);
    auto app = std::make_unique<COrdovaApp>();
    const std::vector<Unit> units = PrepareStations(*app);
    QString error;
    if (!EnsureLogDatabase(work, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return;
    }
    const qint64 emptySize = FileSize(LogDatabasePath(work));
    CAdoConnection db;
    if (!db.Open(LogConnectionString(work)))
        return;
    const std::int64_t start = QDateTime(QDate(2024, 1, 1), QTime(0, 0)).toSecsSinceEpoch();
    std::vector<std::int64_t> lastMonthly(kStations + 1, start);
    const Steady::time_point began = Steady::now();
    long rows = 0;
    for (int hour = 0; hour < kHoursPerYear; ++hour) {
        const std::int64_t time = start + static_cast<std::int64_t>(hour) * 3600;
        for (const Unit& unit : units) {
            const StationRecord& main = app->m_stationTable.Record(unit.station, 0);
            StationRecord record = app->m_stationTable.Record(unit.station, unit.unit);
            record.activeEnergy += hour;
            if (WriteRecordRows(db, CurrencyIndex::JPY, unit.unit * 100 + unit.station, RowKindOf(main, unit.unit),
                                record, time, lastMonthly[static_cast<std::size_t>(unit.station)]))
                ++rows;
            lastMonthly[static_cast<std::size_t>(unit.station)] = time;
        }
    }
    const double seconds = std::chrono::duration<double>(Steady::now() - began).count();
    db.Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    db.Close();
    const QString path = LogDatabasePath(work);
    std::printf("year: %ld record rows of %zu units in %.1f s (%.3f ms per record)\n", rows, units.size(), seconds,
                seconds * 1000.0 / static_cast<double>(std::max(rows, 1L)));
    std::printf("database: empty %.1f MB, after a year %.1f MB (+ %.1f MB write-ahead log)\n", emptySize / 1e6,
                FileSize(path) / 1e6, FileSize(path + QStringLiteral("-wal")) / 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
    QTemporaryDir temporary;
    const QString root = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    MeasureRecords(root, rounds);
    MeasureYear(root);
    return 0;
}
