#pragma once

#include <QString>
#include <array>
#include <cstdint>

// How each station type shows wherever stations are picked: its entry in the
// type menu (whose command id is also the id of the type's name string), its
// legend swatch and label, and its colour. Rows in the order of the menu.
struct StationTypeStyle
{
    int type;            // StationType
    int command;         // command of the type menu, and the string of the name
    int swatch;          // legend swatch control
    int legendLabel;     // legend label control, and its string
    std::uint32_t rgb;   // 0xRRGGBB
    bool buttonFace;     // drawn in the system's button-face colour instead of rgb
};

inline constexpr std::array<StationTypeStyle, 7> kStationTypeStyles{{
    {4, 32825, 1051, 1041, 0xFF8000, false},  // QZ2E
    {3, 32826, 1052, 1042, 0x00FFFF, false},  // QZ9H
    {5, 32827, 1053, 1043, 0xFF00FF, false},  // QZ3T
    {0, 32828, 1054, 1044, 0x000000, true},   // QZ6C, power measurement
    {1, 32829, 1055, 1045, 0x00FF00, false},  // QZ6C, pulse measurement
    {2, 32830, 1056, 1046, 0xFFFF00, false},  // QZ6D
    {6, 32831, 1057, 1047, 0xCC99FF, false},  // QZ5P
}};

inline constexpr int kStationTypeMenu = 356;
// The last entry of the type menu edits the station's comment.
inline constexpr int kStationCommentCommand = 32832;

// The row of a type, or of a type menu command; nullptr for none.
const StationTypeStyle* FindStationTypeStyle(int type);
const StationTypeStyle* FindStationTypeCommand(int command);

// The name of a type in the current language ("QZ5P(ZENALINK)"); empty for a
// type that is none of the seven.
QString StationTypeLabel(int type);

// What a station's tool tip says: the type's name, and ":" and the comment
// when there is one.
QString StationToolTip(const QString& typeLabel, const QString& comment);
