// How long the database graph window takes to build and paint a page of
// nine graphs, from a database that a year of logging has filled for 99
// stations (the rings as the recorder keeps them):
//
//     bench_db_graph_page [repetitions] [daily | monthly | monthly-groups] [uncached] [interval=S] [drops]
//                         [written=N]
//
// daily (the default): nine daily graphs of groups of 10 stations (90
// stations); monthly: nine monthly graphs of stations (December, whose last
// days the rings still hold); monthly-groups: nine monthly graphs of groups
// of 11 stations (all 99).
//
// interval=S: the year is logged every S seconds (60 when not given) and
// written through the recorder's own record writer, with the program's mix
// of models, QZ5P units included (RecordedYear.h); drops: every counter
// drops once a month. Without either, the year is the one the other graph
// benches share (YearOfRows.h), a QZ6C every 60 s. Filling takes minutes:
// with BENCH_DB_CACHE set to a folder, a filled database is kept there and
// copied by later runs of the same interval; written=N writes the first N
// stations record by record and copies the others' tables from them
// (RecordedYear.h).
//
// Build: every chart of the page read from the database and set up; paint:
// the window with its nine charts drawn into an image. The user meets the
// page first as the window opens: that build and the first paint after it
// (cold: nothing read or drawn yet in the process) are judged against the
// goal together, as are the later builds and paints. Each page is measured
// in a process of its own, so that each is met cold.
//
// What the user waits for as the window opens is the database's open, the
// build and the first paint: the three are timed together too. With
// "uncached" the database file is first put out of the system's cache (its
// pages written and dropped), as it is after a reboot or once other files
// have pushed it out, so that the open and the build read it from the disk.
// The graph menu, from which the user opens the page, is drawn first as in
// the program, and the program's memory rules are set as it sets them.
// As the menu does, the bench opens the page's readers with the database and
// opens the page once they are open (timed apart). As the program does once
// the menu is drawn, it draws a graph window ahead where no one sees it
// (timed apart; with NOAHEAD=1 in the environment it does not, as before).

#include "BenchTiming.h"
#include "RecordedYear.h"
#include "YearOfRows.h"

#include "graphs/data/CGraphConfig.h"
#include "graphs/data/CReaderStores.h"
#include "graphs/data/GraphCodes.h"
#include "graphs/dbwindow/CGraphDispDlg.h"
#include "graphs/menu/CGraphMenuDlg.h"
#include "graphs/setup/GraphWindowDrawing.h"
#include "graphs/setup/GraphWindowFactories.h"
#include "graphs/setup/IGraphFrame.h"
#include "model/COrdovaApp.h"
#include "model/DatabaseFiles.h"
#include "platform/CControlHost.h"
#include "platform/DialogResources.h"
#include "platform/ProcessMemory.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kGraphs = 9;
constexpr int kStations = 99;
constexpr double kTargetMs = 300;
const QDate kFirstDay(2025, 1, 1);
const QDate kLastDay(2025, 12, 31);
const QDate kReadDay(2025, 12, 30);
const QDate kMonthStart(2025, 12, 1);
const QSize kWindowSize(1280, 900);

// A page the window shows: its graphs and how the stations are grouped.
struct Page {
    const char* name;
    const char* title;
    int kind;
    int isGroup;
    int stationsPerGroup;  // 0: no groups
};

constexpr Page kPages[] = {
    {"daily", "nine daily group graphs, 10 stations each", GraphKind::Daily, 1, 10},
    {"monthly", "nine monthly station graphs", GraphKind::Monthly, 0, 0},
    {"monthly-groups", "nine monthly group graphs, 11 stations each", GraphKind::Monthly, 1, 11},
};

const Page* FindPage(const char* name)
{
    for (const Page& page : kPages)
        if (std::strcmp(page.name, name) == 0)
            return &page;
    return nullptr;
}

// Writes the file's pages and asks the system to drop them from its cache;
// false when it cannot (the system then keeps them, and the run is warm).
bool DropFromCache(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool dropped = ::fdatasync(fd) == 0 && ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return dropped;
}

