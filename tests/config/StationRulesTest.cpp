/*
 * Tests the rules behind the station and group dialogs without opening a window: which stations
 * are offered and ticked, how ticks become memberships or registrations, when groups may be
 * stored, and how types are named and coloured. Picks and edits are plain arrays indexed by
 * station number, with slot 0 present but not offered as a station. Most functions work on such
 * arrays alone; ApplyRegistration and StoreGroups also change COrdovaApp and write Terminal.ini,
 * so their tests give it a temporary work folder.
 */
#include "config/GroupSettings.h"
#include "config/StationPicks.h"
#include "config/StationTypeStyles.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CPrivateProfile.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

namespace {

size_t At(int station) { return static_cast<size_t>(station); }

// Stations 1..count registered, with the groups given (the rest no group).
std::array<bool, kStationSlots> Registered(std::initializer_list<int> stations)
{
    std::array<bool, kStationSlots> registered{};
    for (int s : stations)
        registered[At(s)] = true;
    return registered;
}

// Stations that are not listed keep the default edit, which counts as having no group. Group
// indexes start at 0, so 0 is a real group and -1 means none.
StationEdits WithGroups(std::initializer_list<std::pair<int, int>> stationGroups)
{
    StationEdits edits;
    for (auto [station, group] : stationGroups)
        edits[At(station)].group = group;
    return edits;
}

} // namespace

// Both ends of a range are included. Decade 0 is one shorter than the others, 1 to 9, because
// station 00 is left out; decade 5 gives 50 to 59.
TEST(StationPicks, DecadeBoxesCoverOneToNineThenTensOfStations)
{
    struct Case { int decade; int first; int last; };
    for (const Case& c : {Case{0, 1, 9}, Case{1, 10, 19}, Case{5, 50, 59}, Case{9, 90, 99}}) {
        const StationRange range = DecadeStations(c.decade);
        EXPECT_EQ(range.first, c.first) << c.decade;
        EXPECT_EQ(range.last, c.last) << c.decade;
    }
}

// A station is offered if it is registered and either free or already in group 3, and ticked if it
// is in that group as well. Station 5 shows that membership without registration is not enough.
TEST(StationPicks, MemberPickerOffersOnlyTheGroupsMembersAndFreeRegisteredStations)
{
    const auto registered = Registered({1, 2, 3, 4});
    const StationEdits edits = WithGroups({{1, 3}, {2, -1}, {3, 5}, {5, 3}});
    const StationPicks picks = InitialStationPicks(StationDialogMode::MemberPicker, 3, registered, edits);
    struct Case { int station; bool ticked; bool enabled; };
    const Case cases[] = {
        {1, true, true},    // registered member
        {2, false, true},   // registered, no group
        {3, false, false},  // registered, another group
        {4, false, true},   // registered, no group
        {5, false, false},  // member, but not registered
        {6, false, false},  // neither
        {0, false, false},  // station 00 is never offered
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picks[At(c.station)].ticked, c.ticked) << c.station;
        EXPECT_EQ(picks[At(c.station)].enabled, c.enabled) << c.station;
    }
    // A decade needs just one usable station: 1, 2 and 4 enable decade 0.
    EXPECT_TRUE(IsDecadeEnabled(picks, 0));
    EXPECT_FALSE(IsDecadeEnabled(picks, 1)) << "no usable station among 10..19";
}

// Groups play no part in this mode: station 7 is in group 4 while 0 is passed as the group, and it
// is still ticked and enabled. Unregistered stations are enabled too, since this is where they get
// registered.
TEST(StationPicks, RegistrationTicksTheRegisteredAndOffersEveryStation)
{
    const StationPicks picks =
        InitialStationPicks(StationDialogMode::Registration, 0, Registered({7, 99}), WithGroups({{7, 4}}));
    for (int s = 1; s <= 99; ++s) {
        EXPECT_EQ(picks[At(s)].ticked, s == 7 || s == 99) << s;
        EXPECT_TRUE(picks[At(s)].enabled) << s;
    }
    EXPECT_EQ(CountTicked(picks), 2);
}

