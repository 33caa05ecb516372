#include "platform/IdleProcessors.h"

#include <QFile>
#include <QList>
#include <QThread>

#include <algorithm>

namespace {

// The system's count of threads running or waiting to run now, from the
// fourth field of /proc/loadavg ("running/all"); 0 when it cannot be read.
int RunnableThreads()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = file.readLine(256).split(' ');
    if (fields.size() < 4)
        return 0;
    bool ok = false;
    const int running = fields[3].split('/').value(0).toInt(&ok);
    return ok ? std::max(running, 0) : 0;
}

} // namespace

int IdleProcessors()
{
    const int usable = std::max(QThread::idealThreadCount(), 1);
    const int others = std::max(RunnableThreads() - 1, 0);
    return std::clamp(usable - others, 1, usable);
}
