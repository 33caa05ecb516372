// How long the logging view takes to read back a long temporary log.
//
//   bench_log_reload [repetitions] [folder]
//
// Temporary logs of a QZ2E (its longest line, about 150 bytes) with the
// four header lines and 100 000 and 1 000 000 records are written as the
// temporary log of station 1 in the working folder `folder` (a temporary
// folder by default); the real logging view (offscreen, 5000 rows chosen)
// then reloads it as choosing the station does: the file is scanned for its
// record count and its newest 5000 lines, those are decoded from the
// Japanese code page and become the rows of the view's list. Each reload is
// timed on the wall clock, until the view has drawn its list again. The
// file is in the page cache, as a log that the program has just written
// is; the first reload (the first use of the decoding, the list and its
// paint) is printed apart, then the median and the slowest of the others.
//
// The records that the program writes are plain ASCII; a second file of each
// size carries a Japanese field in every record, so that every reload goes
// through the code page's converter.

#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CodePage.h"
#include "platform/WorkFolder.h"
#include "recorder/CFrmLogView.h"
#include "recorder/LogFiles.h"
#include "recorder/LogViewContext.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

constexpr int kDefaultRepetitions = 10;
constexpr int kRowsShown = 5000;
constexpr int kFileSizes[] = {100000, 1000000};
constexpr int kRecordsPerWrite = 10000;
constexpr int kShownStation = 1;
constexpr int kRowsChoice5000 = 4;  // the rows combo's 5000
constexpr double kTargetMs[] = {50, 200};

QByteArray Header()
{
    const QString text = QStringLiteral("'局番:1\r\n'データ収集周期:1秒\r\n'\r\n'測定日時,瞬時有効電力[kW],…\r\n");
    return EncodeCodePage(text, kCodePageJapanese);
}

QByteArray RecordLine(int i, const QByteArray& extra)
{
    char line[256];
    const int second = i % 60;
    const int minute = (i / 60) % 60;
    const int hour = (i / 3600) % 24;
    const int length = std::snprintf(line, sizeof line,
                                     "2025/03/01 %02d:%02d:%02d,12.34,1.23,12.40,%d.50,456.70,12890.10,"
                                     "101.2,100.8,101.9,202.1,201.7,202.4,0.98,50.0,%d.25,1234.5,12.3,%d,12.8\r\n",
                                     hour, minute, second, 100000 + i, 2000000 + i, i);
    QByteArray record(line, length);
    if (!extra.isEmpty())
        record.insert(length - 2, extra);
    return record;
}

bool WriteLog(const QString& path, int records, const QByteArray& extra)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(Header());
    QByteArray block;
    for (int i = 1; i <= records; ++i) {
        block += RecordLine(i, extra);
        if (i % kRecordsPerWrite == 0 || i == records) {
            if (file.write(block) != block.size())
                return false;
            block.clear();
        }
    }
    return true;
}

// One reload as the view does it when the station is chosen, until the
// view has drawn its list again; the milliseconds it took.
double Reload(CFrmLogView& view, std::int64_t records)
{
    const auto start = Steady::now();
    view.LoadLogFile();
    QApplication::processEvents();
    const auto end = Steady::now();
    if (view.ListModel().rowCount() != kRowsShown || view.ListModel().RowNumber(0) != records)
        std::fprintf(stderr, "unexpected list: %d rows, top row %lld\n", view.ListModel().rowCount(),
                     static_cast<long long>(view.ListModel().RowNumber(0)));
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRepetitions;
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    const QByteArray japanese = EncodeCodePage(QStringLiteral(",測定値"), kCodePageJapanese);

    COrdovaApp app;
    app.m_workFolder = folder;
    StationRecord& station = app.m_stationTable.Record(kShownStation, 0);
    station.registered = true;
    station.type = StationType::QZ2E;
    app.m_vsLog.stNo = kShownStation;
    app.m_vsLog.rows = kRowsChoice5000;
    CFrmLogView view{LogViewContext(app)};
    view.resize(1000, 700);
    view.show();
    view.OnInitialUpdate();
    QDir().mkpath(JoinPath(folder, QLatin1String(kTempLogFolder)));
    const QString path = JoinPath(JoinPath(folder, QLatin1String(kTempLogFolder)),
                                  TempLogFileName(kShownStation, 0, false));
    std::printf("| %-9s | %-8s | %8s | %9s | %9s | %10s | %6s | %6s | %4s |\n", "records", "text", "file MB", "first",
                "median", "slowest", "rows", "target", "met");
    std::printf("|-----------|----------|----------|-----------|-----------|------------|--------|--------|------|\n");
    for (size_t size = 0; size < std::size(kFileSizes); ++size) {
        const int records = kFileSizes[size];
        for (const QByteArray& extra : {QByteArray(), japanese}) {
            if (!WriteLog(path, records, extra)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            std::vector<double> times;
            for (int i = 0; i <= repetitions; ++i)
                times.push_back(Reload(view, records));
            const double first = times.front();
            times.erase(times.begin());
            std::sort(times.begin(), times.end());
            const double median = times[times.size() / 2];
            const double megabytes = static_cast<double>(QFile(path).size()) / (1024.0 * 1024.0);
            std::printf("| %-9d | %-8s | %8.1f | %6.2f ms | %6.2f ms | %7.2f ms | %6d | %3.0f ms | %4s |\n", records,
                        extra.isEmpty() ? "ASCII" : "Japanese", megabytes, first, median, times.back(),
                        view.ListModel().rowCount(), kTargetMs[size],
                        median <= kTargetMs[size] && first <= kTargetMs[size] ? "yes" : "no");
            QFile::remove(path);
        }
    }
    return 0;
}
