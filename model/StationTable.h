#pragma once

#include "model/StationRecord.h"

#include <array>

// The 800 station records, one per station 1..99 and QZ5P expansion unit
// 1..7, addressed by unit × 100 + station. Record 0 and the records 100,
// 200, ... exist but belong to no meter.
class StationTable
{
public:
    static constexpr int kStationsPerUnit = 100;
    static constexpr int kRecords = StationRecord::kUnits * kStationsPerUnit;
    static constexpr int kFirstStation = 1;
    static constexpr int kLastStation = 99;
    static constexpr int kLastUnit = StationRecord::kUnits - 1;

    static constexpr int IndexOf(int station, int unit) { return unit * kStationsPerUnit + station; }
    static constexpr bool IsStation(int station) { return station >= kFirstStation && station <= kLastStation; }
    static constexpr bool IsUnit(int unit) { return unit >= 0 && unit <= kLastUnit; }
    static constexpr bool IsIndex(int index) { return index >= 0 && index < kRecords; }

    // By record index; an index outside 0..799 (a negative one included)
    // throws std::out_of_range rather than touch memory that is no record.
    StationRecord& operator[](int index) { return m_records.at(static_cast<std::size_t>(index)); }
    const StationRecord& operator[](int index) const { return m_records.at(static_cast<std::size_t>(index)); }

    // The record of a station's unit (unit 0: the station itself).
    StationRecord& Record(int station, int unit) { return (*this)[IndexOf(station, unit)]; }
    const StationRecord& Record(int station, int unit) const { return (*this)[IndexOf(station, unit)]; }

    auto begin() { return m_records.begin(); }
    auto end() { return m_records.end(); }
    auto begin() const { return m_records.begin(); }
    auto end() const { return m_records.end(); }

private:
    std::array<StationRecord, kRecords> m_records;
};
