/*
 * Checks which screen a monitor panel goes to when one of its keys is clicked or held, by passing
 * numbers to plain functions and comparing what comes back. A table row describes one click; the
 * parameterised test copies it into a KeyContext, calls ClickStep and compares the returned
 * KeyStep field by field. Screens are mode numbers whose meaning depends on the model: 16 is the
 * ON hours on QZ2E but the power factor on QZ3T. The other tests call the label, long-press and
 * slot functions directly, and the tests share nothing but constants.
 */
#include "model/CodeSpaces.h"
#include "monitor/PanelKeySteps.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// What a click on a panel key does, per model and view.

namespace {

using ST = StationType::Code;
constexpr MonitorKind One = MonitorKind::OneStation;
constexpr MonitorKind Group = MonitorKind::Group;
constexpr int B = UnitKind::PowerB;
constexpr int C = UnitKind::Analog;
constexpr int D = UnitKind::Pulse;
// Lets a row hold a plain int where KeyStep has an optional mode. No row expects a screen numbered
// -1, so it cannot be mistaken for a real one.
constexpr int kNoWrite = -1;

// Rows fill these fields by position, so a new field belongs at the end with a default; one put in
// the middle would shift the values of the longer rows. The defaults describe a step that changes
// nothing, which is why the row of a dead key can stop after its mode.
struct ClickCase
{
    const char* name;
    MonitorKind view;
    int type;
    int key;
    int mode;
    int mode2 = kNoWrite;  // expected mode written; kNoWrite: none
    const char* text = "";
    int index = 0;                      // the slot's index before the click
    // Empty means the step must hand back no index at all, which is stricter than an unchanged
    // one: returning 335 for RIGHT at day 335 would fail. A 0, as for QZ2E SHIFT with index 5, is
    // a reset that the step must report.
    std::optional<int> newIndex = {};   // expected index after it
    // True in the rows that move a log index by one, such as 3 to 4 on the daily log. A reset of
    // the index to 0 by SHIFT or ITEM expects no poll.
    bool pollNow = false;
    // The rows that set this are QZ2E ones and expect no mode with it. QZ3T enters the demand by
    // writing mode 999 instead, so its rows leave this false and thereby expect no pause.
    bool enterDemand = false;
    // Selects the screen numbering on QZ5P: MODE takes 8 to 7 under SYST 0, but 7 to 2 under SYST
    // 1. An unknown number such as 5 must write nothing.
    int syst = 0;
    int unitKind = B;
};

// gtest finds this through the namespace of ClickCase and prints the row's name with a failure;
// without it the message would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ClickCase& c)
{
    return out << c.name;
}

// Key numbers belong to a model: 3 is CHARGE on QZ6C but ITEM on QZ2E. The view can change the
// cycle too: QZ6C kWh goes from 9 to 7 and on to 8 for one station, while a group goes 9, 10, 7, 8
// and back to 10. A log index counts backwards from 0, the newest entry, so RIGHT raises it until
// 335 for days or 12 for months, and LEFT lowers it to 0.
const ClickCase kClicks[] = {
    // QZ6C (key 0 kWh, 1 A, 2 V, 3 CHARGE, 4 TIME, 5 COUNT)
    {"QZ6C kWh from MWh gives kWh in one-station view", One, ST::QZ6C, 0, 9, 7},
    {"QZ6C kWh from MWh gives kW in group view", Group, ST::QZ6C, 0, 9, 10},
    {"QZ6C kWh steps to 9WH", One, ST::QZ6C, 0, 7, 8},
    {"QZ6C group kWh cycles 9WH to kW", Group, ST::QZ6C, 0, 8, 10},
    {"QZ6C group kWh cycles kW to kWh", Group, ST::QZ6C, 0, 10, 7},
    {"QZ6C A toggles the phases", One, ST::QZ6C, 1, 11, 12},
    {"QZ6C CHARGE wraps to yen", One, ST::QZ6C, 3, 6, 1},
    {"QZ6C CHARGE from another screen gives yen", Group, ST::QZ6C, 3, 20, 1},
    {"QZ6C TIME toggles the hours", One, ST::QZ6C, 4, 22, 23},
    {"QZ6C COUNT does nothing", One, ST::QZ6C, 5, 7},
    {"QZ6C pulse variant steps nothing", Group, ST::QZ6CPulse, 0, 24},
    // QZ6D
    {"QZ6D any key cycles the currencies in one-station view", One, ST::QZ6D, 2, 3, 1},
    {"QZ6D leaves other screens in one-station view", One, ST::QZ6D, 3, 5},
    {"QZ6D group key 1 gives current", Group, ST::QZ6D, 1, 4, 5},
    {"QZ6D group key 3 from energy gives yen", Group, ST::QZ6D, 3, 4, 1},
    // QZ9H (1 ITEM, 3 SHIFT)
    {"QZ9H SHIFT toggles the current phase", One, ST::QZ9H, 3, 4, 3},
    {"QZ9H SHIFT re-puts energy", Group, ST::QZ9H, 3, 1, 1},
    {"QZ9H ITEM re-puts in one-station view", One, ST::QZ9H, 1, 3, 3},
    {"QZ9H group ITEM skips the second current", Group, ST::QZ9H, 1, 3, 5},
    {"QZ9H group ITEM from L2 voltage gives rate", Group, ST::QZ9H, 1, 6, 7},
    {"QZ9H group ITEM wraps after rate", Group, ST::QZ9H, 1, 7, 1},
    // QZ2E (2 SHIFT, 3 ITEM, 4 SET, 6 LEFT, 7 RIGHT)
    {"QZ2E SHIFT steps the energy kind", One, ST::QZ2E, 2, 2, 3, "", 5, 0},
    {"QZ2E SHIFT wraps the voltages", Group, ST::QZ2E, 2, 12, 10, "", 5, 0},
    {"QZ2E SHIFT from ON hours labels OFF hours", One, ST::QZ2E, 2, 16, 17, "OFFH    ", 0, 0},
    {"QZ2E SHIFT from SV labels SET.R", One, ST::QZ2E, 2, 1002, 1003, "SEt.r        ", 3, 0},
    {"QZ2E SHIFT from SET.R enters the remembered demand", Group, ST::QZ2E, 2, 1003, kNoWrite, "", 3, 0, false, true},
    {"QZ2E SHIFT on another screen only resets the index", One, ST::QZ2E, 2, 1004, kNoWrite, "", 9, 0},
    {"QZ2E LEFT from PV labels SV", Group, ST::QZ2E, 6, 1000, 1002, "SV          "},
    {"QZ2E RIGHT from SV labels PV", One, ST::QZ2E, 7, 1002, 1000, "PV          "},
    {"QZ2E RIGHT on the daily log goes a day back", One, ST::QZ2E, 7, 1004, kNoWrite, "", 3, 4, true},
    {"QZ2E RIGHT stops at day 335", One, ST::QZ2E, 7, 1004, kNoWrite, "", 335},
    {"QZ2E RIGHT on the monthly maximum stops at month 12", Group, ST::QZ2E, 7, 1005, kNoWrite, "", 12},
    {"QZ2E RIGHT reaches month 12", Group, ST::QZ2E, 7, 1005, kNoWrite, "", 11, 12, true},
    {"QZ2E LEFT stops at index 0", One, ST::QZ2E, 6, 1004, kNoWrite, "", 0},
    {"QZ2E LEFT goes a month forward", One, ST::QZ2E, 6, 1005, kNoWrite, "", 1, 0, true},
    {"QZ2E LEFT from the maximum's value gives its time", One, ST::QZ2E, 6, 1007, 1008},
    {"QZ2E RIGHT from the maximum's time gives its value", Group, ST::QZ2E, 7, 1008, 1007},
    {"QZ2E SET from the maximum's time gives its day", One, ST::QZ2E, 4, 1008, 1005},
    {"QZ2E SET re-puts a quantity", Group, ST::QZ2E, 4, 7, 7},
    {"QZ2E ITEM does nothing in one-station view", One, ST::QZ2E, 3, 5},
    {"QZ2E group ITEM steps to the next quantity", Group, ST::QZ2E, 3, 5, 7},
    {"QZ2E group ITEM from ON hours' predecessor labels it", Group, ST::QZ2E, 3, 15, 16, "ON-H    "},
    {"QZ2E group ITEM from the hours enters the demand", Group, ST::QZ2E, 3, 17, kNoWrite, "", 0, {}, false, true},
    {"QZ2E group ITEM from a demand screen gives the count", Group, ST::QZ2E, 3, 1004, 18},
    {"QZ2E group ITEM wraps after the count", Group, ST::QZ2E, 3, 18, 1},
    {"QZ2E MODE does nothing", Group, ST::QZ2E, 0, 5},
    // QZ3T (1 SET, 2 SHIFT, 3 ITEM, 4 SHIFT2)
    {"QZ3T SHIFT cycles the currents", One, ST::QZ3T, 2, 7, 5},
    {"QZ3T SHIFT cycles the line voltages", Group, ST::QZ3T, 2, 13, 11},
    {"QZ3T SHIFT toggles the hours", One, ST::QZ3T, 2, 19, 18},
    {"QZ3T SHIFT cycles the demand values", One, ST::QZ3T, 2, 1002, 1000},
    {"QZ3T SHIFT on the daily log goes a day back", Group, ST::QZ3T, 2, 1004, kNoWrite, "", 0, 1, true},
    {"QZ3T SHIFT stops at day 335", One, ST::QZ3T, 2, 1004, kNoWrite, "", 335},
    {"QZ3T SHIFT toggles the maximum's value and time", One, ST::QZ3T, 2, 1007, 1008},
    {"QZ3T SHIFT re-puts power factor", One, ST::QZ3T, 2, 16, 16},
    {"QZ3T SHIFT2 goes a month forward in one-station view", One, ST::QZ3T, 4, 1005, kNoWrite, "", 1, 0, true},
    {"QZ3T SHIFT2 stops at index 0", One, ST::QZ3T, 4, 1005, kNoWrite, "", 0},
    {"QZ3T group SHIFT2 enters the demand", Group, ST::QZ3T, 4, 15, 999},
    {"QZ3T group SHIFT2 leaves the demand", Group, ST::QZ3T, 4, 1003, 1},
    {"QZ3T ITEM from PV gives SET.R and index 0", One, ST::QZ3T, 3, 1001, 1003, "", 7, 0},
    {"QZ3T ITEM from SET.R enters the remembered demand", One, ST::QZ3T, 3, 1003, 999, "", 7, 0},
    {"QZ3T ITEM re-puts a quantity in one-station view", One, ST::QZ3T, 3, 5, 5, "", 7, 0},
    {"QZ3T group ITEM from a voltage gives charge", Group, ST::QZ3T, 3, 10, 14, "", 2, 0},
    {"QZ3T group ITEM from the count wraps", Group, ST::QZ3T, 3, 20, 1, "", 0, 0},
    {"QZ3T group ITEM from the demand entry gives PV", Group, ST::QZ3T, 3, 999, 1000, "", 0, 0},
    {"QZ3T SET from the daily log gives its demand", Group, ST::QZ3T, 1, 1004, 1006},
    {"QZ3T MODE re-puts", One, ST::QZ3T, 0, 8, 8},
    // QZ5P (0 MODE, 2 ITEM)
    {"QZ5P MODE between the circuits of SYST 0", One, ST::QZ5P, 0, 1, 5},
    {"QZ5P MODE on circuit 2 of SYST 0", Group, ST::QZ5P, 0, 8, 7, "", 0, {}, false, false, 0},
    {"QZ5P MODE under SYST 1", Group, ST::QZ5P, 0, 7, 2, "", 0, {}, false, false, 1},
    {"QZ5P MODE under an unknown SYST writes nothing", One, ST::QZ5P, 0, 1, kNoWrite, "", 0, {}, false, false, 5},
    {"QZ5P MODE on a power screen writes nothing", One, ST::QZ5P, 0, 13},
    {"QZ5P one-station ITEM toggles the circuits", One, ST::QZ5P, 2, 4, 7},
    {"QZ5P one-station ITEM toggles the input states", One, ST::QZ5P, 2, 95, 96},
    {"QZ5P one-station ITEM re-puts a current", One, ST::QZ5P, 2, 19, 19},
    {"QZ5P group ITEM toggles the analog channels", Group, ST::QZ5P, 2, 46, 47, "", 0, {}, false, false, 0, C},
    {"QZ5P group ITEM toggles the pulse input states", Group, ST::QZ5P, 2, 96, 95, "", 0, {}, false, false, 0, D},
    {"QZ5P group ITEM after the count of SYST 0", Group, ST::QZ5P, 2, 45, 4},
    {"QZ5P group ITEM from the input state", Group, ST::QZ5P, 2, 94, 1, "", 0, {}, false, false, 1},
    {"QZ5P group ITEM from a voltage of SYST 1", Group, ST::QZ5P, 2, 31, 35, "", 0, {}, false, false, 1},
    {"QZ5P group ITEM from power under SYST 2", Group, ST::QZ5P, 2, 10, 24, "", 0, {}, false, false, 2},
    {"QZ5P group ITEM re-puts a setting screen", Group, ST::QZ5P, 2, 60, 60},
    {"QZ5P SET does nothing", One, ST::QZ5P, 1, 4},
};

// Adds no set-up of its own; it ties the suite name to the row type, so that GetParam returns a
// ClickCase.
class ClickOnKey : public ::testing::TestWithParam<ClickCase>
{
};

} // namespace

