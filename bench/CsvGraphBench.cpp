// How long the CSV graph takes with a long log: reading a program log of a
// QZ2E (19 value columns, one line a second, so a million lines span eleven
// and a half days) and then, for each time unit, the redraw of its graph:
// the item's samples, the slots and the chart's data.
//
//     bench_csv_graph [lines]

#include "graphs/CCsvChartBuilder.h"
#include "graphs/CCsvColumnClassifier.h"
#include "graphs/CCsvLocalClock.h"
#include "graphs/CCsvLogReader.h"
#include "graphs/CCsvSampleBuilder.h"
#include "graphs/CCsvSlots.h"
#include "platform/CodePage.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDefaultLines = 1'000'000;
constexpr int kEnergyColumn = 4;
constexpr int kCurrentColumn = 8;
constexpr int kRepeats = 5;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of this thread: on a machine shared with other work the wall
// time also counts the waits for a core.
double CpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A log as the recorder writes it: four header lines, then one record a second.
QByteArray MakeLog(int lines)
{
    const QString titles = QStringLiteral(
        "'測定日時,瞬時有効電力[kW],瞬時無効電力[kvar],瞬時皮相電力[kVA],積算有効電力量[kWh],積算無効電力量[kvarh],"
        "積算皮相電力量[kVAh],電流L1[A],電流L2[A],電流L3[A],電圧L1[V],電圧L2[V],電圧L3[V],力率,周波数[Hz],電気料金,"
        "ON時間[h],OFF時間[h],カウンタ,現在値デマンド[kW]");
    QByteArray text = EncodeCodePage(QStringLiteral("'局番:5\r\n'データ収集周期:1秒\r\n'\r\n") + titles + QStringLiteral("\r\n"),
                                     kCodePageJapanese);
    text.reserve(text.size() + qsizetype(lines) * 140);
    const qint64 start = CCsvLocalClock::ToEpoch({2024, 5, 1, 0, 0, 0});
    char line[256];
    for (int i = 0; i < lines; ++i) {
        const QByteArray stamp = CCsvLocalClock::FormatStamp(start + i).toLatin1();
        const double power = 10.0 + (i % 600) / 100.0;
        const int length = std::snprintf(line, sizeof line,
                                         "%s,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,0.95,50.00,"
                                         "%.2f,%.1f,0,%d,%.1f\r\n",
                                         stamp.constData(), power, power / 2, power * 1.2, 1000 + i * 0.003,
                                         500 + i * 0.0015, 1200 + i * 0.0036, 20.0 + i % 7, 21.0, 22.0, 200.0,
                                         201.0, 202.0, 25000 + i * 0.075, i / 3600.0, i / 10, power);
        text.append(line, length);
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    const int lines = argc > 1 ? std::atoi(argv[1]) : kDefaultLines;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("No05_20240501000000.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(MakeLog(lines)) < 0)
            return 1;
    }
    const double megabytes = QFile(path).size() / 1e6;

    // Reading: the file, every line parsed once (best of a few runs, so the
    // page cache holds the file every time).
    CCsvTable table;
    double readMs = 1e30;
    double readCpuMs = 1e30;
    const CCsvColumnClassifier classifier = CCsvColumnClassifier::FromResources();
    for (int r = 0; r < kRepeats; ++r) {
        CCsvLogReader reader(kCsvProgramLog, kCodePageJapanese, false, classifier);
        const auto t0 = Clock::now();
        const double cpu0 = CpuMilliseconds();
        if (reader.Read(path, table) != CCsvLogReader::Status::Ok)
            return 1;
        readMs = std::min(readMs, Milliseconds(Clock::now() - t0));
        readCpuMs = std::min(readCpuMs, CpuMilliseconds() - cpu0);
    }
    std::printf("read: %d lines, %.1f MB, %d rows: %.0f ms (CPU %.0f ms)\n", lines, megabytes, table.RowCount(),
                readMs, readCpuMs);

    // A graph: the samples of the item (once per item, kept while only the
    // time unit or the range changes), then per time unit the slots and the
    // chart's data.
    const CsvChannelScales channels{};
    const qint64 first = table.FirstTime();
    const qint64 last = table.LastTime();
    for (int column : {kEnergyColumn, kCurrentColumn}) {
        auto t0 = Clock::now();
        const CsvSampleSet samples = CCsvSampleBuilder::LoadLogSamples(table, column, channels, classifier);
        std::printf("samples of column %d: %d samples: %.1f ms\n", column, samples.Count(),
                    Milliseconds(Clock::now() - t0));
        for (int unit = 0; unit < kCsvTimeUnitCount; ++unit) {
            // One second over the whole file is too many slots; take its last day.
            const qint64 start = unit == kCsvSecond ? last - 86'399 : first;
            double best = 1e30;
            double bestCpu = 1e30;
            size_t slotCount = 0;
            for (int r = 0; r < kRepeats; ++r) {
                t0 = Clock::now();
                const double cpu0 = CpuMilliseconds();
                const std::vector<CsvSample> timeSlots = CCsvSlots::Aggregate(samples, start, last, unit);
                CCsvChartBuilder::Request request;
                request.kind = samples.kind;
                request.unit = unit;
                const CsvChartData data = CCsvChartBuilder::Build(timeSlots, request);
                best = std::min(best, Milliseconds(Clock::now() - t0));
                bestCpu = std::min(bestCpu, CpuMilliseconds() - cpu0);
                slotCount = timeSlots.size();
            }
            std::printf("  unit %d: %zu slots: %.1f ms (CPU %.1f ms)\n", unit, slotCount, best, bestCpu);
        }
    }
    return 0;
}