// Station 12 is disabled but already ticked. After ticking decade 1, all of 10 to 19 are therefore
// ticked; after clearing it, 12 alone remains and the count is 1.
TEST(StationPicks, DecadeBoxTouchesOnlyTheUsableStationsOfItsDecade)
{
    StationPicks picks{};
    for (int s = 1; s <= 99; ++s)
        picks[At(s)].enabled = s != 12;
    picks[At(12)].ticked = true;
    SetDecadeTicked(picks, 1, true);
    for (int s = 1; s <= 99; ++s)
        EXPECT_EQ(picks[At(s)].ticked, s >= 10 && s <= 19) << s;
    SetDecadeTicked(picks, 1, false);
    EXPECT_TRUE(picks[At(12)].ticked) << "a station that is not usable keeps its tick";
    EXPECT_EQ(CountTicked(picks), 1);
}

// Stations 89 to 99 are eleven picks, one too many. The count has to be checked before anything is
// written, or a refusal would leave the copy half changed: station 50 must still be in group 2
// afterwards.
TEST(StationPicks, ElevenMembersAreRefusedAndTheCopyStaysAsItWas)
{
    StationEdits copy = WithGroups({{50, 2}});
    StationEdits shown;
    for (int s = 0; s < kStationSlots; ++s)
        shown[At(s)] = {StationType::QZ5P, -1, QStringLiteral("c")};
    StationPicks picks{};
    for (int s = 89; s <= 99; ++s)
        picks[At(s)] = {true, true};
    const StationEdits before = copy;
    EXPECT_FALSE(ApplyMemberPicks(copy, 2, picks, shown));
    for (int s = 0; s < kStationSlots; ++s) {
        EXPECT_EQ(copy[At(s)].group, before[At(s)].group);
        EXPECT_EQ(copy[At(s)].type, before[At(s)].type);
    }

    // Without 89 ten picks are left, which is still allowed. Membership now follows the ticks
    // alone, so 50 drops out and 99 joins although shown has -1 for it. Types and comments are
    // taken from shown for unpicked stations as well, as station 1 proves.
    picks[At(89)].ticked = false;
    EXPECT_TRUE(ApplyMemberPicks(copy, 2, picks, shown));
    EXPECT_EQ(copy[At(50)].group, -1) << "an unticked member leaves the group";
    EXPECT_EQ(copy[At(89)].group, -1);
    EXPECT_EQ(copy[At(99)].group, 2);
    EXPECT_EQ(copy[At(1)].type, StationType::QZ5P);
    EXPECT_EQ(copy[At(1)].comment, QStringLiteral("c"));
}

// Station 4 loses its registration and station 5 gains one. The groups in shown are ignored, so 5
// stays in group 2 despite the -1 there. The inUse flags are worked out again from the members: 7
// loses its only one and 2 has station 5.
TEST(StationPicks, RegistrationStoresTicksTypesAndCommentsButNotTheGroups)
{
    TempFolder folder;
    // The file deliberately disagrees with the table, which has station 4 in group 7. A GROUP4
    // that still reads 2 at the end was therefore not written, neither as 7 nor as -1.
    folder.write("Terminal.ini", "[TERMINAL]\r\nGROUP4=2\r\n");
    COrdovaApp app;
    app.m_workFolder = folder.path();
    app.m_stationTable.Record(4, 0) = StationRecord{};
    app.m_stationTable.Record(4, 0).registered = true;
    app.m_stationTable.Record(4, 0).group = 7;
    app.m_stationTable.Record(5, 0).group = 2;
    app.m_groups[7].inUse = true;

    StationPicks picks{};
    picks[At(5)] = {true, true};
    StationEdits shown;
    shown[At(5)] = {StationType::QZ2E, -1, QStringLiteral("Pump room")};
    ASSERT_TRUE(ApplyRegistration(app, picks, shown));

    EXPECT_FALSE(app.m_stationTable.Record(4, 0).registered);
    EXPECT_EQ(app.m_stationTable.Record(4, 0).group, -1) << "no longer connected, so out of its group";
    EXPECT_FALSE(app.m_groups[7].inUse);
    EXPECT_TRUE(app.m_groups[2].inUse);
    EXPECT_TRUE(app.m_stationTable.Record(5, 0).registered);
    EXPECT_EQ(app.m_stationTable.Record(5, 0).group, 2);
    EXPECT_EQ(app.m_stationTable.Record(5, 0).type, StationType::QZ2E);

    const CPrivateProfile file(folder.file("Terminal.ini"));
    EXPECT_EQ(file.GetInt("CONN", "KNO4", -1), 0);
    EXPECT_EQ(file.GetInt("CONN", "KNO5", -1), 1);
    EXPECT_EQ(file.GetInt("TERMINAL", "TYPE5", -1), StationType::QZ2E);
    EXPECT_EQ(file.GetString("TERMINAL", "COMMENT5", {}, 100), QStringLiteral("Pump room"));
    EXPECT_EQ(file.GetInt("TERMINAL", "GROUP4", -9), 2) << "the group keys are not rewritten here";
}

