#pragma once

#include "platform/CAdoConnection.h"

#include <QDate>

// A year (2025) of a meter logging every 60 s, stored as the recorder keeps
// it: the newest ring's worth of rows in Daily<n>, in ring order after the
// ring has wrapped, and one Monthly row per day. Shared by the benchmarks
// that read it back.
namespace LoggedYear {

inline constexpr int kIntervalSeconds = 60;
inline const QDate kFirstDay(2025, 1, 1);
inline const QDate kLastDay(2025, 12, 31);

// A measurement database in the working folder work, filled with the year
// of stations 1..stations in one transaction; false, with the reason
// printed, when it cannot be made.
bool FillDatabase(const QString& work, int stations);

// Writes the year of station (seeded by its number) through db; false when
// a row could not be written. monthlySlot counts the Monthly rows written.
bool FillStation(CAdoConnection& db, int station, int& monthlySlot);

}  // namespace LoggedYear
