/*
 * Feeds a meter's answer to DescribeItemValue and checks the ItemDisplay it returns: radios to
 * clear and select, edit texts, screen modes and panel text. The Show helper plays the part of the
 * form, applying the texts and resolving the panel to one string. ItemDisplayState carries
 * averaging counts and the unit kind from one call to the next, so tests that depend on it pass
 * their own state.
 */
#include "model/SettingItem.h"
#include "settings/ItemValueDisplay.h"

#include <gtest/gtest.h>

#include <QHash>
#include <algorithm>

// How the form and the front panel show a value text that a meter answered.

namespace {

using SI = SettingItem::Code;
using Panel = ItemDisplay::Panel;
constexpr int F6C = PanelFace::QZ6C;
constexpr int F6D = PanelFace::QZ6D;
constexpr int F9H = PanelFace::QZ9H;
constexpr int F2E = PanelFace::QZ2E;
constexpr int F3T = PanelFace::QZ3T;
constexpr int F5P = PanelFace::QZ5P;

struct Shown {
    ItemDisplay display;
    QString panel;                 // Value at the end, "<unchanged>" when it keeps its text
    // Starts from the texts handed to Show and takes over those of the display, so an id in
    // neither reads as empty.
    QHash<int, QString> texts;     // the form's texts afterwards
};

// The display of one entry on a face, with the form's other texts as given.
Shown Show(int code, const char* entry, int face, ItemDisplayState& state, QHash<int, QString> form = {},
           int unit = 0, bool qz5p = false)
{
    ItemDisplayInput input;
    input.code = code;
    input.entry = QString::fromLatin1(entry);
    input.face = face;
    input.unit = unit;
    input.qz5p = qz5p;
    input.calendar = {QStringLiteral("24"), QStringLiteral("05"), QStringLiteral("07"), QStringLiteral("09"),
                      QStringLiteral("30")};
    // Holds a reference to the local form, so the input must not outlive this call.
    input.controlText = [&form](int id) { return form.value(id); };
    Shown shown;
    shown.display = DescribeItemValue(input, state);
    // Must come before the panel is resolved: a Mnemonic panel takes its value from an edit, and
    // would otherwise show the text from before this entry.
    for (const auto& [id, text] : shown.display.texts)
        form.insert(id, text);
    shown.texts = form;
    const Panel& p = shown.display.panel;
    shown.panel = p.kind == Panel::Kind::Text       ? p.text
                  : p.kind == Panel::Kind::Mnemonic ? MnemonicValue(face, p.mnemonic, form.value(p.edit))
                                                    : QStringLiteral("<unchanged>");
    // The marker "<unchanged>" stands for every panel kind other than Text and Mnemonic, which
    // keeps "leave the panel alone" apart from an empty panel text.
    return shown;
}

Shown Show(int code, const char* entry, int face)
{
    // A fresh state for each call, so nothing carries over between the checks that use this
    // overload.
    ItemDisplayState state;
    return Show(code, entry, face, state);
}

}  // namespace

TEST(ItemValueDisplay, ARatingSelectsItsRadioAndTheQZ9HAndQZ2EShowTheMnemonicFirst)
{
    const Shown qz2e = Show(SI::CT_Type, "250", F2E);
    EXPECT_EQ(qz2e.display.selected, 1671);
    // The list includes 1671, the radio to be selected, so the clearing has to happen before the
    // selection.
    EXPECT_EQ(qz2e.display.cleared, (std::vector<int>{1667, 1668, 1669, 1670, 1671, 1672, 1673}));
    EXPECT_EQ(qz2e.texts.value(1638), "250");
    EXPECT_EQ(qz2e.panel, "CT-T 250");
    EXPECT_EQ(Show(SI::CT_Type, "250", F3T).panel, "250");
    // The mnemonic is padded to four characters and the value follows: "VT" and two blanks, then
    // 12.34.
    EXPECT_EQ(Show(SI::VT_Ratio, "12.34", F9H).panel, "VT  12.34");

    // No such rating: every radio cleared, the edit and the value empty.
    const Shown none = Show(SI::CT_Type, "60", F2E);
    // Zero means that no radio is selected.
    EXPECT_EQ(none.display.selected, 0);
    EXPECT_EQ(none.texts.value(1638), "");
    EXPECT_EQ(none.panel, "CT-T    ");
    EXPECT_EQ(Show(SI::Unit_for_pulse_output, "", F6C).display.selected, 0);
}

