#include "comm/CPollingEngine.h"

#include "comm/AnswerFit.h"
#include "comm/CViewRegistry.h"
#include "comm/CommLinks.h"
#include "comm/CycleTiming.h"
#include "comm/FailedLinks.h"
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

constexpr long kMsPerSecond = 1000;

// The row of the queue times that a queued entry's tag belongs to.
std::size_t QueueTimeRow(std::string_view tag)
{
    return static_cast<std::size_t>(IndexOf(KindOfTag(tag).value_or(PollKind::Logging)));
}

}  // namespace

static_assert(COrdovaApp::kChannelCount == 17, "the engine's tables by link");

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
    // Logging may have stopped while the pass let go of the model to open a
    // link: what it made before goes nowhere, for the final auto-save at the
    // stop has been made and a lone line would become a file of its own.
    if (!m_recorder || !m_app.m_logging)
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
    SyncLedger();
    if (!m_app.m_awaitingAnswer) {
        QueueMonitorPolls(now);
        QueueGroupMonitorPolls(now);
        QueueLoggingPolls(now);
        SendDeviceLogRequest(now);
    }
    // What has come is read before the time-out is judged: on a busy
    // machine the reader may not have had its turn, and an answer read only
    // by the resend's wait for quiet would be taken for a stray.
    if (m_app.m_awaitingAnswer && !m_app.m_responseComplete)
        ReceiveResponses();
    DecodeResponse();
    if (m_app.m_awaitingAnswer && m_app.m_responseComplete) {
        // The decoder took the answer: the request is over.
        m_app.m_retryCount = 0;
        m_app.m_awaitingAnswer = false;
        m_app.m_responseComplete = false;
        NoteRequestEnded(now, true);
    }
    CheckResponseTimeout(now);
    if (DropStoppedPolls()) {
        MarkPollBusy(false);
        DropPollHead();
    } else if (!RestsForTheOthers() && !SendSettingRequest(now)) {
        SendPollStep(now);
    }
    if (!m_app.m_awaitingAnswer)
        NoteAwaited(0, now);
    SyncLedger();
    NoticeConnStates();
}

std::optional<long> CPollingEngine::MillisecondsUntilDue(const SystemTime& now) const
{
    const COrdovaApp& app = m_app;
    // A job stopped or started: the views hear of it at the next pass.
    const bool stopped = app.m_wasLogging != app.m_logging || app.m_wasMonitoring != app.m_monitoring
                         || app.m_wasGroupMonitoring != app.m_groupMonitoring
                         || LinksNeededUnderLock(app) != m_noticedLinks.linksNeeded;
    const bool framesWait = app.m_awaitingAnswer || app.m_responseComplete
                            || !app.m_pollQueue.IsEmpty()
                            || !app.m_settingQueue.IsEmpty() || (app.m_readoutBusy && !app.m_deviceLogQueue.IsEmpty())
                            || (app.m_monitoring && app.m_monitorUpdateNow)
                            || (app.m_groupMonitoring && app.m_groupMonitorUpdateNow);
    if (framesWait || stopped)
        return 0;
    std::optional<long> due;
    const auto consider = [&](bool running, const SystemTime& reference, long periodMs) {
        if (!running)
            return;
        const long left = MillisecondsUntilCycleDue(periodMs, reference, now);
        due = due ? std::min(*due, left) : left;
    };
    consider(app.m_logging, app.m_logCycleTime, app.m_logInterval * kMsPerSecond);
    if (due && app.m_logging && HoldsRecordOfNextSecond(now))
        due = std::max(*due, kMsPerSecond - now.milliseconds);
    consider(app.m_groupMonitoring, app.m_groupCycleTime, app.m_groupMonitorInterval * kMsPerSecond);
    const int station = app.m_monitorStation;
    const bool monitored = app.m_monitoring && StationTable::IsStation(station);
    consider(monitored, app.m_monitorCycleTime, app.m_monitorInterval * kMsPerSecond);
    consider(monitored && NeedsMonitorRetry(station), app.m_monitorCycleTime, kFailedRetryMs);
    return due;
}

