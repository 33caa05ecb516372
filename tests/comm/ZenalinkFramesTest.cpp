/*
 * Checks the request frames sent to the meters as exact text, so a wrong register, digit or order
 * fails a test. The path runs from a COrdovaApp holding station records and queues, through a
 * builder that returns an optional request, to the framed text with its check and CR. Builders are
 * tested apart from the calls that change state: PreparePollStep moves a record's pollState,
 * PrepareSettingHead works on the setting queue, and NoteRequestSent records what is awaited.
 * Those calls have an order: a setting is queued and prepared before it is built, and built before
 * it is noted as sent. Tables carry the register maps, and a fresh app is made wherever state
 * could leak between cases.
 */
#include "comm/ZenalinkFrames.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The expected texts below contain this number as the literal digits 07, and SettingText writes
// them too, so changing it means changing those strings as well.
constexpr int kStation = 7;
// Lies outside the state numbers in the tables, so value_or(kNoState) tells "no next state" apart
// from a move to state 0.
constexpr int kNoState = -1;

// A station of the given model; for a QZ5P, unit u has the given kind.
void SetUpStation(COrdovaApp& app, int type, int unit = 0, int unitKind = UnitKind::PowerB)
{
    // The record is changed through a reference, so the builders see the new model and kind when
    // they look the station up in the same app.
    StationRecord& record = app.m_stationTable.Record(kStation, 0);
    record.type = type;
    // Nothing here checks the unit, so callers must pass one the record has an entry for; the
    // tests use 0 to 7.
    record.unitKind[static_cast<std::size_t>(unit)] = unitKind;
}

std::string TextOf(const std::optional<ZenalinkRequest>& request)
{
    // An absent request becomes a text that cannot equal a frame, since frames start with %. A
    // comparison then fails with a readable message instead of dereferencing an empty optional.
    return request ? request->text : std::string("<none>");
}

}  // namespace

