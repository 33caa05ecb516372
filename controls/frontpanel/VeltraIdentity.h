#pragma once

#include <array>
#include <string_view>

// Identity of the front-panel control and its binary interface to hosts.
//
// The library exports three C functions (names below):
//   QWidget* OrdovaCreateControl(const char* classId, QWidget* parent);
//       a new control of that class (named by class id or programmatic
//       identifier), or nullptr when the class is not served here;
//   int OrdovaRegisterServer();   writes the registry entries below, 0 on success;
//   int OrdovaUnregisterServer(); removes them, 0 on success.
//
// Registry layout (QSettings("Halvorn Control", "Ordova"), native format):
//   CLSID/<class id>/InprocServer32  absolute path of the library
//   CLSID/<class id>/ProgID          programmatic identifier
//   <programmatic identifier>/CLSID  class id

inline constexpr std::string_view kVeltraMeterClassId = "{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}";
inline constexpr std::string_view kVeltraMeterProgId = "VeltraMeter3.VeltraMeter";
inline constexpr std::string_view kVeltraMeterLibrary = "libVeltraMeter3.so";
inline constexpr std::string_view kVeltraMeterTypeLibraryText = "VeltraPowerMeterControl-3.3";

inline constexpr std::string_view kControlFactorySymbol = "OrdovaCreateControl";
inline constexpr std::string_view kControlRegisterSymbol = "OrdovaRegisterServer";
inline constexpr std::string_view kControlUnregisterSymbol = "OrdovaUnregisterServer";

inline constexpr std::string_view kRegistryOrganization = "Halvorn Control";
inline constexpr std::string_view kRegistryApplication = "Ordova";

// Dispatch identifiers of the control's properties.
enum VeltraDispId : int {
    DISPID_UnitNo = 1745027098,
    DISPID_Value = 1745027099,
    DISPID_QZ5PMode = 1745027100,
    DISPID_QZ3TMode = 1745027101,
    DISPID_QZ2EsMode = 1745027102,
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

struct DispatchEntry {
    int dispId;
    const char* property;
};

inline constexpr std::array<DispatchEntry, 14> kVeltraDispatchTable = {{
    {DISPID_UnitNo, "UnitNo"},
    {DISPID_Value, "Value"},
    {DISPID_QZ5PMode, "QZ5PMode"},
    {DISPID_QZ3TMode, "QZ3TMode"},
    {DISPID_QZ2EsMode, "QZ2EsMode"},
    {DISPID_QZ2EMode, "QZ2EMode"},
    {DISPID_QZ9HMode, "QZ9HMode"},
    {DISPID_QZ6DMode, "QZ6DMode"},
    {DISPID_QZ6CMode, "QZ6CMode"},
    {DISPID_VeltraType, "VeltraType"},
    {DISPID_Online, "Online"},
    {DISPID_ButtonEnabled, "ButtonEnabled"},
    {DISPID_Unit, "Unit"},
    {DISPID_NotRedraw, "NotRedraw"},
}};

// Event numbers of the control's event interface; the Qt signals carry these names.
enum VeltraEventId : int { EVENT_Click = 1, EVENT_DblClick = 2, EVENT_BtnClick = 3, EVENT_BtnDown = 4, EVENT_BtnUp = 5 };