TEST(ItemValueDisplay, EachItemPutsTheSettingsScreenOfEveryModelThatHasIt)
{
    EXPECT_EQ(Show(SI::Current_of_CT, "100", F3T).display.modes,
              (std::vector<FaceMode>{{F6C, 16}, {F6D, 7}, {F3T, 23}, {F5P, 52}}));
    // The list depends on the face: the QZ2E gets its own screen alone, and the QZ3T below gets a
    // list without the QZ2E.
    EXPECT_EQ(Show(SI::Pre_scale, "1.000", F2E).display.modes, (std::vector<FaceMode>{{F2E, 31}}));
    EXPECT_EQ(Show(SI::Pre_scale, "1.000", F3T).display.modes,
              (std::vector<FaceMode>{{F6C, 26}, {F3T, 36}, {F5P, 69}}));
    EXPECT_TRUE(Show(SI::Active_energy, "12", F3T).display.modes.empty());
}

TEST(ItemValueDisplay, RatesAFaceDoesNotShowChangeNothing)
{
    EXPECT_TRUE(Show(SI::Rate_DOLLAR, "0.123", F9H).display.skipped);
    EXPECT_TRUE(Show(SI::Rate_CO2, "0.5", F6D).display.skipped);
    const Shown yen = Show(SI::Rate_JPY, "12.34", F2E);
    EXPECT_EQ(yen.texts.value(1743), "12.34");
    EXPECT_EQ(yen.panel, "RATE12.34");
    EXPECT_EQ(Show(SI::Rate_JPY, "24.5", F6C).panel, "24.5");
}

TEST(ItemValueDisplay, TheMovingAverageRegisterHoldsThePairOfUnits)
{
    // All three calls share this state, so the last one can show that the count of 8 survives an
    // empty entry.
    ItemDisplayState state;
    // 2052 is 0x0804: unit 2 averages 8, unit 3 averages 4.
    const Shown unit3 = Show(SI::Number_to_average, "2052", F5P, state, {{1711, "4"}}, 3, true);
    EXPECT_EQ(state.avgCount[2], 8);
    EXPECT_EQ(state.avgCount[3], 4);
    EXPECT_EQ(unit3.display.selected, 1711);
    // The edit shows unit 3's own half of the register, not 2052.
    EXPECT_EQ(unit3.texts.value(1662), "4");
    const Shown unit2 = Show(SI::Number_to_average, "2052", F5P, state, {}, 2, true);
    // The same register value selects another radio for unit 2, because its count is the high
    // byte, 8.
    EXPECT_EQ(unit2.display.selected, 1712);
    // An empty entry leaves the counts and the radios alone.
    const Shown empty = Show(SI::Number_to_average, "", F5P, state, {}, 2, true);
    EXPECT_TRUE(empty.display.cleared.empty());
    EXPECT_EQ(state.avgCount[2], 8);
}

