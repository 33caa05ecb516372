#pragma once

#include "comm/AnswerLedger.h"
#include "comm/EngineNotice.h"
#include "comm/ZenalinkRequest.h"
#include "model/ModelMutex.h"
#include "model/PollKind.h"
#include "model/StationTable.h"
#include "model/SystemTime.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class COrdovaApp;
class CViewRegistry;
class ICommLinks;
class IRecordWriter;
struct LogRecordSnapshot;
struct StationRecord;
struct PollEntry;
struct ViewReport;

// The polling engine's passes over the data model: the scheduler (the 50 ms
// tick) with the response decoder and the time-out check, the receiver and
// the auto-save tick (1000 ms). A pass runs with the model locked by the
// caller and sends at most one request; at most one request is in flight at
// any time. Opening a link is the exception: the pass lets go of the lock
// while a link connects (SetPassLock) and looks at the model afresh once it
// has it back.
//
// What a pass has for others it collects in the order it makes it: log
// records for the recorder and notices for the views. The caller takes both
// after the pass, hands the records to the recorder (WriteRecords, which
// only queues them), lets go of the model and then hands the notices to the
// views (CPollingThread does so), so that neither a disk nor a view is ever
// waited for under the model's lock.
//
// Its members stand in four files, each calling only those below it:
// CPollingEngine.cpp (the scheduler pass, the receiver and the time-outs),
// CPollingEngineAnswers.cpp (the decoder of the meters' answers),
// CPollingEngineQueues.cpp (the heads of the request queues, the stations'
// connection states, the notices for the views and the log records) and
// CPollingEngineLateAnswers.cpp (the answers a request's sends still owe,
// the model-code reads that bring a station back in step, the quiet line
// between requests, the stations' answer times).
class CPollingEngine
{
public:
    using Clock = std::function<SystemTime()>;

    // A chain of poll steps that ends in a "#MG" answer without a layout
    // this many times in a row fails its station or unit.
    static constexpr int kRestartLimit = 3;
    // Setting requests wait this long after the last answer.
    static constexpr long kSettingPauseMs = 100;
    // Retry rounds of a memory initialisation before it fails.
    static constexpr int kMemoryInitRounds = 3;
    // A monitored station that does not answer is tried again at least this
    // often, whatever the monitor's interval.
    static constexpr long kFailedRetryMs = 5000;
    // A frame goes out only once the line has been quiet this long after
    // bytes that answered nothing.
    static constexpr long kQuietGuardMs = 100;

    // The longest one request may keep the line, all its sends and waits
    // taken together, at the time-out and resends given, when the slowest
    // station answers after answerMs.
    static long LongestRequestMs(int timeoutSec, int retryMax, long answerMs = 0);

    CPollingEngine(COrdovaApp& app, ICommLinks& links, Clock clock = &SystemTime::Now);
    ~CPollingEngine();
    CPollingEngine(const CPollingEngine&) = delete;
    CPollingEngine& operator=(const CPollingEngine&) = delete;

    // Either may be absent: nothing is recorded, no view is registered.
    void SetRecorder(IRecordWriter* recorder) { m_recorder = recorder; }
    void SetViews(const CViewRegistry* views) { m_views = views; }
    // The lock the caller holds for a scheduler pass. Opening a link lets go
    // of it while connecting, so that the user interface never waits for a
    // connection attempt; without it the pass keeps the model throughout.
    void SetPassLock(std::unique_lock<ModelMutex>* lock) { m_passLock = lock; }

    // --- The ticks ---------------------------------------------------------------
    void ScheduleRequests();
    void ReceiveResponses();
    // Touches no model: needs no lock.
    void AutoSaveTick();

    // The receiver in two halves, so that a caller may read the link without
    // the model locked: the channel of the request in flight while its
    // answer is incomplete (-1: nothing to read), and what was read there.
    int ChannelToRead() const;
    int ReadLink(int channel, std::string& bytes);  // touches the link only
    // Sleeps until the link has bytes for the answer, at most timeoutMs;
    // touches the link only.
    bool WaitForLink(int channel, std::uint32_t timeoutMs);
    void TakeAnswerBytes(const std::string& bytes, int result);

