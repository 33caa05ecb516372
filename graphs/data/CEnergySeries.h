#pragma once

#include "graphs/data/CCounterRule.h"
#include "graphs/data/GraphSeries.h"
#include "graphs/data/SeriesTerminals.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class CGraphQueries;

// The daily and monthly energy series: counter increases of the Daily and
// Monthly tables per slot or day, averages of digital converted values, and
// the sums of station groups.
class CEnergySeries
{
public:
    CEnergySeries(SeriesTerminals terminals, const CGraphQueries& queries);

    // The increase of MeasValue<column> of Daily<table> from the first
    // reading of the range to the first reading at or after its end (to its
    // last reading while no later one exists), step by step by the counter
    // rule of CCounterRule; -1 when the range has no reading, or when every
    // step in it measures nothing (only a reset or a preset).
    double GetDailyDifference(int table, const QString& from, const QString& to, int column, int stationType,
                              int item) const;

    // The increase of a day: from the previous day's last reading to the
    // day's last reading in Monthly, by the counter rule; when that gives
    // nothing above 0 (a reset or a preset between them included), from the
    // station's Daily table (dailyColumn). -1 when neither has data.
    double GetMonthlyDifference(int station, QDate day, int monthlyColumn, int dailyColumn, int stationType,
                                int item) const;

    // The average of a column over a range or a day; missing when there is
    // no row.
    double GetDailyAverage(int table, const QString& from, const QString& to, int column, double missing) const;
    double GetMonthlyAverage(int station, QDate day, int column, double missing) const;

    EnergySeries GetDailyData(bool isGroup, int number, QDate day, int timeUnit, bool fill, int item, int unitKind,
                              int channel) const;
    EnergySeries GetMonthlyData(bool isGroup, int number, QDate firstDay, QDate lastDay, bool fill, int item,
                                int unitKind, int channel) const;

    std::vector<GroupMemberSeries> GroupDailyMembers(int group, QDate day, int timeUnit, bool fill) const;
    std::vector<GroupMemberSeries> GroupMonthlyMembers(int group, QDate firstDay, QDate lastDay, bool fill) const;

    // A group's series from its member series, as GetDailyData and
    // GetMonthlyData give it: count slots, the members' values of at least 0
    // added up, gaps filled when asked, and the running total.
    static EnergySeries SumOfMembers(const std::vector<GroupMemberSeries>& members, int count, bool fill);

private:
    // The last value of a day of a station's Monthly rows: the day's close.
    std::optional<CounterReading> MonthlyDayClose(int station, int column, QDate day) const;
    template <class TerminalSeries>
    std::vector<GroupMemberSeries> MemberSeries(int group, int count, TerminalSeries terminalSeries) const;

    const SeriesTerminals m_terminals;
    const CGraphQueries& m_queries;
};
