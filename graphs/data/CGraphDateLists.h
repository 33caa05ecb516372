#pragma once

#include "platform/CAdoConnection.h"

#include <QDate>

#include <optional>
#include <vector>

class CGraphConfig;

// The days and months that the graph display setup offers, newest first.
struct GraphDateLists {
    std::vector<QDate> days;
    std::vector<QDate> months;  // the first day of each month
    // Valid when older entries were left out: the oldest day (or month)
    // that a list keeps.
    QDate cutBefore;
};

// Where the lists come from: the days that the Daily rings of the
// registered stations still hold, and the months of those and of the
// Monthly ring. A ring's ends are its oldest and newest slots in writing
// order (the slot the ring writes next is its oldest, once it has wrapped),
// not the smallest and largest times in it: one row that was written while
// the clock was wrong would otherwise stretch the list over years. A list
// that still spans more than the rings can hold is cut to its newest part:
// a station's ring of 8760 rows covers at most 365 days at the longest
// logging interval, one row an hour, and the Monthly ring holds at most
// 12276 days.
class CGraphDateLists
{
public:
    static constexpr int kMaxDays = 366;
    static constexpr int kMaxMonthlyDays = 12276;

    explicit CGraphDateLists(CGraphConfig& config);

    // The lists anew, or nothing when they stay as they are: when the
    // Monthly table is empty, or when its newest day is not later than
    // firstShownDay (the newest day listed now; null when none is).
    std::optional<GraphDateLists> Refresh(const QDate& firstShownDay) const;

private:
    struct Ends {
        QDate oldest;
        QDate newest;
        bool isValid() const { return oldest.isValid() && newest.isValid(); }
    };
    Ends RingEnds(const QString& table, int typeId) const;
    std::optional<QDate> RingDay(const QString& sql, const SqlParams& params) const;
    // The slot the ring writes next; none when its IndexID row is missing
    // or names no slot of the ring (a pointer written over by hand).
    std::optional<int> NextSlot(int typeId) const;

    CGraphConfig& m_config;
    CAdoConnection* m_db = nullptr;
};