TEST(ItemValueDisplay, PulseOutputChoicesShowAsTheMeterShowsThem)
{
    struct Case {
        const char* entry;
        int face;
        int radio;
        const char* panel;
    };
    // clang-format off
    const Case cases[] = {
        {"10", F9H, 1677, "PL-P 0.01"}, {"10", F3T, 1677, "0.01"}, {"100000", F2E, 1681, "PL-P 100"},
        {"999", F2E, 1682, "PL-PAL-P"}, {"999", F5P, 1682, "AL-P"}, {"999", F6C, 1682, "999"},
        {"777", F3T, 1683, "AL-C"}, {"333", F9H, 1684, "PL-PAL-S"}, {"555", F5P, 1685, "Cnt"},
        {"555", F2E, 1685, "PL-P Cnt"},
        {"111", F2E, 2314, "PL-P DEM"}, {"111", F3T, 2314, "DEM"},
        {"222", F3T, 2314, "DEM"}, {"222", F2E, 2314, "PL-P DEM"},
        // Six places cannot hold "PL-P DEM": the demand alone, as the QZ3T shows it.
        {"222", F5P, 2314, "DEM"}, {"222", F6C, 2314, "DEM"},
        {"42", F2E, 0, "<unchanged>"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Numeric choices show the entry divided by 1000: 10 gives 0.01 and 100000 gives 100. Both
        // 111 and 222 share radio 2314, and 42 matches no choice, so it selects nothing and leaves
        // the panel alone.
        const Shown shown = Show(SI::Unit_for_pulse_output, c.entry, c.face);
        EXPECT_EQ(shown.display.selected, c.radio) << c.entry << " face " << c.face;
        EXPECT_EQ(shown.panel, c.panel) << c.entry << " face " << c.face;
        // Two controls mirror the pulse choice and must agree, also for the unknown entry.
        EXPECT_EQ(shown.texts.value(1383), shown.texts.value(1644)) << c.entry;
    }
}

TEST(ItemValueDisplay, TheClockFillsItsEditsFromTheLastCalendarReads)
{
    ItemDisplayState state;
    // The entry is empty on purpose: 07 and 09 can come only from the calendar that Show puts into
    // the input.
    const Shown day = Show(SI::Calendar_DayHour, "", F2E, state, {{1773, "05"}});
    EXPECT_EQ(day.texts.value(1774), "07");
    EXPECT_EQ(day.texts.value(1775), "09");
    EXPECT_EQ(day.texts.value(1653), "0507");
    EXPECT_EQ(day.panel, " CAL0507");
}

TEST(ItemValueDisplay, ChoicesThatTheFormTakesAsAClickAreMarkedSo)
{
    ItemDisplayState state;
    const Shown log = Show(SI::Log, "10", F5P, state, {}, 0, true);
    EXPECT_EQ(log.display.selected, 1694);
    EXPECT_TRUE(log.display.selectedIsClick);
    // Entries 10 and 3 select the same radio, so the radio alone does not tell the period.
    EXPECT_EQ(Show(SI::Log, "3", F3T).display.selected, 1694);
    EXPECT_TRUE(Show(SI::File_Difference_value, "1", F3T).display.selectedIsClick);
    EXPECT_EQ(Show(SI::File_Difference_value, "1", F3T).display.selected, 1701);
    EXPECT_TRUE(Show(SI::CH1_Input_range, "2", F5P).display.selectedIsClick);
}

TEST(ItemValueDisplay, TheUnitKindColoursItsLabelAndMeasuredValuesShowNothing)
{
    ItemDisplayState state;
    // The answer is a character code in decimal: 67 is 'C'.
    const Shown kind = Show(SI::Expansion_unit_type, "67", F5P, state);
    EXPECT_EQ(state.unitKind, 'C');
    EXPECT_TRUE(kind.display.repaintUnitKinds);
    // A measured value has no edit on the form, so no text is set and the panel keeps what it
    // shows.
    const Shown energy = Show(SI::Active_energy, "12.5", F3T);
    EXPECT_TRUE(energy.display.texts.empty());
    EXPECT_EQ(energy.panel, "<unchanged>");
}

TEST(ItemValueDisplay, TheStandByCurrentKeepsItsDecimalOnEveryFace)
{
    // The edit must hold 12.5 as answered, on the QZ3T as on the QZ5P, without being cut to a
    // whole number.
    EXPECT_EQ(Show(SI::Stand_by_current, "12.5", F3T).texts.value(1656), "12.5");
    EXPECT_EQ(Show(SI::Stand_by_current, "12.5", F5P).texts.value(1656), "12.5");
}
