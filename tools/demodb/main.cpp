// Writes a few days of logging into the measurement database of a working
// folder, through the recorder's own row writer, so that the graph windows
// have something to show before the first logging run:
//
//     ordova_demodb WORKFOLDER [days]
//
// The history is that of the meters the simulator plays for the folder
// (its metersim.conf: the same seed and stations), logged every two minutes
// up to now, the moment the simulator is about to start: each meter's loads
// are the simulator's, and its counters end where the simulator's meters
// begin, so that the first live readings follow the history without a
// step. Only the stations that the folder's Terminal.ini registers and the
// simulator plays get a history. A database that holds rows already is left
// as it is.

#include "model/DatabaseFiles.h"
#include "model/MeasurementSchema.h"
#include "platform/CAdoConnection.h"
#include "platform/CPrivateProfile.h"
#include "recorder/MeasurementRows.h"
#include "tools/demodb/DemoMeter.h"
#include "tools/metersim/SimConfig.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kDefaultDays = 3;
constexpr qint64 kIntervalSeconds = 120;
constexpr qint64 kSecondsPerDay = 24 * 3600;
constexpr qint64 kMsPerSecond = 1000;
constexpr int kCurrencyYen = 0;
constexpr int kGeneralRows = 0;

struct DemoStation {
    int number;
    DemoMeter meter;
};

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
    for (const metersim::StationSpec& spec : simulator.stations)
        if (IsRegistered(terminalIni, spec.number))
            stations.push_back({spec.number, DemoMeter(spec, simulator.seed, startMs)});
    return stations;
}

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

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ordova_demodb WORKFOLDER [days]\n");
        return 2;
    }
    const QString work = QString::fromLocal8Bit(argv[1]);
    const int days = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultDays;
    metersim::SimConfig simulator;
    QString error;
    if (!simulator.loadFile(QDir(work).filePath(QStringLiteral("metersim.conf")), &error)) {
        std::fprintf(stderr, "no simulator configuration: %s\n", qPrintable(error));
        return 1;
    }
    if (!EnsureLogDatabase(work, &error)) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(error));
        return 1;
    }
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    const std::vector<DemoStation> stations = ReadStations(work, simulator, nowMs);
    CAdoConnection db;
    if (db.Open(LogConnectionString(work)) != 1) {
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(db.LastError()));
        return 1;
    }
    if (HasRows(db, stations)) {
        std::printf("the demonstration database holds rows already\n");
        return 0;
    }
    const qint64 last = nowMs / kMsPerSecond / kIntervalSeconds * kIntervalSeconds;
    const qint64 first = last - qint64(days) * kSecondsPerDay;
    for (const DemoStation& s : stations) {
        qint64 previous = 0;
        for (qint64 t = first; t <= last; t += kIntervalSeconds) {
            if (!WriteRecordRows(db, kCurrencyYen, s.number, kGeneralRows, s.meter.RecordAt(t * kMsPerSecond), t,
                                 previous)) {
                std::fprintf(stderr, "writing station %d failed: %s\n", s.number, qPrintable(db.LastError()));
                return 1;
            }
            previous = t;
        }
    }
    std::printf("wrote %d days of rows for %zu stations\n", days, stations.size());
    return 0;
}
