/*
 * Turns a slot table and a request into chart data: the cells, the series with their look, and the
 * value axes. Build fixes the row and column counts first, because FillCells sizes its copy by
 * them and finds the extremes that Scale then rounds to one range. CounterSeries or InstantSeries,
 * chosen by kind, puts the series and that range on the axes; a single counter column leaves the
 * right axis unset. No state is kept between calls.
 */
#include "graphs/csvwindow/CCsvChartBuilder.h"

#include "graphs/csvwindow/CCsvRowLabels.h"
#include "graphs/csvwindow/CCsvSlots.h"
#include "graphs/csvwindow/CsvGraphCodes.h"
#include "platform/CResources.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr int kQuantityTitle = 10168;      // 瞬時電力; + kind: 電流, 電圧
constexpr int kDigitalTitle = 3054;        // デジタル変換値
constexpr int kPowerSeriesTitle = 10236;   // 有効電力; + 1 無効電力, + 2 皮相電力
constexpr int kPowerSeriesNames = 3;
constexpr int kDigitalChannelTitle = 3781; // CH0デジタル変換値; + 1 CH1
constexpr int kIntervalTitle = 10176;      // 時間積算
constexpr int kTotalTitle = 10177;         // 累計積算
// These numbers run opposite to Request::countGraphType, where 0 asks for bars and 1 for a line.
constexpr int kBarType = 1;
constexpr int kLineType = 0;
// Allows for the last bit of a quotient that should be whole.
constexpr double kWholeTolerance = 1e-9;
const char* const kEnergyUnits[] = {"(kWh)", "(kvarh)", "(kVAh)"};

// A quotient of 3.0000000000000004 gives 3 here, where a plain ceil would give 4 and add a
// needless step to the scale; 3.01 still gives 4.
double Ceil(double value) { return std::ceil(value - kWholeTolerance); }

// The unit comes with its own round brackets, so it does not go through Bracketed. A sub-kind
// other than 1 or 2, the unset -1 included, reads as kWh.
QString EnergyUnit(int subKind)
{
    return QString::fromLatin1(kEnergyUnits[subKind >= 1 && subKind <= 2 ? subKind : 0]);
}

QString Bracketed(const QString& unit) { return unit.isEmpty() ? QString() : QLatin1Char('[') + unit + QLatin1Char(']'); }

QString InstantAxisTitle(int kind)
{
    return LoadResString(kind == kCsvDigital ? kDigitalTitle : kQuantityTitle + kind);
}

void FillCells(const CsvSlotTable& timeSlots, const CCsvChartBuilder::Request& request, CsvChartData& data,
               double& largest, double& smallest)
{
    data.rowLabels = CCsvRowLabels(timeSlots.times, request.unit);
    // The slots' values are the cells (shared, not copied) unless some series
    // are left out.
    if (data.columnCount == timeSlots.width) {
        data.cells = timeSlots.values;
    } else {
        // Cells lie row by row: series i of row k is at k * columnCount + i. The cast comes before
        // the product so that it is not worked out in int.
        data.cells.reserve(qsizetype(data.rowCount) * data.columnCount);
        for (int k = 0; k < data.rowCount; ++k)
            for (int i = 0; i < data.columnCount; ++i)
                data.cells.append(timeSlots.Value(k, i));
    }
    // Starting from 0 keeps zero on the scale: values from 40 to 50 give 50 and 0, not 50 and 40.
    largest = smallest = 0.0;
    for (double value : std::as_const(data.cells)) {
        // The order of the arguments matters: a NaN compares false, so max and min return their
        // first argument and a cell without a value leaves the extremes alone.
        largest = std::max(largest, value);
        smallest = std::min(smallest, value);
    }
}

CsvChartSeries Series(int axis, int type, unsigned color, const QString& title)
{
    CsvChartSeries series;
    series.axis = axis;
    series.type = type;
    series.color = color;
    series.title = title;
    return series;
}

void CounterSeries(const CCsvChartBuilder::Request& request, CsvChartData& data, const CsvChartAxis& scale)
{
    const bool energy = request.kind == kCsvEnergy;
    const QString unit = energy ? EnergyUnit(request.subKind) : Bracketed(request.countUnit);
    const int firstType = energy || request.countGraphType == 0 ? kBarType : kLineType;
    data.series.push_back(Series(CsvChartData::kLeftAxis, firstType, request.pens[0], LoadResString(kIntervalTitle)));
    CsvChartAxis& left = data.axes[CsvChartData::kLeftAxis];
    left = scale;
    left.titleFont = true;
    left.title = LoadResString(kIntervalTitle) + unit;
    if (data.columnCount < 2)
        return;   // the right axis keeps what it had
    data.series.push_back(Series(CsvChartData::kRightAxis, kLineType, request.pens[1], LoadResString(kTotalTitle)));
    CsvChartAxis& right = data.axes[CsvChartData::kRightAxis];
    right = scale;
    right.titleFont = true;
    right.title = LoadResString(kTotalTitle) + unit;
}

