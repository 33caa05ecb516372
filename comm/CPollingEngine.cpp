#include "comm/CPollingEngine.h"

#include "comm/AnswerFields.h"
#include "comm/CViewRegistry.h"
#include "comm/CommLinks.h"
#include "comm/CycleTiming.h"
#include "comm/DeviceLogRecord.h"
#include "comm/ICommLinks.h"
#include "comm/IRecordWriter.h"
#include "comm/PollAnswerDecoder.h"
#include "comm/SettingAnswerDecoder.h"
#include "comm/ZenalinkFrames.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/GroupLinks.h"
#include "model/SettingRequests.h"
#include "model/WindowMessages.h"
#include "platform/CResources.h"

#include <algorithm>

namespace {

// The window texts by which the two monitor views are told apart.
constexpr int kMonitorTitleString = 3006;
constexpr int kGroupMonitorTitleString = 3007;

// The meter's answer to a request it cannot carry out in its state: the
// poll chain starts again.
constexpr std::string_view kRestartErrorCode = "62";

constexpr int kAnswerStationPos = 1;
constexpr int kStatusPos = 3;
constexpr int kEchoPos = 4;
constexpr int kTwoChars = 2;
constexpr char kNormalAnswer = '$';
constexpr char kErrorAnswer = '!';
constexpr char kAnswerStart = '%';
constexpr char kCarriageReturn = '\r';

// Skipped poll steps that one pass may pass over before it sends; more than
// a chain can have, so a pass always ends.
constexpr int kMaxStepsPerPass = 16;

bool IsLoggingTag(std::string_view tag)
{
    return KindOfTag(tag) == PollKind::Logging;
}

bool IsQZ5P(const StationRecord& record)
{
    return record.type == StationType::QZ5P;
}

char CharAt(std::string_view text, int pos)
{
    return static_cast<std::size_t>(pos) < text.size() ? text[static_cast<std::size_t>(pos)] : '\0';
}

}  // namespace

CPollingEngine::CPollingEngine(COrdovaApp& app, ICommLinks& links, Clock clock)
    : m_app(app), m_links(links), m_clock(std::move(clock))
{
}

CPollingEngine::~CPollingEngine() = default;

std::vector<EngineNotice> CPollingEngine::TakeNotices()
{
    std::vector<EngineNotice> notices;
    notices.swap(m_notices);
    return notices;
}

std::vector<LogRecordSnapshot> CPollingEngine::TakeRecords()
{
    std::vector<LogRecordSnapshot> records;
    records.swap(m_records);
    return records;
}

void CPollingEngine::WriteRecords(const std::vector<LogRecordSnapshot>& records)
{
    if (!m_recorder)
        return;
    for (const LogRecordSnapshot& record : records)
        m_recorder->WriteLogRecord(record);
}

void CPollingEngine::WaitForRecorder()
{
    if (m_recorder)
        m_recorder->WaitForRoom();
}

std::optional<ViewReport> CPollingEngine::Registered(ViewRole role) const
{
    return m_views ? m_views->ReportOf(role) : std::nullopt;
}

// --- Scheduler pass -------------------------------------------------------------------------

void CPollingEngine::ScheduleRequests()
{
    const SystemTime now = m_clock();
    if (!m_app.m_awaitingAnswer) {
        QueueMonitorPolls(now);
        QueueGroupMonitorPolls(now);
        QueueLoggingPolls(now);
        SendDeviceLogRequest(now);
    }
    DecodeResponse();
    if (m_app.m_awaitingAnswer && m_app.m_responseComplete) {
        // The decoder took the answer: the request is over.
        m_app.m_retryCount = 0;
        m_app.m_awaitingAnswer = false;
        m_app.m_responseComplete = false;
    }
    CheckResponseTimeout(now);
    if (DropStoppedPolls()) {
        MarkPollBusy(false);
        DropPollHead();
    } else {
        SendSettingRequest(now);
        SendPollStep(now);
    }
    NoticeConnStates();
}

int CPollingEngine::QueueStation(int station, std::string_view tag)
{
    const StationRecord& record = m_app.m_stationTable.Record(station, 0);
    // A QZ5P whose units are not known yet is polled through its main unit,
    // whose first answer queues the units.
    const int lastUnit = IsQZ5P(record) ? std::clamp(record.highestUnit, 0, StationTable::kLastUnit) : 0;
    int queued = 0;
    for (int unit = 0; unit <= lastUnit; ++unit)
        queued += m_app.m_pollQueue.Append(station, unit, tag) ? 1 : 0;
    return queued;
}

void CPollingEngine::MarkConnected(int station)
{
    StationRecord& record = m_app.m_stationTable.Record(station, 0);
    record.connState = ConnState::Connected;
    record.errorFlag = false;
}

void CPollingEngine::MarkConnectionFailed(int station)
{
    StationRecord& record = m_app.m_stationTable.Record(station, 0);
    record.connState = ConnState::Failed;
    record.errorFlag = true;
}

