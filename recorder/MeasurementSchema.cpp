/*
 * Builds the SQL text that sets up the measurement tables and runs it in one transaction.
 * SchemaStatements lists the IndexID and Monthly tables first, then appends a Daily table, its
 * time index and its ring row for each number that UnitNumbers yields; CreateSchema executes that
 * list in order. Tables and ring rows are made only where absent, so a second run keeps stored
 * ring positions.
 */
#include "recorder/MeasurementSchema.h"

#include "recorder/CAdoConnection.h"

namespace MeasurementSchema {

namespace {

QString ValueColumns(int count)
{
    QStringList columns;
    for (int k = 1; k <= count; ++k)
        columns << ValueColumn(k) + QStringLiteral(" REAL DEFAULT 0");
    return columns.join(QStringLiteral(", "));
}

QString RingRow(int typeId)
{
    return QStringLiteral("INSERT OR IGNORE INTO IndexID (TypeID, NextID) VALUES (%1, %2)").arg(typeId).arg(kFirstSlot);
}

} // namespace

bool IsUnitNumber(int n)
{
    // A number is unit * kUnitsPerStation + station. A quotient of 0 is accepted, but a remainder
    // of 0 is not.
    const int station = n % kUnitsPerStation;
    const int unit = n / kUnitsPerStation;
    return n > 0 && station >= 1 && station <= kLastStation && unit <= kLastUnit;
}

std::vector<int> UnitNumbers()
{
    std::vector<int> numbers;
    // The bound is the highest number that can pass, the last station of the last unit; the filter
    // drops the gaps between units.
    for (int n = 1; n <= kLastUnit * kUnitsPerStation + kLastStation; ++n) {
        if (IsUnitNumber(n))
            numbers.push_back(n);
    }
    return numbers;
}

QString DailyTableName(int n)
{
    return QStringLiteral("Daily%1").arg(n);
}

QString ValueColumn(int k)
{
    return QStringLiteral("MeasValue%1").arg(k);
}

int RingSize(int typeId)
{
    return typeId >= 1 && typeId <= kLastStation ? kStationRingSize : kUnitRingSize;
}

int NextSlot(int indexId, int typeId)
{
    // An index at or beyond the ring size also wraps, so a stored position that is too large
    // returns to kFirstSlot.
    return indexId < RingSize(typeId) ? indexId + 1 : kFirstSlot;
}

QStringList DailyTableStatements(int n)
{
    const QString table = DailyTableName(n);
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (IndexID INTEGER PRIMARY KEY, MeasTime TEXT NOT NULL, %2)")
            .arg(table, ValueColumns(kDailyValues)),
        QStringLiteral("CREATE INDEX IF NOT EXISTS %1_MeasTime ON %1 (MeasTime)").arg(table),
        RingRow(n),
    };
}

QStringList SchemaStatements()
{
    QStringList statements{
        QStringLiteral("CREATE TABLE IF NOT EXISTS IndexID (TypeID INTEGER PRIMARY KEY, NextID INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Monthly (IndexID INTEGER PRIMARY KEY, StationNo INTEGER NOT NULL, "
                       "MeasTime TEXT NOT NULL, %1)")
            .arg(ValueColumns(kMonthlyValues)),
        QStringLiteral("CREATE INDEX IF NOT EXISTS Monthly_StationNo_MeasTime ON Monthly (StationNo, MeasTime)"),
        RingRow(kMonthlyTypeId),
    };
    // These statements end with inserts into IndexID, so the CREATE for that table has to stay
    // ahead of them.
    for (const int n : UnitNumbers())
        statements << DailyTableStatements(n);
    return statements;
}

bool CreateSchema(CAdoConnection& database)
{
    if (!database.BeginTrans())
        return false;
    for (const QString& statement : SchemaStatements()) {
        if (!database.Execute(statement)) {
            database.RollbackTrans();
            return false;
        }
    }
    return database.CommitTrans();
}

} // namespace MeasurementSchema
