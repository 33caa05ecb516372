#pragma once

#include "tools/metersim/Endpoint.h"

#include <QSocketNotifier>
#include <QString>
#include <memory>

namespace metersim {

// The meters on a pseudo-terminal, as on a serial line: the program opens
// the device path (or the symbolic link made for it) like a serial port.
class PtyEndpoint : public Endpoint {
    Q_OBJECT
public:
    static constexpr int kReopenDelayMs = 1000;

    // linkPath: where to keep a symbolic link to the device; empty for none.
    PtyEndpoint(FrameHandler handler, QString linkPath, QObject* parent = nullptr);
    ~PtyEndpoint() override;

    bool open(QString* error);
    QString devicePath() const { return m_devicePath; }

    // Closes the pseudo-terminal; a new one takes its place a second later,
    // behind the same symbolic link (its device path may differ).
    void dropLinks() override;

private:
    void readAvailable();
    void writeBytes(const QByteArray& bytes);
    void flushOutbox();
    void closeDevice();
    void removeLink();
    bool updateLink(QString* error);

    QString m_linkPath;
    QString m_devicePath;
    int m_master = -1;
    int m_slaveHeld = -1;   // keeps the line alive while the program has it closed
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    std::unique_ptr<QObject> m_session;   // delayed replies die with the device they were meant for
    QByteArray m_outbox;
    FrameAssembler m_assembler;
};

} // namespace metersim