    std::vector<EngineNotice> TakeNotices();
    std::vector<LogRecordSnapshot> TakeRecords();
    // Hands records to the recorder, which queues them; call it with the
    // model locked, as the pass that made them left it.
    void WriteRecords(const std::vector<LogRecordSnapshot>& records);
    // Waits while the recorder's backlog is full; call it without the lock.
    void WaitForRecorder();

    // --- The parts of a scheduler pass ------------------------------------------
    void DecodeResponse();
    void CheckResponseTimeout(const SystemTime& now);
    // Drops nothing itself: true when the poll queue's head belongs to a
    // kind of poll whose view stopped, so the caller drops it.
    bool DropStoppedPolls();
    bool IsLogCycleFree(int station) const;
    bool HasLoggingPolls() const;
    bool HoldsRecordOfNextSecond(const SystemTime& now) const;
    void MarkPollBusy(bool set);
    void NotifyMonitorViews(int station);

    // When the scheduler has work again, as the last pass left the model:
    // 0 while frames wait (a request in flight, queued polls or requests,
    // a view that asked for a poll now or stopped), else the milliseconds
    // until the next poll cycle falls due; nothing while no cycle runs.
    // Between passes the thread may sleep that long, unless woken.
    std::optional<long> MillisecondsUntilDue(const SystemTime& now) const;
    std::optional<long> MillisecondsUntilDue() const { return MillisecondsUntilDue(m_clock()); }

    // Frames sent since construction.
    long FramesSent() const { return m_framesSent; }

private:
    // Scheduler steps.
    void QueueMonitorPolls(const SystemTime& now);
    void QueueGroupMonitorPolls(const SystemTime& now);
    void QueueLoggingPolls(const SystemTime& now);
    void SendDeviceLogRequest(const SystemTime& now);
    bool SendSettingRequest(const SystemTime& now);
    void SendPollStep(const SystemTime& now);
    // Sends the request, or in its place the read that a station out of step
    // (or failed) gets first; the request goes once that is answered.
    void SendOrBringInStep(const ZenalinkRequest& request, const SystemTime& now);
    std::optional<ZenalinkRequest> StepReadFor(const ZenalinkRequest& request) const;
    void EndStepRead(int station);
    // resend: the request in flight once more, its earlier sends' answers still owed.
    void Send(const ZenalinkRequest& request, const SystemTime& now, bool resend = false);
    // Which station the line waits for, and since when it heard from it.
    void NoteAwaited(int station, const SystemTime& now);
    int QueueStation(int station, std::string_view tag, const SystemTime& now);
    // True when it let go of the model's lock to open the link.
    bool OpenLinkOrFail(int station);
    // Opens the link, letting go of the model's lock meanwhile: true when it
    // did so, and the caller must look at the model afresh.
    bool OpenLink(int channel, int& result);
    bool IsLoggable(int station) const;
    bool OpenLoggingLink(int station);
    // A station whose link failed is tried again: true when its link is
    // open (opened now if need be) and its poll chain starts afresh.
    // unlocked tells whether the model's lock was let go meanwhile.
    bool ReviveFailedStation(int station, bool& unlocked);
    void LogFailedStation(int station, bool queuedAny);
    bool NeedsMonitorRetry(int station) const;
    bool IsDueAgainAfterFailure(int station, const SystemTime& reference, const SystemTime& now) const;

    // The request in flight timed out: it is sent again while it has
    // resends left (true), or it fails.
    bool SendAgain(const SystemTime& now);
    void FailRequestInFlight(const SystemTime& now);

    // Decoder branches.
    void DiscardAnswer();
    void RefuseAnswer();
    void DecodeNormalAnswer(int station, std::string_view answer);
    void DecodeErrorAnswer(int station, std::string_view answer);
    void OnPollStep(int station, std::string_view answer);
    void OnMonitorRegistration(int station);
    void OnMonitorValues(int station, std::string_view answer);
    void OnSettingRead(int station, std::string_view answer);
    void OnSettingWrite();
    void OnModelCode(int station, std::string_view answer);
    void OnDeviceLogBlock(int station, std::string_view answer);
    bool IsAnswerToCurrentStep(const StationRecord& record) const;
    void EndPoll(int station, const PollEntry& head);
    void FailPollHead();
    // The request in flight goes to a station that had already failed: it
    // is sent once, without resends.
    bool IsProbeOfFailedStation() const;
    // Whether the head poll is known to fail without a frame: its link is
    // closed, or a poll of its station, or the probe of its silent link,
    // failed since the head's cycle began.
    bool FailsWithoutSending(const PollEntry& head, const SystemTime& now) const;
    bool FailKnownFailures(const SystemTime& now);
    bool IsLinkProbeLeftToAnother(int channel) const;
    // When the entry was queued (a cleared time for a unit queued behind its main unit).
    const SystemTime& QueuedAt(const PollEntry& entry) const;
    // A poll ended without any answer after its resends: the station, and
    // after a second such station in a row the whole link, count as silent.
    void NoteSilentPoll(int station, const SystemTime& now);
    void NoteLinkHeard(int channel);

