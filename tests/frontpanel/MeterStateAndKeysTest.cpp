/*
 * Tests how the meter state resolves modes and steps its indexes, and which keys react. A caller
 * stores a requested mode; a base mode is replaced by the variant that the matching index selects,
 * and the result is both kept and returned. The shift steps change those indexes according to the
 * mode currently stored, so the two halves work through the same fields. The key rules are
 * separate functions that take coordinates, or the state with its enable mask.
 */
#include "controls/frontpanel/CKeyRules.h"
#include "controls/frontpanel/CMeterState.h"
#include "controls/frontpanel/VeltraEnums.h"

#include <gtest/gtest.h>

TEST(MeterState, BaseModesTurnIntoThePhaseOrKindLastChosen)
{
    CMeterState s;
    s.CurrentIndexQZ3T = 2;
    EXPECT_EQ(s.StoreQZ3TMode(QZ3T_RA), QZ3T_TA);
    EXPECT_EQ(s.QZ3TMode, QZ3T_TA);
    // One voltage index serves both voltage groups of this face: with 1, RSV becomes RTV and RV
    // becomes SV.
    s.VoltageIndexQZ3T = 1;
    EXPECT_EQ(s.StoreQZ3TMode(QZ3T_RSV), QZ3T_RTV);
    EXPECT_EQ(s.StoreQZ3TMode(QZ3T_RV), QZ3T_SV);
    // A mode that is already a variant is stored as it is, whatever the index says.
    EXPECT_EQ(s.StoreQZ3TMode(QZ3T_SV), QZ3T_SV);
    s.OnOffToggleQZ3T = 1;
    EXPECT_EQ(s.StoreQZ3TMode(QZ3T_ONH), QZ3T_OFFH);

    s.PowerIndexQZ2E = 1;
    EXPECT_EQ(s.StoreQZ2EMode(QZ2E_KW), QZ2E_KVAR);
    s.EnergyIndexQZ2E = 2;
    EXPECT_EQ(s.StoreQZ2EMode(QZ2E_KWH), QZ2E_KVAH);
    s.TimeToggleQZ2E = 1;
    EXPECT_EQ(s.StoreQZ2EMode(QZ2E_TIME_ON), QZ2E_TIME_OFF);
    EXPECT_EQ(s.StoreQZ2EMode(QZ2E_COS), QZ2E_COS);

    s.CurrentIndexQZ9H = 1;
    EXPECT_EQ(s.StoreQZ9HMode(QZ9H_L1A), QZ9H_L2A);
    // Current and voltage have separate indexes, so the current index of 1 leaves the voltage mode
    // alone.
    EXPECT_EQ(s.StoreQZ9HMode(QZ9H_L1V), QZ9H_L1V);
}

TEST(MeterState, DemandBaseModeReturnsToTheDemandScreenLastLeft)
{
    CMeterState s;
    EXPECT_EQ(s.StoreQZ2EMode(QZ2E_DEMAND), QZ2E_DEMAND_PV); // none left yet
    s.StoreQZ2EMode(QZ2E_DEMAND_EV);
    // Another mode is stored in between, so that the demand request has a screen to return to.
    s.StoreQZ2EMode(QZ2E_KWH);
    EXPECT_EQ(s.StoreQZ2EMode(QZ2E_DEMAND), QZ2E_DEMAND_EV);
    // Screens beyond the first three are not remembered.
    s.StoreQZ2EMode(QZ2E_DEMAND_LOG);
    s.StoreQZ2EMode(QZ2E_KWH);
    EXPECT_EQ(s.StoreQZ2EMode(QZ2E_DEMAND), QZ2E_DEMAND_EV);

    s.StoreQZ3TMode(QZ3T_DEMAND_SV);
    s.StoreQZ3TMode(QZ3T_KW);
    EXPECT_EQ(s.StoreQZ3TMode(QZ3T_DEMAND), QZ3T_DEMAND_SV);
}

