/*
 * Calls the value-entry functions directly, with plain texts and model codes and without a view or
 * meter. They cover the life of an edit in turn: focus picks screens and a banner, typing gives a
 * preview, leaving gives the text that is kept, and a value read is turned into a description of
 * where it goes. Digits too many are cut off, not rounded.
 */
#include "model/CodeSpaces.h"
#include "model/SettingItem.h"
#include "settings/ValueEntry.h"

#include <gtest/gtest.h>

// The value edits of the measured-value reset view: preview, kept text,
// screens and the display of read values.

namespace {

using F = PanelFace::Code;
using ST = StationType::Code;
using SI = SettingItem::Code;
namespace VE = ValueEntry;

}  // namespace

TEST(ValueEntry, TypingPreviewsTheNumberAsTheMeterShowsIt)
{
    // The preview has room for eight digits, so 1234567.89 loses its second decimal while
    // 999999.99 still fits. The kept text has its own limits and leaves 1234567.89 whole.
    EXPECT_EQ(VE::TypingPreview(1804, "1234567.89", F::QZ2E), "1234567.8");
    EXPECT_EQ(VE::TypingPreview(1804, "999999.999", F::QZ2E), "999999.99");
    EXPECT_EQ(VE::TypingPreview(1804, "12.345", F::QZ6D), "12.3");
    // No value at all means that this edit has no preview, which differs from an empty text.
    EXPECT_EQ(VE::TypingPreview(1805, "12", F::QZ6C), std::nullopt);
    // These previews are filled with spaces on the left to eight characters; 123456.7 fills them
    // exactly.
    EXPECT_EQ(VE::TypingPreview(1808, "12.34", F::QZ2E), "    12.3");
    EXPECT_EQ(VE::TypingPreview(1808, "123456.7", F::QZ2E), "123456.7");
    EXPECT_EQ(VE::TypingPreview(1810, "12.7", F::QZ3T), "12");
    EXPECT_EQ(VE::TypingPreview(2298, "abc", F::QZ5P), "0");
}

TEST(ValueEntry, LeavingAnEditKeepsTheValueInRangeWithItsDecimals)
{
    struct Case {
        int edit;
        const char* text;
        int type;
        const char* kept;
    };
    // The limit depends on edit and station type: 123456 becomes 99999.9 on a QZ6D, and 1234567 in
    // the count edit becomes 999999 on a QZ3T. An empty text stays empty instead of turning into
    // 0. Edits 1811 and 1812 are handed back as they are, even "abc" or "-1".
    const Case cases[] = {
        {1804, "-5", ST::QZ6C, "0.00"},
        {1804, "12345678901", ST::QZ6C, "9999999.99"},
        {1804, "999999.999", ST::QZ2E, "999999.99"},
        {1804, "1234567.891", ST::QZ2E, "1234567.89"},
        {1804, "123456", ST::QZ6D, "99999.9"},
        {1807, "12.5", ST::QZ6D, "12.5"},
        {1810, "12.7", ST::QZ6C, "12"},
        {1810, "", ST::QZ6C, ""},
        {1810, "123456789", ST::QZ2E, "99999999"},
        {1810, "1234567", ST::QZ3T, "999999"},
        {1808, "100000", ST::QZ6C, "99999.9"},
        {1811, "abc", ST::QZ6C, "abc"},
        {1812, "-1", ST::QZ2E, "-1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VE::LeaveText(c.edit, QString::fromLatin1(c.text), c.type), QString::fromLatin1(c.kept))
            << c.edit << " " << c.text;
}

TEST(ValueEntry, FocusPutsTheCountersScreensAndTheQZ2EHourBanner)
{
    // Only the last screen is compared, the one left standing. A change of the third argument from
    // 0 to 2 moves it from mode 4 to mode 1.
    const std::vector<FaceMode> single = VE::FocusScreens(1804, F::QZ5P, 0);
    EXPECT_EQ(single.back(), (FaceMode{F::QZ5P, 4}));
    EXPECT_EQ(VE::FocusScreens(1804, F::QZ5P, 2).back(), (FaceMode{F::QZ5P, 1}));
    EXPECT_EQ(VE::FocusScreens(1804, F::QZ6C, 0).size(), 5u);
    EXPECT_EQ(VE::FocusScreens(1810, F::QZ6C, 0).back(), (FaceMode{F::QZ5P, 45}));
    // The banner is filled up to eight characters, so the trailing spaces belong to the expected
    // text.
    EXPECT_EQ(VE::FocusBanner(1808, F::QZ2E), "ON-H    ");
    EXPECT_EQ(VE::FocusBanner(1809, F::QZ2E), "OFFH    ");
    EXPECT_EQ(VE::FocusBanner(1808, F::QZ3T), "");
}

TEST(ValueEntry, ReadValuesGoToTheirEditAndThePanel)
{
    VE::ReadBack shown = VE::DescribeReadBack(SI::Active_energy, 1234.5, F::QZ6C, 0);
    EXPECT_EQ(shown.edit, 1804);
    EXPECT_EQ(shown.text, "1234.50");
    EXPECT_EQ(shown.panelEdit, 1804);
    EXPECT_EQ(VE::DescribeReadBack(SI::Active_energy, 1234.5, F::QZ6D, 0).text, "1234.5");

    // A value with no edit of its own leaves edit at 0 and still has a screen to put on the panel.
    shown = VE::DescribeReadBack(SI::Active_energy_2, 5, F::QZ6C, 0);
    EXPECT_TRUE(shown.stop);
    EXPECT_EQ(shown.edit, 0);
    EXPECT_EQ(shown.modes, (std::vector<FaceMode>{{F::QZ5P, 7}}));

    // The edit and the panel are decided separately: this value fills edit 1805 but leaves the
    // panel's edit at 0.
    shown = VE::DescribeReadBack(SI::Reactive_energy, 7, F::QZ6C, 0);
    EXPECT_EQ(shown.edit, 1805);
    EXPECT_EQ(shown.panelEdit, 0);
    EXPECT_EQ(VE::DescribeReadBack(SI::CH1_Pulse_count, 42, F::QZ5P, 0).panelEdit, 2298);
    EXPECT_EQ(VE::DescribeReadBack(SI::Phase_wire_system, 2, F::QZ5P, 0).wiring, 2);
    EXPECT_EQ(VE::DescribeReadBack(SI::VT_Ratio, 2, F::QZ5P, 0).edit, 0);
}
