/*
 * Translates a view index of the settings form into the screens to put on the front panel.
 * ScreensOfViewIndex finds the index's row in kScreens and pairs each mode in it with the face of
 * the same column in kFaces, leaving out the columns marked kNone.
 */
#include "settings/SettingScreens.h"

#include <algorithm>

namespace {

// Must differ from 0, which is a real mode and is put like the others.
constexpr int kNone = -1;

// By model property: QZ6C, QZ6D, QZ9H, QZ2E, QZ3T, QZ5P.
struct ScreenRow {
    // Searched by value, not by position: the table has no row for 29, so later rows sit one place
    // earlier than their index.
    int index;
    std::array<int, 6> modes;
};

// Must keep the column order of ScreenRow::modes. A column number is not a face code: the last
// column is 5, but QZ5P is 6, as QZ2E_S has no column.
constexpr std::array<int, 6> kFaces = {PanelFace::QZ6C, PanelFace::QZ6D, PanelFace::QZ9H,
                                       PanelFace::QZ2E, PanelFace::QZ3T, PanelFace::QZ5P};

constexpr int N = kNone;

// clang-format off
constexpr ScreenRow kScreens[] = {
    {0,  {15, N,  9,  21, 22, 51}},
    {1,  {16, 7,  10, 22, 23, 52}},
    {2,  {N,  N,  N,  40, 24, N}},
    {3,  {19, N,  11, 23, 25, 53}},
    {4,  {20, N,  0,  0,  26, 58}},
    {5,  {21, N,  12, 25, 27, 59}},
    {6,  {17, 8,  13, 26, 28, 60}},
    {7,  {18, N,  14, 27, 29, 61}},
    {8,  {N,  N,  N,  N,  30, 62}},
    {9,  {30, 1,  15, 29, 33, 66}},
    {10, {26, N,  0,  31, 36, 69}},
    {11, {27, N,  0,  30, 35, 68}},
    {12, {29, N,  0,  0,  0,  0}},
    {13, {25, N,  0,  28, 31, 65}},
    {14, {28, N,  16, 32, 37, 70}},
    {15, {N,  N,  N,  0,  N,  N}},
    {16, {N,  N,  N,  38, 45, N}},
    {17, {N,  N,  N,  N,  44, N}},
    {18, {N,  N,  N,  N,  32, 63}},
    {19, {N,  N,  N,  N,  32, 64}},
    {20, {N,  N,  N,  39, 43, 90}},
    {21, {30, 1,  15, 29, 33, 66}},
    {22, {25, N,  0,  28, 31, 65}},
    {23, {N,  N,  N,  N,  N,  50}},
    {24, {N,  N,  N,  N,  N,  54}},
    {25, {N,  N,  N,  N,  N,  55}},
    {26, {N,  N,  N,  N,  N,  56}},
    {27, {N,  N,  N,  N,  N,  57}},
    {28, {N,  N,  N,  N,  N,  93}},
    {30, {N,  N,  N,  N,  N,  71}},
    {31, {N,  N,  N,  N,  N,  72}},
    {32, {N,  N,  N,  N,  N,  73}},
    {33, {N,  N,  N,  N,  N,  74}},
    {34, {N,  N,  N,  N,  N,  75}},
    {35, {N,  N,  N,  N,  N,  76}},
    {36, {N,  N,  N,  N,  N,  79}},
    {37, {N,  N,  N,  N,  N,  80}},
    {38, {N,  N,  N,  N,  N,  77}},
    {39, {N,  N,  N,  N,  N,  78}},
    {40, {N,  N,  N,  N,  N,  81}},
    {41, {N,  N,  N,  N,  N,  82}},
    {42, {N,  N,  N,  N,  N,  83}},
    {43, {N,  N,  N,  N,  N,  84}},
    {44, {N,  N,  N,  41, 46, N}},
    {45, {N,  N,  N,  42, 47, N}},
    {46, {N,  N,  N,  43, 48, N}},
};
// clang-format on

}  // namespace

// Index 2 gives {QZ2E, 40} and {QZ3T, 24}; index 29 or 47 has no row and gives an empty list.
std::vector<FaceMode> ScreensOfViewIndex(int index)
{
    std::vector<FaceMode> puts;
    const auto row = std::ranges::find(kScreens, index, &ScreenRow::index);
    if (row == std::end(kScreens))
        return puts;
    for (std::size_t i = 0; i < kFaces.size(); ++i)
        if (row->modes[i] != kNone)
            puts.push_back({kFaces[i], row->modes[i]});
    return puts;
}
