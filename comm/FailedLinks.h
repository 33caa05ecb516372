#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class COrdovaApp;

// The links that running polls need and that could not be opened the last
// time they were tried (at the start of a view or by the polling engine,
// which tries them again every cycle), as the status bar and the
// connection-status window name them until they open.
struct FailedLink {
    int channel = 0;
    QString link;               // "address:port" of a TCP link, "COMn (device)" of a serial line
    std::vector<int> stations;  // the registered stations behind it, ascending
    int error = 0;              // CommError of the last try
};

// The CommError of the link's last open while it stays closed after it;
// kCommOk for an open link, one not tried yet or no link (channel < 0). The
// caller holds the model's lock.
int LinkOpenError(const COrdovaApp& app, int channel);

// Nothing while nothing polls. Takes the model's lock.
std::vector<FailedLink> FindFailedLinks(const COrdovaApp& app);

// A line per failed link: the link, its stations and the reason; none when
// every link needed is open.
QStringList FailedLinkLines(const COrdovaApp& app);
// The same lines in one text.
QString FailedLinksText(const COrdovaApp& app);

// Station numbers as two digits, runs joined: "01-03, 07".
QString StationRangesText(const std::vector<int>& stations);
