/*
 * Calls the placement and mode-table functions directly, with no window, meter or thread, and
 * compares the results with literal numbers. The geometry tests hand in a reference cell, a panel
 * size and a form width of 1000, and check the frame and panel positions that come back. The
 * wiring tests hand in a wiring value and a screen mode and check the mode that follows. The group
 * member test alone builds an application object, because membership is read from its group names
 * and station table.
 */
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "monitor/GroupSlots.h"
#include "monitor/MonitorLayouts.h"
#include "monitor/PanelKeySteps.h"
#include "monitor/QZ5PModeTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Where the panels go, and the screens that a unit's wiring allows.

namespace {

using ST = StationType::Code;
const QSize kCell(176, 176);  // the QZ3T face every layout measures by

} // namespace

TEST(MonitorPanels, AreNumberedAroundTheGapOfTheControlIds)
{
    EXPECT_EQ(MonitorPanelId(0), 1000);
    EXPECT_EQ(MonitorPanelId(9), 1009);
    // The panel ids jump from 1009 to 1015, so an index cannot simply be added to 1000 once it
    // reaches 10.
    EXPECT_EQ(MonitorPanelId(10), 1015);
    EXPECT_EQ(MonitorPanelId(11), 1016);
    // The frame ids skip a single number, 1030, where the panel ids skip five. A frame is
    // therefore 20 above its panel at index 9 (1009 and 1029) but 16 above it at index 10 (1015
    // and 1031).
    EXPECT_EQ(MonitorFrameId(9), 1029);
    EXPECT_EQ(MonitorFrameId(10), 1031);
    EXPECT_EQ(MonitorFrameId(11), 1032);
    EXPECT_EQ(MonitorPanelIndex(1016), 11);
    // An id inside the gap gives -1, not the nearest panel; other controls of the form may use
    // these ids.
    EXPECT_EQ(MonitorPanelIndex(1012), -1);
    EXPECT_EQ(MonitorPanelIndex(1010), -1);
}

TEST(MonitorLayout, FollowsTheModelTheQZ2ESizeAndTheQZ5PUnitKind)
{
    // The last argument is the size choice: 0 gives the large QZ2E, 1 the small one. The other
    // models below are given 1 and take no notice of it.
    EXPECT_EQ(LayoutForStation(ST::QZ2E, 0, 0), PanelLayout::QZ2ELarge);
    EXPECT_EQ(LayoutForStation(ST::QZ2E, 0, 1), PanelLayout::QZ2ESmall);
    EXPECT_EQ(LayoutForStation(ST::QZ5P, UnitKind::Analog, 1), PanelLayout::QZ5PAnalog);
    EXPECT_EQ(LayoutForStation(ST::QZ5P, UnitKind::Pulse, 1), PanelLayout::QZ5PPulse);
    EXPECT_EQ(LayoutForStation(ST::QZ5P, UnitKind::PowerE, 1), PanelLayout::QZ5PPower);
    // A unit kind or station type without an entry still gets a layout: '?' falls back to the
    // power layout of the QZ5P, type 42 to that of the QZ6C.
    EXPECT_EQ(LayoutForStation(ST::QZ5P, '?', 1), PanelLayout::QZ5PPower);
    EXPECT_EQ(LayoutForStation(42, 0, 1), PanelLayout::QZ6CPower);
    EXPECT_EQ(LayoutOf(PanelLayout::QZ3T).panels.size(), 11u);
    // The demand panel is an index from 0, so 10 is the last of the eleven panels.
    EXPECT_EQ(LayoutOf(PanelLayout::QZ3T).demandPanel, 10);
    EXPECT_EQ(LayoutOf(PanelLayout::QZ2ESmall).face, 5);
    EXPECT_EQ(LayoutOf(PanelLayout::QZ2ELarge).panels[9].buttonEnabled, 212);
}