TEST_P(ClickOnKey, StepsThePanelAsTheMeterDoes)
{
    const ClickCase& c = GetParam();
    KeyContext context;
    context.view = c.view;
    context.stationType = c.type;
    context.key = c.key;
    context.mode = c.mode;
    context.demandIndex = c.index;
    context.syst = c.syst;
    context.unitKind = c.unitKind;
    const KeyStep step = ClickStep(context);

    // An empty mode becomes -1 here and matches a row that expects no write. A re-put still has to
    // carry its mode: QZ3T MODE on 8 must return 8, not nothing.
    EXPECT_EQ(step.mode.value_or(kNoWrite), c.mode2);
    // Compares the padding as well, so a label with fewer trailing blanks fails.
    EXPECT_EQ(step.text.toStdString(), c.text);
    EXPECT_EQ(step.demandIndex, c.newIndex);
    EXPECT_EQ(step.pollNow, c.pollNow);
    EXPECT_EQ(step.enterDemand, c.enterDemand);
    // Every label and every demand entry pauses; nothing else does.
    EXPECT_EQ(step.pause, !step.text.isEmpty() || step.enterDemand);
}

// Without this line no row would run. As no name generator is given, gtest numbers the cases by
// position, so a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(ModelsAndKeys, ClickOnKey, ::testing::ValuesIn(kClicks));

