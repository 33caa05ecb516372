// How long the graph data service takes to read its series from a database
// that a year of logging every 60 s has filled for 99 stations: the rings
// as the recorder keeps them (the newest 8760 rows of each meter, and the
// Monthly ring of 12276 rows that all meters share, a row a day of each:
// with 99 meters, the last four months or so).
//
//     bench_graph_series [repetitions] [--per-slot]
//
// --per-slot reads every slot of a series with queries of its own instead of
// a station's day with one query. The monthly group series are read for
// groups of 10, 30 and 99 stations (a group holds up to 99), each on a
// database connection opened anew, so that its first read finds nothing of
// the database in the connection's page cache.

#include "BenchTiming.h"
#include "YearOfRows.h"

#include "graphs/data/CGraphConfig.h"
#include "graphs/data/GraphCodes.h"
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
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kStations = 99;
constexpr int kGroup = 1;
// The monthly group series read: a group of ten stations within 100 ms,
// as before; one of 99 (the most a group holds, and all that a page of
// nine monthly group graphs reads) within the page's 300 ms.
struct GroupSize {
    int members;
    double targetMs;  // 0: a figure without a target
};
constexpr GroupSize kGroupSizes[] = {{10, 100}, {30, 0}, {99, 300}};
const QDate kFirstDay(2025, 1, 1);
const QDate kLastDay(2025, 12, 31);
// A day whose rows are all still in the rings, and the last full month.
const QDate kReadDay(2025, 12, 30);
const QDate kMonthStart(2025, 12, 1);

} // namespace

using BenchTiming::Measure;
using BenchTiming::Report;

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    int repetitions = 20;
    bool perSlot = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--per-slot") == 0)
            perSlot = true;
        else
            repetitions = std::max(1, std::atoi(argv[i]));
    }

    QTemporaryDir root;
    const QString work = QDir(root.path()).filePath(QStringLiteral("work"));
    QDir().mkpath(work);
    if (!YearOfRows::FillWorkFolder(work, kStations, kFirstDay, kLastDay))
        return 1;

    COrdovaApp app;
    app.m_workFolder = work;
    CGraphConfig config(app, [] { return QDateTime(kReadDay, QTime(14, 17)); });
    // The group of the first `members` stations; the others in none.
    const auto groupOf = [&](int members) {
        for (int s = 1; s <= kStations; ++s) {
            config.m_terminals[static_cast<size_t>(s)].m_group = s <= members ? kGroup - 1 : -1;
            config.m_terminals[static_cast<size_t>(s)].m_connected = 1;
        }
    };
    groupOf(kGroupSizes[0].members);
    if (config.OpenDatabase() != 1)
        return 1;
    config.SetWholeDayReads(!perSlot);

    BenchTiming::PrintHeader("series");
    Report("daily station series, 48 half hours", Measure(repetitions, [&] {
               config.GetDailyData(false, 1, kReadDay, TimeUnit::HalfHour, false, 0, 0, 0);
           }), 20);
    for (const auto& [members, targetMs] : kGroupSizes) {
        groupOf(members);
        config.CloseDatabase();
        if (config.OpenDatabase() != 1)
            return 1;
        const std::string what = "monthly group series, " + std::to_string(members) + " stations x 31 days";
        const long long rowsBefore = config.m_pDatabase->RowsRead();
        const int queriesBefore = config.m_pDatabase->QueriesRun();
        Report(what.c_str(), Measure(repetitions, [&] {
                   config.GetMonthlyData(true, kGroup, kMonthStart, kLastDay, false, 0, 0, 0);
               }), targetMs);
        std::printf("|   rows read, queries a series: %lld, %d\n",
                    (config.m_pDatabase->RowsRead() - rowsBefore) / std::max(1, repetitions),
                    (config.m_pDatabase->QueriesRun() - queriesBefore) / std::max(1, repetitions));
    }
    groupOf(kGroupSizes[0].members);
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
    // After the figures, so that each series' first read above is cold.
    const int queries = config.m_pDatabase->QueriesRun();
    const auto daily = config.GetDailyData(false, 1, kReadDay, TimeUnit::HalfHour, false, 0, 0, 0);
    const int dailyQueries = config.m_pDatabase->QueriesRun() - queries;
    const auto month = config.GetMonthlyData(true, kGroup, kMonthStart, kLastDay, false, 0, 0, 0);
    const int monthQueries = config.m_pDatabase->QueriesRun() - queries - dailyQueries;
    std::printf("check: daily total %.2f kWh (%d queries), December group total %.2f kWh (%d queries)\n",
                daily.cumulative.back(), dailyQueries, month.cumulative.back(), monthQueries);
    return 0;
}
