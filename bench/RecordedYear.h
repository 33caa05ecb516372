#pragma once

// A plant's year of logging as the recorder leaves it in the measurement
// database, every row written by the recorder's own record writer
// (WriteRecordRows, which keeps the rings, the Monthly rows and the
// summaries): 99 stations of the program's mix of models in turn, each
// QZ5P with three power measurement units, logged at one interval. Only
// what the rings still hold at the year's end is written row by row (and a
// record at the end of each earlier day of the last month, whose Monthly
// row the month reads); the rings overwrite those as logging would.
//
// With drops, every counter drops once a month, at a time of its own: a
// reset to 0, one false reading of 0, or a preset down to half, in turn.
//
// The writer takes some 0.4 ms of processor time a record, so a plant's
// rings (1.4 million records at a minute) take ten minutes to write. The
// first `written` stations (a multiple of the mix's seven) may be written
// alone and the others' tables then copied from them, rows, summaries and
// Monthly rows, each from the station of the same model and units that
// holds its place in the mix: what the graphs read is as large and as
// summarised, the values repeat.

#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/DatabaseFiles.h"
#include "model/MeasurementSchema.h"
#include "model/StationRecord.h"
#include "platform/CAdoConnection.h"
#include "recorder/MeasurementRows.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace RecordedYear {

// Every seventh station a QZ5P: 14 of 99, with 42 units.
inline constexpr int kModels[] = {StationType::QZ6C, StationType::QZ6D, StationType::QZ9H, StationType::QZ2E,
                                  StationType::QZ3T, StationType::QZ5P, StationType::QZ6C};
inline constexpr int kUnitKinds[] = {UnitKind::PowerB, UnitKind::PowerE, UnitKind::PowerB};

inline int ModelOf(int station)
{
    return kModels[std::size_t(station - 1) % std::size(kModels)];
}

// Registers the stations and their units in the model, as the program
// knows them once it has polled them.
inline void RegisterPlant(COrdovaApp& app, int stations)
{
    for (int s = 1; s <= stations; ++s) {
        StationRecord& record = app.m_stationTable.Record(s, 0);
        record.registered = true;
        record.type = ModelOf(s);
        if (record.type == StationType::QZ5P)
            for (std::size_t u = 0; u < std::size(kUnitKinds); ++u)
                record.unitKind[u + 1] = kUnitKinds[u];
    }
}

// One logged counter: a power that wanders and its energy.
class Counter
{
public:
    Counter(int n, double top, bool drops, qint64 dropTime)
        : m_random(unsigned(n)), m_top(top), m_drops(drops), m_dropTime(dropTime), m_kind(n % 3)
    {
        m_energy = std::uniform_real_distribution<double>(0, top / 2)(m_random);
    }
    // The reading at `time`, logged `interval` seconds after the one before.
    double Next(qint64 time, int interval)
    {
        m_power = std::clamp(m_power + std::normal_distribution<double>(0, 2)(m_random), 5.0, 120.0);
        m_energy += m_power * interval / 3600.0;
        if (m_energy >= m_top)
            m_energy -= m_top;
        if (!m_drops || time < m_dropTime || m_dropped)
            return m_energy;
        m_dropped = true;
        switch (m_kind) {
        case 0: m_energy = 0; break;
        case 1: return 0;  // a false reading: the counter goes on
        default: m_energy /= 2; break;
        }
        return m_energy;
    }
    double Power() const { return m_power; }

private:
    std::mt19937 m_random;
    double m_top;
    bool m_drops;
    qint64 m_dropTime;
    int m_kind;
    bool m_dropped = false;
    double m_power = 40;
    double m_energy = 0;
};

struct Unit {
    int station;
    int unit;
    int n;
    int type;
    qint64 firstTime;  // the first record of the ring's rows
    qint64 lastTime = 0;
    Counter counter;
};

inline double EnergyTop(int type)
{
    return type == StationType::QZ6D ? 99999.9 : 9999999.99;
}

// The drop of unit n in the month that starts at monthStart: a day and an
// hour of its own.
inline qint64 DropTime(int n, const QDate& monthStart)
{
    const QDateTime at(monthStart.addDays(n % 27 + 1), QTime(n % 24, (n * 7) % 60), Qt::UTC);
    return at.toSecsSinceEpoch();
}

inline bool WriteRecord(CAdoConnection& db, Unit& unit, qint64 time, int interval)
{
    StationRecord record;
    record.type = unit.type;
    record.activeEnergy = unit.counter.Next(time, interval);
    record.activePower = unit.counter.Power();
    record.current = {unit.counter.Power() * 2.2, unit.counter.Power() * 2.2, 0};
    record.voltage = {200, 200, 0};
    const bool written = WriteRecordRows(db, 0, unit.n, 0, record, time, unit.lastTime);
    unit.lastTime = time;
    return written;
}

