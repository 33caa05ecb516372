/*
 * Checks the exact text a front panel shows for a face, a screen mode and the station's data. Each
 * table row carries a small function that fills two fresh records, the station's and a unit's; the
 * parameterised test runs it, calls PanelValueText and compares the text and the unit. Three
 * outcomes must be kept apart: no result, where the panel keeps its text; an empty text, which a
 * failed station gives; and a text with its padding. Decimals are cut, not rounded, so 1234.567
 * reads 1234.56.
 */
#include "model/StationRecord.h"
#include "monitor/PanelValueText.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <ostream>

// The texts the front panels show, per face and screen.

namespace {

// The values are written out because they are the face numbers handed to PanelValueText, and the
// failed-station test counts through them from 0 to 6. A new face needs that loop's bound raised
// too.
enum Face { QZ6C = 0, QZ6D = 1, QZ9H = 2, QZ2E = 3, QZ3T = 4, QZ2ES = 5, QZ5P = 6 };

using Setup = void (*)(StationRecord& main, StationRecord& unit);

struct TextCase
{
    const char* name;
    // An int and not a Face, so that a row can pass 9, a number no face has.
    int face;
    int mode;
    // A plain function pointer, so the lambdas in the table must not capture anything. The first
    // argument is the station's record, the second the unit's.
    Setup setup;
    std::optional<const char*> text;  // nullopt: the panel keeps its text
    // A row that leaves this out asserts that no unit is reported. Only the QZ6C pulse count
    // expects one, where 2.9 in the record becomes 2: the fraction is dropped.
    std::optional<short> unit = std::nullopt;
};

// Makes gtest name the row in a failure message instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const TextCase& c)
{
    return out << c.name;
}

// 2024-03-05 14:07 local time, the time of the demand-log entries below.
std::int64_t LogTime()
{
    // The braces zero the fields not set below, among them the seconds; mktime would otherwise
    // read garbage from them.
    std::tm local{};
    // tm counts years from 1900 and months from 0, so 124 and 2 stand for March 2024.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 14;
    local.tm_min = 7;
    // A negative value lets mktime find out whether daylight saving applies on that day. A fixed 0
    // would move the hour by one in a zone where it does, and the expected 1407 would no longer
    // match.
    local.tm_isdst = -1;
    // Takes the fields as local time, so the expected texts hold in whatever zone the test runs,
    // provided the panel text is formatted in local time too.
    return static_cast<std::int64_t>(std::mktime(&local));
}

// Many values sit right at a limit or are chosen to tell cutting from rounding: 999999.999 must
// read 999999.99, where rounding would give a million. Charges are rate times energy, 24.5 x 100 =
// 2450, and the rate's slot depends on the face: QZ2E uses rate[0], QZ3T and QZ5P rate[4]. Counts
// are multiplied by their scale, which also sets the decimals: 3 x 0.125 gives 0.375 with three,
// 56 x 1.0 gives 56 with none.
const TextCase kCases[] = {
    // QZ6C
    {"QZ6C yen has no decimals", QZ6C, 1, [](StationRecord& m, StationRecord&) { m.rate[0] = 24.5; m.activeEnergy = 100.0; }, "2450"},
    {"QZ6C dollars have one decimal", QZ6C, 2, [](StationRecord& m, StationRecord&) { m.rate[1] = 0.15; m.activeEnergy = 100.0; }, "15.0"},
    {"QZ6C CO2 has one decimal", QZ6C, 6, [](StationRecord& m, StationRecord&) { m.rate[5] = 0.5; m.activeEnergy = 33.3; }, "16.6"},
    {"QZ6C energy has two decimals", QZ6C, 7, [](StationRecord& m, StationRecord&) { m.activeEnergy = 1234.567; }, "1234.56"},
    {"QZ6C current 2", QZ6C, 12, [](StationRecord& m, StationRecord&) { m.current = {1.0, 12.34, 0.0}; }, "12.3"},
    {"QZ6C hours off", QZ6C, 23, [](StationRecord& m, StationRecord&) { m.offTime = 77.77; }, "77.7"},
    {"QZ6C pulse count sets the unit first", QZ6C, 24,
     [](StationRecord& m, StationRecord&) { m.pulseCount = 1234; m.pulseScale = 0.01; m.pulseUnit = 2.9; }, "12.34", 2},
    {"QZ6C MWh screen has no value of its own", QZ6C, 9, [](StationRecord&, StationRecord&) {}, std::nullopt},
    // QZ6D
    {"QZ6D dollars have two decimals", QZ6D, 2, [](StationRecord& m, StationRecord&) { m.rate[1] = 0.15; m.activeEnergy = 100.01; }, "15.00"},
    {"QZ6D energy has one decimal", QZ6D, 4, [](StationRecord& m, StationRecord&) { m.activeEnergy = 99.99; }, "99.9"},
    {"QZ6D voltage", QZ6D, 6, [](StationRecord& m, StationRecord&) { m.voltage = {101.25, 0, 0}; }, "101.2"},
    // QZ9H
    {"QZ9H energy just below a million keeps two decimals", QZ9H, 1, [](StationRecord& m, StationRecord&) { m.activeEnergy = 999999.999; }, "999999.99"},
    {"QZ9H energy of a million has one decimal", QZ9H, 1, [](StationRecord& m, StationRecord&) { m.activeEnergy = 1000000.0; }, "1000000.0"},
    {"QZ9H current below 1000 has one decimal", QZ9H, 3, [](StationRecord& m, StationRecord&) { m.current = {999.96, 0, 0}; }, "999.9"},
    {"QZ9H current of 1000 has none", QZ9H, 3, [](StationRecord& m, StationRecord&) { m.current = {1000.0, 0, 0}; }, "1000"},
    {"QZ9H rate above ten million has no decimals", QZ9H, 7, [](StationRecord& m, StationRecord&) { m.rate[0] = 10; m.activeEnergy = 1500000; }, "15000000"},
    // QZ2E
    {"QZ2E reactive energy", QZ2E, 2, [](StationRecord& m, StationRecord&) { m.reactiveEnergy = 55.555; }, "55.55"},
    {"QZ2E apparent power", QZ2E, 6, [](StationRecord& m, StationRecord&) { m.apparentPower = 3.14159; }, "3.14"},
    {"QZ2E voltage 3", QZ2E, 12, [](StationRecord& m, StationRecord&) { m.voltage = {0, 0, 210.49}; }, "210.4"},
    {"QZ2E charge just below 99,999,999 shows its integer part", QZ2E, 13,
     [](StationRecord& m, StationRecord&) { m.rate[0] = 1; m.activeEnergy = 99999998.7; }, "99999998"},
    {"QZ2E charge of 99,999,999 shows dashes", QZ2E, 13,
     [](StationRecord& m, StationRecord&) { m.rate[0] = 1; m.activeEnergy = 99999999; }, "--------"},
    {"QZ2E leading power factor", QZ2E, 14, [](StationRecord& m, StationRecord&) { m.powerFactor = -0.871; }, "LEAD 0.87"},
    {"QZ2E power factor 0 lags", QZ2E, 14, [](StationRecord& m, StationRecord&) { m.powerFactor = 0; }, " LAG 0.00"},
    {"QZ2E power factor 1", QZ2E, 14, [](StationRecord& m, StationRecord&) { m.powerFactor = 1; }, " LAG 1.00"},
    {"QZ2E count with a scale of 0.010 has two decimals", QZ2E, 18,
     [](StationRecord& m, StationRecord&) { m.pulseCount = 1234; m.pulseScale = 0.010; }, "12.34"},
    {"QZ2E count with a scale of 1 has none", QZ2E, 18, [](StationRecord& m, StationRecord&) { m.pulseCount = 56; m.pulseScale = 1.0; }, "56"},
    {"QZ2E count with a scale of 0.125 has three", QZ2E, 18, [](StationRecord& m, StationRecord&) { m.pulseCount = 3; m.pulseScale = 0.125; }, "0.375"},
    {"QZ2E demand PV", QZ2E, 1000, [](StationRecord& m, StationRecord&) { m.demandPresent = 12.345; }, "12.34    "},
    {"QZ2E demand SET.R", QZ2E, 1003, [](StationRecord& m, StationRecord&) { m.demandSetR = 5.55; }, "5.5    "},
    {"QZ2E daily log time", QZ2E, 1004, [](StationRecord& m, StationRecord&) { m.dailyLogTime = LogTime(); }, "03051407 h  "},
    {"QZ2E monthly maximum day", QZ2E, 1005, [](StationRecord& m, StationRecord&) { m.monthlyMaxTime = LogTime(); }, "20240305 m  "},
    {"QZ2E daily log demand", QZ2E, 1006, [](StationRecord& m, StationRecord&) { m.dailyLogDemand = 7.5; }, "7.50 h  "},
    {"QZ2E monthly maximum time", QZ2E, 1008, [](StationRecord& m, StationRecord&) { m.monthlyMaxTime = LogTime(); }, "03051407 m  "},
    {"small QZ2E face shows the same", QZ2ES, 1007, [](StationRecord& m, StationRecord&) { m.monthlyMaxDemand = 1.234; }, "1.23 m  "},
    {"QZ2E setting screen keeps its text", QZ2E, 30, [](StationRecord&, StationRecord&) {}, std::nullopt},
    // QZ3T
    {"QZ3T line voltage RT shows voltage 2", QZ3T, 12, [](StationRecord& m, StationRecord&) { m.voltage = {1, 202.22, 3}; }, "202.2"},
    {"QZ3T charge just below 999,999 shows its integer part", QZ3T, 14,
     [](StationRecord& m, StationRecord&) { m.rate[4] = 1; m.activeEnergy = 999998.9; }, "999998"},
    {"QZ3T charge of 999,999 shows dashes", QZ3T, 14, [](StationRecord& m, StationRecord&) { m.rate[4] = 1; m.activeEnergy = 999999; }, "--------"},
    {"QZ3T CO2 of 10,000 has one decimal", QZ3T, 15, [](StationRecord& m, StationRecord&) { m.rate[5] = 1; m.activeEnergy = 10000; }, "10000.0"},
    {"QZ3T power factor keeps its sign", QZ3T, 16, [](StationRecord& m, StationRecord&) { m.powerFactor = -0.5; }, "-0.50"},
    {"QZ3T demand EV", QZ3T, 1001, [](StationRecord& m, StationRecord&) { m.demandExpected = 3.333; }, "  EV3.33"},
    {"QZ3T demand SET.R", QZ3T, 1003, [](StationRecord& m, StationRecord&) { m.demandSetR = 8.88; }, "SET.R8.8"},
    {"QZ3T daily log time", QZ3T, 1004, [](StationRecord& m, StationRecord&) { m.dailyLogTime = LogTime(); }, "030514h07m"},
    {"QZ3T monthly maximum day", QZ3T, 1005, [](StationRecord& m, StationRecord&) { m.monthlyMaxTime = LogTime(); }, "202403m05d"},
    {"QZ3T daily log demand", QZ3T, 1006, [](StationRecord& m, StationRecord&) { m.dailyLogDemand = 2.5; }, "D.LOG2.50"},
    {"QZ3T MWh screen keeps its text", QZ3T, 3, [](StationRecord&, StationRecord&) {}, std::nullopt},
    // QZ5P: the unit's own values, the station's rates and frequency
    {"QZ5P circuit 2 energy of the unit", QZ5P, 7, [](StationRecord& m, StationRecord& u) { m.activeEnergy2 = 1; u.activeEnergy2 = 42.424; }, "42.42"},
    {"QZ5P current has three decimals", QZ5P, 24, [](StationRecord&, StationRecord& u) { u.current = {1.23456, 0, 0}; }, "1.234"},
    {"QZ5P circuit 2 current is current 3", QZ5P, 20, [](StationRecord&, StationRecord& u) { u.current = {0, 0, 2.5}; }, "2.500"},
    {"QZ5P circuit 2 charge takes the station's rate", QZ5P, 37,
     [](StationRecord& m, StationRecord& u) { m.rate[4] = 2; u.rate[4] = 100; u.activeEnergy2 = 10; }, "20.00"},
    {"QZ5P frequency is the station's", QZ5P, 44, [](StationRecord& m, StationRecord& u) { m.frequency = 50.04; u.frequency = 60; }, "50.0"},
    {"QZ5P count is the station's", QZ5P, 45,
     [](StationRecord& m, StationRecord& u) { m.pulseCount = 10; m.pulseScale = 0.1; u.pulseCount = 99; }, "1.0"},
    {"QZ5P analog value over its divisor", QZ5P, 46,
     [](StationRecord&, StationRecord& u) { u.analogValue = {12345, 0}; u.analogDivisor = {100, 1}; }, "123.45"},
    {"QZ5P analog divisor 3 keeps the text", QZ5P, 47,
     [](StationRecord&, StationRecord& u) { u.analogValue = {0, 12345}; u.analogDivisor = {1, 3}; }, std::nullopt},
    {"QZ5P pulse input takes its decimals from the rounded scale", QZ5P, 49,
     [](StationRecord&, StationRecord& u) { u.channelCount = {0, 3}; u.channelScale = {1, 0.5}; }, "1.5"},
    {"QZ5P input state off", QZ5P, 95, [](StationRecord&, StationRecord& u) { u.channelInputState = {0, 1}; }, "oFF"},
    {"QZ5P input state on", QZ5P, 96, [](StationRecord&, StationRecord& u) { u.channelInputState = {0, 1}; }, "on"},
    {"QZ5P setting screen keeps its text", QZ5P, 60, [](StationRecord&, StationRecord&) {}, std::nullopt},
    {"QZ5P MWh screen keeps its text", QZ5P, 6, [](StationRecord&, StationRecord&) {}, std::nullopt},
    // A face the control does not have
    {"unknown face keeps its text", 9, 1, [](StationRecord&, StationRecord&) {}, std::nullopt},
};

// Has no state of its own; the records are made inside the test body, so no row sees what another
// has set.
class PanelTextOfScreen : public ::testing::TestWithParam<TextCase>
{
};

} // namespace

