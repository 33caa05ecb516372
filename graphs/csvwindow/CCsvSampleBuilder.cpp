#include "graphs/csvwindow/CCsvSampleBuilder.h"

#include "graphs/data/CCounterWalk.h"
#include "graphs/data/GraphCodes.h"
#include "model/CodeSpaces.h"

#include <cmath>

namespace {

// Values per sample of an energy: the increase and the running total.
constexpr int kCounterWithTotal = 2;
constexpr int kCounterAlone = 1;
// In a run of six power columns (two circuits of active, reactive and
// apparent power) the pair of one circuit lies two columns apart.
constexpr int kTwoCircuitPowerRun = 6;
constexpr int kCircuitPairStep = 2;

int ChannelIndex(int channel) { return channel == 1 ? 1 : 0; }

bool IsCode(const QString& code, std::string_view name)
{
    return code == QLatin1String(name.data(), qsizetype(name.size()));
}

int RqxEnergySubKind(const QString& code)
{
    if (IsCode(code, kRqxReactiveEnergyCode))
        return 1;
    return IsCode(code, kRqxApparentEnergyCode) ? 2 : 0;
}

// The columns of a kind from `first` on, at most the chart's series.
std::vector<int> ColumnsOfKind(const CCsvTable& table, int kind, int first, int* dropped)
{
    std::vector<int> columns;
    int more = 0;
    for (int c = std::max(first, 1); c < table.ColumnCount(); ++c) {
        if (table.KindOfColumn(c) != kind)
            continue;
        if (int(columns.size()) < kCsvMaxSeries)
            columns.push_back(c);
        else
            ++more;
    }
    if (dropped)
        *dropped = more;
    return columns;
}

int FirstColumnOfKind(const CCsvTable& table, int kind)
{
    for (int c = 1; c < table.ColumnCount(); ++c)
        if (table.KindOfColumn(c) == kind)
            return c;
    return -1;
}

// One sample per line with the values of the series columns, each divided by
// `divisor` (a divisor of 0 divides nothing).
CsvSampleSet InstantSamples(const CCsvTable& table, const std::vector<int>& columns, double divisor)
{
    if (divisor == 0.0)
        divisor = 1.0;
    CsvSampleSet set;
    set.width = int(columns.size());
    set.Reserve(table.RowCount());
    for (int i = 0; i < table.RowCount(); ++i) {
        const int row = table.RowInTimeOrder(i);
        set.Add(table.Time(row));
        for (int s = 0; s < set.width; ++s)
            set.Last(s) = table.Value(row, columns[size_t(s)]) / divisor;
    }
    return set;
}

// One sample per reading that a later reading follows: its use up to that
// reading by the counter rule, times scale, at the time of the earlier one.
// Missing readings, and values the counter cannot show, are passed over; a
// pair with a reset or a preset between its readings measures nothing and
// gives no sample.
CsvSampleSet CounterSamples(const CCsvTable& table, int column, int width, const CCounterRule& rule, double scale)
{
    CsvSampleSet set;
    set.width = width;
    set.stride = 1;
    set.Reserve(table.RowCount());
    // A reading's time is a whole number of seconds, which the double holds
    // exactly: the sample takes its time from there.
    CsvSampleSet::Array<CounterReading> readings;
    readings.reserve(size_t(table.RowCount()));
    for (int i = 0; i < table.RowCount(); ++i) {
        const int row = table.RowInTimeOrder(i);
        const double value = table.Value(row, column);
        if (CCsvTable::IsMissing(value))
            continue;
        if (const std::optional<double> reading = rule.Reading(value))
            readings.push_back({double(table.Time(row)), *reading});
    }
    CCounterWalk walk(rule, readings);
    for (size_t j = 1; j < readings.size(); ++j) {
        const std::optional<double> use = walk.Next();
        if (!use || !std::isfinite(*use * scale))
            continue;
        set.Add(qint64(readings[j - 1].time));
        set.Last(0) = *use * scale;
    }
    return set;
}

// A column of differences: each line's value is the increase since the line
// before, which the sample of that line carries.
CsvSampleSet DifferenceSamples(const CCsvTable& table, int column, int width)
{
    CsvSampleSet set;
    set.width = width;
    set.stride = 1;
    set.Reserve(table.RowCount());
    for (int i = 0; i + 1 < table.RowCount(); ++i) {
        const double value = table.Value(table.RowInTimeOrder(i + 1), column);
        if (CCsvTable::IsMissing(value))
            continue;
        set.Add(table.Time(table.RowInTimeOrder(i)));
        set.Last(0) = value;
    }
    return set;
}

int CountWidth(const CsvChannelScale& channel)
{
    return channel.cumulative == 0 ? kCounterWithTotal : kCounterAlone;
}

// The count counts to the range of the meter the file names, at its
// fastest pulse input; every model but the QZ2E counts to the same range,
// and every model but the QZ5P's inputs are as fast as a QZ6C's.
CCounterRule CountRule(CsvCountRange range)
{
    switch (range) {
    case CsvCountRange::QZ2E: return CCounterRule::ForTerminal(StationType::QZ2E, GraphItem::CountValue);
    case CsvCountRange::QZ5P: return CCounterRule::ForTerminal(StationType::QZ5P, GraphItem::CountValue);
    case CsvCountRange::Other: return CCounterRule::ForTerminal(StationType::QZ6C, GraphItem::CountValue);
    case CsvCountRange::Unknown: break;
    }
    return CCounterRule::ForAnyCount();
}

CsvSampleSet CountSamples(const CCsvTable& table, int column, const CsvChannelScale& channel)
{
    return CounterSamples(table, column, CountWidth(channel), CountRule(table.m_countRange), channel.prescale);
}

// The energy counts to the range of the meter the file names; a file that
// names none may have been written by either.
CCounterRule EnergyRule(CsvEnergyRange range)
{
    switch (range) {
    case CsvEnergyRange::QZ6D: return CCounterRule::ForTerminal(StationType::QZ6D, GraphItem::ActiveEnergy);
    case CsvEnergyRange::Large: return CCounterRule::ForTerminal(StationType::QZ6C, GraphItem::ActiveEnergy);
    case CsvEnergyRange::Unknown: break;
    }
    return CCounterRule::ForAnyEnergy();
}

CsvSampleSet EnergySamples(const CCsvTable& table, int column)
{
    constexpr double kNoScale = 1.0;
    return CounterSamples(table, column, kCounterWithTotal, EnergyRule(table.m_energyRange), kNoScale);
}

} // namespace

