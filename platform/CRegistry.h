#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The program's registry key, Software\Halvorn Control\Ordova of the current
// user, kept by QSettings in its native format: on Linux the file
// "Halvorn Control/Ordova.conf" under $XDG_CONFIG_HOME (the very file of
// QSettings("Halvorn Control", "Ordova")), its values under [General].
//
// The system-wide file of the same name under $XDG_CONFIG_DIRS (the first
// folder of the list that holds one; /etc/xdg when the variable is unset) is
// a read-only layer below it: a value missing from the user file is read
// from there. That is where an installation puts LangMax and Lang1..Lang4.
//
// The key exists while the user file exists. Value names compare without
// regard to case. Paths are taken from the environment when the object is
// made. A damaged file never crashes: its unreadable values are missing, and
// the next write rewrites the user file with what could be read plus the
// new value.
class CRegistry
{
public:
    static constexpr const char* kOrganization = "Halvorn Control";
    static constexpr const char* kApplication = "Ordova";
    // What $XDG_CONFIG_DIRS means while it is unset or empty.
    static constexpr const char* kDefaultSystemConfigFolders = "/etc/xdg";

    // The key's file relative to a configuration folder:
    // "Halvorn Control/Ordova.conf".
    static QString KeyFileName();
    // The folders of $XDG_CONFIG_DIRS as now set, in their order.
    static QStringList SystemConfigFolders();

    CRegistry();

    const QString& UserFilePath() const { return m_userFile; }
    // Empty when no system-wide file exists.
    const QString& SystemFilePath() const { return m_systemFile; }

    bool KeyExists() const;
    // Creates the user file when it is missing; true when the key exists.
    bool CreateKey() const;

    std::optional<QString> ReadString(const QString& name) const;
    // A value that is no unsigned 32-bit decimal number is missing.
    std::optional<quint32> ReadDword(const QString& name) const;

    // Write into the user file; false when the key does not exist (create
    // it first) or the file cannot be written.
    bool WriteString(const QString& name, const QString& value) const;
    bool WriteDword(const QString& name, quint32 value) const;

private:
    bool write(const QString& name, const QVariant& value) const;

    QString m_userFile;
    QString m_systemFile;
};
