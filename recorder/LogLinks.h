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

// The Close button of the logging view: the links close when no job needs
// them any more (StopCommunication), then the view's frame closes once the
// click has returned.
void CloseLogViewFrame(COrdovaApp& app, QWidget* view);
