#pragma once

#include "model/SettingRequest.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <vector>

class COrdovaApp;

// One step of a settings transfer.
struct TransferStep {
    enum class Kind {
        Queue,      // append the request; with waitForRoom only once the queue has room
        AwaitRead,  // append the read of item 100 or 101 and wait for its answer
        Continue,   // work out the next steps now (after a read they depend on)
    };
    Kind kind = Kind::Queue;
    SettingRequest request;
    bool waitForRoom = false;
    int index = -1;  // the view index whose item the request reads or writes; -1: none
    std::function<std::vector<TransferStep>()> next;

    static TransferStep Queue(const SettingRequest& request, bool waitForRoom = false)
    {
        TransferStep step;
        step.request = request;
        step.waitForRoom = waitForRoom;
        return step;
    }
    static TransferStep AwaitRead(int station, int item)
    {
        TransferStep step;
        step.kind = Kind::AwaitRead;
        step.request = {station, 0, item, SettingRequest::kReadValue, true};
        return step;
    }
    static TransferStep Continue(std::function<std::vector<TransferStep>()> next)
    {
        TransferStep step;
        step.kind = Kind::Continue;
        step.next = std::move(next);
        return step;
    }
};

// Hands the requests of a settings view to the polling engine's setting
// queue, step by step, on the user-interface thread. It waits without
// blocking that thread: for the answer of an internal read (items 100 and
// 101), where a step asks for it for room in the queue, and once every step
// is taken for the end of every request it queued, so that it knows which
// writes the meters confirmed. Each wait ends: when the answer came, when
// the engine gave up on the request (an error answer, a time-out, an emptied
// queue), or when the queue has not moved for twice the longest the engine
// takes over one request (its sends and its waits for late answers).
//
// While it runs it counts among the jobs that need the links, so that a
// Stop between its steps leaves them open.
//
// One transfer at a time: the view keeps its transfer buttons disabled
// while one runs.
class CSettingTransfer : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        Done,        // every step was taken and every write confirmed
        Failed,      // an internal read ended without a value (what was queued before it has ended too)
        NoAnswer,    // the queue stood still past the limit
        NotWritten,  // every step was taken, but not every write was confirmed or read answered (Missed())
        Cancelled,
    };
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // A write that its meter did not confirm: refused or not answered by it
    // (sent), or dropped unsent or never queued (not sent); or a read of an
    // item that brought no value.
    struct MissedItem {
        int station = 0;
        int unit = 0;
        int item = 0;
        int index = -1;     // the view index of the step that made it
        bool sent = false;  // its frame went out: the meter may have carried out a write
        bool read = false;  // a read of the item, not a write
    };

    static constexpr std::chrono::milliseconds kPollInterval{20};
    static constexpr std::chrono::seconds kDeadlineMargin{2};

    explicit CSettingTransfer(COrdovaApp& app, QObject* parent = nullptr);
    ~CSettingTransfer() override;

    // Takes the steps that need no wait at once, then the rest as the waits
    // end. Refused (false) while a transfer runs.
    bool Start(std::vector<TransferStep> steps);
    bool IsRunning() const { return m_running; }
    // Every step is taken: the transfer waits for the requests it queued to end.
    bool AwaitsEnds() const { return m_running && m_wait == Wait::Ends; }
    // Ends a running transfer; what was queued stays queued.
    void Cancel();
    // One look at the wait in hand, as the transfer's timer takes it.
    void Poll();

    // How long the queue may stand still while a transfer waits.
    std::chrono::milliseconds Deadline() const;
    // A write to all stations went out as one broadcast in this transfer:
    // no meter answers it.
    bool BroadcastSent() const { return m_broadcastSent; }
    // Requests that the queue took in this transfer.
    int QueuedCount() const { return m_queued; }
    // The writes of the last transfer that were not confirmed and the reads
    // of its items that brought no value, in the order they were planned;
    // what the engine still held when the transfer ended early (no answer,
    // a failed read) among them. The internal reads of the meter's model
    // and expansion units are no items.
    const std::vector<MissedItem>& Missed() const { return m_missed; }
    // Reads of the last transfer that brought a value, internal ones included.
    int ReadsAnswered() const { return m_readsAnswered; }

    // Tests replace the clock.
    void SetClock(Clock clock) { m_clock = std::move(clock); }

signals:
    void finished(CSettingTransfer::Outcome outcome);

private:
    enum class Wait { None, Room, Read, Ends };
    struct Pending {
        SettingRequest request;
        int index = -1;
    };

    void Advance();
    // False when the step must wait.
    bool TakeStep(const TransferStep& step);
    void Append(const SettingRequest& request, int index);
    Wait CheckWait();
    // Takes the ends of the requests queued so far; true when any ended.
    bool TakeEnds();
    void NoteMissed(const SettingRequest& request, int station, int index, bool sent);
    bool QueueMoved();
    void SetCounted(bool counted);
    // Lets go of what is still pending: unconfirmed writes are missed
    // unless the transfer was cancelled.
    void ReleasePending(bool missed);
    void Finish(Outcome outcome);

    COrdovaApp& m_app;
    QTimer m_timer;
    Clock m_clock;
    std::deque<TransferStep> m_steps;
    bool m_running = false;
    bool m_counted = false;  // counted among the jobs that need the links
    bool m_readFailed = false;  // an internal read ended without a value
    Wait m_wait = Wait::None;
    int m_awaitedItem = 0;
    int m_lastCount = 0;
    std::chrono::steady_clock::time_point m_lastMove;
    bool m_broadcastSent = false;
    int m_queued = 0;
    std::map<long, Pending> m_pending;  // by ticket: requests queued whose end is not known yet
    std::vector<MissedItem> m_missed;
    int m_readsAnswered = 0;
};