// The entries carry the pass's time, not the clock's after a link that
// connected meanwhile: a failure is told from an earlier cycle's by it.
int CPollingEngine::QueueStation(int station, std::string_view tag, const SystemTime& now)
{
    const StationRecord& record = m_app.m_stationTable.Record(station, 0);
    // A QZ5P whose units are not known yet is polled through its main unit,
    // whose first answer queues the units.
    const int lastUnit = IsQZ5P(record) ? std::clamp(record.highestUnit, 0, StationTable::kLastUnit) : 0;
    int queued = 0;
    const std::size_t kind = QueueTimeRow(tag);
    for (int unit = 0; unit <= lastUnit; ++unit) {
        if (!m_app.m_pollQueue.Append(station, unit, tag))
            continue;
        m_queuedAt[kind][static_cast<std::size_t>(StationTable::IndexOf(station, unit))] = now;
        ++queued;
    }
    return queued;
}

// A serial or USB line that failed to open or closed under the program is
// opened again like a TCP link: the first poll that needs it tries.
bool CPollingEngine::OpenLinkOrFail(int station)
{
    const int channel = LinkOfStation(m_app, station);
    if (channel < 0) {
        // On Ethernet with groups, no link reaches a station without one.
        if (m_app.m_netType == NetworkType::Ethernet)
            MarkLinkFailed(m_app.m_stationTable.Record(station, 0));
        return false;
    }
    if (m_links.IsOpen(channel))
        return false;
    int result = 0;
    const bool unlocked = OpenLink(channel, result);
    // The settings may have moved the station to another link while this one
    // connected: only a failure of the link that serves it now counts.
    if (result != 0 && LinkOfStation(m_app, station) == channel)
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
            QueueStation(station, PollTag::Monitor, now);
    }
    m_app.m_monitorUpdateNow = false;
}

// A monitored station that did not answer is not left to a long interval:
// the user watches it, and it is tried again every few seconds.
bool CPollingEngine::IsDueAgainAfterFailure(int station, const SystemTime& reference, const SystemTime& now) const
{
    return NeedsMonitorRetry(station) && !reference.IsZero() && MillisecondsSince(reference, now) >= kFailedRetryMs;
}

// A failed station that logging tries at least as often is left to logging:
// it costs one time-out a cycle, whichever views want it.
bool CPollingEngine::NeedsMonitorRetry(int station) const
{
    const StationRecord& record = m_app.m_stationTable.Record(station, 0);
    const bool failed = record.connState == ConnState::Failed || record.pollState >= PollState::Failed;
    const bool logged = m_app.m_logging && record.registered && m_app.m_logInterval * kMsPerSecond <= kFailedRetryMs;
    return failed && !logged;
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
        if (QueueStation(station, PollTag::GroupMonitor, now) > 0)
            lastQueued = m_app.m_pollQueue.Count() - 1;
    }
    m_app.m_groupMonitorUpdateNow = false;
}

// A unit's records never share a second, so one stamped while the unit's
// last record already holds the next second would be two seconds ahead of
// the clock: the cycle waits for the clock to turn (less than a second).
// A last record further ahead means the clock was set back, and is not
// waited for.
bool CPollingEngine::HoldsRecordOfNextSecond(const SystemTime& now) const
{
    const std::int64_t nextSecond = now.ToEpochSeconds() + 1;
    for (int station = StationTable::kFirstStation; station <= StationTable::kLastStation; ++station) {
        const StationRecord& record = m_app.m_stationTable.Record(station, 0);
        if (record.registered && record.lastRecordTime == nextSecond)
            return true;
    }
    return false;
}

