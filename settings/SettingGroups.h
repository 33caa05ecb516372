#pragma once

#include <span>

// The setting groups of the terminal settings form: the controls of one
// item, numbered by the view index, and the state each model's layout gives
// them. The hidden value holders belong to no group: no layout shows them.

// The controls of a group, its group box first; empty for an index without
// a group.
std::span<const int> ControlsOfGroup(int index);

enum class GroupState {
    Shown,     // shown and enabled
    Disabled,  // shown and greyed out
    Hidden,
};

// A group on the form of a model other than the QZ5P (StationType 0..5).
// The memory initialisation is usable in setting mode only.
GroupState ModelGroupState(int stationType, int index, bool settingMode);

// The QZ5P pages: 0 common, 1 power measurement and pulse output, 2 analog
// input, 3 pulse input.
inline constexpr int kQZ5PPages = 4;

// A group on a QZ5P page, for the main unit or an expansion unit.
GroupState QZ5PGroupState(int page, bool mainUnit, int index, bool settingMode);
