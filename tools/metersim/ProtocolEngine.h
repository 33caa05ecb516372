#pragma once

#include "tools/metersim/SimStation.h"
#include "tools/metersim/Wire.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <vector>

namespace metersim {

inline constexpr int kMaxWordsPerFrame = 24;   // keeps every answer within the program's 128-byte line

// One write on the link, timed from the request's arrival.
struct Reply {
    int delayMs = 0;
    QByteArray bytes;
    bool closeLink = false;   // close the link at that time instead of writing
    // Held back behind a late answer of its meter: goes out no sooner than
    // the bytes owed on the link before it, whatever the clocks' rounding.
    bool afterOwed = false;
};

// What became of one request frame.
struct FrameOutcome {
    int station = -1;            // station field: 1..99, 0 for "FF", -1 unreadable
    bool blockCheckOk = false;
    bool addressed = false;      // a meter behind the link was addressed
    QString fault;               // name of the fault that hit the answer, if any
    std::vector<Reply> replies;
};

// The meter side of the protocol: takes one request frame ("%" up to the
// CR, exclusive) and produces the answer of the addressed meter, with its
// faults applied. No I/O: the links write the replies.
class ProtocolEngine {
public:
    explicit ProtocolEngine(StationMap& stations);

    // served: the stations behind the link the frame came on (empty: all).
    // clockMs: the simulator's clock; monotonicMs: real time, for the
    // meters' busy periods.
    FrameOutcome handleFrame(QByteArrayView frame, const QList<int>& served, qint64 clockMs, qint64 monotonicMs);

    int badBlockChecks() const { return m_badBlockChecks; }

private:
    struct Answer {
        QByteArray station;   // two characters
        char status = wire::kOk;
        QByteArray echo;      // command echo, or the error code
        QByteArray data;
        int delayMs = 0;
    };

    struct Range {
        int first = 0;
        int count = 0;
    };

    static Answer errorAnswer(MeterError error);
    static std::optional<Range> parseRange(QByteArrayView fields);
    static MeterError checkRange(const SimStation& station, const std::optional<Range>& range);
    std::vector<int> targets(int station, const QList<int>& served) const;
    Answer execute(SimStation& station, QByteArrayView command, QByteArrayView fields, qint64 clockMs);
    void broadcast(const std::vector<int>& addressed, QByteArrayView command, QByteArrayView fields, qint64 clockMs,
                   qint64 monotonicMs);
    Answer readRegisters(SimStation& station, QByteArrayView fields, qint64 clockMs);
    Answer writeRegisters(SimStation& station, QByteArrayView fields, qint64 clockMs);
    Answer registerMonitor(SimStation& station, QByteArrayView fields);
    Answer readMonitorSet(SimStation& station, QByteArrayView fields, qint64 clockMs);
    std::vector<Reply> deliver(Answer answer, const std::optional<Fault>& fault, int station);
    static void queueReplies(SimStation& station, std::vector<Reply>& replies, int periodMs, qint64 monotonicMs);
    static void keepAnswerOrder(SimStation& station, std::vector<Reply>& replies, bool late, qint64 monotonicMs);

    StationMap& m_stations;
    int m_badBlockChecks = 0;
};

} // namespace metersim
