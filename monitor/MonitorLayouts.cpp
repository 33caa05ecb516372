/*
 * Holds the fixed panel tables of the front-panel monitor and the arithmetic that places the
 * panels. LayoutForStation turns station type, unit kind and size choice into a PanelLayout;
 * LayoutOf gives that layout's table entry, and PlaceMonitorPanel computes a panel's frame and
 * position in a grid of three or five columns. A panel's index in its table also decides its place
 * in the grid, so reordering entries moves them on screen. Nothing here keeps state.
 */
#include "monitor/MonitorLayouts.h"

#include "model/CodeSpaces.h"
#include "platform/FrontPanelCodes.h"

#include <algorithm>

namespace {

using namespace FrontPanel;

constexpr int kFirstPanelId = 1000;
constexpr int kPanelsBeforeGap = 10;
constexpr int kSecondPanelId = 1015;  // panels 10 and 11
constexpr int kFirstFrameId = 1020;
constexpr int kSecondFrameId = 1031;  // frames 10 and 11

// Frame captions.
constexpr int kEnergyString = 1020;
constexpr int kPowerString = 1021;
constexpr int kCurrentString = 1022;
constexpr int kVoltageString = 1023;
constexpr int kChargeString = 1024;
constexpr int kHourMeterString = 1025;
constexpr int kPowerFactorString = 1026;
constexpr int kFrequencyString = 1027;
constexpr int kCounterString = 1028;
constexpr int kCO2String = 1029;
constexpr int kChargeRateString = 1030;
constexpr int kDemandString = 1031;
constexpr int kPulseCountString = 1784;
constexpr int kDigitalValueString = 3054;
constexpr int kUnitCountString = 3055;

// Entries 0 to 2 fill the first row and 3 to 5 the second, so current stands above voltage.
constexpr PanelSpec kQZ6CPower[] = {
    {7, 1, kEnergyString},      {11, 2, kCurrentString}, {1, 8, kChargeRateString},
    {10, 0, kPowerString},      {13, 4, kVoltageString}, {22, 16, kHourMeterString},
};
constexpr PanelSpec kQZ6CPulse[] = {{kQZ6CPulseCount, 0, kPulseCountString}};
constexpr PanelSpec kQZ6D[] = {
    {4, 0, kEnergyString}, {5, 0, kCurrentString}, {1, 8, kChargeString}, {6, 0, kVoltageString},
};
constexpr PanelSpec kQZ9H[] = {
    {1, 0, kEnergyString}, {3, 8, kCurrentString}, {7, 0, kChargeString}, {2, 0, kPowerString}, {5, 8, kVoltageString},
};
constexpr PanelSpec kQZ2E[] = {
    {1, 4, kEnergyString},        {4, 4, kPowerString},      {7, 4, kCurrentString},
    {10, 4, kVoltageString},      {16, 4, kHourMeterString}, {13, 0, kChargeString},
    {14, 0, kPowerFactorString},  {15, 0, kFrequencyString}, {18, 4, kCounterString},
    {kQZ2EDemandEntry, 212, kDemandString},
};
constexpr PanelSpec kQZ3T[] = {
    {1, 4, kEnergyString},     {5, 4, kCurrentString},        {14, 0, kChargeString},
    {15, 0, kCO2String},       {16, 0, kPowerFactorString},   {4, 0, kPowerString},
    {8, 4, kVoltageString},    {18, 4, kHourMeterString},     {17, 0, kFrequencyString},
    {20, 0, kCounterString},   {kQZ3TDemandEntry, 14, kDemandString},
};
constexpr PanelSpec kQZ5PPower[] = {
    {4, 5, kEnergyString},        {19, 4, kCurrentString},  {36, 4, kChargeString},
    {39, 4, kCO2String},          {42, 4, kPowerFactorString}, {13, 4, kPowerString},
    {27, 4, kVoltageString},      {44, 0, kFrequencyString}, {45, 4, kCounterString},
};
constexpr PanelSpec kQZ5PAnalog[] = {{kQZ5PAnalog0, 4, kDigitalValueString}};
constexpr PanelSpec kQZ5PPulse[] = {{kQZ5PCount0, 4, kUnitCountString}};

// Position of the demand entry in kQZ2E; it must follow when entries there are moved, as must the
// next constant for kQZ3T.
constexpr int kQZ2EDemandPanel = 9;
constexpr int kQZ3TDemandPanel = 10;

// In enum order.
constexpr LayoutSpec kLayouts[] = {
    {kFaceQZ6C, kQZ6CPower, kNoDemandPanel},      {kFaceQZ6C, kQZ6CPulse, kNoDemandPanel},
    {kFaceQZ6D, kQZ6D, kNoDemandPanel},           {kFaceQZ9H, kQZ9H, kNoDemandPanel},
    {kFaceQZ2E, kQZ2E, kQZ2EDemandPanel},         {kFaceQZ2ESmall, kQZ2E, kQZ2EDemandPanel},
    {kFaceQZ3T, kQZ3T, kQZ3TDemandPanel},         {kFaceQZ5P, kQZ5PPower, kNoDemandPanel},
    {kFaceQZ5P, kQZ5PAnalog, kNoDemandPanel},     {kFaceQZ5P, kQZ5PPulse, kNoDemandPanel},
};

// --- Geometry ---------------------------------------------------------------------------

// The three-column layouts of the small models; panel 3 of the QZ6D sits
// in the middle of its row.
PanelPlace PlaceThreeColumns(PanelLayout layout, int i, QSize cell, QSize panel, int width, int top)
{
    const int cw = static_cast<int>(1.2 * cell.width());
    const int ch = static_cast<int>(1.2 * cell.height());
    int column = i % 3;
    // Panel 2 gives 3 / 4 = 0 and panel 3 gives 4 / 4 = 1. This holds for up to six panels; index
    // 6 would still get row 1.
    const int row = (i + 1) / 4;
    if (layout == PanelLayout::QZ6D && i == 3)
        column = 1;
    // Centres the middle column: cw 240 and width 1000 put the columns at 120, 380 and 640. Below
    // a width of 3 * cw + 40 column 0 starts left of the client area.
    const int x = column * (cw + 20) + (width - cw) / 2 - cw - 20;
    const int y = static_cast<int>(row * ch * 1.1);
    return {QRect(x, y + top, cw, ch), QPoint(x + (cw - panel.width()) / 2, y + top + kPanelBelowFrame)};
}

// The large QZ2E face is as wide as the reference face and twice as tall.
// Each frame holds its panel in its middle with a margin all round, and the
// frames keep a gap between them, so that no panel touches another or
// slides out of its frame however the faces measure.
constexpr int kLargeFrameMargin = 8;
constexpr int kLargeFrameGap = 8;

PanelPlace PlaceQZ2ELarge(int i, QSize cell, QSize panel, int top)
{
    // The panel decides when the scaled cell is too narrow: cell width 180 and panel width 200
    // give max(198, 216) = 216, which leaves 8 pixels on each side. The height below works the
    // same way.
    const int cw = std::max(static_cast<int>(1.1 * cell.width()), panel.width() + 2 * kLargeFrameMargin);
    const int ch = std::max(static_cast<int>(2.2 * cell.height()),
                            kPanelBelowFrame + panel.height() + kLargeFrameMargin);
    const int column = i % 5;
    const int row = (i + 1) / 6;
    const int x = 7 + column * (cw + kLargeFrameGap);
    const int y = row * ch;
    return {QRect(x, y + top, cw, ch), QPoint(x + (cw - panel.width()) / 2, y + top + kPanelBelowFrame)};
}

// The five-column layouts of the small QZ2E, the QZ5P and the QZ3T (whose
// rows hold five panels, the others' rows begin at panel 5).
PanelPlace PlaceFiveColumns(PanelLayout layout, int i, QSize cell, QSize panel, int top)
{
    const int w = cell.width();
    const int cw = static_cast<int>(1.05 * w);
    const int ch = static_cast<int>(1.2 * cell.height());
    const int column = i % 5;
    const bool qz3t = layout == PanelLayout::QZ3T;
    // The QZ3T has 11 panels, so panel 10 needs row 10 / 5 = 2; the other formula would give 11 /
    // 6 = 1 and lay it over panel 5. For panels 0 to 9 both agree.
    const int row = qz3t ? i / 5 : (i + 1) / 6;
    // Columns step by 1.1 cell widths while frames are 1.05 wide: a cell of 200 gives frames of
    // 210 every 220 pixels, 10 apart.
    const int x = static_cast<int>(column * w * 1.1);
    const int y = static_cast<int>(row * ch * 1.1);
    // QZ3T panels sit 5 pixels inside the frame's left edge whatever their width; the others are
    // centred in it.
    const int panelX = qz3t ? x + 12 : x + 7 + (cw - panel.width()) / 2;
    return {QRect(x + 7, y + top, cw, ch), QPoint(panelX, y + top + kPanelBelowFrame)};
}

} // namespace

