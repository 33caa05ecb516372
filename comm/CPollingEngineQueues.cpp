#include "comm/CPollingEngine.h"

#include "comm/CViewRegistry.h"
#include "comm/CycleTiming.h"
#include "comm/IRecordWriter.h"
#include "comm/ZenalinkFrames.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/SettingRequests.h"
#include "model/WindowMessages.h"
#include "platform/CResources.h"

#include <algorithm>
#include <utility>

namespace {

// The window texts by which the two monitor views are told apart.
constexpr int kMonitorTitleString = 3006;
constexpr int kGroupMonitorTitleString = 3007;

bool IsLoggingTag(std::string_view tag)
{
    return KindOfTag(tag) == PollKind::Logging;
}

// An answer slower than the shortest time-out one may set holds the line as
// a late meter's does, whatever the time-out in force: a meter answering in
// 5 s holds the others as long under a time-out of 6 s as of 2 s.
constexpr long kSlowAnswerMs = 1000;

}  // namespace

// --- Sharing the line with a late station ---------------------------------------------------------

// A station whose answers come later than the time-out, or slower than
// kSlowAnswerMs, holds the line for each of its requests as long as it
// takes. After each of them the other stations' polls and monitors get the
// line in turn for at least as long as that request held it; the late
// station's chain pauses meanwhile, in its order and with its monitor set,
// and its settings and read-out wait.
void CPollingEngine::NoteRequestEnded(const SystemTime& now, bool answered)
{
    const long heldMs = std::max(0L, MillisecondsSince(m_requestStartedAt, now));
    const int station = m_requestStation;
    if (answered && StationTable::IsStation(station))
        m_slowAnswers[static_cast<std::size_t>(station)] = MillisecondsSince(m_lastSentAt, now) > kSlowAnswerMs;
    if (StationTable::IsStation(station) && IsLate(station)) {
        // The polls that fall due meanwhile are queued by the next pass.
        m_lineShare = {station, heldMs, true};
        return;
    }
    m_lineShare.owedMs = std::max(0L, m_lineShare.owedMs - heldMs);
}

bool CPollingEngine::RestsForTheOthers()
{
    return std::exchange(m_lineShare.restDue, false) && !m_app.m_awaitingAnswer;
}

bool CPollingEngine::OthersHaveTheirTurn(int station) const
{
    return m_lineShare.owedMs > 0 && station == m_lineShare.lateStation && OtherStationsPoll(station) >= 0;
}

// The stations that answer in time first: another late one would hold the
// line again at once.
int CPollingEngine::OtherStationsPoll(int station) const
{
    const PollQueue& queue = m_app.m_pollQueue;
    int otherLate = -1;
    for (int i = 0; i < queue.Count(); ++i) {
        const int other = queue.At(i).station;
        if (other == station)
            continue;
        if (!IsLate(other))
            return i;
        if (otherLate < 0)
            otherLate = i;
    }
    return otherLate;
}

void CPollingEngine::GiveOthersTheirTurn()
{
    PollQueue& queue = m_app.m_pollQueue;
    if (queue.IsEmpty() || !OthersHaveTheirTurn(queue.Head().station))
        return;
    queue.MoveToHead(OtherStationsPoll(queue.Head().station));
}

bool CPollingEngine::IsLate(int station) const
{
    return m_ledger.LateAnswerMs(station, m_app.m_timeoutSec) > 0
           || (StationTable::IsStation(station) && m_slowAnswers[static_cast<std::size_t>(station)]);
}

// --- Connection states and the queues' heads ---------------------------------------------------

std::optional<ViewReport> CPollingEngine::Registered(ViewRole role) const
{
    return m_views ? m_views->ReportOf(role) : std::nullopt;
}

void CPollingEngine::MarkConnected(int station)
{
    StationRecord& record = m_app.m_stationTable.Record(station, 0);
    if (record.connState == ConnState::Failed)
        m_cameBack[static_cast<std::size_t>(station)] = true;
    record.connState = ConnState::Connected;
    record.errorFlag = false;
    m_failedWithLink[static_cast<std::size_t>(station)] = false;
}

void CPollingEngine::MarkConnectionFailed(int station)
{
    StationRecord& record = m_app.m_stationTable.Record(station, 0);
    record.connState = ConnState::Failed;
    record.errorFlag = true;
}

