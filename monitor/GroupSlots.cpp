/*
 * Chooses which stations of a group get a slot, how a slot starts for its station type and where
 * its frame, labels and panel go. GroupMembersOf reads the station and group tables under the
 * model lock; the other two functions work from their arguments and constants alone.
 */
#include "monitor/GroupSlots.h"

#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/FrontPanelCodes.h"

namespace {

using namespace FrontPanel;

// Indexed by StationType.
constexpr GroupSlotSetup kSlotSetups[] = {
    {kFaceQZ6C, 31, 10},       // QZ6C power: keys 0..4, kW
    {kFaceQZ6C, 0, kQZ6CPulseCount},
    {kFaceQZ6D, 15, 4},        // keys 0..3, kWh
    {kFaceQZ9H, 10, 1},        // ITEM, SHIFT
    {kFaceQZ2ESmall, 220, 1},  // SHIFT, ITEM, SET, LEFT, RIGHT
    {kFaceQZ3T, 14, 1},        // SET, SHIFT, ITEM
    {kFaceQZ5P, 5, 4},         // MODE, ITEM
};

constexpr int kSlotPitch = 194;
constexpr int kFrameWidth = 190;
constexpr int kFrameExtraHeight = 60;  // the captions above the panel
constexpr int kRowGap = 20;
constexpr int kCommentWidth = 176;
// Offsets below the frame's top.
constexpr int kStationLabelDown = 15;
constexpr int kNumberLabelDown = 13;
constexpr int kCommentDown = 17;  // below the number label's height
constexpr int kPanelDown = 55;

} // namespace

// In buttonEnabled bit n stands for key n: 31 enables keys 0 to 4, 15 keys 0 to 3.
std::optional<GroupSlotSetup> GroupSlotSetupOf(int stationType)
{
    if (stationType < 0 || stationType >= StationType::kCount)
        return std::nullopt;
    return kSlotSetups[stationType];
}

GroupMembers GroupMembersOf(const COrdovaApp& app, const QString& groupName)
{
    GroupMembers members;
    // A group chosen by no name has no stations, whatever the table holds.
    if (groupName.isEmpty())
        return members;
    const auto lock = app.LockModel();
    for (int station = StationTable::kFirstStation; station <= StationTable::kLastStation; ++station) {
        const int group = app.m_stationTable.Record(station, 0).group;
        // The range is tested before the group number serves as an index.
        if (group < 0 || group >= COrdovaApp::kGroupCount || app.m_groups[static_cast<std::size_t>(group)].name != groupName)
            continue;
        // Counted past the slot limit too: 12 stations give 10 entries, total 12 and truncated
        // set.
        ++members.total;
        if (static_cast<int>(members.stations.size()) < kGroupSlots)
            members.stations.push_back(station);
        else
            members.truncated = true;
    }
    return members;
}

GroupSlotPlace PlaceGroupSlot(int slot, const GroupSlotMeasures& m)
{
    const int column = slot % kGroupSlotsPerRow;
    // Holds for slots 0 to 9: slot 4 gives 5 / 6 = 0, slot 5 gives 6 / 6 = 1.
    const int row = (slot + 1) / (kGroupSlotsPerRow + 1);
    // Centres column 2; at client width 1000 column 0 starts at 405 - 388 = 17.
    const int x = column * kSlotPitch + (m.clientWidth - kFrameWidth) / 2 - 2 * kSlotPitch;
    // Row 1 starts below the tall panel of row 0, whatever this slot's own height: tall 200 and
    // top 80 give y = 280 + 80 = 360.
    const int rowHeight = (row == 1 ? m.tallPanelHeight : m.panel.height()) + kFrameExtraHeight;
    const int y = row * (rowHeight + kRowGap) + m.top;
    GroupSlotPlace place;
    place.frame = QRect(x, y, kFrameWidth, m.panel.height() + kFrameExtraHeight);
    place.stationLabel = QRect(QPoint(x + 10, y + kStationLabelDown), m.stationLabel);
    place.numberLabel = QRect(QPoint(x + m.stationLabel.width() + 10, y + kNumberLabelDown), m.numberLabel);
    place.comment = QRect(x + 7, y + m.numberLabel.height() + kCommentDown, kCommentWidth, m.commentHeight);
    place.panel = QPoint(x + (kFrameWidth - m.panel.width()) / 2, y + kPanelDown);
    return place;
}
