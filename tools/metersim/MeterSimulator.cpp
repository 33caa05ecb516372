/*
 * Runs the simulated meters and their endpoints on a thread of its own. A frame from an endpoint
 * goes to handleFrame, which has the engine answer it under m_mutex, logs the exchange, wakes
 * those waiting for frames and returns the replies, spread out in time when a wire timing is set.
 * Endpoints are opened, dropped and deleted on the simulator's thread through runOnThread, while
 * callers on other threads share the stations, the frame log and the settings under m_mutex.
 */
#include "tools/metersim/MeterSimulator.h"

#include "tools/metersim/PtyEndpoint.h"
#include "tools/metersim/TcpEndpoint.h"
#include "tools/metersim/WorkQueue.h"

#include <QDateTime>
#include <QEventLoop>
#include <chrono>
#include <memory>

namespace metersim {

MeterSimulator::MeterSimulator(uint64_t seed)
    : m_seed(seed)
{
    m_started.start();
    bool running = false;
    // running is a local of the constructor, captured by reference. That works because the
    // constructor waits until the thread has set it, and the thread does not touch it afterwards.
    m_thread = std::thread([this, &running] {
        QEventLoop loop;   // gives this thread its event dispatcher
        WorkQueue queue;
        {
            std::lock_guard lock(m_mutex);
            // The queue lives on this thread's stack, so m_context is valid only until the thread
            // function returns.
            m_context = &queue;
            m_threadId = std::this_thread::get_id();
            running = true;
        }
        m_frameArrived.notify_all();
        QObject::connect(&queue, &WorkQueue::quitRequested, &loop, &QEventLoop::quit);
        loop.exec();
        queue.waitForQuitRequest();
    });
    std::unique_lock lock(m_mutex);
    m_frameArrived.wait(lock, [&running] { return running; });
}

MeterSimulator::~MeterSimulator()
{
    // Deleting the endpoints is itself work for the thread's queue, so it has to come before the
    // request to quit.
    closeEndpoints();
    m_context->requestQuit();
    m_thread.join();
}

void MeterSimulator::runOnThread(const std::function<void()>& work) const
{
    // Work asked for on the simulator's own thread runs directly, as that thread cannot serve the
    // queue while it is busy here. Callers such as openPty capture locals by reference and read
    // them afterwards, so run may return only when the work is done.
    if (std::this_thread::get_id() == m_threadId)
        work();
    else
        m_context->run(work);
}

void MeterSimulator::setError(const QString& error)
{
    // Takes m_mutex itself, so code that already holds it, such as the duplicate check in
    // addStation, writes m_error directly.
    std::lock_guard lock(m_mutex);
    m_error = error;
}

QString MeterSimulator::errorString() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

bool MeterSimulator::addStation(const StationSpec& spec)
{
    QString error;
    if (!spec.isValid(&error)) {
        setError(error);
        return false;
    }
    std::lock_guard lock(m_mutex);
    if (m_stations.count(spec.number)) {
        m_error = QStringLiteral("station %1 exists already").arg(spec.number);
        return false;
    }
    // The station is given the clock's time at this moment, so a manual clock that should apply to
    // its start must be set before the station is added.
    m_stations.try_emplace(spec.number, spec, m_seed, clockMs());
    return true;
}

bool MeterSimulator::addStation(int number, Model model, const QByteArray& expansionUnits)
{
    StationSpec spec;
    spec.number = number;
    spec.model = model;
    spec.expansionUnits = expansionUnits;
    return addStation(spec);
}

QList<int> MeterSimulator::stations() const
{
    std::lock_guard lock(m_mutex);
    QList<int> out;
    for (const auto& [number, station] : m_stations)
        out.append(number);
    return out;
}

QString MeterSimulator::openPty(const QString& linkPath)
{
    // The number is used up even when opening fails, so two endpoints never share a link name in
    // the log.
    const QString link = QStringLiteral("pty%1").arg(++m_ptyCount);
    QString path;
    QString error;
    runOnThread([&] {
        auto endpoint = std::make_unique<PtyEndpoint>(
            [this, link](QByteArrayView frame) { return handleFrame(link, {}, frame); }, linkPath, m_context);
        if (!endpoint->open(&error))
            return;
        path = endpoint->devicePath();
        // From here m_endpoints holds the endpoint, and closeEndpoints deletes it. After a failed
        // open the unique_ptr deletes it instead, still on the simulator's thread.
        m_endpoints.append(endpoint.release());
    });
    if (path.isEmpty())
        setError(error);
    return path;
}

quint16 MeterSimulator::listenTcp(quint16 port, const QList<int>& stations)
{
    // The handler must exist before the port is bound, but the link's name contains the bound
    // port. Both therefore share this string, which is filled in once listening has succeeded.
    auto link = std::make_shared<QString>();
    quint16 bound = 0;
    QString error;
    runOnThread([&] {
        auto endpoint = std::make_unique<TcpEndpoint>(
            [this, link, stations](QByteArrayView frame) { return handleFrame(*link, stations, frame); }, m_context);
        if (!endpoint->listen(port, &error))
            return;
        bound = endpoint->port();
        *link = QStringLiteral("tcp:%1").arg(bound);
        m_endpoints.append(endpoint.release());
    });
    if (bound == 0)
        setError(error);
    return bound;
}

void MeterSimulator::dropLinks()
{
    runOnThread([this] {
        for (Endpoint* endpoint : m_endpoints)
            endpoint->dropLinks();
    });
}

void MeterSimulator::closeEndpoints()
{
    runOnThread([this] {
        qDeleteAll(m_endpoints);
        m_endpoints.clear();
    });
}

void MeterSimulator::addFault(int station, const Fault& fault)
{
    std::lock_guard lock(m_mutex);
    // An unknown station is passed over without an error, as in clearFaults and powerCycle.
    if (const auto it = m_stations.find(station); it != m_stations.end())
        it->second.faults.add(fault);
}

void MeterSimulator::clearFaults(int station)
{
    std::lock_guard lock(m_mutex);
    if (const auto it = m_stations.find(station); it != m_stations.end())
        it->second.faults.clear();
}

void MeterSimulator::powerCycle(int station)
{
    std::lock_guard lock(m_mutex);
    if (const auto it = m_stations.find(station); it != m_stations.end())
        it->second.image.clearMonitorSet();
}

void MeterSimulator::useManualClock(qint64 epochMs)
{
    // In the other order, clockMs could find the manual clock switched on while it still held an
    // older time.
    m_manualMs = epochMs;
    m_manualClock = true;
}

void MeterSimulator::advanceClock(qint64 ms)
{
    // Shows in clockMs only once useManualClock has been called, and that call overwrites whatever
    // was added before it.
    m_manualMs += ms;
}

qint64 MeterSimulator::clockMs() const
{
    return m_manualClock ? m_manualMs.load() : QDateTime::currentMSecsSinceEpoch();
}

QList<FrameRecord> MeterSimulator::frames() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy, which the caller can walk while new frames arrive.
    return QList<FrameRecord>(m_frames.begin(), m_frames.end());
}

