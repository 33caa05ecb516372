#pragma once

// What the host knows of the front-panel control's interface: its class id,
// the dispatch ids of its properties, its faces, the key indexes its events
// carry and the few display modes the host names in code. The values are the
// control's binary contract (as a type library would give them to a host);
// everything else the host passes as plain integers.

namespace FrontPanel {

// The control class, as the dialog templates name it.
inline constexpr auto kClassId = "{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}";

// Dispatch ids of the properties.
enum DispId : int {
    DISPID_UnitNo = 1745027098,
    DISPID_Value = 1745027099,
    DISPID_QZ5PMode = 1745027100,
    DISPID_QZ3TMode = 1745027101,
    DISPID_QZ2EMode = 1745027103,
    DISPID_QZ9HMode = 1745027104,
    DISPID_QZ6DMode = 1745027105,
    DISPID_QZ6CMode = 1745027106,
    DISPID_VeltraType = 1745027107,
    DISPID_Online = 1745027108,
    DISPID_ButtonEnabled = 1745027109,
    DISPID_Unit = 1745027110,
    DISPID_NotRedraw = 1745027111,
};

// The faces (`VeltraType`).
enum Face : int {
    kFaceQZ6C = 0,
    kFaceQZ6D = 1,
    kFaceQZ9H = 2,
    kFaceQZ2E = 3,
    kFaceQZ3T = 4,
    kFaceQZ2ESmall = 5,
    kFaceQZ5P = 6,
};

// Key indexes, per face.
namespace Key6C {
enum : int { kWh = 0, A = 1, V = 2, Charge = 3, Time = 4, Count = 5 };
}
namespace Key9H {
enum : int { Mode = 0, Item = 1, Set = 2, Shift = 3 };
}
namespace Key2E {
enum : int { Mode = 0, Option = 1, Shift = 2, Item = 3, Set = 4, StartStop = 5, Left = 6, Right = 7 };
}
namespace Key3T {
enum : int { Mode = 0, Set = 1, Shift = 2, Item = 3, Shift2 = 4 };
}
namespace Key5P {
enum : int { Mode = 0, Set = 1, Item = 2 };
}

// Display modes the host names in code.
inline constexpr int kQZ6CPulseCount = 24;
inline constexpr int kQZ2EDemandEntry = 20;   // the control shows the demand screen it remembers
inline constexpr int kQZ3TDemandEntry = 999;  // the same on the QZ3T
inline constexpr int kDemandPV = 1000;
inline constexpr int kDemandEV = 1001;
inline constexpr int kDemandSV = 1002;
inline constexpr int kDemandSetR = 1003;
inline constexpr int kDemandLog = 1004;       // daily demand log: days back
inline constexpr int kDemandMonth = 1005;     // monthly maximum demand: months back
inline constexpr int kDemandLogKW = 1006;
inline constexpr int kDemandMonthKW = 1007;
inline constexpr int kDemandMonthTime = 1008;
inline constexpr int kDemandEnd = 1099;        // the end marker of the demand modes, no screen
inline constexpr int kQZ5PAnalog0 = 46;
inline constexpr int kQZ5PCount0 = 48;

constexpr bool IsDemandScreen(int mode)
{
    return mode >= kDemandPV && mode < kDemandEnd;
}

} // namespace FrontPanel
