/*
 * Works through a list of transfer steps without blocking. Start and the timer's Poll both lead to
 * Advance, which takes steps from the front until one must wait, then leaves the timer to look
 * again through CheckWait. Append files each queued request under its ticket, and TakeEnds strikes
 * the ticket out once the engine reports its last end. Finish is the way out for every outcome.
 * The queue and the model's fields are touched only under the model lock, the transfer's own
 * members without it.
 */
#include "settings/CSettingTransfer.h"

#include "comm/CPollingEngine.h"
#include "comm/ZenalinkFrames.h"
#include "model/COrdovaApp.h"
#include "model/SettingItem.h"
#include "model/SettingRequests.h"

#include <algorithm>

namespace {

// The reads of a meter's model and of its expansion units, on which a
// transfer's further steps depend: no item of the form.
bool IsInternalRead(int item)
{
    return item == SettingItem::Read_model_code || item == SettingItem::Read_expansion_config;
}

}  // namespace

CSettingTransfer::CSettingTransfer(COrdovaApp& app, QObject* parent)
    : QObject(parent), m_app(app), m_clock([] { return std::chrono::steady_clock::now(); })
{
    m_timer.setInterval(kPollInterval);
    connect(&m_timer, &QTimer::timeout, this, &CSettingTransfer::Poll);
}

// A view that goes while its transfer runs leaves the queued requests to
// the engine, as Cancel does, and no longer keeps the links.
CSettingTransfer::~CSettingTransfer()
{
    // Does not go through Finish, so no finished signal leaves an object that is being destroyed.
    if (!m_running)
        return;
    ReleasePending(false);
    SetCounted(false);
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
    m_pending.clear();
    m_missed.clear();
    m_readsAnswered = 0;
    m_readFailed = false;
    SetCounted(true);
    // May finish the transfer before Start returns: an empty list of steps emits finished with
    // Done right here, so the receiver must be connected beforehand.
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
    // The request in flight ahead of the one waited for, the others' turn on
    // the line after a late meter's request, then that one.
    const long slowest = *std::max_element(m_app.m_lateAnswerMs.begin(), m_app.m_lateAnswerMs.end());
    const long longest = CPollingEngine::LongestRequestMs(m_app.m_timeoutSec, m_app.m_retryMax, slowest);
    // If one request can take 5000 ms at the longest, the limit is 3 * 5000 + 2000 = 17000 ms,
    // counted from the last movement and not from the start.
    return std::chrono::milliseconds(3 * longest) + kDeadlineMargin;
}

void CSettingTransfer::SetCounted(bool counted)
{
    // Makes repeated calls harmless: a transfer adds one to the shared count at most once and
    // takes back only what it added.
    if (counted == m_counted)
        return;
    m_counted = counted;
    const auto lock = m_app.LockModel();
    m_app.m_settingTransfers = std::max(0, m_app.m_settingTransfers + (counted ? 1 : -1));
}

void CSettingTransfer::Advance()
{
    if (m_wait != Wait::None) {
        const Wait wait = CheckWait();
        // CheckWait may have ended the transfer through Finish, which also resets the wait to
        // None. Without the test of m_running the code below would finish it a second time.
        if (!m_running || wait != Wait::None)
            return;
    }
    while (!m_steps.empty()) {
        TransferStep step = m_steps.front();
        if (step.kind == TransferStep::Kind::Continue) {
            m_steps.pop_front();
            std::vector<TransferStep> next = step.next ? step.next() : std::vector<TransferStep>{};
            // The new steps go ahead of those still held, in their own order: Continue followed by
            // C, with next giving A and B, becomes A, B, C.
            m_steps.insert(m_steps.begin(), std::make_move_iterator(next.begin()), std::make_move_iterator(next.end()));
            continue;
        }
        // A step that must wait stays at the front. One waiting for room is tried again from here,
        // while an awaited read is removed by CheckWait once its answer is in, so it is not queued
        // twice.
        if (!TakeStep(step)) {
            m_lastMove = m_clock();
            m_timer.start();
            return;
        }
        m_steps.pop_front();
    }
    // Every step taken: the transfer ends once every request has.
    TakeEnds();
    if (!m_pending.empty()) {
        m_wait = Wait::Ends;
        m_lastMove = m_clock();
        m_timer.start();
        return;
    }
    if (m_readFailed)
        Finish(Outcome::Failed);
    else
        Finish(m_missed.empty() ? Outcome::Done : Outcome::NotWritten);
}

bool CSettingTransfer::TakeStep(const TransferStep& step)
{
    if (step.kind == TransferStep::Kind::AwaitRead) {
        Append(step.request, step.index);
        m_awaitedItem = step.request.item;
        m_wait = Wait::Read;
        return false;
    }
    if (step.waitForRoom) {
        // The lock ends with this block, before Append takes it again. The count noted here is
        // what QueueMoved compares with at the next look.
        const auto lock = m_app.LockModel();
        if (m_app.m_settingQueue.IsFull()) {
            m_lastCount = m_app.m_settingQueue.Count();
            m_wait = Wait::Room;
            return false;
        }
    }
    Append(step.request, step.index);
    return true;
}

