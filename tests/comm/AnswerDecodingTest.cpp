/*
 * Feeds hand-written meter answers to the functions that check and decode them, and compares the
 * results with expected values. The tests follow an answer inward: reading single fields, matching
 * an answer to its request, then storing poll steps, monitor values, setting reads and device-log
 * rows; the last one covers cycle timing with a manual clock. Most are tables of cases, and the
 * decoding ones build a fresh application object for a case so that nothing carries over. A
 * recurring rule is that a garbled field refuses the whole answer and leaves the stored data as it
 * was.
 */
#include "PollingTestKit.h"

#include "comm/AnswerFields.h"
#include "comm/AnswerFit.h"
#include "comm/CycleTiming.h"
#include "comm/DeviceLogRecord.h"
#include "comm/PollAnswerDecoder.h"
#include "comm/ZenalinkFrames.h"
#include "comm/SettingAnswerDecoder.h"
#include "model/CodeSpaces.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

namespace {

// Rd writes this number into its header as "05", and the literal answers do the same, so the two
// must change together.
constexpr int kStation = 5;
using ST = StationType::Code;
using PS = PollState::Code;

// Builds an application whose station 5 has the given model. The characters of unitKinds go to
// units 0, 1 and so on: "BD" makes unit 0 a 'B' and unit 1 a 'D'. The record has eight places, so
// the text must not be longer than that.
std::unique_ptr<COrdovaApp> AppWith(int type, std::string_view unitKinds = {})
{
    auto app = std::make_unique<COrdovaApp>();
    StationRecord& record = app->m_stationTable.Record(kStation, 0);
    record.type = type;
    for (std::size_t u = 0; u < unitKinds.size(); ++u)
        record.unitKind[u] = unitKinds[u];
    return app;
}

// The header is six characters long, which is why the first data field is at position 6. No block
// check or CR is added; the decoders under test are given the answer without them.
std::string Rd(std::string_view data)
{
    return "%05$RD" + std::string(data);
}

// Data from position 6 (after "%05$RD"), length characters of "0" with the
// fields written at their answer positions.
std::string DataWith(int length, std::initializer_list<std::pair<int, std::string>> fields)
{
    // Fields must lie inside the length: a text reaching past the end would make the data longer,
    // and a start beyond the end throws. With length 48, a word at position 50 fills the last four
    // characters.
    std::string data(static_cast<std::size_t>(length), '0');
    for (const auto& [pos, text] : fields)
        data.replace(static_cast<std::size_t>(pos - 6), text.size(), text);
    return data;
}

// Gives the expected time in the machine's own time zone, so the tests do not depend on where they
// run.
std::int64_t LocalTime(int year, int month, int day, int hour, int minute)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}

}  // namespace

// The digit pairs are bytes, lowest first: "3412" is 0x1234, and "10270000" is 0x00002710, which
// is 10000. The sign matters only to how a word is read: "A1FF" is 0xFFA1, or -95 when signed. A
// cut or garbled field gives an empty optional, so it cannot be mistaken for a zero.
TEST(AnswerFields, WordsComeLowByteFirstAndAnythingButHexDigitsIsNoNumber)
{
    constexpr std::optional<std::int32_t> kNoNumber;
    struct Case { const char* answer; int pos; bool word; bool signedValue; std::optional<std::int32_t> value; };
    const Case cases[] = {
        {"%05$RD3412", 6, true, false, 0x1234},
        {"%05$RDFFFF", 6, true, true, -1},
        {"%05$RDFFFF", 6, true, false, 65535},
        {"%05$RDA1FF", 6, true, true, -95},
        {"%05$RDa1ff", 6, true, true, -95},
        {"%05$RD10270000", 6, false, false, 10000},
        {"%05$RDFFFFFFFF", 6, false, false, -1},
        {"%05$RD34", 6, true, false, kNoNumber},          // cut inside the word
        {"%05$RD3412", 10, true, false, kNoNumber},       // past the end
        {"%05$RD341234", 6, false, false, kNoNumber},     // cut double word: its high word is missing
        {"%05$RD3G12", 6, true, false, kNoNumber},        // a garbled digit
        {"%05$RD00-1", 6, true, false, kNoNumber},        // a sign inside the field
        {"%05$RD-100", 6, true, false, kNoNumber},
        {"%05$RD 100", 6, true, false, kNoNumber},        // a blank
        {"%05$RD+100", 6, true, false, kNoNumber},
        {"%05$RD0x12", 6, true, false, kNoNumber},
        {"%05$RD1027 000", 6, false, false, kNoNumber},
    };
    for (const Case& c : cases) {
        // The signedValue column has no effect on double words, which are read as signed: eight F
        // digits give -1.
        const std::optional<std::int32_t> value =
            c.word ? WordAt(c.answer, c.pos, c.signedValue) : DoubleWordAt(c.answer, c.pos);
        EXPECT_EQ(value, c.value) << c.answer << " at " << c.pos;
    }
    // Decimal fields refuse hexadecimal letters as well as signs and blanks, so "FF" is no station
    // number.
    EXPECT_EQ(DecimalAt("%05$", 1, 2), 5);
    EXPECT_EQ(DecimalAt("%-5$", 1, 2), std::nullopt);
    EXPECT_EQ(DecimalAt("% 5$", 1, 2), std::nullopt);
    EXPECT_EQ(DecimalAt("%FF#", 1, 2), std::nullopt);
    EXPECT_EQ(BcdAt("%05$RD23", 6), 23);
    // "FF" consists of readable digits but is not BCD, and has a result of its own. A character
    // that is no digit at all, as in "2-", gives the empty optional instead. The decoders need the
    // difference: the first may be an erased register, the second is a damaged answer.
    EXPECT_EQ(BcdAt("%05$RDFF", 6), kNotBcd);
    EXPECT_EQ(BcdAt("%05$RD2-", 6), std::nullopt);
}

