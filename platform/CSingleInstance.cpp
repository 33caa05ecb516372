#include "platform/CSingleInstance.h"

#include "platform/WorkFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

CSingleInstance::CSingleInstance(const QString& name, const QString& folder)
    : m_path(JoinPath(folder.isEmpty() ? RuntimeFolder() : folder, name + QStringLiteral(".lock"))),
      m_lock(m_path)
{
    // QLockFile would otherwise take a lock older than 30 s as stale and
    // let a second instance in next to a long-running first one.
    m_lock.setStaleLockTime(0);
}

bool CSingleInstance::TryAcquire()
{
    if (m_lock.isLocked())
        return true;
    if (m_lock.tryLock(0))
        return true;
    return m_lock.error() != QLockFile::LockFailedError;
}

QString CSingleInstance::RuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    const QString location = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return location.isEmpty() ? QDir::tempPath() : location;
}