void CSettingTransfer::Append(const SettingRequest& request, int index)
{
    const auto lock = m_app.LockModel();
    // A ticket of 0 means the queue did not take the request; it is then missed at once and
    // nothing is waited for.
    if (const long ticket = QueueWatchedSettingRequest(m_app, request)) {
        ++m_queued;
        m_pending[ticket] = {request, index};
        // No meter answers a write that goes out once to every meter on a
        // shared line.
        if (request.IsForAllStations() && !request.read
            && RouteForAllStations(m_app) == AllStationsRoute::Broadcast)
            m_broadcastSent = true;
    } else {
        NoteMissed(request, request.station, index, false);
    }
    m_lastCount = m_app.m_settingQueue.Count();
}

void CSettingTransfer::NoteMissed(const SettingRequest& request, int station, int index, bool sent)
{
    // A failed internal read ends the transfer as Failed: it is no item.
    if (request.read && IsInternalRead(request.item))
        return;
    m_missed.push_back({station, request.unit, request.item, index, sent, request.read});
}

bool CSettingTransfer::TakeEnds()
{
    if (m_pending.empty())
        return false;
    std::vector<SettingRequestQueue::Ended> ended;
    {
        const auto lock = m_app.LockModel();
        ended = m_app.m_settingQueue.TakeEnded([this](long ticket) { return m_pending.contains(ticket); });
    }
    for (const SettingRequestQueue::Ended& end : ended) {
        const auto pending = m_pending.find(end.ticket);
        if (pending == m_pending.end())
            continue;
        if (end.end == SettingRequestQueue::End::Failed) {
            // The station comes from the end, not from the request, because one ticket can bring
            // several ends. The entry stays pending until the one marked last.
            NoteMissed(pending->second.request, end.station, pending->second.index, end.sent);
        } else if (end.end == SettingRequestQueue::End::Answered && pending->second.request.read) {
            ++m_readsAnswered;
        }
        if (end.last)
            m_pending.erase(pending);
    }
    return !ended.empty();
}

// Ends a wait that is over and tells which wait still holds.
CSettingTransfer::Wait CSettingTransfer::CheckWait()
{
    // Comes first so that the tests of m_pending below already reflect the ends that have arrived.
    const bool ended = TakeEnds();
    if (m_wait == Wait::Read) {
        ReadDoneState state = ReadDoneState::Pending;
        {
            const auto lock = m_app.LockModel();
            state = m_awaitedItem == SettingItem::Read_model_code ? m_app.m_modelReadDone : m_app.m_expansionReadDone;
        }
        if (state == ReadDoneState::Failed) {
            // What depends on the read is not taken, and its items are
            // named; what was queued before it is still waited for.
            for (const TransferStep& held : m_steps)
                if (held.kind == TransferStep::Kind::Queue)
                    NoteMissed(held.request, held.request.station, held.index, false);
            m_steps.clear();
            m_readFailed = true;
            // With nothing pending, Advance goes on with an empty list and finishes as Failed in
            // the same call.
            m_wait = m_pending.empty() ? Wait::None : Wait::Ends;
        } else if (state == ReadDoneState::Done) {
            m_steps.pop_front();  // the awaited read
            m_wait = Wait::None;
        }
    } else if (m_wait == Wait::Room) {
        const auto lock = m_app.LockModel();
        if (!m_app.m_settingQueue.IsFull())
            m_wait = Wait::None;
    } else if (m_wait == Wait::Ends && m_pending.empty()) {
        m_wait = Wait::None;
    }
    if (m_wait == Wait::None) {
        m_timer.stop();
        return Wait::None;
    }
    // QueueMoved stands first because it must run at every look: skipped after an end, it would
    // leave an old count behind. An end counts as movement too, since a request added meanwhile
    // can hide the fall in the count.
    if (QueueMoved() || ended)
        m_lastMove = m_clock();
    else if (m_clock() - m_lastMove > Deadline())
        Finish(Outcome::NoAnswer);
    return m_wait;
}

bool CSettingTransfer::QueueMoved()
{
    const auto lock = m_app.LockModel();
    const int count = m_app.m_settingQueue.Count();
    // Only a fall counts. Going from 5 to 6 is no movement, but 6 becomes the new mark, so a
    // return to 5 is.
    const bool moved = count < m_lastCount;
    m_lastCount = count;
    return moved;
}

void CSettingTransfer::ReleasePending(bool missed)
{
    if (m_pending.empty())
        return;
    // Whether each frame went out is asked before Unwatch gives up the tickets, and m_pending is
    // cleared last because both the predicate and the loop below read it.
    std::map<long, bool> sent;
    {
        const auto lock = m_app.LockModel();
        for (const auto& [ticket, pending] : m_pending)
            sent[ticket] = m_app.m_settingQueue.IsSent(ticket);
        m_app.m_settingQueue.Unwatch([this](long ticket) { return m_pending.contains(ticket); });
    }
    if (missed)
        for (const auto& [ticket, pending] : m_pending)
            NoteMissed(pending.request, pending.request.station, pending.index, sent[ticket]);
    m_pending.clear();
}

void CSettingTransfer::Finish(Outcome outcome)
{
    m_timer.stop();
    // Collects answers that came since the last look, so that they are not reported as missed by
    // the release that follows.
    TakeEnds();
    ReleasePending(outcome != Outcome::Cancelled);
    m_steps.clear();
    m_wait = Wait::None;
    m_running = false;
    SetCounted(false);
    // Emitted last: a slot called directly already finds IsRunning false, the links released and
    // Missed complete.
    emit finished(outcome);
}
