/*
 * Decodes hand-written read answers for a station of a chosen model and compares the value text
 * and the stored number with expected ones, then walks the item table and checks each row's flags
 * against lists written out here. The decoder takes the model from the application's station
 * table, so the type has to be recorded before an answer is decoded. The lists repeat the table on
 * purpose: a changed scope, project or writable flag fails until the list here agrees.
 */
#include "comm/SettingAnswerDecoder.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/SettingItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

// The item table that the frames, the decoder, the view and the project
// files share: scopes, holdings and the value texts of every model.

namespace {

using SI = SettingItem::Code;
using ST = StationType::Code;
// The answers built by Answer() carry this number as the digits 05, so the two change together.
constexpr int kStation = 5;

// One answer and what it must decode to. For example, D204 is the word 04D2, which is 1234: two
// decimals give 12.34. 39300000 is 3039 hex, or 12345, which is 1234.5 in tenths and 123.45 in
// hundredths. 4443 is the word 4344, whose low byte is 68 and high byte 67.
struct ReadCase {
    const char* what;
    int type;
    int unit;
    int item;
    const char* data;        // the answer's data, low byte first
    const char* text;        // the value text; nullptr: none
    double value;
};

// clang-format off
const ReadCase kReadCases[] = {
    {"JPY of a QZ9H has two decimals", ST::QZ9H, 0, SI::Rate_JPY, "D204", "12.34", 12.34},
    {"JPY of a QZ2E has two decimals", ST::QZ2E, 0, SI::Rate_JPY, "D204", "12.34", 12.34},
    {"JPY of a QZ6C has one decimal", ST::QZ6C, 0, SI::Rate_JPY, "7B00", "12.3", 12.3},
    {"a QZ6D counts energy in tenths", ST::QZ6D, 0, SI::Active_energy, "39300000", nullptr, 1234.5},
    {"other models in hundredths", ST::QZ3T, 0, SI::Active_energy, "39300000", nullptr, 123.45},
    {"double words are signed", ST::QZ5P, 2, SI::CH0_Max_scaling_limit, "FFFFFFFF", "-1", -1},
    {"words are not", ST::QZ6C, 0, SI::CT_Type, "FFFF", "65535", 65535},
    {"an odd unit's kind is the low byte", ST::QZ5P, 3, SI::Expansion_unit_type, "4443", "68", 68},
    {"an even unit's kind is the high byte", ST::QZ5P, 2, SI::Expansion_unit_type, "4443", "67", 67},
    {"VT ratio", ST::QZ3T, 0, SI::VT_Ratio, "2C01", "3.00", 3.0},
    {"prescale", ST::QZ2E, 0, SI::Pre_scale, "E8030000", "1.000", 1.0},
    {"alarm value", ST::QZ9H, 0, SI::Alarm_value, "50C30000", "500.00", 500.0},
    {"simple voltage", ST::QZ5P, 0, SI::Simple_voltage, "D0070000", "200.0", 200.0},
    {"demand target", ST::QZ3T, 0, SI::Demand_Targeted_value, "39300000", "123.45", 123.45},
    {"integer items print without a point", ST::QZ6C, 0, SI::Current_of_CT, "5802", "600", 600},
};
// clang-format on

std::unique_ptr<COrdovaApp> AppWith(int type)
{
    // The type goes into the record of unit 0 even for the cases that read unit 2 or 3.
    auto app = std::make_unique<COrdovaApp>();
    app->m_stationTable.Record(kStation, 0).type = type;
    return app;
}

std::string Answer(const char* data)
{
    return std::string("%05$RD") + data;
}

}  // namespace

TEST(SettingItemTable, ReadValuesBecomeTheValueTextsOfEachModel)
{
    for (const ReadCase& c : kReadCases) {
        const auto app = AppWith(c.type);
        const SettingReadOutcome outcome = DecodeSettingRead(*app, kStation, c.unit, c.item, Answer(c.data));
        EXPECT_FALSE(outcome.refused) << c.what;
        // Comparing optionals keeps "no value text" apart from an empty text; the energy items
        // expect the former.
        EXPECT_EQ(outcome.text, c.text ? std::optional<QString>(QString::fromLatin1(c.text)) : std::nullopt)
            << c.what;
        // The number is stored even when there is no text, in a slot chosen by the item code
        // alone.
        EXPECT_DOUBLE_EQ(app->m_readValue[static_cast<std::size_t>(c.item)], c.value) << c.what;
    }
}

TEST(SettingItemTable, TheClockIsKeptAsTextAndGivesNoValueText)
{
    const auto app = AppWith(ST::QZ2E);
    // The word 2315 in BCD: day 23 in the high byte, hour 15 in the low byte.
    const SettingReadOutcome outcome = DecodeSettingRead(*app, kStation, 0, SI::Calendar_DayHour, Answer("1523"));
    EXPECT_FALSE(outcome.text);
    // BCD digits become text unchanged: the byte 23 hex reads "23", not 35.
    EXPECT_EQ(app->m_calendarText[2], "23");
    EXPECT_EQ(app->m_calendarText[3], "15");
}

TEST(SettingItemTable, EveryCodeButTwentyFourHasARowWithItsScope)
{
    const std::vector<int> perUnit = {0, 1, 5, 6, 7, 25, 26, 27, 32, 36, 37, 38, 39, 40, 41, 42, 43,
                                      44, 45, 46, 47, 48, 49, 50, 51};
    for (int code = 0; code < SettingItem::kValueSlots; ++code) {
        const SettingItem::Info* row = SettingItem::Find(code);
        if (code == 24) {
            EXPECT_FALSE(row);
            continue;
        }
        // Stops the test here, because the row is dereferenced below.
        ASSERT_TRUE(row) << code;
        const bool unit = std::ranges::find(perUnit, code) != perUnit.end();
        EXPECT_EQ(SettingItem::IsPerUnit(code), unit) << code;
        const bool measured = code >= SettingItem::kFirstMeasuredValue && code <= SettingItem::kLastMeasuredValue;
        // Holds in both directions: a measured code needs this scope, and a code outside the range
        // must not have it.
        EXPECT_EQ(row->scope == SettingItem::Scope::RequestUnit, measured) << code;
        // The round trip also fails if two rows share a key, since a key can lead back to one code
        // only.
        EXPECT_EQ(SettingItem::FromKey(row->key), code);
    }
}

TEST(SettingItemTable, ProjectFilesKeepTheItemsThatAMeterLetsBeSet)
{
    // A new row must either be kept in project files or have its code added here. A listed code
    // that has no row goes unnoticed, as the loop visits rows.
    const std::vector<int> notKept = {19, 20, 21, 31, 36, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 100, 101};
    for (const SettingItem::Info& row : SettingItem::kItems)
        EXPECT_EQ(row.projectKey, std::ranges::find(notKept, row.code) == notKept.end()) << row.code;
}

TEST(SettingItemTable, OnlyTheInternalReadsAndTheUnitKindAreReadOnly)
{
    for (const SettingItem::Info& row : SettingItem::kItems) {
        const bool readOnly = row.code == SI::Expansion_unit_type || row.code == SI::Read_expansion_config
                              || row.code == SI::Read_model_code;
        EXPECT_EQ(row.writable, !readOnly) << row.code;
    }
}