// Stands apart from the table because ClickCase has no column for rewriteAfterPause. Being a TEST,
// it has no parameter and builds its own context.
TEST(ClickOnKey, GroupItemFromTheHoursWritesTheResolvedDemandAgainAfterThePause)
{
    // Filled by position, so these values depend on the member order of KeyContext, unlike the
    // named assignments in the table test. Key 3 is ITEM and mode 16 the ON hours.
    KeyContext context{Group, ST::QZ2E, 3, 16, 0, 0, B};
    EXPECT_TRUE(ClickStep(context).rewriteAfterPause);
    // View and model stay as they were; key 2 on 1003 is SHIFT from SET.R. The table has this same
    // click enter the demand, so entering it does not by itself call for a second write.
    context.key = 2;
    context.mode = 1003;
    EXPECT_FALSE(ClickStep(context).rewriteAfterPause);
}

// Mode 1003 has no label here although a QZ2E click that reaches it shows SEt.r, so that text has
// to come from somewhere other than this function.
TEST(DemandLabel, NamesTheThreeDemandValuesOnly)
{
    EXPECT_EQ(DemandLabel(1000).toStdString(), "PV          ");
    EXPECT_EQ(DemandLabel(1001).toStdString(), "EV          ");
    EXPECT_EQ(DemandLabel(1002).toStdString(), "SV          ");
    EXPECT_TRUE(DemandLabel(1003).isEmpty());
}

