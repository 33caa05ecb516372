/*
 * Runs one end of a pseudo-terminal: bytes read from the master go to receive() with a frame
 * assembler, and the answers return through an outbox. open() builds the pair, the notifiers and
 * the link in that order, and closeDevice() takes the device side down again. An m_master of -1
 * marks the closed state, which flushOutbox(), dropLinks() and the reopening timer test.
 */
#include "tools/metersim/PtyEndpoint.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace metersim {

namespace {

constexpr int kReadChunk = 512;

// Raw mode turns off echo, line buffering and newline translation, which would otherwise alter
// binary frames.
bool setRaw(int fd)
{
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        return false;
    cfmakeraw(&tio);
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

// Reads errno, so call it before anything that may change it; the callers in open() fill *error
// first and close afterwards.
QString systemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

PtyEndpoint::PtyEndpoint(FrameHandler handler, QString linkPath, QObject* parent)
    : Endpoint(std::move(handler), parent)
    , m_linkPath(std::move(linkPath))
{
}

PtyEndpoint::~PtyEndpoint()
{
    closeDevice();
    removeLink();
}

void PtyEndpoint::removeLink()
{
    if (!m_linkPath.isEmpty() && QFileInfo(m_linkPath).isSymLink())
        QFile::remove(m_linkPath);
}

bool PtyEndpoint::open(QString* error)
{
    // Lets open() be called on an open endpoint without leaking descriptors.
    closeDevice();
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0) {
        *error = systemError("posix_openpt");
        return false;
    }
    char name[128] = {};
    // The slave cannot be opened until the master has been granted and unlocked.
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 || ptsname_r(m_master, name, sizeof name) != 0) {
        *error = systemError("pseudo-terminal set-up");
        closeDevice();
        return false;
    }
    m_devicePath = QString::fromLocal8Bit(name);
    m_slaveHeld = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slaveHeld < 0 || !setRaw(m_slaveHeld) || !setRaw(m_master)
        || fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK) != 0) {
        *error = systemError("pseudo-terminal raw mode");
        closeDevice();
        return false;
    }
    m_session = std::make_unique<QObject>();
    m_readNotifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_readNotifier.get(), &QSocketNotifier::activated, this, &PtyEndpoint::readAvailable);
    m_writeNotifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Write);
    // A terminal with room is writable all the time, so this notifier would fire without pause;
    // flushOutbox() enables it while bytes are waiting.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, &PtyEndpoint::flushOutbox);
    if (!updateLink(error)) {
        closeDevice();
        return false;
    }
    return true;
}

bool PtyEndpoint::updateLink(QString* error)
{
    if (m_linkPath.isEmpty())
        return true;
    // Only a link of ours is replaced, never a file that happens to be there.
    const QFileInfo existing(m_linkPath);
    // Tested before exists(), which follows the link and is false for one whose target is gone.
    if (existing.isSymLink()) {
        removeLink();
    } else if (existing.exists()) {
        *error = QStringLiteral("%1 exists and is not a symbolic link").arg(m_linkPath);
        return false;
    }
    if (::symlink(m_devicePath.toLocal8Bit().constData(), m_linkPath.toLocal8Bit().constData()) != 0) {
        *error = systemError("symlink");
        return false;
    }
    return true;
}

// The notifiers go before the descriptors they watch. Setting both descriptors to -1 makes a
// repeated call harmless.
void PtyEndpoint::closeDevice()
{
    m_readNotifier.reset();
    m_writeNotifier.reset();
    m_session.reset();
    m_outbox.clear();
    m_assembler = FrameAssembler();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slaveHeld >= 0)
        ::close(m_slaveHeld);
    m_master = -1;
    m_slaveHeld = -1;
}

void PtyEndpoint::dropLinks()
{
    // A second call during the waiting time ends here and starts no second timer.
    if (m_master < 0)
        return;
    closeDevice();
    // A pulled adapter takes its device name with it. Left in place, the link
    // would point at a terminal number that another program may take next.
    removeLink();
    QTimer::singleShot(kReopenDelayMs, this, [this] {
        QString error;
        if (m_master < 0 && !open(&error))
            qWarning("metersim: cannot reopen the pseudo-terminal: %s", qPrintable(error));
    });
}

void PtyEndpoint::readAvailable()
{
    char buffer[kReadChunk];
    // Reads until the non-blocking master has no more. If a frame led to dropLinks(), m_master is
    // now -1 and the next read fails, which ends the loop too.
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        receive(m_assembler, QByteArrayView(buffer, n), m_session.get(),
                [this](const QByteArray& bytes) { writeBytes(bytes); },
                [this] { dropLinks(); });
    }
}

void PtyEndpoint::writeBytes(const QByteArray& bytes)
{
    m_outbox += bytes;
    flushOutbox();
}

void PtyEndpoint::flushOutbox()
{
    while (m_master >= 0 && !m_outbox.isEmpty()) {
        const ssize_t n = ::write(m_master, m_outbox.constData(), static_cast<size_t>(m_outbox.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                m_outbox.clear();   // nobody to hear it
            break;
        }
        // A write may take a part: of 10 bytes with 4 taken, 6 stay and wait for the write
        // notifier.
        m_outbox.remove(0, n);
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_outbox.isEmpty());
}

} // namespace metersim
