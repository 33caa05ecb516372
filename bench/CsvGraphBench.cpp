// How long the CSV graph window takes with a long log, as its user waits for
// it: a program log of a QZ2E (19 value columns, one line a second, so a
// million lines span eleven and a half days) is opened in the real window
// (offscreen), then for each time unit the graph is shown again: the item's
// samples when they are new, the slots, the chart's data handed to the
// chart, and the chart's paint until the window is drawn.
//
//     bench_csv_graph [lines] [rounds] [fresh runs]
//
// First, the user's first look, each time in a process of its own: a day of
// one-second lines is opened in a new window, the item chosen, the 1-second
// unit chosen and the graph shown until the window is drawn (the first
// Show: samples, slots, chart and paint, all for the first time in the
// process), then shown once more (the second Show), for the active energy
// and for a current, fresh runs times each (5 by default). Beside the times
// it prints the page faults the process took during each Show (minor
// faults: memory touched for the first time), which a loaded machine does
// not change.
//
// Then the long log's first open, each time in a process of its own, as the
// user takes it: the window is open and drawn, the file is read and listed,
// and the time runs until the list has drawn its first rows (fresh runs
// times), with the page faults and the CPU of the user-interface thread.
//
// Then, in this process, the long log: the reading is done rounds + 1
// times: the first, cold, read is printed beside the median of the others.
// An item is first shown at 1 min (its samples are taken then); then each
// round goes through every time unit in turn, so that every timed redraw is
// a change of unit, as when the user picks another unit and shows the
// graph. The first round's redraws (cold: the first paint of their labels)
// are printed beside the median and the worst of the later rounds.

#include "BenchTiming.h"

#include "graphs/csvwindow/CCsvLocalClock.h"
#include "graphs/csvwindow/CCsvRowList.h"
#include "graphs/csvwindow/CGraphCsvDlg.h"
#include "graphs/csvwindow/CsvGraphCodes.h"
#include "graphs/data/CGraphConfig.h"
#include "model/COrdovaApp.h"
#include "platform/CControlHost.h"
#include "platform/CodePage.h"
#include "platform/DialogResources.h"
#include "platform/FontSubstitutions.h"
#include "platform/ProcessMemory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProcess>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimeEdit>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace {

using BenchTiming::ThreadCpuMs;

constexpr int kDefaultLines = 1'000'000;
constexpr int kDefaultRounds = 5;
constexpr int kDefaultFreshRuns = 5;
constexpr int kEnergyColumn = 4;
constexpr int kCurrentColumn = 8;
constexpr double kRedrawTargetMs = 100;
// A day of seconds: the first redraw (cold) and the later ones (warm).
constexpr double kSecondRedrawColdTargetMs = 60;
constexpr double kSecondRedrawWarmTargetMs = 30;
constexpr double kReadTargetMs = 400;
// The first look at a day of seconds in a fresh process, and the second.
constexpr double kFirstShowTargetMs = 40;
constexpr double kSecondShowTargetMs = 25;
constexpr qint64 kSecondsPerDay = 86'400;
// The child that takes one first look: its option and the line it prints.
constexpr const char* kFirstLookOption = "--first-look";
constexpr const char* kFirstLookLine = "first look:";
// The child that opens the long log once.
constexpr const char* kFirstOpenOption = "--first-open";
constexpr const char* kFirstOpenLine = "first open:";
const QSize kWindowSize(1280, 860);

const char* const kUnitNames[kCsvTimeUnitCount] = {"1 s",     "1 min", "5 min", "10 min", "15 min",
                                                   "30 min", "1 h",   "1 day", "1 month"};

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

