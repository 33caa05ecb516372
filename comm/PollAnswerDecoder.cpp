/*
 * Turns the text answers of the meters into values in the station table and tells the poll what to
 * ask next. DecodePollStepAnswer takes the answer to one poll state: a switch handles the states
 * with a form of their own, then the state's row in kStepRows gives the fields to store and the
 * next state by model. DecodeMonitorValues handles the "#MG" answers and finds their layout by
 * announced length, model and unit kind. Both end in StoreFields, which reads a whole answer
 * before it writes, so a refused answer leaves the old values standing. No function here locks the
 * model.
 */
#include "comm/PollAnswerDecoder.h"

#include "comm/AnswerFields.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <span>

namespace {

// --- Field tables ---------------------------------------------------------------

constexpr unsigned Bit(int type) { return 1u << type; }
// One bit per model, set from bit 0 upwards; seven models give 0x7F. Tables take models out of it
// with & ~.
constexpr unsigned kAllTypes = (1u << StationType::kCount) - 1;
constexpr unsigned kQZ9HQZ2E = Bit(StationType::QZ9H) | Bit(StationType::QZ2E);
constexpr unsigned kQZ2EQZ3T = Bit(StationType::QZ2E) | Bit(StationType::QZ3T);
constexpr unsigned kQZ3TQZ5P = Bit(StationType::QZ3T) | Bit(StationType::QZ5P);
constexpr unsigned kQZ6C = Bit(StationType::QZ6C);
constexpr unsigned kQZ5P = Bit(StationType::QZ5P);

// The station's own record (unit 0) or the record of the poll head's unit.
enum class Rec { Station, Unit };
// A Word takes four characters of the answer and a DoubleWord eight, which is why neighbouring
// positions in the tables lie 4 or 8 apart.
enum class Enc { Word, SignedWord, DoubleWord };
using Target = double& (*)(StationRecord&);

// One value of an answer: where it stands, how it is read and which member receives it. The stored
// value is the raw number divided by divisor, so a raw 12345 with divisor 100 becomes 123.45.
// Target is a plain function pointer, so the lambdas in the tables must not capture anything.
struct Field {
    unsigned types;      // the models that store this field
    Rec rec;
    Enc enc;
    int pos;
    double divisor;
    Target target;
    long rawMax = 0;     // > 0: a raw value outside 0..rawMax stores 0
};

// Both limits apply to the raw number, before the division: 999999 with divisor 100 is 9999.99,
// and 99999 with divisor 10 is 9999.9.
constexpr long kDemandMax = 999999;
constexpr long kDemandSetRMax = 99999;

// clang-format off
constexpr Field kRatesFields[] = {
    {kQZ9HQZ2E,            Rec::Station, Enc::Word, 6, 100,  [](StationRecord& r) -> double& { return r.rate[0]; }},
    {kAllTypes & ~kQZ9HQZ2E, Rec::Station, Enc::Word, 6, 10, [](StationRecord& r) -> double& { return r.rate[0]; }},
    {kAllTypes,            Rec::Station, Enc::Word, 10, 1000, [](StationRecord& r) -> double& { return r.rate[1]; }},
    {kAllTypes,            Rec::Station, Enc::Word, 14, 1000, [](StationRecord& r) -> double& { return r.rate[2]; }},
    {kQZ6C,                Rec::Station, Enc::Word, 18, 100,  [](StationRecord& r) -> double& { return r.rate[3]; }},
    {kQZ6C | kQZ3TQZ5P,    Rec::Station, Enc::Word, 22, 100,  [](StationRecord& r) -> double& { return r.rate[4]; }},
    {kQZ6C | kQZ3TQZ5P,    Rec::Station, Enc::Word, 26, 1000, [](StationRecord& r) -> double& { return r.rate[5]; }},
};

// The station fields are for the QZ2E and QZ3T alone; the power factors and the frequency go to
// the polled unit. The power factor is the one value in these tables that is read with a sign.
constexpr Field kEnergiesFields[] = {
    {kQZ2EQZ3T, Rec::Station, Enc::DoubleWord, 6, 100,  [](StationRecord& r) -> double& { return r.reactiveEnergy; }},
    {kQZ2EQZ3T, Rec::Station, Enc::DoubleWord, 14, 100, [](StationRecord& r) -> double& { return r.apparentEnergy; }},
    {kQZ2EQZ3T, Rec::Station, Enc::Word, 30, 10,        [](StationRecord& r) -> double& { return r.current[1]; }},
    {kAllTypes, Rec::Unit, Enc::SignedWord, 42, 100,    [](StationRecord& r) -> double& { return r.powerFactor; }},
    {kAllTypes, Rec::Unit, Enc::Word, 46, 10,           [](StationRecord& r) -> double& { return r.frequency; }},
    {kQZ5P,     Rec::Unit, Enc::Word, 50, 100,          [](StationRecord& r) -> double& { return r.powerFactor2; }},
};

// The count is stored as it comes, the scale in thousandths: a raw 1500 becomes 1.5.
constexpr Field kCountFields[] = {
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 6, 1,     [](StationRecord& r) -> double& { return r.pulseCount; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 30, 1000, [](StationRecord& r) -> double& { return r.pulseScale; }},
};

// Active power is taken from here for the QZ5P alone. The other power models get theirs from
// position 59 of the "#MG" answer, see kPowerMonitorFields.
constexpr Field kPowersFields[] = {
    {kQZ5P,     Rec::Unit, Enc::DoubleWord, 6, 100,  [](StationRecord& r) -> double& { return r.activePower; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 14, 100, [](StationRecord& r) -> double& { return r.reactivePower; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 22, 100, [](StationRecord& r) -> double& { return r.apparentPower; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 30, 100, [](StationRecord& r) -> double& { return r.activePower2; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 38, 100, [](StationRecord& r) -> double& { return r.reactivePower2; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 46, 100, [](StationRecord& r) -> double& { return r.apparentPower2; }},
};

// A raw value beyond its limit stores 0 and does not refuse the answer: 1000000 at position 6
// gives a present demand of 0, while the other three fields are stored as usual.
constexpr Field kDemandFields[] = {
    {kQZ2EQZ3T, Rec::Station, Enc::DoubleWord, 6, 100,  [](StationRecord& r) -> double& { return r.demandPresent; }, kDemandMax},
    {kQZ2EQZ3T, Rec::Station, Enc::DoubleWord, 18, 100, [](StationRecord& r) -> double& { return r.demandExpected; }, kDemandMax},
    {kQZ2EQZ3T, Rec::Station, Enc::DoubleWord, 26, 100, [](StationRecord& r) -> double& { return r.demandTarget; }, kDemandMax},
    {kQZ2EQZ3T, Rec::Station, Enc::DoubleWord, 38, 10,  [](StationRecord& r) -> double& { return r.demandSetR; }, kDemandSetRMax},
};

// "#MG" layouts; the data words start at position 11.
constexpr Field kQZ6DMonitorFields[] = {
    {kAllTypes, Rec::Station, Enc::DoubleWord, 11, 10, [](StationRecord& r) -> double& { return r.activeEnergy; }},
    {kAllTypes, Rec::Station, Enc::Word, 19, 10,       [](StationRecord& r) -> double& { return r.voltage[0]; }},
    {kAllTypes, Rec::Station, Enc::Word, 23, 10,       [](StationRecord& r) -> double& { return r.current[0]; }},
};

// These go to the station's own record, unlike the pulse units of a QZ5P, whose values go to the
// unit's record.
constexpr Field kPulseMonitorFields[] = {
    {kAllTypes, Rec::Station, Enc::DoubleWord, 11, 1,    [](StationRecord& r) -> double& { return r.pulseCount; }},
    {kAllTypes, Rec::Station, Enc::DoubleWord, 27, 1000, [](StationRecord& r) -> double& { return r.pulseScale; }},
    {kAllTypes, Rec::Station, Enc::Word, 35, 1,          [](StationRecord& r) -> double& { return r.pulseUnit; }},
};

// Two channels per unit: both counts come first, then both scales. The analog layout below has the
// same length and positions, so only the unit's kind tells which of the two an answer holds.
constexpr Field kPulseUnitMonitorFields[] = {
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 11, 1,    [](StationRecord& r) -> double& { return r.channelCount[0]; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 19, 1,    [](StationRecord& r) -> double& { return r.channelCount[1]; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 27, 1000, [](StationRecord& r) -> double& { return r.channelScale[0]; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 35, 1000, [](StationRecord& r) -> double& { return r.channelScale[1]; }},
};

// Values and divisors are stored undivided, side by side; whoever shows an analog value has to
// apply its analogDivisor.
constexpr Field kAnalogUnitMonitorFields[] = {
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 11, 1, [](StationRecord& r) -> double& { return r.analogValue[0]; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 19, 1, [](StationRecord& r) -> double& { return r.analogValue[1]; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 27, 1, [](StationRecord& r) -> double& { return r.analogDivisor[0]; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 35, 1, [](StationRecord& r) -> double& { return r.analogDivisor[1]; }},
};

// The word at 23 is L3 current for the QZ2E and QZ3T and goes to current[2], because their
// current[1] comes from the energies answer (kEnergiesFields, position 30). For the other models
// it goes to current[1]. One shared target would let the two answers overwrite each other.
constexpr Field kPowerMonitorFields[] = {
    {kAllTypes, Rec::Station, Enc::DoubleWord, 11, 100, [](StationRecord& r) -> double& { return r.activeEnergy; }},
    {kAllTypes, Rec::Station, Enc::Word, 19, 10,        [](StationRecord& r) -> double& { return r.current[0]; }},
    {kQZ2EQZ3T, Rec::Station, Enc::Word, 23, 10,        [](StationRecord& r) -> double& { return r.current[2]; }},
    {kAllTypes & ~kQZ2EQZ3T, Rec::Station, Enc::Word, 23, 10, [](StationRecord& r) -> double& { return r.current[1]; }},
    {kAllTypes, Rec::Station, Enc::DoubleWord, 27, 10,  [](StationRecord& r) -> double& { return r.onTime; }},
    {kAllTypes, Rec::Station, Enc::DoubleWord, 35, 10,  [](StationRecord& r) -> double& { return r.offTime; }},
    {kAllTypes, Rec::Station, Enc::DoubleWord, 43, 10,  [](StationRecord& r) -> double& { return r.voltage[0]; }},
    {kAllTypes, Rec::Station, Enc::DoubleWord, 51, 10,  [](StationRecord& r) -> double& { return r.voltage[1]; }},
    {kAllTypes, Rec::Station, Enc::DoubleWord, 59, 100, [](StationRecord& r) -> double& { return r.activePower; }},
    {kAllTypes, Rec::Station, Enc::DoubleWord, 67, 10,  [](StationRecord& r) -> double& { return r.voltage[2]; }},
};

// The QZ5P gives its currents as double words in thousandths, where the other models send words in
// tenths, so the two power tables cannot be merged.
constexpr Field kQZ5PPowerMonitorFields[] = {
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 11, 100,  [](StationRecord& r) -> double& { return r.activeEnergy; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 19, 1000, [](StationRecord& r) -> double& { return r.current[0]; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 27, 1000, [](StationRecord& r) -> double& { return r.current[1]; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 35, 1000, [](StationRecord& r) -> double& { return r.current[2]; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 43, 10,   [](StationRecord& r) -> double& { return r.voltage[0]; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 51, 10,   [](StationRecord& r) -> double& { return r.voltage[1]; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 59, 10,   [](StationRecord& r) -> double& { return r.voltage[2]; }},
    {kAllTypes, Rec::Unit, Enc::DoubleWord, 67, 100,  [](StationRecord& r) -> double& { return r.activeEnergy2; }},
};
// clang-format on

std::optional<double> RawValue(const Field& field, std::string_view answer)
{
    // Stays empty when the characters at the position are no number, which keeps an unreadable
    // field apart from a real 0.
    std::optional<std::int32_t> raw;
    switch (field.enc) {
    case Enc::Word: raw = WordAt(answer, field.pos); break;
    case Enc::SignedWord: raw = WordAt(answer, field.pos, true); break;
    case Enc::DoubleWord: raw = DoubleWordAt(answer, field.pos); break;
    }
    if (!raw)
        return std::nullopt;
    // With rawMax 0 the raw value passes unchecked. With a limit, negative numbers count as out of
    // range too.
    return field.rawMax > 0 && (*raw < 0 || *raw > field.rawMax) ? 0 : *raw;
}

// Stores the fields that the model has; all of them or, when one is no
// number, none (false).
bool StoreFields(COrdovaApp& app, int station, int unit, int type, std::span<const Field> fields,
                 std::string_view answer)
{
    // Room for the longest table, which has ten rows at present. A table with more than 16 rows
    // would have its answers refused each time, so raise this number along with it.
    constexpr std::size_t kMostFields = 16;
    std::array<double, kMostFields> values{};
    if (fields.size() > values.size())
        return false;
    // The first pass only reads. No record is touched yet, so a bad field at the end of the answer
    // cannot leave half of it stored.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Fields of other models are not even read: an answer that lacks them, or holds something
        // else there, is still accepted.
        if ((fields[i].types & Bit(type)) == 0)
            continue;
        const std::optional<double> raw = RawValue(fields[i], answer);
        if (!raw)
            return false;
        values[i] = *raw;
    }
    // The second pass must skip the same fields as the first; a field left unread has 0 in values
    // and would overwrite a good value with it.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& field = fields[i];
        if ((field.types & Bit(type)) == 0)
            continue;
        StationRecord& record = app.m_stationTable.Record(station, field.rec == Rec::Station ? 0 : unit);
        field.target(record) = values[i] / field.divisor;
    }
    // An empty table also comes here and counts as stored, which the steps without fields in
    // kStepRows rely on.
    return true;
}

// --- Poll-step states -------------------------------------------------------------

using PS = PollState::Code;

// Next state by model (QZ6C, QZ6C pulse, QZ6D, QZ9H, QZ2E, QZ3T, QZ5P).
constexpr int kUnchanged = -1;
constexpr int kToDemandLog = -2;    // the first demand-log slot that asks for an entry
constexpr int kToDemandSlot1 = -3;  // the second slot when it asks for one

// What follows the answer to one poll state: the fields to store and, by model number, the next
// state or one of the negative markers above.
struct StepRow {
    int state;
    std::span<const Field> fields;
    std::array<int, StationType::kCount> next;
};

constexpr int G = PS::ReadMonitorSet;
// The bare numbers are PollState codes, so renumbering those states means changing this table.
// Example: after ReadRates a QZ2E (index 4) goes on to state 6, while a QZ6C (index 0) goes
// straight to ReadMonitorSet.
constexpr StepRow kStepRows[] = {
    {PS::ReadSyst, {}, {5, 5, 5, 5, 5, 5, 5}},
    {PS::ReadRates, kRatesFields, {G, G, G, G, 6, 6, 6}},
    {PS::ReadEnergies, kEnergiesFields, {7, 7, 7, 7, 7, 7, 7}},
    {PS::ReadCount, kCountFields, {kUnchanged, kUnchanged, kUnchanged, kUnchanged, 8, 9, 8}},
    {PS::ReadPowers, kPowersFields, {G, G, G, G, 9, 9, 12}},
    {PS::ReadDemand, kDemandFields, {G, G, G, G, kToDemandLog, kToDemandLog, G}},
    {PS::ReadDemandLogSlot0, {}, {kToDemandSlot1, kToDemandSlot1, kToDemandSlot1, kToDemandSlot1, kToDemandSlot1,
                                  kToDemandSlot1, kToDemandSlot1}},
    {PS::ReadDemandLogSlot1, {}, {G, G, G, G, G, G, G}},
    {PS::ReadInputStates, {}, {G, G, G, G, G, G, G}},
};

// Null for a state that has no row; the caller then stores nothing and leaves the next state as it
// was.
const StepRow* FindStepRow(int state)
{
    const auto row = std::ranges::find(kStepRows, state, &StepRow::state);
    return row == std::end(kStepRows) ? nullptr : &*row;
}

// The slot is 0 or 1 and indexes demandPoll.kind, which the station's own record holds for its
// units as well.
bool SlotAsksForEntry(const StationRecord& station, int slot)
{
    return DemandLogKind::IsDemandScreen(station.demandPoll.kind[static_cast<std::size_t>(slot)]);
}

// Replaces the two markers by a real state, depending on what the slots ask for. With slot 0 idle
// and slot 1 asking, kToDemandLog gives ReadDemandLogSlot1; with both idle, it gives
// ReadMonitorSet. Other values pass through unchanged.
int ResolveNext(int next, const StationRecord& station)
{
    if (next == kToDemandLog) {
        if (SlotAsksForEntry(station, 0))
            return PS::ReadDemandLogSlot0;
        return SlotAsksForEntry(station, 1) ? PS::ReadDemandLogSlot1 : PS::ReadMonitorSet;
    }
    // Looks at slot 1 alone: this marker follows the answer for slot 0, and testing slot 0 again
    // would ask for the same entry over and over.
    if (next == kToDemandSlot1)
        return SlotAsksForEntry(station, 1) ? PS::ReadDemandLogSlot1 : PS::ReadMonitorSet;
    return next;
}

// --- Demand-log entries ---------------------------------------------------------------

struct DemandStamp {
    // The order is that of the answer, and ReadDemandStamp fills the members by position, so they
    // must not be rearranged. The year counts from 2000.
    int month, year, hour, day, minute;
};

// The QZ2E gives the date as two hexadecimal digits per field, the QZ3T as
// two decimal (BCD) digits. No stamp when a field is no number.
std::optional<DemandStamp> ReadDemandStamp(std::string_view answer, bool bcd)
{
    // The hour stands before the day, and the two characters at 14 are not read.
    constexpr int kPositions[] = {6, 8, 10, 12, 16};  // month, year, hour, day, minute
    std::array<int, std::size(kPositions)> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The same characters mean different numbers: "12" is 12 as BCD but 18 as hexadecimal.
        const std::optional<int> field = bcd ? BcdAt(answer, kPositions[i]) : HexByteAt(answer, kPositions[i]);
        if (!field)
            return std::nullopt;
        fields[i] = *field;
    }
    return DemandStamp{fields[0], fields[1], fields[2], fields[3], fields[4]};
}

// The day is checked against 31 whatever the month, and the year not at all. 31 April therefore
// passes, and LocalTimeOf makes it 1 May.
bool IsValidStamp(const DemandStamp& s)
{
    return s.month >= 1 && s.month <= 12 && s.day >= 1 && s.day <= 31 && s.hour >= 0 && s.hour <= 23
           && s.minute >= 0 && s.minute <= 59;
}

std::int64_t LocalTimeOf(const DemandStamp& s)
{
    constexpr int kCentury = 2000;
    std::tm local{};
    // tm_year counts from 1900: year 24 gives 2000 + 24 - 1900 = 124.
    local.tm_year = kCentury + s.year - 1900;
    local.tm_mon = s.month - 1;
    local.tm_mday = s.day;  // a day beyond its month rolls into the next
    local.tm_hour = s.hour;
    local.tm_min = s.minute;
    // A negative value lets mktime find out whether daylight saving time applied at that moment; 0
    // would shift summer entries by an hour.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

// False when a field of the entry is no number: nothing is stored then.
bool StoreDemandLogEntry(StationRecord& station, int type, int slot, std::string_view answer)
{
    // True here and below means that there is nothing to store, not that something was stored: the
    // poll goes on to its next step instead of refusing the answer.
    if (type != StationType::QZ2E && type != StationType::QZ3T)
        return true;
    const int kind = station.demandPoll.kind[static_cast<std::size_t>(slot)];
    // The slot's kind decides where the entry goes, to the daily or the monthly pair of members. A
    // kind that fits both would count as daily.
    const bool daily = DemandLogKind::ReadsDailyEntry(kind);
    if (!daily && !DemandLogKind::ReadsMonthlyMax(kind))
        return true;
    const std::optional<DemandStamp> stamp = ReadDemandStamp(answer, type == StationType::QZ3T);
    const std::optional<std::int32_t> raw = DoubleWordAt(answer, 18);
    // Date and demand are both read before either is stored, so time and demand of two different
    // entries do not mix through an unreadable field.
    if (!stamp || !raw)
        return false;
    std::int64_t& time = daily ? station.dailyLogTime : station.monthlyMaxTime;
    double& demand = daily ? station.dailyLogDemand : station.monthlyMaxDemand;
    // A date that is readable but impossible leaves the stored time alone; the demand below is
    // stored all the same.
    if (IsValidStamp(*stamp))
        time = LocalTimeOf(*stamp);
    // The same limit as in kDemandFields: a raw 123456 gives 1234.56, and 1000000 gives 0.
    demand = (*raw < 0 || *raw > kDemandMax ? 0 : *raw) / 100.0;
    return true;
}

// The words at 6, 10, ... as far as count, or none when one is no number.
template <std::size_t Count>
std::optional<std::array<std::int32_t, Count>> WordsFrom6(std::string_view answer)
{
    // Count 4 reads the words at 6, 10, 14 and 18.
    constexpr int kFirstWord = 6;
    constexpr int kWordChars = 4;
    std::array<std::int32_t, Count> words{};
    for (std::size_t k = 0; k < Count; ++k) {
        const std::optional<std::int32_t> word = WordAt(answer, kFirstWord + kWordChars * static_cast<int>(k));
        if (!word)
            return std::nullopt;
        words[k] = *word;
    }
    return words;
}

}  // namespace

// Handles the answer to one poll state. In the outcome, stored means that the answer was taken,
// refused that it could not be read and nothing was changed. A state unknown here leaves both
// unset. The unit must be a valid index, as it selects a record and a systRead entry.
PollStepOutcome DecodePollStepAnswer(COrdovaApp& app, int station, int unit, int state, std::string_view answer)
{
    PollStepOutcome outcome;
    // The station's own record, which describes the meter as a whole. For unit 0 it is the same
    // object as the unit's record.
    StationRecord& main = app.m_stationTable.Record(station, 0);
    const int type = StationType::Normalized(main.type);
    const bool qz5p = type == StationType::QZ5P;
    // Call it before storing anything, since it undoes nothing. The next state keeps its initial
    // value.
    const auto refuse = [&outcome] {
        outcome.refused = true;
        return outcome;
    };

    switch (state) {
    case PS::ReadHighestUnit: {
        const auto highest = WordsFrom6<1>(answer);
        // A number beyond the last unit is refused like an unreadable one, so that highestUnit
        // stays within the station table.
        if (!highest || (*highest)[0] > StationTable::kLastUnit)
            return refuse();
        main.highestUnit = (*highest)[0];
        // Only the QZ5P has units to poll one by one, so only it goes on to ask for their kinds;
        // the other models continue with clearing the monitor set.
        outcome.insertUnitPolls = qz5p;
        outcome.nextState = qz5p ? PS::ReadUnitKinds : PS::ClearMonitorSet;
        outcome.stored = true;
        return outcome;
    }
    case PS::ReadUnitKinds: {
        const auto words = WordsFrom6<4>(answer);
        if (!words)
            return refuse();
        // Each word holds the kinds of two units, the lower unit in the high byte. Word 1 with
        // 0x0102 gives unitKind[2] = 1 and unitKind[3] = 2; four words cover units 0 to 7.
        for (std::size_t k = 0; k < words->size(); ++k) {
            main.unitKind[2 * k] = ((*words)[k] >> 8) & 0xFF;
            main.unitKind[2 * k + 1] = (*words)[k] & 0xFF;
        }
        outcome.unitKindsRead = qz5p;
        outcome.nextState = PS::ClearMonitorSet;
        outcome.stored = true;
        return outcome;
    }
    case PS::ReadSyst: {
        const auto syst = WordsFrom6<1>(answer);
        if (!syst)
            return refuse();
        // The value belongs to the unit, but the mark that it was read is kept in the station's
        // record, one entry per unit.
        app.m_stationTable.Record(station, unit).syst = (*syst)[0];
        main.systRead[static_cast<std::size_t>(unit)] = true;
        break;
    }
    case PS::ReadDemandLogSlot0:
    case PS::ReadDemandLogSlot1:
        if (!StoreDemandLogEntry(main, type, state == PS::ReadDemandLogSlot0 ? 0 : 1, answer))
            return refuse();
        // Leaves the switch rather than the function: the next state still has to come from the
        // step's row below.
        break;
    case PS::ReadInputStates: {
        const auto words = WordsFrom6<2>(answer);
        if (!words)
            return refuse();
        // The first word is stored twice, as the pulse input of the whole record and as the input
        // of its first channel.
        StationRecord& record = app.m_stationTable.Record(station, unit);
        record.pulseInputState = (*words)[0];
        record.channelInputState[0] = (*words)[0];
        record.channelInputState[1] = (*words)[1];
        break;
    }
    default: break;
    }

    const StepRow* row = FindStepRow(state);
    if (!row)
        return outcome;  // the clearing and registration states, and 13..101
    // The states that already stored something in the switch have rows without fields, so this
    // cannot refuse after a partial store. Keep it that way when adding fields to such a row.
    if (!StoreFields(app, station, unit, type, row->fields, answer))
        return refuse();
    outcome.stored = true;
    // The normalized type is the column of the table, in the order of the models named above
    // kUnchanged.
    const int next = row->next[static_cast<std::size_t>(type)];
    if (next != kUnchanged)
        outcome.nextState = ResolveNext(next, main);
    return outcome;
}

// --- "#MG" answers ---------------------------------------------------------------------

namespace {

// Checked for the QZ5P alone; for the other models the rule in a row has no effect.
enum class KindRule { Any, Power, Analog, Pulse };

// One form of "#MG" answer. The length counts the data characters from position 11: 32 means
// positions 11 to 42, where the last double word of the pulse and analog tables (at 35) ends.
struct MonitorLayout {
    // Two accepted values, not a range: {64, 100} takes 64 and 100 but not 80. A form with one
    // length names it twice.
    std::array<int, 2> lengths;  // N as the answer announces it
    unsigned types;
    KindRule kind;                // QZ5P: the kind of the head's unit
    std::span<const Field> fields;
    bool storesNothing = false;   // ends the poll without values
};

// The QZ6D, the QZ6C pulse model and the QZ5P are left out because they have layouts of their own.
constexpr unsigned kPowerModels =
    Bit(StationType::QZ6C) | Bit(StationType::QZ9H) | Bit(StationType::QZ2E) | Bit(StationType::QZ3T);

// The first row that fits wins; an answer that fits none restarts the chain.
constexpr MonitorLayout kMonitorLayouts[] = {
    {{16, 16}, Bit(StationType::QZ6D), KindRule::Any, kQZ6DMonitorFields},
    {{28, 28}, Bit(StationType::QZ6CPulse), KindRule::Any, kPulseMonitorFields},
    {{32, 32}, kQZ5P, KindRule::Pulse, kPulseUnitMonitorFields},
    {{32, 32}, kQZ5P, KindRule::Analog, kAnalogUnitMonitorFields},
    {{32, 32}, kAllTypes, KindRule::Any, {}, true},
    {{64, 100}, kPowerModels, KindRule::Any, kPowerMonitorFields},
    {{64, 100}, kQZ5P, KindRule::Power, kQZ5PPowerMonitorFields},
};

bool KindFits(KindRule rule, int unitKind)
{
    switch (rule) {
    case KindRule::Any: return true;
    case KindRule::Power: return UnitKind::IsPower(unitKind);
    case KindRule::Analog: return unitKind == UnitKind::Analog;
    case KindRule::Pulse: return unitKind == UnitKind::Pulse;
    }
    // Reached only with a value outside the enum, which then fits no unit.
    return false;
}

}  // namespace

// Four hexadecimal digits at 7 to 10, just before the data: "0040" announces 64 characters. None
// when they are no number. The length is what the answer claims; it is not compared with what
// arrived.
std::optional<int> MonitorDataLength(std::string_view answer)
{
    constexpr int kLengthPos = 7;
    constexpr int kLengthDigits = 4;
    return HexAt(answer, kLengthPos, kLengthDigits);
}

// Stored and Refused tell whether the fields could be read, NoLayout ends the poll without values,
// and Restart means that no layout fits and the chain has to begin again.
MonitorValues DecodeMonitorValues(COrdovaApp& app, int station, int unit, std::string_view answer)
{
    const StationRecord& main = app.m_stationTable.Record(station, 0);
    const int type = StationType::Normalized(main.type);
    // Comes from the ReadUnitKinds step, so for a QZ5P that step must have been stored before its
    // answers can find the right layout.
    const int unitKind = main.unitKind[static_cast<std::size_t>(unit)];
    const std::optional<int> length = MonitorDataLength(answer);
    if (!length)
        return MonitorValues::Refused;
    // The order of the rows matters: a QZ5P answer of length 32 tries the pulse and analog rows
    // first, and only a unit of another kind falls to the general row for 32, which stores
    // nothing. Placed earlier, that row would swallow both.
    for (const MonitorLayout& layout : kMonitorLayouts) {
        if (std::ranges::find(layout.lengths, *length) == layout.lengths.end() || (layout.types & Bit(type)) == 0)
            continue;
        if (type == StationType::QZ5P && !KindFits(layout.kind, unitKind))
            continue;
        if (layout.storesNothing)
            return MonitorValues::NoLayout;
        // The first fitting row is final: when one of its fields is no number, the answer is
        // refused and no later row is tried.
        return StoreFields(app, station, unit, type, layout.fields, answer) ? MonitorValues::Stored
                                                                             : MonitorValues::Refused;
    }
    // For example a length of 80, or a QZ5P answer of length 64 for a unit that is not of a power
    // kind.
    return MonitorValues::Restart;
}