qint64 MeterSimulator::frameCount() const
{
    std::lock_guard lock(m_mutex);
    return m_frameCount;
}

bool MeterSimulator::waitForFrames(qint64 count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // count is a total since the simulator was made, not a number of further frames: to wait for
    // two more, pass frameCount() + 2. The result is false when the time runs out first.
    return m_frameArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_frameCount >= count; });
}

void MeterSimulator::clearFrames()
{
    std::lock_guard lock(m_mutex);
    // m_frameCount stays as it is, so totals given to waitForFrames remain valid after the log is
    // emptied.
    m_frames.clear();
}

int MeterSimulator::badBlockChecks() const
{
    std::lock_guard lock(m_mutex);
    return m_engine.badBlockChecks();
}

int MeterSimulator::badBlockChecks(int station) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_stations.find(station);
    return it == m_stations.end() ? 0 : it->second.badBlockChecks;
}

void MeterSimulator::setFrameObserver(std::function<void(const FrameRecord&)> observer)
{
    std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}

std::optional<uint16_t> MeterSimulator::readRegister(int station, int reg) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_stations.find(station);
    if (it == m_stations.end() || it->second.image.access(reg) == StationImage::Access::Outside)
        return std::nullopt;
    return it->second.image.read(reg, clockMs());
}

bool MeterSimulator::setRegister(int station, int reg, uint16_t value)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_stations.find(station);
    if (it == m_stations.end() || it->second.image.access(reg) == StationImage::Access::Outside)
        return false;
    // Outside is the only access refused here; any other register is set, whatever its access.
    it->second.image.poke(reg, value, clockMs());
    return true;
}

QList<int> MeterSimulator::monitorSet(int station) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_stations.find(station);
    if (it == m_stations.end())
        return {};
    const std::vector<int>& set = it->second.image.monitorSet();
    return QList<int>(set.begin(), set.end());
}