// A figure of this process from /proc/self/status, in MB ("VmRSS", "VmHWM").
double StatusMegabytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Pages the whole process has touched for the first time so far.
long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Counts the chart's paints, to be sure that every timed redraw painted it.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class CsvWindowBench
{
public:
    CsvWindowBench() : m_config(m_app)
    {
        m_window.InitCsvGraph(&m_config, nullptr);
        m_window.resize(kWindowSize);
        m_window.show();
        QApplication::processEvents();
    }

    bool Read(const QString& path) { return m_window.ReadCsvFile(path) && m_window.Table().RowCount() > 0; }

    bool ChooseItem(int column)
    {
        QListWidget* list = m_window.ItemList();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == column) {
                list->setCurrentRow(i);
                return true;
            }
        return false;
    }

    // The unit's radio button and the display range through the pickers, as
    // the user sets them: the second unit shows the last day, the others
    // the whole file.
    void ChooseUnit(int unit)
    {
        for (int u = 0; u < kCsvTimeUnitCount; ++u)
            CheckDlgButton(&m_window, CGraphCsvDlg::kFirstTimeUnitRadio + u, u == unit);
        const qint64 last = m_window.Table().LastTime();
        SetPickers(unit == kCsvSecond ? last - (kSecondsPerDay - 1) : m_window.Table().FirstTime(), last);
    }

    // One redraw as the user waits for it: the graph shown, and the window
    // drawn with its new chart; cpuMs gets what the user-interface thread
    // spent on it, which a loaded machine does not stretch.
    double Redraw(double* cpuMs)
    {
        const double cpuBefore = ThreadCpuMs();
        const int paints = m_paints.paints;
        QElapsedTimer timer;
        timer.start();
        m_window.OnShowGraph();
        // The chart's paint may wait for a later pass of the event loop.
        constexpr int kMostPasses = 100;
        for (int pass = 0; pass < kMostPasses && (pass == 0 || m_paints.paints == paints); ++pass)
            QApplication::processEvents();
        const double wall = double(timer.nsecsElapsed()) / 1e6;
        *cpuMs = ThreadCpuMs() - cpuBefore;
        return wall;
    }

    // The display range as the read left it: the whole file.
    void ChooseUnitOverTheFile(int unit)
    {
        for (int u = 0; u < kCsvTimeUnitCount; ++u)
            CheckDlgButton(&m_window, CGraphCsvDlg::kFirstTimeUnitRadio + u, u == unit);
    }

    void WatchChart()
    {
        if (QWidget* chart = m_window.Chart().Control())
            chart->installEventFilter(&m_paints);
    }
    int ChartPaints() const { return m_paints.paints; }

    // The file read and listed as the user opens it, until the list has
    // drawn its rows; readMs gets the part until the read returned.
    bool Open(const QString& path, double* readMs)
    {
        m_window.RowList()->viewport()->installEventFilter(&m_listPaints);
        QElapsedTimer timer;
        timer.start();
        if (!Read(path))
            return false;
        *readMs = double(timer.nsecsElapsed()) / 1e6;
        // The read's progress lets the empty list draw itself; the rows are
        // drawn by the paint after it.
        const int paints = m_listPaints.paints;
        constexpr int kMostPasses = 100;
        for (int pass = 0; pass < kMostPasses && m_listPaints.paints == paints; ++pass)
            QApplication::processEvents();
        return m_listPaints.paints > paints;
    }
    int Rows() const { return m_window.ChartData().rowCount; }
    int TableRows() const { return m_window.Table().RowCount(); }

private:
    void SetPickers(qint64 start, qint64 end)
    {
        const auto set = [this](int dateId, int timeId, qint64 time) {
            const CsvDateTime local = CCsvLocalClock::ToLocal(time);
            Item<QDateEdit>(dateId)->setDate(QDate(local.year, local.month, local.day));
            Item<QTimeEdit>(timeId)->setTime(QTime(local.hour, local.minute, local.second));
        };
        set(CGraphCsvDlg::kStartDatePicker, CGraphCsvDlg::kStartTimePicker, start);
        set(CGraphCsvDlg::kEndDatePicker, CGraphCsvDlg::kEndTimePicker, end);
    }
    template <typename T>
    T* Item(int id)
    {
        return qobject_cast<T*>(GetDlgItem(&m_window, id));
    }

    COrdovaApp m_app;
    CGraphConfig m_config;
    CGraphCsvDlg m_window{&m_app};
    PaintCounter m_paints;
    PaintCounter m_listPaints;
};

