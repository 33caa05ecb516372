#include "app/InstallationConfig.h"

#include "platform/CRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr auto kConfigDirsVariable = "XDG_CONFIG_DIRS";
// What the list means while the variable is unset.
constexpr auto kDefaultConfigDirs = "/etc/xdg";
constexpr auto kInstallationFolder = "../xdg";

} // namespace

QString AddInstallationConfigFolder(const QString& programFolder)
{
    QString dirs = qEnvironmentVariable(kConfigDirsVariable);
    const QString folder = QDir::cleanPath(QDir(programFolder).filePath(QLatin1String(kInstallationFolder)));
    const QString registryFile = QDir(folder).filePath(
        QStringLiteral("%1/%2.conf").arg(QLatin1String(CRegistry::kOrganization), QLatin1String(CRegistry::kApplication)));
    if (programFolder.isEmpty() || !QFileInfo(registryFile).isFile())
        return dirs;
    const QStringList listed = dirs.split(u':', Qt::SkipEmptyParts);
    for (const QString& dir : listed) {
        if (QDir::cleanPath(dir) == folder)
            return dirs;
    }
    dirs = (listed.isEmpty() ? QLatin1String(kDefaultConfigDirs) : listed.join(u':')) + u':' + folder;
    qputenv(kConfigDirsVariable, QFile::encodeName(dirs));
    return dirs;
}
