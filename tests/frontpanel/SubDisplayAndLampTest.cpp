/*
 * Tests the tables that turn a mode into sub-display glyphs and lamp masks. The sub-display
 * functions take one input of mode, text, value, online flag and unit, and return a code for each
 * cell; the lamp functions return a bit mask. Expected glyphs are written as short texts that the
 * glyphs helper translates with the same segment codes as the tables. A few raw codes are compared
 * first, so that an error shared by helper and tables does not go unnoticed. Both groups are also
 * checked offline and with modes they do not know.
 */
#include "controls/frontpanel/CLampStates.h"
#include "controls/frontpanel/CSegmentCodes.h"
#include "controls/frontpanel/CSubDisplayTexts.h"
#include "controls/frontpanel/VeltraEnums.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Glyphs as the sub-display tables write them: "_" dark, "." the point of
// the cell before, "!" and "@" the wide one and two.
std::vector<uint32_t> glyphs(const std::string& text, size_t count)
{
    std::vector<uint32_t> codes;
    for (const char c : text) {
        // A point adds a bit to the code before it and takes no cell, so "D.LOG" gives four codes.
        // A text must not begin with a point, because back() needs an element.
        if (c == '.')
            codes.back() |= CSegmentCodes::kSixteenPoint;
        else
            codes.push_back(c == '_' ? 0 : CSegmentCodes::SixteenSegmentGlyph(QChar(c)));
    }
    // Fills short texts with dark cells, and would cut longer ones to the display.
    codes.resize(count, 0);
    return codes;
}

using Texts = std::function<std::vector<uint32_t>(const CSubDisplayTexts::Input&)>;

// One row of the table test: the function to call, the parts of its input, and the expected glyphs
// in the notation of the helper.
struct SubCase
{
    const char* what;
    Texts texts;
    // Four cells for QZ6C and QZ3T, five for QZ5P.
    size_t cells;
    int mode;
    // The digits shown on the main display side of the input; some modes copy characters from it
    // into the sub-display.
    const char* text;
    const char* value;
    // Selects the unit glyphs in the pulse count mode; a number without an entry, such as 9,
    // leaves the cells dark.
    int unit;
    const char* expected;
};

const Texts qz6c = CSubDisplayTexts::QZ6C;
const Texts qz3t = CSubDisplayTexts::QZ3T;
const Texts qz5p = CSubDisplayTexts::QZ5P;

} // namespace

