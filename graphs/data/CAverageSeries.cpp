#include "graphs/data/CAverageSeries.h"

#include "graphs/data/CGraphQueries.h"
#include "graphs/data/GraphMath.h"
#include "graphs/data/GraphTime.h"
#include "model/CodeSpaces.h"

#include <algorithm>

namespace {

// The columns the power factor is computed from, in the order
// CalcPowerFactor takes them: P, I1, I2, V1, V2, I3, V3.
constexpr int kPowerFactorColumns[] = {1, 3, 4, 5, 6, 11, 12};
constexpr float kNoPowerFactorAlarm = 1.0f;

// Active, reactive and apparent power.
constexpr int kPowerColumns[] = {1, 13, 14};
// The three lines' currents and voltages.
constexpr int kCurrentColumns[] = {3, 4, 11};
constexpr int kVoltageColumns[] = {5, 6, 12};

// Which of the three lines a model shows for a wiring: their count and
// positions in kCurrentColumns / kVoltageColumns.
struct Lines {
    int count;
    int index[3];
};
constexpr Lines kFirstLine{1, {0}};
constexpr Lines kFirstTwoLines{2, {0, 1}};
constexpr Lines kOuterLines{2, {0, 2}};
constexpr Lines kAllLines{3, {0, 1, 2}};

// By StationType 0..6, then by LineType 0..3. The single-circuit QZ6C
// models have no three-phase four-wire connection; a terminal set to one
// shows the two lines those models measure.
constexpr Lines kLinesByModel[StationType::kCount][4] = {
    {kFirstLine, kFirstTwoLines, kFirstTwoLines, kFirstTwoLines},  // QZ6C
    {kFirstLine, kFirstTwoLines, kFirstTwoLines, kFirstTwoLines},  // QZ6C pulse
    {kFirstLine, kFirstLine, kFirstLine, kFirstLine},              // QZ6D
    {kFirstLine, kFirstTwoLines, kFirstTwoLines, kFirstTwoLines},  // QZ9H
    {kFirstLine, kAllLines, kAllLines, kAllLines},                 // QZ2E
    {kFirstLine, kAllLines, kAllLines, kAllLines},                 // QZ3T
    {kOuterLines, kAllLines, kAllLines, kAllLines},                // QZ5P
};

// A group shows the mean active power, the sums of the first two currents
// and the mean of the first two voltages.
constexpr int kGroupPowerColumns[] = {1};
constexpr int kGroupCurrentColumns[] = {3, 4};
constexpr int kGroupVoltageColumns[] = {5, 6};

bool IsInputUnit(int unitKind)
{
    return unitKind == UnitKind::Analog || unitKind == UnitKind::Pulse;
}

bool HasReactiveAndApparentPower(int stationType)
{
    return stationType == StationType::QZ2E || stationType == StationType::QZ5P;
}

std::vector<int> StationColumns(int stationType, int lineType, int quantity)
{
    if (quantity == HistoricalQuantity::Power) {
        const int count = HasReactiveAndApparentPower(stationType) ? 3 : 1;
        return {std::begin(kPowerColumns), std::begin(kPowerColumns) + count};
    }
    const int* lineColumns = quantity == HistoricalQuantity::Current ? kCurrentColumns : kVoltageColumns;
    const int type = StationType::Normalized(stationType);
    const Lines& lines = kLinesByModel[type][LineType::IsValid(lineType) ? lineType : LineType::kDefault];
    std::vector<int> columns;
    for (int i = 0; i < lines.count; ++i)
        columns.push_back(lineColumns[lines.index[i]]);
    return columns;
}

std::span<const int> GroupColumns(int quantity)
{
    switch (quantity) {
    case HistoricalQuantity::Power:
        return kGroupPowerColumns;
    case HistoricalQuantity::Current:
        return kGroupCurrentColumns;
    default:
        return kGroupVoltageColumns;
    }
}

bool IsKnownQuantity(int quantity)
{
    return quantity >= HistoricalQuantity::Power && quantity <= HistoricalQuantity::Voltage;
}

// count series of rows slotAverages, all missing.
HistoricalSeries EmptyHistory(int rows, int count)
{
    HistoricalSeries history;
    for (auto& series : history.series)
        series.assign(static_cast<size_t>(rows), kMissingValue);
    history.count = count;
    return history;
}

void MarkNegatives(std::vector<double>& series)
{
    for (double& v : series)
        if (v < 0)
            v = kMissingValue;
}

// Negative slotAverages are missing, except in the reactive power of a power
// history, which has a sign; series beyond the count hold no data.
void NormalizeHistory(HistoricalSeries& history)
{
    MarkNegatives(history.series[0]);
    if (history.count == 2)
        MarkNegatives(history.series[1]);
    if (history.count == HistoricalSeries::kMaxSeries)
        MarkNegatives(history.series[2]);
    for (int s = std::max(history.count, 1); s < HistoricalSeries::kMaxSeries; ++s)
        std::fill(history.series[static_cast<size_t>(s)].begin(), history.series[static_cast<size_t>(s)].end(),
                  kMissingValue);
}

} // namespace

