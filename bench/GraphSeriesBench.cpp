// How long the graph data service takes to read its series from a database
// that a year of logging every 60 s has filled for 10 stations: the rings
// as the recorder keeps them (the newest 8760 rows of each meter, the
// Monthly row of every day).
//
//     bench_graph_series [repetitions]

#include "graphs/CGraphConfig.h"
#include "graphs/GraphCodes.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CAdoConnection.h"
#include "model/DatabaseFiles.h"
#include "platform/MeasTime.h"
#include "model/MeasurementSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStations = 10;
constexpr int kGroup = 1;
constexpr int kIntervalSeconds = 60;
const QDate kFirstDay(2025, 1, 1);
const QDate kLastDay(2025, 12, 31);
// A day whose rows are all still in the rings, and the last full month.
const QDate kReadDay(2025, 12, 30);
const QDate kMonthStart(2025, 12, 1);

struct Row {
    double power;
    double energy;
};

// The values a meter logs: a power that wanders, and its energy counter.
class Meter
{
public:
    explicit Meter(unsigned seed) : m_random(seed) {}
    Row Next()
    {
        m_power = std::clamp(m_power + std::normal_distribution<double>(0, 2)(m_random), 5.0, 120.0);
        m_energy += m_power * kIntervalSeconds / 3600.0;
        return {m_power, m_energy};
    }

private:
    std::mt19937 m_random;
    double m_power = 40;
    double m_energy = 1000;
};

bool Insert(CAdoConnection& db, const QString& table, const QStringList& columns, const SqlParams& params)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return db.Execute(QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                          .arg(table, columns.join(u','), marks.join(u',')),
                      params) == 1;
}

// A year of records of one station: the last of each day is the Monthly
// row of its day; only the newest ring's worth of them stays in Daily<n>,
// in ring order, as writing them all would leave it. Times are wall-clock
// fields, carried in UTC so that no time-zone lookup slows the filling.
bool FillStation(CAdoConnection& db, int station, int& monthlySlot)
{
    constexpr int kRecordsPerDay = 24 * 3600 / kIntervalSeconds;
    const qint64 records = (kFirstDay.daysTo(kLastDay) + 1) * kRecordsPerDay;
    const qint64 firstKept = records - MeasurementSchema::kStationRingSize;
    const QStringList dailyColumns{QStringLiteral("IndexID"), QStringLiteral("MeasTime"), QStringLiteral("MeasValue1"),
                                   QStringLiteral("MeasValue2"), QStringLiteral("MeasValue3"),
                                   QStringLiteral("MeasValue4"), QStringLiteral("MeasValue5"),
                                   QStringLiteral("MeasValue6")};
    const QStringList monthlyColumns{QStringLiteral("IndexID"), QStringLiteral("StationNo"), QStringLiteral("MeasTime"),
                                     QStringLiteral("MeasValue1")};
    Meter meter(static_cast<unsigned>(station));
    qint64 k = 0;
    for (QDate day = kFirstDay; day <= kLastDay; day = day.addDays(1)) {
        const QDateTime midnight(day, QTime(0, 0), Qt::UTC);
        Row row{};
        for (int r = 0; r < kRecordsPerDay; ++r, ++k) {
            row = meter.Next();
            if (k < firstKept)
                continue;
            const int slot = static_cast<int>(k % MeasurementSchema::kStationRingSize) + 1;
            const QString time = MeasTime::FromDateTime(midnight.addSecs(qint64(r) * kIntervalSeconds));
            const SqlParams values{slot, time, row.power, row.energy, row.power * 2.2, row.power * 2.2, 200.0, 200.0};
            if (!Insert(db, MeasurementSchema::DailyTableName(station), dailyColumns, values))
                return false;
        }
        if (!Insert(db, QStringLiteral("Monthly"), monthlyColumns,
                    {++monthlySlot, station, MeasTime::FromDate(day), row.energy}))
            return false;
    }
    return true;
}

struct Timing {
    double median;
    double worst;
};

Timing Measure(int repetitions, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < repetitions; ++i) {
        const auto t0 = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

// target 0: a figure for information, without a target.
void Report(const char* what, Timing t, double target)
{
    const QString goal = target > 0 ? QStringLiteral("%1 ms").arg(target) : QStringLiteral("-");
    std::printf("| %-44s | %8.2f ms | %8.2f ms | %9s |\n", what, t.median, t.worst, qPrintable(goal));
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

    std::printf("filling a year of 60 s rows for %d stations...\n", kStations);
    {
        CAdoConnection writer;
        if (writer.Open(LogConnectionString(work)) != 1 || !writer.BeginTrans())
            return 1;
        int monthlySlot = 0;
        for (int s = 1; s <= kStations; ++s)
            if (!FillStation(writer, s, monthlySlot)) {
                std::fprintf(stderr, "fill failed: %s\n", qPrintable(writer.LastError()));
                return 1;
            }
        if (!writer.CommitTrans())
            return 1;
    }

    COrdovaApp app;
    app.m_workFolder = work;
    CGraphConfig config(app, [] { return QDateTime(kReadDay, QTime(14, 17)); });
    for (int s = 1; s <= kStations; ++s) {
        config.m_terminals[static_cast<size_t>(s)].m_group = kGroup - 1;
        config.m_terminals[static_cast<size_t>(s)].m_connected = 1;
    }
    if (config.OpenDatabase() != 1)
        return 1;

    const auto daily = config.GetDailyData(false, 1, kReadDay, TimeUnit::HalfHour, false, 0, 0, 0);
    const auto month = config.GetMonthlyData(true, kGroup, kMonthStart, kLastDay, false, 0, 0, 0);
    std::printf("check: daily total %.2f kWh, December group total %.2f kWh\n", daily.cumulative.back(),
                month.cumulative.back());

    std::printf("| %-44s | %11s | %11s | %9s |\n", "series", "median", "worst", "target");
    std::printf("|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(13, '-').c_str(),
                std::string(13, '-').c_str(), std::string(11, '-').c_str());
    Report("daily station series, 48 half hours", Measure(repetitions, [&] {
               config.GetDailyData(false, 1, kReadDay, TimeUnit::HalfHour, false, 0, 0, 0);
           }), 20);
    Report("monthly group series, 10 stations x 31 days", Measure(repetitions, [&] {
               config.GetMonthlyData(true, kGroup, kMonthStart, kLastDay, false, 0, 0, 0);
           }), 100);
    Report("power-factor series, 48 half hours", Measure(repetitions, [&] {
               config.GetPowerFactorData(false, 1, kReadDay, TimeUnit::HalfHour, 0);
           }), 20);
    Report("daily group series, 10 stations", Measure(repetitions, [&] {
               config.GetDailyData(true, kGroup, kReadDay, TimeUnit::HalfHour, false, 0, 0, 0);
           }), 0);
    Report("historical current series, 48 half hours", Measure(repetitions, [&] {
               config.GetHistoricalData(false, 1, kReadDay, TimeUnit::HalfHour, HistoricalQuantity::Current, 0);
           }), 0);
    Report("group demand, 10 stations", Measure(repetitions, [&] { config.GetDemandData(true, kGroup); }), 0);
    Report("latest power factor", Measure(repetitions, [&] {
               config.GetLatestPowerFactor(1, LineType::SinglePhase3Wire, 0);
           }), 0);
    return 0;
}
