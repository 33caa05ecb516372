#include "platform/DurableFiles.h"

#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kCopyChunk = 64 * 1024;
constexpr mode_t kFileMode = 0644;

// A file descriptor closed when it goes.
class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and tells whether the close (the last chance of a write
    // error to show) succeeded.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

QByteArray Native(const QString& path)
{
    return QFileInfo(path).absoluteFilePath().toLocal8Bit();
}

bool Fail(QString* error, const QString& what, int code)
{
    if (error)
        *error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(code));
    return false;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Copies the bytes of from into a file created at to (which must not exist)
// and syncs it; a failed copy leaves no file at to.
bool CopyToNewFile(const QString& from, const QString& to, QString* error)
{
    const Fd source(::open(Native(from).constData(), O_RDONLY | O_CLOEXEC));
    if (!source.valid())
        return Fail(error, from, errno);
    const QByteArray target = Native(to);
    Fd copy(::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode));
    if (!copy.valid())
        return Fail(error, to, errno);
    std::array<char, kCopyChunk> buffer{};
    for (;;) {
        const ssize_t got = ::read(source.get(), buffer.data(), buffer.size());
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || !WriteAll(copy.get(), buffer.data(), static_cast<std::size_t>(got))) {
            const int code = errno;
            copy.close();
            ::unlink(target.constData());
            return Fail(error, to, code);
        }
    }
    if (::fsync(copy.get()) != 0 || !copy.close()) {
        const int code = errno;
        ::unlink(target.constData());
        return Fail(error, to, code);
    }
    return true;
}

QString TemporaryBeside(const QString& path)
{
    return path + QStringLiteral(".tmp-%1").arg(::getpid());
}

} // namespace

void SyncFolder(const QString& folder)
{
    const Fd dir(::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

bool ReplaceFileAtomically(const QString& from, const QString& to, QString* error)
{
    const QString temporary = TemporaryBeside(to);
    ::unlink(Native(temporary).constData());
    if (!CopyToNewFile(from, temporary, error))
        return false;
    if (::rename(Native(temporary).constData(), Native(to).constData()) != 0) {
        const int code = errno;
        ::unlink(Native(temporary).constData());
        return Fail(error, to, code);
    }
    SyncFolder(QFileInfo(to).absolutePath());
    return true;
}

bool MoveFileNoReplace(const QString& from, const QString& to, QString* error)
{
    const QByteArray source = Native(from);
    const QByteArray target = Native(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
        SyncFolder(QFileInfo(to).absolutePath());
        SyncFolder(QFileInfo(from).absolutePath());
        return true;
    }
    int code = errno;
    // A file system without the no-replace rename: a hard link fails just
    // as well on an existing name.
    if (code == EINVAL || code == ENOSYS) {
        if (::link(source.constData(), target.constData()) == 0) {
            ::unlink(source.constData());
            SyncFolder(QFileInfo(to).absolutePath());
            SyncFolder(QFileInfo(from).absolutePath());
            return true;
        }
        code = errno;
    }
    if (code != EXDEV && code != EPERM)
        return Fail(error, to, code);
    // Another file system: the copy is complete and on the disk before the
    // source goes.
    if (!CopyToNewFile(from, to, error))
        return false;
    if (::unlink(source.constData()) != 0) {
        // The data stay where they were, once: a copy beside them would
        // come back at the next move.
        code = errno;
        ::unlink(target.constData());
        return Fail(error, from, code);
    }
    SyncFolder(QFileInfo(to).absolutePath());
    SyncFolder(QFileInfo(from).absolutePath());
    return true;
}
