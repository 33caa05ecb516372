/*
 * Moves group names and station memberships between the model and detached copies, and decides
 * whether edited copies may be stored. CheckGroups returns the first problem it meets, which
 * GroupCheckMessage and GroupCheckBoxStyle turn into a message box's text and style. StoreGroups
 * does no checking of its own, so CheckGroups has to pass first. Model access here takes the
 * model's lock; the checks work on the copies alone and need none.
 */
#include "config/GroupSettings.h"

#include "config/TerminalIni.h"
#include "config/TerminalIniText.h"
#include "model/COrdovaApp.h"
#include "model/GroupLinks.h"
#include "platform/CResources.h"
#include "platform/MsgBoxTypes.h"

namespace {

constexpr int kGroupNameString = 10130;
constexpr int kErrorString = 3605;
constexpr int kNotEnteredString = 3617;
constexpr int kTooManyMembersString = 3600;

size_t Index(int i)
{
    return static_cast<size_t>(i);
}

// Guards array indexing: a station's group may be none, so it must pass here before it is used as
// a subscript.
bool HasGroupIndex(int group)
{
    return group >= 0 && group < kGroupRows;
}

// Every station 0..99 counts: a group is only left nameless when nothing
// refers to it.
std::array<int, kGroupRows> MemberCounts(const StationEdits& edits, int firstStation)
{
    std::array<int, kGroupRows> counts{};
    for (int s = firstStation; s < kStationSlots; ++s)
        if (HasGroupIndex(edits[Index(s)].group))
            ++counts[Index(edits[Index(s)].group)];
    return counts;
}

QString QuotedGroupName()
{
    return QLatin1Char('"') + LoadResString(kGroupNameString) + QLatin1Char('"');
}

// Every name and comment is written again, so each must survive the file's
// code page (a comment read under another interface language may not).
GroupCheck CheckWritable(const GroupNames& names, const StationEdits& edits)
{
    for (int g = 0; g < kGroupRows; ++g)
        if (!TerminalIniHolds(names[Index(g)]))
            return {GroupCheck::UnwritableText, g, names[Index(g)]};
    for (const StationEdit& edit : edits)
        if (!TerminalIniHolds(edit.comment))
            return {GroupCheck::UnwritableText, -1, edit.comment};
    return {};
}

} // namespace

GroupNames CopyGroupNames(const COrdovaApp& app)
{
    GroupNames names;
    auto lock = app.LockModel();
    for (int g = 0; g < kGroupRows; ++g)
        names[Index(g)] = app.m_groups[Index(g)].name;
    return names;
}

void StoreGroupNames(COrdovaApp& app, const GroupNames& names)
{
    auto lock = app.LockModel();
    for (int g = 0; g < kGroupRows; ++g)
        app.m_groups[Index(g)].name = names[Index(g)];
}

GroupRowMembers MembersOfRows(const StationEdits& edits)
{
    GroupRowMembers rows;
    for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s) {
        // Starting at station 1 keeps station 0 out of the rows, although CheckGroups still counts
        // it as a reference to its group.
        const int group = edits[Index(s)].group;
        if (HasGroupIndex(group) && rows[Index(group)].size() < Index(kMaxGroupMembers))
            rows[Index(group)].push_back(s);
    }
    return rows;
}

GroupCheck CheckGroups(const GroupNames& names, const StationEdits& edits)
{
    // Counts from station 0: if station 0 alone refers to group 3 and that name is blank, the
    // result is MissingName for group 3, even though its row shows no members.
    const auto referenced = MemberCounts(edits, 0);
    for (int g = 0; g < kGroupRows; ++g)
        if (referenced[Index(g)] > 0 && names[Index(g)].trimmed().isEmpty())
            return {GroupCheck::MissingName, g, {}};
    for (int g = 1; g < kGroupRows; ++g) {
        const QString name = names[Index(g)].trimmed();
        // Blank names never clash, so several unused groups may stay nameless. The later group of
        // a pair is reported: "A", "B", " A" gives group 2 with the name "A".
        for (int h = 0; h < g && !name.isEmpty(); ++h)
            if (names[Index(h)].trimmed() == name)
                return {GroupCheck::DuplicateName, g, name};
    }
    // Station 0 takes none of the ten places: stations 0 to 10 in one group count as 10 and pass,
    // stations 1 to 11 count as 11 and fail.
    const auto members = MemberCounts(edits, StationTable::kFirstStation);
    for (int g = 0; g < kGroupRows; ++g)
        if (members[Index(g)] > kMaxGroupMembers)
            return {GroupCheck::TooManyMembers, g, {}};
    return CheckWritable(names, edits);
}

QString GroupCheckMessage(const GroupCheck& check)
{
    switch (check.problem) {
    case GroupCheck::MissingName: return QuotedGroupName() + LoadResString(kNotEnteredString);
    case GroupCheck::DuplicateName:
        return QuotedGroupName() + LoadResString(kErrorString) + QStringLiteral(" : ") + check.name;
    case GroupCheck::TooManyMembers: return LoadResString(kTooManyMembersString);
    case GroupCheck::UnwritableText: return UnwritableTextMessage(check.name);
    case GroupCheck::None: break;
    }
    return {};
}

// The framework's box shows the exclamation mark on an OK box that asks for
// no icon of its own.
unsigned GroupCheckBoxStyle(const GroupCheck& check)
{
    return check.problem == GroupCheck::TooManyMembers ? MB_OK | MB_ICONHAND : MB_OK | MB_ICONEXCLAMATION;
}

bool StoreGroups(COrdovaApp& app, const GroupNames& names, const StationEdits& edits)
{
    // The model is filled before the saves, which receive only the application and no edits. Each
    // save has its own statement, so a failure of the first does not skip the second, and the
    // group usage is updated whatever the saves return.
    StoreGroupNames(app, names);
    StoreStationEdits(app, edits);
    const bool typesSaved = SaveTerminalTypes(app);
    const bool groupsSaved = SaveStationGroups(app);
    UpdateGroupUsage(app);
    return typesSaved && groupsSaved;
}
