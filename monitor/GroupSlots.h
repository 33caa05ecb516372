#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

class COrdovaApp;

// The slots of the group monitor: up to ten stations of one group, one
// panel each, in two rows of five.

inline constexpr int kGroupSlots = 10;
inline constexpr int kGroupSlotsPerRow = 5;

// How a slot starts for a station of a type: face, reactive keys and screen.
struct GroupSlotSetup
{
    int face;
    int buttonEnabled;
    int mode;
};

// nullopt for a type that is none of the seven.
std::optional<GroupSlotSetup> GroupSlotSetupOf(int stationType);

// The stations of the group of that name (compared exactly), in station
// order: at most kGroupSlots of them; truncated tells that the station table
// holds more (a hand-edited Terminal.ini), which the view shows no further.
struct GroupMembers
{
    std::vector<int> stations;
    bool truncated = false;
    int total = 0;  // the group's stations in the station table
};
GroupMembers GroupMembersOf(const COrdovaApp& app, const QString& groupName);

// Sizes a slot's place depends on.
struct GroupSlotMeasures
{
    int clientWidth = 0;
    QSize panel;            // the slot's own panel
    int tallPanelHeight = 0; // the panel of the first row that sets the second row's top
    QSize stationLabel;     // slot 0's "station" caption
    QSize numberLabel;      // slot 0's station number
    int commentHeight = 0;  // slot 0's comment
    int top = 80;           // where the slots begin below the form's controls
};

struct GroupSlotPlace
{
    QRect frame;
    QRect stationLabel;
    QRect numberLabel;
    QRect comment;
    QPoint panel;
};

GroupSlotPlace PlaceGroupSlot(int slot, const GroupSlotMeasures& m);
