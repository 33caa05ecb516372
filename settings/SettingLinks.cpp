/*
 * Opens the communication channels that a settings transfer is about to use and hands failures to
 * the caller's callbacks. CheckSettingLinks branches on the network type and, for Ethernet, on the
 * apply mode. Each branch picks channel numbers from the model while holding its lock, releases
 * it, then goes through OpenChannel and Report.
 */
#include "settings/SettingLinks.h"

#include "comm/CommLinks.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/GroupLinks.h"
#include "platform/CCommChannel.h"
#include "settings/SetTermFormState.h"

#include <vector>

namespace {

constexpr int kSharedLink = 0;

// Opens a channel that is not open; its error code, 0 when it is open.
int OpenChannel(COrdovaApp& app, int channel)
{
    // Stays null for a channel number out of range or a channel already open, and both then count
    // as success. The raw pointer is used after the lock is released, so the channel object must
    // live until Open returns.
    CCommChannel* link = nullptr;
    {
        const auto lock = app.LockModel();
        if (channel >= 0 && channel < COrdovaApp::kChannelCount && !app.m_channels[channel]->IsOpen())
            link = app.m_channels[static_cast<std::size_t>(channel)].get();
    }
    return link ? link->Open() : kCommOk;
}

void Report(const LinkNotices& notices, int error)
{
    if (error != kCommOk && notices.commError)
        notices.commError(error);
}

// While no station has a group, the single TCP link serves them all.
void OpenGroupsInUse(COrdovaApp& app, const LinkNotices& notices)
{
    // Collected first so that connecting starts after the lock is released. Two groups on one
    // channel list it twice; the second pass skips it if the first opened it, and otherwise tries
    // and reports again.
    std::vector<int> channels;
    {
        const auto lock = app.LockModel();
        if (!IsAnyStationGrouped(app))
            channels.push_back(kSharedLink);
        for (const GroupRecord& group : app.m_groups)
            if (group.inUse)
                channels.push_back(group.channel);
    }
    for (const int channel : channels)
        Report(notices, OpenChannel(app, channel));
}

void OpenSelectedGroup(COrdovaApp& app, const SetTermFormState& form, const LinkNotices& notices)
{
    // An unknown name or a group not in use leaves the channel at -1, and nothing is opened or
    // reported.
    const int group = FindGroupByName(app, form.selectorText);
    int channel = -1;
    {
        const auto lock = app.LockModel();
        if (group >= 0 && app.m_groups[static_cast<std::size_t>(group)].inUse)
            channel = app.m_groups[static_cast<std::size_t>(group)].channel;
    }
    if (channel >= 0)
        Report(notices, OpenChannel(app, channel));
}

void OpenStationLink(COrdovaApp& app, const SetTermFormState& form, const LinkNotices& notices)
{
    const int station = form.shownStation;
    int channel = kSharedLink;
    {
        const auto lock = app.LockModel();
        if (IsAnyStationGrouped(app)) {
            // Unit 0's record holds the station's group. A number that is no station counts as
            // ungrouped and ends in noGroup.
            const int group = StationTable::IsStation(station) ? app.m_stationTable.Record(station, 0).group : -1;
            if (group < 0 || group >= COrdovaApp::kGroupCount) {
                channel = -1;
            } else if (app.m_groups[static_cast<std::size_t>(group)].inUse) {
                channel = app.m_groups[static_cast<std::size_t>(group)].channel;
            }
        }
    }
    if (channel < 0) {
        if (notices.noGroup)
            notices.noGroup(station);
        return;
    }
    Report(notices, OpenChannel(app, channel));
}

}  // namespace

void CheckSettingLinks(COrdovaApp& app, const SetTermFormState& form, const LinkNotices& notices)
{
    int netType = 0;
    {
        const auto lock = app.LockModel();
        netType = app.m_netType;
    }
    if (NetworkType::IsSerialLine(netType)) {
        Report(notices, OpenChannel(app, kSharedLink));
        return;
    }
    if (netType != NetworkType::Ethernet)
        return;
    // Any mode other than the two named is handled as one station.
    switch (form.applyMode) {
    case ApplyMode::AllStations: OpenGroupsInUse(app, notices); break;
    case ApplyMode::Group: OpenSelectedGroup(app, form, notices); break;
    default: OpenStationLink(app, form, notices); break;
    }
}
