#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Identity of the chart control and its binary interface to hosts.
//
// The library exports the same three C functions as every control library
// of the program (see platform/CControlHost.h):
//   QWidget* OrdovaCreateControl(const char* classId, QWidget* parent);
//       a new chart for the control's class id or programmatic identifier,
//       the property page for the page's; nullptr for any other class;
//   int OrdovaRegisterServer();   writes the registry entries of both classes;
//   int OrdovaUnregisterServer(); removes them.
// Both return 0 on success, else kSelfRegClassError.

inline constexpr std::string_view kPlotrixClassId = "{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}";
inline constexpr std::string_view kPlotrixProgId = "PLOTRIX.PlotrixCtrl.1";
inline constexpr std::string_view kPlotrixPropPageClassId = "{C5DF2363-6154-42C9-AE2C-4A971CAB0F48}";
inline constexpr std::string_view kPlotrixPropPageProgId = "PLOTRIX.PlotrixPropPage.1";
inline constexpr std::string_view kPlotrixLibrary = "libPlotrix.so";

inline constexpr int32_t kSelfRegClassError = int32_t(0x80040201u);

// The notification that a click sends to the parent window: the command
// identifier (low word) is 0, the notification code (high word) is the
// number of the mouse message.
inline constexpr uint16_t kNotifyLButtonUp = 0x0202;
inline constexpr uint16_t kNotifyLButtonDblClk = 0x0203;
constexpr uint32_t CommandWParam(uint16_t notifyCode) { return uint32_t(notifyCode) << 16; }

// Dispatch identifiers of the interface, in the order of its dispatch map.
enum PlotrixDispId : int {
    DISPID_AboutBox = -552,
    DISPID_ForeColor = -513,
    DISPID_BackColor = -501,
    DISPID_Font = -512,
    DISPID_Column = 1,
    DISPID_ColumnCount = 2,
    DISPID_ColumnColor = 3,
    DISPID_ColumnLineStyle = 4,
    DISPID_ColumnLineWidth = 5,
    DISPID_ColumnMarker = 6,
    DISPID_ColumnAxis = 7,
    DISPID_ColumnTitle = 8,
    DISPID_ColumnType = 9,
    DISPID_ColumnFont = 10,
    DISPID_ColumnFontColor = 13,
    DISPID_Row = 14,
    DISPID_RowCount = 15,
    DISPID_RowLabel = 16,
    DISPID_RowType = 17,
    DISPID_Axis = 18,
    DISPID_AxisDisp = 19,
    DISPID_AxisColor = 20,
    DISPID_AxisLineStyle = 21,
    DISPID_AxisLineWidth = 22,
    DISPID_AxisMax = 23,
    DISPID_AxisMin = 24,
    DISPID_AxisInterval = 25,
    DISPID_AxisScaleColor = 26,
    DISPID_AxisScaleStyle = 27,
    DISPID_AxisScaleWidth = 28,
    DISPID_AxisLabelFont = 29,
    DISPID_AxisLabelFontColor = 31,
    DISPID_AxisTitle = 32,
    DISPID_AxisTitleFont = 33,
    DISPID_AxisTitleFontColor = 36,
    DISPID_ChartColor = 37,
    DISPID_Title = 38,
    DISPID_TitleFont = 39,
    DISPID_TitleFontColor = 40,
    DISPID_ChartOfsX = 42,
    DISPID_ChartOfsY = 43,
    DISPID_ExpOfsX = 44,
    DISPID_ExpOfsY = 45,
    DISPID_SetData1 = 46,
    DISPID_Comment = 47,
    DISPID_CommentFont = 48,
    DISPID_CommentFontColor = 49,
    DISPID_CommentBackColor = 50,
};

// The automation type of a member: what a generic put converts its value to.
enum class DispType { Method, I4, R8, Text, Color, Font };

struct PlotrixDispatchEntry
{
    int dispId;
    const char* name; // the Qt property (or invokable method) of that name
    DispType type;
};

