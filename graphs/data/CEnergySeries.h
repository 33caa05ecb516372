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
//
// A slot's increase runs from its first reading to the first reading at or
// after its end (to its last reading while no later one exists), step by
// step by the counter walk (CCounterWalk) over the readings around it
// (CCounterReads); -1 when the slot has no reading, or when every step in
// it measures nothing (only a reset or a preset). A day's increase is the
// same from its midnight to its last second, so that it is the sum of its
// slots; where the Daily table no longer holds (or never held) the day, the
// unit's Monthly rows give it, from the row before the day's to the day's
// own.
class CEnergySeries
{
public:
    CEnergySeries(SeriesTerminals terminals, const CGraphQueries& queries);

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
    template <class TerminalSeries>
    std::vector<GroupMemberSeries> MemberSeries(int group, int count, TerminalSeries terminalSeries) const;

    const SeriesTerminals m_terminals;
    const CGraphQueries& m_queries;
};
