#pragma once

#include "model/SystemTime.h"

#include <QString>
#include <array>
#include <cstdint>

// The demand-log display that the monitor views ask for: slot 0 belongs to
// the one-station monitor, slot 1 to the group monitor. The kind is a
// DemandLogKind, the index the days back (0..335) of a daily entry or the
// months back (0..12) of a monthly maximum.
struct DemandSlots {
    std::array<int, 2> kind{};
    std::array<int, 2> index{};
};

// One meter, or one expansion unit of a QZ5P. What describes the station as a
// whole (registration, type, group, poll chain, connection, error flag,
// highest unit, unit kinds, demand-log slots) lives in the unit-0 record; an
// expansion unit's record holds its own measured values. Copied by value
// where a snapshot is needed. Times count seconds since 1970-01-01 UTC.
struct StationRecord {
    static constexpr int kUnits = 8;       // main unit and expansion units 1..7
    static constexpr int kNoGroup = -1;
    static constexpr int kHighestUnitUnknown = -1;

    QString comment;                       // [TERMINAL] COMMENTn
    bool registered = false;               // [CONN] KNOn
    int type = 0;                          // StationType
    int group = kNoGroup;                  // 0..15
    int pollState = 0;                     // PollState
    int connState = 0;                     // ConnState
    std::int64_t lastRecordTime = 0;       // last log record written for this record

    double activePower = 0;                // kW; circuit 1 on a two-circuit QZ5P
    double reactivePower = 0;              // kvar
    double apparentPower = 0;              // kVA
    double activePower2 = 0;               // circuit 2
    double reactivePower2 = 0;
    double apparentPower2 = 0;
    double activeEnergy = 0;               // kWh
    double activeEnergy2 = 0;
    double reactiveEnergy = 0;             // kvarh
    double apparentEnergy = 0;             // kVAh
    std::array<double, 3> current{};       // A
    std::array<double, 3> voltage{};       // V
    double powerFactor = 0;                // negative = leading
    double powerFactor2 = 0;
    double frequency = 0;                  // Hz
    std::array<double, 6> rate{};          // per kWh, by CurrencyIndex
    double onTime = 0;                     // h
    double offTime = 0;                    // h
    double pulseCount = 0;
    double pulseScale = 0;                 // PSCL
    double pulseUnit = 0;                  // QZ6C pulse: 0 count, 1 l, 2 kl, 3 m3
    std::array<double, 2> analogValue{};   // QZ5P analog unit, CH0 and CH1
    std::array<double, 2> analogDivisor{};
    std::array<double, 2> channelCount{};  // QZ5P pulse input unit
    std::array<double, 2> channelScale{};
    int pulseInputState = 0;
    std::array<int, 2> channelInputState{};
    double demandPresent = 0;              // kW, PV
    double demandExpected = 0;             // kW, EV
    double demandTarget = 0;               // kW, SV
    double demandSetR = 0;
    std::int64_t dailyLogTime = 0;
    double dailyLogDemand = 0;             // kW
    std::int64_t monthlyMaxTime = 0;
    double monthlyMaxDemand = 0;           // kW
    int syst = 0;                          // phase/wire system
    DemandSlots demandView;                // asked for by the views
    DemandSlots demandPoll;                // taken when the demand step of a poll is built
    bool errorFlag = false;                // no answer, or the last request failed
    int highestUnit = kHighestUnitUnknown; // QZ5P: highest expansion unit reported
    std::array<bool, kUnits> systRead{};   // the unit's SYST has been read in this run
    std::array<int, kUnits> unitKind{};    // QZ5P: UnitKind of units 0..7
    std::uint8_t answeredKinds = 0;        // PollKind mask bits
    std::array<int, 3> pendingPolls{};     // PollQueue entries of this record, by PollKind
    SystemTime lastRecordSystemTime;       // pacing of the log writer

    // Run-time fields as a start of polling expects them: the poll chain at
    // its beginning, nothing pending or answered, and the demand-log times at
    // 2000-01-01 00:00:00 local time until the first demand-log answer.
    void ResetRunState();

    // The demand-log slots as the views left them, taken when a poll reads
    // the demand values so that the following log reads agree with each other.
    void TakeDemandSnapshot() { demandPoll = demandView; }
};

// 2000-01-01 00:00:00 in local time, the demand-log time shown until a meter
// has answered with a real one.
std::int64_t DemandLogEpoch();