// The ids have a gap: panel 9 has 1009, panel 10 has 1015. The index is not checked.
int MonitorPanelId(int panel)
{
    return panel < kPanelsBeforeGap ? kFirstPanelId + panel : kSecondPanelId + panel - kPanelsBeforeGap;
}

int MonitorFrameId(int panel)
{
    return panel < kPanelsBeforeGap ? kFirstFrameId + panel : kSecondFrameId + panel - kPanelsBeforeGap;
}

// Reverses MonitorPanelId. Ids in the gap, 1010 to 1014, and those outside both ranges give -1, so
// test the result before indexing with it.
int MonitorPanelIndex(int controlId)
{
    if (controlId >= kFirstPanelId && controlId < kFirstPanelId + kPanelsBeforeGap)
        return controlId - kFirstPanelId;
    if (controlId >= kSecondPanelId && controlId < kSecondPanelId + kMonitorPanels - kPanelsBeforeGap)
        return controlId - kSecondPanelId + kPanelsBeforeGap;
    return -1;
}

// The enum value is the index, unchecked, so a new layout needs its row at the matching position
// in kLayouts. The reference is to a constant table and stays valid.
const LayoutSpec& LayoutOf(PanelLayout layout)
{
    return kLayouts[static_cast<int>(layout)];
}