bool WriteLog(const QString& path, int lines)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(MakeLog(lines)) >= 0;
}

// The child's part: the user's first look at the file, then the second, in
// this fresh process. Prints the times, the CPU of the user-interface
// thread and the minor faults of each Show.
int TakeFirstLook(const QString& path, int column)
{
    CsvWindowBench bench;
    bench.WatchChart();
    if (!bench.Read(path) || !bench.ChooseItem(column))
        return 1;
    bench.ChooseUnitOverTheFile(kCsvSecond);
    // The user sees the list of the file's lines drawn before pressing Show.
    QApplication::processEvents();
    double cpu[2] = {};
    double wall[2] = {};
    long faults[2] = {};
    for (int show = 0; show < 2; ++show) {
        const long before = MinorFaults();
        wall[show] = bench.Redraw(&cpu[show]);
        faults[show] = MinorFaults() - before;
    }
    std::printf("%s %d rows %.3f %.3f %.3f %.3f %ld %ld\n", kFirstLookLine, bench.Rows(), wall[0], wall[1], cpu[0],
                cpu[1], faults[0], faults[1]);
    return 0;
}

// The child's part: the long log opened in a window that is already drawn,
// as the user opens it, in this fresh process. Prints the time until the
// list has drawn its rows, the part of it until the read returned, the CPU
// of the user-interface thread and the minor faults.
int TakeFirstOpen(const QString& path)
{
    CsvWindowBench bench;
    const long faultsBefore = MinorFaults();
    const double cpuBefore = ThreadCpuMs();
    QElapsedTimer timer;
    timer.start();
    double readMs = 0;
    if (!bench.Open(path, &readMs))
        return 1;
    const double wall = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%s %d %.3f %.3f %.3f %ld\n", kFirstOpenLine, bench.TableRows(), wall, readMs,
                ThreadCpuMs() - cpuBefore, MinorFaults() - faultsBefore);
    return 0;
}

// The fields of the line a child printed after its mark; none when it failed.
std::optional<QList<QByteArray>> RunChild(const QStringList& arguments, const char* mark, qsizetype fields)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return std::nullopt;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (!line.startsWith(mark))
            continue;
        const QList<QByteArray> f = line.mid(qsizetype(std::strlen(mark))).simplified().split(' ');
        if (f.size() < fields)
            return std::nullopt;
        return f;
    }
    return std::nullopt;
}

struct FirstLook {
    int rows = 0;
    double wall[2] = {};
    double cpu[2] = {};
    long faults[2] = {};
};