// An answer has three possible outcomes: it fits, it is garbled, or it belongs to another station.
// The expected length comes from the request, so an intact answer to a different request is still
// turned away when its length differs.
TEST(AnswerFit, AnAnswerFitsOnlyWithTheStationCommandAndLengthItsRequestImplies)
{
    using Fit = AnswerFit;
    // Six words of four characters, 24 in all, as the request for registers 50 to 55 implies.
    // Dropping four characters below leaves a whole word too few; dropping one shifts the fields
    // that follow.
    const std::string sixWords = Word(1) + Word(2) + Word(3) + Word(4) + Word(5) + Word(6);
    const std::string rates = "%05#RDD0005000055";
    std::string badCheck = Answer(kStation, "RD", sixWords);
    // The last character is the CR, so the one before it is the end of the block check. Flipping
    // its lowest bit damages the check and leaves the data intact.
    badCheck[badCheck.size() - 2] ^= 1;
    std::string noCr = Answer(kStation, "RD", sixWords);
    noCr.pop_back();
    const std::string words64(64, '1');
    struct Case {
        const char* what;
        std::string request;
        std::string answer;
        Fit fit;
    };
    // For another station the length plays no part: one word from station 6 is reported the same
    // way as six. An error answer fits although it carries none of the words asked for, but not
    // when data follows its code. A request for registers 102 to 113 implies twelve words, so six
    // do not fit it.
    const Case cases[] = {
        {"the words asked for", rates, Answer(kStation, "RD", sixWords), Fit::Fits},
        {"no block check to examine", rates, "%05$RD" + sixWords + "**\r", Fit::Fits},
        {"a word short", rates, Answer(kStation, "RD", sixWords.substr(4)), Fit::Garbled},
        {"a word too many", rates, Answer(kStation, "RD", sixWords + Word(7)), Fit::Garbled},
        // A late answer to the previous step of the same meter.
        {"another block of the meter", "%05#RDD0010200113", Answer(kStation, "RD", sixWords), Fit::Garbled},
        {"a character lost", rates, Answer(kStation, "RD", sixWords.substr(1)), Fit::Garbled},
        {"a wrong block check", rates, badCheck, Fit::Garbled},
        {"no CR", rates, noCr, Fit::Garbled},
        {"a station that is no number", rates, AppendBlockCheck("%0?$RD" + sixWords), Fit::Garbled},
        {"another echo", rates, Answer(kStation, "WD"), Fit::Garbled},
        {"neither $ nor !", rates, AppendBlockCheck("%05#RD" + sixWords), Fit::Garbled},
        {"too short for an answer", rates, "%05\r", Fit::Garbled},
        // Late for a request that timed out: the request in flight waits on.
        {"another meter", rates, Answer(6, "RD", sixWords), Fit::OtherStation},
        {"another meter, another length", rates, Answer(6, "RD", Word(1)), Fit::OtherStation},
        {"an error answer", rates, ErrorAnswer(kStation, "62"), Fit::Fits},
        {"an error answer with data", rates, ErrorAnswer(kStation, "62" + Word(1)), Fit::Garbled},
        {"#MG with its N characters", "%05#MG", Answer(kStation, "MG", MonitorData(words64)), Fit::Fits},
        // A set of another length fits its own N: the layout decides (a new registration).
        {"#MG of a set of another length", "%05#MG", Answer(kStation, "MG", MonitorData(std::string(20, '0'))),
         Fit::Fits},
        {"#MG whose N is not its length", "%05#MG", Answer(kStation, "MG", "00014" + words64), Fit::Garbled},
        {"#MG whose N is no number", "%05#MG", Answer(kStation, "MG", "0zz40" + words64), Fit::Garbled},
        {"#MG answered with registers", "%05#MG", Answer(kStation, "RD", sixWords), Fit::Garbled},
        {"a write", "%05#WDD0006600066FA00", Answer(kStation, "WD"), Fit::Fits},
        {"a write answered with data", "%05#WDD0006600066FA00", Answer(kStation, "WD", Word(1)), Fit::Garbled},
        {"a registration", "%05#MDFFFFFF", Answer(kStation, "MD"), Fit::Fits},
        {"the model code", "%05#RT", Answer(kStation, "RT", "9913"), Fit::Fits},
        {"a cut model code", "%05#RT", Answer(kStation, "RT", "991"), Fit::Garbled},
        {"a device-log block", "%05#RDD1998019999", Answer(kStation, "RD", std::string(80, '0')), Fit::Fits},
        {"a short device-log block", "%05#RDD1998019999", Answer(kStation, "RD", std::string(76, '0')),
         Fit::Garbled},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckAnswerFit(c.answer, c.request), c.fit) << c.what;
    // Registers 50 to 55 are six words of four characters.
    EXPECT_EQ(AnswerDataLength("%05#RDD0005000055"), 24);
    // The request does not tell the length here, since the answer carries its own N.
    EXPECT_EQ(AnswerDataLength("%05#MG"), std::nullopt);
    EXPECT_EQ(AnswerDataLength("%05#XX"), std::nullopt);
}