void CPollingEngine::QueueLoggingPolls(const SystemTime& now)
{
    if (!m_app.m_logging) {
        m_app.m_logCycleTime = SystemTime{};
        return;
    }
    // A cycle starts once the last one has ended, so that a line slower than
    // the interval (a late meter's answers among them) stretches the cycles
    // and never skips a station that was still queued from the last one.
    if (HasLoggingPolls() || HoldsRecordOfNextSecond(now)
        || !IsCycleDue(m_app.m_logInterval, m_app.m_logCycleTime, now))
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
        if (QueueStation(station, PollTag::Logging, now) > 0)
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
    bool changed = NoteLinkNotices();
    for (int station = StationTable::kFirstStation; station <= StationTable::kLastStation; ++station) {
        const int state = m_app.m_stationTable.Record(station, 0).connState;
        int& noticed = m_noticedConnStates[static_cast<std::size_t>(station)];
        changed = changed || noticed != state;
        noticed = state;
    }
    if (changed && Registered(ViewRole::ConnStatus))
        Notify(EngineNotice::Message(ViewRole::ConnStatus, WM_CONNSTATE_UPDATE, 0));
}

// What the connection-status window names below its cells, as far as it
// can change: whether a job needs the links, why each link is closed, and
// the late stations' answer times to the tenth of a second.
bool CPollingEngine::NoteLinkNotices()
{
    LinkNotices now;
    now.linksNeeded = AreLinksNeeded(m_app);
    for (int channel = 0; channel < kLinkCount; ++channel)
        now.failures[static_cast<std::size_t>(channel)] = LinkFailure(m_app, channel);
    constexpr long kMsPerTenth = 100;
    for (std::size_t station = 0; station < now.lateTenths.size(); ++station)
        now.lateTenths[station] = m_app.m_lateAnswerMs[station] / kMsPerTenth;
    const bool changed = now.linksNeeded != m_noticedLinks.linksNeeded || now.failures != m_noticedLinks.failures
                         || now.lateTenths != m_noticedLinks.lateTenths;
    m_noticedLinks = now;
    return changed;
}

// The link of a station about to be logged is opened, whatever its kind; a
// failed open fails the station's polls without a frame, and the next cycle
// tries again. True when the model's lock was let go meanwhile.
bool CPollingEngine::OpenLoggingLink(int station)
{
    const int channel = LinkOfStation(m_app, station);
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
    if (OthersHaveTheirTurn(station))
        return;
    if (const std::optional<ZenalinkRequest> request = BuildDeviceLogRequest(m_app, station)) {
        if (CanSend(*request, now))
            SendOrBringInStep(*request, now);
    } else {
        queue.PopHead();  // no record left to read
    }
}

// Setting requests go ahead of the polls: while one waits for the line to
// rest after the last answer, no poll step may take the line from it, or a
// line that logging keeps busy would never rest. True while it holds the
// line so.
bool CPollingEngine::SendSettingRequest(const SystemTime& now)
{
    SettingRequestQueue& queue = m_app.m_settingQueue;
    if (queue.IsEmpty() || IsSettingHeadInFlight())
        return false;
    PrepareSettingHead(m_app);
    if (queue.IsEmpty())
        return false;
    const SettingRequest head = queue.Head();
    if (StationTable::IsStation(head.station) && m_app.m_stationTable.Record(head.station, 0).errorFlag) {
        DropSettingHead();
        return false;
    }
    if (m_app.m_awaitingAnswer)
        return false;
    // After a request that waited for a late meter, the others' polls have
    // their turn: logging and the monitors go on during a long transfer.
    if (StationTable::IsStation(head.station) && OthersHaveTheirTurn(head.station))
        return false;
    if (!m_app.m_answerTime.IsZero() && MillisecondsSince(m_app.m_answerTime, now) <= kSettingPauseMs)
        return true;
    const std::optional<ZenalinkRequest> request = BuildSettingRequest(m_app, head);
    if (!request) {
        DropSettingHead();  // an item no meter knows would block the queue for good
        return false;
    }
    if (!CanSend(*request, now))
        return true;
    SendOrBringInStep(*request, now);
    if (!request->awaitAnswer)
        queue.PopHead(SettingRequestQueue::End::Unanswered);  // a broadcast that no meter answers
    return false;
}

void CPollingEngine::SendPollStep(const SystemTime& now)
{
    PollQueue& queue = m_app.m_pollQueue;
    if (queue.IsEmpty())
        return;
    if (!m_app.m_awaitingAnswer)
        GiveOthersTheirTurn();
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
    if (FailKnownFailures(now))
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
            if (CanSend(*request, now))
                SendOrBringInStep(*request, now);
            return;
        }
        if (record.pollState == state)
            return;
    }
}