void InstantSeries(const CCsvChartBuilder::Request& request, CsvChartData& data, const CsvChartAxis& scale)
{
    // Pens repeat once the series outnumber them, which keeps the index below kCsvPenCount.
    for (int i = 0; i < data.columnCount; ++i)
        data.series.push_back(Series(CsvChartData::kLeftAxis, kLineType, request.pens[size_t(i % kCsvPenCount)],
                                     CCsvChartBuilder::SeriesTitle(request, i, data.columnCount)));
    CsvChartAxis& left = data.axes[CsvChartData::kLeftAxis];
    left = scale;
    left.titleFont = true;
    left.title = InstantAxisTitle(request.kind);
    CsvChartAxis& right = data.axes[CsvChartData::kRightAxis];
    // No series is put on the right axis here, yet it carries the same range as the left one,
    // without a title.
    right = scale;
}

} // namespace

QString CCsvChartBuilder::SeriesTitle(const Request& request, int series, int seriesCount)
{
    switch (request.kind) {
    case kCsvPower:
        // A lone series always has index 0, which would name it active power whatever it shows, so
        // it takes the general title.
        if (seriesCount == 1)
            return LoadResString(kQuantityTitle);
        if (series < kPowerSeriesNames)
            return LoadResString(kPowerSeriesTitle + series);
        // value() gives an empty title when the request has no column title for this index.
        return request.seriesColumns.value(series);
    case kCsvCurrent:
        return QStringLiteral("L%1A").arg(series + 1);
    case kCsvVoltage:
        return QStringLiteral("L%1V").arg(series + 1);
    case kCsvDigital:
        return LoadResString(kDigitalChannelTitle + (request.subKind == 1 ? 1 : 0)) + Bracketed(request.analogUnit);
    default:
        return {};
    }
}

double CCsvChartBuilder::ScaleTop(double largest)
{
    // Written as a negated test so that a NaN also ends up with 1, and log10 below never sees zero
    // or a negative number.
    if (!(largest >= 1.0))
        return 1.0;
    // A sum beyond every double still gets a scale that the axis can draw.
    largest = std::min(largest, std::numeric_limits<double>::max());
    double magnitude = std::pow(10.0, std::floor(std::log10(largest)));
    // log10 may land a hair off for exact powers of ten.
    if (magnitude > largest)
        magnitude /= 10.0;
    else if (magnitude * 10.0 <= largest)
        magnitude *= 10.0;
    const double top = Ceil(largest / magnitude) * magnitude;
    // Rounded up past the largest double, the top stays the value itself.
    return std::isfinite(top) ? top : largest;
}

CsvChartAxis CCsvChartBuilder::Scale(double largest, double smallest)
{
    CsvChartAxis axis;
    axis.set = true;
    double top = ScaleTop(largest);
    double bottom = smallest < 0.0 ? -ScaleTop(-smallest) : 0.0;
    // The larger side sets the step and both ends are then rounded out to whole steps, so zero
    // falls on a grid line. For 101 and -5.5 the tops are 200 and 6, the step is 50, and the axis
    // runs from -50 to 200.
    const double step = std::max(top, -bottom) / kScaleSteps;
    top = Ceil(top / step) * step;
    bottom = bottom < 0.0 ? -Ceil(-bottom / step) * step : 0.0;
    axis.maximum = top;
    axis.minimum = bottom;
    axis.interval = step;
    return axis;
}

CsvChartData CCsvChartBuilder::Build(const CsvSlotTable& timeSlots, const Request& request)
{
    CsvChartData data;
    if (timeSlots.Empty())
        return data;
    data.rowCount = timeSlots.Count();
    data.columnCount = std::min(timeSlots.width, kCsvMaxSeries);
    data.visiblePens = std::clamp(data.columnCount, 1, kCsvPenCount);
    // Adds the series cut off here by kCsvMaxSeries to those the request already counts as left
    // out.
    data.droppedSeries = request.droppedSeries + std::max(0, timeSlots.width - kCsvMaxSeries);
    data.title = request.title;
    double largest = 0.0;
    double smallest = 0.0;
    FillCells(timeSlots, request, data, largest, smallest);
    const CsvChartAxis scale = Scale(largest, smallest);
    if (IsCounterKind(request.kind))
        CounterSeries(request, data, scale);
    else
        InstantSeries(request, data, scale);
    return data;
}