bool CPollingEngine::OpenLinkOrFail(int station)
{
    if (m_app.m_netType != NetworkType::Ethernet)
        return false;
    const int channel = LinkOfStation(m_app, station);
    int result = 0;
    bool unlocked = false;
    if (channel >= 0 && !m_links.IsOpen(channel))
        unlocked = OpenLink(channel, result);
    if (channel >= 0 && result == 0)
        return unlocked;
    // The settings may have moved the station to another link while this one
    // connected: only a failure of the link that serves it now counts.
    if (channel < 0 || (m_app.m_netType == NetworkType::Ethernet && LinkOfStation(m_app, station) == channel))
        MarkLinkFailed(m_app.m_stationTable.Record(station, 0));
    return unlocked;
}

bool CPollingEngine::OpenLink(int channel, int& result)
{
    if (!m_passLock || !m_passLock->owns_lock()) {
        result = m_links.Open(channel);
        return false;
    }
    // A TCP connect may take the whole time-out; the model stays free for the
    // user-interface thread meanwhile.
    m_passLock->unlock();
    result = m_links.Open(channel);
    m_passLock->lock();
    return true;
}

void CPollingEngine::QueueMonitorPolls(const SystemTime& now)
{
    if (!m_app.m_monitoring) {
        m_app.m_monitorCycleTime = SystemTime{};
        return;
    }
    const int station = m_app.m_monitorStation;
    bool due = IsCycleDue(m_app.m_monitorInterval, m_app.m_monitorCycleTime, now);
    if (!due && StationTable::IsStation(station) && IsDueAgainAfterFailure(station, m_app.m_monitorCycleTime, now)) {
        m_app.m_monitorCycleTime = now;
        due = true;
    }
    if ((!due && !m_app.m_monitorUpdateNow) || !StationTable::IsStation(station))
        return;
    if (m_app.m_stationTable.Record(station, 0).pollState >= PollState::Failed) {
        bool unlocked = false;
        const bool revived = ReviveFailedStation(station, unlocked);
        if (unlocked && (!m_app.m_monitoring || m_app.m_monitorStation != station))
            return;
        if (!revived) {
            NotifyMonitorOfState(station);
            m_app.m_monitorUpdateNow = false;
            return;
        }
    }
    if (m_app.m_pollQueue.IsPollNotPending(station, PollKind::Monitor)) {
        // The view may have stopped or moved on while a link connected.
        if (OpenLinkOrFail(station) && (!m_app.m_monitoring || m_app.m_monitorStation != station))
            return;
        if (m_app.m_stationTable.Record(station, 0).pollState >= PollState::Failed)
            NotifyMonitorOfState(station);
        else
            QueueStation(station, PollTag::Monitor);
    }
    m_app.m_monitorUpdateNow = false;
}

// A monitored station that did not answer is not left to a long interval:
// the user watches it, and it is tried again every few seconds.
bool CPollingEngine::IsDueAgainAfterFailure(int station, const SystemTime& reference, const SystemTime& now) const
{
    const StationRecord& record = m_app.m_stationTable.Record(station, 0);
    const bool failed = record.connState == ConnState::Failed || record.pollState >= PollState::Failed;
    return failed && !reference.IsZero() && MillisecondsSince(reference, now) >= kFailedRetryMs;
}

void CPollingEngine::QueueGroupMonitorPolls(const SystemTime& now)
{
    if (!m_app.m_groupMonitoring) {
        m_app.m_groupCycleTime = SystemTime{};
        return;
    }
    const bool due = IsCycleDue(m_app.m_groupMonitorInterval, m_app.m_groupCycleTime, now);
    if (!due && !m_app.m_groupMonitorUpdateNow)
        return;
    // Only the last entry of a cycle keeps its tag, so that the group
    // monitor hears of the cycle once.
    int lastQueued = -1;
    for (const int station : m_app.m_groupMonitorStations) {
        if (!StationTable::IsStation(station))
            continue;
        if (m_app.m_stationTable.Record(station, 0).pollState >= PollState::Failed) {
            // Tried again at every cycle of the group.
            bool unlocked = false;
            const bool revived = ReviveFailedStation(station, unlocked);
            if (unlocked && !m_app.m_groupMonitoring)
                return;
            if (!revived)
                continue;
        }
        if (!m_app.m_pollQueue.IsPollNotPending(station, PollKind::GroupMonitor))
            continue;
        if (lastQueued >= 0 && !IsQZ5P(m_app.m_stationTable.Record(station, 0)))
            m_app.m_pollQueue.SetTag(lastQueued, PollTag::GroupMonitorContinued);
        if (OpenLinkOrFail(station) && !m_app.m_groupMonitoring)
            return;  // the view stopped while a link connected
        if (QueueStation(station, PollTag::GroupMonitor) > 0)
            lastQueued = m_app.m_pollQueue.Count() - 1;
    }
    m_app.m_groupMonitorUpdateNow = false;
}