// The polls at the head that are known to fail go at once, all in this
// pass, so that the next cycle finds none of them still queued; the next
// pass sends the poll behind them. True when any went.
bool CPollingEngine::FailKnownFailures(const SystemTime& now)
{
    PollQueue& queue = m_app.m_pollQueue;
    bool failed = false;
    for (; !queue.IsEmpty() && FailsWithoutSending(queue.Head(), now); failed = true) {
        const int station = queue.Head().station;
        const int channel = LinkOfStation(m_app, station);
        const bool withLink = channel >= 0 && channel < kLinkCount
                              && (!m_links.IsOpen(channel) || m_linkSilence[static_cast<std::size_t>(channel)].silent);
        m_failedWithLink[static_cast<std::size_t>(station)] = withLink;
        FailPollHead();
    }
    return failed;
}

const SystemTime& CPollingEngine::QueuedAt(const PollEntry& entry) const
{
    return m_queuedAt[QueueTimeRow(entry.tag)][static_cast<std::size_t>(StationTable::IndexOf(entry.station, entry.unit))];
}

namespace {

// Whether a failure at failedAt came after since (both of today, since not
// later than now).
bool FailedSince(const SystemTime& failedAt, const SystemTime& since, const SystemTime& now)
{
    return !failedAt.IsZero() && !since.IsZero() && MillisecondsSince(since, failedAt) <= MillisecondsSince(since, now);
}

}  // namespace

bool CPollingEngine::FailsWithoutSending(const PollEntry& head, const SystemTime& now) const
{
    const int channel = LinkOfStation(m_app, head.station);
    // Nothing can go out on a closed link: the poll fails at once, and the
    // link is opened again at the next cycle.
    if (channel >= 0 && !m_links.IsOpen(channel))
        return true;
    const SystemTime& since = QueuedAt(head);
    const auto station = static_cast<std::size_t>(head.station);
    // A station that another view's poll found silent in this cycle costs
    // no second time-out.
    if (m_app.m_stationTable.Record(head.station, 0).connState == ConnState::Failed
        && FailedSince(m_stationFailedAt[station], since, now))
        return true;
    if (channel < 0 || channel >= kLinkCount || !m_linkSilence[static_cast<std::size_t>(channel)].silent)
        return false;
    // A station that answered when it was last asked gets its own try: only
    // those that have not answered since may be spared their time-outs.
    if (m_app.m_stationTable.Record(head.station, 0).connState != ConnState::Failed)
        return false;
    // A silent link is probed once a cycle; the others behind it fail with it.
    if (FailedSince(m_linkSilence[static_cast<std::size_t>(channel)].probeFailed, since, now))
        return true;
    return !m_failedWithLink[station] && IsLinkProbeLeftToAnother(channel);
}

// The probe of a silent link goes to a station that failed with the link
// rather than to one that failed by itself (a meter that is off), so that a
// link that is back is found back even when its first meters stay silent.
bool CPollingEngine::IsLinkProbeLeftToAnother(int channel) const
{
    const PollQueue& queue = m_app.m_pollQueue;
    for (int i = 1; i < queue.Count(); ++i) {
        const int station = queue.At(i).station;
        if (m_failedWithLink[static_cast<std::size_t>(station)] && LinkOfStation(m_app, station) == channel)
            return true;
    }
    return false;
}

void CPollingEngine::NoteSilentPoll(int station, const SystemTime& now)
{
    const bool wasAnswering = m_app.m_stationTable.Record(station, 0).connState != ConnState::Failed;
    m_stationFailedAt[static_cast<std::size_t>(station)] = now;
    m_failedWithLink[static_cast<std::size_t>(station)] = false;
    const int channel = m_requestChannel;
    if (m_heardSinceSend || channel < 0 || channel >= kLinkCount)
        return;
    LinkSilence& link = m_linkSilence[static_cast<std::size_t>(channel)];
    // One meter that is off is no dead link: only a second answering
    // station that gets nothing, with nothing heard between, makes it one.
    constexpr int kSilentPollsOfDeadLink = 2;
    if (!link.silent && wasAnswering && ++link.silentPolls >= kSilentPollsOfDeadLink)
        link.silent = true;
    if (link.silent)
        link.probeFailed = now;
}

