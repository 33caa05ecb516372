#include "graphs/data/CEnergySeries.h"

#include "graphs/data/CCounterReads.h"
#include "graphs/data/CCounterRule.h"
#include "graphs/data/CGraphQueries.h"
#include "graphs/data/GraphMath.h"
#include "graphs/data/GraphTime.h"
#include "model/CodeSpaces.h"
#include "platform/MeasTime.h"

#include <array>
#include <cmath>
#include <functional>

namespace {

// Where a quantity lives: its MeasValue column in the Daily tables and in
// the Monthly table.
struct ColumnPair {
    int daily;
    int monthly;
};

// Integrated active, reactive and apparent energy, by GraphItem 0..2.
constexpr ColumnPair kEnergyColumns[] = {{2, 1}, {15, 6}, {16, 7}};
// The count of a station (channel 0) or of a pulse input unit, by channel.
constexpr ColumnPair kCountColumns[] = {{10, 5}, {15, 6}};
// The digital converted value of an analog input unit, by channel.
constexpr ColumnPair kAnalogColumns[] = {{1, 1}, {3, 3}};

// How a series is read: a counter increase per slot, an average per slot,
// or nothing at all (the terminal does not have the quantity).
struct Source {
    enum class Kind { Counter, Average, Markers };
    Kind kind = Kind::Markers;
    ColumnPair columns{0, 0};
    double scale = 1.0;
    double marker = kMissingValue;
};

Source Markers(double marker)
{
    return Source{Source::Kind::Markers, {0, 0}, 1.0, marker};
}

Source Counter(ColumnPair columns, double scale = 1.0)
{
    return Source{Source::Kind::Counter, columns, scale, kMissingValue};
}

int ChannelIndex(int channel)
{
    return channel == 1 ? 1 : 0;
}

// The source of item for a terminal: number is the terminal index, unitKind
// the UnitKind of an expansion unit (or 0).
Source ResolveSource(const SeriesTerminals& terminals, int number, int item, int unitKind, int channel)
{
    const int ch = ChannelIndex(channel);
    if (unitKind == UnitKind::Analog) {
        if (item != GraphItem::DigitalValue)
            return Markers(kMissingAnalog);
        return Source{Source::Kind::Average, kAnalogColumns[ch], 1.0, kMissingAnalog};
    }
    if (item == GraphItem::DigitalValue)
        return Markers(kMissingAnalog);
    if (unitKind == UnitKind::Pulse) {
        if (item != GraphItem::CountValue)
            return Markers(kMissingValue);
        return Counter(kCountColumns[ch], terminals.CountScale(number, unitKind, ch));
    }
    if (item >= GraphItem::ActiveEnergy && item <= GraphItem::ApparentEnergy)
        return Counter(kEnergyColumns[item]);
    if (item == GraphItem::CountValue && StationTable::IsStation(number))
        return Counter(kCountColumns[0], terminals.CountScale(number, unitKind, 0));
    return Markers(kMissingValue);
}

// The running total of the values that are at least 0; from a slot where
// it is no finite number on, it is missing.
std::vector<double> RunningTotal(const std::vector<double>& values)
{
    std::vector<double> total(values.size());
    double sum = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] >= 0)
            sum += values[i];
        total[i] = std::isfinite(sum) ? sum : kMissingValue;
    }
    return total;
}

// A value that is no finite number (a sum or a scaled increase beyond every
// double) is missing, so that no chart or sheet shows it.
double FiniteOrMissing(double value)
{
    return std::isfinite(value) ? value : kMissingValue;
}

// The series of one terminal: slotValue(i) is the raw value of slot i (a
// counter increase before scaling, or an average). averageCumulative fills
// the cumulative series of averages, which has no meaning.
EnergySeries BuildSeries(const Source& source, int count, bool fill, double averageCumulative,
                         const std::function<double(int)>& slotValue)
{
    const auto size = static_cast<size_t>(count);
    EnergySeries series;
    switch (source.kind) {
    case Source::Kind::Markers:
        series.values.assign(size, source.marker);
        series.cumulative.assign(size, source.marker);
        return series;
    case Source::Kind::Average:
        series.values.resize(size);
        for (int i = 0; i < count; ++i)
            series.values[static_cast<size_t>(i)] = slotValue(i);
        series.cumulative.assign(size, averageCumulative);
        FillMissingValues(series.values, fill, kMissingAnalog, GapFill::CarryAverage);
        return series;
    case Source::Kind::Counter:
        series.values.resize(size);
        for (int i = 0; i < count; ++i) {
            const double value = slotValue(i);
            series.values[static_cast<size_t>(i)] = value == kMissingValue ? value : FiniteOrMissing(value * source.scale);
        }
        FillMissingValues(series.values, fill, kMissingValue, GapFill::SpreadTotal);
        series.cumulative = RunningTotal(series.values);
        return series;
    }
    return series;
}

// Adds the values of at least 0 of `values` into `sum`, whose -1 stands for
// "nothing added yet".
void AddValidValues(std::vector<double>& sum, const std::vector<double>& values)
{
    for (size_t i = 0; i < sum.size() && i < values.size(); ++i) {
        if (values[i] < 0)
            continue;
        sum[i] = sum[i] < 0 ? values[i] : sum[i] + values[i];
    }
}

void KeepFiniteValues(std::vector<double>& values)
{
    for (double& value : values)
        value = FiniteOrMissing(value);
}