void CPollingEngine::QueueLoggingPolls(const SystemTime& now)
{
    if (!m_app.m_logging) {
        m_app.m_logCycleTime = SystemTime{};
        return;
    }
    if (!IsCycleDue(m_app.m_logInterval, m_app.m_logCycleTime, now))
        return;
    bool queuedAny = false;
    for (int station = StationTable::kFirstStation; station <= StationTable::kLastStation; ++station) {
        const StationRecord& record = m_app.m_stationTable.Record(station, 0);
        if (!record.registered)
            continue;
        if (record.pollState >= PollState::Failed) {
            // Tried again at every cycle; until its link opens, the station
            // gets its lines of errors instead of a poll.
            bool unlocked = false;
            const bool revived = ReviveFailedStation(station, unlocked);
            if (unlocked && !m_app.m_logging)
                return;
            if (!revived) {
                LogFailedStation(station, queuedAny);
                continue;
            }
        }
        if (!IsLoggable(station))
            continue;
        if (OpenLoggingLink(station)) {
            // The model was free while the link connected: what was decided
            // about the station is decided afresh.
            const StationRecord& current = m_app.m_stationTable.Record(station, 0);
            if (!m_app.m_logging)
                return;
            if (!current.registered || current.pollState >= PollState::Failed || !IsLoggable(station))
                continue;
        }
        const StationRecord& current = m_app.m_stationTable.Record(station, 0);
        if (IsQZ5P(current)) {
            const int units = std::clamp(current.highestUnit, 0, StationTable::kLastUnit) + 1;
            if (m_app.m_pollQueue.Count() + units >= PollQueue::kCapacity)
                continue;  // all of the station's units or none
        }
        if (QueueStation(station, PollTag::Logging) > 0)
            queuedAny = true;
    }
}

// A station that cannot be polled still gets its line in the log: a QZ5P one
// for each unit it is known to have, all eight while they are not known.
void CPollingEngine::LogFailedStation(int station, bool queuedAny)
{
    if (!Registered(ViewRole::Log))
        return;
    const StationRecord& record = m_app.m_stationTable.Record(station, 0);
    int lastUnit = 0;
    if (IsQZ5P(record))
        lastUnit = record.highestUnit >= 0 ? std::min(record.highestUnit, StationTable::kLastUnit)
                                           : StationTable::kLastUnit;
    for (int unit = 0; unit <= lastUnit; ++unit)
        MakeLogRecord(station, unit, true);
    if (!queuedAny && station == m_app.m_logStation)
        Notify(EngineNotice::ShowNewRecord(station));
}

bool CPollingEngine::ReviveFailedStation(int station, bool& unlocked)
{
    unlocked = false;
    const int channel = LinkOfStation(m_app, station);
    if (channel < 0)
        return false;
    int result = 0;
    if (!m_links.IsOpen(channel))
        unlocked = OpenLink(channel, result);
    if (result != 0 || !m_links.IsOpen(channel))
        return false;
    // Its state and error flag stay until it answers; the chain starts
    // again from the unit count, as after the links were opened.
    StationRecord& record = m_app.m_stationTable.Record(station, 0);
    if (record.pollState >= PollState::Failed)
        record.pollState = PollState::ReadHighestUnit;
    return true;
}

// The monitor view shows the station's panels afresh: blank while it has
// failed, its values once it is back.
void CPollingEngine::NotifyMonitorOfState(int station)
{
    const auto monitor = Registered(ViewRole::Monitor);
    if (monitor && m_app.m_monitoring && m_app.m_monitorStation == station
        && monitor->windowText.contains(LoadResString(kMonitorTitleString)))
        Notify(EngineNotice::Message(ViewRole::Monitor, WM_MONITOR_UPDATE, 0));
}

void CPollingEngine::NoticeConnStates()
{
    bool changed = false;
    for (int station = StationTable::kFirstStation; station <= StationTable::kLastStation; ++station) {
        const int state = m_app.m_stationTable.Record(station, 0).connState;
        int& noticed = m_noticedConnStates[static_cast<std::size_t>(station)];
        changed = changed || noticed != state;
        noticed = state;
    }
    if (changed && Registered(ViewRole::ConnStatus))
        Notify(EngineNotice::Message(ViewRole::ConnStatus, WM_CONNSTATE_UPDATE, 0));
}

// On Ethernet, the link of a station about to be logged is opened; a failed
// open is left to the time-out of the requests. True when the model's lock
// was let go meanwhile.
bool CPollingEngine::OpenLoggingLink(int station)
{
    if (m_app.m_netType != NetworkType::Ethernet)
        return false;
    const int channel = IsAnyStationGrouped(m_app) ? LinkOfStation(m_app, station) : 0;
    int result = 0;
    return channel >= 0 && !m_links.IsOpen(channel) && OpenLink(channel, result);
}

// A registered station whose logging poll may be queued now: none of its
// kind is pending, no earlier cycle is still running past it, and on
// Ethernet with groups a link reaches it.
bool CPollingEngine::IsLoggable(int station) const
{
    if (!m_app.m_pollQueue.IsPollNotPending(station, PollKind::Logging) || !IsLogCycleFree(station))
        return false;
    return m_app.m_netType != NetworkType::Ethernet || !IsAnyStationGrouped(m_app)
           || HasGroup(m_app.m_stationTable.Record(station, 0));
}

