/*
 * Builds a SetTermFormState by hand, passes it with a view index to ItemRequests, and compares the
 * returned requests as one line of text. The form's texts, checked radios, usable controls and
 * value table are the inputs, and the apply mode and the model decide which of them count. Many
 * tests change one form step by step, so an expectation depends on the assignments above it.
 */
#include "model/CodeSpaces.h"
#include "model/SettingItem.h"
#include "settings/ItemRequests.h"
#include "settings/SetTermFormState.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// What one view index of the terminal settings form asks of a meter.

namespace {

using SI = SettingItem::Code;
using ST = StationType::Code;
constexpr int kStation = 4;

// Renders a write as "W3/u0=1230" and a read as "R3/u0", joined by blanks in the order given. A
// comparison therefore also checks the order and number of requests, and an empty string means
// that nothing is asked of the meter.
std::string Describe(const std::vector<SettingRequest>& requests)
{
    std::string text;
    for (const SettingRequest& r : requests) {
        if (!text.empty())
            text += ' ';
        text += (r.read ? "R" : "W") + std::to_string(r.item) + "/u" + std::to_string(r.unit);
        if (!r.read)
            text += "=" + std::to_string(r.value);
    }
    return text;
}

// Sets the mode, model and default unit items and fills in no texts, radios or usable controls, so
// a test must add each one its index depends on.
SetTermFormState SettingForm(int model, int applyMode = ApplyMode::OneStation)
{
    SetTermFormState form;
    form.settingMode = true;
    form.applyMode = applyMode;
    form.formModel = model;
    form.unitItem = DefaultUnitItems();
    return form;
}

std::string Writes(const SetTermFormState& form, int index, int unit = 0)
{
    // The false asks for writes instead of reads. No model is passed, so the form's own formModel
    // applies.
    return Describe(ItemRequests(form, index, kStation, false, unit));
}

}  // namespace

TEST(ItemRequests, ValueTextsAreScaledByTheItemsDecimals)
{
    SetTermFormState form = SettingForm(ST::QZ3T);
    form.texts = {{1641, "12.3"}, {1642, "5"}, {1648, "0.25"}};
    // The view index is not always the item number: index 10 below goes out as item 14. Here 12.3
    // times 100 gives 1230.
    EXPECT_EQ(Writes(form, 3), "W3/u0=1230");   // VT, two decimals
    EXPECT_EQ(Writes(form, 4), "W4/u0=50");     // HM-A, one decimal
    EXPECT_EQ(Writes(form, 10), "W14/u0=250");  // PSCL, three decimals
}

TEST(ItemRequests, TextsThatAreNoPlainNumberOrBlankWriteNothingButReadsAlwaysGo)
{
    SetTermFormState form = SettingForm(ST::QZ2E);
    // A general number parser would accept "inf", "nan" and "1e2", so these guard against sending
    // such a value to a meter. The read below ignores the text altogether.
    for (const char* text : {"", "   ", "inf", "nan", "0x20", "1e2", "12,5"}) {
        form.texts = {{1641, text}};
        EXPECT_EQ(Writes(form, 3), "") << text;
        EXPECT_EQ(Describe(ItemRequests(form, 3, kStation, true, 0)), "R3/u0") << text;
    }
}

TEST(ItemRequests, OneStationTakesPerUnitItemsFromTheValueTableOfTheUnit)
{
    SetTermFormState form = SettingForm(ST::QZ5P);
    // The edits hold values that differ from the table of unit 3, so each result shows its source:
    // 150 and 0.1 (sent as 1) for one station, then 999 and 7.5 (sent as 75) for all stations.
    form.texts = {{1639, "999"}, {1643, "7.5"}};
    form.itemText.Set(3, SI::Current_of_CT, QStringLiteral("150"));
    form.itemText.Set(3, SI::Cutoff_current, QStringLiteral("0.1"));
    EXPECT_EQ(Writes(form, 1, 3), "W1/u3=150");
    EXPECT_EQ(Writes(form, 5, 3), "W5/u3=1");
    form.applyMode = ApplyMode::AllStations;
    EXPECT_EQ(Writes(form, 1, 3), "W1/u3=999");
    EXPECT_EQ(Writes(form, 5, 3), "W5/u3=75");
}

TEST(ItemRequests, VoltageRangeIsOneOnlyFor400)
{
    SetTermFormState form = SettingForm(ST::QZ3T);
    // Any text other than "400" gives 2, even "abc". The empty text is the one case here that
    // writes nothing.
    const std::pair<const char*, const char*> cases[] = {{"400", "W2/u0=1"}, {"200", "W2/u0=2"},
                                                         {"230", "W2/u0=2"}, {"abc", "W2/u0=2"}, {"", ""}};
    for (const auto& [text, expected] : cases) {
        form.texts = {{1640, text}};
        EXPECT_EQ(Writes(form, 2), expected) << text;
    }
}

