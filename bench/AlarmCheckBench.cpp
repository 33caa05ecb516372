// How long one demand and power-factor alarm check takes on the user
// interface thread: 99 registered stations, every seventh a QZ5P with seven
// power units (197 terminals), all in groups, every demand, power-factor and
// group alarm watched, against rings filled as a year of logging leaves them
// (each ring full: hourly rows for a year, the last two hours every 60 s).
//
//     bench_alarm_check [repetitions]
//
// Each check reads the database afresh, as the graph menu's check does once
// a minute; the first one, which finds nothing of the database in the
// connection's page cache, is given apart from the later ones.

#include "BenchTiming.h"

#include "graphs/menu/CAlarmCheck.h"
#include "graphs/menu/CConfigAlarmReadings.h"
#include "graphs/data/CGraphConfig.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CAdoConnection.h"
#include "model/DatabaseFiles.h"
#include "platform/MeasTime.h"
#include "model/MeasurementSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr double kTargetMs = 50;
constexpr int kQz5pEvery = 7;
constexpr int kGroups = 16;
constexpr int kRecentRows = 120;         // the last two hours, one a minute
constexpr int kRecentSeconds = 60;
constexpr int kOlderSeconds = 3600;
const QDateTime kLastRow(QDate(2025, 12, 30), QTime(14, 16, 0), Qt::UTC);
const QDateTime kNow(QDate(2025, 12, 30), QTime(14, 16, 30));

bool IsQz5p(int station)
{
    return station % kQz5pEvery == 0;
}

std::vector<int> Terminals()
{
    std::vector<int> terminals;
    for (int s = 1; s <= 99; ++s) {
        terminals.push_back(s);
        if (IsQz5p(s))
            for (int u = 1; u <= 7; ++u)
                terminals.push_back(s + 100 * u);
    }
    return terminals;
}

// A full ring in writing order, oldest first: hourly rows back a year, then
// the minutes of the last two hours. Power between 5 and 15 kW, the energy
// counter and the currents and voltages of a power factor near 0.9.
bool FillRing(CAdoConnection& db, int n)
{
    const int size = MeasurementSchema::RingSize(n);
    const QString sql = QStringLiteral("INSERT INTO %1 (IndexID, MeasTime, MeasValue1, MeasValue2, MeasValue3, "
                                       "MeasValue4, MeasValue5, MeasValue6, MeasValue11, MeasValue12) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                            .arg(MeasurementSchema::DailyTableName(n));
    double energy = 1000.0 * n;
    for (int k = 0; k < size; ++k) {
        const int fromEnd = size - 1 - k;
        const qint64 back = fromEnd < kRecentRows
                                ? qint64(fromEnd) * kRecentSeconds
                                : qint64(kRecentRows) * kRecentSeconds + qint64(fromEnd - kRecentRows) * kOlderSeconds;
        const bool recent = fromEnd < kRecentRows;
        const double power = 10.0 + 5.0 * std::sin(k * 0.01 + n);
        energy += power * (recent ? kRecentSeconds : kOlderSeconds) / 3600.0;
        const double current = power * 1000.0 / 200.0 / 0.9 / 2.0;
        const SqlParams row{k + 1, MeasTime::FromDateTime(kLastRow.addSecs(-back)), power, energy, current, current,
                            200.0, 200.0, current, 200.0};
        if (db.Execute(sql, row) != 1)
            return false;
    }
    return db.Execute(QStringLiteral("UPDATE IndexID SET NextID = 1 WHERE TypeID = ?"), {n}) == 1;
}

QByteArray TerminalIni()
{
    QByteArray conn = "[CONN]\r\n";
    QByteArray terminal = "[TERMINAL]\r\n";
    QByteArray graph = "[GRAPH TERMINAL]\r\n";
    for (int s = 1; s <= 99; ++s) {
        conn += "KNO" + QByteArray::number(s) + "=1\r\n";
        terminal += "TYPE" + QByteArray::number(s) + "=" + QByteArray::number(IsQz5p(s) ? 6 : 0) + "\r\n";
        terminal += "GROUP" + QByteArray::number(s) + "=" + QByteArray::number(s % kGroups) + "\r\n";
    }
    for (const int t : Terminals()) {
        const QByteArray n = QByteArray::number(t);
        graph += "TDEMAND" + n + "=1\r\nTDEMANDVAL" + n + "=12.00\r\nTPOWER" + n + "=1\r\nTPOWERVAL" + n +
                 "=0.90\r\nLINETYPE" + n + "=1\r\n";
    }
    QByteArray group = "[GRAPH GROUP]\r\n";
    for (int g = 1; g <= kGroups; ++g)
        group += "GDEMAND" + QByteArray::number(g) + "=1\r\nGDEMANDVAL" + QByteArray::number(g) + "=80\r\n";
    return conn + terminal + graph + group;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    QTemporaryDir root;
    const QString work = QDir(root.path()).filePath(QStringLiteral("work"));
    QDir().mkpath(work);
    QString error;
    if (!EnsureLogDatabase(work, &error)) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(error));
        return 1;
    }
    const std::vector<int> terminals = Terminals();
    std::printf("filling the rings of %zu terminals...\n", terminals.size());
    {
        CAdoConnection writer;
        if (writer.Open(LogConnectionString(work)) != 1 || !writer.BeginTrans())
            return 1;
        for (const int n : terminals)
            if (!FillRing(writer, n)) {
                std::fprintf(stderr, "fill failed: %s\n", qPrintable(writer.LastError()));
                return 1;
            }
        if (!writer.CommitTrans())
            return 1;
    }
    QFile ini(QDir(work).filePath(QStringLiteral("Terminal.ini")));
    if (!ini.open(QIODevice::WriteOnly) || ini.write(TerminalIni()) < 0)
        return 1;
    ini.close();

    COrdovaApp app;
    app.m_workFolder = work;
    for (int s = 1; s <= 99; ++s) {
        app.m_stationTable[s].type = IsQz5p(s) ? StationType::QZ5P : StationType::QZ6C;
        app.m_stationTable[s].unitKind.fill(UnitKind::PowerB);
    }
    CGraphConfig config(app, [] { return kNow; });
    config.LoadGraphSettings();
    config.m_logging = 1;
    if (config.OpenDatabase() != 1)
        return 1;
    const UnitKindTable unitKinds = UnitKindsOf(app);

    AlarmDecisions decisions;
    BenchTiming::Timing cpu;
    const BenchTiming::Timing wall = BenchTiming::Measure(repetitions, [&] {
        const CConfigAlarmReadings readings(config);
        decisions = CAlarmCheck(config, readings, unitKinds).Decide(true, true);
    }, &cpu);
    const auto raised = [](const auto& actions) {
        return std::count(actions.begin(), actions.end(), AlarmAction::Raise);
    };
    std::printf("check: %td demand, %td power-factor and %td group alarms raised\n", raised(decisions.demand),
                raised(decisions.powerFactor), raised(decisions.group));
    const std::string what = "one alarm check, " + std::to_string(terminals.size()) + " terminals, "
                             + std::to_string(kGroups) + " groups";
    BenchTiming::PrintHeader("alarm check");
    BenchTiming::Report(what.c_str(), wall, kTargetMs);
    BenchTiming::Report("the same, the thread's processor time", cpu, kTargetMs);
    return 0;
}