// Runs one answer per row through DecodePollStepAnswer and checks a single stored field and the
// state that follows. The same data is given to several models on purpose, because scale, presence
// of a field and next state depend on the model.
TEST(PollStepAnswers, StoreTheFieldsOfEveryStateAndModel)
{
    using Get = std::function<double(const COrdovaApp&)>;
    // Reads a field of the unit 0 record whatever unit the answer was for, which lets a row prove
    // that a unit's values stay out of the main record.
    auto main = [](double StationRecord::*field) {
        return Get([field](const COrdovaApp& a) { return a.m_stationTable.Record(kStation, 0).*field; });
    };
    // Reads from the record of one unit, through a getter that can also convert or index the
    // field.
    auto at = [](int unit, auto getter) {
        return Get([unit, getter](const COrdovaApp& a) { return getter(a.m_stationTable.Record(kStation, unit)); });
    };
    struct Case {
        const char* what;
        int type;
        int unit;
        int state;
        std::string data;
        Get field;
        double value;
        int next;  // -1: unchanged
    };
    // The first word, 1234, becomes 12.34 in hundredths or 123.4 in tenths, depending on the
    // model. The last, 4321, becomes 4.321 in thousandths.
    const std::string rates = Word(1234) + Word(2500) + Word(3500) + Word(250) + Word(1234) + Word(4321);
    // 0xFFA1 stands in two places to tell signed from unsigned reading: in hundredths it is -0.95
    // as a signed word and 654.41 (65441) as an unsigned one. The 500 at position 46 is a
    // frequency in tenths, 50.
    const std::string energies = DataWith(
        48, {{6, DoubleWord(12345)}, {14, DoubleWord(67890)}, {30, Word(55)}, {42, Word(0xFFA1)}, {46, Word(500)},
             {50, Word(0xFFA1)}});
    // Six different values, so that reading a neighbouring field shows up as a wrong number: in
    // hundredths the first is 1 and the last is 6.
    const std::string powers = DoubleWord(100) + DoubleWord(200) + DoubleWord(300) + DoubleWord(400)
                               + DoubleWord(500) + DoubleWord(600);
    // Holds both ends of the accepted range: -1 lies below it and 100000 above 99999, and both are
    // stored as 0. The 1234 between them becomes 12.34.
    const std::string demand = DataWith(
        40, {{6, DoubleWord(-1)}, {18, DoubleWord(1234)}, {26, DoubleWord(9999)}, {38, DoubleWord(100000)}});
    // Month 08, year 23, hour 15, day 12, unused, minute 45, demand 1234.
    const std::string qz2eEntry = "0817" + std::string("0F0C") + "002D" + DoubleWord(1234);
    // The same moment as qz2eEntry in the other coding. There the year is hexadecimal 17 and the
    // hour 0F; here they are written 23 and 15. Both rows expect the same local time.
    const std::string qz3tEntry = "0823" + std::string("1512") + "0045" + DoubleWord(1234);
    const Case cases[] = {
        {"QZ5P highest unit", ST::QZ5P, 0, PS::ReadHighestUnit, Word(3),
         at(0, [](const StationRecord& r) { return double(r.highestUnit); }), 3, PS::ReadUnitKinds},
        {"syst of unit 2", ST::QZ5P, 2, PS::ReadSyst, Word(2), at(2, [](const StationRecord& r) { return double(r.syst); }),
         2, PS::ReadRates},
        {"QZ2E rate in hundredths", ST::QZ2E, 0, PS::ReadRates, rates, at(0, [](auto& r) { return r.rate[0]; }), 12.34, 6},
        {"QZ9H rate in hundredths", ST::QZ9H, 0, PS::ReadRates, rates, at(0, [](auto& r) { return r.rate[0]; }), 12.34, 100},
        {"QZ6C rate in tenths", ST::QZ6C, 0, PS::ReadRates, rates, at(0, [](auto& r) { return r.rate[0]; }), 123.4, 100},
        {"QZ6C charge rate", ST::QZ6C, 0, PS::ReadRates, rates, at(0, [](auto& r) { return r.rate[3]; }), 2.5, 100},
        {"QZ6D has no charge rate", ST::QZ6D, 0, PS::ReadRates, rates, at(0, [](auto& r) { return r.rate[3]; }), 0, 100},
        {"QZ3T CO2 rate", ST::QZ3T, 0, PS::ReadRates, rates, at(0, [](auto& r) { return r.rate[5]; }), 4.321, 6},
        {"QZ5P dollar rate", ST::QZ5P, 0, PS::ReadRates, rates, at(0, [](auto& r) { return r.rate[1]; }), 2.5, 6},
        {"QZ2E reactive energy", ST::QZ2E, 0, PS::ReadEnergies, energies, main(&StationRecord::reactiveEnergy), 123.45, 7},
        {"QZ2E power factor, signed", ST::QZ2E, 0, PS::ReadEnergies, energies,
         at(0, [](auto& r) { return r.powerFactor; }), -0.95, 7},
        {"QZ5P unit 1 second power factor, unsigned", ST::QZ5P, 1, PS::ReadEnergies, energies,
         at(1, [](auto& r) { return r.powerFactor2; }), 654.41, 7},
        {"QZ5P unit 1 frequency", ST::QZ5P, 1, PS::ReadEnergies, energies, at(1, [](auto& r) { return r.frequency; }), 50, 7},
        {"QZ5P keeps unit energies off the main record", ST::QZ5P, 1, PS::ReadEnergies, energies,
         main(&StationRecord::reactiveEnergy), 0, 7},
        {"QZ3T count goes on to demand", ST::QZ3T, 0, PS::ReadCount, DataWith(32, {{6, DoubleWord(77)}}),
         at(0, [](auto& r) { return r.pulseCount; }), 77, PS::ReadDemand},
        {"QZ6C count keeps its state", ST::QZ6C, 0, PS::ReadCount, DataWith(32, {{6, DoubleWord(77)}}), at(0, [](auto& r) { return r.pulseCount; }),
         77, -1},
        {"QZ5P unit 3 active power", ST::QZ5P, 3, PS::ReadPowers, powers, at(3, [](auto& r) { return r.activePower; }), 1,
         PS::ReadInputStates},
        {"QZ2E has no active power here", ST::QZ2E, 0, PS::ReadPowers, powers, at(0, [](auto& r) { return r.activePower; }),
         0, PS::ReadDemand},
        {"QZ2E apparent power 2", ST::QZ2E, 0, PS::ReadPowers, powers, at(0, [](auto& r) { return r.apparentPower2; }), 6,
         PS::ReadDemand},
        // Slot 0 asks for a daily entry: the demand-log step follows.
        {"demand of -1 stores 0", ST::QZ2E, 0, PS::ReadDemand, demand, main(&StationRecord::demandPresent), 0, 10},
        {"expected demand", ST::QZ3T, 0, PS::ReadDemand, demand, main(&StationRecord::demandExpected), 12.34, 10},
        {"set value R above 99999 stores 0", ST::QZ3T, 0, PS::ReadDemand, demand, main(&StationRecord::demandSetR), 0, 10},
        {"QZ6C stores no demand", ST::QZ6C, 0, PS::ReadDemand, demand, main(&StationRecord::demandTarget), 0, 100},
        {"QZ2E daily entry, hexadecimal date", ST::QZ2E, 0, PS::ReadDemandLogSlot0, qz2eEntry,
         at(0, [](auto& r) { return double(r.dailyLogTime); }), double(LocalTime(2023, 8, 12, 15, 45)), 100},
        {"QZ3T daily entry, BCD date", ST::QZ3T, 0, PS::ReadDemandLogSlot0, qz3tEntry,
         at(0, [](auto& r) { return double(r.dailyLogTime); }), double(LocalTime(2023, 8, 12, 15, 45)), 100},
        {"QZ3T daily demand", ST::QZ3T, 0, PS::ReadDemandLogSlot0, qz3tEntry, main(&StationRecord::dailyLogDemand), 12.34,
         100},
        {"QZ5P unit 2 input states", ST::QZ5P, 2, PS::ReadInputStates, Word(1) + Word(3),
         at(2, [](auto& r) { return double(r.channelInputState[1]); }), 3, 100},
    };
    for (const Case& c : cases) {
        auto app = AppWith(c.type);
        StationRecord& record = app->m_stationTable.Record(kStation, 0);
        // Without a slot that asks for an entry, the demand step would go past the log step and
        // the rows expecting state 10 would fail.
        record.demandPoll.kind[0] = DemandLogKind::DailyLog;
        const PollStepOutcome outcome = DecodePollStepAnswer(*app, kStation, c.unit, c.state, Rd(c.data));
        // True also for rows whose model does not keep the field, such as the demand of a QZ6C: it
        // tells that the answer was accepted, not that this field changed.
        EXPECT_TRUE(outcome.stored) << c.what;
        EXPECT_DOUBLE_EQ(c.field(*app), c.value) << c.what;
        // An empty next state is mapped to -1, the table's mark for a state that stays as it is.
        EXPECT_EQ(outcome.nextState.value_or(-1), c.next) << c.what;
    }
}

