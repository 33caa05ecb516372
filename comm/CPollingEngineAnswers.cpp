#include "comm/CPollingEngine.h"

#include "comm/AnswerFields.h"
#include "comm/AnswerFit.h"
#include "comm/CViewRegistry.h"
#include "comm/DeviceLogRecord.h"
#include "comm/PollAnswerDecoder.h"
#include "comm/SettingAnswerDecoder.h"
#include "comm/ZenalinkFrames.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/WindowMessages.h"

#include <algorithm>
#include <utility>

namespace {

// The meter's answer to a request it cannot carry out in its state: the
// poll chain starts again.
constexpr std::string_view kRestartErrorCode = "62";

constexpr char kAnswerStart = '%';

char CharAt(std::string_view text, int pos)
{
    return static_cast<std::size_t>(pos) < text.size() ? text[static_cast<std::size_t>(pos)] : '\0';
}

}  // namespace

// --- Decoder --------------------------------------------------------------------------------------------------

void CPollingEngine::DiscardAnswer()
{
    // The request stays in flight and runs into its time-out.
    m_app.m_responseText.clear();
    m_app.m_responseComplete = false;
}

// The answer came, but not one that can be taken: waiting for the time-out
// would gain nothing, so the attempt counts as failed now and the request
// is resent (or fails) in this pass's time-out check.
void CPollingEngine::RefuseAnswer()
{
    DiscardAnswer();
    m_answerRefused = true;
}

void CPollingEngine::DecodeResponse()
{
    if (!m_app.m_responseComplete)
        return;
    const std::string answer = m_app.m_responseText;
    if (!IsOwnAnswer(answer, m_clock()))
        return;
    const int station = DecimalAt(answer, kAnswerStationPos, kAnswerStationDigits).value_or(0);
    if (!StationTable::IsStation(station)) {
        DiscardAnswer();
        return;
    }
    // Any answer of it, an error answer too, shows where the station's
    // answers stand: the request it went before goes next.
    if (m_stepRead) {
        EndStepRead(station);
        return;
    }
    if (CharAt(answer, 0) != kAnswerStart) {
        // Ends the request without a value; the station resumes at the same step.
        EndRequestWithoutValue(station);
        m_app.m_responseText.clear();
        return;
    }
    if (CharAt(answer, kAnswerStatusPos) == kNormalAnswer)
        DecodeNormalAnswer(station, answer);
    else
        DecodeErrorAnswer(station, answer);
    m_app.m_responseText.clear();
}

void CPollingEngine::DecodeNormalAnswer(int station, std::string_view answer)
{
    const std::string echo = TextAt(answer, kAnswerEchoPos, kAnswerEchoChars);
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
    if (TextAt(answer, kAnswerEchoPos, kAnswerEchoChars) == kRestartErrorCode) {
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
    if (!IsAnswerToCurrentStep(record))
        return;
    const PollStepOutcome outcome = DecodePollStepAnswer(m_app, station, head.unit, record.pollState, answer);
    if (outcome.refused) {
        RefuseAnswer();
        return;
    }
    if (outcome.stored)
        record.errorFlag = false;
    // The station is back at its first answer, not only when its poll ends.
    MarkConnected(station);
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
    if (!IsAnswerToCurrentStep(record))
        return;
    if (record.pollState >= PollState::ReadHighestUnit && record.pollState <= PollState::RegisterMonitorSet) {
        ++record.pollState;
        MarkConnected(station);
    }
}

// The station's chain was restarted while the answer was on the way (a view
// opened the links, the connection-status window cleared the station): the
// answer is to a step that is no longer due, and taking it as the answer to
// the step now due would store one register block as another (a QZ5P's
// input state as its number of units). The request ends without a value and
// the chain goes on from where it now stands.
bool CPollingEngine::IsAnswerToCurrentStep(const StationRecord& record) const
{
    return m_app.m_requestKind == RequestKind::PollStep && record.pollState == m_requestPollState;
}

void CPollingEngine::OnMonitorValues(int station, std::string_view answer)
{
    if (!IsPollHeadOf(station))
        return;
    const PollEntry head = m_app.m_pollQueue.Head();
    StationRecord& record = m_app.m_stationTable.Record(station, 0);
    if (!IsAnswerToCurrentStep(record))
        return;
    int& restarts = m_restarts[static_cast<std::size_t>(StationTable::IndexOf(station, head.unit))];
    const MonitorValues values = ::DecodeMonitorValues(m_app, station, head.unit, answer);
    if (values == MonitorValues::Refused) {
        RefuseAnswer();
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
    MarkConnected(station);
    const bool cameBack = std::exchange(m_cameBack[static_cast<std::size_t>(station)], false);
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
        RefuseAnswer();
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
        RefuseAnswer();
        return;
    }
    MarkConnected(station);
    m_app.m_settingQueue.PopHead();
}

void CPollingEngine::OnDeviceLogBlock(int station, std::string_view answer)
{
    const std::optional<QString> row = DecodeDeviceLogRecord(answer);
    if (!row) {
        RefuseAnswer();
        return;
    }
    if (Registered(ViewRole::Log2E))
        Notify(EngineNotice::AppendRecord(*row));
    MarkConnected(station);
    m_app.m_deviceLogQueue.PopHead();
}
