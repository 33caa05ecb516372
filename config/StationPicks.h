#pragma once

#include "model/StationTable.h"

#include <QString>
#include <array>

class COrdovaApp;

// The rules of the station numbers dialog, free of widgets: which stations
// are ticked and usable when it opens, what the decade boxes do, and what OK
// stores. The dialog holds one button per station 0..99; these functions
// work on the same 100 entries.

inline constexpr int kStationSlots = StationTable::kStationsPerUnit;  // stations 0..99
inline constexpr int kDecadeCount = 10;
inline constexpr int kMaxGroupMembers = 10;

// Modes of the station numbers dialog.
namespace StationDialogMode {
enum Code : int {
    MemberPicker = 0,  // picks the members of one group in a working copy
    Registration = 1,  // edits which stations are connected, in the station table
};
}  // namespace StationDialogMode

// What the station and group dialogs edit of a station.
struct StationEdit
{
    int type = 0;                          // StationType
    int group = StationRecord::kNoGroup;   // 0..15, or none
    QString comment;
};
using StationEdits = std::array<StationEdit, kStationSlots>;

// The state of one station's button.
struct StationPick
{
    bool ticked = false;
    bool enabled = false;
};
using StationPicks = std::array<StationPick, kStationSlots>;

// Stations 0..99 of the station table, taken under the model's lock.
StationEdits CopyStationEdits(const COrdovaApp& app);
std::array<bool, kStationSlots> RegisteredStations(const COrdovaApp& app);
// Types, groups and comments of stations 0..99 into the station table.
void StoreStationEdits(COrdovaApp& app, const StationEdits& edits);

// The stations of decade box d: 1..9 for the first, 10d..10d+9 for the others.
struct StationRange
{
    int first;
    int last;
};
StationRange DecadeStations(int decade);

// The buttons as the dialog opens. Registration: the registered stations are
// ticked, every station 1..99 is usable. Member picker for group: the
// group's registered members are ticked; registered stations without a group
// are usable; stations of other groups and unregistered ones are not.
// Station 0 is never usable.
StationPicks InitialStationPicks(int mode, int group, const std::array<bool, kStationSlots>& registered,
                                 const StationEdits& edits);

// A decade box is usable while one of its stations is (the first decade
// counts station 0 among its ten).
bool IsDecadeEnabled(const StationPicks& picks, int decade);
// Ticks or clears the usable stations of a decade; the others stay.
void SetDecadeTicked(StationPicks& picks, int decade, bool ticked);
// Ticked stations among 1..99.
int CountTicked(const StationPicks& picks);

// OK in registration mode: the ticks become the stations' registration (a
// station no longer connected also leaves its group, which may so fall out
// of use), the types and comments shown become theirs, and [TERMINAL]
// TYPEn/COMMENTn and [CONN] KNOn of Terminal.ini are written. False when the
// file could not be written; the station table holds the choice all the same.
bool ApplyRegistration(COrdovaApp& app, const StationPicks& picks, const StationEdits& shown);

// OK in member-picker mode: the ticked stations join group, the unticked
// members leave it, and the types and comments shown go into the working
// copy. False, with the copy untouched, when more than ten are ticked.
bool ApplyMemberPicks(StationEdits& copy, int group, const StationPicks& picks, const StationEdits& shown);