// The poll of the queue's head failed: the station shows as failed, a
// logging poll gets its error line, the views hear of it, and the head goes.
// The entries of the station's other units right behind it fail with it,
// so that a silent QZ5P costs the others one time-out, not one per unit.
void CPollingEngine::FailPollHead()
{
    const PollEntry head = m_app.m_pollQueue.Head();
    MarkConnectionFailed(head.station);
    // The monitor tries the station again a few seconds after this failure;
    // when another view's poll failed, the monitor showing the station hears
    // of it all the same.
    if (head.tag == PollTag::Monitor)
        m_app.m_monitorCycleTime = m_clock();
    else
        NotifyMonitorOfState(head.station);
    for (;;) {
        const PollEntry entry = m_app.m_pollQueue.Head();
        RecordLoggingPoll(entry, true, true);
        RecordUnknownUnits(entry);
        NotifyMonitorViews(entry.station);
        MarkPollBusy(false);
        DropPollHead();
        if (m_app.m_pollQueue.IsEmpty() || m_app.m_pollQueue.Head().station != head.station
            || m_app.m_pollQueue.Head().unit == 0)
            return;
    }
}

// A QZ5P that never answered is polled through its main unit alone while
// its units are not known; its failure is logged for all eight, as when its
// link cannot be opened.
void CPollingEngine::RecordUnknownUnits(const PollEntry& entry)
{
    const StationRecord& record = m_app.m_stationTable.Record(entry.station, 0);
    if (!IsLoggingTag(entry.tag) || entry.unit != 0 || !IsQZ5P(record)
        || record.highestUnit != StationRecord::kHighestUnitUnknown)
        return;
    for (int unit = 1; unit <= StationTable::kLastUnit; ++unit)
        MakeLogRecord(entry.station, unit, true);
}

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
        // Its sends still owe their answers: they come as strays.
        GiveUpPartialAnswer();
        NoteRequestEnded(m_clock(), false);
    }
    return headStopped;
}

// A late station's logging poll, paused between its steps, holds no cycle
// of the others back: they are queued again and take their turns.
bool CPollingEngine::HasLoggingPolls() const
{
    const PollQueue& queue = m_app.m_pollQueue;
    for (int i = 0; i < queue.Count(); ++i)
        if (IsLoggingTag(queue.At(i).tag) && !IsLate(queue.At(i).station))
            return true;
    return false;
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
        if (IsLoggingTag(entry.tag) && entry.station > station && entry.station < highest && !IsLate(entry.station))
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
    queue.PopHead(SettingRequestQueue::End::Failed);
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

// The monitor view of the role (one-station or group) is registered under
// its own title and its polls run.
bool CPollingEngine::IsMonitorRunning(ViewRole role) const
{
    const bool group = role == ViewRole::GroupMonitor;
    const auto view = Registered(role);
    return view && (group ? m_app.m_groupMonitoring : m_app.m_monitoring)
           && view->windowText.contains(LoadResString(group ? kGroupMonitorTitleString : kMonitorTitleString));
}

// The monitor view shows the station's panels afresh: blank while it has
// failed, its values once it is back.
void CPollingEngine::NotifyMonitorOfState(int station)
{
    if (m_app.m_monitorStation == station && IsMonitorRunning(ViewRole::Monitor))
        Notify(EngineNotice::Message(ViewRole::Monitor, WM_MONITOR_UPDATE, 0));
}

void CPollingEngine::NotifyMonitorViews(int station)
{
    if (m_app.m_pollQueue.IsEmpty())
        return;
    const PollEntry& head = m_app.m_pollQueue.Head();
    if (head.tag == PollTag::Monitor && IsMonitorRunning(ViewRole::Monitor)) {
        const bool shown = !IsQZ5P(m_app.m_stationTable.Record(station, 0))
                           || (station == m_app.m_monitorStation && head.unit == m_app.m_monitorUnit);
        if (shown)
            Notify(EngineNotice::Message(ViewRole::Monitor, WM_MONITOR_UPDATE, 0));
    }
    if (head.tag == PollTag::GroupMonitor && IsMonitorRunning(ViewRole::GroupMonitor))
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

bool CPollingEngine::IsQZ5P(const StationRecord& record)
{
    return record.type == StationType::QZ5P;
}

void CPollingEngine::Notify(EngineNotice notice)
{
    m_notices.push_back(std::move(notice));
}
