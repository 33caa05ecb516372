#pragma once

// The values a monitor, group monitor or logging view keeps current so that a
// resumed start can bring it back. Each view uses the fields of its section;
// the others stay 0.
struct ViewStateRecord {
    int stNo = 0;       // station shown
    int exNo = 0;       // its expansion unit
    int group = 0;      // group shown by the group monitor
    int cycle = 0;      // poll cycle choice of the monitors
    int rate = 0;       // logging: display-currency selection
    int rows = 0;       // logging: displayed-rows selection
    int cycleUnit = 0;  // logging: 0 seconds, 1 minutes
    int logCycle = 0;   // logging: cycle radio offset
    int autoSave = 0;   // logging: auto-save box
    int saveCycle = 0;  // logging: auto-save period radio offset
    int exec = 0;       // 1 when the view's polling or logging was running
};
