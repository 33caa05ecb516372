#pragma once

#include "tools/metersim/ProtocolEngine.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>

namespace metersim {

// What a link owes the program: bytes and closings, each due at its time, in
// the order the line would carry them. A line never reorders bytes, so one
// precise timer writes, whenever it wakes, every byte whose time has come,
// oldest first: a late wake-up (a loaded machine) sends the overdue bytes
// together and in order, and Qt's coarse rounding of long timers cannot put
// one byte of an answer before its neighbour. Lives as a child of the link,
// so that what is owed dies with it.
class LinkOutbox : public QObject {
    Q_OBJECT
public:
    using Write = std::function<void(const QByteArray&)>;
    // Must not close the link at once: closing may destroy the outbox.
    using Close = std::function<void()>;

    LinkOutbox(Write write, Close close, QObject* link);

    // The outbox of the link, made on first use.
    static LinkOutbox* of(QObject* link, const Write& write, const Close& close);

    // Owes the reply delayMs from now, after whatever is due before it.
    void post(const Reply& reply);

private:
    struct Entry {
        qint64 dueMs = 0;
        QByteArray bytes;
        bool closeLink = false;
    };

    void sendDue();
    void armForNext();

    Write m_write;
    Close m_close;
    QElapsedTimer m_clock;
    QTimer m_timer;
    std::deque<Entry> m_entries;   // by due time; equal times keep the order they came in
};

} // namespace metersim