    // Queue removals.
    void DropPollHead();
    void DropSettingHead();
    void FailSettingQueue();
    void EndRequestWithoutValue(int station);
    bool IsPollHeadOf(int station) const;
    bool IsSettingHeadInFlight() const;

    void MarkConnected(int station);
    void MarkConnectionFailed(int station);
    void RecordLoggingPoll(const PollEntry& head, bool error, bool anyStation);
    void RecordUnknownUnits(const PollEntry& entry);
    void MakeLogRecord(int station, int unit, bool failed);
    void NoticeLogUpdate(int station, int unit, bool anyStation);
    void NotifyMonitorOfState(int station);
    bool IsMonitorRunning(ViewRole role) const;
    // Tells the connection-status window when a station's state changed, or
    // what it names below its cells.
    void NoticeConnStates();
    bool NoteLinkNotices();
    std::optional<ViewReport> Registered(ViewRole role) const;
    void Notify(EngineNotice notice);
    static bool IsQZ5P(const StationRecord& record);

    COrdovaApp& m_app;
    ICommLinks& m_links;
    Clock m_clock;
    IRecordWriter* m_recorder = nullptr;
    const CViewRegistry* m_views = nullptr;
    std::unique_lock<ModelMutex>* m_passLock = nullptr;
    std::vector<EngineNotice> m_notices;
    std::vector<LogRecordSnapshot> m_records;
    int m_requestChannel = -1;  // the channel of the request in flight
    int m_requestStation = 0;   // its station; -1 for all stations
    // The decoder refused the answer of the request in flight: its attempt
    // failed without waiting for the time-out.
    bool m_answerRefused = false;
    // Lines of the request in flight that failed an attempt but could not
    // be placed with one of its sends.
    int m_keptRefusals = 0;
    // The step of its station's poll chain that the poll in flight asks for;
    // -1 when no poll is in flight.
    int m_requestPollState = -1;
    std::array<int, StationTable::kRecords> m_restarts{};
    // By channel: what opening the link returned, when it failed in this pass.
    std::vector<int> m_failedOpens;
    // The connection states the connection-status window last heard of.
    std::array<int, StationTable::kLastStation + 1> m_noticedConnStates{};
    long m_framesSent = 0;

    // Silence of the links and stations, so that a dead line costs one
    // time-out a cycle, not one per station, and is used again at once.
    struct LinkSilence {
        int silentPolls = 0;    // polls of answering stations that got nothing, in a row
        bool silent = false;    // nothing heard since two of them
        SystemTime probeFailed; // when the link's last probe got nothing
    };
    static constexpr int kLinkCount = 17;  // the channels of the model
    std::array<LinkSilence, kLinkCount> m_linkSilence{};
    // What the connection-status window last heard of below its cells.
    struct LinkNotices {
        bool linksNeeded = false;
        std::array<int, kLinkCount> failures{};
        std::array<long, StationTable::kLastStation + 1> lateTenths{};
    };
    LinkNotices m_noticedLinks;
    bool m_heardSinceSend = false;  // bytes came for the request in flight
    std::array<SystemTime, StationTable::kLastStation + 1> m_stationFailedAt{};
    // By poll kind and record: when its pending entry was queued.
    std::array<std::array<SystemTime, StationTable::kRecords>, kPollKinds> m_queuedAt{};
    // The station failed with its silent or closed link, not by a poll of its own.
    std::array<bool, StationTable::kLastStation + 1> m_failedWithLink{};
    // The station answered again after it had failed; its poll's end tells the monitor.
    std::array<bool, StationTable::kLastStation + 1> m_cameBack{};