void CPollingEngine::SendDeviceLogRequest(const SystemTime& now)
{
    DeviceLogQueue& queue = m_app.m_deviceLogQueue;
    if (!m_app.m_readoutBusy || queue.IsEmpty())
        return;
    const int station = queue.Head();
    if (m_app.m_stationTable.Record(station, 0).errorFlag) {
        queue.PopHead();
        return;
    }
    if (const std::optional<ZenalinkRequest> request = BuildDeviceLogRequest(m_app, station))
        Send(*request, now);
    else
        queue.PopHead();  // no record left to read
}

void CPollingEngine::SendSettingRequest(const SystemTime& now)
{
    SettingRequestQueue& queue = m_app.m_settingQueue;
    if (queue.IsEmpty() || IsSettingHeadInFlight())
        return;
    PrepareSettingHead(m_app);
    if (queue.IsEmpty())
        return;
    const SettingRequest head = queue.Head();
    if (StationTable::IsStation(head.station) && m_app.m_stationTable.Record(head.station, 0).errorFlag) {
        DropSettingHead();
        return;
    }
    if (m_app.m_awaitingAnswer)
        return;
    if (!m_app.m_answerTime.IsZero() && MillisecondsSince(m_app.m_answerTime, now) <= kSettingPauseMs)
        return;
    const std::optional<ZenalinkRequest> request = BuildSettingRequest(m_app, head);
    if (!request) {
        DropSettingHead();  // an item no meter knows would block the queue for good
        return;
    }
    Send(*request, now);
    if (!request->awaitAnswer)
        DropSettingHead();  // a broadcast that no meter answers
}

void CPollingEngine::SendPollStep(const SystemTime& now)
{
    PollQueue& queue = m_app.m_pollQueue;
    if (queue.IsEmpty())
        return;
    const PollEntry head = queue.Head();
    StationRecord& record = m_app.m_stationTable.Record(head.station, 0);
    if (record.pollState >= PollState::Failed) {
        // A failed station's entry leaves unsent.
        MarkPollBusy(false);
        queue.PopHead();
        return;
    }
    if (m_app.m_awaitingAnswer)
        return;
    // A step that does not apply to the model moves the state on without a
    // frame; the next step is built in the same pass.
    for (int step = 0; step < kMaxStepsPerPass; ++step) {
        const int state = record.pollState;
        const bool hasStep = (state >= PollState::ReadHighestUnit && state <= PollState::ReadInputStates)
                             || state == PollState::ReadMonitorSet;
        if (!hasStep)
            return;
        if (const std::optional<ZenalinkRequest> request = PreparePollStep(m_app, head.station, head.unit)) {
            Send(*request, now);
            return;
        }
        if (record.pollState == state)
            return;
    }
}

void CPollingEngine::Send(const ZenalinkRequest& request, const SystemTime& now)
{
    // Whatever arrived before this request is no answer to it.
    m_app.m_responseText.clear();
    m_app.m_responseComplete = false;
    if (request.channel >= 0 && m_links.IsOpen(request.channel)) {
        m_links.DiscardInput(request.channel);
        m_links.Write(request.channel, FrameOf(request));
    }
    // Without a link the request still counts as sent and ends in its time-out.
    NoteRequestSent(m_app, request, now);
    m_requestChannel = request.channel;
    ++m_framesSent;
}

// --- Receiver ----------------------------------------------------------------------------------

int CPollingEngine::ChannelToRead() const
{
    if (!m_app.m_awaitingAnswer || m_app.m_responseComplete)
        return -1;
    return m_requestChannel;
}

void CPollingEngine::TakeAnswerBytes(const std::string& bytes, int result)
{
    // The bytes of a failed read are dropped.
    if (!m_app.m_awaitingAnswer || m_app.m_responseComplete || result != 0 || bytes.empty())
        return;
    m_app.m_responseText += bytes;
    if (bytes.back() == kCarriageReturn) {
        m_app.m_responseComplete = true;
        m_app.m_answerTime = m_clock();
    }
}

int CPollingEngine::ReadLink(int channel, std::string& bytes)
{
    return channel >= 0 && m_links.IsOpen(channel) ? m_links.ReadLine(channel, bytes) : 0;
}

bool CPollingEngine::WaitForLink(int channel, std::uint32_t timeoutMs)
{
    return m_links.WaitForInput(channel, timeoutMs);
}

void CPollingEngine::ReceiveResponses()
{
    const int channel = ChannelToRead();
    if (channel < 0)
        return;
    std::string bytes;
    const int result = ReadLink(channel, bytes);
    TakeAnswerBytes(bytes, result);
}

void CPollingEngine::AutoSaveTick()
{
    if (m_recorder && m_recorder->AutoSaveTick())
        g_bAutoSaveDue = true;
}

// --- Time-outs ------------------------------------------------------------------------------------

