#pragma once

#include "model/StationRecord.h"

#include <array>
#include <cstdint>
#include <optional>

class CAdoConnection;

// The row writers of the measurement database. Every answered logging poll
// of unit n (= unit × 100 + station) writes the unit's periodic row into
// the next slot of its ring Daily<n> and keeps the unit's row of the day in
// Monthly current; IndexID holds where each ring goes on. Each returns
// false when the database refused (missing, locked, damaged or full).

// The kind of a unit's row layout: the unit kind its station reports for
// it ('C' analog input, 'D' pulse input); 0 (the general layout) for every
// other kind and for unit 0 of every model.
int RowKindOf(const StationRecord& main, int unit);

// The values of a Daily row (MeasValue1..16) and of a Monthly row
// (MeasValue1..7) of a record, by its row kind; the charge takes the rate
// slot of currency.
std::array<double, 16> DailyValues(int rowKind, const StationRecord& record, int currency);
std::array<double, 7> MonthlyValues(int rowKind, const StationRecord& record, int currency);

// The slot the next row of ring typeId takes; none without its ring row.
// A NextID that points nowhere into the ring counts as none: the ring goes
// on after its newest rows by their times then (its first slot when empty).
std::optional<int> GetNextIndexId(CAdoConnection& db, int typeId);
// Moves ring typeId on past slot indexId (wrapping at the ring's size).
bool AdvanceNextIndexId(CAdoConnection& db, int indexId, int typeId);

// Writes slot indexId of Daily<n> (overwriting the row that holds it) with
// the record's values at time, then advances ring n.
bool InsertDailyRow(CAdoConnection& db, int currency, int indexId, int n, int rowKind, const StationRecord& record,
                    std::int64_t time);
// Writes the Monthly row of unit n for the local day of time: the day's row
// when there is one, else slot indexId, after which ring 100 advances.
bool UpdateMonthlyRow(CAdoConnection& db, int currency, int indexId, int n, int rowKind, const StationRecord& record,
                      std::int64_t time);

// The rows of one record, all or none: the Daily row; when the record is
// the first of a new local day since lastMonthlyTime (0: no earlier record),
// the previous day's Monthly row with these values (the day's closing
// reading); the Monthly row of the record's day.
bool WriteRecordRows(CAdoConnection& db, int currency, int n, int rowKind, const StationRecord& record,
                     std::int64_t time, std::int64_t lastMonthlyTime);

// Adds whatever table, index or ring row of the schema the database lacks
// (an older database without some expansion-unit tables).
bool CreateUnitTables(CAdoConnection& db);