// The program's frame as far as the graph menu asks it: no windows.
class NoGraphFrame : public IGraphFrame
{
public:
    QWidget* ShowGraphWindow() override { return nullptr; }
    QWidget* ShowCsvGraphWindow() override { return nullptr; }
    QWidget* GraphWindow() const override { return nullptr; }
    QWidget* CsvGraphWindow() const override { return nullptr; }
    void CloseGraphWindows() override {}
    void ShowStatusNote(const QString&) override {}
};

// How the year was logged.
struct Logging {
    int interval = 0;  // 0: the shared year of YearOfRows
    bool drops = false;
    int written = kStations;  // the stations written record by record
};

// The year in the working folder's database: from the cache when it holds
// this one.
bool FillYear(const QString& work, const Logging& logging)
{
    if (logging.interval == 0)
        return YearOfRows::FillWorkFolder(work, kStations, kFirstDay, kLastDay);
    const QString cacheFolder = qEnvironmentVariable("BENCH_DB_CACHE");
    const QString cached = QDir(cacheFolder).filePath(
        QStringLiteral("year-%1s%2-%3.mdb").arg(logging.interval).arg(logging.drops ? "-drops" : "").arg(logging.written));
    const QString database = LogDatabasePath(work);
    if (!cacheFolder.isEmpty() && QFile::exists(cached)) {
        QDir().mkpath(QFileInfo(database).absolutePath());
        QFile::remove(database);
        return QFile::copy(cached, database);
    }
    if (!RecordedYear::FillWorkFolder(work, kStations, kLastDay, logging.interval, logging.drops, logging.written))
        return false;
    if (!cacheFolder.isEmpty()) {
        QDir().mkpath(cacheFolder);
        QFile::remove(cached);
        (void)QFile::copy(database, cached);
    }
    return true;
}

GraphRequest RequestOf(const Page& page)
{
    GraphRequest request;
    for (int n = 1; n <= kGraphs; ++n)
        request.terminals.push_back(n);
    request.kind = page.kind;
    request.isGroup = page.isGroup;
    request.firstDate = page.kind == GraphKind::Monthly ? kMonthStart : kReadDay;
    request.secondDate = page.kind == GraphKind::Monthly ? kLastDay : kReadDay;
    return request;
}

} // namespace

