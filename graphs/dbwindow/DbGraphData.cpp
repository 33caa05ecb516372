/*
 * Reads the series of one graph and works out the name and axis scales shown with it. FetchDbGraph
 * first settles unit kind, channel and dates, then hands the result to the reader for the graph's
 * kind, which fills in the row count and series. Last, it pads short series, so that indexes
 * 0..rows-1 are valid in all three. The data come from the CGraphConfig passed in, and nothing is
 * kept between calls. The scale functions work only on values and slot settings, so they need no
 * database read.
 */
#include "graphs/dbwindow/DbGraphData.h"

#include "graphs/data/CGraphConfig.h"
#include "graphs/data/GraphMath.h"
#include "graphs/data/GraphTime.h"
#include "model/StationTable.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kAutoMaxFactor = 1.2;
constexpr double kEmptyEnergyMax = 100.0;
constexpr int kRoundUpDigit = 9;
constexpr int kMaxScaleCount = 100;

void TakeSeries(DbGraphData& data, int index, std::vector<double> series)
{
    data.series[size_t(index)] = std::move(series);
}

// The days from first to last, both counted; 0 for an empty range.
int RangeDays(const QDate& first, const QDate& last)
{
    // daysTo gives 0 for an invalid date, which the + 1 below would turn into one day.
    if (!first.isValid() || !last.isValid())
        return 0;
    // 1 to 31 March is 30 + 1 = 31 days; a last day before the first gives 0, not a negative
    // count.
    return int(std::max<qint64>(first.daysTo(last) + 1, 0));
}

void FetchEnergy(const CGraphConfig& config, const DbGraphSpec& spec, DbGraphData& data)
{
    const bool monthly = spec.kind == GraphKind::Monthly;
    const QDate first = spec.firstDate.date();
    const QDate second = spec.secondDate.date();
    EnergySeries own;
    if (spec.isGroup) {
        // The members are read once: the group's series is their sum.
        data.members = monthly ? config.GetGroupMonthlyMembers(spec.number, first, second, spec.fillGaps)
                               : config.GetGroupDailyMembers(spec.number, first, spec.timeUnit, spec.fillGaps);
        const int count = monthly ? RangeDays(first, second) : SlotCount(spec.timeUnit);
        // Summed before the list is cut, so the total covers the members left out as well: of 17
        // members 14 are kept, membersLeftOut is 3, and the sum is still that of 17.
        own = CGraphConfig::GroupSeriesOf(data.members, count, spec.fillGaps);
        // The chart stacks the members on its free columns; what does not
        // fit is left out, and the chart says so.
        if (int(data.members.size()) > kMaxChartMembers) {
            data.membersLeftOut = int(data.members.size()) - kMaxChartMembers;
            data.members.resize(size_t(kMaxChartMembers));
        }
        data.seriesCount = int(data.members.size());
    } else {
        own = monthly ? config.GetMonthlyData(false, spec.number, first, second, spec.fillGaps, spec.item,
                                              data.unitKind, data.channel)
                      : config.GetDailyData(false, spec.number, first, spec.timeUnit, spec.fillGaps, spec.item,
                                            data.unitKind, data.channel);
    }
    // The row count must be taken before own.values is moved away; the running total and the
    // members are then brought to the same length.
    data.rows = int(own.values.size());
    own.cumulative.resize(own.values.size(), kMissingValue);
    TakeSeries(data, 0, std::move(own.values));
    TakeSeries(data, 1, std::move(own.cumulative));
    for (GroupMemberSeries& member : data.members)
        member.values.resize(size_t(data.rows), kMissingValue);
}

void FetchDemand(const CGraphConfig& config, const DbGraphSpec& spec, DbGraphData& data)
{
    data.demand = config.GetDemandData(spec.isGroup, spec.number);
    data.rows = kDemandPoints;
    TakeSeries(data, 0, {data.demand.measured.begin(), data.demand.measured.end()});
    TakeSeries(data, 1, {data.demand.predicted.begin(), data.demand.predicted.end()});
    // Replaces the dates copied from spec, so a caller has to read them from the result.
    data.firstDate = data.demand.windowStart;
    data.secondDate = data.demand.windowEnd;
}

void FetchHistorical(const CGraphConfig& config, const DbGraphSpec& spec, DbGraphData& data)
{
    HistoricalSeries historical = config.GetHistoricalData(spec.isGroup, spec.number, spec.firstDate.date(),
                                                           spec.timeUnit, spec.item, data.unitKind);
    data.rows = historical.rows();
    data.seriesCount = std::clamp(historical.count, 0, HistoricalSeries::kMaxSeries);
    // Runs over every slot, not just seriesCount, so that unused series become rows of missing
    // values.
    for (int j = 0; j < HistoricalSeries::kMaxSeries; ++j) {
        historical.series[size_t(j)].resize(size_t(data.rows), kMissingValue);
        TakeSeries(data, j, std::move(historical.series[size_t(j)]));
    }
}