// For "%01#RT" the running XOR is 25, 15, 24, 07, 55, 01 in hexadecimal, so "01" and CR are
// appended. The leading % takes part in the sum. An empty text stays empty and gets neither check
// nor CR.
TEST(BlockCheck, IsTheXorOfEveryByteInUpperCaseHexFollowedByCr)
{
    struct Case { const char* text; const char* frame; };
    const Case cases[] = {
        {"%01#RDD0005000055", "%01#RDD000500005550\r"},
        {"%05#MDFFFFFF", "%05#MDFFFFFF0A\r"},
        {"%01#RT", "%01#RT01\r"},
        {"%01#MG", "%01#MG0D\r"},
        {"%12#WDD00060000606400", "%12#WDD0006000060640050\r"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppendBlockCheck(c.text), c.frame) << c.text;
}

// The two characters before the CR are compared with the XOR of what stands before them.
// "%01$RT9911" gives 06, so 07 fails, and changing 99 to 98 turns the sum into 07 and fails
// against 06. A lone CR is too short to hold a check and passes.
TEST(BlockCheck, AnAnswerIsSoundWhenItsCheckFitsOrIsTheStandInForNoCheck)
{
    struct Case { const char* answer; bool sound; };
    const Case cases[] = {
        {"%01$RT991106\r", true},
        {"%01$RT991107\r", false},   // one bit off in the check
        {"%01$RT981106\r", false},   // one garbled digit in the data
        {"%01$RT991107", true},       // no CR yet: nothing to examine
        {"%01$RT9911**\r", true},     // device-log blocks may carry no check
        {"%01$RT9911 7\r", false},    // a check garbled into no number
        {"%01$RT99110@\r", false},
        {"%01$RT99110b\r", false},
        {"\r", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBlockCheckSound(c.answer), c.sound) << c.answer;
    // Ties the two functions together: what AppendBlockCheck writes, IsBlockCheckSound must
    // accept, whatever the literals above say.
    EXPECT_TRUE(IsBlockCheckSound(AppendBlockCheck("%01$RT9911")));
}

// The width counts hexadecimal digits, so 4 is one 16-bit register and 8 is two. 1234 is 04D2 and
// goes out as D204; 100000 is 000186A0 and goes out as A0860100. With width 4 the upper half is
// dropped without an error: 12345678 leaves 7856.
TEST(WriteData, IsTheValueLowByteFirstCutToTheItemWidth)
{
    struct Case { int value; int width; const char* data; };
    const Case cases[] = {
        {1234, 4, "D204"},     {1234, 8, "D2040000"}, {100000, 8, "A0860100"}, {-5, 8, "FBFFFFFF"},
        {-5, 4, "FBFF"},       {0x3000, 4, "0030"},   {0, 8, "00000000"},      {0x12345678, 8, "78563412"},
        {0x12345678, 4, "7856"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeWriteData(c.value, c.width), c.data) << c.value;
}

// Every poll step of every model: the frame it sends, or the state a model
// without that step moves on to.
TEST(PollStepFrames, EveryStateOfEveryModelBuildsItsFrameOrMovesOn)
{
    // A row expects one of three outcomes: a text and no next state, no text and a next state, or
    // neither. The last stands for states that name no step, which must not move the station on.
    struct Case {
        const char* what;
        int type;
        int unit;
        int unitKind;
        int state;
        const char* text;  // nullptr: no frame
        int next;          // the state moved on to, kNoState: none
    };
    // The order is part of the expected text: registers 176 and 177 come before 174 and 175.
    // Sorting the list would change the frame and its block check.
    const char* kPowerSet = "%07#MDD00100D00101D00107D00109D00150D00151D00152D00153"
                            "D00170D00171D00172D00173D00176D00177D00174D00175";
    const int B = UnitKind::PowerB;
    // For a QZ5P, the unit shifts registers in different ways. SYST moves by one per unit, D10 to
    // D13 for unit 3, while energies move by 100 per unit, D102 to D402. The rates stay at D50 to
    // D55 even for unit 2. A skipped step leads either to a nearby state, such as 4 to 5, or
    // straight to 100, the monitor read.
    const Case cases[] = {
        {"QZ5P reads its highest unit", 6, 0, B, 0, "%07#RDD0009800098", kNoState},
        {"QZ6C skips the expansion reads", 0, 0, B, 0, nullptr, 2},
        {"QZ3T skips the expansion reads", 5, 0, B, 0, nullptr, 2},
        {"QZ5P reads its unit kinds", 6, 0, B, 1, "%07#RDD0000600009", kNoState},
        {"QZ2E skips the unit kinds", 4, 0, B, 1, nullptr, 2},
        {"QZ6C clears its set", 0, 0, B, 2, "%07#MDFFFFFF", kNoState},
        {"QZ5P unit 3 clears its set", 6, 3, B, 2, "%07#MDFFFFFF", kNoState},
        {"QZ6C registers the power set", 0, 0, B, 3, kPowerSet, kNoState},
        {"QZ9H registers the power set", 3, 0, B, 3, kPowerSet, kNoState},
        {"QZ2E registers the power set", 4, 0, B, 3, kPowerSet, kNoState},
        {"QZ3T registers the power set", 5, 0, B, 3, kPowerSet, kNoState},
        {"QZ6C pulse registers its set", 1, 0, B, 3, "%07#MDD00154D00155D00158D00159D00160D00161D00164", kNoState},
        {"QZ6D registers its set", 2, 0, B, 3, "%07#MDD00100D00101D00104D00107", kNoState},
        {"QZ5P main unit registers the power set", 6, 0, B, 3,
         "%07#MDD00100D00101D00134D00135D00136D00137D00138D00139"
         "D00170D00171D00172D00173D00174D00175D00122D00123",
         kNoState},
        {"QZ5P power unit 3 of kind E", 6, 3, UnitKind::PowerE, 3,
         "%07#MDD00400D00401D00434D00435D00436D00437D00438D00439"
         "D00470D00471D00472D00473D00474D00475D00422D00423",
         kNoState},
        {"QZ5P analog unit 7", 6, 7, UnitKind::Analog, 3, "%07#MDD00890D00891D00892D00893D01718D01719D01720D01721",
         kNoState},
        {"QZ5P pulse unit 2", 6, 2, UnitKind::Pulse, 3, "%07#MDD00394D00395D00396D00397D01204D01205D01206D01207",
         kNoState},
        {"QZ5P unit of an unknown kind", 6, 1, 'F', 3, nullptr, 100},
        {"QZ5P unit of no kind", 6, 1, 0, 3, nullptr, 100},
        {"QZ3T reads its SYST", 5, 0, B, 4, "%07#RDD0008500085", kNoState},
        {"QZ5P main unit reads its SYST", 6, 0, B, 4, "%07#RDD0001000010", kNoState},
        {"QZ5P unit 3 reads its SYST", 6, 3, B, 4, "%07#RDD0001300013", kNoState},
        {"QZ2E has no SYST", 4, 0, B, 4, nullptr, 5},
        {"QZ6C pulse has no SYST", 1, 0, B, 4, nullptr, 5},
        {"QZ6C reads six rates", 0, 0, B, 5, "%07#RDD0005000055", kNoState},
        {"QZ9H reads six rates", 3, 0, B, 5, "%07#RDD0005000055", kNoState},
        {"QZ5P reads six rates", 6, 2, B, 5, "%07#RDD0005000055", kNoState},
        {"QZ6D reads three rates", 2, 0, B, 5, "%07#RDD0005000052", kNoState},
        {"QZ6C pulse reads no rates", 1, 0, B, 5, nullptr, 100},
        {"QZ2E reads its energies", 4, 0, B, 6, "%07#RDD0010200113", kNoState},
        {"QZ3T reads its energies", 5, 0, B, 6, "%07#RDD0010200113", kNoState},
        {"QZ5P unit 3 reads its energies", 6, 3, B, 6, "%07#RDD0040200413", kNoState},
        {"QZ9H reads no energies", 3, 0, B, 6, nullptr, 100},
        {"QZ2E reads its count", 4, 0, B, 7, "%07#RDD0015400161", kNoState},
        {"QZ5P unit 3 reads its count", 6, 3, B, 7, "%07#RDD0045400461", kNoState},
        {"QZ6D reads no count", 2, 0, B, 7, nullptr, 100},
        {"QZ2E reads its powers", 4, 0, B, 8, "%07#RDD0017600187", kNoState},
        {"QZ5P unit 3 reads its powers", 6, 3, B, 8, "%07#RDD0047600487", kNoState},
        {"QZ3T reads no powers", 5, 0, B, 8, nullptr, 100},
        {"QZ6C reads no powers", 0, 0, B, 8, nullptr, 100},
        {"QZ2E reads its demand", 4, 0, B, 9, "%07#RDD0020000209", kNoState},
        {"QZ6C reads the demand registers too", 0, 0, B, 9, "%07#RDD0020000209", kNoState},
        {"QZ5P unit 3 reads its input states", 6, 3, B, 12, "%07#RDD0048800489", kNoState},
        {"QZ3T reads no input states", 5, 0, B, 12, nullptr, 100},
        {"QZ6C reads its monitor set", 0, 0, B, 100, "%07#MG", kNoState},
        {"QZ5P unit 5 reads its monitor set", 6, 5, B, 100, "%07#MG", kNoState},
        {"state 13 names no step", 4, 0, B, 13, nullptr, kNoState},
        {"state 99 names no step", 0, 0, B, 99, nullptr, kNoState},
        {"a failed station gets no frame", 0, 0, B, 101, nullptr, kNoState},
    };
    for (const Case& c : cases) {
        // A new app per row keeps the model, the unit kinds and the SYST flags of one case from
        // reaching the next.
        COrdovaApp app;
        SetUpStation(app, c.type, c.unit, c.unitKind);
        // The state is passed in, not taken from the record, so a row can start anywhere in the
        // sequence without running the steps before it.
        const PollStep step = BuildPollStepRequest(app, kStation, c.unit, c.state);
        EXPECT_EQ(TextOf(step.request), c.text ? c.text : "<none>") << c.what;
        EXPECT_EQ(step.nextState.value_or(kNoState), c.next) << c.what;
        // The fields may be read only when a request exists; rows without a frame have nothing
        // more to check.
        if (step.request) {
            EXPECT_EQ(step.request->kind, RequestKind::PollStep) << c.what;
            EXPECT_EQ(step.request->unit, c.unit) << c.what;
            // Poll steps carry a block check and wait for an answer, unlike device log reads,
            // which have no check, and writes to all stations, which are not awaited.
            EXPECT_TRUE(step.request->blockCheck && step.request->awaitAnswer) << c.what;
        }
    }
}

TEST(PollStepFrames, QZ5PUnitWhoseSystWasReadMovesOnWithoutFrame)
{
    COrdovaApp app;
    SetUpStation(app, StationType::QZ5P, 3);
    // The flag is kept per unit. Without it unit 3 would read D13, as the table above expects.
    app.m_stationTable.Record(kStation, 0).systRead[3] = true;
    const PollStep step = BuildPollStepRequest(app, kStation, 3, PollState::ReadSyst);
    EXPECT_FALSE(step.request);
    // Comparing the optional itself also covers absence, because an empty optional is unequal to
    // any state.
    EXPECT_EQ(step.nextState, PollState::ReadRates);
    // Unit 2 has no flag set and must still get its frame, which shows that unit 3's flag is not
    // applied to the whole station.
    EXPECT_TRUE(BuildPollStepRequest(app, kStation, 2, PollState::ReadSyst).request);
}

// An entry takes five registers. Daily kinds 1004 and 1006 start at D310, so index 335 begins at
// 310 + 335 * 5 = D1985; index 336 is refused. Monthly kinds 1005, 1007 and 1008 start at D215, so
// index 12 begins at D275. A slot with nothing to read passes on: slot 0 to state 11, slot 1 to
// state 100.
TEST(PollStepFrames, DemandLogStepsReadTheEntryEachSlotAsksFor)
{
    struct Case {
        const char* what;
        int type;
        int slot;
        int kind;
        int index;
        const char* text;
        int next;
    };
    const Case cases[] = {
        {"today's daily entry", 4, 0, 1004, 0, "%07#RDD0031000314", kNoState},
        {"oldest daily demand", 5, 0, 1006, 335, "%07#RDD0198501989", kNoState},
        {"monthly maximum a year back", 4, 1, 1005, 12, "%07#RDD0027500279", kNoState},
        {"monthly maximum demand", 5, 1, 1007, 0, "%07#RDD0021500219", kNoState},
        {"monthly maximum time", 4, 0, 1008, 1, "%07#RDD0022000224", kNoState},
        {"slot 0 on a screen without entry", 4, 0, 1000, 0, nullptr, 11},
        {"slot 1 on a screen without entry", 4, 1, 1003, 0, nullptr, 100},
        {"daily index beyond the log", 4, 0, 1004, 336, nullptr, 11},
        {"negative index", 5, 1, 1005, -1, nullptr, 100},
        {"a model without demand log", 0, 0, 1004, 0, nullptr, 11},
        {"QZ5P has no demand log", 6, 1, 1004, 0, nullptr, 100},
    };
    for (const Case& c : cases) {
        COrdovaApp app;
        SetUpStation(app, c.type);
        // The builder reads the demandPoll copy, so the slots are filled there directly;
        // demandView plays no part until PreparePollStep is used.
        DemandSlots& demand = app.m_stationTable.Record(kStation, 0).demandPoll;
        demand.kind[static_cast<std::size_t>(c.slot)] = c.kind;
        demand.index[static_cast<std::size_t>(c.slot)] = c.index;
        // The two slots have consecutive state numbers, so adding the slot selects its step.
        // Renumbering the states has to keep them adjacent.
        const PollStep step = BuildPollStepRequest(app, kStation, 0, PollState::ReadDemandLogSlot0 + c.slot);
        EXPECT_EQ(TextOf(step.request), c.text ? c.text : "<none>") << c.what;
        EXPECT_EQ(step.nextState.value_or(kNoState), c.next) << c.what;
    }
}

TEST(PollStepFrames, DemandReadTakesTheViewsSlotsAndTheLogReadsUseThatCopy)
{
    COrdovaApp app;
    SetUpStation(app, StationType::QZ2E);
    StationRecord& record = app.m_stationTable.Record(kStation, 0);
    // The ReadDemand step must run before the log steps, because it is the one that copies
    // demandView into demandPoll.
    record.pollState = PollState::ReadDemand;
    record.demandView.kind = {1004, 0};
    record.demandView.index = {2, 0};

    EXPECT_EQ(TextOf(PreparePollStep(app, kStation, 0)), "%07#RDD0020000209");
    record.demandView.index[0] = 9;  // the view moves on while the poll runs
    record.pollState = PollState::ReadDemandLogSlot0;
    // Index 2 gives 310 + 2 * 5 = D320. Had the log read used the changed view, index 9 would have
    // given D355, and the answer would belong to another entry than the one the poll began with.
    EXPECT_EQ(TextOf(PreparePollStep(app, kStation, 0)), "%07#RDD0032000324");
}

// Each call handles one state: a step the model lacks returns no request and stores the next state
// in the record. The station therefore needs two calls without a frame, 4 to 5 and 5 to 100,
// before the third one sends something.
TEST(PollStepFrames, QZ6CPulseStationPassesToTheMonitorReadWithoutFrames)
{
    COrdovaApp app;
    SetUpStation(app, StationType::QZ6CPulse);
    StationRecord& record = app.m_stationTable.Record(kStation, 0);
    record.pollState = PollState::ReadSyst;

    EXPECT_FALSE(PreparePollStep(app, kStation, 0));
    EXPECT_EQ(record.pollState, PollState::ReadRates);
    EXPECT_FALSE(PreparePollStep(app, kStation, 0));
    EXPECT_EQ(record.pollState, PollState::ReadMonitorSet);
    EXPECT_EQ(TextOf(PreparePollStep(app, kStation, 0)), "%07#MG");
    EXPECT_EQ(record.pollState, PollState::ReadMonitorSet);  // the decoder moves it on
}

// Stations run from 1 to 99 and units from 0 to 7. The values here lie just outside those ranges,
// and both the builder and PreparePollStep have to refuse them before a record is used.
TEST(PollStepFrames, StationOrUnitOutOfRangeGetsNoFrame)
{
    COrdovaApp app;
    EXPECT_FALSE(BuildPollStepRequest(app, 0, 0, PollState::ReadMonitorSet).request);
    EXPECT_FALSE(BuildPollStepRequest(app, 100, 0, PollState::ClearMonitorSet).request);
    EXPECT_FALSE(BuildPollStepRequest(app, 5, 8, PollState::ReadRates).request);
    EXPECT_FALSE(PreparePollStep(app, -1, 0));
}

// The registers of every setting item: the plain models, a QZ6D, a QZ5P main
// unit, its unit 3, and a request to all stations (unit 0).
struct SettingCase {
    // Each string beside the item holds the first and last register as five digits each, without a
    // separator: "0006100062" is D61 to D62. Equal halves mean a single register, and the write
    // test derives the data width from that.
    int item;
    const char* plain;
    const char* qz6d;
    const char* qz5pMain;
    const char* qz5pUnit3;
    const char* allStations;
};

// An expansion unit moves some items and not others. For unit 3, item 40 goes from D1010 to D1310
// and item 0 from D20 to D23, while item 53 keeps D102. Item 24 is left out because it builds no
// request; a later test checks that.
constexpr SettingCase kSettingCases[] = {
    {0, "0006000060", "0006000060", "0002000020", "0002300023", "0006000060"},
    {1, "0006300063", "0006000060", "0004000040", "0004300043", "0006300063"},
    {2, "0007000070", "0007000070", "0007000070", "0007000070", "0007000070"},
    {3, "0006600066", "0006600066", "0006600066", "0006600066", "0006600066"},
    {4, "0006700067", "0006700067", "0006700067", "0006700067", "0006700067"},
    {5, "0006800068", "0006800068", "0003000030", "0003300033", "0006800068"},
    {6, "0006100062", "0006100062", "0006100062", "0132701328", "0006100062"},
    {7, "0006400065", "0006400065", "0006400065", "0133001331", "0006400065"},
    {8, "0005000050", "0005000050", "0005000050", "0005000050", "0005000050"},
    {9, "0005100051", "0005100051", "0005100051", "0005100051", "0005100051"},
    {10, "0005200052", "0005200052", "0005200052", "0005200052", "0005200052"},
    {11, "0005300053", "0005300053", "0005300053", "0005300053", "0005300053"},
    {12, "0005400054", "0005400054", "0005400054", "0005400054", "0005400054"},
    {13, "0005500055", "0005500055", "0005500055", "0005500055", "0005500055"},
    {14, "0016000161", "0016000161", "0016000161", "0016000161", "0016000161"},
    {15, "0016200162", "0016200162", "0016200162", "0016200162", "0016200162"},
    {16, "0016400164", "0016400164", "0016400164", "0016400164", "0016400164"},
    {17, "0015800159", "0015800159", "0015800159", "0015800159", "0015800159"},
    {18, "0016300163", "0016300163", "0016300163", "0016300163", "0016300163"},
    {19, "0007200072", "0007200072", "0007200072", "0007200072", "0007200072"},
    {20, "0007300073", "0007300073", "0007300073", "0007300073", "0007300073"},
    {21, "0007400074", "0007400074", "0007400074", "0007400074", "0007400074"},
    {22, "0007600076", "0007600076", "0007600076", "0007600076", "0007600076"},
    {23, "0008000080", "0008000080", "0008000080", "0008000080", "0008000080"},
    {25, "0006900069", "0006900069", "0006900069", "0133201332", "0006900069"},
    {26, "0007700077", "0007700077", "0007700077", "0133301333", "0007700077"},
    {27, "0007800078", "0007800078", "0007800078", "0133401334", "0007800078"},
    {28, "0008100081", "0008100081", "0008100081", "0008100081", "0008100081"},
    {29, "0008200082", "0008200082", "0008200082", "0008200082", "0008200082"},
    {30, "0008300083", "0008300083", "0008300083", "0008300083", "0008300083"},
    {31, "0001000010", "0001000010", "0001000010", "0001300013", "0001000010"},
    {32, "0008600086", "0008600086", "0008600086", "0008700087", "0008600086"},
    {33, "0005600056", "0005600056", "0005600056", "0005600056", "0005600056"},
    {34, "0005700058", "0005700058", "0005700058", "0005700058", "0005700058"},
    {35, "0005900059", "0005900059", "0005900059", "0005900059", "0005900059"},
    {36, "0000600006", "0000600006", "0000600006", "0000700007", "0000600006"},
    {37, "0019800198", "0019800198", "0019800198", "0132901329", "0019800198"},
    {38, "0102201022", "0102201022", "0102201022", "0132201322", "0102201022"},
    {39, "0102301023", "0102301023", "0102301023", "0132301323", "0102301023"},
    {40, "0101001011", "0101001011", "0101001011", "0131001311", "0101001011"},
    {41, "0101201013", "0101201013", "0101201013", "0131201313", "0101201013"},
    {42, "0101401015", "0101401015", "0101401015", "0131401315", "0101401015"},
    {43, "0101601017", "0101601017", "0101601017", "0131601317", "0101601017"},
    {44, "0101801019", "0101801019", "0101801019", "0131801319", "0101801019"},
    {45, "0102001021", "0102001021", "0102001021", "0132001321", "0102001021"},
    {46, "0102401024", "0102401024", "0102401024", "0132401324", "0102401024"},
    {47, "0102501025", "0102501025", "0102501025", "0132501325", "0102501025"},
    {48, "0100801008", "0100801008", "0100801008", "0130801308", "0100801008"},
    {49, "0100901009", "0100901009", "0100901009", "0130901309", "0100901009"},
    {50, "0100401005", "0100401005", "0100401005", "0130401305", "0100401005"},
    {51, "0100601007", "0100601007", "0100601007", "0130601307", "0100601007"},
    {52, "0010000101", "0010000101", "0010000101", "0040000401", "0010000101"},
    {53, "0010200103", "0010200103", "0010200103", "0010200103", "0010200103"},
    {54, "0010400105", "0010400105", "0010400105", "0010400105", "0010400105"},
    {55, "0009800099", "0009800099", "0009800099", "0009800099", "0009800099"},
    {56, "0015000151", "0015000151", "0015000151", "0015000151", "0015000151"},
    {57, "0015200153", "0015200153", "0015200153", "0015200153", "0015200153"},
    {58, "0015400155", "0015400155", "0015400155", "0015400155", "0015400155"},
    {59, "0012200123", "0012200123", "0012200123", "0042200423", "0012200123"},
    {60, "0019400195", "0019400195", "0019400195", "0049400495", "0019400195"},
    {61, "0019600197", "0019600197", "0019600197", "0049600497", "0019600197"},
    {62, "0020500206", "0020500206", "0020500206", "0020500206", "0020500206"},
    {63, "0004800048", "0004800048", "0004800048", "0004800048", "0004800048"},
    {64, "0004900049", "0004900049", "0004900049", "0004900049", "0004900049"},
};

// One target of a setting request: the station's model, the unit, the station field.
struct SettingTarget {
    const char* what;
    int type;
    int unit;
    int station;
    // A pointer to member picks the column of SettingCase that applies to this target, so one loop
    // can walk the table for every target.
    const char* SettingCase::*registers;
};

// In the last row station 7 is a QZ5P on purpose. A request to all stations must ignore that model
// and use the plain registers: item 0 is expected at D60, not at the QZ5P's D20.
constexpr SettingTarget kSettingTargets[] = {
    {"QZ6C", StationType::QZ6C, 0, kStation, &SettingCase::plain},
    {"QZ9H", StationType::QZ9H, 0, kStation, &SettingCase::plain},
    {"QZ3T", StationType::QZ3T, 0, kStation, &SettingCase::plain},
    {"QZ6D", StationType::QZ6D, 0, kStation, &SettingCase::qz6d},
    {"QZ5P main unit", StationType::QZ5P, 0, kStation, &SettingCase::qz5pMain},
    {"QZ5P unit 3", StationType::QZ5P, 3, kStation, &SettingCase::qz5pUnit3},
    {"all stations", StationType::QZ5P, 0, SettingRequest::kAllStations, &SettingCase::allStations},
};

std::string SettingText(int station, const char* command, const std::string& fields)
{
    std::string text = "%";
    // Only two station fields are possible here, FF or the digits of kStation; any other station
    // would come out wrongly as 07.
    text += station == SettingRequest::kAllStations ? "FF" : "07";
    text += command;
    text += fields;
    return text;
}

TEST(SettingFrames, EveryItemReadsItsRegistersForEveryModel)
{
    for (const SettingTarget& target : kSettingTargets) {
        COrdovaApp app;
        SetUpStation(app, target.type);
        for (const SettingCase& c : kSettingCases) {
            // The unit comes from the target, whereas SetUpStation set the kind of unit 0 only.
            // The registers of a setting thus depend on the model and the unit number in these
            // cases.
            const SettingRequest request{target.station, target.unit, c.item, SettingRequest::kReadValue, true};
            EXPECT_EQ(TextOf(BuildSettingRequest(app, request)), SettingText(target.station, "#RDD", c.*target.registers))
                << target.what << ", item " << c.item;
        }
    }
}

TEST(SettingFrames, EveryItemWritesItsValueInTheWidthOfItsRegisters)
{
    for (const SettingTarget& target : kSettingTargets) {
        COrdovaApp app;
        SetUpStation(app, target.type);
        for (const SettingCase& c : kSettingCases) {
            const std::string registers = c.*target.registers;
            // The two halves of the string differ when the item spans two registers. Item 0 on a
            // plain model, "0006000060", takes D204 for the value 1234, and item 6, "0006100062",
            // takes D2040000.
            const bool twoRegisters = registers.substr(0, 5) != registers.substr(5);
            const SettingRequest request{target.station, target.unit, c.item, 1234, false};
            // The kind of an expansion unit is the meter's to say: it is only read.
            const std::string expected = c.item == SettingItem::Expansion_unit_type
                                             ? SettingText(target.station, "#RDD", registers)
                                             : SettingText(target.station, "#WDD",
                                                           registers + (twoRegisters ? "D2040000" : "D204"));
            EXPECT_EQ(TextOf(BuildSettingRequest(app, request)), expected) << target.what << ", item " << c.item;
        }
    }
}

TEST(SettingFrames, ExamplesComeOutExactly)
{
    COrdovaApp app;
    app.m_stationTable.Record(12, 0).type = StationType::QZ9H;
    // The value 100 is hexadecimal 64, so one register receives 6400. The XOR over the whole text
    // is 50, which FrameOf appends before the CR.
    const auto write = BuildSettingRequest(app, {12, 0, SettingItem::CT_Type, 100, false});
    ASSERT_TRUE(write);
    EXPECT_EQ(FrameOf(*write), "%12#WDD0006000060640050\r");
    EXPECT_EQ(write->kind, RequestKind::Setting);

    // Only the model in the record changes, and the next build already follows it, so the builder
    // has to look the type up on each call.
    app.m_stationTable.Record(12, 0).type = StationType::QZ5P;
    // Unit 2 reads D1227, 100 below the D1327 of unit 3 in the table. The main unit does not
    // follow that pattern and reads D61.
    EXPECT_EQ(TextOf(BuildSettingRequest(app, {12, 2, SettingItem::Unit_for_pulse_output, -1, true})),
              "%12#RDD0122701228");
    EXPECT_EQ(TextOf(BuildSettingRequest(app, {12, 0, SettingItem::Unit_for_pulse_output, -1, true})),
              "%12#RDD0006100062");
    // A calendar value is BCD digits held as hexadecimal digits.
    EXPECT_EQ(TextOf(BuildSettingRequest(app, {12, 0, SettingItem::Calendar_MinuteSecond, 0x3000, false})),
              "%12#WDD00072000720030");
}

TEST(SettingFrames, ReadOnlyItemsAreReadWhateverTheRequestSays)
{
    COrdovaApp app;
    SetUpStation(app, StationType::QZ5P);
    // Both values of the flag must give the same frame, and the value 5 must not appear in it. A
    // write built for these items would try to change what the meter only reports.
    for (const bool read : {true, false}) {
        EXPECT_EQ(TextOf(BuildSettingRequest(app, {kStation, 0, SettingItem::Read_expansion_config, 5, read})),
                  "%07#RDD0009800098");
        const auto model = BuildSettingRequest(app, {kStation, 4, SettingItem::Read_model_code, 5, read});
        ASSERT_TRUE(model);
        // The model code request names neither register nor unit, so unit 4 leaves no trace in the
        // text; its XOR is 07.
        EXPECT_EQ(FrameOf(*model), "%07#RT07\r");
    }
}

TEST(SettingFrames, UnknownItemsAndTargetsOutOfRangeBuildNothing)
{
    COrdovaApp app;
    // 24 is the gap inside the item table and 65 the first number after its end, so a plain range
    // check on the items would not be enough.
    for (const int item : {24, 65, 99, 102, -1})
        EXPECT_FALSE(BuildSettingRequest(app, {kStation, 0, item, -1, true})) << item;
    EXPECT_FALSE(BuildSettingRequest(app, {0, 0, SettingItem::CT_Type, -1, true}));
    EXPECT_FALSE(BuildSettingRequest(app, {100, 0, SettingItem::CT_Type, -1, true}));
    // kAllStations is the one station value outside 1 to 99 that is accepted; other negative
    // numbers must not be taken for it.
    EXPECT_FALSE(BuildSettingRequest(app, {-2, 0, SettingItem::CT_Type, -1, true}));
    EXPECT_FALSE(BuildSettingRequest(app, {kStation, 8, SettingItem::CT_Type, -1, true}));
}

TEST(SettingFrames, AllStationsOnASharedLineGoOutOnceAndAreNotAwaited)
{
    struct Case { const char* what; int netType; bool grouped; };
    const Case cases[] = {
        {"serial", NetworkType::Rs232c, true},
        {"USB", NetworkType::Usb, false},
        {"single TCP link", NetworkType::Ethernet, false},
    };
    for (const Case& c : cases) {
        COrdovaApp app;
        app.m_netType = c.netType;
        // The serial case gets a grouped station to show that groups count only on Ethernet. The
        // TCP case has none, and that is why it still uses a single broadcast.
        if (c.grouped)
            app.m_stationTable.Record(3, 0).group = 0;
        ASSERT_TRUE(app.m_settingQueue.Append({SettingRequest::kAllStations, 0, SettingItem::Auto_off, 5, false}));
        EXPECT_EQ(RouteForAllStations(app), AllStationsRoute::Broadcast) << c.what;
        // Has to leave a broadcast at the head as it is; the text built next must still carry FF.
        PrepareSettingHead(app);
        const auto request = BuildSettingRequest(app, app.m_settingQueue.Head());
        ASSERT_TRUE(request) << c.what;
        EXPECT_EQ(request->text, "%FF#WDD00163001630500") << c.what;
        EXPECT_EQ(request->channel, 0) << c.what;
        EXPECT_FALSE(request->awaitAnswer) << c.what;

        // A write to all stations is noted as sent without leaving anything behind. If it set
        // m_awaitingAnswer, the line would be waiting for an answer this request does not expect.
        NoteRequestSent(app, *request, SystemTime::Now());
        EXPECT_FALSE(app.m_awaitingAnswer) << c.what;
        EXPECT_TRUE(app.m_requestText.empty()) << c.what;
    }
}

// The last two items are asked for with read set to false but become reads anyway. Waiting must
// follow the frame that is built, not the flag of the request.
TEST(SettingFrames, ReadsToAllStationsAreAwaitedLikeAnyOther)
{
    struct Case { int item; bool read; const char* text; };
    const Case cases[] = {
        {SettingItem::Auto_off, true, "%FF#RDD0016300163"},
        {SettingItem::Read_expansion_config, false, "%FF#RDD0009800098"},
        {SettingItem::Read_model_code, false, "%FF#RT"},
    };
    COrdovaApp app;
    for (const Case& c : cases) {
        const auto request = BuildSettingRequest(app, {SettingRequest::kAllStations, 0, c.item, 5, c.read});
        ASSERT_TRUE(request) << c.text;
        EXPECT_EQ(request->text, c.text);
        EXPECT_TRUE(request->awaitAnswer) << c.text;
    }
}

TEST(SettingFrames, AllStationsOnEthernetWithGroupsBecomeOneRequestPerGroupedStation)
{
    COrdovaApp app;
    app.m_netType = NetworkType::Ethernet;
    // A station leads to its channel through its group: group 0 to channel 1 and group 4 to
    // channel 5. The numbers differ so that a mix-up of group and channel shows.
    app.m_groups[0].channel = 1;
    app.m_groups[4].channel = 5;
    // Station 9 is grouped before station 2, yet the frames are expected in station order, 2 and
    // then 9.
    app.m_stationTable.Record(9, 0).group = 4;
    app.m_stationTable.Record(2, 0).group = 0;
    app.m_stationTable.Record(9, 0).type = StationType::QZ6D;  // its own registers now
    ASSERT_TRUE(app.m_settingQueue.Append({SettingRequest::kAllStations, 0, SettingItem::Current_of_CT, 50, false}));
    // A second request waits behind the broadcast. The requests for the grouped stations have to
    // go out before it, and it must survive them.
    ASSERT_TRUE(app.m_settingQueue.Append({4, 0, SettingItem::Auto_off, 1, false}));
    EXPECT_EQ(RouteForAllStations(app), AllStationsRoute::EachGroupedStation);

    struct Expected { const char* text; int channel; };
    // Each request now uses its own station's model: station 2 writes to D63, the QZ6D at station
    // 9 to D60. The value 50 is hexadecimal 32, sent as 3200.
    const Expected sent[] = {{"%02#WDD00063000633200", 1}, {"%09#WDD00060000603200", 5}};
    for (const Expected& e : sent) {
        // Called before every build, as in the real order of use. It must cope with a head that is
        // still the broadcast as well as with what remains after one station has answered.
        PrepareSettingHead(app);
        const auto request = BuildSettingRequest(app, app.m_settingQueue.Head());
        ASSERT_TRUE(request);
        EXPECT_EQ(request->text, e.text);
        EXPECT_EQ(request->channel, e.channel);
        EXPECT_TRUE(request->awaitAnswer);
        app.m_settingQueue.PopHead();  // answered
    }
    // After two pops just the request for station 4 is left, so the broadcast has been used up and
    // is not sent again.
    EXPECT_EQ(app.m_settingQueue.Count(), 1);
    EXPECT_EQ(app.m_settingQueue.Head().station, 4);
}

// Record n starts at D20000 + (n - 1) * 20, so record 2160 covers D63180 to D63199. The characters
// ** take the place of the block check, the same mark that IsBlockCheckSound accepts in answers.
TEST(DeviceLogFrames, RecordNReadsItsTwentyRegistersWithoutBlockCheck)
{
    struct Case { int record; const char* frame; };
    const Case cases[] = {
        {1, "%03#RDD2000020019**\r"},
        {2, "%03#RDD2002020039**\r"},
        {2160, "%03#RDD6318063199**\r"},
    };
    COrdovaApp app;
    for (const Case& c : cases) {
        app.m_readoutNextRecord = c.record;
        const auto request = BuildDeviceLogRequest(app, 3);
        ASSERT_TRUE(request) << c.record;
        EXPECT_EQ(FrameOf(*request), c.frame);
        EXPECT_EQ(request->kind, RequestKind::DeviceLog);
        EXPECT_FALSE(request->blockCheck);
    }
    // Records count from 1, and 2161 is the first past the end. Refusing them keeps the register
    // number within the five digits of the log area.
    for (const int record : {0, 2161, -4}) {
        app.m_readoutNextRecord = record;
        EXPECT_FALSE(BuildDeviceLogRequest(app, 3)) << record;
    }
    // A valid record is restored first, so the refusal that follows can only come from the station
    // number.
    app.m_readoutNextRecord = 1;
    EXPECT_FALSE(BuildDeviceLogRequest(app, -1));
}

TEST(RequestInFlight, AnAwaitedRequestIsRecordedEvenWithoutALink)
{
    COrdovaApp app;
    app.m_netType = NetworkType::Ethernet;
    // One grouped station is enough to make Ethernet work by groups. Station 8 belongs to none and
    // so has no channel, which the request shows as -1.
    app.m_stationTable.Record(2, 0).group = 0;  // station 8 is then unreachable
    const auto request = BuildMonitorGetRequest(app, 8, 0).request;
    // ASSERT ends the test here if there is no request; the lines below dereference it.
    ASSERT_TRUE(request);
    EXPECT_EQ(request->channel, -1);

    SystemTime now;
    now.hour = 23;
    now.minute = 59;
    now.second = 59;
    // Noting the request does not depend on the channel: the text, kind and time are stored
    // although it is -1. The stored text is the bare request, without check and CR.
    NoteRequestSent(app, *request, now);
    EXPECT_TRUE(app.m_awaitingAnswer);
    EXPECT_EQ(app.m_requestText, "%08#MG");
    EXPECT_EQ(app.m_requestKind, RequestKind::PollStep);
    // 23 * 3600 + 59 * 60 + 59 = 86399, the last second of the day, so the time passed in must be
    // stored unchanged and not replaced by the current one.
    EXPECT_EQ(app.m_requestTime.SecondsOfDay(), 86399);
}