void CPollingEngine::CheckResponseTimeout(const SystemTime& now)
{
    if (!m_app.m_awaitingAnswer || WholeSecondsSince(m_app.m_requestTime, now) <= m_app.m_timeoutSec)
        return;
    if (m_app.m_retryCount < m_app.m_retryMax && !IsProbeOfFailedStation()) {
        // The builders of this pass send the head again.
        m_app.m_requestTime = now;
        ++m_app.m_retryCount;
        m_app.m_awaitingAnswer = false;
        return;
    }
    switch (m_app.m_requestKind) {
    case RequestKind::DeviceLog:
        if (!m_app.m_deviceLogQueue.IsEmpty()) {
            MarkConnectionFailed(m_app.m_deviceLogQueue.Head());
            m_app.m_deviceLogQueue.PopHead();
        }
        break;
    case RequestKind::Setting: {
        SettingRequestQueue& queue = m_app.m_settingQueue;
        const bool memoryInit = !queue.IsEmpty() && queue.Head().item == SettingItem::Initialize_Unit_Memory;
        // Erasing the meter's memory takes long: it gets more rounds of resends.
        if (memoryInit && ++m_app.m_memoryInitRounds < kMemoryInitRounds)
            break;
        if (!queue.IsEmpty() && StationTable::IsStation(queue.Head().station))
            MarkConnectionFailed(queue.Head().station);
        FailSettingQueue();
        break;
    }
    case RequestKind::PollStep:
        if (!m_app.m_pollQueue.IsEmpty())
            FailPollHead();
        break;
    default: break;
    }
    m_app.m_retryCount = 0;
    m_app.m_requestTime = now;
    m_app.m_awaitingAnswer = false;
}

// The poll of the queue's head failed: the station shows as failed, a
// logging poll gets its error line, the views hear of it, and the head goes.
// The entries of the station's other units right behind it fail with it,
// so that a silent QZ5P costs the others one time-out, not one per unit.
void CPollingEngine::FailPollHead()
{
    const PollEntry head = m_app.m_pollQueue.Head();
    MarkConnectionFailed(head.station);
    // The monitor tries the station again a few seconds after this failure.
    if (head.tag == PollTag::Monitor)
        m_app.m_monitorCycleTime = m_clock();
    for (;;) {
        const PollEntry entry = m_app.m_pollQueue.Head();
        RecordLoggingPoll(entry, true, true);
        NotifyMonitorViews(entry.station);
        MarkPollBusy(false);
        DropPollHead();
        if (m_app.m_pollQueue.IsEmpty() || m_app.m_pollQueue.Head().station != head.station
            || m_app.m_pollQueue.Head().unit == 0)
            return;
    }
}

// A station that failed is tried once a cycle; resending to it would hold
// every other station for the resends' time-outs as well.
bool CPollingEngine::IsProbeOfFailedStation() const
{
    if (m_app.m_requestKind != RequestKind::PollStep || m_app.m_pollQueue.IsEmpty())
        return false;
    return m_app.m_stationTable.Record(m_app.m_pollQueue.Head().station, 0).connState == ConnState::Failed;
}

// --- Queue helpers ------------------------------------------------------------------------------------

bool CPollingEngine::DropStoppedPolls()
{
    struct Kind {
        PollKind kind;
        bool running;
        bool& was;
    };
    const Kind kinds[] = {
        {PollKind::Logging, m_app.m_logging, m_app.m_wasLogging},
        {PollKind::Monitor, m_app.m_monitoring, m_app.m_wasMonitoring},
        {PollKind::GroupMonitor, m_app.m_groupMonitoring, m_app.m_wasGroupMonitoring},
    };
    const PollQueue& queue = m_app.m_pollQueue;
    const std::optional<PollKind> headKind = queue.IsEmpty() ? std::nullopt : KindOfTag(queue.Head().tag);
    bool headStopped = false;
    bool cancel = false;
    unsigned justStopped = 0;
    for (const Kind& k : kinds) {
        if (k.running)
            continue;
        const bool atHead = headKind == k.kind;
        cancel = cancel || (atHead && k.was);
        headStopped = headStopped || atHead;
        if (k.was)
            justStopped |= AnsweredMask(k.kind);
    }
    if (justStopped != 0) {
        const bool loggingStopped = (justStopped & AnsweredMask(PollKind::Logging)) != 0;
        for (int index = 0; index < StationTable::kStationsPerUnit; ++index) {
            StationRecord& record = m_app.m_stationTable[index];
            record.answeredKinds &= static_cast<std::uint8_t>(~justStopped);
            if (record.answeredKinds != 0)
                continue;
            // The next start registers the station's monitor set again.
            record.pollState = PollState::ReadHighestUnit;
            record.highestUnit = StationRecord::kHighestUnitUnknown;
            record.systRead.fill(false);
            if (loggingStopped)
                record.lastRecordSystemTime = SystemTime{};
        }
    }
    for (const Kind& k : kinds)
        k.was = k.running;
    // Only a poll is cancelled: a setting or device-log request in flight
    // belongs to no view that stopped.
    if (cancel && m_app.m_awaitingAnswer && m_app.m_requestKind == RequestKind::PollStep) {
        m_app.m_retryCount = 0;
        m_app.m_awaitingAnswer = false;
        m_app.m_responseComplete = false;
        m_app.m_responseText.clear();
    }
    return headStopped;
}

