// How long a batch export of 99 stations takes for each graph kind, from a
// database that a year of logging every 60 s has filled, how the time
// splits between reading the series and writing the workbooks, and how many
// queries the reading took.
//
//     bench_batch_export [stations] [--per-slot]
//
// --per-slot reads every slot of a series with queries of its own instead of
// a station's day with one query.

#include "BenchTiming.h"
#include "YearOfRows.h"
#include "app/CBatchWorkbookWriter.h"
#include "graphs/data/CGraphConfig.h"
#include "graphs/data/GraphCodes.h"
#include "graphs/setup/BatchExportPlan.h"
#include "graphs/setup/CBatchExportRun.h"
#include "model/COrdovaApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// Upper bound of the station count and also its default; main clamps the argument to 1 to 99.
constexpr int kMaxStations = 99;
constexpr double kTargetSeconds = 20;
// Both dates lie inside 2025, the year main fills, so the exports find rows to read.
const QDate kReadDay(2025, 12, 30);
const QDate kMonthStart(2025, 12, 1);

using BenchTiming::Seconds;

// The real writer, timed.
class TimedWriter : public IBatchWorkbookWriter
{
public:
    BatchStep Open() override { return Timed([&] { return m_writer.Open(); }); }
    BatchStep AddSheet(const BatchRequest& request, const BatchSheet& sheet, const BatchSheetData& data) override
    {
        return Timed([&] { return m_writer.AddSheet(request, sheet, data); });
    }
    BatchStep SaveAndClose(QString& path) override { return Timed([&] { return m_writer.SaveAndClose(path); }); }
    // Not timed: whatever this takes lands in the reading column, which is the total less m_spent.
    void Close() override { m_writer.Close(); }

    // Adds the call's duration to m_spent whether the step succeeded or not, and hands the step's
    // result on unchanged.
    template <class Call>
    BatchStep Timed(Call call)
    {
        const auto t0 = Clock::now();
        BatchStep step = call();
        m_spent += Clock::now() - t0;
        return step;
    }

    CBatchWorkbookWriter m_writer;
    Clock::duration m_spent{};
};

// Never reports a cancel, so the user's way of stopping a run early plays no part in the timings.
class NoProgress : public IBatchProgress
{
public:
    void Step() override {}
    bool IsCancelled() const override { return false; }
};

// The meaning of item depends on kind: an energy item for daily and monthly, a quantity for
// historical, and plain 0 for demand and power factor.
struct KindRun {
    const char* name;
    int kind;
    int item;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    int stations = kMaxStations;
    bool perSlot = false;
    for (int i = 1; i < argc; ++i) {
        // Any argument other than the option is taken as the station count, and the last one wins.
        // Text that is no number gives 0 from atoi and so 1 station; 250 gives 99.
        if (std::strcmp(argv[i], "--per-slot") == 0)
            perSlot = true;
        else
            stations = std::clamp(std::atoi(argv[i]), 1, kMaxStations);
    }

    // Holds both the database folder and the exported workbooks, and removes them when main
    // returns. Being declared before config, it is destroyed after it.
    QTemporaryDir root;
    const QString work = QDir(root.path()).filePath(QStringLiteral("work"));
    QDir().mkpath(work);
    if (!YearOfRows::FillWorkFolder(work, stations, QDate(2025, 1, 1), QDate(2025, 12, 31)))
        return 1;

    COrdovaApp app;
    app.m_workFolder = work;
    // The clock is fixed at 14:17 on the read day, so the run does not depend on the date it is
    // started.
    CGraphConfig config(app, [] { return QDateTime(kReadDay, QTime(14, 17)); });
    for (int s = 1; s <= stations; ++s) {
        // Indexed by the station number itself, from 1; element 0 is left as it was.
        config.m_terminals[static_cast<size_t>(s)].m_connected = 1;
        config.m_terminals[static_cast<size_t>(s)].m_sheetName = QStringLiteral("No%N");
    }
    config.m_stationFolder = QDir(root.path()).filePath(QStringLiteral("out"));
    config.m_stationFileName = QStringLiteral("%T_%D");
    if (config.OpenDatabase() != 1)
        return 1;
    config.SetWholeDayReads(!perSlot);
    std::printf("series read %s\n", perSlot ? "with queries per slot" : "a station's day (month) at a time");

