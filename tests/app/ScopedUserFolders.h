#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

// Points the user's configuration home, the system-wide configuration
// folders and the runtime folder at empty temporary folders for the life of
// the object, so that the registry, the autostart entry and the instance
// lock start from nothing; the earlier folders come back afterwards.
class ScopedUserFolders
{
public:
    ScopedUserFolders()
        : m_home(qgetenv("XDG_CONFIG_HOME")), m_dirs(qgetenv("XDG_CONFIG_DIRS")), m_runtime(qgetenv("XDG_RUNTIME_DIR"))
    {
        QDir().mkpath(ConfigHome());
        QDir().mkpath(SystemFolder());
        QDir().mkpath(RuntimeFolder());
        QFile::setPermissions(RuntimeFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_CONFIG_HOME", ConfigHome().toUtf8());
        qputenv("XDG_CONFIG_DIRS", SystemFolder().toUtf8());
        qputenv("XDG_RUNTIME_DIR", RuntimeFolder().toUtf8());
    }
    ~ScopedUserFolders()
    {
        qputenv("XDG_CONFIG_HOME", m_home);
        qputenv("XDG_CONFIG_DIRS", m_dirs);
        qputenv("XDG_RUNTIME_DIR", m_runtime);
    }
    ScopedUserFolders(const ScopedUserFolders&) = delete;
    ScopedUserFolders& operator=(const ScopedUserFolders&) = delete;

    QString ConfigHome() const { return m_root.filePath(QStringLiteral("config")); }
    QString SystemFolder() const { return m_root.filePath(QStringLiteral("etc-xdg")); }
    QString RuntimeFolder() const { return m_root.filePath(QStringLiteral("run")); }
    QString UserRegistryFile() const { return ConfigHome() + QStringLiteral("/Halvorn Control/Ordova.conf"); }
    QString SystemRegistryFile() const { return SystemFolder() + QStringLiteral("/Halvorn Control/Ordova.conf"); }
    QString AutostartFile() const { return ConfigHome() + QStringLiteral("/autostart/Ordova.desktop"); }

    // Writes the user's or the installation's registry file as it stands.
    void WriteUserRegistry(const QByteArray& text) const { Write(UserRegistryFile(), text); }
    void WriteSystemRegistry(const QByteArray& text) const { Write(SystemRegistryFile(), text); }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_root;
    QByteArray m_home;
    QByteArray m_dirs;
    QByteArray m_runtime;
};