// A demand answer leads to the first slot whose kind asks for a log entry, and slot 0 in turn
// leads to slot 1 or past it. With {0, MonthlyMax} the poll goes from the demand straight to slot
// 1.
TEST(PollStepAnswers, DemandValuesChooseTheDemandLogSlotsThatAskForEntries)
{
    struct Case { int slot0; int slot1; int afterDemand; int afterSlot0; };
    // The last row has kinds that are not zero but ask for no log entry, so both steps go on to
    // the monitor set.
    const Case cases[] = {
        {DemandLogKind::DailyLog, 0, PS::ReadDemandLogSlot0, PS::ReadMonitorSet},
        {0, DemandLogKind::MonthlyMax, PS::ReadDemandLogSlot1, PS::ReadDemandLogSlot1},
        {DemandLogKind::DailyLogDemand, DemandLogKind::MonthlyMaxTime, PS::ReadDemandLogSlot0, PS::ReadDemandLogSlot1},
        {1003, 1100, PS::ReadMonitorSet, PS::ReadMonitorSet},
    };
    for (const Case& c : cases) {
        auto app = AppWith(ST::QZ2E);
        app->m_stationTable.Record(kStation, 0).demandPoll.kind = {c.slot0, c.slot1};
        // The values are all zeros, so the slot kinds alone decide the next state.
        EXPECT_EQ(DecodePollStepAnswer(*app, kStation, 0, PS::ReadDemand, Rd(DataWith(40, {}))).nextState,
                  c.afterDemand);
        EXPECT_EQ(DecodePollStepAnswer(*app, kStation, 0, PS::ReadDemandLogSlot0, Rd(DataWith(20, {}))).nextState,
                  c.afterSlot0);
    }
}

// Time and demand of a log entry are judged separately: an impossible month keeps the old time
// while the demand of the same answer is still stored.
TEST(PollStepAnswers, InvalidDemandLogDatesKeepTheTimeAndTheMonthlyKindsFillTheMaximum)
{
    auto app = AppWith(ST::QZ3T);
    StationRecord& record = app->m_stationTable.Record(kStation, 0);
    record.demandPoll.kind = {DemandLogKind::DailyLog, DemandLogKind::MonthlyMaxDemand};
    // A recognisable value, to show that the time was left alone and not reset to zero.
    record.dailyLogTime = 42;
    // The date is BCD in the order month, year, hour, day, so "1323" is month 13 of year 23. The
    // demand of 500 is in hundredths, 5.0.
    DecodePollStepAnswer(*app, kStation, 0, PS::ReadDemandLogSlot0, Rd("1323" "1512" "0045" + DoubleWord(500)));
    EXPECT_EQ(record.dailyLogTime, 42);  // month 13
    EXPECT_DOUBLE_EQ(record.dailyLogDemand, 5.0);
    // Day 31 of June rolls into July.
    DecodePollStepAnswer(*app, kStation, 0, PS::ReadDemandLogSlot1, Rd("0624" "0831" "0000" + DoubleWord(700)));
    EXPECT_EQ(record.monthlyMaxTime, LocalTime(2024, 7, 1, 8, 0));
    EXPECT_DOUBLE_EQ(record.monthlyMaxDemand, 7.0);
}