std::optional<WireTiming> WireTiming::parse(QStringView text, QString* error)
{
    WireTiming timing;
    const QList<QStringView> parts = text.split(u':');
    bool ok = false;
    timing.baud = parts.value(0).toInt(&ok);
    if (!ok || timing.baud <= 0) {
        *error = QStringLiteral("wire \"%1\": expected BAUD[:8N1|8O1|7E1...][:turnaround=MS]").arg(text);
        return std::nullopt;
    }
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QStringView part = parts[i];
        if (part.startsWith(u"turnaround=")) {
            // 11 is the length of "turnaround=".
            timing.turnaroundMs = part.mid(11).toInt(&ok);
        } else if (part.size() == 3 && part[0].isDigit() && part[2].isDigit()) {
            // Start bit, data bits, a parity bit unless N, stop bits.
            timing.bitsPerByte = 1 + part[0].digitValue() + (part[1].toUpper() == u'N' ? 0 : 1) + part[2].digitValue();
            // 8N1 gives 1 + 8 + 0 + 1 = 10 bits for each byte, and 8E1 gives 11. Any parity
            // character other than N counts as one bit.
            ok = true;
        } else {
            ok = false;
        }
        if (!ok || timing.turnaroundMs < 0) {
            *error = QStringLiteral("wire \"%1\": cannot read \"%2\"").arg(text, part);
            return std::nullopt;
        }
    }
    return timing;
}

namespace {

// The replies as a line carries them: after the request's bytes and the
// turnaround, byte by byte, bytes due in the same millisecond in one write.
std::vector<Reply> paceOnWire(const WireTiming& wire, qsizetype requestBytes, std::vector<Reply> replies)
{
    // Times are kept in microseconds and rounded to milliseconds only at the end, so that rounding
    // does not add up over a long answer.
    constexpr qint64 kUsPerMs = 1000;
    const qint64 answerStartUs = wire.bytesUs(requestBytes) + wire.turnaroundMs * kUsPerMs;
    std::vector<Reply> paced;
    for (Reply& reply : replies) {
        const qint64 startUs = answerStartUs + qint64(reply.delayMs) * kUsPerMs;
        if (reply.closeLink || reply.bytes.isEmpty()) {
            // Adding 999 before the division rounds up: 2001 microseconds become 3 ms, while 2000
            // stay 2.
            reply.delayMs = int((startUs + kUsPerMs - 1) / kUsPerMs);
            paced.push_back(std::move(reply));
            continue;
        }
        for (qsizetype i = 0; i < reply.bytes.size(); ++i) {
            // A byte is due when it has passed completely, hence i + 1. At 250 microseconds a byte
            // and a start at 0, the first four bytes are due at 1 ms and the next four at 2 ms,
            // which makes two writes.
            const int dueMs = int((startUs + wire.bytesUs(i + 1) + kUsPerMs - 1) / kUsPerMs);
            // Bytes never join an entry that closes the link, even if both are due in the same
            // millisecond.
            if (paced.empty() || paced.back().closeLink || paced.back().delayMs != dueMs)
                paced.push_back(Reply{dueMs, {}, false, reply.afterOwed});
            paced.back().bytes += reply.bytes[i];
        }
    }
    return paced;
}

} // namespace

void MeterSimulator::setWireTiming(const WireTiming& timing)
{
    std::lock_guard lock(m_mutex);
    // Applies from the next frame on; replies already paced keep their times.
    m_wire = timing;
}

std::vector<Reply> MeterSimulator::handleFrame(const QString& link, const QList<int>& served, QByteArrayView frame)
{
    std::unique_lock lock(m_mutex);
    FrameRecord record;
    record.monotonicMs = m_started.elapsed();
    // Read once, so that the engine's answer and the log entry carry the same time.
    record.clockMs = clockMs();
    record.link = link;
    record.frame = frame.toByteArray();
    FrameOutcome outcome = m_engine.handleFrame(frame, served, record.clockMs, record.monotonicMs);
    record.station = outcome.station;
    record.blockCheckOk = outcome.blockCheckOk;
    record.addressed = outcome.addressed;
    record.fault = outcome.fault;
    // The log holds the answer's bytes joined together, without their delays and before any
    // pacing.
    for (const Reply& reply : outcome.replies)
        record.answer += reply.bytes;
    m_frames.push_back(record);
    if (m_frames.size() > static_cast<size_t>(kFrameLogCapacity))
        m_frames.pop_front();
    ++m_frameCount;
    m_frameArrived.notify_all();
    // Both settings are copied while the mutex is held, since another thread may replace them once
    // it is released.
    const auto observer = m_observer;
    const WireTiming wire = m_wire;
    // The observer is called without the mutex, so that it can call methods such as frames() or
    // addFault(), which lock it themselves.
    lock.unlock();
    if (observer)
        observer(record);
    if (wire.isOn())
        return paceOnWire(wire, frame.size() + 1, std::move(outcome.replies));  // + 1: the CR
    // replies is a member of outcome, which a plain return would copy.
    return std::move(outcome.replies);
}

} // namespace metersim