int CCsvSampleBuilder::LogChannel(const CCsvTable& table, int column)
{
    const int kind = table.KindOfColumn(column);
    if (column <= 0 || table.KindOfColumn(column - 1) != kind)
        return 0;
    if (kind == kCsvCount)
        return column + 1 >= table.ColumnCount() || table.KindOfColumn(column + 1) != kCsvCount ? 1 : 0;
    return kind == kCsvDigital ? 1 : 0;
}

std::vector<int> CCsvSampleBuilder::LogSeriesColumns(const CCsvTable& table, int column, int* dropped)
{
    if (dropped)
        *dropped = 0;
    const int kind = table.KindOfColumn(column);
    if (kind == kCsvCurrent || kind == kCsvVoltage) {
        // The phases of a meter go together whichever phase was chosen: the
        // search starts two columns before the choice.
        return ColumnsOfKind(table, kind, column - 2, dropped);
    }
    if (kind != kCsvPower)
        return {column};
    const int first = FirstColumnOfKind(table, kCsvPower);
    int run = 0;
    while (first + run < table.ColumnCount() && table.KindOfColumn(first + run) == kCsvPower)
        ++run;
    if (run == kTwoCircuitPowerRun) {
        const CsvColumnItem* next = table.ItemOfColumn(column + 1);
        const bool secondCircuit = next && column + 1 < table.ColumnCount()
                                   && next->subKind != table.ItemOfColumn(column)->subKind;
        const int start = secondCircuit ? first + 1 : first;
        return {start, start + kCircuitPairStep};
    }
    if (run == 1)
        return {first};
    return {first, first + 1};
}

std::vector<int> CCsvSampleBuilder::RqxSeriesColumns(const CCsvTable& table, int column, int* dropped)
{
    if (dropped)
        *dropped = 0;
    const int kind = table.KindOfColumn(column);
    if (kind == kCsvPower && !table.m_rqxHasKva)
        return {FirstColumnOfKind(table, kCsvPower)};
    if (kind == kCsvPower || kind == kCsvCurrent || kind == kCsvVoltage)
        return ColumnsOfKind(table, kind, FirstColumnOfKind(table, kind), dropped);
    return {column};
}

CsvSampleSet CCsvSampleBuilder::Build(const CCsvTable& table, int column, const ItemPlan& plan,
                                      const CsvChannelScales& channels)
{
    CsvSampleSet set;
    switch (plan.kind) {
    case kCsvEnergy:
        set = plan.difference ? DifferenceSamples(table, column, kCounterWithTotal) : EnergySamples(table, column);
        break;
    case kCsvCount:
        set = CountSamples(table, column, channels[size_t(plan.subKind)]);
        break;
    case kCsvDigital:
        set = InstantSamples(table, {column}, channels[size_t(plan.subKind)].analogScale);
        break;
    case kCsvPower:
    case kCsvCurrent:
    case kCsvVoltage:
        set = InstantSamples(table, plan.series, 1.0);
        set.droppedSeries = plan.dropped;
        break;
    default:
        return {};
    }
    set.kind = plan.kind;
    set.subKind = plan.subKind;
    return set;
}

CsvSampleSet CCsvSampleBuilder::LoadLogSamples(const CCsvTable& table, int column, const CsvChannelScales& channels,
                                               const CCsvColumnClassifier& classifier)
{
    ItemPlan plan;
    plan.kind = table.KindOfColumn(column);
    if (plan.kind == kCsvEnergy)
        plan.subKind = classifier.EnergySubKind(table.Titles().value(column));
    else if (plan.kind == kCsvCount || plan.kind == kCsvDigital)
        plan.subKind = LogChannel(table, column);
    else if (plan.kind != kCsvNotGraphable)
        plan.subKind = table.ItemOfColumn(column)->subKind;
    plan.series = LogSeriesColumns(table, column, &plan.dropped);
    return Build(table, column, plan, channels);
}

CsvSampleSet CCsvSampleBuilder::LoadRqxSamples(const CCsvTable& table, int column, const CsvChannelScales& channels)
{
    const CsvColumnItem* item = table.ItemOfColumn(column);
    if (!item)
        return {};
    ItemPlan plan;
    plan.kind = item->kind;
    plan.subKind = item->subKind;
    plan.difference = item->difference != 0;
    if (plan.kind == kCsvEnergy)
        plan.subKind = RqxEnergySubKind(item->code);
    else if (plan.kind == kCsvCount || plan.kind == kCsvDigital)
        plan.subKind = ChannelIndex(item->subKind);
    plan.series = RqxSeriesColumns(table, column, &plan.dropped);
    return Build(table, column, plan, channels);
}
