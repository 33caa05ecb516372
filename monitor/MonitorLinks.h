#pragma once

class COrdovaApp;
class QWidget;

// The links of the monitor views.

// What a start of monitoring opens: on a serial or USB line channel 0, on
// Ethernet every link the stations need. A link that cannot be opened fails
// its stations and is named in the status bar and the connection-status
// window while the start goes on; the polling engine tries it again every
// cycle.
void OpenMonitorLinks(COrdovaApp& app);

// The Close button of a view: the links close when no job needs them any
// more (StopCommunication), then the view's frame closes (once the button's
// click has returned).
void OnCloseButton(COrdovaApp& app, QWidget* view);
