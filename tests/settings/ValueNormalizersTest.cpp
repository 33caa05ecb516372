/*
 * Passes typed texts to the normalizers of the setting edits and compares the text they hand back.
 * The item edits are covered by a table in which each row is one call, with its limits built by
 * ContextOf; the other edits are called directly. Two rules run through the checks: surplus
 * decimals are cut and not rounded, and a value out of range moves to the nearer limit when
 * clamping is asked for.
 */
#include "model/CodeSpaces.h"
#include "settings/SetTermFormState.h"
#include "settings/SettingScreens.h"
#include "settings/ValueNormalizers.h"

#include <gtest/gtest.h>

namespace {

namespace Face = PanelFace;

struct ItemCase {
    int id;
    int face;
    int stationType;
    int applyMode;
    const char* typed;
    const char* stored;
};

// The upper limit ct1Maximum is supplied here and not looked up by the normalizer: 950 for the
// QZ6D face, 4000 for the others. The rows that type 5000 into edit 1639 depend on it.
RangeContext ContextOf(const ItemCase& c)
{
    RangeContext context;
    context.face = c.face;
    context.stationType = c.stationType;
    context.applyMode = c.applyMode;
    context.ct1Maximum = c.face == Face::QZ6D ? 950 : 4000;
    return context;
}

constexpr int One = ApplyMode::OneStation;
constexpr int All = ApplyMode::AllStations;

}  // namespace

TEST(ValueNormalizers, TypedItemValuesAreClampedAndCutToTheItemsDecimals)
{
    // The same edit can have other limits on another model: 0.5 in edit 1643 stands on a QZ5P but
    // rises to 1.0 on a QZ3T. On a QZ6D edit 1639 takes 50 as it is, while 60 goes up to 100.
    // Blanks give an empty text, not the lower limit. A text that counts as 0 is still clamped
    // afterwards, so "inf" ends as 1.00 in edit 1641 and as 0 in 1652.
    const ItemCase cases[] = {
        {1641, Face::QZ3T, StationType::QZ3T, One, "5", "5.00"},
        {1641, Face::QZ3T, StationType::QZ3T, One, "0.5", "1.00"},
        {1641, Face::QZ3T, StationType::QZ3T, One, "123", "99.99"},
        {1641, Face::QZ3T, StationType::QZ3T, One, "  ", ""},
        {1643, Face::QZ5P, StationType::QZ5P, One, "0.5", "0.5"},
        {1643, Face::QZ3T, StationType::QZ3T, One, "0.5", "1.0"},
        {1645, Face::QZ3T, StationType::QZ3T, One, "12345.678", "9999.99"},
        {1645, Face::QZ2E, StationType::QZ2E, One, "12345.678", "12345.67"},
        {1651, Face::QZ2E, StationType::QZ2E, One, "123456789", "99999999"},
        {1651, Face::QZ6C, StationType::QZ6C, One, "1234567", "999999"},
        {1639, Face::QZ6D, StationType::QZ6D, One, "50", "50"},
        {1639, Face::QZ6D, StationType::QZ6D, One, "60", "100"},
        {1639, Face::QZ6D, StationType::QZ6D, One, "5000", "950"},
        {1639, Face::QZ6C, StationType::QZ6C, One, "5000", "4000"},
        {1639, Face::QZ6D, StationType::QZ6D, All, "5000", "950"},
        {1639, Face::QZ6D, StationType::QZ6D, All, "50", "50"},
        {1665, Face::QZ5P, StationType::QZ5P, One, "1.5", "1.00"},
        {1666, Face::QZ5P, StationType::QZ5P, One, "0", "1"},
        // No plain decimal number counts as 0, never as a huge value.
        {1641, Face::QZ3T, StationType::QZ3T, One, "inf", "1.00"},
        {1652, Face::QZ3T, StationType::QZ3T, One, "nan", "0"},
        {1652, Face::QZ3T, StationType::QZ3T, One, "0x10", "0"},
        {1657, Face::QZ3T, StationType::QZ3T, One, "1e9", "0"},
        {1645, Face::QZ2E, StationType::QZ2E, One, "1,5", "0.00"},
    };
    for (const ItemCase& c : cases)
        EXPECT_EQ(NormalizeItemValue(c.id, QString::fromLatin1(c.typed), true, ContextOf(c)), QString::fromLatin1(c.stored))
            << c.id << " face " << c.face << " '" << c.typed << "'";
}