// Group 15 gets the twelve stations 30 to 41, of which the first ten by number are kept and 40 and
// 41 left out. Group 0 is given stations 0 and 2 but lists only 2.
TEST(GroupSettings, RowsShowAtMostTenMembersInAscendingOrder)
{
    StationEdits edits;
    for (int s = 30; s <= 41; ++s)
        edits[At(s)].group = 15;
    edits[At(2)].group = 0;
    edits[At(0)].group = 0;
    const GroupRowMembers rows = MembersOfRows(edits);
    EXPECT_EQ(rows[0], std::vector<int>{2}) << "station 00 is no member";
    EXPECT_EQ(rows[15], (std::vector<int>{30, 31, 32, 33, 34, 35, 36, 37, 38, 39}));
    EXPECT_TRUE(rows[7].empty());
}

// A passing check reports group -1 and no name. For a clash, the later group is reported, 6 and
// not 2, together with the name stripped of its outer blanks. Names are compared even for groups
// without members, but empty ones are left out of the comparison.
TEST(GroupSettings, ApplyChecksNamesThenMemberCounts)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, QString>> names;
        std::vector<std::pair<int, int>> members;   // station, group
        GroupCheck::Problem problem;
        int group;
        QString shared;
    };
    const Case cases[] = {
        {"groups without members may be nameless", {}, {}, GroupCheck::None, -1, {}},
        {"a group with members needs a name", {{0, "A"}}, {{3, 0}, {4, 1}}, GroupCheck::MissingName, 1, {}},
        {"blanks are no name", {{1, "   "}}, {{4, 1}}, GroupCheck::MissingName, 1, {}},
        {"names equal but for blanks clash", {{2, "Hall"}, {6, " Hall "}}, {}, GroupCheck::DuplicateName, 6, "Hall"},
        {"names differing in case do not", {{2, "Hall"}, {6, "hall"}}, {}, GroupCheck::None, -1, {}},
        {"two empty names do not clash", {{2, ""}, {6, ""}}, {}, GroupCheck::None, -1, {}},
        {"more than ten members", {{9, "Big"}},
         {{1, 9}, {2, 9}, {3, 9}, {4, 9}, {5, 9}, {6, 9}, {7, 9}, {8, 9}, {10, 9}, {11, 9}, {12, 9}},
         GroupCheck::TooManyMembers, 9, {}},
    };
    for (const Case& c : cases) {
        GroupNames names;
        for (const auto& [g, name] : c.names)
            names[At(g)] = name;
        StationEdits edits;
        for (auto [s, g] : c.members)
            edits[At(s)].group = g;
        const GroupCheck check = CheckGroups(names, edits);
        EXPECT_EQ(check.problem, c.problem) << c.what;
        EXPECT_EQ(check.group, c.group) << c.what;
        EXPECT_EQ(check.name, c.shared) << c.what;
    }
}

