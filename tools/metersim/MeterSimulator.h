#pragma once

#include "tools/metersim/Fault.h"
#include "tools/metersim/Model.h"
#include "tools/metersim/ProtocolEngine.h"
#include "tools/metersim/StationSpec.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace metersim {

class Endpoint;
class WorkQueue;

// One request frame as the meters received it, and what they did.
struct FrameRecord {
    qint64 monotonicMs = 0;   // since the simulator started
    qint64 clockMs = 0;       // on the simulator's clock (ms since 1970)
    QString link;             // "pty1", "tcp:5020"
    QByteArray frame;         // as received, without the CR
    int station = -1;         // 1..99, 0 for "FF", -1 unreadable
    bool blockCheckOk = false;
    bool addressed = false;   // a meter behind the link was addressed
    QString fault;            // the fault that hit the answer, if any
    QByteArray answer;        // every byte the meters sent for it, in order; empty if nothing
};

// How long the bytes take on a serial line: at `baud` bits a second, each
// byte `bitsPerByte` bits (a start bit, the data bits, a parity bit if any
// and the stop bits: 10 for 8N1, 11 for 8O1). An answer starts once the
// request's own bytes would have arrived and the meter's turnaround passed,
// and its bytes come as the line would deliver them. baud 0: at once.
struct WireTiming {
    int baud = 0;
    int bitsPerByte = 10;
    int turnaroundMs = 0;

    bool isOn() const { return baud > 0 && bitsPerByte > 0; }
    // Microseconds that count bytes take on the line.
    qint64 bytesUs(qint64 count) const { return isOn() ? count * bitsPerByte * 1000000 / baud : 0; }
    // "9600:8O1:turnaround=5"; the framing and the turnaround may be left out.
    static std::optional<WireTiming> parse(QStringView text, QString* error);
};

// Up to 99 simulated meters behind pseudo-terminals and TCP loopback ports.
// The links run on a thread of the simulator's own; every method may be
// called from any thread.
//
//     MeterSimulator sim;
//     sim.addStation(5, Model::QZ2E);
//     const QString device = sim.openPty();          // "/dev/pts/7"
//     const quint16 port = sim.listenTcp(0, {5});
//     sim.addFault(5, Fault{FaultKind::Silence});
//     sim.waitForFrames(3, 5000);
class MeterSimulator {
public:
    static constexpr int kFrameLogCapacity = 100000;

    explicit MeterSimulator(uint64_t seed = 1);
    ~MeterSimulator();
    MeterSimulator(const MeterSimulator&) = delete;
    MeterSimulator& operator=(const MeterSimulator&) = delete;

    bool addStation(const StationSpec& spec);
    bool addStation(int number, Model model, const QByteArray& expansionUnits = {});
    QList<int> stations() const;

    // A pseudo-terminal serving every station; returns its device path, or
    // an empty string (see errorString). linkPath: also keep a symbolic
    // link there that follows the device when a dropped link comes back.
    QString openPty(const QString& linkPath = {});
    // A TCP port on 127.0.0.1 serving the given stations (empty: all);
    // port 0 picks a free one. Returns the port, or 0 (see errorString).
    quint16 listenTcp(quint16 port = 0, const QList<int>& stations = {});
    // Breaks every link: pseudo-terminals close and come back a second
    // later, TCP connections close and the ports keep listening.
    void dropLinks();
    void closeEndpoints();
    QString errorString() const;

    // Paces every answer from now on as a serial line would carry it.
    void setWireTiming(const WireTiming& timing);

    void addFault(int station, const Fault& fault);
    void clearFaults(int station);
    // The meter loses its monitor set, as after a power failure.
    void powerCycle(int station);

    // Values follow this clock. A manual clock moves only when told, so
    // that a test sees the same values every run; set it before adding
    // stations.
    void useManualClock(qint64 epochMs);
    void advanceClock(qint64 ms);
    qint64 clockMs() const;

    QList<FrameRecord> frames() const;   // the latest kFrameLogCapacity
    qint64 frameCount() const;           // all frames since the start
    bool waitForFrames(qint64 count, int timeoutMs) const;
    void clearFrames();
    int badBlockChecks() const;
    int badBlockChecks(int station) const;
    // Called on the simulator's thread after every frame.
    void setFrameObserver(std::function<void(const FrameRecord&)> observer);

    // The register as a read would give it now; nullopt outside the meter's space.
    std::optional<uint16_t> readRegister(int station, int reg) const;
    // Sets a register past the meter's checks (read-only settings too);
    // measured values other than counters go on following the load.
    bool setRegister(int station, int reg, uint16_t value);
    QList<int> monitorSet(int station) const;

    // Runs one frame through the meters without a link.
    std::vector<Reply> handleFrame(const QString& link, const QList<int>& served, QByteArrayView frame);

private:
    void runOnThread(const std::function<void()>& work) const;
    void setError(const QString& error);

    // Standard primitives rather than Qt's, so that thread checkers follow them.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_frameArrived;
    uint64_t m_seed;
    StationMap m_stations;
    ProtocolEngine m_engine{m_stations};
    std::deque<FrameRecord> m_frames;
    qint64 m_frameCount = 0;
    std::function<void(const FrameRecord&)> m_observer;
    WireTiming m_wire;
    QString m_error;
    std::atomic<bool> m_manualClock{false};
    std::atomic<qint64> m_manualMs{0};
    QElapsedTimer m_started;

    // A plain thread running an event loop: joining it is a synchronisation
    // that thread checkers understand, unlike the inside of QThread.
    std::thread m_thread;
    std::thread::id m_threadId;
    WorkQueue* m_context = nullptr;        // lives on m_thread; owns the endpoints
    QList<Endpoint*> m_endpoints;          // touched on m_thread only
    std::atomic<int> m_ptyCount{0};
};

} // namespace metersim
