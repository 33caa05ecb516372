#pragma once

#include <cstdint>
#include <functional>

class COrdovaApp;
class CPortCatalogue;
struct StationRecord;

// The 17 links of the application and which of them the stations need:
// channel 0 is the serial or USB line, or the single TCP link while no
// station has a group; channels 1..16 are the TCP links of the groups.
//
// Every function takes the model's lock itself where it touches the model
// (the lock is recursive, so a caller may already hold it), and never holds
// it while a link connects or while an error is being reported.

// Receives the code of a link that failed to open, for the user interface
// to show; the core shows nothing itself.
using CommErrorReporter = std::function<void(int commError)>;

// Link time-outs derive from the answer time-out in whole seconds; a
// time-out below one second counts as one.
uint32_t LinkTimeoutMs(int timeoutSec);

// Copies the communication settings into the 17 channels; opens and closes
// nothing, so a change takes effect when a link opens next. The serial
// device of channel 0 is the catalogue's device for the configured port.
void BuildChannelTable(COrdovaApp& app, const CPortCatalogue& catalogue);
// The same with the catalogue of the working folder.
void BuildChannelTable(COrdovaApp& app);

// Restarts every station's poll chain and opens the links the stations
// need. A link that cannot be opened is tried and reported once, and its
// stations are marked failed; the polling engine tries it again every cycle
// and polls them once it opens.
void OpenCommLinks(COrdovaApp& app, const CommErrorReporter& report);

// Opens channel 0, the serial or USB line or the single TCP link, unless it
// is open. When it cannot be opened, every registered station is marked
// failed and the error is reported.
void OpenSharedLink(COrdovaApp& app, const CommErrorReporter& report);

// When no job needs the links any more (no monitoring, group monitoring,
// logging or device-log read-out, no setting request queued or awaiting its
// answer): empties the device-log queue and closes the links. Every view
// that stops or closes calls it; the poll queue stays as it is.
void StopCommunication(COrdovaApp& app);

// A station whose link failed: its polls are dropped until the links are
// opened again.
void MarkLinkFailed(StationRecord& station);

// The reaction to a serial device that went away: when channel 0 is an open
// serial or USB line whose device (its exact path) is no longer present,
// closes it and stops communication; running views keep their queues, and
// their polls fail until the polling engine can open the line again.
// Returns true when it closed the line. When the device of a closed line
// that polls need shows up again, the monitors are asked to poll at once,
// so that the polling engine opens it without waiting for their next cycle.
// Meant to be called periodically from the user-interface thread.
bool CheckSerialDevicePresent(COrdovaApp& app);