TEST(MeterState, ShiftStepsTheSubIndexOfTheStoredMode)
{
    CMeterState s;
    s.QZ3TMode = QZ3T_RA;
    // Three phases, so the index wraps from 2 back to 0.
    for (const int expected : {1, 2, 0}) {
        s.StepShiftQZ3T();
        EXPECT_EQ(s.CurrentIndexQZ3T, expected);
    }
    // A setting mode has no sub-index, and the step must leave the current index where it was.
    s.QZ3TMode = QZ3T_S_CTT;
    s.StepShiftQZ3T();
    EXPECT_EQ(s.CurrentIndexQZ3T, 0);

    // Eight digits leave nothing to shift to, so the half stays at 0. With ten digits each step
    // switches between the halves.
    s.QZ2EMode = QZ2E_COUNT;
    s.Value = QStringLiteral("12345678");
    s.StepShiftQZ2E();
    EXPECT_EQ(s.CountHalfQZ2E, 0);
    s.Value = QStringLiteral("1234567890");
    for (const int expected : {1, 0, 1}) {
        s.StepShiftQZ2E();
        EXPECT_EQ(s.CountHalfQZ2E, expected);
    }
    s.Value = QStringLiteral("1234567.8"); // eight digits without the point
    s.StepShiftQZ2E();
    EXPECT_EQ(s.CountHalfQZ2E, 0);

    // The step works on the index, not on the mode: although the stored mode is a variant already,
    // the index goes from its own 0 to 1.
    s.QZ2EMode = QZ2E_L2V;
    s.StepShiftQZ2E();
    EXPECT_EQ(s.VoltageIndexQZ2E, 1);
    s.QZ2EMode = QZ2E_TIME_OFF;
    s.StepShiftQZ2E();
    EXPECT_EQ(s.TimeToggleQZ2E, 1);

    // This voltage index has two positions, so two steps lead back to 0.
    s.QZ9HMode = QZ9H_L2V;
    s.StepShiftQZ9H();
    s.StepShiftQZ9H();
    EXPECT_EQ(s.VoltageIndexQZ9H, 0);
    s.QZ9HMode = QZ9H_L1A;
    s.StepShiftQZ9H();
    EXPECT_EQ(s.CurrentIndexQZ9H, 1);
}

TEST(KeyRules, HitCircleHasARadiusOfTwelvePixels)
{
    // Centre of a key at (85, 141) is (89, 149).
    EXPECT_TRUE(CKeyRules::HitTestKey(89 + 12, 149, 85, 141));
    // A distance of exactly 12 still hits, 13 misses.
    EXPECT_FALSE(CKeyRules::HitTestKey(89 + 13, 149, 85, 141));
    EXPECT_TRUE(CKeyRules::HitTestKey(89 - 8, 149 + 8, 85, 141)); // 11.3 away
    // 9 across and 9 down is about 12.7 away, just outside the circle.
    EXPECT_FALSE(CKeyRules::HitTestKey(89 - 9, 149 + 9, 85, 141));
}

TEST(KeyRules, OnlyKeysOfTheEnableMaskReact)
{
    CMeterState s;
    // 4 has bit 2 alone set, which admits the shift key and no item key.
    s.ButtonEnabled = 4;
    EXPECT_TRUE(CKeyRules::IsReactive(s, QZ2E, ButtonType2E::btnSHIFT));
    EXPECT_FALSE(CKeyRules::IsReactive(s, QZ2E, ButtonType2E::btnITEM));
    // With -1 every mask bit is set, so the refusals below come from the face and the key number,
    // not from the mask.
    s.ButtonEnabled = -1;
    EXPECT_TRUE(CKeyRules::IsReactive(s, QZ2E, ButtonType2E::btnRIGHT));
    EXPECT_FALSE(CKeyRules::IsReactive(s, QZ2E, 8));
    EXPECT_FALSE(CKeyRules::IsReactive(s, QZ9H, ButtonType9H::btnMODE));
    EXPECT_FALSE(CKeyRules::IsReactive(s, QZ9H, ButtonType9H::btnSET));
    EXPECT_TRUE(CKeyRules::IsReactive(s, QZ9H, ButtonType9H::btnSHIFT));
    EXPECT_FALSE(CKeyRules::IsReactive(s, 7, 0));
}
