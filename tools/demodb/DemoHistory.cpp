/*
 * Fills a work folder's measurement database with past rows for the simulated meters, so that
 * there is history to show before polling begins. Write loads the simulator's configuration, makes
 * sure the database exists, selects the stations and stops if they already have rows. Otherwise it
 * asks each station's DemoMeter for a record at every interval and stores it through
 * WriteRecordRows, oldest first.
 */
#include "tools/demodb/DemoHistory.h"

#include "model/DatabaseFiles.h"
#include "model/MeasurementSchema.h"
#include "platform/CAdoConnection.h"
#include "platform/CPrivateProfile.h"
#include "recorder/MeasurementRows.h"
#include "tools/demodb/DemoMeter.h"
#include "tools/metersim/SimConfig.h"

#include <QDir>

#include <vector>

namespace {

constexpr qint64 kIntervalSeconds = 120;
constexpr qint64 kSecondsPerDay = 24 * 3600;
constexpr qint64 kMsPerSecond = 1000;
constexpr int kCurrencyYen = 0;
constexpr int kGeneralRows = 0;

struct DemoStation {
    int number;
    DemoMeter meter;
};

// A missing KNO entry reads as 0 and so counts as not registered.
bool IsRegistered(const CPrivateProfile& terminalIni, int station)
{
    return terminalIni.GetInt(QStringLiteral("CONN"), QStringLiteral("KNO%1").arg(station), 0) != 0;
}

// The registered stations that the simulator plays, with its meters as they
// will be when it starts at startMs.
std::vector<DemoStation> ReadStations(const QString& workFolder, const metersim::SimConfig& simulator, qint64 startMs)
{
    const CPrivateProfile terminalIni(QDir(workFolder).filePath(QStringLiteral("Terminal.ini")));
    std::vector<DemoStation> stations;
    // A station needs both sides: one that is only registered or only simulated gets no rows.
    for (const metersim::StationSpec& spec : simulator.stations)
        if (IsRegistered(terminalIni, spec.number))
            stations.push_back({spec.number, DemoMeter(spec, simulator.seed, startMs)});
    return stations;
}

// One row in one station's daily table is enough. A query that returns no result set counts as no
// rows.
bool HasRows(CAdoConnection& db, const std::vector<DemoStation>& stations)
{
    for (const DemoStation& s : stations) {
        const auto rows = db.OpenForwardOnly(
            QStringLiteral("SELECT COUNT(*) FROM %1").arg(MeasurementSchema::DailyTableName(s.number)), {});
        if (rows && !rows->IsEOF() && rows->GetInt(0) > 0)
            return true;
    }
    return false;
}

} // namespace

DemoHistory::Result DemoHistory::Write(const QString& workFolder, int days, qint64 nowMs, QString* message)
{
    metersim::SimConfig simulator;
    QString error;
    // Loaded before the database is touched, so a folder without a usable configuration does not
    // get a database from here.
    if (!simulator.loadFile(QDir(workFolder).filePath(QStringLiteral("metersim.conf")), &error)) {
        *message = QStringLiteral("no simulator configuration: %1").arg(error);
        return Result::Failed;
    }
    if (!EnsureLogDatabase(workFolder, &error)) {
        *message = QStringLiteral("no database: %1").arg(error);
        return Result::Failed;
    }
    // The meters are set to start at nowMs, although they are asked for earlier times below.
    const std::vector<DemoStation> stations = ReadStations(workFolder, simulator, nowMs);
    CAdoConnection db;
    // Open reports success as 1; other results are failures.
    if (db.Open(LogConnectionString(workFolder)) != 1) {
        *message = QStringLiteral("cannot open the database: %1").arg(db.LastError());
        return Result::Failed;
    }
    if (HasRows(db, stations)) {
        *message = QStringLiteral("the demonstration database holds rows already");
        return Result::LeftAsItWas;
    }
    // Integer division rounds down to a whole interval: 1000 seconds gives 1000 / 120 = 8, and 8 *
    // 120 = 960.
    const qint64 last = nowMs / kMsPerSecond / kIntervalSeconds * kIntervalSeconds;
    const qint64 first = last - qint64(days) * kSecondsPerDay;
    for (const DemoStation& s : stations) {
        // Starts at 0 again for each station, since its first row has no earlier one; after that
        // it holds the time of the row before.
        qint64 previous = 0;
        // Both ends are included, so one day gives 86400 / 120 + 1 = 721 times. The loop counts in
        // seconds, while RecordAt takes milliseconds.
        for (qint64 t = first; t <= last; t += kIntervalSeconds) {
            if (!WriteRecordRows(db, kCurrencyYen, s.number, kGeneralRows, s.meter.RecordAt(t * kMsPerSecond), t,
                                 previous)) {
                *message = QStringLiteral("writing station %1 failed: %2").arg(s.number).arg(db.LastError());
                return Result::Failed;
            }
            previous = t;
        }
    }
    *message = QStringLiteral("wrote %1 days of rows for %2 stations").arg(days).arg(stations.size());
    // Also reached when no station qualified; the message then names 0 stations.
    return Result::Written;
}