// unitKind counts only for a QZ5P and sizeChoice only for a QZ2E, where anything but 0 means the
// small face. Unit kinds other than Analog and Pulse get the power layout, and a type without its
// own case gets QZ6CPower, so the caller receives a layout for any input.
PanelLayout LayoutForStation(int stationType, int unitKind, int sizeChoice)
{
    switch (stationType) {
    case StationType::QZ6CPulse: return PanelLayout::QZ6CPulse;
    case StationType::QZ6D: return PanelLayout::QZ6D;
    case StationType::QZ9H: return PanelLayout::QZ9H;
    case StationType::QZ2E: return sizeChoice == 0 ? PanelLayout::QZ2ELarge : PanelLayout::QZ2ESmall;
    case StationType::QZ3T: return PanelLayout::QZ3T;
    case StationType::QZ5P:
        if (unitKind == UnitKind::Analog)
            return PanelLayout::QZ5PAnalog;
        if (unitKind == UnitKind::Pulse)
            return PanelLayout::QZ5PPulse;
        return PanelLayout::QZ5PPower;
    default: return PanelLayout::QZ6CPower;
    }
}

// Only the three-column layouts use clientWidth; the others start near the left edge. The default
// case takes the small QZ2E, the QZ3T and the three QZ5P layouts.
PanelPlace PlaceMonitorPanel(PanelLayout layout, int index, QSize cell, QSize panel, int clientWidth, int top)
{
    switch (layout) {
    case PanelLayout::QZ6CPower:
    case PanelLayout::QZ6CPulse:
    case PanelLayout::QZ6D:
    case PanelLayout::QZ9H: return PlaceThreeColumns(layout, index, cell, panel, clientWidth, top);
    case PanelLayout::QZ2ELarge: return PlaceQZ2ELarge(index, cell, panel, top);
    default: return PlaceFiveColumns(layout, index, cell, panel, top);
    }
}

// Swaps a voltage screen for its counterpart three modes away when it does not suit the wiring:
// syst 2 turns 9 into 12, any other syst turns 12 into 9. nullopt means no change is needed,
// either because the screen already suits or because the mode is outside 8 to 13.
std::optional<int> QZ3TVoltageScreen(int syst, int mode)
{
    constexpr int kPhaseFirst = 8;
    constexpr int kLineFirst = 11;
    constexpr int kPhases = 3;
    constexpr int kThreePhaseThreeWire = 2;
    const bool phase = mode >= kPhaseFirst && mode < kPhaseFirst + kPhases;
    const bool line = mode >= kLineFirst && mode < kLineFirst + kPhases;
    if (syst == kThreePhaseThreeWire && phase)
        return mode + kPhases;
    if (syst != kThreePhaseThreeWire && line)
        return mode - kPhases;
    return std::nullopt;
}
