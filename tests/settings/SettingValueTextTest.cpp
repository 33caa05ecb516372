#include "settings/SettingValueText.h"

#include <gtest/gtest.h>

// Value texts become the integers the meters hold exactly, in the C locale.

namespace {

struct ScaleCase {
    const char* text;
    int decimals;
    std::optional<std::int32_t> held;
    bool plain = true;  // a plain decimal number, whether it fits or not
};

// clang-format off
const ScaleCase kScaleCases[] = {
    {"12.34", 2, 1234},
    {"12.3", 2, 1230},          // fewer decimals than the item: not ten times too small
    {"12", 2, 1200},
    {"12.345", 2, 1234},        // further digits are cut, not rounded
    {" 0.005 ", 3, 5},
    {"-999999", 0, -999999},
    {"+5", 1, 50},
    {".5", 1, 5},
    {"5.", 1, 50},
    {"0.1", 1, 1},              // no floating point error: 0.1 × 10 is 1
    {"2147483647", 0, 2147483647},
    {"2147483648", 0, std::nullopt},
    {"99999999", 2, std::nullopt},
    {"inf", 2, std::nullopt, false},
    {"nan", 0, std::nullopt, false},
    {"0x10", 0, std::nullopt, false},
    {"1e3", 0, std::nullopt, false},
    {"12,5", 1, std::nullopt, false},  // no locale's decimal comma
    {"1.2.3", 1, std::nullopt, false},
    {"", 0, std::nullopt, false},
    {"-", 0, std::nullopt, false},
    {".", 0, std::nullopt, false},
    {"12a", 0, std::nullopt, false},
};
// clang-format on

}  // namespace

TEST(SettingValueText, PlainDecimalTextsScaleExactlyAndOthersAreNoNumber)
{
    for (const ScaleCase& c : kScaleCases) {
        EXPECT_EQ(ScaledValue(QString::fromLatin1(c.text), c.decimals), c.held) << c.text;
        EXPECT_EQ(IsPlainDecimal(QString::fromLatin1(c.text)), c.plain) << c.text;
    }
}

TEST(SettingValueText, ComparableValuesComeOnlyFromPlainDecimals)
{
    EXPECT_EQ(PlainDecimalValue(QStringLiteral(" 0.5")), 0.5);
    EXPECT_EQ(PlainDecimalValue(QStringLiteral("-12.25")), -12.25);
    EXPECT_FALSE(PlainDecimalValue(QStringLiteral("inf")));
    EXPECT_FALSE(PlainDecimalValue(QStringLiteral("1e-3")));
}
