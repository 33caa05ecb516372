// Writes a few days of logging into the measurement database of a working
// folder, through the recorder's own row writer, so that the graph windows
// have something to show before the first logging run:
//
//     ordova_demodb WORKFOLDER [days]
//
// The stations and their types come from the folder's Terminal.ini. A
// database that holds rows already is left as it is.

#include "model/CodeSpaces.h"
#include "model/DatabaseFiles.h"
#include "model/MeasurementSchema.h"
#include "model/StationRecord.h"
#include "platform/CAdoConnection.h"
#include "platform/CPrivateProfile.h"
#include "recorder/MeasurementRows.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDefaultDays = 3;
constexpr int kIntervalSeconds = 120;
constexpr int kCurrencyYen = 0;
constexpr double kVoltage = 200.0;

struct DemoStation {
    int number;
    int type;
    StationRecord record;
};

std::vector<DemoStation> ReadStations(const QString& workFolder)
{
    const CPrivateProfile ini(QDir(workFolder).filePath(QStringLiteral("Terminal.ini")));
    std::vector<DemoStation> stations;
    for (int n = 1; n <= 99; ++n) {
        if (ini.GetInt(QStringLiteral("CONN"), QStringLiteral("KNO%1").arg(n), 0) == 0)
            continue;
        DemoStation station{n, StationType::Normalized(ini.GetInt(QStringLiteral("TERMINAL"),
                                                                  QStringLiteral("TYPE%1").arg(n), 0)),
                            {}};
        station.record.activeEnergy = 1000.0 * n;
        station.record.reactiveEnergy = 300.0 * n;
        station.record.apparentEnergy = 1100.0 * n;
        stations.push_back(station);
    }
    return stations;
}

// A working day's load: low at night, high in the day, a little noise.
double Load(int station, qint64 time)
{
    const double hour = double((time / 60) % (24 * 60)) / 60.0;
    const double day = std::max(0.0, std::sin((hour - 6.0) / 12.0 * M_PI));
    return 5.0 * station + 30.0 * day + 3.0 * std::sin(double(time) / 900.0 + station);
}

void Step(DemoStation& s, qint64 time)
{
    StationRecord& r = s.record;
    const double kW = Load(s.number, time);
    r.activePower = kW;
    r.reactivePower = kW * 0.4;
    r.apparentPower = kW * 1.08;
    const double hours = kIntervalSeconds / 3600.0;
    r.activeEnergy += kW * hours;
    r.reactiveEnergy += r.reactivePower * hours;
    r.apparentEnergy += r.apparentPower * hours;
    const double amps = kW * 1000.0 / (kVoltage * 1.73);
    r.current = {amps, amps * 1.02, amps * 0.98};
    r.voltage = {kVoltage, kVoltage + 1, kVoltage - 1};
    r.pulseCount += kW;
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
    QString error;
    if (!EnsureLogDatabase(work, &error)) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(error));
        return 1;
    }
    std::vector<DemoStation> stations = ReadStations(work);
    CAdoConnection db;
    if (db.Open(LogConnectionString(work)) != 1) {
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(db.LastError()));
        return 1;
    }
    if (HasRows(db, stations)) {
        std::printf("the demonstration database holds rows already\n");
        return 0;
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch() / kIntervalSeconds * kIntervalSeconds;
    const qint64 start = now - qint64(days) * 24 * 3600;
    for (DemoStation& s : stations) {
        qint64 last = 0;
        for (qint64 t = start; t <= now; t += kIntervalSeconds) {
            Step(s, t);
            if (!WriteRecordRows(db, kCurrencyYen, s.number, 0, s.record, t, last)) {
                std::fprintf(stderr, "writing station %d failed: %s\n", s.number, qPrintable(db.LastError()));
                return 1;
            }
            last = t;
        }
    }
    std::printf("wrote %d days of rows for %zu stations\n", days, stations.size());
    return 0;
}