TEST(MonitorLayout, PlacesThreeColumnsAroundTheMiddleOfTheForm)
{
    const PanelPlace first = PlaceMonitorPanel(PanelLayout::QZ6CPower, 0, kCell, QSize(176, 176), 1000);
    // Columns are 231 apart and frames 211 wide, so three take 2 * 231 + 211 = 673 pixels, and
    // (1000 - 673) / 2 gives a left edge of 163.
    EXPECT_EQ(first.frame, QRect(163, 80, 211, 211));
    // The panel is centred across its frame, 163 + (211 - 176) / 2 = 180, and sits 20 below the
    // frame's top.
    EXPECT_EQ(first.panel, QPoint(180, 100));
    const PanelPlace fourth = PlaceMonitorPanel(PanelLayout::QZ6CPower, 3, kCell, QSize(176, 176), 1000);
    EXPECT_EQ(fourth.frame.topLeft(), QPoint(163, 80 + 232));
    // The QZ6D's voltage sits in the middle of its row.
    const PanelPlace qz6d = PlaceMonitorPanel(PanelLayout::QZ6D, 3, kCell, QSize(176, 176), 1000);
    // Index 3 would be the first column in the other three-column layout; here it moves one column
    // step to the right, to x = 394.
    EXPECT_EQ(qz6d.frame.topLeft(), QPoint(163 + 231, 80 + 232));
    const PanelPlace narrow = PlaceMonitorPanel(PanelLayout::QZ9H, 1, kCell, QSize(73, 176), 1000);
    // A narrower panel keeps the frame of its column and is centred in it: (211 - 73) / 2 = 69, so
    // x = 463.
    EXPECT_EQ(narrow.panel, QPoint(394 + (211 - 73) / 2, 100));
}

// Every panel of the large QZ2E lies inside its frame with a margin, and
// frames and panels keep a gap between each other, for the face as drawn
// and for one that measures wider than the reference face.
TEST(MonitorLayout, TheLargeQZ2EKeepsEachPanelInsideItsFrameWithGapsBetween)
{
    for (const QSize panelSize : {QSize(176, 351), QSize(190, 351)}) {
        std::vector<PanelPlace> places;
        for (int i = 0; i < static_cast<int>(LayoutOf(PanelLayout::QZ2ELarge).panels.size()); ++i)
            places.push_back(PlaceMonitorPanel(PanelLayout::QZ2ELarge, i, kCell, panelSize, 1000));
        for (size_t i = 0; i < places.size(); ++i) {
            const QRect panel(places[i].panel, panelSize);
            // Shrinking the frame by 4 on each side before the test demands a margin of at least 4
            // pixels around the panel.
            EXPECT_TRUE(places[i].frame.adjusted(4, 4, -4, -4).contains(panel)) << i << " " << panelSize.width();
            for (size_t j = i + 1; j < places.size(); ++j) {
                EXPECT_FALSE(places[i].frame.intersects(places[j].frame)) << i << " " << j;
                // Growing one panel by 4 on each side is enough to demand a gap of 4 pixels, so
                // each pair needs checking only once.
                EXPECT_FALSE(panel.adjusted(-4, -4, 4, 4).intersects(QRect(places[j].panel, panelSize))) << i << " " << j;
            }
        }
        // Five to a row, as the small layout; the sixth starts the second.
        EXPECT_EQ(places[5].frame.left(), places[0].frame.left());
        EXPECT_GT(places[5].frame.top(), places[4].frame.top());
    }
}

TEST(MonitorLayout, PlacesFiveColumnsOfTheSmallQZ2EAndTheQZ3T)
{
    const PanelPlace small = PlaceMonitorPanel(PanelLayout::QZ2ESmall, 6, kCell, QSize(88, 176), 1000);
    // Index 6 is 5 + 1, the second column of the second row, one row step of 232 further down.
    EXPECT_EQ(small.frame, QRect(200, 80 + 232, 184, 211));
    EXPECT_EQ(small.panel, QPoint(200 + (184 - 88) / 2, 100 + 232));
    // The QZ3T has five panels to a row and an eleventh in the third.
    const PanelPlace qz3t = PlaceMonitorPanel(PanelLayout::QZ3T, 10, kCell, QSize(176, 176), 1000);
    // Index 10 is 2 * 5 + 0, the first column of the third row, two row steps down.
    EXPECT_EQ(qz3t.frame.topLeft(), QPoint(7, 80 + 464));
    EXPECT_EQ(qz3t.panel, QPoint(12, 100 + 464));
    // A form whose controls need more room moves everything down.
    EXPECT_EQ(PlaceMonitorPanel(PanelLayout::QZ3T, 0, kCell, QSize(176, 176), 1000, 95).panel, QPoint(12, 115));
}

