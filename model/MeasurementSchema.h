#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

class CAdoConnection;

// The tables of the measurement database, the one place that names them. The
// program and the build tool that makes the template share it.
//
//   Daily<n>  one ring of periodic rows per logged unit n = unit × 100 +
//             station (1..99 the meters, 101..799 the QZ5P expansion units):
//             IndexID (ring slot, the row's key), MeasTime ("YYYY-MM-DD
//             HH:MM:SS", see MeasTime), MeasValue1..MeasValue16 (REAL).
//             Index Daily<n>_MeasTime on MeasTime.
//   Monthly   one row per unit and day, a ring of its own:
//             IndexID, StationNo (n), MeasTime ("YYYY-MM-DD"),
//             MeasValue1..MeasValue7. Index Monthly_StationNo_MeasTime.
//   IndexID   one row per ring: TypeID (n, or 100 for Monthly), NextID (the
//             slot the ring's next row takes).
//   HourSummary  what the recorder keeps of a whole hour of a Daily column
//             once the hour has ended, where the column's values never went
//             down through it:
//             TableNo (n), Col (k), Hour ("YYYY-MM-DD HH:00:00"), FirstTime
//             and FirstValue (the hour's first row), ClosingTime and
//             ClosingValue (the first row after the hour, which closes it),
//             HighestRate (the largest rise per second of one row to the
//             next). Key (TableNo, Col, Hour), the rows kept in its order:
//             a month of one column's hours lies together. Index
//             HourSummary_TableNo_ClosingTime: a row written finds the
//             summaries it changes.
//   DaySummary  the same of a whole day ("YYYY-MM-DD" in Day), made of the
//             day's hour summaries where they follow each other without a
//             gap; same key and index.
namespace MeasurementSchema {

inline constexpr int kStationRingSize = 8760;   // rings of the meters, TypeID 1..99
inline constexpr int kUnitRingSize = 12276;     // Monthly and the expansion units
inline constexpr int kMonthlyTypeId = 100;
inline constexpr int kFirstSlot = 1;
inline constexpr int kDailyValues = 16;
inline constexpr int kMonthlyValues = 7;
inline constexpr int kUnitsPerStation = 100;    // n = unit × 100 + station
inline constexpr int kLastStation = 99;
inline constexpr int kLastUnit = 7;

inline constexpr auto kMonthlyTable = "Monthly";
inline constexpr auto kIndexTable = "IndexID";
inline constexpr auto kHourSummaryTable = "HourSummary";
inline constexpr auto kDaySummaryTable = "DaySummary";

// Whether n names a logged unit: 1..99, or 101..799 except the hundreds.
bool IsUnitNumber(int n);
// Every logged unit number in ascending order.
std::vector<int> UnitNumbers();

// "Daily<n>".
QString DailyTableName(int n);
// "MeasValue<k>", k from 1.
QString ValueColumn(int k);

// The slots of a ring: 8760 for TypeID 1..99, 12276 for every other.
int RingSize(int typeId);
// The slot that follows slot indexId: the next one, or the first once the
// ring's last slot (or one beyond it, from an edited database) is used.
int NextSlot(int indexId, int typeId);
// The slot a NextID field points to; none when it is no pointer into the
// ring: anything but a whole number stored as one, in 1..ring size (an
// edited or damaged database). Writers and readers then go by the ring's
// times instead.
std::optional<int> RingSlotOf(const QVariant& nextId, int typeId);

// What makes an empty database of the whole schema, each statement safe to
// run again on a database that has part of it.
QStringList SchemaStatements();

// Adds, in one transaction, what of the schema the database lacks (all of
// it for an empty one); false (nothing changed) on failure.
bool CreateSchema(CAdoConnection& database);

} // namespace MeasurementSchema
