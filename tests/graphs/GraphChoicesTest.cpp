/*
 * Checks which stations and groups the graph dialogs may offer and how marked stations turn into a
 * list of terminal numbers. CollectStations expands each marked station by its type, its unit
 * kinds and the chosen item, up to a fixed limit. The list functions read registration, names and
 * group membership from the settings fixture.
 */
#include "GraphSettingsFixture.h"

#include "graphs/data/GraphChoices.h"
#include "graphs/data/GraphCodes.h"
#include "model/CodeSpaces.h"

#include <gtest/gtest.h>

namespace {

using Marks = std::array<bool, StationTable::kStationsPerUnit>;
using Types = std::array<int, StationTable::kStationsPerUnit>;

} // namespace

TEST(GraphChoices, AQz6dCannotBeMarkedForPowerFactorOrHistoricalPower)
{
    struct Case {
        int type, kind, item;
        bool pickable;
    };
    const Case cases[] = {
        {StationType::QZ6D, GraphKind::PowerFactor, 0, false},
        {StationType::QZ6D, GraphKind::Historical, HistoricalQuantity::Power, false},
        {StationType::QZ6D, GraphKind::Historical, HistoricalQuantity::Current, true},
        {StationType::QZ6D, GraphKind::Daily, GraphItem::ActiveEnergy, true},
        {StationType::QZ6D, GraphKind::Demand, 0, true},
        {StationType::QZ2E, GraphKind::PowerFactor, 0, true},
        {StationType::QZ6CPulse, GraphKind::Historical, HistoricalQuantity::Power, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsStationPickable(c.type, c.kind, c.item), c.pickable) << c.type << " " << c.kind << " " << c.item;
}

TEST(GraphChoices, MarkedQz5pStationsBringTheirUnitsAndTwoChannelUnitsComeTwice)
{
    Marks marked{};
    Types types{};
    UnitKindTable kinds{};
    // Both QZ5P stations bring units numbered station + 100 to station + 700, while station 20 has
    // no such type and comes alone. Unit 109 is a pulse unit and appears twice for counts, one
    // entry per channel; analog unit 209 does the same for digital values. Order follows the
    // station, then the unit.
    marked[4] = marked[9] = marked[20] = true;
    types[4] = types[9] = StationType::QZ5P;
    kinds[9][1] = UnitKind::Pulse;
    kinds[9][2] = UnitKind::Analog;

    std::vector<int> expected{4, 104, 204, 304, 404, 504, 604, 704, 9, 109, 209, 309, 409, 509, 609, 709, 20};
    EXPECT_EQ(CollectStations(marked, types, kinds, GraphItem::ActiveEnergy), expected);

    expected = {4, 104, 204, 304, 404, 504, 604, 704, 9, 109, 109, 209, 309, 409, 509, 609, 709, 20};
    EXPECT_EQ(CollectStations(marked, types, kinds, GraphItem::CountValue), expected);
    expected = {4, 104, 204, 304, 404, 504, 604, 704, 9, 109, 209, 209, 309, 409, 509, 609, 709, 20};
    EXPECT_EQ(CollectStations(marked, types, kinds, GraphItem::DigitalValue), expected);
}

TEST(GraphChoices, ASelectionStopsAtEightHundredTerminals)
{
    Marks marked{};
    Types types{};
    UnitKindTable kinds{};
    // A station with seven pulse units gives at least 1 + 7 * 2 = 15 entries, so 99 stations would
    // give 1485 or more. The limit cuts the end of the list, and station 1 stays in front.
    for (int s = 1; s <= 99; ++s) {
        marked[static_cast<size_t>(s)] = true;
        types[static_cast<size_t>(s)] = StationType::QZ5P;
        kinds[static_cast<size_t>(s)].fill(UnitKind::Pulse);
    }
    const std::vector<int> terminals = CollectStations(marked, types, kinds, GraphItem::CountValue);
    ASSERT_EQ(terminals.size(), static_cast<size_t>(kMaxGraphSelection));
    EXPECT_EQ(terminals.front(), 1);
}

TEST(GraphChoices, TheListsOfferRegisteredStationsAndGroupsWithARegisteredMember)
{
    GraphSettingsFixture f;
    f.terminal(2).m_connected = 1;
    f.terminal(2).m_comment = QStringLiteral("Line 2");
    // The stored group index counts from 0 while group numbers count from 1, so index 4 is group 5
    // and index 1 is group 2.
    f.terminal(2).m_group = 4;
    f.terminal(7).m_connected = 1;
    f.terminal(8).m_group = 1;  // not registered: group 2 has no registered member
    f.group(5).m_name = QStringLiteral("Plant");

    const auto stations = StationChoices(*f.config);
    ASSERT_EQ(stations.size(), 2u);
    EXPECT_EQ(stations[0].number, 2);
    // The number is padded to two digits, and the separator stays when the comment is empty, as
    // for station 7.
    EXPECT_EQ(stations[0].text, QStringLiteral("02 : Line 2"));
    EXPECT_EQ(stations[1].text, QStringLiteral("07 : "));

    const auto groups = GroupChoices(*f.config);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].number, 5);
    EXPECT_EQ(groups[0].text, QStringLiteral("05 : Plant"));
    // This result is indexed from 0 like m_group, not by the group number shown in the list: entry
    // 4 is group 5.
    const auto pickable = GroupsWithRegisteredMember(*f.config);
    EXPECT_TRUE(pickable[4]);
    EXPECT_FALSE(pickable[1]);
}
