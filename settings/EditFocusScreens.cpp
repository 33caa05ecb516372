/*
 * Looks up which settings screens an edit puts on the front panel when it takes the focus. Two
 * edits whose result depends on the face are handled in code first; the others come from a table
 * searched by id. A table row's screens are returned for all its faces, whatever face is passed
 * in.
 */
#include "settings/EditFocusScreens.h"

#include <algorithm>
#include <iterator>

namespace {

namespace F = PanelFace;

struct FocusRow {
    int id;
    bool online;
    // Unfilled places are zero, and mode 0 marks them as empty, so no real screen can be entered
    // with mode 0.
    FaceMode screens[6];
};

// clang-format off
constexpr FocusRow kRows[] = {
    {1639, true,  {{F::QZ6C, 16}, {F::QZ6D, 7}, {F::QZ9H, 10}, {F::QZ2E, 22}, {F::QZ3T, 23}, {F::QZ5P, 52}}},
    {1641, true,  {{F::QZ6C, 19}, {F::QZ9H, 11}, {F::QZ2E, 23}, {F::QZ3T, 25}, {F::QZ5P, 53}}},
    {1642, false, {{F::QZ6C, 20}, {F::QZ2E, 24}, {F::QZ3T, 26}, {F::QZ5P, 58}}},
    {1643, false, {{F::QZ6C, 21}, {F::QZ9H, 12}, {F::QZ2E, 25}, {F::QZ3T, 27}, {F::QZ5P, 59}}},
    {1645, false, {{F::QZ6C, 18}, {F::QZ9H, 14}, {F::QZ2E, 27}, {F::QZ3T, 29}, {F::QZ5P, 61}}},
    {1646, false, {{F::QZ3T, 30}, {F::QZ5P, 62}}},
    {1652, false, {{F::QZ6C, 28}, {F::QZ2E, 32}, {F::QZ3T, 37}, {F::QZ5P, 70}}},
    {1656, false, {{F::QZ3T, 32}, {F::QZ5P, 63}}},
    {1657, false, {{F::QZ3T, 32}, {F::QZ5P, 64}}},
    {1664, false, {{F::QZ5P, 56}}},
    {1665, false, {{F::QZ5P, 57}}},
    {1666, false, {{F::QZ5P, 93}}},
};
// clang-format on

constexpr int kPrescaleEdit = 1648;
constexpr int kPresetEdit = 1651;

std::vector<FaceMode> ScreensOf(const FocusRow& row)
{
    // For 1646 this gives two screens and drops four empty places.
    std::vector<FaceMode> screens;
    for (const FaceMode& put : row.screens)
        if (put.mode != 0)
            screens.push_back(put);
    return screens;
}

}  // namespace

EditFocus FocusOfEdit(int id, int face)
{
    EditFocus focus;
    const bool qz2e = face == F::QZ2E;
    if (id == kPrescaleEdit) {
        focus.screens = qz2e ? std::vector<FaceMode>{{F::QZ2E, 31}}
                             : std::vector<FaceMode>{{F::QZ6C, 26}, {F::QZ3T, 36}, {F::QZ5P, 69}};
        focus.pausedMnemonic = qz2e ? "PSCL    " : nullptr;
        return focus;
    }
    if (id == kPresetEdit) {
        // Gives one screen only; a face without its own case gets the QZ6C one.
        switch (face) {
        case F::QZ2E: focus.screens = {{F::QZ2E, 28}}; focus.pausedMnemonic = " Cnt    "; break;
        case F::QZ3T: focus.screens = {{F::QZ3T, 31}}; break;
        case F::QZ5P: focus.screens = {{F::QZ5P, 65}}; break;
        default: focus.screens = {{F::QZ6C, 25}}; break;
        }
        return focus;
    }
    const auto row = std::ranges::find(kRows, id, &FocusRow::id);
    // An unknown id gets the default EditFocus, not an error.
    if (row == std::end(kRows))
        return focus;
    focus.online = row->online;
    focus.screens = ScreensOf(*row);
    // On a QZ9H face, 1645 returns its five screens together with this mnemonic; on QZ3T the same
    // five come without it.
    if (id == 1645 && (face == F::QZ9H || qz2e))
        focus.pausedMnemonic = "AL-P    ";
    return focus;
}
