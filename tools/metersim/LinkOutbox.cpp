/*
 * Keeps one link's replies until they are due. post files a reply by its due time and calls
 * sendDue, which writes what is due in one piece and lets armForNext set the timer for the first
 * entry left; the timer then calls sendDue again.
 */
#include "tools/metersim/LinkOutbox.h"

#include <algorithm>

namespace metersim {

LinkOutbox::LinkOutbox(Write write, Close close, QObject* link)
    : QObject(link)
    , m_write(std::move(write))
    , m_close(std::move(close))
{
    m_clock.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &LinkOutbox::sendDue);
}

LinkOutbox* LinkOutbox::of(QObject* link, const Write& write, const Close& close)
{
    // An existing outbox keeps the write and close functions it was made with; the ones passed now
    // are ignored.
    if (auto* outbox = link->findChild<LinkOutbox*>(QString(), Qt::FindDirectChildrenOnly))
        return outbox;
    return new LinkOutbox(write, close, link);
}

void LinkOutbox::post(const Reply& reply)
{
    Entry entry{m_clock.elapsed() + std::max(reply.delayMs, 0), reply.bytes, reply.closeLink};
    // The delay was counted from when the frame came; the bytes before it
    // were posted each after a wait of their own, so the two times may
    // round apart by a loaded machine's lag.
    if (reply.afterOwed && !m_entries.empty())
        entry.dueMs = std::max(entry.dueMs, m_entries.back().dueMs);
    // upper_bound finds the place behind entries with the same due time, which keeps those in
    // posting order.
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), entry.dueMs,
                                     [](qint64 due, const Entry& e) { return due < e.dueMs; });
    m_entries.insert(at, std::move(entry));
    sendDue();
}

void LinkOutbox::sendDue()
{
    const qint64 now = m_clock.elapsed();
    QByteArray due;
    while (!m_entries.empty() && m_entries.front().dueMs <= now) {
        if (m_entries.front().closeLink) {
            // Entries after the closing are dropped, while bytes due before it are still written.
            m_entries.clear();
            if (!due.isEmpty())
                m_write(due);
            m_close();
            return;
        }
        due += m_entries.front().bytes;
        m_entries.pop_front();
    }
    if (!due.isEmpty())
        m_write(due);
    armForNext();
}

void LinkOutbox::armForNext()
{
    if (m_entries.empty()) {
        m_timer.stop();
        return;
    }
    // The entry may have come due since sendDue looked, so the wait is kept from going negative.
    m_timer.start(int(std::max<qint64>(m_entries.front().dueMs - m_clock.elapsed(), 0)));
}

} // namespace metersim
