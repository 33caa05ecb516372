#include "comm/CPollingEngine.h"

#include "comm/CViewRegistry.h"
#include "comm/CommLinks.h"
#include "comm/CycleTiming.h"
#include "comm/ICommLinks.h"
#include "comm/IRecordWriter.h"
#include "comm/ZenalinkFrames.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/GroupLinks.h"
#include "model/WindowMessages.h"

#include <algorithm>
#include <utility>

namespace {

constexpr char kCarriageReturn = '\r';

// Skipped poll steps that one pass may pass over before it sends; more than
// a chain can have, so a pass always ends.
constexpr int kMaxStepsPerPass = 16;

}  // namespace

CPollingEngine::CPollingEngine(COrdovaApp& app, ICommLinks& links, Clock clock)
    : m_app(app), m_links(links), m_clock(std::move(clock)), m_failedOpens(COrdovaApp::kChannelCount, 0)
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

// --- Scheduler pass -------------------------------------------------------------------------

void CPollingEngine::ScheduleRequests()
{
    const SystemTime now = m_clock();
    std::fill(m_failedOpens.begin(), m_failedOpens.end(), 0);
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

// A link that failed to open is not tried again in the same pass: each try
// may take the whole connection time-out, and the stations of the other
// links would wait for every failed station behind it.
bool CPollingEngine::OpenLink(int channel, int& result)
{
    const auto index = static_cast<std::size_t>(channel);
    if (index < m_failedOpens.size() && m_failedOpens[index] != 0) {
        result = m_failedOpens[index];
        return false;
    }
    const bool unlocked = m_passLock && m_passLock->owns_lock();
    const bool wasLogging = m_app.m_logging;
    // A TCP connect may take the whole time-out; the model stays free for the
    // user-interface thread meanwhile.
    if (unlocked)
        m_passLock->unlock();
    result = m_links.Open(channel);
    if (unlocked)
        m_passLock->lock();
    // Logging stopped while the link connected: its final save is made, and
    // the lines this pass made before (of stations that failed) would start
    // a log of their own.
    if (wasLogging && !m_app.m_logging)
        m_records.clear();
    if (index < m_failedOpens.size())
        m_failedOpens[index] = result;
    return unlocked;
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
    const bool refused = std::exchange(m_answerRefused, false);
    if (!m_app.m_awaitingAnswer || (!refused && WholeSecondsSince(m_app.m_requestTime, now) <= m_app.m_timeoutSec))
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

// A station that failed is tried once a cycle; resending to it would hold
// every other station for the resends' time-outs as well.
bool CPollingEngine::IsProbeOfFailedStation() const
{
    if (m_app.m_requestKind != RequestKind::PollStep || m_app.m_pollQueue.IsEmpty())
        return false;
    return m_app.m_stationTable.Record(m_app.m_pollQueue.Head().station, 0).connState == ConnState::Failed;
}
