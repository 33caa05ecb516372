/*
 * Gives a test a private folder that QTemporaryDir deletes with its contents when the object ends.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

// A temporary folder with helpers to put bytes into files and read them back.
class TempFolder
{
public:
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    // Missing parent folders are made first, so a name such as "TMP/Tmp01.dat" works. The path
    // comes back even if the file could not be opened.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = file(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }

    // A file that cannot be opened reads the same as an empty one.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};
