#pragma once

#include <array>
#include <vector>

// The faces of the front-panel control (its VeltraType) and the settings
// screens of its per-model mode properties that the terminal settings view
// puts, so that the panel shows what the meter itself shows while an item
// is being read, written or edited.
namespace PanelFace {
enum Code : int { QZ6C = 0, QZ6D = 1, QZ9H = 2, QZ2E = 3, QZ3T = 4, QZ2E_S = 5, QZ5P = 6 };
// The faces with an eight-character main display; the others show six.
constexpr bool HasEightCharacters(int face) { return face == QZ9H || face == QZ2E || face == QZ2E_S; }
}  // namespace PanelFace

// One put of a mode property: the face whose property it is, and the mode.
struct FaceMode {
    int face;
    int mode;
    constexpr bool operator==(const FaceMode&) const = default;
};

// The screens that a transfer of a view index (0..46) puts, in the order
// QZ6C, QZ6D, QZ9H, QZ2E, QZ3T, QZ5P; none for an index without screens.
std::vector<FaceMode> ScreensOfViewIndex(int index);