// Covers the two steps that only the expansion model needs: first the highest unit number, then
// the kind of unit in each place.
TEST(PollStepAnswers, ExpansionConfigurationAndUnitKindsAndItsRangeCheck)
{
    auto app = AppWith(ST::QZ5P);
    StationRecord& record = app->m_stationTable.Record(kStation, 0);
    // Eight is one past unit 7, the last of the eight places in unitKind, so the answer is refused
    // and the highest unit stays unknown.
    const PollStepOutcome tooHigh = DecodePollStepAnswer(*app, kStation, 0, PS::ReadHighestUnit, Rd(Word(8)));
    EXPECT_TRUE(tooHigh.refused);
    EXPECT_EQ(record.highestUnit, StationRecord::kHighestUnitUnknown);
    // A word holds two units, the lower-numbered one in its high byte: 'B' << 8 | 'C' makes unit 0
    // a 'B' and unit 1 a 'C'. Zero words leave units 4 to 7 with kind 0.
    const PollStepOutcome kinds = DecodePollStepAnswer(*app, kStation, 0, PS::ReadUnitKinds,
                                                       Rd(Word('B' << 8 | 'C') + Word('D' << 8 | 'E') + Word(0) + Word(0)));
    EXPECT_TRUE(kinds.unitKindsRead);
    EXPECT_EQ(record.unitKind, (std::array<int, 8>{'B', 'C', 'D', 'E', 0, 0, 0, 0}));
    // The kinds have to be known before the monitor set is built, so clearing the old set is the
    // next step.
    EXPECT_EQ(kinds.nextState, PS::ClearMonitorSet);
    // The clearing and registration states and 13..99 store nothing.
    for (const int state : {2, 3, 13, 99})
        EXPECT_FALSE(DecodePollStepAnswer(*app, kStation, 0, state, Rd(Word(1))).stored) << state;
}

// Checks that decoding is all or nothing. Several rows place the damage behind valid fields, so a
// decoder that stored fields as it read them would change the record before noticing.
TEST(PollStepAnswers, AFieldThatIsNoNumberRefusesTheWholeAnswer)
{
    // "0-1" would once have read as a highest unit of -256.
    struct Case { int type; int state; std::string data; };
    // The third row has two good words before the blank in its third, and the rates row three good
    // ones before the sign. The input-state row is intact but ends after one of its two words, and
    // a missing field counts like a garbled one.
    const Case cases[] = {
        {ST::QZ5P, PS::ReadHighestUnit, "00-1"},
        {ST::QZ5P, PS::ReadHighestUnit, " 003"},
        {ST::QZ5P, PS::ReadUnitKinds, Word(0x4243) + Word(0x4445) + "00 0" + Word(0)},
        {ST::QZ3T, PS::ReadSyst, "0"},
        {ST::QZ6C, PS::ReadRates, DataWith(24, {{18, "+100"}})},
        {ST::QZ2E, PS::ReadEnergies, DataWith(48, {{46, "1G00"}})},
        {ST::QZ5P, PS::ReadInputStates, Word(1)},
        {ST::QZ2E, PS::ReadDemandLogSlot0, DataWith(20, {{8, "2 "}})},
    };
    for (const Case& c : cases) {
        // The kinds start as "BB" and not as zeros, so that a partly stored set of kinds would be
        // seen.
        auto app = AppWith(c.type, "BB");
        StationRecord& record = app->m_stationTable.Record(kStation, 0);
        record.demandPoll.kind = {DemandLogKind::DailyLog, 0};
        // A copy, not a reference, taken after the setup, so that it keeps the state from just
        // before the decoding.
        const StationRecord before = record;
        const PollStepOutcome outcome = DecodePollStepAnswer(*app, kStation, 0, c.state, Rd(c.data));
        EXPECT_TRUE(outcome.refused) << c.data;
        EXPECT_FALSE(outcome.stored) << c.data;
        // An empty next state leaves the poll where it is, so a damaged answer does not move it
        // on.
        EXPECT_FALSE(outcome.nextState) << c.data;
        EXPECT_EQ(record.highestUnit, before.highestUnit) << c.data;
        EXPECT_EQ(record.unitKind, before.unitKind) << c.data;
        EXPECT_EQ(record.rate, before.rate) << c.data;
        EXPECT_EQ(record.dailyLogTime, before.dailyLogTime) << c.data;
    }
}