using BenchTiming::Measure;
using BenchTiming::Report;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The recorded year's times are UTC wall-clock times.
    qputenv("TZ", "UTC");
    tzset();
    // As the program starts.
    KeepFreedMemoryForReuse();
    QApplication qapp(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const Page* page = FindPage(argc > 2 ? argv[2] : kPages[0].name);
    bool uncached = false;
    bool usage = !page;
    Logging logging;
    for (int a = 3; a < argc; ++a) {
        if (std::strcmp(argv[a], "uncached") == 0)
            uncached = true;
        else if (std::strcmp(argv[a], "drops") == 0)
            logging.drops = true;
        else if (std::strncmp(argv[a], "interval=", 9) == 0)
            logging.interval = std::max(1, std::atoi(argv[a] + 9));
        else if (std::strncmp(argv[a], "written=", 8) == 0)
            logging.written = std::max(1, std::atoi(argv[a] + 8));
        else
            usage = true;
    }
    if (logging.drops && logging.interval == 0)
        logging.interval = 60;
    if (usage) {
        std::fprintf(stderr, "usage: bench_db_graph_page [repetitions] [daily | monthly | monthly-groups] [uncached] "
                             "[interval=S] [drops] [written=N]\n");
        return 2;
    }

    QTemporaryDir root;
    const QString work = QDir(root.path()).filePath(QStringLiteral("work"));
    QDir().mkpath(work);
    if (!FillYear(work, logging))
        return 1;

    COrdovaApp app;
    app.m_workFolder = work;
    if (logging.interval > 0)
        RecordedYear::RegisterPlant(app, kStations);
    CGraphConfig config(app, [] { return QDateTime(kReadDay, QTime(14, 17)); });
    for (int s = 1; s <= kStations; ++s) {
        const int group = page->stationsPerGroup > 0 ? (s - 1) / page->stationsPerGroup : -1;
        config.m_terminals[size_t(s)].m_group = group < kGraphs ? group : -1;
        config.m_terminals[size_t(s)].m_connected = 1;
        if (logging.interval > 0)
            config.m_terminals[size_t(s)].m_type = RecordedYear::ModelOf(s);
    }
    RegisterCustomControlFactory(&CControlHost::CreateControl);
    // The page is opened from the graph menu, which the program has drawn
    // by then.
    NoGraphFrame frame;
    CGraphMenuDlg menu(app, frame);
    menu.Create();
    menu.m_timer.stop();
    menu.show();
    QImage menuImage(menu.size(), QImage::Format_ARGB32_Premultiplied);
    menu.render(&menuImage);
    // Once the menu is drawn, the program draws a graph window ahead, where
    // no one sees it (NOAHEAD leaves it out, as before).
    RegisterGraphWindowFactory(GraphWindowKind::Database, [](QWidget* frame) { return new CGraphDispDlg(frame); });
    if (!std::getenv("NOAHEAD"))
        std::printf("graph window drawn ahead in %.2f ms\n",
                    BenchTiming::Measure(1, [&] { DrawGraphWindowOnce(GraphWindowKind::Database, kWindowSize); }).first);
    CGraphDispDlg window;
    window.resize(kWindowSize);
    window.show();
    const GraphRequest request = RequestOf(*page);
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);

    if (uncached && !DropFromCache(LogDatabasePath(work)))
        std::printf("note: the database file could not be put out of the cache\n");
    // The graph menu opens the database and has the page's readers opened
    // in the background; the user then chooses the page, which takes longer
    // than their opening (timed apart), so the page is opened once they are.
    int openResult = 0;
    const BenchTiming::Timing databaseOpen = BenchTiming::Measure(1, [&] {
        openResult = config.OpenDatabase();
        config.OpenPageReaders();
    });
    if (openResult != 1)
        return 1;
    const double readersReady =
        databaseOpen.first + BenchTiming::Measure(1, [&] { config.PageReaders().WaitOpened(); }).first;
    BenchTiming::Timing openedCpu;
    const BenchTiming::Timing opened =
        BenchTiming::Measure(1, [&] { window.InitGraphs(&config, nullptr, request); }, &openedCpu);
    const BenchTiming::Timing firstPaint = BenchTiming::Measure(1, [&] { window.render(&image); });
    const double openedAndPainted = opened.first + firstPaint.first;
    const double waited = databaseOpen.first + openedAndPainted;
    window.Chart(0).SetColumn(1);
    std::printf("check: graph 1 %s\n", qPrintable(window.Chart(0).GetProperty(CPlotrix::kColumnTitle).toString()
                                                       .replace(QLatin1Char('\n'), QLatin1Char(' '))));

    QByteArray title = uncached ? QByteArray(page->title) + ", the database file out of the cache"
                                : QByteArray(page->title);
    if (logging.interval > 0)
        title += QByteArray(", logged every ") + QByteArray::number(logging.interval) + " s"
                 + (logging.drops ? ", a drop a month" : "");
    BenchTiming::PrintHeader(title.constData());
    Report("the database's open (cold)", databaseOpen, 0);
    Report("the page's readers opened, in the background (cold)", {readersReady, readersReady, readersReady}, 0);
    Report("build when the window opens (cold)", opened, 0);
    Report("first paint after it (cold)", firstPaint, 0);
    Report("the two, as the user meets the page (cold)", {openedAndPainted, openedAndPainted, openedAndPainted},
           kTargetMs);
    Report("the open, the build and the first paint: what the user waits for (cold)", {waited, waited, waited},
           kTargetMs);
    BenchTiming::Timing buildCpu;
    const BenchTiming::Timing build = Measure(repetitions, [&] { window.LayoutCharts(true); }, &buildCpu);
    Report("build", build, 0);
    Report("paint", Measure(repetitions, [&] { window.render(&image); }), 0);
    Report("build and paint", Measure(repetitions, [&] {
               window.LayoutCharts(true);
               window.render(&image);
           }), kTargetMs);
    // The same builds in the thread's own processor time, which the other
    // work of a busy machine does not lengthen.
    Report("build when the window opens, processor time", openedCpu, 0);
    Report("build, processor time", buildCpu, 0);
    return 0;
}
