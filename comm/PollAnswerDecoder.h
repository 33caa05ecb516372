#pragma once

#include <optional>
#include <string_view>

class COrdovaApp;

// The data of the answers that make up a monitor or logging poll, stored
// into the station table. These store values and say what follows; the
// poll queue, the views and the recorder are the engine's business.

// What the answer of a poll step ("#RDD" while the station is at `state`)
// did. Station s's record holds what describes the meter, the record of the
// head's unit u the unit's own values.
struct PollStepOutcome {
    bool stored = false;              // the state has fields: the error flag is cleared
    std::optional<int> nextState;     // the PollState that follows, if it changes
    bool insertUnitPolls = false;     // a QZ5P reported its highest unit
    bool unitKindsRead = false;       // a QZ5P reported its unit kinds
    // The answer fails (a field that is no number, a highest unit above 7):
    // nothing is stored and the request waits for its time-out.
    bool refused = false;
};
PollStepOutcome DecodePollStepAnswer(COrdovaApp& app, int station, int unit, int state, std::string_view answer);

// What a "#MG" answer did: stored the values of the station's or unit's
// layout, ended the poll without values (a 32-character set that has no
// layout for the model), found no layout for its length, so that the
// station's chain restarts with a new registration, or was refused (its
// length or a field is no number): nothing stored, the request times out.
enum class MonitorValues { Stored, NoLayout, Restart, Refused };
MonitorValues DecodeMonitorValues(COrdovaApp& app, int station, int unit, std::string_view answer);

// The data length N that a "#MG" answer announces; none when it is no number.
std::optional<int> MonitorDataLength(std::string_view answer);
