// How long writing the workbook of a batch export takes: 99 stations, each
// with a daily, a monthly, a demand, a historical and a power-factor sheet,
// in one workbook; the time to build the sheets and the time to save.
//
//     bench_report_writing [stations]

#include "BenchTiming.h"
#include "reports/CExcelReport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDefaultStations = 99;
// Forty-eight half-hour slots make one whole day, in step with the kTimeUnitHalfHour passed to the
// sheets.
constexpr int kSlots = 48;
constexpr int kDays = 31;

using BenchTiming::Seconds;

// The values repeat every 13 entries and run through 1 to 13 times the scale. With 1.5 they start
// 1.5, 12, 3, 13.5, so the cells of a column differ while each run writes the same data.
std::vector<double> Series(int count, double scale)
{
    std::vector<double> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        values[static_cast<size_t>(i)] = scale * (1 + (i * 7) % 13);
    return values;
}

// The && chain stops at the first sheet that fails and leaves the sheets added before it in the
// report, so the caller has to give up the whole workbook.
bool AddStationSheets(CExcelReport& report, int station)
{
    const QDate day(2024, 5, 1);
    const std::vector<double> slotValues = Series(kSlots, 1.5);
    const std::vector<double> days = Series(kDays, 30.25);
    const std::vector<double> minutes = Series(CExcelReport::kDemandMinutes, 2);
    const std::vector<double> factors(kSlots, 0.93);
    // The station number keeps the names apart, as a workbook cannot hold two sheets of one name.
    QString daily = QStringLiteral("日報%1").arg(station);
    QString monthly = QStringLiteral("月報%1").arg(station);
    QString demand = QStringLiteral("デマンド%1").arg(station);
    QString historical = QStringLiteral("ヒストリカル%1").arg(station);
    QString factor = QStringLiteral("力率%1").arg(station);
    // The counts travel beside the vectors, so kSlots, kDays and kDemandMinutes must stay equal to
    // the sizes the series were made with.
    return report.AddDailyStationSheet(day, station, QString(), kTimeUnitHalfHour, slotValues, slotValues, kSlots, 0, daily, 0, 0, {})
               .IsOk()
           && report.AddMonthlyStationSheet(station, QString(), day, days, days, kDays, 0, monthly, 0, 0, {}).IsOk()
           && report
                  .AddDemandSheet(station, QString(), QDateTime(day, QTime(10, 30)), minutes,
                                  CExcelReport::kDemandMinutes, 0, demand, 100, 120)
                  .IsOk()
           && report
                  .AddHistoricalSheet(day, station, QString(), kTimeUnitHalfHour, 0, 4, slotValues, kSlots, historical, 0,
                                      slotValues, slotValues, 3)
                  .IsOk()
           && report.AddPowerFactorSheet(day, station, QString(), kTimeUnitHalfHour, factors, kSlots, factor, 0.9).IsOk();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int stations = argc > 1 ? std::atoi(argv[1]) : kDefaultStations;
    // The folder and the workbook in it are deleted when main returns, so the file size has to be
    // read before that.
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("batch.xlsx"));

    CExcelReport report;
    // Opening the report counts as build time; constructing it does not.
    const Clock::time_point start = Clock::now();
    if (!report.Open().IsOk())
        return 1;
    for (int station = 1; station <= stations; ++station) {
        if (!AddStationSheets(report, station)) {
            std::fprintf(stderr, "a sheet of station %d failed\n", station);
            return 1;
        }
    }
    const Clock::time_point built = Clock::now();
    const ReportResult saved = report.SaveAndClose(path);
    // Taken before the result is looked at, so that no printing falls into the save time.
    const Clock::time_point done = Clock::now();
    if (!saved.IsOk()) {
        std::fprintf(stderr, "%s\n", qPrintable(saved.Message()));
        return 1;
    }
    // The 5 is the number of sheets AddStationSheets adds per station: 99 stations give 495.
    // Megabytes are decimal, 1e6 bytes.
    std::printf("sheets %d, build %.2f s, save %.2f s, total %.2f s, file %.1f MB\n", stations * 5,
                Seconds(built - start), Seconds(done - built), Seconds(done - start),
                QFileInfo(path).size() / 1e6);
    return 0;
}