CAverageSeries::CAverageSeries(SeriesTerminals terminals, const CGraphQueries& queries)
    : m_terminals(terminals)
    , m_queries(queries)
{
}

std::vector<std::optional<std::vector<double>>> CAverageSeries::SlotAverages(int terminal,
                                                                              std::span<const int> columns,
                                                                              QDate day, int timeUnit) const
{
    const int minutes = SlotMinutes(timeUnit);
    std::vector<std::optional<std::vector<double>>> slotAverages;
    for (int i = 0; i < SlotCount(timeUnit); ++i)
        slotAverages.push_back(m_queries.Averages(terminal, columns, DailyTimeText(day, i * minutes),
                                           DailyTimeText(day, (i + 1) * minutes)));
    return slotAverages;
}

float CAverageSeries::GetLatestPowerFactor(int terminal, int lineType, int unitKind) const
{
    if (IsInputUnit(unitKind))
        return static_cast<float>(kMissingValue);
    const auto v = m_queries.LatestValues(terminal, kPowerFactorColumns);
    if (!v)
        return kNoPowerFactorAlarm;
    const auto& r = *v;
    return static_cast<float>(CalcPowerFactor(r[0], r[1], r[2], r[3], r[4], r[5], r[6], lineType));
}

std::vector<double> CAverageSeries::GetPowerFactorData(bool isGroup, int terminal, QDate day, int timeUnit,
                                                       int unitKind) const
{
    std::vector<double> series(static_cast<size_t>(SlotCount(timeUnit)), kMissingValue);
    // Groups have no power factor: their members' wirings differ.
    if (isGroup || IsInputUnit(unitKind) || !StationTable::IsIndex(terminal))
        return series;
    const int lineType = m_terminals.Setting(terminal).m_lineType;
    const auto slotAverages = SlotAverages(terminal, kPowerFactorColumns, day, timeUnit);
    for (size_t i = 0; i < slotAverages.size(); ++i) {
        if (!slotAverages[i])
            continue;
        const auto& a = *slotAverages[i];
        series[i] = CalcPowerFactor(a[0], a[1], a[2], a[3], a[4], a[5], a[6], lineType);
    }
    MarkNegatives(series);
    return series;
}

HistoricalSeries CAverageSeries::GetHistoricalData(bool isGroup, int number, QDate day, int timeUnit, int quantity,
                                                   int unitKind) const
{
    const int rows = SlotCount(timeUnit);
    if (rows == 0)
        return EmptyHistory(0, 1);
    // Input units measure no power, current or voltage; an unknown quantity
    // has no column: one series without data.
    if (IsInputUnit(unitKind) || !IsKnownQuantity(quantity) || (!isGroup && !StationTable::IsIndex(number)))
        return EmptyHistory(rows, 1);
    HistoricalSeries history =
        isGroup ? GroupHistory(number, day, timeUnit, quantity) : StationHistory(number, day, timeUnit, quantity);
    NormalizeHistory(history);
    return history;
}

HistoricalSeries CAverageSeries::StationHistory(int terminal, QDate day, int timeUnit, int quantity) const
{
    const GraphTermSetting& setting = m_terminals.Setting(terminal);
    const std::vector<int> columns = StationColumns(setting.m_type, setting.m_lineType, quantity);
    HistoricalSeries history = EmptyHistory(SlotCount(timeUnit), static_cast<int>(columns.size()));
    const auto slotAverages = SlotAverages(terminal, columns, day, timeUnit);
    for (size_t i = 0; i < slotAverages.size(); ++i) {
        if (!slotAverages[i])
            continue;
        for (size_t s = 0; s < columns.size(); ++s)
            history.series[s][i] = (*slotAverages[i])[s];
    }
    return history;
}

// Each member adds its slot averages that are real values; a member without
// rows in a slot adds nothing. Power and voltage are then the mean over the
// members that had a value.
HistoricalSeries CAverageSeries::GroupHistory(int group, QDate day, int timeUnit, int quantity) const
{
    const std::span<const int> columns = GroupColumns(quantity);
    const int rows = SlotCount(timeUnit);
    const auto count = static_cast<int>(columns.size());
    HistoricalSeries history = EmptyHistory(rows, count);
    std::vector<std::vector<int>> contributions(columns.size(), std::vector<int>(static_cast<size_t>(rows), 0));
    for (const GroupMember& member : m_terminals.GroupMembers(group)) {
        const auto slotAverages = SlotAverages(member.terminal, columns, day, timeUnit);
        for (size_t i = 0; i < slotAverages.size(); ++i) {
            if (!slotAverages[i])
                continue;
            for (size_t s = 0; s < columns.size(); ++s) {
                const double value = (*slotAverages[i])[s];
                if (value < 0)
                    continue;
                double& sum = history.series[s][i];
                sum = contributions[s][i] == 0 ? value : sum + value;
                ++contributions[s][i];
            }
        }
    }
    if (quantity == HistoricalQuantity::Current)
        return history;
    for (size_t s = 0; s < columns.size(); ++s)
        for (size_t i = 0; i < static_cast<size_t>(rows); ++i)
            if (contributions[s][i] > 0)
                history.series[s][i] /= contributions[s][i];
    return history;
}
