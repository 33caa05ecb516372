#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <span>

// The panel layouts of the one-station monitor: which face, screen, reactive
// keys and frame caption each panel gets for each model, and where panels
// and frames go. The group monitor's slots have a layout of their own.

enum class PanelLayout
{
    QZ6CPower,
    QZ6CPulse,
    QZ6D,
    QZ9H,
    QZ2ELarge,
    QZ2ESmall,
    QZ3T,
    QZ5PPower,
    QZ5PAnalog,  // unit kind 'C'
    QZ5PPulse,   // unit kind 'D'
};

struct PanelSpec
{
    int mode;
    int buttonEnabled;  // bit i: key i reacts
    int frameString;    // the frame's caption
};

struct LayoutSpec
{
    int face;
    std::span<const PanelSpec> panels;
    int demandPanel;  // the panel of the demand screens; -1 for none
};

inline constexpr int kMonitorPanels = 12;
inline constexpr int kNoDemandPanel = -1;
// Panels and frames by panel index: 1000..1009, then 1015 and 1016; the
// frames 1020..1029, then 1031 and 1032.
int MonitorPanelId(int panel);
int MonitorFrameId(int panel);
// The panel index of a control id; -1 for an id that is no panel.
int MonitorPanelIndex(int controlId);

const LayoutSpec& LayoutOf(PanelLayout layout);

// The layouts of the units of a QZ5P: power measurement, analog or pulse input.
constexpr bool IsQZ5PLayout(PanelLayout layout)
{
    return layout == PanelLayout::QZ5PPower || layout == PanelLayout::QZ5PAnalog || layout == PanelLayout::QZ5PPulse;
}

// The layout of a station type (StationType); QZ2E by the size choice
// (0 large, 1 small), QZ5P by the kind of the unit shown.
PanelLayout LayoutForStation(int stationType, int unitKind, int sizeChoice);

// The top of the panel area; the geometry below is relative to the top of
// the form with this as the offset of the frames' row 0.
inline constexpr int kPanelAreaTop = 80;
inline constexpr int kPanelBelowFrame = 20;  // a panel's top under its frame's top

struct PanelPlace
{
    QRect frame;
    QPoint panel;
};

// Where panel `index` and its frame go: cell measures the reference face
// (QZ3T, w × h), panel the panel's own size, clientWidth the form's width,
// top the offset of row 0 (kPanelAreaTop unless the form's controls need more).
PanelPlace PlaceMonitorPanel(PanelLayout layout, int index, QSize cell, QSize panel, int clientWidth,
                             int top = kPanelAreaTop);

// The QZ3T voltage screen of a meter's wiring: line voltages (11..13) on a
// three-phase three-wire meter (SYST 2), phase voltages (8..10) on the
// others. nullopt when the screen stays: it already fits, or it shows no
// voltage at all.
std::optional<int> QZ3TVoltageScreen(int syst, int mode);
