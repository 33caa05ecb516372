/*
 * Extends the process environment so that later lookups of configuration folders also find the one
 * installed beside the program.
 */
#include "app/InstallationConfig.h"

#include "platform/CRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr auto kConfigDirsVariable = "XDG_CONFIG_DIRS";
constexpr auto kInstallationFolder = "../xdg";

} // namespace

QString AddInstallationConfigFolder(const QString& programFolder)
{
    QString dirs = qEnvironmentVariable(kConfigDirsVariable);
    const QString folder = QDir::cleanPath(QDir(programFolder).filePath(QLatin1String(kInstallationFolder)));
    // An empty program folder would make the path relative to the working directory, so it is
    // refused.
    if (programFolder.isEmpty() || !QFileInfo(QDir(folder).filePath(CRegistry::KeyFileName())).isFile())
        return dirs;
    const QStringList listed = CRegistry::SystemConfigFolders();
    for (const QString& dir : listed) {
        if (QDir::cleanPath(dir) == folder)
            return dirs;
    }
    // Once set, the variable replaces the standard default folders, so these are written out first
    // when the list is empty.
    dirs = (listed.isEmpty() ? QLatin1String(CRegistry::kDefaultSystemConfigFolders) : listed.join(u':')) + u':' + folder;
    qputenv(kConfigDirsVariable, QFile::encodeName(dirs));
    return dirs;
}
