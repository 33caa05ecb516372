/*
 * Works out the button states of the station numbers dialog and stores its result. Copies of the
 * table and the registration flags feed InitialStationPicks; the decade functions then change or
 * query the picks, and one of two functions applies them. ApplyRegistration writes to the station
 * table and the file, while ApplyMemberPicks changes only a working copy, which reaches the table
 * through StoreStationEdits.
 */
#include "config/StationPicks.h"

#include "config/TerminalIni.h"
#include "model/COrdovaApp.h"
#include "model/GroupLinks.h"

#include <algorithm>

namespace {

constexpr int kStationsPerDecade = 10;

size_t Slot(int station)
{
    return static_cast<size_t>(station);
}

// For group 3, a registered station of group 3 is ticked and usable, one of group 5 neither, one
// without a group usable only. Registration is tested first, so an unregistered station still
// carrying group 3 starts unticked, and ApplyMemberPicks then takes it out of the group.
StationPick MemberPickerPick(int group, bool registered, const StationEdit& edit)
{
    if (!registered)
        return {};
    if (edit.group == group)
        return {true, true};
    return {false, edit.group == StationRecord::kNoGroup};
}

} // namespace

StationEdits CopyStationEdits(const COrdovaApp& app)
{
    StationEdits edits;
    auto lock = app.LockModel();
    for (int s = 0; s < kStationSlots; ++s) {
        const StationRecord& record = app.m_stationTable.Record(s, 0);
        edits[Slot(s)] = {record.type, record.group, record.comment};
    }
    return edits;
}

std::array<bool, kStationSlots> RegisteredStations(const COrdovaApp& app)
{
    std::array<bool, kStationSlots> registered{};
    auto lock = app.LockModel();
    for (int s = 0; s < kStationSlots; ++s)
        registered[Slot(s)] = app.m_stationTable.Record(s, 0).registered;
    return registered;
}

// Leaves the registration flags alone; those change in ApplyRegistration.
void StoreStationEdits(COrdovaApp& app, const StationEdits& edits)
{
    auto lock = app.LockModel();
    for (int s = 0; s < kStationSlots; ++s) {
        StationRecord& record = app.m_stationTable.Record(s, 0);
        record.type = edits[Slot(s)].type;
        record.group = edits[Slot(s)].group;
        record.comment = edits[Slot(s)].comment;
    }
}

StationRange DecadeStations(int decade)
{
    const int first = decade * kStationsPerDecade;
    // Decade 0 starts at 0 and is raised to 1, giving 1..9; decade 9 gives 90..99, the last valid
    // slots.
    return {std::max(first, StationTable::kFirstStation), first + kStationsPerDecade - 1};
}

StationPicks InitialStationPicks(int mode, int group, const std::array<bool, kStationSlots>& registered,
                                 const StationEdits& edits)
{
    StationPicks picks{};
    for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s) {
        const bool isRegistered = registered[Slot(s)];
        picks[Slot(s)] = mode == StationDialogMode::Registration ? StationPick{isRegistered, true}
                                                                 : MemberPickerPick(group, isRegistered, edits[Slot(s)]);
    }
    return picks;
}

bool IsDecadeEnabled(const StationPicks& picks, int decade)
{
    const StationRange range = DecadeStations(decade);
    for (int s = range.first; s <= range.last; ++s)
        if (picks[Slot(s)].enabled)
            return true;
    return false;
}

void SetDecadeTicked(StationPicks& picks, int decade, bool ticked)
{
    const StationRange range = DecadeStations(decade);
    // Skipping disabled stations keeps a decade box from pulling members of other groups into the
    // one being picked.
    for (int s = range.first; s <= range.last; ++s)
        if (picks[Slot(s)].enabled)
            picks[Slot(s)].ticked = ticked;
}

int CountTicked(const StationPicks& picks)
{
    return static_cast<int>(std::count_if(picks.begin() + StationTable::kFirstStation, picks.end(),
                                          [](const StationPick& p) { return p.ticked; }));
}

bool ApplyRegistration(COrdovaApp& app, const StationPicks& picks, const StationEdits& shown)
{
    {
        auto lock = app.LockModel();
        for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s) {
            StationRecord& record = app.m_stationTable.Record(s, 0);
            record.registered = picks[Slot(s)].ticked;
            // Ticking the station again later does not restore the group, because a ticked
            // station's group is not touched here.
            if (!record.registered)
                record.group = StationRecord::kNoGroup;
            record.type = shown[Slot(s)].type;
            record.comment = shown[Slot(s)].comment;
        }
    }
    // Follows the loop because clearing groups may have left one without members. Both saves run
    // even if the first fails.
    UpdateGroupUsage(app);
    const bool typesSaved = SaveTerminalTypes(app);
    const bool connectionsSaved = SaveConnections(app);
    return typesSaved && connectionsSaved;
}

bool ApplyMemberPicks(StationEdits& copy, int group, const StationPicks& picks, const StationEdits& shown)
{
    if (CountTicked(picks) > kMaxGroupMembers)
        return false;
    for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s) {
        StationEdit& edit = copy[Slot(s)];
        // An unticked station of another group matches neither branch and keeps its group: picking
        // for group 3 leaves a member of group 5 as it is.
        if (picks[Slot(s)].ticked)
            edit.group = group;
        else if (edit.group == group)
            edit.group = StationRecord::kNoGroup;
        edit.type = shown[Slot(s)].type;
        edit.comment = shown[Slot(s)].comment;
    }
    return true;
}