TEST(GroupSlot, RowTwoStartsBelowTheTallPanelOfRowOne)
{
    GroupSlotMeasures m;
    m.clientWidth = 1000;
    m.panel = QSize(88, 176);
    m.tallPanelHeight = 176;
    m.stationLabel = QSize(30, 14);
    m.numberLabel = QSize(20, 16);
    m.commentHeight = 16;
    const GroupSlotPlace place = PlaceGroupSlot(6, m);
    // Frames are 190 wide and 194 apart, so five take 966 pixels and start at (1000 - 966) / 2 =
    // 17. Slot 6 is the second of row two: 17 + 194 = 211 across, and 80 + 236 + 20 = 336 down.
    EXPECT_EQ(place.frame, QRect(211, 336, 190, 236));
    EXPECT_EQ(place.stationLabel, QRect(221, 351, 30, 14));
    // The number follows the station label without a gap, 221 + 30 = 251. The two have different
    // heights but share a bottom edge: 351 + 14 and 349 + 16 are both 365.
    EXPECT_EQ(place.numberLabel, QRect(251, 349, 20, 16));
    EXPECT_EQ(place.comment, QRect(218, 369, 176, 16));
    // The panel is centred in the frame, 211 + (190 - 88) / 2 = 262. It ends at 391 + 176 = 567, 5
    // pixels above the frame's bottom at 572.
    EXPECT_EQ(place.panel, QPoint(262, 391));
    const GroupSlotPlace first = PlaceGroupSlot(0, m);
    EXPECT_EQ(first.frame.topLeft(), QPoint(17, 80));
}

TEST(GroupSlot, StartsEachModelOnItsMainQuantity)
{
    EXPECT_EQ(GroupSlotSetupOf(ST::QZ2E)->face, 5);
    EXPECT_EQ(GroupSlotSetupOf(ST::QZ2E)->buttonEnabled, 220);
    EXPECT_EQ(GroupSlotSetupOf(ST::QZ6C)->mode, 10);
    EXPECT_EQ(GroupSlotSetupOf(ST::QZ5P)->mode, 4);
    // Unlike LayoutForStation, which falls back to a layout, an unknown type has no setup here,
    // and a caller must test the optional before using it.
    EXPECT_FALSE(GroupSlotSetupOf(7).has_value());
    EXPECT_FALSE(GroupSlotSetupOf(-1).has_value());
}

TEST(GroupMembers, AreTheFirstTenStationsOfTheGroupInStationOrder)
{
    COrdovaApp app;
    // The two names differ only in case, so a comparison that ignored case would mix station 4
    // into the first group.
    app.m_groups[2].name = QStringLiteral("Hall");
    app.m_groups[3].name = QStringLiteral("hall");
    // Fifteen odd stations are written from high to low, so the ascending result cannot come from
    // the order of writing.
    for (int station = 29; station >= 1; station -= 2)
        app.m_stationTable.Record(station, 0).group = 2;
    app.m_stationTable.Record(4, 0).group = 3;
    const GroupMembers members = GroupMembersOf(app, QStringLiteral("Hall"));
    EXPECT_EQ(members.stations, (std::vector<int>{1, 3, 5, 7, 9, 11, 13, 15, 17, 19}));
    EXPECT_TRUE(members.truncated);
    // The total counts the whole group, also the five stations that the limit of ten leaves out.
    EXPECT_EQ(members.total, 15);
    EXPECT_EQ(GroupMembersOf(app, QStringLiteral("hall")).stations, std::vector<int>{4});
    EXPECT_FALSE(GroupMembersOf(app, QStringLiteral("hall")).truncated);
    EXPECT_TRUE(GroupMembersOf(app, QString()).stations.empty());
}