bool CPollingEngine::IsLogCycleFree(int station) const
{
    int highest = 0;
    for (int s = StationTable::kLastStation; s >= StationTable::kFirstStation; --s) {
        if (m_app.m_stationTable.Record(s, 0).registered) {
            highest = s;
            break;
        }
    }
    const PollQueue& queue = m_app.m_pollQueue;
    for (int i = queue.Count() - 1; i >= 0; --i) {
        const PollEntry& entry = queue.At(i);
        if (IsLoggingTag(entry.tag) && entry.station > station && entry.station < highest)
            return false;
    }
    return true;
}

void CPollingEngine::MarkPollBusy(bool set)
{
    if (m_app.m_pollQueue.IsEmpty())
        return;
    const PollEntry& head = m_app.m_pollQueue.Head();
    const std::optional<PollKind> kind = KindOfTag(head.tag);
    if (!kind)
        return;
    std::uint8_t& kinds = m_app.m_stationTable.Record(head.station, 0).answeredKinds;
    const auto mask = static_cast<std::uint8_t>(AnsweredMask(*kind));
    kinds = set ? static_cast<std::uint8_t>(kinds | mask) : static_cast<std::uint8_t>(kinds & ~mask);
}

// A QZ5P's entry that leaves before its "#MG" answer leaves the monitor set
// of its unit registered: the next unit must clear and register its own.
void CPollingEngine::DropPollHead()
{
    PollQueue& queue = m_app.m_pollQueue;
    if (queue.IsEmpty())
        return;
    StationRecord& record = m_app.m_stationTable.Record(queue.Head().station, 0);
    if (IsQZ5P(record) && record.pollState > PollState::ClearMonitorSet && record.pollState < PollState::Failed)
        record.pollState = PollState::ClearMonitorSet;
    queue.PopHead();
}

// A settings view may wait for the answer of item 100 or 101: a request that
// ends without a value tells it so.
void CPollingEngine::DropSettingHead()
{
    SettingRequestQueue& queue = m_app.m_settingQueue;
    if (queue.IsEmpty())
        return;
    FailDoneRead(m_app, queue.Head().item);
    queue.PopHead();
}

void CPollingEngine::FailSettingQueue()
{
    FailQueuedDoneReads(m_app);
    m_app.m_settingQueue.Clear();
}

// The request in flight ended without a value (an error answer, an answer
// without "%"): its entry leaves its queue, provided it is still the head.
void CPollingEngine::EndRequestWithoutValue(int station)
{
    switch (m_app.m_requestKind) {
    case RequestKind::PollStep:
        if (IsPollHeadOf(station)) {
            MarkPollBusy(false);
            DropPollHead();
        }
        break;
    case RequestKind::Setting:
        if (IsSettingHeadInFlight())
            DropSettingHead();
        break;
    case RequestKind::DeviceLog:
        if (!m_app.m_deviceLogQueue.IsEmpty() && m_app.m_deviceLogQueue.Head() == station)
            m_app.m_deviceLogQueue.PopHead();
        break;
    default: break;
    }
}

bool CPollingEngine::IsPollHeadOf(int station) const
{
    return !m_app.m_pollQueue.IsEmpty() && m_app.m_pollQueue.Head().station == station;
}

// The setting queue's head is the request in flight (and not one queued
// after the queue was emptied while its answer was on the way).
bool CPollingEngine::IsSettingHeadInFlight() const
{
    if (!m_app.m_awaitingAnswer || m_app.m_requestKind != RequestKind::Setting || m_app.m_settingQueue.IsEmpty())
        return false;
    const std::optional<ZenalinkRequest> head = BuildSettingRequest(m_app, m_app.m_settingQueue.Head());
    return head && head->text == m_app.m_requestText;
}

// --- Notifications -----------------------------------------------------------------------------------------

void CPollingEngine::NotifyMonitorViews(int station)
{
    if (m_app.m_pollQueue.IsEmpty())
        return;
    const PollEntry& head = m_app.m_pollQueue.Head();
    if (const auto monitor = Registered(ViewRole::Monitor);
        monitor && monitor->windowText.contains(LoadResString(kMonitorTitleString)) && m_app.m_monitoring
        && head.tag == PollTag::Monitor) {
        const bool shown = !IsQZ5P(m_app.m_stationTable.Record(station, 0))
                           || (station == m_app.m_monitorStation && head.unit == m_app.m_monitorUnit);
        if (shown)
            Notify(EngineNotice::Message(ViewRole::Monitor, WM_MONITOR_UPDATE, 0));
    }
    if (const auto group = Registered(ViewRole::GroupMonitor);
        group && group->windowText.contains(LoadResString(kGroupMonitorTitleString)) && m_app.m_groupMonitoring
        && head.tag == PollTag::GroupMonitor)
        // The view hears of the poll after the queue has moved on, so the
        // notice carries the unit that was polled.
        Notify(EngineNotice::Message(ViewRole::GroupMonitor, WM_GMONITOR_UPDATE, static_cast<quintptr>(head.unit)));
}

