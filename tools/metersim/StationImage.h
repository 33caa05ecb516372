#pragma once

#include "tools/metersim/MeterError.h"
#include "tools/metersim/RegisterLayout.h"
#include "tools/metersim/StationSpec.h"
#include "tools/metersim/UnitPhysics.h"

#include <QtGlobal>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace metersim {

inline constexpr int kMonitorSetCapacity = 16;
inline constexpr int kMemoryInitMs = 2000;   // how long formatting the log memory keeps a meter silent

// The register image of one meter: settings as stored, measured values
// computed from the clock, the QZ5P unit configuration, the log memories,
// the monitor set and the meter's own calendar clock. Times are
// milliseconds since 1970 on the simulator's clock.
class StationImage {
public:
    StationImage(const StationSpec& spec, uint64_t seed, qint64 clockMs);

    int modelCode() const;
    int highestUnit() const { return static_cast<int>(m_kinds.size()) - 1; }

    enum class Access { Outside, ReadOnly, ReadWrite };
    Access access(int reg) const;

    // The register's current word; 0 for registers that hold nothing.
    uint16_t read(int reg, qint64 clockMs) const;
    // Writes consecutive registers from first on, all or none.
    struct WriteResult {
        MeterError error = MeterError::None;
        int answerDelayMs = 0;   // the meter answers only after this long (memory initialisation)
    };
    WriteResult write(int first, const std::vector<uint16_t>& words, qint64 clockMs);
    // Sets a register without the meter's checks (tests and set-up).
    void poke(int reg, uint16_t word, qint64 clockMs);

    const std::vector<int>& monitorSet() const { return m_monitorSet; }
    void clearMonitorSet() { m_monitorSet.clear(); }
    // Adds the registers that are not in the set yet, so that a resent
    // registration changes nothing.
    MeterError registerMonitor(const std::vector<int>& regs);

    // Milliseconds of the meter's calendar clock.
    qint64 meterClockMs(qint64 clockMs) const { return clockMs + m_clockOffsetMs; }
    // Records of the QZ2E log memory that hold an entry.
    int logRecordCount(qint64 clockMs) const;

private:
    struct LiveCell {
        int unit;
        layout::LiveField field;
        int part;   // 0 low word, 1 high word
    };
    struct Counter {
        int64_t baseScaled;   // register value at baseT
        double baseT;
    };

    void addLiveFields(int unit, std::span<const layout::LiveField> fields);
    int resolveAlias(int reg) const;
    bool isExpansionConfiguration(int reg) const;
    int32_t liveValue(const LiveCell& cell, qint64 clockMs) const;
    double instantValue(int unit, Quantity quantity, qint64 clockMs) const;
    int64_t counterValue(int unit, Quantity quantity, int scale, double t) const;
    Wiring wiring(int unit) const;
    int32_t storedDword(int reg) const;
    bool isCalendar(int reg) const;
    static bool calendarWordValid(int reg, uint16_t word);
    uint16_t calendarWord(int reg, qint64 clockMs) const;
    void setCalendarWord(int reg, uint16_t word, qint64 clockMs);
    bool isDemandLog(int reg) const;
    uint16_t demandLogWord(int reg, qint64 clockMs) const;
    uint16_t logMemoryWord(int reg, qint64 clockMs) const;
    void startLog(qint64 meterMs, int records);
    int logPeriodMinutes() const;
    void writeCounterWord(const LiveCell& cell, uint16_t word, qint64 clockMs);

    StationSpec m_spec;
    QByteArray m_kinds;                     // unit 0 first
    std::vector<UnitPhysics> m_physics;     // one per unit
    double m_createdT;
    std::unordered_map<int, LiveCell> m_live;
    std::unordered_map<int, uint16_t> m_stored;
    std::map<std::pair<int, Quantity>, Counter> m_counters;
    std::vector<int> m_monitorSet;
    qint64 m_clockOffsetMs = 0;
    qint64 m_logFirstMs = 0;                // meter time of log record 1
    qint64 m_logPeriodMs = 0;
};

// Seconds on the physics time line for a clock time.
double physicsTime(qint64 clockMs);

} // namespace metersim
