// How long the graph data service takes to read its series from a database
// that a year of logging every 60 s has filled for 10 stations: the rings
// as the recorder keeps them (the newest 8760 rows of each meter, and the
// Monthly ring of 12276 rows that all meters share, a row a day of each:
// with 10 meters, the whole year).
//
//     bench_graph_series [repetitions] [--per-slot]
//
// --per-slot reads every slot of a series with queries of its own instead of
// a station's day with one query.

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
#include <vector>

namespace {

constexpr int kStations = 10;
constexpr int kGroup = 1;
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
    for (int s = 1; s <= kStations; ++s) {
        config.m_terminals[static_cast<size_t>(s)].m_group = kGroup - 1;
        config.m_terminals[static_cast<size_t>(s)].m_connected = 1;
    }
    if (config.OpenDatabase() != 1)
        return 1;
    config.SetWholeDayReads(!perSlot);

    BenchTiming::PrintHeader("series");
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
