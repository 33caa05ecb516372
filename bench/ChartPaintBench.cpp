// Paint time of the chart control for a year of hourly values: 16 columns of
// 8760 rows onto a 1200 x 800 image, the way a graph window shows a year.
//
//   bench_chart_paint [paints]
//
// Each scene is a new chart. Its first paint is cold (nothing measured yet,
// and for the first scene no glyph drawn yet) and printed apart; then the
// median and the slowest of the later paints in ms of wall time, and the
// median CPU time of the painting thread (which the other work on a shared
// machine disturbs less). Target: a paint within 50 ms.

#include "BenchTiming.h"

#include "controls/chart/CPlotrixCtrl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 16;
constexpr int kRows = 8760;
constexpr int kHoursPerDay = 24;
constexpr double kTargetMs = 50;
const QSize kImageSize(1200, 800);

struct Scene
{
    const char* name;
    int type;       // of every column, or -1: 8 bar columns each with one stack member
    int marker;
    int labelEvery; // rows between labelled rows; 0 for none
};

const Scene kScenes[] = {
    {"16 lines with markers, a label a day", 0, 1, kHoursPerDay},
    {"16 lines with markers, no row labels", 0, 1, 0},
    {"16 lines without markers, a label a day", 0, 0, kHoursPerDay},
    {"16 bar columns, a label a day", 1, 0, kHoursPerDay},
    {"8 bars with 8 stack members, a label a day", -1, 0, kHoursPerDay},
    {"16 lines with markers, every row labelled", 0, 1, 1},
};

double hourly(int column, int row)
{
    const double day = std::sin(2 * M_PI * (row % kHoursPerDay) / kHoursPerDay);
    const double year = std::cos(2 * M_PI * row / kRows);
    return 400 + 60 * column + 250 * day + 150 * year;
}

void fill(CPlotrixCtrl& chart, const Scene& scene)
{
    chart.SetRowCount(kRows);
    chart.SetColumnCount(kColumns);
    for (int c = 0; c < kColumns; ++c) {
        chart.SetColumn(c);
        const bool stacked = scene.type < 0;
        chart.SetColumnType(stacked ? (c % 2 == 0 ? 1 : 2) : scene.type);
        chart.SetColumnMarker(stacked && c % 2 == 1 ? c - 1 : scene.marker);
        chart.SetColumnColor(uint((37 * c) & 0xFF) | uint((91 * c) & 0xFF) << 8 | uint((151 * c) & 0xFF) << 16);
        chart.SetColumnTitle(QStringLiteral("Station %1").arg(c + 1));
        for (int r = 0; r < kRows; ++r)
            chart.SetData1(c, r, hourly(c, r));
    }
    for (int r = 0; scene.labelEvery > 0 && r < kRows; r += scene.labelEvery) {
        chart.SetRow(r);
        chart.SetRowLabel(QStringLiteral("%1 %2:00").arg(r / kHoursPerDay + 1).arg(r % kHoursPerDay));
    }
    chart.SetAxis(1);
    chart.SetAxisMax(2000);
    chart.SetAxisInterval(200);
    chart.SetTitle(QStringLiteral("Hourly energy 2024"));
    chart.SetComment(QStringLiteral("16 stations\n8760 hours"));
}

struct Timing
{
    double wallMs;
    double cpuMs;
};

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

Timing paint(const CPlotrixCtrl& chart, QImage& image)
{
    QElapsedTimer timer;
    QPainter painter(&image);
    const double cpu = threadCpuMs();
    timer.start();
    chart.OnDraw(&painter, image.rect());
    painter.end();
    return {double(timer.nsecsElapsed()) / 1e6, threadCpuMs() - cpu};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int paints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    QImage image(kImageSize, QImage::Format_ARGB32_Premultiplied);
    std::printf("%d paints after the first of %d columns x %d rows onto %dx%d\n", paints, kColumns, kRows,
                kImageSize.width(), kImageSize.height());
    std::printf("| %-44s | %11s | %11s | %11s | %11s | %9s | %6s |\n", "scene", "first", "median", "worst",
                "CPU median", "target", "met");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(13, '-').c_str(),
                std::string(13, '-').c_str(), std::string(13, '-').c_str(), std::string(13, '-').c_str(),
                std::string(11, '-').c_str(), std::string(8, '-').c_str());
    for (const Scene& scene : kScenes) {
        CPlotrixCtrl chart;
        chart.SetBackColor(0x00C8D0D4);
        fill(chart, scene);
        std::vector<double> wall, cpu;
        for (int i = 0; i <= paints; ++i) {
            const Timing t = paint(chart, image);
            wall.push_back(t.wallMs);
            cpu.push_back(t.cpuMs);
        }
        const BenchTiming::Timing timing = BenchTiming::Summarise(wall);
        cpu.erase(cpu.begin());
        std::printf("| %-44s | %8.2f ms | %8.2f ms | %8.2f ms | %8.2f ms | %6.0f ms | %6s |\n", scene.name, timing.first,
                    timing.median, timing.worst, median(cpu), kTargetMs,
                    timing.median <= kTargetMs && timing.first <= kTargetMs ? "yes" : "no");
    }
    return 0;
}
