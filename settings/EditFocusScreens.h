#pragma once

#include "settings/SettingScreens.h"

#include <vector>

// What the panel shows when a value edit of the form takes the focus: the
// settings screens of the edit's item, whether the display is lit first,
// and on some faces an eight-character mnemonic that stands for a moment
// before the value.
struct EditFocus {
    bool online = false;
    std::vector<FaceMode> screens;
    const char* pausedMnemonic = nullptr;  // shown before the value, or none
};

// The focus of edit 1638 + index on a face; no screens for an edit without
// a focus screen.
EditFocus FocusOfEdit(int id, int face);