// WM_LOG_UPDATE for a logging poll that ended: after an answer only when the
// logging view shows that station (and unit), after a failure for any
// station whose unit the view shows.
void CPollingEngine::NoticeLogUpdate(int station, int unit, bool anyStation)
{
    const auto log = Registered(ViewRole::Log);
    if (!log || (!anyStation && log->station != station))
        return;
    if (IsQZ5P(m_app.m_stationTable.Record(station, 0)) && log->unit != unit)
        return;
    Notify(EngineNotice::Message(ViewRole::Log, WM_LOG_UPDATE, static_cast<quintptr>(station)));
}

// A logging poll that ended gets its line in the log (an error line when it
// failed), and the logging view hears of it.
void CPollingEngine::RecordLoggingPoll(const PollEntry& head, bool error, bool anyStation)
{
    if (IsLoggingTag(head.tag))
        MakeLogRecord(head.station, head.unit, error);
    if (head.tag == PollTag::Logging)
        NoticeLogUpdate(head.station, head.unit, anyStation);
}

// A copy of what the record needs, taken now under the model's lock; the
// recorder gets it once the pass has let the lock go.
void CPollingEngine::MakeLogRecord(int station, int unit, bool failed)
{
    // A logging poll that ends after logging stopped makes no record: the
    // final auto-save at the stop has been made, and a lone line would
    // become a CSV file of its own.
    if (!m_recorder || !m_app.m_logging)
        return;
    LogRecordSnapshot record;
    record.station = station;
    record.unit = unit;
    record.pollFailed = failed;
    record.time = m_clock();
    record.logIntervalSec = m_app.m_logInterval;
    record.currency = m_app.m_logCurrency;
    record.stationRecord = m_app.m_stationTable.Record(station, 0);
    record.unitRecord = m_app.m_stationTable.Record(station, unit);
    record.stationType = record.stationRecord.type;
    m_records.push_back(std::move(record));
}

// --- Decoder --------------------------------------------------------------------------------------------------

void CPollingEngine::DiscardAnswer()
{
    // The request stays in flight and runs into its time-out.
    m_app.m_responseText.clear();
    m_app.m_responseComplete = false;
}

void CPollingEngine::DecodeResponse()
{
    if (!m_app.m_responseComplete)
        return;
    const std::string answer = m_app.m_responseText;
    if (!IsBlockCheckSound(answer)) {
        DiscardAnswer();  // garbled on the line: the request is sent again after its time-out
        return;
    }
    const std::string_view request = m_app.m_requestText;
    // A station that is no number ("FF" of a request to all) counts as 0.
    const int station = DecimalAt(answer, kAnswerStationPos, kTwoChars).value_or(0);
    const char status = CharAt(answer, kStatusPos);
    const bool sameEcho = TextAt(answer, kEchoPos, kTwoChars) == TextAt(request, kEchoPos, kTwoChars);
    if (station != DecimalAt(request, kAnswerStationPos, kTwoChars).value_or(0) || !StationTable::IsStation(station)
        || (status != kErrorAnswer && !sameEcho)) {
        DiscardAnswer();
        return;
    }
    if (CharAt(answer, 0) != kAnswerStart) {
        // Ends the request without a value; the station resumes at the same step.
        EndRequestWithoutValue(station);
        m_app.m_responseText.clear();
        return;
    }
    if (status == kNormalAnswer)
        DecodeNormalAnswer(station, answer);
    else if (status == kErrorAnswer)
        DecodeErrorAnswer(station, answer);
    else
        DiscardAnswer();
    m_app.m_responseText.clear();
}

void CPollingEngine::DecodeNormalAnswer(int station, std::string_view answer)
{
    const std::string echo = TextAt(answer, kEchoPos, kTwoChars);
    if (echo == "RD") {
        switch (m_app.m_requestKind) {
        case RequestKind::PollStep: OnPollStep(station, answer); break;
        case RequestKind::Setting: OnSettingRead(station, answer); break;
        case RequestKind::DeviceLog: OnDeviceLogBlock(station, answer); break;
        default: break;
        }
    } else if (echo == "WD") {
        OnSettingWrite();
    } else if (echo == "RT") {
        OnModelCode(station, answer);
    } else if (echo == "MD") {
        OnMonitorRegistration(station);
    } else if (echo == "MG") {
        OnMonitorValues(station, answer);
    }
}

void CPollingEngine::DecodeErrorAnswer(int station, std::string_view answer)
{
    StationRecord& record = m_app.m_stationTable.Record(station, 0);
    record.errorFlag = true;
    const bool poll = m_app.m_requestKind == RequestKind::PollStep;
    if (poll && m_app.m_logViewOpen && IsPollHeadOf(station))
        RecordLoggingPoll(m_app.m_pollQueue.Head(), true, false);
    if (TextAt(answer, kEchoPos, kTwoChars) == kRestartErrorCode) {
        record.pollState = PollState::ReadHighestUnit;
        record.errorFlag = false;
    }
    EndRequestWithoutValue(station);
}