void CPollingEngine::NoteLinkHeard(int channel)
{
    m_heardSinceSend = true;
    if (channel >= 0 && channel < kLinkCount)
        m_linkSilence[static_cast<std::size_t>(channel)] = LinkSilence{};
}

void CPollingEngine::Send(const ZenalinkRequest& request, const SystemTime& now, bool resend)
{
    // Whatever arrived before this request is no answer to it: a line cut
    // short answered an older send, and is counted so before this one goes.
    GiveUpPartialAnswer();
    if (request.channel >= 0 && request.channel < kLinkCount && !m_strayLine[static_cast<std::size_t>(request.channel)].empty())
        GiveUpStrayLine(request.channel, {});
    bool written = false;
    if (request.channel >= 0 && m_links.IsOpen(request.channel)) {
        m_links.DiscardInput(request.channel);
        written = m_links.Write(request.channel, FrameOf(request)) == 0;
    }
    // A resend is one more send of the same request: an answer to either is its own.
    if (!resend) {
        ++m_requestId;
        m_keptRefusals = 0;
        m_requestStartedAt = now;
    }
    m_lastSentAt = now;
    if (written && request.awaitAnswer)
        m_ledger.NoteSent(request.station, request.channel, request.text, m_requestId, now);
    m_bytesAt = SystemTime{};
    // A settings transfer tells a write that went out from one that never did.
    if (written && request.kind == RequestKind::Setting && !m_stepRead)
        m_app.m_settingQueue.MarkHeadSent();
    m_requestInFlight = request;
    // Without a link the request still counts as sent and ends in its time-out.
    NoteRequestSent(m_app, request, now);
    if (request.awaitAnswer)
        NoteAwaited(request.station, now);
    m_requestChannel = request.channel;
    m_requestStation = request.station;
    m_heardSinceSend = false;
    m_requestPollState = request.kind == RequestKind::PollStep && StationTable::IsStation(request.station)
                                 && !m_stepRead
                             ? m_app.m_stationTable.Record(request.station, 0).pollState
                             : -1;
    ++m_framesSent;
}

void CPollingEngine::NoteAwaited(int station, const SystemTime& now)
{
    if (station == m_app.m_awaitedStation)
        return;
    m_app.m_awaitedStation = station;
    m_app.m_awaitedSince = now;
}

// --- Receiver ----------------------------------------------------------------------------------

int CPollingEngine::ChannelToRead() const
{
    // Answers owed to requests that ended are read as they come.
    if (!m_app.m_awaitingAnswer)
        return m_ledger.ChannelOwed();
    if (m_app.m_responseComplete)
        return -1;
    return m_requestChannel;
}

void CPollingEngine::TakeAnswerBytes(const std::string& bytes, int result)
{
    if (bytes.empty())
        return;
    // The bytes of a failed read are a line the link gave up on, its CR
    // never come: they are dropped, and the line they end with them.
    if (result != 0) {
        if (!m_app.m_awaitingAnswer) {
            GiveUpStrayLine(ChannelToRead(), bytes);
        } else if (!m_app.m_responseComplete) {
            m_app.m_responseText += bytes;
            NoteLinkHeard(m_requestChannel);
            if (GiveUpPartialAnswer())
                m_answerRefused = true;
        }
        return;
    }
    if (!m_app.m_awaitingAnswer) {
        TakeStrayBytes(ChannelToRead(), bytes, m_clock());
        return;
    }
    if (!m_app.m_awaitingAnswer || m_app.m_responseComplete)
        return;
    m_app.m_responseText += bytes;
    m_bytesAt = m_clock();
    NoteLinkHeard(m_requestChannel);
    // A line that starts within the bytes ends the one before, its CR lost.
    if (const std::string cut = TakeCutLine(m_app.m_responseText); !cut.empty()) {
        if (m_ledger.NoteCutAnswer(cut, m_requestChannel, m_requestId))
            m_answerRefused = true;
    }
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
    GiveUpCutAnswer(now);
    const bool refused = std::exchange(m_answerRefused, false);
    if (!m_app.m_awaitingAnswer)
        return;
    // A line that could not be taken answered one send; another send's
    // answer may still come, and is waited for.
    if (refused && m_ledger.OwedSends(m_requestStation, m_requestId) > m_keptRefusals)
        return;
    if (!refused && (!HasTimedOut(now) || AreBytesArriving(now)))
        return;
    if (!SendAgain(now))
        FailRequestInFlight(now);
}

