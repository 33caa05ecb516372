/*
 * Finds files regardless of case by walking a path part by part and comparing folder entries.
 */
#include "platform/WorkFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The entry of dir spelled like part without regard to case, or part itself.
QString matchEntry(const QString& dir, const QString& part)
{
    // An exact hit also saves listing the folder.
    if (QFileInfo::exists(JoinPath(dir, part)))
        return part;
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return part;
}

} // namespace

QString FindProgramFile(const QString& folder, const QString& name)
{
    QString path = folder;
    // Each part is sought in the folder found so far; below a missing folder the remaining parts
    // keep their given spelling.
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts))
        path = JoinPath(path, matchEntry(path, part));
    return path;
}

QString JoinPath(const QString& folder, const QString& name)
{
    // No slash here, or a relative name would become absolute.
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}