TEST_P(PanelTextOfScreen, ShowsTheQuantityOfTheScreenAsTheMeterDoes)
{
    const TextCase& c = GetParam();
    StationRecord main;
    StationRecord unit;
    // Both records are filled so that a QZ5P row can give them different values and show which one
    // is read: with a rate of 2 in the station and 100 in the unit, 10 of energy must give 20.00,
    // not 1000.00.
    c.setup(main, unit);
    // A QZ5P panel reads its unit's record; the others read the station's.
    const StationRecord& shown = c.face == QZ5P ? unit : main;
    // The station's record is passed in any case, since a QZ5P panel takes rates, frequency and
    // pulse count from it. For the other faces both arguments are the same record, and what a
    // setup puts in the unit is not seen.
    const std::optional<::PanelText> text = PanelValueText(c.face, c.mode, main, shown);
    if (!c.text) {
        // The streamed text is evaluated only if the check fails, that is, when there is a value,
        // so an empty optional is not dereferenced here.
        EXPECT_FALSE(text.has_value()) << text->value.toStdString();
        return;
    }
    // ASSERT, not EXPECT: it leaves the test before the lines below would dereference an empty
    // optional.
    ASSERT_TRUE(text.has_value());
    // Compares the whole string with its blanks, such as the leading one in " LAG 0.00" and the
    // trailing ones after a demand value.
    EXPECT_EQ(text->value.toStdString(), *c.text);
    EXPECT_EQ(text->unit, c.unit);
}

