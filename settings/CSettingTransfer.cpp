#include "settings/CSettingTransfer.h"

#include "comm/CPollingEngine.h"
#include "comm/ZenalinkFrames.h"
#include "model/COrdovaApp.h"
#include "model/SettingRequests.h"

#include <algorithm>

CSettingTransfer::CSettingTransfer(COrdovaApp& app, QObject* parent)
    : QObject(parent), m_app(app), m_clock([] { return std::chrono::steady_clock::now(); })
{
    m_timer.setInterval(kPollInterval);
    connect(&m_timer, &QTimer::timeout, this, &CSettingTransfer::Poll);
}

bool CSettingTransfer::Start(std::vector<TransferStep> steps)
{
    if (m_running)
        return false;
    m_steps.assign(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
    m_running = true;
    m_wait = Wait::None;
    m_broadcastSent = false;
    m_queued = 0;
    Advance();
    return true;
}

void CSettingTransfer::Poll()
{
    if (m_running)
        Advance();
}

void CSettingTransfer::Cancel()
{
    if (m_running)
        Finish(Outcome::Cancelled);
}

std::chrono::milliseconds CSettingTransfer::Deadline() const
{
    const auto lock = m_app.LockModel();
    // The request in flight ahead of the one waited for, then that one.
    const long longest = CPollingEngine::LongestRequestMs(m_app.m_timeoutSec, m_app.m_retryMax);
    return std::chrono::milliseconds(2 * longest) + kDeadlineMargin;
}

void CSettingTransfer::Advance()
{
    if (m_wait != Wait::None) {
        const Wait wait = CheckWait();
        if (!m_running || wait != Wait::None)
            return;
    }
    while (!m_steps.empty()) {
        TransferStep step = m_steps.front();
        if (step.kind == TransferStep::Kind::Continue) {
            m_steps.pop_front();
            std::vector<TransferStep> next = step.next ? step.next() : std::vector<TransferStep>{};
            m_steps.insert(m_steps.begin(), std::make_move_iterator(next.begin()), std::make_move_iterator(next.end()));
            continue;
        }
        if (!TakeStep(step)) {
            m_lastMove = m_clock();
            m_timer.start();
            return;
        }
        m_steps.pop_front();
    }
    Finish(Outcome::Done);
}

bool CSettingTransfer::TakeStep(const TransferStep& step)
{
    if (step.kind == TransferStep::Kind::AwaitRead) {
        Append(step.request);
        m_awaitedItem = step.request.item;
        m_wait = Wait::Read;
        return false;
    }
    if (step.waitForRoom) {
        const auto lock = m_app.LockModel();
        if (m_app.m_settingQueue.IsFull()) {
            m_lastCount = m_app.m_settingQueue.Count();
            m_wait = Wait::Room;
            return false;
        }
    }
    Append(step.request);
    return true;
}

void CSettingTransfer::Append(const SettingRequest& request)
{
    const auto lock = m_app.LockModel();
    if (QueueSettingRequest(m_app, request)) {
        ++m_queued;
        // No meter answers a write that goes out once to every meter on a
        // shared line.
        if (request.IsForAllStations() && !request.read
            && RouteForAllStations(m_app) == AllStationsRoute::Broadcast)
            m_broadcastSent = true;
    }
    m_lastCount = m_app.m_settingQueue.Count();
}

// Ends a wait that is over and tells which wait still holds.
CSettingTransfer::Wait CSettingTransfer::CheckWait()
{
    if (m_wait == Wait::Read) {
        ReadDoneState state = ReadDoneState::Pending;
        {
            const auto lock = m_app.LockModel();
            state = m_awaitedItem == SettingItem::Read_model_code ? m_app.m_modelReadDone : m_app.m_expansionReadDone;
        }
        if (state == ReadDoneState::Failed) {
            Finish(Outcome::Failed);
            return Wait::None;
        }
        if (state == ReadDoneState::Done) {
            m_steps.pop_front();  // the awaited read
            m_wait = Wait::None;
        }
    } else if (m_wait == Wait::Room) {
        const auto lock = m_app.LockModel();
        if (!m_app.m_settingQueue.IsFull())
            m_wait = Wait::None;
    }
    if (m_wait == Wait::None) {
        m_timer.stop();
        return Wait::None;
    }
    if (QueueMoved())
        m_lastMove = m_clock();
    else if (m_clock() - m_lastMove > Deadline())
        Finish(Outcome::NoAnswer);
    return m_wait;
}

bool CSettingTransfer::QueueMoved()
{
    const auto lock = m_app.LockModel();
    const int count = m_app.m_settingQueue.Count();
    const bool moved = count < m_lastCount;
    m_lastCount = count;
    return moved;
}

void CSettingTransfer::Finish(Outcome outcome)
{
    m_timer.stop();
    m_steps.clear();
    m_wait = Wait::None;
    m_running = false;
    emit finished(outcome);
}