TEST(SubDisplayTexts, TablesGiveTheGlyphsOfEachMode)
{
    // The parser itself, against the glyph codes.
    EXPECT_EQ(qz6c({QZ6C_KWH, "000", "1", true, 0}), (std::vector<uint32_t>{0, 0x1B00, 0x28CC, 0x50C0}));
    // Written in raw codes, "O.SCMX" has five cells: the first is 0x00FF for the letter with
    // 0x10000 added for its point.
    EXPECT_EQ(qz5p({QZ5P_S_SCMX0, "000", "1", true, 0}),
              (std::vector<uint32_t>{0x100FF, 0x44BB, 0x00F3, 0x82CC, 0x1AA00}));

    // Energy changes from kWh to MWh at a value of 100000, while 99999.99 still shows kWh; power
    // stays in kW at any size tested. In "month by digits" the point of "12.34" takes a dark cell
    // of its own, giving "12_3".
    const SubCase cases[] = {
        {"kWh", qz6c, 4, QZ6C_KWH, "000", "99999.99", 0, "_kWh"},
        {"MWh", qz6c, 4, QZ6C_KWH, "000", "100000", 0, "_MWh"},
        {"upper digits", qz6c, 4, QZ6C_9WH, "123", "123456789", 0, "_123"},
        {"upper digits not digits", qz6c, 4, QZ6C_9WH, "1a", "", 0, "_1__"},
        {"yen", qz6c, 4, QZ6C_SJPY, "000", "", 0, "_JPY"},
        {"count unit", qz6c, 4, QZ6C_PLSCNT, "000", "", 0, "_CNT"},
        {"litre unit", qz6c, 4, QZ6C_PLSCNT, "000", "", 1, "___^"},
        {"kilolitre unit", qz6c, 4, QZ6C_PLSCNT, "000", "", 2, "__k^"},
        {"cubic metre unit", qz6c, 4, QZ6C_PLSCNT, "000", "", 3, "__m3"},
        {"unknown unit", qz6c, 4, QZ6C_PLSCNT, "000", "", 9, "____"},
        {"QZ6C unknown mode", qz6c, 4, 36, "000", "", 0, "____"},
        {"QZ6C kW stays kW", qz6c, 4, QZ6C_KW, "000", "200000", 0, "_kW_"},
        {"dash mark", qz3t, 4, QZ3T_DEMAND_PV, "-12.3    ", "", 0, "--PV"},
        {"no dash mark", qz3t, 4, QZ3T_DEMAND_EV, "12.3    ", "", 0, "__EV"},
        {"log by day", qz3t, 4, QZ3T_DEMAND_LOG, "D123    ", "", 0, "D.LOG"},
        {"log by digits", qz3t, 4, QZ3T_DEMAND_LOG, "1230    ", "", 0, "1230"},
        {"month by digits", qz3t, 4, QZ3T_DEMAND_MON, "12.34    ", "", 0, "12_3"},
        {"month time", qz3t, 4, QZ3T_DEMAND_MONTM, "0615    ", "", 0, "0615"},
        {"calendar month", qz3t, 4, QZ3T_S_CAL_Mon, "000", "", 0, "MON._"},
        {"set R", qz3t, 4, QZ3T_DEMAND_SETR, "000", "", 0, "SET.R"},
        {"demand base", qz3t, 4, QZ3T_DEMAND, "000", "", 0, "____"},
        {"QZ3T kW stays kW", qz3t, 4, QZ3T_KW, "000", "200000", 0, "_kW_"},
        {"QZ3T MWh", qz3t, 4, QZ3T_KWH, "000", "123456", 0, "_MWh"},
        {"QZ5P second circuit", qz5p, 5, QZ5P_KWH_2, "000", "100000", 0, "@._MWh"},
        {"QZ5P first circuit", qz5p, 5, QZ5P_KW_1, "000", "100000", 0, "!._kW_"},
        {"QZ5P channel zero", qz5p, 5, QZ5P_S_SCMN0, "000", "", 0, "O.SCMN"},
        {"QZ5P nine digits", qz5p, 5, QZ5P_9WH_1, "987", "", 0, "!._987"},
        {"QZ5P point in text", qz5p, 5, QZ5P_S_SVLT, "000", "", 0, "_S.VLT"},
        {"QZ5P unknown", qz5p, 5, 97, "000", "", 0, "_____"},
    };
    // The online flag is true for every row, since offline would darken them all.
    for (const SubCase& c : cases)
        EXPECT_EQ(c.texts({c.mode, QString::fromLatin1(c.text), QString::fromLatin1(c.value), true, c.unit}),
                  glyphs(c.expected, c.cells))
            << c.what;
}

TEST(SubDisplayTexts, OfflineEverySubDisplayIsDark)
{
    EXPECT_EQ(qz6c({QZ6C_KWH, "000", "5", false, 0}), std::vector<uint32_t>(4, 0));
    EXPECT_EQ(qz3t({QZ3T_S_CTT, "000", "5", false, 0}), std::vector<uint32_t>(4, 0));
    EXPECT_EQ(qz5p({QZ5P_KWH, "000", "5", false, 0}), std::vector<uint32_t>(5, 0));
    // A table text with more glyphs than the display has cells is cut to the cell count.
    EXPECT_EQ(CSubDisplayTexts::Cells("ABCDEFGH..", "", 4).size(), 4u);
}