TEST(ItemRequests, RatesGoForTheRatesTheModelHoldsFromTheRowsTheFormShowsAndABlankOneIsLeftOut)
{
    SetTermFormState form = SettingForm(ST::QZ6C);
    form.texts = {{1743, "12.34"}, {1744, ""}, {1745, "0.11"}, {1746, "1.5"}, {1747, "22"}, {1748, "0.25"}};
    form.usableControls = {1743, 1744, 1745, 1746, 1747, 1748};
    // The JPY rate has one decimal on this model, so 12.34 is cut to 123. The blank 1744 leaves a
    // gap in the item numbers between 8 and 10 and does not stop the rates after it.
    EXPECT_EQ(Writes(form, 9), "W8/u0=123 W10/u0=110 W11/u0=150 W12/u0=2200 W13/u0=250");
    form.usableControls.remove(1746);  // a greyed or hidden row
    // Text 1746 still holds "1.5". Losing its place in usableControls is enough to drop item 11.
    EXPECT_EQ(Writes(form, 9), "W8/u0=123 W10/u0=110 W12/u0=2200 W13/u0=250");
    // A QZ9H or QZ2E holds the JPY rate alone, with two decimals, whatever
    // the other rows hold.
    form.formModel = ST::QZ2E;
    EXPECT_EQ(Writes(form, 9), "W8/u0=1234");
    form.formModel = ST::QZ5P;
    EXPECT_EQ(Writes(form, 9), "W12/u0=2200 W13/u0=250");
    // A loaded project file holds every rate of its model.
    form.usableControls.clear();
    // With no usable controls the rates would be left out. The loaded project lifts that
    // condition, so the result equals the one before.
    form.projectLoaded = true;
    EXPECT_EQ(Writes(form, 9), "W12/u0=2200 W13/u0=250");

    // All stations or a group: each meter gets its own rates from the rows of its models.
    form = SettingForm(ST::QZ6C, ApplyMode::Group);
    // Row 1743 belongs to the one-station group and is filled to show that index 21 ignores it.
    form.texts = {{2080, "1.5"}, {2084, "3"}, {2085, "0.5"}, {2086, "12.34"}, {1743, "1"}};
    form.usableControls = {2080, 2081, 2082, 2083, 2084, 2085, 2086, 1743};
    // The lambda passes the meter's model as the last argument, while formModel stays QZ6C
    // throughout.
    const auto shared = [&form](int model) { return Describe(ItemRequests(form, 21, kStation, false, 0, model)); };
    // This model reads row 2086 with two decimals. The QZ6D below reads 2080 with one decimal, so
    // 1.5 becomes 15.
    EXPECT_EQ(shared(ST::QZ2E), "W8/u0=1234");
    EXPECT_EQ(shared(ST::QZ6D), "W8/u0=15");
    EXPECT_EQ(shared(ST::QZ3T), "W12/u0=300 W13/u0=500");
    EXPECT_EQ(shared(ST::QZ6C), "W8/u0=15 W12/u0=300 W13/u0=500");
    // The one-station rate group goes in one-station mode only.
    EXPECT_EQ(Writes(form, 9), "");
    EXPECT_EQ(Describe(ItemRequests(form, 9, kStation, true, 0)), "");
}

TEST(ItemRequests, TheCalendarGoesAsThreeBcdWordsOrNotAtAll)
{
    SetTermFormState form = SettingForm(ST::QZ2E);
    form.texts = {{1772, "24"}, {1773, "05"}, {1774, "07"}, {1775, "09"}, {1776, "30"}};
    // Each two-digit text fills one byte, digit by digit. "07" and "09" make 0x0709, which is
    // 1801, and "30" sits in the high byte above a zero byte.
    EXPECT_EQ(Writes(form, 15), "W19/u0=12288 W20/u0=1801 W21/u0=9221");  // 0x3000, 0x0709, 0x2405
    // One blank field holds back all three words, so a meter does not get a partly filled date.
    form.texts[1775] = "";
    EXPECT_EQ(Writes(form, 15), "");
    form.texts[1775] = "9";
    form.texts[1772] = "124";  // no two-digit field
    EXPECT_EQ(Writes(form, 15), "");
    EXPECT_EQ(Describe(ItemRequests(form, 15, kStation, true, 0)), "R19/u0 R20/u0 R21/u0");
}

