/*
 * Passes typed texts through the normalizers and compares the texts that come back. Where a clamp
 * flag is given, true moves an out-of-range number to the nearest limit and false empties the
 * text. Surplus decimals are cut, not rounded. Limits and decimals can depend on the item's id,
 * the panel face, the station type and the apply mode, which the general normalizer receives in a
 * context.
 */
#include "model/CodeSpaces.h"
#include "settings/SetTermFormState.h"
#include "settings/SettingNormalizers.h"
#include "settings/SettingScreens.h"

#include <gtest/gtest.h>

// The ranges and decimals of typed setting values.

namespace {

NormalizeContext OneStation(int type, int face)
{
    NormalizeContext context;
    context.face = face;
    context.stationType = type;
    return context;
}

}  // namespace

TEST(SettingNormalizers, GeneralValuesAreClampedOrEmptiedAndCutToTheirDecimals)
{
    using F = PanelFace::Code;
    // The cases below hold pointers to these contexts, so they are named objects that outlive the
    // table.
    const NormalizeContext qz3t = OneStation(StationType::QZ3T, F::QZ3T);
    const NormalizeContext qz2e = OneStation(StationType::QZ2E, F::QZ2E);
    const NormalizeContext qz5p = OneStation(StationType::QZ5P, F::QZ5P);
    struct Case {
        int id;
        const char* text;
        bool clamp;
        const NormalizeContext* context;
        const char* expected;
    };
    // The same text can end differently by model: 0.5 for item 1643 stays on a QZ5P but rises to
    // 1.0 on a QZ3T. 12345.678 for item 1645 is capped at 9999.99 on a QZ3T, while a QZ2E only
    // cuts it to 12345.67, where rounding would give 12345.68. Blank text stays empty even when
    // clamping.
    const Case cases[] = {
        {1641, "5", true, &qz3t, "5.00"},          {1641, "0.5", true, &qz3t, "1.00"},
        {1641, "123", true, &qz3t, "99.99"},       {1641, "123", false, &qz3t, ""},
        {1641, "  ", true, &qz3t, ""},             {1643, "0.5", true, &qz5p, "0.5"},
        {1643, "0.5", true, &qz3t, "1.0"},         {1645, "12345.678", true, &qz3t, "9999.99"},
        {1645, "12345.678", true, &qz2e, "12345.67"}, {1651, "123456789", true, &qz2e, "99999999"},
        {1651, "1234567", true, &qz3t, "999999"},  {1652, "abc", true, &qz3t, "0"},
        {1665, "1.5", false, &qz5p, ""},           {1666, "100", false, &qz5p, "100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeItemValue(c.id, QString::fromLatin1(c.text), c.clamp, *c.context), QString::fromLatin1(c.expected))
            << c.id << " " << c.text;
}

TEST(SettingNormalizers, TheCtCurrentFollowsTheApplyModeAndTheModel)
{
    using F = PanelFace::Code;
    const NormalizeContext qz6d = OneStation(StationType::QZ6D, F::QZ6D);
    EXPECT_EQ(NormalizeItemValue(1639, "50", true, qz6d), "50");
    // Not every number between the limits is accepted: 60 goes up to 100, although 50 is nearer.
    EXPECT_EQ(NormalizeItemValue(1639, "60", true, qz6d), "100");
    EXPECT_EQ(NormalizeItemValue(1639, "5000", true, qz6d), "950");
    EXPECT_EQ(NormalizeItemValue(1639, "5000", true, OneStation(StationType::QZ6C, F::QZ6C)), "4000");
    EXPECT_EQ(NormalizeItemValue(1639, "5000", true, OneStation(StationType::QZ5P, F::QZ5P)), "4000");
    // For all stations the context also carries a maximum, set here to 950.
    NormalizeContext all = qz6d;
    all.applyMode = ApplyMode::AllStations;
    all.ct1Maximum = 950;
    EXPECT_EQ(NormalizeItemValue(1639, "5000", true, all), "950");
}

TEST(SettingNormalizers, RatesScalingPrescalesAndDemandValues)
{
    EXPECT_EQ(NormalizeRateValue(1743, "12.34", true, PanelFace::QZ6C), "12.3");
    EXPECT_EQ(NormalizeRateValue(1743, "12.34", true, PanelFace::QZ2E), "12.34");
    EXPECT_EQ(NormalizeRateValue(1744, "12", false, PanelFace::QZ6C), "");
    EXPECT_EQ(NormalizeScalingValue(2223, "1000000", true), "999999");
    // The cut goes toward zero, so -12.7 gives -12 and not -13.
    EXPECT_EQ(NormalizeScalingValue(2224, "-12.7", true), "-12");
    // Zero is below the range and rises to the smallest prescale, 0.001.
    EXPECT_EQ(NormalizePrescaleValue(2274, "0", true), "0.001");
    EXPECT_EQ(NormalizePrescaleValue(2275, "150", false), "");
    EXPECT_EQ(NormalizePrescaleValue(2275, "0.0015", true), "0.001");
    EXPECT_EQ(NormalizeDemandValue(2293, "12.345"), "12.34");
    // Demand values take no clamp flag; a negative one becomes 0 instead of being emptied.
    EXPECT_EQ(NormalizeDemandValue(2294, "-5"), "0");
    EXPECT_EQ(NormalizeDemandValue(2295, "7.9"), "7");
}
