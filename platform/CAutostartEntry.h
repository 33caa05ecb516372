#pragma once

#include <QByteArray>
#include <QString>

// The entry that starts the program in resident mode when the user logs in:
// $XDG_CONFIG_HOME/autostart/Ordova.desktop, running "<program> -s" in the
// working folder. It exists exactly while resident mode is on.
class CAutostartEntry
{
public:
    // The entry of the current user, placed by the environment at this
    // moment.
    CAutostartEntry();

    const QString& FilePath() const { return m_path; }

    bool Exists() const;
    // Writes the entry atomically; false when it cannot be written.
    bool Create(const QString& program, const QString& workFolder) const;
    // True when no entry is left (a missing one included).
    bool Remove() const;

    // The entry's text: UTF-8, with Exec= and Path= escaped as desktop
    // entries require, so that any program path and folder survive.
    static QByteArray EntryText(const QString& program, const QString& workFolder);

private:
    QString m_path;
};