TEST(LongPressOfOneStation, StepsTheQuantityOfThePanel)
{
    // An empty result means that the long press leaves the screen alone. The panel number does not
    // decide by itself: panel 0 has no step for kind B, yet for kind D it takes 48 to 95.
    struct Case { int panel; int kind; int syst; int mode; std::optional<int> result; };
    const Case cases[] = {
        {1, B, 0, 19, 20},             // current of SYST 0: circuit 2
        {1, B, 1, 23, 21},             // the phases of SYST 1
        {6, B, 2, 34, 32},             // line voltages of SYST 2
        {5, B, 0, 15, 13},             // power kinds of circuit 1
        {2, B, 0, 36, 37},             // charge of circuit 2
        {4, B, 1, 43, 41},             // power factor of SYST 1
        {8, B, 0, 45, 94},             // the count's input state
        {0, D, 0, 48, 95},             // a pulse-input unit's input state
        {0, D, 0, 96, 49},
        {0, B, 0, 4, std::nullopt},    // energy has no long press
        {7, B, 0, 44, std::nullopt},   // nor the frequency
        {1, B, 0, 10, std::nullopt},   // a screen of another quantity stays
        {1, B, 4, 19, std::nullopt},   // as under an unknown wiring
    };
    // EXPECT lets the loop go on after a mismatch, and the streamed numbers tell which row failed,
    // since gtest's own message names just the expressions.
    for (const Case& c : cases)
        EXPECT_EQ(OneStationLongPressMode(c.panel, c.kind, c.syst, c.mode), c.result)
            << c.panel << " " << c.syst << " " << c.mode;
}