// The length picks a layout together with the model and, on the expansion model, the kind of the
// unit. The results differ by cause: a layout that matches is stored, 32 characters without one
// give NoLayout, another length that does not match gives Restart, and unreadable text is refused.
TEST(MonitorValues, LayoutsFollowTheLengthTheModelAndTheUnitKind)
{
    // The words of "#MG" start at position 11.
    auto words = [](int length, std::initializer_list<std::pair<int, std::string>> fields) {
        // Works like DataWith, but from position 11: six characters of header and five of N come
        // first.
        std::string text(static_cast<std::size_t>(length), '0');
        for (const auto& [pos, field] : fields)
            text.replace(static_cast<std::size_t>(pos - 11), field.size(), field);
        return text;
    };
    // Active power dw 59 of 1027 0000 is 10000.
    const std::string words64 = words(64, {{59, "10270000"}, {19, Word(123)}, {23, Word(45)}});
    // The expansion model reads a double word in thousandths at position 19, where the others have
    // words in tenths: 123 becomes 0.123 here and 12.3 there.
    const std::string qz5pWords64 = words(64, {{19, DoubleWord(123)}});
    // Four double words that serve two kinds of unit. The pulse unit scales the last one, 4000 to
    // 4.0, while the analog unit takes the third unchanged as 3000.
    const std::string words32 = DoubleWord(11) + DoubleWord(22) + DoubleWord(3000) + DoubleWord(4000);
    using Get = double (*)(const StationRecord&);
    struct Case {
        const char* what;
        int type;
        const char* kinds;
        int unit;
        std::string data;
        MonitorValues result;
        Get field = nullptr;
        double value = 0;
    };
    // Position 23 holds 45 for both models, but it is the second current of a QZ6C and the third
    // of a QZ2E. In the last row the active power is readable and only the final word is damaged,
    // yet the power stays 0, because nothing is stored from a refused answer.
    const Case cases[] = {
        {"QZ6C power", ST::QZ6C, "", 0, MonitorData(words64), MonitorValues::Stored,
         [](const StationRecord& r) { return r.activePower; }, 100.0},
        {"QZ6C second current", ST::QZ6C, "", 0, MonitorData(words64), MonitorValues::Stored,
         [](const StationRecord& r) { return r.current[1]; }, 4.5},
        {"QZ2E third current", ST::QZ2E, "", 0, MonitorData(words64), MonitorValues::Stored,
         [](const StationRecord& r) { return r.current[2]; }, 4.5},
        {"N written as 100", ST::QZ9H, "", 0, "00064" + words64, MonitorValues::Stored,
         [](const StationRecord& r) { return r.current[0]; }, 12.3},
        {"QZ6D energy in tenths", ST::QZ6D, "", 0, MonitorData(DoubleWord(12345) + Word(1000) + Word(52)),
         MonitorValues::Stored, [](const StationRecord& r) { return r.activeEnergy; }, 1234.5},
        {"QZ6C pulse unit", ST::QZ6CPulse, "", 0, MonitorData(DoubleWord(9) + DoubleWord(0) + DoubleWord(2500) + Word(3)),
         MonitorValues::Stored, [](const StationRecord& r) { return r.pulseUnit; }, 3},
        {"QZ5P pulse unit", ST::QZ5P, "BD", 1, MonitorData(words32), MonitorValues::Stored,
         [](const StationRecord& r) { return r.channelScale[1]; }, 4.0},
        {"QZ5P analog unit", ST::QZ5P, "BC", 1, MonitorData(words32), MonitorValues::Stored,
         [](const StationRecord& r) { return r.analogDivisor[0]; }, 3000},
        {"QZ5P power unit", ST::QZ5P, "BE", 1, MonitorData(qz5pWords64), MonitorValues::Stored,
         [](const StationRecord& r) { return r.current[0]; }, 0.123},
        {"32 characters without a layout end the poll", ST::QZ6D, "", 0, MonitorData(words32), MonitorValues::NoLayout},
        {"QZ5P power unit with 32 characters", ST::QZ5P, "BB", 1, MonitorData(words32), MonitorValues::NoLayout},
        {"N of 20 restarts", ST::QZ6C, "", 0, MonitorData(std::string(20, '0')), MonitorValues::Restart},
        {"QZ6D with 64 characters restarts", ST::QZ6D, "", 0, MonitorData(words64), MonitorValues::Restart},
        {"QZ6C with 16 characters restarts", ST::QZ6C, "", 0, MonitorData(std::string(16, '0')), MonitorValues::Restart},
        {"QZ5P with 16 characters restarts", ST::QZ5P, "B", 0, MonitorData(std::string(16, '0')), MonitorValues::Restart},
        {"QZ5P analog unit with 64 characters restarts", ST::QZ5P, "BC", 1, MonitorData(words64), MonitorValues::Restart},
        {"a cut length is refused", ST::QZ6C, "", 0, "00", MonitorValues::Refused},
        {"a signed length is refused", ST::QZ6C, "", 0, "0-040" + words64, MonitorValues::Refused},
        {"a garbled field is refused", ST::QZ6C, "", 0, MonitorData(words64.substr(0, 60) + "12 4"),
         MonitorValues::Refused, [](const StationRecord& r) { return r.activePower; }, 0},
    };
    for (const Case& c : cases) {
        // The unit under test picks its letter from the kinds text: for "BC" and unit 1 the kind
        // is 'C'.
        auto app = AppWith(c.type, c.kinds);
        EXPECT_EQ(DecodeMonitorValues(*app, kStation, c.unit, "%05$MG" + c.data), c.result) << c.what;
        // Rows without a getter check the result alone.
        if (c.field) {
            EXPECT_DOUBLE_EQ(c.field(app->m_stationTable.Record(kStation, c.unit)), c.value) << c.what;
        }
    }
}