// Runs the test once per row; cases are numbered by their place in the table.
INSTANTIATE_TEST_SUITE_P(FacesAndScreens, PanelTextOfScreen, ::testing::ValuesIn(kCases));

// The error flag must win over face and screen. The result is present but empty, so the panel is
// blanked; no result at all would leave the last value standing as if it were current.
TEST(PanelTextOfFailedStation, IsEmptyOnEveryFaceAndScreen)
{
    StationRecord main;
    main.errorFlag = true;
    // Gives the energy screens something to show: if the flag were ignored, QZ6C on screen 7 would
    // read 12.00 and the test would fail.
    main.activeEnergy = 12;
    for (int face = 0; face <= 6; ++face) {
        for (int mode : {1, 7, 24, 46, 1004}) {
            // Passing the same record twice sets the flag for the station and the shown unit
            // alike, so this does not tell which of the two is consulted.
            const std::optional<::PanelText> text = PanelValueText(face, mode, main, main);
            // Ends the whole test at the first pair without a text, because the next line reads
            // through the optional; the streamed face and mode name that pair.
            ASSERT_TRUE(text.has_value()) << face << "/" << mode;
            EXPECT_TRUE(text->value.isEmpty()) << face << "/" << mode;
        }
    }
}

// 1e18 still fits a 64-bit integer, but 1e20, its value in hundredths, does not. Cutting to two
// decimals by way of such an integer would overflow, so this guards changes to how the digits are
// cut.
TEST(PanelTextOfHugeValue, IsALongerTextAndNoFailure)
{
    StationRecord main;
    main.activeEnergy = 1e18;
    const std::optional<::PanelText> text = PanelValueText(QZ6C, 7, main, main);
    ASSERT_TRUE(text.has_value());
    // A loose bound on purpose of the check: the text must outgrow eight characters and not be
    // shortened to them, while its exact digits are left open.
    EXPECT_GT(text->value.size(), 8);
}