    // --- Late answers (CPollingEngineLateAnswers.cpp) ---------------------------------
    // A new request may go out now: its line has been quiet for the guard
    // (what came on it meanwhile is read and placed: it answers nothing that
    // may still be taken, and bytes left without their CR are dropped).
    bool CanSend(const ZenalinkRequest& request, const SystemTime& now);
    bool IsLineQuiet(int channel, const SystemTime& now);
    bool IsQuietSince(int channel, const SystemTime& now) const;
    // Reads what came on the link while no request waited there.
    void DrainStrays(int channel, const SystemTime& now);
    // Bytes came on the link that no request waits for: it is not quiet.
    void NoteStrayBytes(int channel, const SystemTime& now);
    // Whether the link holds bytes of a line without its CR that it did not
    // hold at the last look; TakePartialLine drops them from the link.
    bool NotePartialLine(int channel);
    std::string TakePartialLine(int channel);
    // The bytes of an answer whose CR has not come are given up: the ledger
    // counts the send they answer as answered. True when that send was the
    // request's own.
    bool GiveUpPartialAnswer();
    // Takes from the bytes of a line those before a line that starts within
    // them, if one does: a line whose CR never came.
    static std::string TakeCutLine(std::string& bytes);
    // The request's answer stopped before its CR for the guard: given up,
    // and its attempt failed when it was the request's own.
    void GiveUpCutAnswer(const SystemTime& now);
    // So are those of a line that came with no request waiting, and the
    // bytes that end it.
    void GiveUpStrayLine(int channel, const std::string& bytes);
    // Bytes that came on the channel with no request waiting there; each
    // whole line is placed with the sends that still owe their answers.
    void TakeStrayBytes(int channel, const std::string& bytes, const SystemTime& now);
    // Whether the complete line that came for the request in flight is its
    // own answer; a stray or another station's line leaves the request
    // waiting, a line of it that cannot be read fails its attempt.
    bool IsOwnAnswer(const std::string& answer, const SystemTime& now);
    // How long since its last send the request in flight waits before the
    // send counts as unanswered: the time-out, or a late station's own
    // answer time to the command with its margin.
    bool HasTimedOut(const SystemTime& now) const;
    // Bytes of an answer came for the request in flight within the guard.
    bool AreBytesArriving(const SystemTime& now) const;
    void NoteStationHeard(int station, const SystemTime& now);
    // The stations' answer times as the status texts show them, and the
    // sends that owe nothing any more on links that closed.
    void SyncLedger();

    AnswerLedger m_ledger;
    long m_requestId = 0;               // tells the requests apart; a resend keeps its request's
    ZenalinkRequest m_requestInFlight;  // as last sent, for its resends
    SystemTime m_bytesAt;               // when bytes last came for the request in flight
    // By channel: when bytes that answered nothing last came, and what has
    // come of their line.
    std::array<SystemTime, kLinkCount> m_strayAt{};
    std::array<std::string, kLinkCount> m_strayLine{};
    // By channel: the bytes without their CR that the link held at the last look.
    std::array<std::string, kLinkCount> m_partialLine{};
    // The request in flight is the read that goes before the head of its
    // queue to bring its station back in step.
    bool m_stepRead = false;
    // By station: the answer time the model was last given.
    std::array<long, StationTable::kLastStation + 1> m_syncedLateMs{};
    // --- Sharing the line with a late station (CPollingEngineQueues.cpp) -------------
    // The request in flight ended (answered, failed or cancelled): a late
    // station's leaves the others a share of the line.
    void NoteRequestEnded(const SystemTime& now, bool answered);
    // The pass after a late station's request sends nothing, so that the
    // others' polls that fell due meanwhile are queued first.
    bool RestsForTheOthers();
    // The late station waits while the others have polls queued and their
    // share of the line is not used up.
    bool OthersHaveTheirTurn(int station) const;
    // The first queued poll of another station, -1 for none.
    int OtherStationsPoll(int station) const;
    void GiveOthersTheirTurn();
    bool IsLate(int station) const;
    struct LineShare {
        int lateStation = 0;
        long owedMs = 0;       // line time the others may still take first
        bool restDue = false;  // the next pass rests
    };
    LineShare m_lineShare;
    SystemTime m_requestStartedAt;  // the first send of the request in flight
    SystemTime m_lastSentAt;        // its latest send
    // By station: its latest answer came slower than a healthy meter's.
    std::array<bool, StationTable::kLastStation + 1> m_slowAnswers{};
};

