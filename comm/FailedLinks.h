#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class COrdovaApp;

// The links that running jobs need and that are closed against their will:
// they could not be opened the last time they were tried (at the start of a
// view or by the polling engine, which tries them again every cycle), or
// they broke while in use (a hung-up line, an unplugged converter, a peer
// that closed). The status bar and the connection-status window name them
// until they open.
struct FailedLink {
    int channel = 0;
    QString link;               // "address:port" of a TCP link, "COMn (device)" of a serial line
    std::vector<int> stations;  // the registered stations behind it, ascending
    int error = 0;              // CommError that left it closed
};

// The CommError that left the link closed (its last open failed, or a read
// or write found it broken); kCommOk for an open link, one not tried yet or
// no link (channel < 0). The caller holds the model's lock.
int LinkFailure(const COrdovaApp& app, int channel);

// The link behind station is closed against the jobs' will: what the
// station does or does not answer says nothing then. The caller holds the
// model's lock.
bool IsStationLinkFailed(const COrdovaApp& app, int station);

// Nothing while no job needs the links. Takes the model's lock.
std::vector<FailedLink> FindFailedLinks(const COrdovaApp& app);

// Why a link cannot be used: the message of an open error, or that the link
// was lost while in use.
QString LinkFailureText(int error);

// A line per failed link: the link that cannot connect, its stations and
// the reason, or the link lost in use and its stations; none when every
// link needed is open.
QStringList FailedLinkLines(const COrdovaApp& app);
QString FailedLinkLine(const FailedLink& link);
// The same lines in one text.
QString FailedLinksText(const COrdovaApp& app);

// Station numbers as two digits, runs joined as the language lists them:
// "01-03, 07", "01-03、07".
QString StationRangesText(const std::vector<int>& stations);
