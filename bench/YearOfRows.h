#pragma once

// A year of logging every 60 s as the recorder leaves it in the measurement
// database: the rings of the Daily tables hold the newest rows of each
// meter, the Monthly ring, shared by all meters, the newest rows of the
// days (wrapped as often as the year fills it), and the IndexID table the
// next slot of every ring, and the summaries of the hours and days the
// rings hold whole. Shared by the benchmarks of the graph side.

#include "model/DatabaseFiles.h"
#include "model/MeasurementSchema.h"
#include "platform/CAdoConnection.h"
#include "platform/MeasTime.h"
#include "recorder/HourSummaries.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace YearOfRows {

inline constexpr int kIntervalSeconds = 60;

struct Row {
    double power;
    double energy;
};

// The values a meter logs: a power that wanders, and its energy counter.
class Meter
{
public:
    explicit Meter(unsigned seed) : m_random(seed) {}
    Row Next()
    {
        m_power = std::clamp(m_power + std::normal_distribution<double>(0, 2)(m_random), 5.0, 120.0);
        m_energy += m_power * kIntervalSeconds / 3600.0;
        return {m_power, m_energy};
    }

private:
    std::mt19937 m_random;
    double m_power = 40;
    double m_energy = 1000;
};

inline bool Insert(CAdoConnection& db, const QString& table, const QStringList& columns, const SqlParams& params)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return db.Execute(QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                          .arg(table, columns.join(u','), marks.join(u',')),
                      params) == 1;
}

inline bool SetNextSlot(CAdoConnection& db, int typeId, qint64 written, int ringSize)
{
    return db.Execute(QStringLiteral("INSERT OR REPLACE INTO IndexID (TypeID, NextID) VALUES (?, ?)"),
                      {typeId, static_cast<int>(written % ringSize) + MeasurementSchema::kFirstSlot})
           == 1;
}

// The records of one station from firstDay to lastDay: only the newest
// ring's worth of them stays in Daily<n>, in ring order, with the ring's
// next slot after them, as writing them all would leave it. Times are
// wall-clock fields, carried in UTC so that no time-zone lookup slows the
// filling. dayEnergy gets the energy of the last record of each day, the
// value of its Monthly row.
inline bool FillStation(CAdoConnection& db, int station, QDate firstDay, QDate lastDay, std::vector<double>& dayEnergy)
{
    constexpr int kRecordsPerDay = 24 * 3600 / kIntervalSeconds;
    constexpr int kRecordsPerHour = 3600 / kIntervalSeconds;
    const qint64 records = (firstDay.daysTo(lastDay) + 1) * kRecordsPerDay;
    const qint64 firstKept = records - MeasurementSchema::kStationRingSize;
    const QStringList dailyColumns{QStringLiteral("IndexID"), QStringLiteral("MeasTime"), QStringLiteral("MeasValue1"),
                                   QStringLiteral("MeasValue2"), QStringLiteral("MeasValue3"),
                                   QStringLiteral("MeasValue4"), QStringLiteral("MeasValue5"),
                                   QStringLiteral("MeasValue6")};
    Meter meter(static_cast<unsigned>(station));
    dayEnergy.clear();
    qint64 k = 0;
    for (QDate day = firstDay; day <= lastDay; day = day.addDays(1)) {
        const QDateTime midnight(day, QTime(0, 0), Qt::UTC);
        Row row{};
        for (int r = 0; r < kRecordsPerDay; ++r, ++k) {
            row = meter.Next();
            if (k < firstKept)
                continue;
            const int slot = static_cast<int>(k % MeasurementSchema::kStationRingSize) + 1;
            const QString time = MeasTime::FromDateTime(midnight.addSecs(qint64(r) * kIntervalSeconds));
            const SqlParams values{slot, time, row.power, row.energy, row.power * 2.2, row.power * 2.2, 200.0, 200.0};
            if (!Insert(db, MeasurementSchema::DailyTableName(station), dailyColumns, values))
                return false;
            // The first record of an hour closes the hour before, as the
            // recorder summarises it.
            const QDateTime hourBefore = midnight.addSecs(qint64(r - kRecordsPerHour) * kIntervalSeconds);
            if (r % kRecordsPerHour == 0 && k > firstKept
                && !HourSummaries::WriteHour(db, station, MeasTime::FromDateTime(hourBefore)))
                return false;
            if (r == 0 && k > firstKept
                && !HourSummaries::WriteDay(db, station, MeasTime::FromDate(day.addDays(-1))))
                return false;
        }
        dayEnergy.push_back(row.energy);
    }
    return SetNextSlot(db, station, records, MeasurementSchema::kStationRingSize);
}

// The Monthly rows as logging writes them: every station's row of a day
// when the day ends, day after day, into the one ring that all stations
// share; what the ring cannot hold is overwritten, so only its newest rows
// stay (with 99 stations, some four months).
inline bool FillMonthly(CAdoConnection& db, QDate firstDay, const std::vector<std::vector<double>>& dayEnergies)
{
    const QStringList columns{QStringLiteral("IndexID"), QStringLiteral("StationNo"), QStringLiteral("MeasTime"),
                              QStringLiteral("MeasValue1")};
    const qint64 stations = static_cast<qint64>(dayEnergies.size());
    const qint64 days = stations > 0 ? static_cast<qint64>(dayEnergies.front().size()) : 0;
    const qint64 rows = stations * days;
    const qint64 firstKept = rows - MeasurementSchema::kUnitRingSize;
    for (qint64 k = std::max<qint64>(0, firstKept); k < rows; ++k) {
        const qint64 day = k / stations;
        const int station = static_cast<int>(k % stations) + 1;
        const int slot = static_cast<int>(k % MeasurementSchema::kUnitRingSize) + 1;
        const double energy = dayEnergies[size_t(station - 1)][size_t(day)];
        if (!Insert(db, QStringLiteral("Monthly"), columns,
                    {slot, station, MeasTime::FromDate(firstDay.addDays(day)), energy}))
            return false;
    }
    return SetNextSlot(db, MeasurementSchema::kMonthlyTypeId, rows, MeasurementSchema::kUnitRingSize);
}

// A measurement database for the working folder work with the year of
// stations 1..stations; false, saying why, when it cannot be written.
inline bool FillWorkFolder(const QString& work, int stations, QDate firstDay, QDate lastDay)
{
    QString error;
    if (!EnsureLogDatabase(work, &error)) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(error));
        return false;
    }
    std::printf("filling a year of 60 s rows for %d stations...\n", stations);
    CAdoConnection writer;
    if (writer.Open(LogConnectionString(work)) != 1 || !writer.BeginTrans())
        return false;
    std::vector<std::vector<double>> dayEnergies(size_t(std::max(0, stations)));
    for (int s = 1; s <= stations; ++s)
        if (!FillStation(writer, s, firstDay, lastDay, dayEnergies[size_t(s - 1)])) {
            std::fprintf(stderr, "fill failed: %s\n", qPrintable(writer.LastError()));
            return false;
        }
    if (!FillMonthly(writer, firstDay, dayEnergies)) {
        std::fprintf(stderr, "fill failed: %s\n", qPrintable(writer.LastError()));
        return false;
    }
    return writer.CommitTrans();
}

} // namespace YearOfRows
