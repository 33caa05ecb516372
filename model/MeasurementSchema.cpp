/*
 * Defines the numbering of logged units, the arithmetic of the ring tables and the SQL that
 * creates them. SchemaParts lists every table, index and ring row once; SchemaStatements returns
 * its SQL, and CreateSchema runs only the parts that the database lacks. Tables stand before their
 * indexes, and IndexID before the rows put into it, so the list must be run in order.
 */
#include "model/MeasurementSchema.h"

#include "platform/CAdoConnection.h"

#include <QSet>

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
    // OR IGNORE leaves an existing row alone, so running it again does not reset a ring's pointer
    // to the first slot.
    return QStringLiteral("INSERT OR IGNORE INTO IndexID (TypeID, NextID) VALUES (%1, %2)").arg(typeId).arg(kFirstSlot);
}

} // namespace

bool IsUnitNumber(int n)
{
    // 203 splits into unit 2 and station 3, while 200 gives station 0 and is refused.
    const int station = n % kUnitsPerStation;
    const int unit = n / kUnitsPerStation;
    return n > 0 && station >= 1 && station <= kLastStation && unit <= kLastUnit;
}

std::vector<int> UnitNumbers()
{
    std::vector<int> numbers;
    // Runs to 7 × 100 + 99 = 799, the highest number IsUnitNumber accepts.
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
    // The Monthly ring, TypeID 100, falls outside the station range and so gets the larger size.
    return typeId >= 1 && typeId <= kLastStation ? kStationRingSize : kUnitRingSize;
}

int NextSlot(int indexId, int typeId)
{
    // In a meter's ring 8759 is followed by 8760, and 8760 by 1.
    return indexId < RingSize(typeId) ? indexId + 1 : kFirstSlot;
}

std::optional<int> RingSlotOf(const QVariant& nextId, int typeId)
{
    bool isNumber = false;
    const qlonglong slot = nextId.toLongLong(&isNumber);
    // The stored type is tested as well, because toLongLong would also convert a text such as "12"
    // or a fraction.
    if (nextId.typeId() != QMetaType::LongLong || !isNumber || slot < kFirstSlot || slot > RingSize(typeId))
        return std::nullopt;
    return static_cast<int>(slot);
}

namespace {

// One statement of the schema and what it makes: a table or an index (by
// its name), or the row of a ring (by its TypeID).
struct SchemaPart {
    QString object;
    // 0 marks a table or an index; real TypeIDs start at 1.
    int ring = 0;
    QString sql;
};

// A table of summaries of spans (hours, days) of the Daily tables, and its
// index by the closing row's time.
void AddSummaryTable(std::vector<SchemaPart>& parts, const QString& table, const QString& span)
{
    // WITHOUT ROWID stores the rows in the order of the primary key, which keeps the spans of one
    // column together.
    parts.push_back({table, 0,
                     QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (TableNo INTEGER NOT NULL, Col INTEGER NOT NULL, "
                                    "%2 TEXT NOT NULL, FirstTime TEXT NOT NULL, FirstValue REAL NOT NULL, "
                                    "ClosingTime TEXT NOT NULL, ClosingValue REAL NOT NULL, HighestRate REAL NOT NULL, "
                                    "PRIMARY KEY (TableNo, Col, %2)) WITHOUT ROWID")
                         .arg(table, span)});
    parts.push_back({table + QStringLiteral("_TableNo_ClosingTime"), 0,
                     QStringLiteral("CREATE INDEX IF NOT EXISTS %1_TableNo_ClosingTime ON %1 (TableNo, ClosingTime)")
                         .arg(table)});
}

std::vector<SchemaPart> SchemaParts()
{
    std::vector<SchemaPart> parts{
        {QStringLiteral("IndexID"), 0,
         QStringLiteral("CREATE TABLE IF NOT EXISTS IndexID (TypeID INTEGER PRIMARY KEY, NextID INTEGER NOT NULL)")},
        {QStringLiteral("Monthly"), 0,
         QStringLiteral("CREATE TABLE IF NOT EXISTS Monthly (IndexID INTEGER PRIMARY KEY, StationNo INTEGER NOT NULL, "
                        "MeasTime TEXT NOT NULL, %1)")
             .arg(ValueColumns(kMonthlyValues))},
        {QStringLiteral("Monthly_StationNo_MeasTime"), 0,
         QStringLiteral("CREATE INDEX IF NOT EXISTS Monthly_StationNo_MeasTime ON Monthly (StationNo, MeasTime)")},
        {QString(), kMonthlyTypeId, RingRow(kMonthlyTypeId)},
    };
    // The first letter picks the name of the span column: Hour for HourSummary, Day for
    // DaySummary.
    for (const char* summary : {"HourSummary", "DaySummary"})
        AddSummaryTable(parts, QLatin1String(summary), QLatin1String(summary[0] == 'H' ? "Hour" : "Day"));
    // Each unit adds three parts: its table, the time index and its ring row, whose TypeID is the
    // unit number.
    for (const int n : UnitNumbers()) {
        const QString table = DailyTableName(n);
        parts.push_back({table, 0,
                         QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (IndexID INTEGER PRIMARY KEY, "
                                        "MeasTime TEXT NOT NULL, %2)")
                             .arg(table, ValueColumns(kDailyValues))});
        parts.push_back({table + QStringLiteral("_MeasTime"), 0,
                         QStringLiteral("CREATE INDEX IF NOT EXISTS %1_MeasTime ON %1 (MeasTime)").arg(table)});
        parts.push_back({QString(), n, RingRow(n)});
    }
    return parts;
}

// The first column of every row of a query, as text.
QSet<QString> Names(CAdoConnection& database, const QString& sql)
{
    QSet<QString> names;
    const RecordsetPtr rows = database.OpenStatic(sql);
    // A query that gives no recordset yields an empty set. CreateSchema then takes everything for
    // missing, which does no harm as its statements skip what exists.
    for (; rows && !rows->IsEOF(); rows->MoveNext())
        names.insert(rows->GetText(0).toLower());
    database.CloseRecordset();
    return names;
}

} // namespace

QStringList SchemaStatements()
{
    QStringList statements;
    for (const SchemaPart& part : SchemaParts())
        statements << part.sql;
    return statements;
}

bool CreateSchema(CAdoConnection& database)
{
    // Only what is missing, so that a complete database costs two reads.
    const QSet<QString> objects = Names(database, QStringLiteral("SELECT name FROM sqlite_master"));
    // Without the IndexID table the query would fail, and all ring rows are missing anyway.
    const QSet<QString> rings = objects.contains(QStringLiteral("indexid"))
                                    ? Names(database, QStringLiteral("SELECT TypeID FROM IndexID"))
                                    : QSet<QString>();
    QStringList missing;
    for (const SchemaPart& part : SchemaParts()) {
        // Names are compared in lower case because SQLite ignores case in table names, so a table
        // stored as "MONTHLY" counts as made.
        const bool made = part.ring ? rings.contains(QString::number(part.ring)) : objects.contains(part.object.toLower());
        if (!made)
            missing << part.sql;
    }
    if (missing.isEmpty())
        return true;
    // One transaction covers all missing parts: a failure leaves no half-made schema, and the many
    // statements share a single commit.
    if (!database.BeginTrans())
        return false;
    for (const QString& statement : missing) {
        if (!database.Execute(statement)) {
            database.RollbackTrans();
            return false;
        }
    }
    return database.CommitTrans();
}

} // namespace MeasurementSchema