// With the flag false a value out of range is dropped instead of moved to the limit. A value in
// range is still cut to its decimals, toward zero, so -12.7 gives -12.
TEST(ValueNormalizers, WithoutClampAValueOutOfRangeBecomesEmpty)
{
    EXPECT_EQ(NormalizeScalingValue(2222, QStringLiteral("1000000"), false), "");
    EXPECT_EQ(NormalizePrescaleValue(2274, QStringLiteral("0"), false), "");
    EXPECT_EQ(NormalizeScalingValue(2223, QStringLiteral("-12.7"), false), "-12");
}

TEST(ValueNormalizers, ChannelDemandAndRateValuesFollowTheirOwnRanges)
{
    EXPECT_EQ(NormalizeScalingValue(2224, QStringLiteral("-1000000"), true), "-999999");
    // Blanks stay an empty text even with clamping on.
    EXPECT_EQ(NormalizeScalingValue(2225, QStringLiteral("   "), true), "");
    EXPECT_EQ(NormalizePrescaleValue(2275, QStringLiteral("250"), true), "100.000");
    // Rounding would give 12.35; the third decimal is simply dropped.
    EXPECT_EQ(NormalizeDemandValue(2293, QStringLiteral("12.345")), "12.34");
    EXPECT_EQ(NormalizeDemandValue(2293, QStringLiteral("1000000")), "999999.99");
    EXPECT_EQ(NormalizeDemandValue(2294, QStringLiteral("150")), "100");
    EXPECT_EQ(NormalizeDemandValue(2294, QStringLiteral("-5")), "0");
    EXPECT_EQ(NormalizeDemandValue(2295, QStringLiteral("0")), "1");
    // The range here is 1 to 30, so 0 rises and 45 falls to a limit, while 7.9 is only cut to 7.
    EXPECT_EQ(NormalizeDemandValue(2295, QStringLiteral("45")), "30");
    EXPECT_EQ(NormalizeDemandValue(2295, QStringLiteral("7.9")), "7");
    // The face decides the number of decimals for this edit, one on a QZ6C and two on a QZ2E.
    EXPECT_EQ(NormalizeRateValue(1743, QStringLiteral("12.34"), true, Face::QZ6C), "12.3");
    EXPECT_EQ(NormalizeRateValue(1743, QStringLiteral("12.34"), true, Face::QZ2E), "12.34");
    EXPECT_EQ(NormalizeRateValue(1744, QStringLiteral("12"), true, Face::QZ6C), "9.999");
    EXPECT_EQ(NormalizeRateValue(2086, QStringLiteral("inf"), true, Face::QZ6C), "0.00");
}

TEST(ValueNormalizers, CalendarFieldsStayWithinTheirMonthAndDay)
{
    // The last two arguments are year and month. Year 24 is a leap year, so day 31 of February
    // becomes 29, and one year earlier it becomes 28.
    EXPECT_EQ(NormalizeCalendarField(2, QStringLiteral("31"), QStringLiteral("24"), QStringLiteral("02")), "29");
    EXPECT_EQ(NormalizeCalendarField(2, QStringLiteral("31"), QStringLiteral("23"), QStringLiteral("02")), "28");
    // Unlike the other edits, a calendar field does not stay empty. It is filled to two digits,
    // here with "00", and 7 becomes "07".
    EXPECT_EQ(NormalizeCalendarField(3, QString(), QStringLiteral("24"), QStringLiteral("02")), "00");
    EXPECT_EQ(NormalizeCalendarField(1, QStringLiteral("13"), QStringLiteral("24"), QStringLiteral("02")), "12");
    EXPECT_EQ(NormalizeCalendarField(4, QStringLiteral("7"), QStringLiteral("24"), QStringLiteral("02")), "07");
}