// Fills the database of the working folder work with the year up to the end
// of lastDay, logged every `interval` seconds; false, saying why, when it
// cannot. Times are carried in UTC, as the process runs with TZ=UTC.
// The tables of station `to` as copies of those of station `from` (of the
// same model), their Monthly rows in the ring's next slots.
inline bool CopyStation(CAdoConnection& db, int from, int to)
{
    const int units = ModelOf(from) == StationType::QZ5P ? int(std::size(kUnitKinds)) : 0;
    bool copied = true;
    for (int u = 0; u <= units && copied; ++u) {
        const int source = u * MeasurementSchema::kUnitsPerStation + from;
        const int n = u * MeasurementSchema::kUnitsPerStation + to;
        for (const char* summary : {"HourSummary", "DaySummary"})
            copied = copied
                     && db.Execute(QStringLiteral("INSERT INTO %1 SELECT ?, Col, %2, FirstTime, FirstValue, ClosingTime, "
                                                  "ClosingValue, HighestRate FROM %1 WHERE TableNo = ?")
                                       .arg(QLatin1String(summary),
                                            QLatin1String(summary[0] == 'H' ? "Hour" : "Day")),
                                   {n, source})
                            == 1;
        copied = copied
                 && db.Execute(QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
                                   .arg(MeasurementSchema::DailyTableName(n), MeasurementSchema::DailyTableName(source)))
                        == 1
                 && db.Execute(QStringLiteral("UPDATE IndexID SET NextID = (SELECT NextID FROM IndexID WHERE TypeID = ?) "
                                              "WHERE TypeID = ?"),
                               {source, n})
                        == 1
                 && db.Execute(QStringLiteral("INSERT INTO Monthly SELECT (SELECT MAX(IndexID) FROM Monthly) + "
                                              "ROW_NUMBER() OVER (ORDER BY IndexID), ?, MeasTime, MeasValue1, MeasValue2, "
                                              "MeasValue3, MeasValue4, MeasValue5, MeasValue6, MeasValue7 FROM Monthly "
                                              "WHERE StationNo = ?"),
                               {n, source})
                        == 1;
    }
    return copied
           && db.Execute(QStringLiteral("UPDATE IndexID SET NextID = (SELECT MAX(IndexID) + 1 FROM Monthly) WHERE "
                                        "TypeID = ?"),
                         {MeasurementSchema::kMonthlyTypeId})
                  == 1;
}

inline bool FillWorkFolder(const QString& work, int stations, QDate lastDay, int interval, bool drops,
                           int written)
{
    QString error;
    if (!EnsureLogDatabase(work, &error)) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(error));
        return false;
    }
    CAdoConnection db;
    if (db.Open(LogConnectionString(work)) != 1 || !CreateUnitTables(db))
        return false;
    // Filling is no logging a power failure may interrupt: each record is
    // still a transaction of its own, but nothing is kept for a crash.
    (void)db.Execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    (void)db.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    (void)db.Execute(QStringLiteral("PRAGMA cache_size = -262144"));
    const QDate monthStart(lastDay.year(), lastDay.month(), 1);
    const qint64 end = QDateTime(lastDay.addDays(1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    // The days before the month that its first days' walks look back on.
    const qint64 monthFrom = QDateTime(monthStart.addDays(-3), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    written = std::clamp(written, 1, stations);
    std::vector<Unit> units;
    for (int s = 1; s <= written; ++s) {
        const int type = ModelOf(s);
        const int unitCount = type == StationType::QZ5P ? int(std::size(kUnitKinds)) : 0;
        for (int u = 0; u <= unitCount; ++u) {
            const int n = u * MeasurementSchema::kUnitsPerStation + s;
            const qint64 ring = MeasurementSchema::RingSize(n);
            const qint64 first = std::max(monthFrom, end - ring * interval);
            units.push_back({s, u, n, type, first, 0, Counter(n, EnergyTop(type), drops, DropTime(n, monthStart))});
        }
    }
    std::printf("writing the rings of %zu tables of %d stations, a record every %d s, through the recorder's "
                "writer%s...\n",
                units.size(), written, interval, drops ? ", a drop a month each" : "");
    std::fflush(stdout);
    // A record at the end of each day before the rings' rows.
    for (qint64 day = monthFrom + 86400 - 60; day < end; day += 86400)
        for (Unit& unit : units)
            if (day < unit.firstTime && !WriteRecord(db, unit, day, 86400)) {
                std::fprintf(stderr, "write failed: %s\n", qPrintable(db.LastError()));
                return false;
            }
    const qint64 first = std::min_element(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
                             return a.firstTime < b.firstTime;
                         })->firstTime;
    for (qint64 time = first; time < end; time += interval)
        for (Unit& unit : units)
            if (time >= unit.firstTime && !WriteRecord(db, unit, time, interval)) {
                std::fprintf(stderr, "write failed: %s\n", qPrintable(db.LastError()));
                return false;
            }
    if (written < stations) {
        std::printf("copying them to stations %d to %d...\n", written + 1, stations);
        if (!db.BeginTrans())
            return false;
        for (int s = written + 1; s <= stations; ++s)
            if (!CopyStation(db, (s - 1) % written + 1, s)) {
                std::fprintf(stderr, "copy failed: %s\n", qPrintable(db.LastError()));
                return false;
            }
        if (!db.CommitTrans())
            return false;
    }
    return db.Execute(QStringLiteral("PRAGMA journal_mode = WAL")) == 1;
}

} // namespace RecordedYear