TEST(ItemRequests, RadioItemsTakeTheCheckedChoice)
{
    SetTermFormState form = SettingForm(ST::QZ3T);
    form.texts = {{1658, " ON"}, {1663, "OFF"}, {1661, "1P3W"}};
    // The log period comes from this table entry as long as a period radio is checked.
    form.itemText.Store(0, SI::Log, QStringLiteral("3"));
    form.checked = {1698, 1701, 1705, 1717, 1707, 1694};
    EXPECT_EQ(Writes(form, 17), "W28/u0=0 W29/u0=1") << "a switch without a choice stays as it is";
    form.checked.insert(1703);
    EXPECT_EQ(Writes(form, 17), "W28/u0=0 W29/u0=1 W30/u0=1");
    EXPECT_EQ(Writes(form, 20), "W23/u0=1");
    EXPECT_EQ(Writes(form, 25), "W33/u0=0");
    EXPECT_EQ(Writes(form, 23), "W31/u0=1");
    EXPECT_EQ(Writes(form, 16), "W22/u0=3");
    // The table still holds "3", so the zero below comes from the missing radio alone.
    form.checked.clear();
    EXPECT_EQ(Writes(form, 16), "W22/u0=0");  // no period chosen
    form.texts[1658] = "";
    EXPECT_EQ(Writes(form, 20), "");
}

TEST(ItemRequests, MovingAverageOutsideOneStationSetsBothUnitsOfThePair)
{
    SetTermFormState form = SettingForm(ST::QZ5P, ApplyMode::AllStations);
    form.texts = {{1711, "4"}};
    form.checked = {1711};
    // The average 4 goes into both bytes: 4 * 256 + 4 = 1028.
    EXPECT_EQ(Writes(form, 24, 5), "W32/u5=1028");
    form.applyMode = ApplyMode::OneStation;
    form.itemText.Set(5, SI::Number_to_average, QStringLiteral("2052"));
    // For one station the table already holds the whole register, 0x0804, and it goes out
    // unchanged instead of being doubled up from a radio.
    EXPECT_EQ(Writes(form, 24, 5), "W32/u5=2052");
}

TEST(ItemRequests, ChannelChoicesOutsideOneStationAreWrittenAsTheRegisterHoldsThem)
{
    SetTermFormState form = SettingForm(ST::QZ5P, ApplyMode::Group);
    form.texts = {{2226, "3"}, {2228, "16"}};
    form.checked = {2305, 2258};                   // point 0.001, average 16
    EXPECT_EQ(Writes(form, 36, 2), "W44/u2=1000");  // the divisor, not the position
    EXPECT_EQ(Writes(form, 38, 2), "W46/u2=4");     // the position, not the caption
    form.applyMode = ApplyMode::OneStation;
    // In one-station mode the table values 100 and 2 win, although the radios for 1000 and 4 are
    // still checked.
    form.itemText.Set(2, SI::CH0_Point_position, QStringLiteral("100"));
    form.itemText.Set(2, SI::CH0_Number_to_average, QStringLiteral("2"));
    EXPECT_EQ(Writes(form, 36, 2), "W44/u2=100");
    EXPECT_EQ(Writes(form, 38, 2), "W46/u2=2");
}

TEST(ItemRequests, StandByCurrentBelowOneIsLeftOutExceptOnAQZ5P)
{
    SetTermFormState form = SettingForm(ST::QZ6C, ApplyMode::AllStations);
    form.texts = {{1656, "0.5"}};
    EXPECT_EQ(Writes(form, 18), "");
    // The same text now passes, scaled by one decimal: 0.5 becomes 5.
    form.formModel = ST::QZ5P;
    EXPECT_EQ(Writes(form, 18), "W26/u0=5");
}

TEST(ItemRequests, TheUnitKindAndTheInternalReadsAreOnlyRead)
{
    const SetTermFormState form = SettingForm(ST::QZ5P);
    // Writes asks for a write, yet a read comes back, so a caller cannot assume that the requests
    // have the direction it asked for.
    EXPECT_EQ(Writes(form, 29, 6), "R36/u6");
    EXPECT_EQ(Writes(form, SI::Read_expansion_config), "R100/u0");
    EXPECT_EQ(Writes(form, SI::Read_model_code), "R101/u0");
}

TEST(ItemRequests, ThePresetForAllStationsTakesTheEditOfTheMetersModel)
{
    SetTermFormState form = SettingForm(ST::QZ2E, ApplyMode::AllStations);
    // Both edits are filled with different numbers, so the value sent tells which edit was used.
    // The preset goes out unscaled.
    form.texts = {{1719, "123"}, {1720, "12345678"}};
    EXPECT_EQ(Writes(form, 22), "W17/u0=12345678");
    // The model argument overrides the form's QZ2E.
    EXPECT_EQ(Describe(ItemRequests(form, 22, kStation, false, 0, ST::QZ3T)), "W17/u0=123");
    form.formModel = ST::QZ3T;
    EXPECT_EQ(Writes(form, 22), "W17/u0=123");
}
