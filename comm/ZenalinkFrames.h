#pragma once

#include "comm/ZenalinkRequest.h"
#include "model/SettingRequest.h"
#include "model/SystemTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class COrdovaApp;

// The ZENALINK requests: "%", the station ("01".."99", or "FF" for all
// stations), the command ("#RDD", "#WDD", "#MD", "#MG", "#RT"), its fields,
// then a two-digit block check (or "**" for device-log block reads) and CR.
// Register numbers are five decimal digits; written data go as the value's
// bytes, low byte first, in upper-case hexadecimal.
//
// The builders are pure: they read the model and return the frame, and the
// caller sends it, records it as the request in flight and applies any state
// change the result names. None of them looks at whether a request is in
// flight; the scheduler asks for a frame only when none is.

// --- Framing -------------------------------------------------------------------

// XOR of every byte of the text, "%" included.
std::uint8_t BlockCheck(std::string_view text);

// The text followed by its block check as two upper-case hexadecimal digits
// and CR; an empty text stays empty.
std::string AppendBlockCheck(std::string_view text);

// Whether an answer (up to and including its CR) may be taken: the two
// characters before the CR must be the block check of everything before
// them, or one garbled character on a noisy line would become a stored
// value. "**", as device-log blocks may carry, is not examined.
bool IsBlockCheckSound(std::string_view answer);

// The bytes that go on the line for a request.
std::string FrameOf(const ZenalinkRequest& request);

// Written data: the value's 32 bits (two's complement) as hexadecimal, low
// byte first, cut to width 4 (the low 16 bits) or 8 characters.
std::string EncodeWriteData(std::int32_t value, int width);

// --- Poll steps ------------------------------------------------------------------

// What one poll step asks of the caller: a frame to send, or, where the step
// does not apply to the station's model, the state the station moves to
// without a frame (the next pass then builds that step). Neither is set for
// the states that name no step.
struct PollStep {
    std::optional<ZenalinkRequest> request;
    std::optional<int> nextState;
    // The demand read: copy the views' demand-log slots into the poll's own
    // before sending, so the log reads that follow agree with the slots.
    bool takeDemandSnapshot = false;
};

// The unit is that of the poll queue's head (0..7; expansion units of a QZ5P).
PollStep BuildMonitorClearRequest(const COrdovaApp& app, int station, int unit);
PollStep BuildMonitorRegisterRequest(const COrdovaApp& app, int station, int unit);
PollStep BuildMonitorGetRequest(const COrdovaApp& app, int station, int unit);
// Any PollState; the monitor-set states go to the three builders above.
PollStep BuildPollStepRequest(const COrdovaApp& app, int station, int unit, int state);

// The step of the station's current PollState with its effects applied to the
// model: a skipped step moves the station's state on, the demand read takes
// its snapshot. Returns the frame to send, if the step has one.
std::optional<ZenalinkRequest> PreparePollStep(COrdovaApp& app, int station, int unit);

// --- Setting requests ----------------------------------------------------------------

// The frame of a setting request: "#RDD" to read, "#WDD" with the data to
// write, "#RT" for the model code. Where the QZ5P has registers of its own,
// the station's type decides; a request to all stations consults no record
// and uses the registers of the other models, and a write to all stations is
// not awaited. No frame for an item code the meters do not know or a station
// or unit out of range.
std::optional<ZenalinkRequest> BuildSettingRequest(const COrdovaApp& app, const SettingRequest& request);

// How a request to all stations goes out. On a line that every meter shares
// (serial, USB, or the single TCP link while no station has a group) it is
// one "FF" frame; no meter answers it, so a write is sent once and leaves
// the queue.
// Where stations sit behind their groups' TCP links it becomes one ordinary,
// answered request per grouped station.
enum class AllStationsRoute { Broadcast, EachGroupedStation };
AllStationsRoute RouteForAllStations(const COrdovaApp& app);

// Before the setting queue's head is built: gives an all-stations head its
// grouped stations where they get one request each.
void PrepareSettingHead(COrdovaApp& app);

// The reads that may go to a station in place of the request, which waits
// until one of them is answered, when the station may still answer an older
// send like it: by their order, their answers tell where the station's
// answers stand. All read only, every model answers them, and what they
// read is dropped; their answers differ in form, so that one whose form no
// owed send has can be chosen. First the model-code read, whose echo no poll
// uses; then the monitor values; then reads of one to six registers from 50
// on (the rates, which every model holds). The request's kind, unit and
// channel are kept.
std::vector<ZenalinkRequest> BuildStepReads(const ZenalinkRequest& inPlaceOf);
bool IsModelCodeRead(std::string_view text);

// --- Device-log block reads ---------------------------------------------------------------

inline constexpr int kDeviceLogRecords = 2160;

// The block read of record m_readoutNextRecord (1..2160) for the station,
// sent without block check. No frame for a station out of range or a record
// number outside 1..2160.
std::optional<ZenalinkRequest> BuildDeviceLogRequest(const COrdovaApp& app, int station);

// --- Sending ----------------------------------------------------------------------------------

// Records a request as the one in flight once the caller has handed it to its
// channel (or found no channel for it: it then runs into its time-out like a
// lost frame). A broadcast is not awaited and leaves nothing in flight.
void NoteRequestSent(COrdovaApp& app, const ZenalinkRequest& request, const SystemTime& now);