std::optional<FirstLook> RunFirstLook(const QString& path, int column)
{
    const std::optional<QList<QByteArray>> f =
        RunChild({QString::fromLatin1(kFirstLookOption), path, QString::number(column)}, kFirstLookLine, 8);
    if (!f)
        return std::nullopt;
    FirstLook look;
    look.rows = (*f)[0].toInt();
    for (int show = 0; show < 2; ++show) {
        look.wall[show] = (*f)[2 + show].toDouble();
        look.cpu[show] = (*f)[4 + show].toDouble();
        look.faults[show] = (*f)[6 + show].toLong();
    }
    return look;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Each item's first and second Show at 1 s over a day of seconds, each run
// in a fresh process.
bool ReportFirstLooks(const QString& dayPath, int runs)
{
    std::printf("first look at a day of seconds (%lld lines) at 1 s, each run a fresh process; goals: first Show %.0f ms "
                "(quiet), second %.0f ms\n",
                kSecondsPerDay, kFirstShowTargetMs, kSecondShowTargetMs);
    std::printf("| %-8s | %-6s | %-30s | %-9s | %-9s | %-22s | %-4s |\n", "item", "Show", "wall, each run (ms)",
                "median", "worst", "CPU median, faults", "met");
    std::printf("|----------|--------|--------------------------------|-----------|-----------|------------------------|"
                "------|\n");
    for (const auto& [column, name] : {std::pair{kEnergyColumn, "energy"}, std::pair{kCurrentColumn, "current"}}) {
        std::vector<FirstLook> looks;
        for (int run = 0; run < runs; ++run) {
            const std::optional<FirstLook> look = RunFirstLook(dayPath, column);
            if (!look)
                return false;
            looks.push_back(*look);
        }
        for (int show = 0; show < 2; ++show) {
            std::vector<double> wall;
            std::vector<double> cpu;
            std::vector<double> faults;
            QStringList each;
            for (const FirstLook& look : looks) {
                wall.push_back(look.wall[show]);
                cpu.push_back(look.cpu[show]);
                faults.push_back(double(look.faults[show]));
                each << QString::number(look.wall[show], 'f', 1);
            }
            const double target = show == 0 ? kFirstShowTargetMs : kSecondShowTargetMs;
            const double worst = *std::max_element(wall.begin(), wall.end());
            const QByteArray cpuAndFaults =
                QStringLiteral("%1 ms, %2").arg(Median(cpu), 0, 'f', 1).arg(Median(faults), 0, 'f', 0).toLatin1();
            std::printf("| %-8s | %-6s | %-30s | %6.1f ms | %6.1f ms | %-22s | %-4s |\n", name,
                        show == 0 ? "first" : "second", qPrintable(each.join(QLatin1Char(' '))), Median(wall), worst,
                        cpuAndFaults.constData(), Median(wall) <= target ? "yes" : "no");
        }
        if (looks.front().rows != kSecondsPerDay)
            std::printf("note: the chart has %d rows\n", looks.front().rows);
    }
    std::printf("\n");
    return true;
}

// The long log opened in a fresh process each run, until the list is drawn.
bool ReportFirstOpens(const QString& path, int runs)
{
    std::printf("first open of the long log in a window already drawn, until the list is drawn, each run a fresh "
                "process; goal %.0f ms (quiet)\n",
                kReadTargetMs);
    std::vector<double> wall;
    std::vector<double> read;
    std::vector<double> cpu;
    std::vector<double> faults;
    QStringList each;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        const std::optional<QList<QByteArray>> f =
            RunChild({QString::fromLatin1(kFirstOpenOption), path}, kFirstOpenLine, 5);
        if (!f)
            return false;
        rows = (*f)[0].toInt();
        wall.push_back((*f)[1].toDouble());
        read.push_back((*f)[2].toDouble());
        cpu.push_back((*f)[3].toDouble());
        faults.push_back((*f)[4].toDouble());
        each << QString::number(wall.back(), 'f', 0);
    }
    std::printf("| %-7s | %-34s | %-9s | %-9s | %-14s | %-9s | %-7s | %-4s |\n", "rows", "listed and drawn, each run (ms)",
                "median", "worst", "read returned", "CPU", "faults", "met");
    std::printf("|---------|------------------------------------|-----------|-----------|----------------|-----------|"
                "---------|------|\n");
    std::printf("| %-7d | %-34s | %6.0f ms | %6.0f ms | %11.0f ms | %6.0f ms | %7.0f | %-4s |\n\n", rows,
                qPrintable(each.join(QLatin1Char(' '))), Median(wall), *std::max_element(wall.begin(), wall.end()),
                Median(read), Median(cpu), Median(faults), Median(wall) <= kReadTargetMs ? "yes" : "no");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // As the program does from its start.
    KeepFreedMemoryForReuse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    RegisterCustomControlFactory(&CControlHost::CreateControl);
    if (argc > 3 && std::strcmp(argv[1], kFirstLookOption) == 0)
        return TakeFirstLook(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (argc > 2 && std::strcmp(argv[1], kFirstOpenOption) == 0)
        return TakeFirstOpen(QString::fromLocal8Bit(argv[2]));
    const int lines = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultLines;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultRounds;
    const int freshRuns = argc > 3 ? std::max(1, std::atoi(argv[3])) : kDefaultFreshRuns;

    QTemporaryDir dir;
    const QString dayPath = dir.filePath(QStringLiteral("No05_20240501000000_day.csv"));
    if (!WriteLog(dayPath, int(kSecondsPerDay)) || !ReportFirstLooks(dayPath, freshRuns))
        return 1;

    const QString path = dir.filePath(QStringLiteral("No05_20240501000000.csv"));
    if (!WriteLog(path, lines))
        return 1;
    std::printf("%d lines, %.1f MB; window %dx%d; %d rounds\n", lines, QFile(path).size() / 1e6, kWindowSize.width(),
                kWindowSize.height(), rounds);
    if (!ReportFirstOpens(path, freshRuns))
        return 1;

    CsvWindowBench bench;
    const double residentBefore = StatusMegabytes("VmRSS");
    BenchTiming::PrintHeader("step");
    const BenchTiming::Timing read = BenchTiming::Measure(rounds + 1, [&] {
        if (!bench.Read(path))
            std::exit(1);
    });
    BenchTiming::Report("reading the file", read, kReadTargetMs);
    const double resident = StatusMegabytes("VmRSS");
    const double peak = StatusMegabytes("VmHWM");
    bench.WatchChart();

    for (int column : {kEnergyColumn, kCurrentColumn}) {
        if (!bench.ChooseItem(column))
            return 1;
        // The item's samples are taken once, when it is first shown.
        bench.ChooseUnit(kCsvMinute);
        double cpu = 0;
        const double firstShown = bench.Redraw(&cpu);
        const QByteArray item = QStringLiteral("column %1 shown first (samples, 1 min)").arg(column).toLatin1();
        BenchTiming::Report(item.constData(), {firstShown, firstShown, firstShown}, 0);
        std::vector<std::vector<double>> times(kCsvTimeUnitCount);
        std::vector<std::vector<double>> cpuTimes(kCsvTimeUnitCount);
        std::vector<int> rows(kCsvTimeUnitCount);
        const int paintsBefore = bench.ChartPaints();
        for (int round = 0; round <= rounds; ++round)
            for (int unit = 0; unit < kCsvTimeUnitCount; ++unit) {
                bench.ChooseUnit(unit);
                times[size_t(unit)].push_back(bench.Redraw(&cpu));
                cpuTimes[size_t(unit)].push_back(cpu);
                rows[size_t(unit)] = bench.Rows();
            }
        for (int unit = 0; unit < kCsvTimeUnitCount; ++unit) {
            const QByteArray what = QStringLiteral("  redraw at %1 (%2 rows)")
                                        .arg(QLatin1String(kUnitNames[unit]))
                                        .arg(rows[size_t(unit)])
                                        .toLatin1();
            const bool second = unit == kCsvSecond;
            BenchTiming::Report(what.constData(), BenchTiming::Summarise(times[size_t(unit)]),
                                second ? kSecondRedrawWarmTargetMs : kRedrawTargetMs,
                                second ? kSecondRedrawColdTargetMs : kRedrawTargetMs);
        }
        const BenchTiming::Timing secondCpu = BenchTiming::Summarise(cpuTimes[kCsvSecond]);
        std::printf("  CPU of the redraw at 1 s: first %.2f ms, median %.2f ms, worst %.2f ms\n", secondCpu.first,
                    secondCpu.median, secondCpu.worst);
        const int redraws = (rounds + 1) * kCsvTimeUnitCount;
        if (bench.ChartPaints() - paintsBefore != redraws)
            std::printf("note: %d redraws painted the chart %d times\n", redraws, bench.ChartPaints() - paintsBefore);
    }
    std::printf("memory: %.0f MB resident before reading, %.0f MB with the file read, %.0f MB at the peak\n",
                residentBefore, resident, peak);
    return 0;
}