// Unlike the one-station function, this one takes no panel number and returns a plain int: a
// screen without a step comes back as it went in, as 36 does, not as an empty value.
TEST(LongPressOfGroup, StepsPowerCurrentVoltageAndCountOnly)
{
    EXPECT_EQ(GroupLongPressItemMode(B, 2, 27), 33);
    EXPECT_EQ(GroupLongPressItemMode(B, 0, 12), 13);
    // The way back of the count's toggle; the one-station table above has 45 to 94.
    EXPECT_EQ(GroupLongPressItemMode(B, 1, 94), 45);
    EXPECT_EQ(GroupLongPressItemMode(B, 0, 36), 36);   // charge stays
    EXPECT_EQ(GroupLongPressItemMode(C, 0, 46), 46);   // analog re-put
    EXPECT_EQ(GroupLongPressItemMode(D, 0, 49), 96);
    // Screen 45 is stepped for a power unit but not for a pulse unit, so the unit kind is looked
    // at as well as the mode.
    EXPECT_EQ(GroupLongPressItemMode(D, 0, 45), 45);
}

TEST(LongPressOfGroup, MovesASlotThroughTheUnitsAndStartsItOnItsScreen)
{
    EXPECT_EQ(NextSlotUnit(2), 3);
    // Units run from 0 to 7, and the one after the last is the first again.
    EXPECT_EQ(NextSlotUnit(7), 0);
    // For an analog or pulse unit the old screen, here 4, has no influence: the slot starts on 46
    // or 48.
    EXPECT_EQ(SlotStartMode(C, 0, 4), 46);
    EXPECT_EQ(SlotStartMode(D, 1, 4), 48);
    // Screen 21 is a current under SYST 1. The slot keeps the quantity but takes the number that
    // the new unit's wiring uses for it: 19 under SYST 0 and 24 under SYST 2.
    EXPECT_EQ(SlotStartMode(B, 0, 21), 19);
    EXPECT_EQ(SlotStartMode(B, 2, 21), 24);
    EXPECT_EQ(SlotStartMode(B, 0, 47), 4);
    // Coming from an analog or pulse screen, a power unit of SYST 1 or 2
    // starts on its energy.
    EXPECT_EQ(SlotStartMode(B, 1, 48), 1);
    EXPECT_EQ(SlotStartMode(B, 2, 46), 1);
    // An unknown wiring offers no screen to translate to, so the old mode is kept.
    EXPECT_EQ(SlotStartMode(B, 3, 21), 21);
}
