/*
 * Applies mode writes and SHIFT steps to the stored state of a control. The two work together
 * through the index fields: a SHIFT step changes only an index, chosen by the stored mode, and the
 * next write of the base mode adds that index to reach the phase or kind. After a step the stored
 * mode is therefore unchanged until the base mode is written again.
 */
#include "controls/frontpanel/CMeterState.h"

#include "controls/frontpanel/VeltraEnums.h"

namespace {

constexpr int kCountHalfDigits = 9;

// A model that leaves one of its first three demand screens comes back to it.
void rememberDemand(int leftMode, int16_t& remembered)
{
    if (leftMode >= QZ2E_DEMAND_PV && leftMode <= QZ2E_DEMAND_SV) // the same numbers on QZ3T
        remembered = int16_t(leftMode);
}

// Steps 0, 1, 2 and back to 0; a value above 2 also returns to 0.
void cycleThree(int16_t& index) { index = int16_t(index >= 2 ? 0 : index + 1); }

void toggle(int16_t& flag) { flag = int16_t(flag == 0 ? 1 : 0); }

} // namespace

int CMeterState::StoreQZ9HMode(int mode)
{
    if (mode == QZ9H_L1A)
        mode += CurrentIndexQZ9H;
    else if (mode == QZ9H_L1V)
        mode += VoltageIndexQZ9H;
    QZ9HMode = mode;
    return mode;
}

// Adding an index relies on the kinds being numbered one after another from the base: with
// CurrentIndexQZ2E at 2, writing QZ2E_L1A stores QZ2E_L1A + 2. Other modes are stored as given.
int CMeterState::StoreQZ2EMode(int mode)
{
    // Must run before QZ2EMode is overwritten, as it looks at the mode being left. A write of
    // QZ2E_DEMAND from one of the three remembered screens thus stays on that screen.
    rememberDemand(QZ2EMode, RememberedDemandQZ2E);
    switch (mode) {
    case QZ2E_KWH: mode += EnergyIndexQZ2E; break;
    case QZ2E_KW: mode += PowerIndexQZ2E; break;
    case QZ2E_L1A: mode += CurrentIndexQZ2E; break;
    case QZ2E_L1V: mode += VoltageIndexQZ2E; break;
    case QZ2E_TIME_ON: mode += TimeToggleQZ2E; break;
    case QZ2E_DEMAND: mode = RememberedDemandQZ2E; break;
    default: break;
    }
    QZ2EMode = mode;
    return mode;
}

int CMeterState::StoreQZ3TMode(int mode)
{
    rememberDemand(QZ3TMode, RememberedDemandQZ3T);
    switch (mode) {
    case QZ3T_RA: mode += CurrentIndexQZ3T; break;
    // Both voltage bases share one index, so a step made under one also applies to the other.
    case QZ3T_RV: case QZ3T_RSV: mode += VoltageIndexQZ3T; break;
    case QZ3T_ONH: mode += OnOffToggleQZ3T; break;
    case QZ3T_DEMAND: mode = RememberedDemandQZ3T; break;
    default: break;
    }
    QZ3TMode = mode;
    return mode;
}

void CMeterState::StepShiftQZ9H()
{
    if (QZ9HMode == QZ9H_L1V || QZ9HMode == QZ9H_L2V)
        toggle(VoltageIndexQZ9H);
    else if (QZ9HMode == QZ9H_L1A || QZ9HMode == QZ9H_L2A)
        toggle(CurrentIndexQZ9H);
}

void CMeterState::StepShiftQZ2E()
{
    if (QZ2EMode >= QZ2E_KWH && QZ2EMode <= QZ2E_KVAH) {
        cycleThree(EnergyIndexQZ2E);
    } else if (QZ2EMode >= QZ2E_KW && QZ2EMode <= QZ2E_KVA) {
        cycleThree(PowerIndexQZ2E);
    } else if (QZ2EMode >= QZ2E_L1A && QZ2EMode <= QZ2E_L3A) {
        cycleThree(CurrentIndexQZ2E);
    } else if (QZ2EMode >= QZ2E_L1V && QZ2EMode <= QZ2E_L3V) {
        cycleThree(VoltageIndexQZ2E);
    } else if (QZ2EMode == QZ2E_TIME_ON || QZ2EMode == QZ2E_TIME_OFF) {
        toggle(TimeToggleQZ2E);
    } else if (QZ2EMode == QZ2E_COUNT) {
        // A count of up to eight digits has no upper half to show.
        QString digits = Value;
        // The decimal point is not a digit place: "1234567.89" has nine digits and toggles the
        // half, while "123456.78" has eight and goes back to 0. Only the copy is changed.
        digits.remove(u'.');
        if (digits.size() < kCountHalfDigits)
            CountHalfQZ2E = 0;
        else
            toggle(CountHalfQZ2E);
    }
}

void CMeterState::StepShiftQZ3T()
{
    if (QZ3TMode >= QZ3T_RA && QZ3TMode <= QZ3T_TA)
        cycleThree(CurrentIndexQZ3T);
    else if (QZ3TMode >= QZ3T_RV && QZ3TMode <= QZ3T_TSV)
        cycleThree(VoltageIndexQZ3T);
    else if (QZ3TMode == QZ3T_ONH || QZ3TMode == QZ3T_OFFH)
        toggle(OnOffToggleQZ3T);
}