// One function serves the setting items, and the item number together with the model decides size,
// sign and scale. The text shown to the user is checked as well, since its number of decimals
// follows the scale: 300 in hundredths is the value 3.0 but the text "3.00".
TEST(SettingReads, EachItemIsConvertedAndTextedAsItsRowSays)
{
    struct Case {
        int item;
        int type;
        int unit;
        std::string data;
        double value;
        const char* text;  // nullptr: no display text
    };
    // "D204" is 0x04D2, 1234, shown as 12.34 or 123.4 by model. Item 36 packs two units into a
    // word: "4344" is 0x4443, whose low byte gives 67 for unit 3 and whose high byte gives 68 for
    // unit 2. "FFFF" reads as 65535 as a word, while the double word of item 40 is signed and
    // gives -1.
    const Case cases[] = {
        {3, ST::QZ6C, 0, "2C01", 3.0, "3.00"},
        {8, ST::QZ2E, 0, "D204", 12.34, "12.34"},
        {8, ST::QZ6C, 0, "D204", 123.4, "123.4"},
        {36, ST::QZ5P, 3, "4344", 67, "67"},
        {36, ST::QZ5P, 2, "4344", 68, "68"},
        {40, ST::QZ5P, 1, "FFFFFFFF", -1, "-1"},
        {1, ST::QZ6C, 0, "FFFF", 65535, "65535"},
        {52, ST::QZ6D, 0, "39300000", 1234.5, nullptr},
        {52, ST::QZ2E, 0, "39300000", 123.45, nullptr},
        {58, ST::QZ6CPulse, 0, "39300000", 12345, nullptr},
        {14, ST::QZ6CPulse, 0, DoubleWord(2500), 2.5, "2.500"},
        {62, ST::QZ2E, 0, DoubleWord(123456), 1234.56, "1234.56"},
        {34, ST::QZ6C, 0, DoubleWord(1015), 101.5, "101.5"},
    };
    for (const Case& c : cases) {
        auto app = AppWith(c.type);
        const SettingReadOutcome outcome = DecodeSettingRead(*app, kStation, c.unit, c.item, Rd(c.data));
        EXPECT_FALSE(outcome.refused);
        // The value is stored under the item number, also for items that give no display text.
        EXPECT_DOUBLE_EQ(app->m_readValue[static_cast<std::size_t>(c.item)], c.value) << c.item;
        EXPECT_EQ(outcome.text.has_value(), c.text != nullptr) << c.item;
        // The guard keeps a missing text from being dereferenced; the line above has already
        // reported it.
        if (c.text && outcome.text) {
            EXPECT_EQ(*outcome.text, QString::fromLatin1(c.text)) << c.item;
        }
    }
}

// These items do not end up as a plain number: the calendar goes into texts, the expansion
// configuration into the station record and the model code into the project's station type. The
// done flags tell that a read has arrived, so a refused answer must leave them pending.
TEST(SettingReads, CalendarExpansionConfigurationAndModelCode)
{
    auto app = AppWith(ST::QZ5P);
    // The answer has the month first, the texts have the year first: "0823" gives "23" in place 0
    // and "08" in place 1. Day and hour, and minute and second, are swapped in the same way.
    EXPECT_FALSE(DecodeSettingRead(*app, kStation, 0, SettingItem::Calendar_YearMonth, Rd("0823")).text);
    EXPECT_EQ(app->m_calendarText[0], "23");
    EXPECT_EQ(app->m_calendarText[1], "08");
    DecodeSettingRead(*app, kStation, 0, SettingItem::Calendar_DayHour, Rd("1523"));
    EXPECT_EQ(app->m_calendarText[2], "23");
    EXPECT_EQ(app->m_calendarText[3], "15");
    DecodeSettingRead(*app, kStation, 0, SettingItem::Calendar_MinuteSecond, Rd("3045"));
    EXPECT_EQ(app->m_calendarText[4], "45");
    // The calendar items leave the numeric value untouched.
    EXPECT_EQ(app->m_readValue[SettingItem::Calendar_YearMonth], 0);

    // Nine is beyond unit 7, so the configuration is refused and the flag stays pending; the 4
    // that follows is accepted.
    EXPECT_TRUE(DecodeSettingRead(*app, kStation, 0, SettingItem::Read_expansion_config, Rd(Word(9))).refused);
    EXPECT_EQ(app->m_expansionReadDone, ReadDoneState::Pending);
    DecodeSettingRead(*app, kStation, 0, SettingItem::Read_expansion_config, Rd(Word(4)));
    EXPECT_EQ(app->m_stationTable.Record(kStation, 0).highestUnit, 4);
    EXPECT_EQ(app->m_expansionReadDone, ReadDoneState::Done);

    struct Code { const char* digits; int type; };
    // The code is made of hexadecimal digits, so "99A3" is a valid number. Both it and 9999 end up
    // as QZ6C.
    for (const Code& c : {Code{"9915", ST::QZ3T}, Code{"9916", ST::QZ2E}, Code{"9940", ST::QZ5P}, Code{"9999", ST::QZ6C},
                          Code{"99A3", ST::QZ6C}}) {
        // Reset in each pass, otherwise the Done of the previous code would satisfy the check.
        app->m_modelReadDone = ReadDoneState::Pending;
        EXPECT_TRUE(DecodeModelCode(*app, "%05$RT" + std::string(c.digits)));
        EXPECT_EQ(app->m_projectStationType, c.type) << c.digits;
        EXPECT_EQ(app->m_modelReadDone, ReadDoneState::Done);
    }
    // A code that is no number, or cut, is refused.
    for (const char* digits : {"99", "99 3", "-994"}) {
        app->m_modelReadDone = ReadDoneState::Pending;
        // Set to a model other than the QZ6C that 9999 gives, so that falling back to it on a
        // damaged code would be noticed.
        app->m_projectStationType = ST::QZ5P;
        EXPECT_FALSE(DecodeModelCode(*app, "%05$RT" + std::string(digits))) << digits;
        EXPECT_EQ(app->m_projectStationType, ST::QZ5P) << digits;
        EXPECT_EQ(app->m_modelReadDone, ReadDoneState::Pending) << digits;
    }
    EXPECT_TRUE(DecodeSettingRead(*app, kStation, 0, SettingItem::Calendar_YearMonth, Rd("0 23")).refused);
    // Still the month from the first read: the refused answer did not touch the texts.
    EXPECT_EQ(app->m_calendarText[1], "08");
    EXPECT_TRUE(DecodeSettingRead(*app, kStation, 0, SettingItem::CT_Type, Rd("-001")).refused);
    EXPECT_TRUE(DecodeSettingRead(*app, kStation, 0, SettingItem::Read_expansion_config, Rd("0-01")).refused);
}