// The same frame goes again at once: a resend, or a fresh round of resends
// for a memory initialisation, which takes the meter long. Whatever answers
// either send answers this very request. Nothing else may go between, or
// the answers still owed to the sends before would meet it on the line.
bool CPollingEngine::SendAgain(const SystemTime& now)
{
    // Nothing can go out on a closed link, nor come: the request fails.
    if (m_requestChannel < 0 || !m_links.IsOpen(m_requestChannel))
        return false;
    const bool resend = m_app.m_retryCount < m_app.m_retryMax && !IsProbeOfFailedStation();
    const SettingRequestQueue& queue = m_app.m_settingQueue;
    const bool memoryInit = m_app.m_requestKind == RequestKind::Setting && !queue.IsEmpty()
                            && queue.Head().item == SettingItem::Initialize_Unit_Memory;
    if (!resend && (!memoryInit || m_app.m_memoryInitRounds + 1 >= kMemoryInitRounds))
        return false;
    // What came meanwhile is read first, as the request's answer if it is:
    // a late answer is taken rather than sent for again.
    if (m_links.WaitForInput(m_requestChannel, 0) || !m_links.PartialLine(m_requestChannel).empty())
        return true;
    // Bytes that answer nothing are still coming: the resend waits for quiet.
    if (!IsLineQuiet(m_requestChannel, now))
        return true;
    if (resend) {
        ++m_app.m_retryCount;
    } else {
        ++m_app.m_memoryInitRounds;
        m_app.m_retryCount = 0;
    }
    Send(m_requestInFlight, now, true);
    return true;
}

void CPollingEngine::FailRequestInFlight(const SystemTime& now)
{
    switch (m_app.m_requestKind) {
    case RequestKind::DeviceLog:
        if (!m_app.m_deviceLogQueue.IsEmpty()) {
            MarkConnectionFailed(m_app.m_deviceLogQueue.Head());
            m_app.m_deviceLogQueue.PopHead();
        }
        break;
    case RequestKind::Setting: {
        const SettingRequestQueue& queue = m_app.m_settingQueue;
        if (!queue.IsEmpty() && StationTable::IsStation(queue.Head().station))
            MarkConnectionFailed(queue.Head().station);
        FailSettingQueue();
        break;
    }
    case RequestKind::PollStep:
        if (!m_app.m_pollQueue.IsEmpty()) {
            NoteSilentPoll(m_app.m_pollQueue.Head().station, now);
            FailPollHead();
        }
        break;
    default: break;
    }
    // Its sends still owe their answers, which come as strays. A late
    // station that let the request go without a word is waited for the
    // time-out again until it has answered late again.
    if (!m_heardSinceSend)
        m_ledger.ForgetLateness(m_requestStation);
    m_app.m_retryCount = 0;
    m_app.m_requestTime = now;
    m_app.m_awaitingAnswer = false;
    NoteRequestEnded(now, false);
}

// A station that failed is tried once a cycle; resending to it would hold
// every other station for the resends' time-outs as well.
bool CPollingEngine::IsProbeOfFailedStation() const
{
    if (m_app.m_requestKind != RequestKind::PollStep || m_app.m_pollQueue.IsEmpty())
        return false;
    return m_app.m_stationTable.Record(m_app.m_pollQueue.Head().station, 0).connState == ConnState::Failed;
}