    const KindRun kinds[] = {{"daily", GraphKind::Daily, GraphItem::ActiveEnergy},
                             {"monthly", GraphKind::Monthly, GraphItem::ActiveEnergy},
                             {"demand", GraphKind::Demand, 0},
                             {"historical", GraphKind::Historical, HistoricalQuantity::Current},
                             {"power factor", GraphKind::PowerFactor, 0}};
    std::printf("| %-13s | %6s | %9s | %9s | %9s | %7s |\n", "kind", "sheets", "total", "reading", "writing",
                "queries");
    std::printf("|---------------|--------|-----------|-----------|-----------|---------|\n");
    Clock::duration total{};
    Clock::duration writing{};
    int sheets = 0;
    int queries = 0;
    for (const KindRun& k : kinds) {
        BatchRequest request;
        request.kind = k.kind;
        request.item = k.item;
        // Monthly starts on 1 December, the other kinds on 30 December.
        request.start = k.kind == GraphKind::Monthly ? kMonthStart : kReadDay;
        // The last day of the month: 1 December plus 31 - 1 days is 31 December. It is set for
        // every kind.
        request.end = kMonthStart.addDays(kMonthStart.daysInMonth() - 1);
        for (int s = 1; s <= stations; ++s)
            request.entries.push_back(s);
        // A new writer for each kind, so that m_spent starts at zero and holds this kind's writing
        // only.
        TimedWriter writer;
        NoProgress progress;
        // The counter runs on across the kinds, so each kind's figure is a difference. It is taken
        // before the plan is made, so queries run by the planning count too.
        const int queriesBefore = config.m_pDatabase->QueriesRun();
        const auto t0 = Clock::now();
        const BatchPlan plan = PlanBatchExport(config, request);
        const BatchSummary summary = CBatchExportRun(config, writer, progress).Run(request, plan);
        const auto spent = Clock::now() - t0;
        // Each kind must end in exactly one saved workbook without failures; otherwise the
        // benchmark stops, since the times of a partial export would mislead.
        if (!summary.failed.isEmpty() || summary.saved.size() != 1) {
            std::fprintf(stderr, "%s failed: %s\n", k.name, qPrintable(summary.failed.join(u'\n')));
            return 1;
        }
        const int kindQueries = config.m_pDatabase->QueriesRun() - queriesBefore;
        // Reading is not measured directly: 10 s in all with 4 s in the writer shows as 6 s, which
        // includes the planning and the run's own work.
        std::printf("| %-13s | %6d | %7.2f s | %7.2f s | %7.2f s | %7d |\n", k.name, summary.sheetsWritten,
                    Seconds(spent), Seconds(spent - writer.m_spent), Seconds(writer.m_spent), kindQueries);
        queries += kindQueries;
        total += spent;
        writing += writer.m_spent;
        sheets += summary.sheetsWritten;
    }
    std::printf("| %-13s | %6d | %7.2f s | %7.2f s | %7.2f s | %7d |\n", "all", sheets, Seconds(total),
                Seconds(total - writing), Seconds(writing), queries);
    // The target applies to the sum over all kinds, not to each one. Missing it changes only the
    // printed word; the exit code stays 0.
    std::printf("reading %.0f %%, writing %.0f %%; target %.0f s: %s\n", 100 * Seconds(total - writing) / Seconds(total),
                100 * Seconds(writing) / Seconds(total), kTargetSeconds,
                Seconds(total) <= kTargetSeconds ? "met" : "missed");
    return 0;
}