// Only the clash puts its own data into the text. The other two messages do not mention the group,
// so a caller has to show it from the group field of the check.
TEST(GroupSettings, MessagesQuoteTheFieldName)
{
    EXPECT_EQ(GroupCheckMessage({GroupCheck::MissingName, 1, {}}),
              QStringLiteral("\"グループ名\"が未入力です。"));
    EXPECT_EQ(GroupCheckMessage({GroupCheck::DuplicateName, 6, QStringLiteral("Hall")}),
              QStringLiteral("\"グループ名\"エラー : Hall"));
    EXPECT_EQ(GroupCheckMessage({GroupCheck::TooManyMembers, 9, {}}),
              QStringLiteral("1グループに登録できる端末は10個までです。"));
}

// Group 4 is marked in use without having a member, so storing must clear the mark. The name keeps
// its blanks in memory but reads back from the file without them.
TEST(GroupSettings, StoreWritesTypesGroupsAndNamesAndMarksGroupsInUse)
{
    TempFolder folder;
    COrdovaApp app;
    app.m_workFolder = folder.path();
    app.m_groups[4].inUse = true;
    GroupNames names;
    names[1] = QStringLiteral(" Line 2 ");
    // Starts from the current table and alters station 8 alone, because the edits cover every
    // station.
    StationEdits edits = CopyStationEdits(app);
    edits[At(8)] = {StationType::QZ3T, 1, QStringLiteral("Press")};
    ASSERT_TRUE(StoreGroups(app, names, edits));

    EXPECT_EQ(app.m_groups[1].name, QStringLiteral(" Line 2 ")) << "stored as typed";
    EXPECT_TRUE(app.m_groups[1].inUse);
    EXPECT_FALSE(app.m_groups[4].inUse) << "a group that lost its last member is no longer in use";
    EXPECT_EQ(app.m_stationTable.Record(8, 0).group, 1);
    // The two kinds of key count differently: the name of group index 1 is under NAME2, while
    // GROUP8 belongs to station 8 and holds the index 1 itself.
    const CPrivateProfile file(folder.file("Terminal.ini"));
    EXPECT_EQ(file.GetInt("TERMINAL", "GROUP8", -9), 1);
    EXPECT_EQ(file.GetInt("TERMINAL", "TYPE8", -9), StationType::QZ3T);
    EXPECT_EQ(file.GetString("GROUP", "NAME2", {}, 100), QStringLiteral("Line 2"));
}

// The numbers are written out instead of the StationType names because they are what the TYPE keys
// in Terminal.ini store, so renumbering the constants would misread existing files.
TEST(StationTypeStyles, EveryTypeHasItsNameAndColour)
{
    struct Case { int type; const char* name; unsigned rgb; bool buttonFace; };
    const Case cases[] = {
        {4, "QZ2E(ZENALINK)", 0xFF8000, false}, {3, "QZ9H(ZENALINK)", 0x00FFFF, false},
        {5, "QZ3T(ZENALINK)", 0xFF00FF, false}, {0, "QZ6C(電力測定)", 0, true},
        {1, "QZ6C(パルス測定)", 0x00FF00, false}, {2, "QZ6D(ZENALINK)", 0xFFFF00, false},
        {6, "QZ5P(ZENALINK)", 0xCC99FF, false},
    };
    for (const Case& c : cases) {
        const StationTypeStyle* style = FindStationTypeStyle(c.type);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(StationTypeLabel(c.type), QString::fromUtf8(c.name));
        EXPECT_EQ(style->buttonFace, c.buttonFace);
        // A type drawn in the button face takes its colour from the palette, so its rgb value is
        // not compared.
        if (!c.buttonFace) {
            EXPECT_EQ(style->rgb, c.rgb) << c.name;
        }
    }
    // 7 is just past the last type and gets an empty label. The colon in a tool tip appears only
    // when there is a comment to follow it.
    EXPECT_TRUE(StationTypeLabel(7).isEmpty());
    EXPECT_EQ(StationToolTip(StationTypeLabel(6), QStringLiteral("Boiler")), QStringLiteral("QZ5P(ZENALINK):Boiler"));
    EXPECT_EQ(StationToolTip(StationTypeLabel(6), {}), QStringLiteral("QZ5P(ZENALINK)"));
}