void FetchPowerFactor(const CGraphConfig& config, const DbGraphSpec& spec, DbGraphData& data)
{
    std::vector<double> values = config.GetPowerFactorData(spec.isGroup, spec.number, spec.firstDate.date(),
                                                           spec.timeUnit, data.unitKind);
    data.rows = int(values.size());
    // The other two series stay empty here and get their missing values from the padding in
    // FetchDbGraph.
    TakeSeries(data, 0, std::move(values));
}

} // namespace

int GraphUnitKind(const CGraphConfig& config, const DbGraphSpec& spec)
{
    return spec.isGroup ? 0 : config.UnitKindOf(spec.number);
}

// Depends on the order of the set: a unit whose predecessor has the same number is channel 1, and
// so would be a third in a row. Stations and groups are always channel 0.
int GraphChannel(const DbGraphSpec& spec)
{
    const bool unit = !spec.isGroup && spec.number > StationTable::kLastStation;
    return unit && spec.previousNumber == spec.number ? 1 : 0;
}

DbGraphData FetchDbGraph(const CGraphConfig& config, const DbGraphSpec& spec)
{
    DbGraphData data;
    // Has to precede the switch, because the readers pass unit kind and channel on to the data
    // service.
    data.unitKind = GraphUnitKind(config, spec);
    data.channel = GraphChannel(spec);
    data.firstDate = spec.firstDate;
    data.secondDate = spec.secondDate;
    switch (spec.kind) {
    case GraphKind::Daily:
    case GraphKind::Monthly:
        FetchEnergy(config, spec, data);
        break;
    case GraphKind::Demand:
        FetchDemand(config, spec, data);
        break;
    case GraphKind::Historical:
        FetchHistorical(config, spec, data);
        break;
    case GraphKind::PowerFactor:
        FetchPowerFactor(config, spec, data);
        break;
    default:
        break;
    }
    // Only lengthens: a series longer than rows keeps its values. An unknown kind leaves rows at 0
    // and the series empty.
    for (std::vector<double>& series : data.series)
        series.resize(std::max(series.size(), size_t(data.rows)), kMissingValue);
    return data;
}

QString GraphDisplayName(const CGraphConfig& config, bool isGroup, int number)
{
    if (isGroup) {
        // Group numbers count from 1: group 3 is at index 2 and, without a name, is shown as
        // "Group03".
        const int index = number - 1;
        if (index < 0 || index >= int(config.m_groups.size()))
            return {};
        const QString name = config.m_groups[size_t(index)].m_name.trimmed();
        return name.isEmpty() ? QStringLiteral("Group%1").arg(number, 2, 10, QLatin1Char('0')) : name;
    }
    if (!StationTable::IsIndex(number))
        return {};
    const QString own = config.m_terminals[size_t(number)].m_comment.trimmed();
    // A station has nothing to fall back on, so its comment is returned even when blank.
    if (!own.isEmpty() || number <= StationTable::kLastStation)
        return own;
    // The remainder leads from a unit's index to the station it belongs to.
    return config.m_terminals[size_t(number % StationTable::kStationsPerUnit)].m_comment.trimmed();
}

double RoundedUpMaximum(std::span<const double> series)
{
    const double largest = GetScaleLimit(int(ScaleLimit::Maximum), 0.0, false, series);
    if (largest <= 0)
        return kEmptyEnergyMax;
    double top = RoundValue(largest * kAutoMaxFactor, 0, kRoundUpDigit);
    // Rounding may end below a small value: if 0.05 x 1.2 = 0.06 came back as 0, the top would
    // become 1.
    if (largest > top)
        top += 1.0;
    return top;
}

AxisScale UserScale(const GraphSlot& slot, int column, double autoMax, double autoMin, double fallbackMin,
                    int scaleCount)
{
    const size_t c = size_t(std::clamp(column, 0, GraphSlot::kOptionColumns - 1));
    AxisScale scale;
    scale.max = slot.autoMax ? autoMax : slot.axisMax[c];
    scale.min = slot.autoMin ? autoMin : slot.axisMin[c];
    // Written as a negation so that NaN also fails. With a user minimum of 150, autoMax 120 and
    // fallbackMin 0, the range becomes 0 to 120, in steps of 30 for a scaleCount of 4. Both ends
    // are replaced, even if just one was unusable.
    if (!(scale.min < scale.max) || !std::isfinite(scale.max) || !std::isfinite(scale.min)) {
        scale.max = autoMax;
        scale.min = fallbackMin;
    }
    // A scale without extent would never reach its top in steps.
    if (!std::isfinite(scale.min))
        scale.min = 0;
    // The minimum is settled first because the substitute maximum is built on it.
    if (!std::isfinite(scale.max) || !(scale.min < scale.max))
        scale.max = scale.min + 1.0;
    scale.interval = (scale.max - scale.min) / std::max(scaleCount, 1);
    return scale;
}

int SlotScaleCount(const GraphSlot& slot)
{
    // An automatic count ignores the stored one; otherwise a stored 0 becomes 1 and 250 becomes
    // 100.
    return slot.autoScaleCount ? GraphSlot::kDefaultScaleCount : std::clamp(slot.scaleCount, 1, kMaxScaleCount);
}
