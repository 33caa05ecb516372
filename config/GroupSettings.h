#pragma once

#include "config/StationPicks.h"

#include <QString>
#include <array>
#include <vector>

class COrdovaApp;

// The rules of the group settings dialog, free of widgets: the members each
// row shows, the checks before anything is stored, and the store itself.

inline constexpr int kGroupRows = 16;

using GroupNames = std::array<QString, kGroupRows>;

// The names of the 16 groups, and the names stored as typed.
GroupNames CopyGroupNames(const COrdovaApp& app);
void StoreGroupNames(COrdovaApp& app, const GroupNames& names);

// The members 1..99 of each group in ascending order, at most the ten a row
// shows: a hand-edited Terminal.ini may put more into one group.
using GroupRowMembers = std::array<std::vector<int>, kGroupRows>;
GroupRowMembers MembersOfRows(const StationEdits& edits);

// What keeps Apply from storing.
struct GroupCheck
{
    enum Problem {
        None,
        MissingName,    // a group with members has a blank name
        DuplicateName,  // two groups share a name (blanks around it ignored)
        TooManyMembers, // a group has more than ten members
        UnwritableText, // Terminal.ini's code page lacks a character of a name or comment
    };
    Problem problem = None;
    int group = -1;     // the group concerned (-1 for a station's comment)
    QString name;       // the name shared, trimmed; the text that cannot be written
};
GroupCheck CheckGroups(const GroupNames& names, const StationEdits& edits);

// The text and the box style of a problem's message.
QString GroupCheckMessage(const GroupCheck& check);
unsigned GroupCheckBoxStyle(const GroupCheck& check);

// Stores the names as typed and the types, groups and comments of stations
// 0..99, writes [TERMINAL] TYPEn/COMMENTn/GROUPn and [GROUP] NAMEn of
// Terminal.ini and marks the groups in use. False when the file could not be
// written; the model holds the choice all the same.
bool StoreGroups(COrdovaApp& app, const GroupNames& names, const StationEdits& edits);
