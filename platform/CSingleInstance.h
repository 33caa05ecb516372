#pragma once

#include <QLockFile>
#include <QString>

// The guard that refuses a second running instance for the same user: a
// lock file in the user's runtime folder, held for the life of the object.
//
// A lock left behind by an instance that crashed does not count: the lock
// file names its process, and a lock whose process is gone is taken over.
// The lock never goes stale by age alone, however long an instance runs.
class CSingleInstance
{
public:
    static constexpr const char* kDefaultName = "Ordova";

    // folder: where the lock lives; empty for RuntimeFolder().
    explicit CSingleInstance(const QString& name = QLatin1String(kDefaultName), const QString& folder = QString());

    // False only when another running instance holds the lock. When the
    // lock cannot be made at all (no writable runtime folder) the program
    // is let run unguarded: true, with IsHeld() false.
    bool TryAcquire();

    bool IsHeld() const { return m_lock.isLocked(); }
    const QString& LockFilePath() const { return m_path; }

    // $XDG_RUNTIME_DIR when it names a folder, else Qt's runtime location,
    // else the temporary folder.
    static QString RuntimeFolder();

private:
    QString m_path;
    QLockFile m_lock;
};
