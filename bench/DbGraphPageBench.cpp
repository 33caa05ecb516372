// How long the database graph window takes to build and paint a page of
// nine daily graphs of groups of 10 stations, from a database that a year of
// logging every 60 s has filled (the rings as the recorder keeps them).
//
//     bench_db_graph_page [repetitions]
//
// Build: every chart of the page read from the database and set up; paint:
// the window with its nine charts drawn into an image. The user meets the
// page first as the window opens: that build and the first paint after it
// (cold: nothing read or drawn yet in the process) are judged against the
// goal together, as are the later builds and paints.

#include "BenchTiming.h"
#include "YearOfRows.h"

#include "graphs/data/CGraphConfig.h"
#include "graphs/data/GraphCodes.h"
#include "graphs/dbwindow/CGraphDispDlg.h"
#include "model/COrdovaApp.h"
#include "model/DatabaseFiles.h"
#include "platform/CControlHost.h"
#include "platform/DialogResources.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kGroups = 9;
constexpr int kStationsPerGroup = 10;
constexpr double kTargetMs = 300;
const QDate kFirstDay(2025, 1, 1);
const QDate kLastDay(2025, 12, 31);
const QDate kReadDay(2025, 12, 30);
const QSize kWindowSize(1280, 900);

} // namespace

using BenchTiming::Measure;
using BenchTiming::Report;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    QTemporaryDir root;
    const QString work = QDir(root.path()).filePath(QStringLiteral("work"));
    QDir().mkpath(work);
    if (!YearOfRows::FillWorkFolder(work, kGroups * kStationsPerGroup, kFirstDay, kLastDay))
        return 1;

    COrdovaApp app;
    app.m_workFolder = work;
    CGraphConfig config(app, [] { return QDateTime(kReadDay, QTime(14, 17)); });
    for (int s = 1; s <= kGroups * kStationsPerGroup; ++s) {
        config.m_terminals[size_t(s)].m_group = (s - 1) / kStationsPerGroup;
        config.m_terminals[size_t(s)].m_connected = 1;
    }
    if (config.OpenDatabase() != 1)
        return 1;

    RegisterCustomControlFactory(&CControlHost::CreateControl);
    CGraphDispDlg window;
    window.resize(kWindowSize);
    window.show();
    GraphRequest request;
    for (int g = 1; g <= kGroups; ++g)
        request.terminals.push_back(g);
    request.kind = GraphKind::Daily;
    request.isGroup = 1;
    request.firstDate = kReadDay;
    request.secondDate = kReadDay;
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    const BenchTiming::Timing opened = BenchTiming::Measure(1, [&] { window.InitGraphs(&config, nullptr, request); });
    const BenchTiming::Timing firstPaint = BenchTiming::Measure(1, [&] { window.render(&image); });
    const double openedAndPainted = opened.first + firstPaint.first;
    window.Chart(0).SetColumn(1);
    std::printf("check: group 1 %s\n", qPrintable(window.Chart(0).GetProperty(CPlotrix::kColumnTitle).toString()
                                                       .replace(QLatin1Char('\n'), QLatin1Char(' '))));

    BenchTiming::PrintHeader("page of nine group graphs");
    Report("build when the window opens (cold)", opened, 0);
    Report("first paint after it (cold)", firstPaint, 0);
    Report("the two, as the user meets the page (cold)", {openedAndPainted, openedAndPainted, openedAndPainted},
           kTargetMs);
    Report("build", Measure(repetitions, [&] { window.LayoutCharts(true); }), 0);
    Report("paint", Measure(repetitions, [&] { window.render(&image); }), 0);
    Report("build and paint", Measure(repetitions, [&] {
               window.LayoutCharts(true);
               window.render(&image);
           }), kTargetMs);
    return 0;
}
