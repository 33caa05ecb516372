#pragma once

// What the keys need of the view whose panels they serve.
class IPanelKeysHost
{
public:
    struct Target
    {
        int station = 0;   // 0: the panel shows no station (an empty slot)
        int unit = 0;      // the QZ5P unit shown
        int unitKind = 0;  // its UnitKind
    };

    virtual ~IPanelKeysHost() = default;
    virtual Target TargetOf(int panel) const = 0;
    // Whether the panel's keys choose the station's demand-log screen (the
    // view's slot of StationRecord::demandView).
    virtual bool OwnsDemandSlot(int panel) const = 0;
    // Group view: a long press of MODE moved a QZ5P slot to another unit.
    virtual void SetPanelUnit(int /*panel*/, int /*unit*/) {}
};
