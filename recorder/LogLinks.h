#pragma once

class COrdovaApp;
class QWidget;

// The links that logging and the device-log read-out use.

// What a start of logging or of a read-out for station opens: on a serial
// or USB line channel 0; on Ethernet, when a link reaches the station, every
// link the stations need (false, after message 3606, when none does). A link
// that cannot be opened fails its stations without a message box: the
// status bar and the connection-status window name it.
bool OpenLinksForStation(COrdovaApp& app, int station);

// Why the link of the station did not open when it was last tried; 0 when
// it is open or was not tried.
int StationLinkError(COrdovaApp& app, int station);

// When monitoring, group monitoring, logging and the read-out have all
// stopped: closes channel 0 of a serial or USB line, or every open channel
// on Ethernet. The queues stay as they are.
void CloseLinksUnlessPolling(COrdovaApp& app);

// The Close button of the logging view: the links close when nothing polls
// any more, then the view's frame closes once the click has returned.
void CloseLogViewFrame(COrdovaApp& app, QWidget* view);