TEST(QZ3TVoltage, FollowsTheWiringWithinTheVoltageScreensOnly)
{
    // Screens 8 to 10 pair with 11 to 13, three apart. Wiring 2 takes the upper three, wirings 0
    // and 1 the lower, so 8 becomes 11 and 12 becomes 9.
    EXPECT_EQ(QZ3TVoltageScreen(2, 8), 11);
    EXPECT_EQ(QZ3TVoltageScreen(2, 10), 13);
    EXPECT_EQ(QZ3TVoltageScreen(0, 12), 9);
    EXPECT_EQ(QZ3TVoltageScreen(1, 11), 8);
    // An empty result means that the screen already fits the wiring and nothing has to be put.
    EXPECT_EQ(QZ3TVoltageScreen(2, 12), std::nullopt);
    EXPECT_EQ(QZ3TVoltageScreen(0, 9), std::nullopt);
    // Screens that show no voltage stay, whatever the wiring.
    EXPECT_EQ(QZ3TVoltageScreen(2, 5), std::nullopt);
    EXPECT_EQ(QZ3TVoltageScreen(2, 1), std::nullopt);
    EXPECT_EQ(QZ3TVoltageScreen(0, 14), std::nullopt);
}

TEST(QZ5PWiring, OfTheOneStationViewActsOnThePanelsOwnQuantity)
{
    // The arguments are panel, wiring and present mode. The result is always a mode, and an
    // unchanged one means that there is nothing to switch.
    EXPECT_EQ(OneStationWiringMode(0, 0, 1), 4);
    EXPECT_EQ(OneStationWiringMode(0, 2, 7), 1);
    EXPECT_EQ(OneStationWiringMode(1, 0, 23), 19);   // every current but circuit 2 becomes circuit 1
    EXPECT_EQ(OneStationWiringMode(1, 0, 20), 20);
    EXPECT_EQ(OneStationWiringMode(1, 2, 21), 24);
    EXPECT_EQ(OneStationWiringMode(6, 1, 34), 31);
    EXPECT_EQ(OneStationWiringMode(2, 0, 35), 36);
    EXPECT_EQ(OneStationWiringMode(2, 0, 37), 37);
    EXPECT_EQ(OneStationWiringMode(3, 2, 40), 38);
    EXPECT_EQ(OneStationWiringMode(1, 0, 10), 10);   // not the panel's quantity
    EXPECT_EQ(OneStationWiringMode(8, 1, 94), 94);
    EXPECT_EQ(OneStationWiringMode(1, 3, 23), 23);   // unknown wiring
}

TEST(QZ5PWiring, OfTheGroupViewHasItsOwnTable)
{
    // Where the two views' tables differ, each view keeps its own.
    EXPECT_EQ(GroupWiringMode(0, 23), 20);
    EXPECT_EQ(OneStationWiringMode(1, 0, 23), 19);
    EXPECT_EQ(GroupWiringMode(0, 31), 28);
    EXPECT_EQ(GroupWiringMode(2, 21), 24);
    EXPECT_EQ(GroupWiringMode(1, 37), 35);
    EXPECT_EQ(GroupWiringMode(1, 44), 44);
    EXPECT_EQ(GroupWiringMode(7, 21), 21);
}

TEST(QZ5PWiring, NeverLeadsToAScreenTheFaceLacks)
{
    // The live screens of the QZ5P face: quantities, analog and pulse inputs,
    // input states.
    auto live = [](int mode) { return (mode >= 1 && mode <= 49) || (mode >= 94 && mode <= 96); };
    // Some tables return a plain mode and others an optional one; the wrappers give them one
    // signature so that a single loop can run them all.
    const std::function<std::optional<int>(int, int)> tables[] = {
        [](int s, int m) { return std::optional<int>(GroupWiringMode(s, m)); },
        [](int s, int m) { return std::optional<int>(UnitStartMode(s, m)); },
        [](int s, int m) { return NextQuantityMode(s, m); },
        [](int s, int m) { return ModeKeyMode(s, m); },
        [](int s, int m) { return std::optional<int>(GroupLongPressItemMode(UnitKind::PowerB, s, m)); },
    };
    for (const auto& table : tables) {
        for (int syst = 0; syst <= 2; ++syst) {
            for (int mode = 1; mode <= 96; ++mode) {
                // A mode that is not live is never handed to a table, and a table that offers no
                // next mode has nothing to check.
                const std::optional<int> next = live(mode) ? table(syst, mode) : std::nullopt;
                if (next) {
                    EXPECT_TRUE(live(*next)) << syst << " " << mode << " -> " << *next;
                }
            }
        }
    }
    for (int panel = 0; panel < 9; ++panel)
        for (int syst = 0; syst <= 2; ++syst)
            for (int mode = 1; mode <= 49; ++mode)
                EXPECT_TRUE(live(OneStationWiringMode(panel, syst, mode)));
}