TEST(LampStates, MasksFollowTheModes)
{
    // The flags differ between the functions. For QZ9H the flag decides whether the rate lamp is
    // lit, while kWh gives 1 even with false. QZ2E takes the online state first and then a flag
    // that decides whether the time-off mode lights its lamp.
    struct MaskCase { const char* what; uint64_t actual; uint64_t expected; };
    // Shifts to the second, third and fourth group of 16 bits in the 64-bit mask; 0x200 shifted by
    // 16 is bit 25.
    const uint64_t g1 = 16;
    const uint64_t g2 = 32;
    const uint64_t g3 = 48;
    // 0x3FF0 covers bits 4 to 13, and 0x3FC4 covers bit 2 with bits 6 to 13. The ull suffix is
    // needed wherever a shift passes bit 31, as an int would overflow.
    const MaskCase cases[] = {
        {"QZ6C kWh", CLampStates::QZ6C(QZ6C_KWH, true), 0},
        {"QZ6C OFF", CLampStates::QZ6C(QZ6C_OFF, true), 0x3FF0},
        {"QZ6C CT", CLampStates::QZ6C(QZ6C_CT, true), 0x3FC4},
        {"QZ6C CO2 setting", CLampStates::QZ6C(QZ6C_SCO2, true), 0x3FC4},
        {"QZ6C unit", CLampStates::QZ6C(QZ6C_UNIT, true), 0x3FC8},
        {"QZ6C offline", CLampStates::QZ6C(QZ6C_OFF, false), 0},
        {"QZ3T system", CLampStates::QZ3T(QZ3T_S_SYST, true), 0},
        {"QZ3T CT", CLampStates::QZ3T(QZ3T_S_CTT, true), 0x3FC4},
        {"QZ3T demand setting", CLampStates::QZ3T(QZ3T_S_DEM3, true), 0x3FC4},
        {"QZ3T frequency", CLampStates::QZ3T(QZ3T_S_Hz, true), 0x3FC8},
        {"QZ3T log", CLampStates::QZ3T(QZ3T_S_LOG, true), 0x3FF0},
        {"QZ6D none", CLampStates::QZ6D(QZ6D_NONE, true), 0},
        {"QZ6D kWh", CLampStates::QZ6D(QZ6D_KWH, true), 1u << 3},
        {"QZ6D rate", CLampStates::QZ6D(QZ6D_RATE, true), 1u << 11},
        {"QZ6D unknown", CLampStates::QZ6D(13, true), 0},
        {"QZ6D offline", CLampStates::QZ6D(QZ6D_KWH, false), 0},
        {"QZ9H kWh", CLampStates::QZ9H(QZ9H_KWH, false), 1},
        {"QZ9H current", CLampStates::QZ9H(QZ9H_L2A, false), 4},
        {"QZ9H rate lit", CLampStates::QZ9H(QZ9H_RATE, true), 8},
        {"QZ9H rate dark", CLampStates::QZ9H(QZ9H_RATE, false), 0},
        {"QZ9H setting", CLampStates::QZ9H(QZ9H_S_CTT, true), 0},
        {"QZ2E kWh", CLampStates::QZ2E(QZ2E_KWH, true, false), 0x200ull << g1},
        {"QZ2E time on", CLampStates::QZ2E(QZ2E_TIME_ON, true, false), 0x8ull << g3},
        {"QZ2E time off lit", CLampStates::QZ2E(QZ2E_TIME_OFF, true, true), 0x8ull << g3},
        {"QZ2E time off dark", CLampStates::QZ2E(QZ2E_TIME_OFF, true, false), 0},
        {"QZ2E demand log kW", CLampStates::QZ2E(QZ2E_DEMAND_LOGKW, true, false),
         (0x103ull << g1) | (0x7Full << g2)},
        {"QZ2E present value", CLampStates::QZ2E(QZ2E_DEMAND_PV, true, false),
         (0x100ull << g1) | (0x7Full << g2) | (0x8ull << g3)},
        {"QZ2E setting", CLampStates::QZ2E(QZ2E_S_CTT, true, true), 0},
        {"QZ2E offline", CLampStates::QZ2E(QZ2E_KWH, false, true), 0},
        {"small QZ2E kW", CLampStates::QZ2ES(QZ2E_KW, true, false), 0x8ull << g1},
        {"small QZ2E kVAh", CLampStates::QZ2ES(QZ2E_KVAH, true, false), 0x10ull << g3},
        {"QZ5P unit 3", CLampStates::QZ5P(3, true), 8},
        {"QZ5P unit 8", CLampStates::QZ5P(8, true), 0},
        {"QZ5P unit -1", CLampStates::QZ5P(-1, true), 0},
        {"QZ5P offline", CLampStates::QZ5P(0, false), 0},
    };
    // The QZ5P rows mark the limits: unit 3 gives 1 shifted by 3, which is 8, while -1 and 8 name
    // no lamp and give 0.
    for (const MaskCase& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}