void CPollingEngine::OnPollStep(int station, std::string_view answer)
{
    if (!IsPollHeadOf(station))
        return;
    const PollEntry head = m_app.m_pollQueue.Head();
    StationRecord& record = m_app.m_stationTable.Record(station, 0);
    const PollStepOutcome outcome = DecodePollStepAnswer(m_app, station, head.unit, record.pollState, answer);
    if (outcome.refused) {
        DiscardAnswer();
        return;
    }
    if (outcome.stored)
        record.errorFlag = false;
    if (outcome.unitKindsRead && Registered(ViewRole::Monitor) && m_app.m_monitorStation == station) {
        std::array<int, StationRecord::kUnits> kinds{};
        std::copy(record.unitKind.begin(), record.unitKind.end(), kinds.begin());
        Notify(EngineNotice::StoreUnitKinds(station, kinds));
    }
    if (outcome.insertUnitPolls)
        m_app.m_pollQueue.InsertUnitPolls(station, head.tag);
    if (outcome.nextState)
        record.pollState = *outcome.nextState;
}

void CPollingEngine::OnMonitorRegistration(int station)
{
    StationRecord& record = m_app.m_stationTable.Record(station, 0);
    if (record.pollState >= PollState::ReadHighestUnit && record.pollState <= PollState::RegisterMonitorSet) {
        ++record.pollState;
        record.errorFlag = false;
    }
}

void CPollingEngine::OnMonitorValues(int station, std::string_view answer)
{
    if (!IsPollHeadOf(station))
        return;
    const PollEntry head = m_app.m_pollQueue.Head();
    StationRecord& record = m_app.m_stationTable.Record(station, 0);
    int& restarts = m_restarts[static_cast<std::size_t>(StationTable::IndexOf(station, head.unit))];
    const MonitorValues values = ::DecodeMonitorValues(m_app, station, head.unit, answer);
    if (values == MonitorValues::Refused) {
        DiscardAnswer();
        return;
    }
    if (values != MonitorValues::Restart) {
        restarts = 0;
        EndPoll(station, head);
        return;
    }
    // The registered set does not fit the model: clear and register again.
    record.pollState = PollState::ReadHighestUnit;
    record.errorFlag = false;
    if (++restarts < kRestartLimit)
        return;
    // A set that never fits (a unit kind that has none, a meter of another
    // model) would restart the chain for ever: the poll fails instead.
    restarts = 0;
    if (IsQZ5P(record))
        record.pollState = PollState::ClearMonitorSet;
    FailPollHead();
}

void CPollingEngine::EndPoll(int station, const PollEntry& head)
{
    StationRecord& record = m_app.m_stationTable.Record(station, 0);
    const bool cameBack = record.connState == ConnState::Failed;
    MarkConnected(station);
    MarkPollBusy(true);
    // Each QZ5P unit has a monitor set of its own.
    record.pollState = IsQZ5P(record) ? PollState::ClearMonitorSet : PollState::ReadSyst;
    if (m_app.m_logViewOpen)
        RecordLoggingPoll(head, false, false);
    NotifyMonitorViews(station);
    // A monitored station that another poll found back shows its values now,
    // not only at the monitor's next cycle.
    if (cameBack && head.tag != PollTag::Monitor)
        NotifyMonitorOfState(station);
    m_app.m_pollQueue.PopHead();
}

void CPollingEngine::OnSettingRead(int station, std::string_view answer)
{
    if (!IsSettingHeadInFlight())
        return;  // the request left the queue while its answer was on the way
    const SettingRequest head = m_app.m_settingQueue.Head();
    const SettingReadOutcome outcome = ::DecodeSettingRead(m_app, station, head.unit, head.item, answer);
    if (outcome.refused) {
        DiscardAnswer();
        return;
    }
    const bool setTerm = Registered(ViewRole::SetTerm).has_value();
    if (outcome.text && setTerm)
        Notify(EngineNotice::StoreItemValue(head.unit, head.item, *outcome.text));
    if (Registered(ViewRole::SetValue))
        Notify(EngineNotice::Message(ViewRole::SetValue, WM_SETVALUE_RESULT, static_cast<quintptr>(head.item)));
    if (setTerm)
        Notify(EngineNotice::Message(ViewRole::SetTerm, WM_SETTERM_RESULT, static_cast<quintptr>(head.item)));
    MarkConnected(station);
    m_app.m_settingQueue.PopHead();
}

void CPollingEngine::OnSettingWrite()
{
    if (IsSettingHeadInFlight())
        m_app.m_settingQueue.PopHead();
}

void CPollingEngine::OnModelCode(int station, std::string_view answer)
{
    if (!IsSettingHeadInFlight())
        return;
    if (m_app.m_settingQueue.Head().item == SettingItem::Read_model_code && !::DecodeModelCode(m_app, answer)) {
        DiscardAnswer();
        return;
    }
    MarkConnected(station);
    m_app.m_settingQueue.PopHead();
}

void CPollingEngine::OnDeviceLogBlock(int station, std::string_view answer)
{
    const std::optional<QString> row = DecodeDeviceLogRecord(answer);
    if (!row) {
        DiscardAnswer();
        return;
    }
    if (Registered(ViewRole::Log2E))
        Notify(EngineNotice::AppendRecord(*row));
    MarkConnected(station);
    m_app.m_deviceLogQueue.PopHead();
}