inline constexpr std::array<PlotrixDispatchEntry, 48> kPlotrixDispatchTable = {{
    {DISPID_AboutBox, "AboutBox", DispType::Method},
    {DISPID_ForeColor, "ForeColor", DispType::Color},
    {DISPID_BackColor, "BackColor", DispType::Color},
    {DISPID_Font, "Font", DispType::Font},
    {DISPID_Column, "Column", DispType::I4},
    {DISPID_ColumnCount, "ColumnCount", DispType::I4},
    {DISPID_ColumnColor, "ColumnColor", DispType::Color},
    {DISPID_ColumnLineStyle, "ColumnLineStyle", DispType::I4},
    {DISPID_ColumnLineWidth, "ColumnLineWidth", DispType::I4},
    {DISPID_ColumnMarker, "ColumnMarker", DispType::I4},
    {DISPID_ColumnAxis, "ColumnAxis", DispType::I4},
    {DISPID_ColumnTitle, "ColumnTitle", DispType::Text},
    {DISPID_ColumnType, "ColumnType", DispType::I4},
    {DISPID_ColumnFont, "ColumnFont", DispType::Font},
    {DISPID_ColumnFontColor, "ColumnFontColor", DispType::Color},
    {DISPID_Row, "Row", DispType::I4},
    {DISPID_RowCount, "RowCount", DispType::I4},
    {DISPID_RowLabel, "RowLabel", DispType::Text},
    {DISPID_RowType, "RowType", DispType::I4},
    {DISPID_Axis, "Axis", DispType::I4},
    {DISPID_AxisDisp, "AxisDisp", DispType::I4},
    {DISPID_AxisColor, "AxisColor", DispType::Color},
    {DISPID_AxisLineStyle, "AxisLineStyle", DispType::I4},
    {DISPID_AxisLineWidth, "AxisLineWidth", DispType::I4},
    {DISPID_AxisMax, "AxisMax", DispType::R8},
    {DISPID_AxisMin, "AxisMin", DispType::R8},
    {DISPID_AxisInterval, "AxisInterval", DispType::R8},
    {DISPID_AxisScaleColor, "AxisScaleColor", DispType::Color},
    {DISPID_AxisScaleStyle, "AxisScaleStyle", DispType::I4},
    {DISPID_AxisScaleWidth, "AxisScaleWidth", DispType::I4},
    {DISPID_AxisLabelFont, "AxisLabelFont", DispType::Font},
    {DISPID_AxisLabelFontColor, "AxisLabelFontColor", DispType::Color},
    {DISPID_AxisTitle, "AxisTitle", DispType::Text},
    {DISPID_AxisTitleFont, "AxisTitleFont", DispType::Font},
    {DISPID_AxisTitleFontColor, "AxisTitleFontColor", DispType::Color},
    {DISPID_ChartColor, "ChartColor", DispType::Color},
    {DISPID_Title, "Title", DispType::Text},
    {DISPID_TitleFont, "TitleFont", DispType::Font},
    {DISPID_TitleFontColor, "TitleFontColor", DispType::Color},
    {DISPID_ChartOfsX, "ChartOfsX", DispType::I4},
    {DISPID_ChartOfsY, "ChartOfsY", DispType::I4},
    {DISPID_ExpOfsX, "ExpOfsX", DispType::I4},
    {DISPID_ExpOfsY, "ExpOfsY", DispType::I4},
    {DISPID_SetData1, "SetData1", DispType::Method},
    {DISPID_Comment, "Comment", DispType::Text},
    {DISPID_CommentFont, "CommentFont", DispType::Font},
    {DISPID_CommentFontColor, "CommentFontColor", DispType::Color},
    {DISPID_CommentBackColor, "CommentBackColor", DispType::Color},
}};

constexpr const PlotrixDispatchEntry* FindPlotrixDispatch(int dispId)
{
    for (const PlotrixDispatchEntry& entry : kPlotrixDispatchTable)
        if (entry.dispId == dispId)
            return &entry;
    return nullptr;
}
