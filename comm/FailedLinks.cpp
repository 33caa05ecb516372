#include "comm/FailedLinks.h"

#include "comm/CommErrorText.h"
#include "model/COrdovaApp.h"
#include "model/GroupLinks.h"
#include "platform/CCommChannel.h"
#include "platform/CResources.h"

#include <QStringList>
#include <algorithm>

namespace {

constexpr int kFailedLinkString = 22410;
constexpr int kLostLinkString = 22414;
// The reason of a link that broke while in use (a read or write error has
// no message of its own).
constexpr int kLinkLostString = 22411;

// Where the message box's text of an open error reads as the program's own
// event rather than as what happened to the link, the status texts say
// what happened.
struct StatusReason { int error; int stringId; };
constexpr StatusReason kStatusReasons[] = {
    {kCommTcpConnectFailed, 22415},  // the peer refused, or the connect failed at once
};

QString TwoDigits(int station)
{
    return QStringLiteral("%1").arg(station, 2, 10, QLatin1Char('0'));
}

}  // namespace

int LinkFailure(const COrdovaApp& app, int channel)
{
    if (channel < 0)
        return kCommOk;
    const CCommChannel& link = *app.m_channels[static_cast<std::size_t>(channel)];
    return link.IsOpen() ? kCommOk : link.LastFailure();
}

bool IsStationLinkFailed(const COrdovaApp& app, int station)
{
    return LinkFailure(app, LinkOfStation(app, station)) != kCommOk;
}

std::vector<FailedLink> FindFailedLinks(const COrdovaApp& app)
{
    const auto lock = app.LockModel();
    std::vector<FailedLink> failed;
    if (!AreLinksNeeded(app))
        return failed;
    for (int station = StationTable::kFirstStation; station <= StationTable::kLastStation; ++station) {
        if (!app.m_stationTable.Record(station, 0).registered)
            continue;
        const int channel = LinkOfStation(app, station);
        const int error = LinkFailure(app, channel);
        if (error == kCommOk)
            continue;
        auto entry = std::find_if(failed.begin(), failed.end(), [&](const FailedLink& f) { return f.channel == channel; });
        if (entry == failed.end()) {
            const CCommChannel& link = *app.m_channels[static_cast<std::size_t>(channel)];
            entry = failed.insert(failed.end(), FailedLink{channel, QString::fromStdString(link.LinkName()), {}, error});
        }
        entry->stations.push_back(station);
    }
    return failed;
}

QStringList FailedLinkLines(const COrdovaApp& app)
{
    QStringList lines;
    for (const FailedLink& link : FindFailedLinks(app))
        lines << FailedLinkLine(link);
    return lines;
}

QString FailedLinkLine(const FailedLink& link)
{
    const QString stations = StationRangesText(link.stations);
    // A link lost in use was connected: it is no link that cannot connect.
    if (CommErrorText(link.error).isEmpty())
        return LoadResString(kLostLinkString).arg(link.link, stations);
    return LoadResString(kFailedLinkString).arg(link.link, stations, LinkFailureText(link.error));
}

QString LinkFailureText(int error)
{
    for (const StatusReason& reason : kStatusReasons)
        if (reason.error == error)
            return LoadResString(reason.stringId);
    const QString text = CommErrorText(error);
    return text.isEmpty() ? LoadResString(kLinkLostString) : text;
}

QString FailedLinksText(const COrdovaApp& app)
{
    return FailedLinkLines(app).join(u'\n');
}

QString StationRangesText(const std::vector<int>& stations)
{
    QStringList runs;
    for (std::size_t i = 0; i < stations.size();) {
        std::size_t last = i;
        while (last + 1 < stations.size() && stations[last + 1] == stations[last] + 1)
            ++last;
        runs << (last == i ? TwoDigits(stations[i]) : TwoDigits(stations[i]) + u'-' + TwoDigits(stations[last]));
        i = last + 1;
    }
    return JoinListItems(runs);
}