// A group's series: the sum of its members' series, filled as any energy
// series.
EnergySeries GroupSeries(const std::vector<GroupMemberSeries>& members, int count, bool fill)
{
    EnergySeries series;
    series.values.assign(static_cast<size_t>(count), kMissingValue);
    for (const GroupMemberSeries& member : members)
        AddValidValues(series.values, member.values);
    KeepFiniteValues(series.values);
    FillMissingValues(series.values, fill, kMissingValue, GapFill::SpreadTotal);
    series.cumulative = RunningTotal(series.values);
    return series;
}

int DayCount(QDate firstDay, QDate lastDay)
{
    if (!firstDay.isValid() || !lastDay.isValid())
        return 0;
    const qint64 days = firstDay.daysTo(lastDay) + 1;
    return days > 0 ? static_cast<int>(days) : 0;
}

} // namespace

CEnergySeries::CEnergySeries(SeriesTerminals terminals, const CGraphQueries& queries)
    : m_terminals(terminals)
    , m_queries(queries)
{
}

double CEnergySeries::GetDailyAverage(int table, const QString& from, const QString& to, int column,
                                      double missing) const
{
    const int columns[] = {column};
    const auto averages = m_queries.Averages(table, columns, from, to);
    return averages ? averages->front() : missing;
}

double CEnergySeries::GetMonthlyAverage(int station, QDate day, int column, double missing) const
{
    const QString dayText = MeasTime::FromDate(day);
    return m_queries.MonthlyAverage(station, column, dayText, dayText).value_or(missing);
}

EnergySeries CEnergySeries::GetDailyData(bool isGroup, int number, QDate day, int timeUnit, bool fill, int item,
                                         int unitKind, int channel) const
{
    const int count = SlotCount(timeUnit);
    if (count == 0)
        return {};
    if (isGroup)
        return GroupSeries(GroupDailyMembers(number, day, timeUnit, fill), count, fill);

    const Source source = ResolveSource(m_terminals, number, item, unitKind, channel);
    const int minutes = SlotMinutes(timeUnit);
    // One reader for every slot, so that what it learnt of the table's ends
    // serves them all.
    const CCounterRule rule = CCounterRule::ForTerminal(m_terminals.Setting(number).m_type, item);
    const CCounterReads reads(m_queries, rule, number, source.columns.daily, source.columns.monthly);
    return BuildSeries(source, count, fill, kMissingAnalog, [&](int slot) {
        const QString from = DailyTimeText(day, slot * minutes);
        const QString to = DailyTimeText(day, (slot + 1) * minutes);
        if (source.kind == Source::Kind::Average)
            return GetDailyAverage(number, from, to, source.columns.daily, kMissingAnalog);
        return rule.IncreaseOver(reads.DailyRange(from, to));
    });
}

EnergySeries CEnergySeries::GetMonthlyData(bool isGroup, int number, QDate firstDay, QDate lastDay, bool fill,
                                           int item, int unitKind, int channel) const
{
    const int count = DayCount(firstDay, lastDay);
    if (count == 0)
        return {};
    if (isGroup)
        return GroupSeries(GroupMonthlyMembers(number, firstDay, lastDay, fill), count, fill);

    const Source source = ResolveSource(m_terminals, number, item, unitKind, channel);
    constexpr double kAverageCumulative = 0.0;
    // The month's readings are read and walked once, and each day takes the
    // steps that start in it.
    std::vector<double> days;
    if (source.kind == Source::Kind::Counter) {
        const CCounterRule rule = CCounterRule::ForTerminal(m_terminals.Setting(number).m_type, item);
        const CCounterReads reads(m_queries, rule, number, source.columns.daily, source.columns.monthly);
        days = rule.IncreasesByDay(reads.DaysRange(firstDay, lastDay), WallClockSeconds(firstDay), size_t(count));
    }
    return BuildSeries(source, count, fill, kAverageCumulative, [&](int i) {
        if (source.kind == Source::Kind::Average)
            return GetMonthlyAverage(number, firstDay.addDays(i), source.columns.monthly, kMissingAnalog);
        return days[size_t(i)];
    });
}

template <class TerminalSeries>
std::vector<GroupMemberSeries> CEnergySeries::MemberSeries(int group, int count, TerminalSeries terminalSeries) const
{
    std::vector<GroupMemberSeries> members;
    for (const GroupMember& terminal : m_terminals.GroupMembers(group)) {
        if (members.empty() || members.back().station != terminal.station)
            members.push_back({terminal.station, std::vector<double>(static_cast<size_t>(count), kMissingValue)});
        AddValidValues(members.back().values, terminalSeries(terminal).values);
    }
    for (GroupMemberSeries& member : members)
        KeepFiniteValues(member.values);
    return members;
}

EnergySeries CEnergySeries::SumOfMembers(const std::vector<GroupMemberSeries>& members, int count, bool fill)
{
    return GroupSeries(members, count, fill);
}

std::vector<GroupMemberSeries> CEnergySeries::GroupDailyMembers(int group, QDate day, int timeUnit, bool fill) const
{
    return MemberSeries(group, SlotCount(timeUnit), [&](const GroupMember& terminal) {
        return GetDailyData(false, terminal.terminal, day, timeUnit, fill, GraphItem::ActiveEnergy, terminal.unitKind,
                            0);
    });
}

std::vector<GroupMemberSeries> CEnergySeries::GroupMonthlyMembers(int group, QDate firstDay, QDate lastDay,
                                                                 bool fill) const
{
    return MemberSeries(group, DayCount(firstDay, lastDay), [&](const GroupMember& terminal) {
        return GetMonthlyData(false, terminal.terminal, firstDay, lastDay, fill, GraphItem::ActiveEnergy,
                              terminal.unitKind, 0);
    });
}
