#pragma once

#include <QString>

#include <cstdint>

// The state of one front-panel control and the rules that property writes
// and the SHIFT keys apply to it. Mode writes of some models turn a base
// mode into the phase or kind that SHIFT last chose, and a write of a demand
// base mode returns to the demand screen the model last left.
class CMeterState
{
public:
    static constexpr int kStartDemand = 1000;

    QString Value;
    int VeltraType = 0;
    int QZ6CMode = 0;
    int QZ6DMode = 0;
    int QZ9HMode = 0;
    int QZ2EMode = 0; // serves the QZ2E and the small QZ2E face
    int QZ3TMode = 0;
    int QZ5PMode = 0;
    bool Online = false;
    int16_t ButtonEnabled = 0;
    int16_t Unit = 0;
    int16_t UnitNo = 0;
    bool NotRedraw = false;
    int16_t RememberedDemandQZ2E = kStartDemand;
    int16_t RememberedDemandQZ3T = kStartDemand;
    int16_t CurrentIndexQZ9H = 0;
    int16_t VoltageIndexQZ9H = 0;
    int16_t EnergyIndexQZ2E = 0;
    int16_t PowerIndexQZ2E = 0;
    int16_t CurrentIndexQZ2E = 0;
    int16_t VoltageIndexQZ2E = 0;
    int16_t TimeToggleQZ2E = 0;
    int16_t CountHalfQZ2E = 0;
    int16_t CurrentIndexQZ3T = 0;
    int16_t VoltageIndexQZ3T = 0;
    int16_t OnOffToggleQZ3T = 0;
    int16_t LastMouseButtonQZ3T = 0;
    bool BlinkPhase = false;

    // Store a written mode and return the mode that results.
    int StoreQZ9HMode(int mode);
    int StoreQZ2EMode(int mode);
    int StoreQZ3TMode(int mode);

    // What SHIFT steps, by the stored mode of the model.
    void StepShiftQZ9H();
    void StepShiftQZ2E();
    void StepShiftQZ3T();
};
