/*
 * Answers two questions from the graph settings and the station table: which terminals make up a
 * group, and by what a count is scaled. Both methods hold the model lock while they read the
 * station table.
 */
#include "graphs/data/SeriesTerminals.h"

#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"

namespace {

constexpr int kFirstExpansionUnit = 1;

} // namespace

std::vector<GroupMember> SeriesTerminals::GroupMembers(int group) const
{
    std::vector<GroupMember> members;
    auto lock = app.LockModel();
    for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s) {
        const GraphTermSetting& station = Setting(s);
        // m_group counts from 0 and group from 1, so group 3 takes the stations with m_group 2.
        // Without the range check, group 0 would match a station whose m_group is -1.
        if (station.m_group != group - 1 || group < 1 || group > COrdovaApp::kGroupCount)
            continue;
        members.push_back({s, s, 0});
        if (station.m_type != StationType::QZ5P)
            continue;
        // Analog and pulse input units hold no energy in their columns.
        const StationRecord& record = app.m_stationTable[s];
        for (int u = kFirstExpansionUnit; u <= StationTable::kLastUnit; ++u) {
            const int kind = record.unitKind[static_cast<size_t>(u)];
            if (UnitKind::IsPower(kind))
                members.push_back({StationTable::IndexOf(s, u), s, kind});
        }
    }
    return members;
}

double SeriesTerminals::CountScale(int terminal, int unitKind, int channel) const
{
    if (!StationTable::IsIndex(terminal))
        return 1.0;
    auto lock = app.LockModel();
    const StationRecord& record = app.m_stationTable[terminal];
    // Channel 1 takes the second scale of a pulse unit; every other channel number takes the
    // first.
    const double scale = unitKind == UnitKind::Pulse ? record.channelScale[channel == 1 ? 1 : 0] : record.pulseScale;
    return scale == 0 ? 1.0 : scale;
}
