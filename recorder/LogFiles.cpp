/*
 * Names the temporary logs and appends records to them with POSIX calls. AppendLogRecord opens the
 * file for each record, measures it, writes through WriteAll and closes it again. No descriptor or
 * size is kept between calls, so a file that was moved or emptied meanwhile is noticed at the next
 * record.
 */
#include "recorder/LogFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kLogFileMode = 0644;

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    auto left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        // An interrupted write is tried again; any other error, or a result of 0, ends the loop as
        // a failure.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

QString TempLogFileName(int station, int unit, bool qz5p)
{
    std::array<char, 48> name{};  // room for any int in both fields
    if (!qz5p)
        std::snprintf(name.data(), name.size(), "tmp%02d.dat", station);
    else if (unit == 0)
        std::snprintf(name.data(), name.size(), "tmp%02d(M).dat", station);
    else
        std::snprintf(name.data(), name.size(), "tmp%02d(%d).dat", station, unit);
    return QString::fromLatin1(name.data());
}

// The header function is called only when the file is empty, so it must be callable whenever that
// can happen.
bool AppendLogRecord(const QString& path, const QByteArray& line, const std::function<QByteArray()>& header)
{
    const QByteArray name = QFile::encodeName(path);
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
    int fd = ::open(name.constData(), kFlags, kLogFileMode);
    // O_CREAT already covers a missing file, so ENOENT points to a missing folder; other errors
    // are not retried.
    if (fd < 0 && errno == ENOENT && QDir().mkpath(QFileInfo(path).absolutePath()))
        fd = ::open(name.constData(), kFlags, kLogFileMode);
    if (fd < 0)
        return false;
    struct stat status {};
    bool appended = ::fstat(fd, &status) == 0;
    if (appended) {
        // The file's own size decides the header: a twin that auto-save
        // moved away between two records starts again with one.
        const QByteArray bytes = status.st_size == 0 ? header() + line : line;
        appended = WriteAll(fd, bytes);
        if (!appended)
            ::ftruncate(fd, status.st_size);
    }
    ::close(fd);
    return appended;
}