// A device-log answer becomes one line of comma-separated text. Three results are kept apart: a
// full row, a row of dashes for a slot without a valid date, and an empty optional for a damaged
// answer.
TEST(DeviceLogRecords, ValidDatesGiveTheRowAndEverythingElseTheEmptyRecord)
{
    // Month 08 year 23, hour 15 day 12, second 30 minute 45, then the values.
    auto record = [](std::string_view date) {
        // The date takes 12 characters and the values 68, together the 80 of a 20-register block.
        std::string r = "%03$RD" + std::string(date);
        r += DoubleWord(12345) + DoubleWord(100) + DoubleWord(250);       // energies
        r += DoubleWord(2000) + DoubleWord(2010) + DoubleWord(2020);      // voltages
        r += Word(300) + Word(301) + Word(302);                           // currents
        r += DoubleWord(1);                                               // counter
        return r + "**\r";
    };
    // The dashes cover the time and ten values: three energies, three currents, three voltages and
    // the counter.
    const QString empty = "--/--/-- --:--:--,----,----,----,----,----,----,----,----,----,----";
    // The row puts the currents before the voltages, although the registers hold the voltages
    // first. Energies are in hundredths and the other two in tenths: 12345 is 123.45, 300 is 30.0
    // and 2000 is 200.0.
    EXPECT_EQ(DecodeDeviceLogRecord(record("082315123045")),
              "23/08/12 15:45:30,123.45,1.00,2.50,30.0,30.1,30.2,200.0,201.0,202.0,1");
    struct Case { const char* date; bool valid; };
    const Case cases[] = {
        // month, year, hour, day, second, minute
        {"020000290000", true},   // 29 February of "00", a leap year
        {"022400290000", true},
        {"022300290000", false},
        {"022600290000", false},
        {"043000310000", false},  // 31 April
        {"000000010000", false},  // month 00: an erased slot
        {"012424010000", false},  // hour 24
        {"012423016000", false},  // second 60
        {"012423010060", false},  // minute 60
    };
    // Both functions must agree on the date: a time that cannot be formatted has to give the empty
    // row.
    for (const Case& c : cases) {
        QString time;
        EXPECT_EQ(FormatDeviceLogTime(record(c.date), time), c.valid) << c.date;
        EXPECT_EQ(DecodeDeviceLogRecord(record(c.date)) == empty, !c.valid) << c.date;
    }
    // An answer too short to hold a record is an empty one; a register that
    // is no number refuses the answer, also in an erased slot.
    EXPECT_EQ(DecodeDeviceLogRecord("%03$RD082315123045\r"), empty);
    std::string garbled = record("082315123045");
    // Index 30 lies inside the second energy, which fills 26 to 33. The date before it is valid,
    // so only the value can cause the refusal.
    garbled[30] = ' ';
    EXPECT_EQ(DecodeDeviceLogRecord(garbled), std::nullopt);
    EXPECT_EQ(DecodeDeviceLogRecord(record("0823-5123045")), std::nullopt);
    // F is a readable digit but not BCD, so the date is invalid without the answer being damaged,
    // and the row is empty instead of refused.
    EXPECT_EQ(DecodeDeviceLogRecord(record("FFFFFFFFFFFF")), empty);
}

// Moves a manual clock through a list of moments and asks at each whether the cycle is due. The
// first question only starts the count; the cycle then falls due at the next whole second and
// after that once per interval.
TEST(CycleTiming, CyclesFallDueAtWholeSecondsAcrossMidnight)
{
    ManualClock clock;
    struct Case {
        const char* what;
        int hour, minute, second, ms;
        int interval;
        std::vector<std::pair<int, bool>> checks;  // milliseconds later, due
    };
    // Started at 10:00:00.400, the first cycle is due 600 ms later, at 10:00:01.000. Started on a
    // whole second it waits a full second, then falls due again at 6000 with an interval of 5. The
    // third row passes midnight between its two due times, 23:59:59 and 00:00:04.
    const Case cases[] = {
        {"first due at the next whole second", 10, 0, 0, 400, 5, {{0, false}, {599, false}, {600, true}, {700, false}}},
        {"then every interval", 10, 0, 0, 0, 5, {{0, false}, {1000, true}, {5999, false}, {6000, true}}},
        {"across midnight", 23, 59, 58, 500, 5, {{0, false}, {500, true}, {5499, false}, {5500, true}}},
        {"set just after midnight", 0, 0, 1, 0, 10, {{0, false}, {999, false}, {1000, true}, {11000, true}}},
    };
    for (const Case& c : cases) {
        // A zero reference means not started yet, so a new one is needed for each case.
        SystemTime reference;
        clock.Set(c.hour, c.minute, c.second, c.ms);
        int elapsed = 0;
        for (const auto& [at, due] : c.checks) {
            // The times in the table count from the start of the case, so the clock moves on by
            // the difference to the previous one.
            clock.Advance(std::chrono::milliseconds(at - elapsed));
            elapsed = at;
            // The polling thread sleeps as long as the wait says: none exactly when the cycle is due.
            if (!reference.IsZero()) {
                // Has to come before IsCycleDue, which moves the reference on when the cycle is
                // due; asked afterwards, the wait would already be the one for the next cycle. It
                // is left out while the reference is unset.
                EXPECT_EQ(MillisecondsUntilCycleDue(c.interval * 1000L, reference, clock.Now()) == 0, due)
                    << c.what << " at +" << at;
            }
            EXPECT_EQ(IsCycleDue(c.interval, reference, clock.Now()), due) << c.what << " at +" << at;
        }
    }
    // A reference of exactly midnight is a reference, not an unset one.
    clock.Set(0, 0, 0, 0);
    SystemTime midnight = clock.Now();
    clock.Advance(std::chrono::seconds(5));
    // If midnight were taken for unset, this call would only start the count and return false.
    EXPECT_TRUE(IsCycleDue(5, midnight, clock.Now()));
}
