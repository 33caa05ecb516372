/*
 * Maps a class id to the library that serves it by keeping entries in a QSettings store.
 * Registering writes the library path under the class id and, if there is a programmatic
 * identifier, a link in each direction. Class ids are upper-cased in each key, so callers may pass
 * either case.
 */
#include "controls/frontpanel/CControlRegistration.h"

#include "controls/frontpanel/VeltraIdentity.h"

#include <QFileInfo>
#include <QSettings>

#include <dlfcn.h>

namespace {

QSettings registry()
{
    return QSettings(QString::fromLatin1(kRegistryOrganization.data(), qsizetype(kRegistryOrganization.size())),
                     QString::fromLatin1(kRegistryApplication.data(), qsizetype(kRegistryApplication.size())));
}

} // namespace

QString CControlRegistration::ServerKey(const QString& classId)
{
    return QStringLiteral("CLSID/%1/InprocServer32").arg(classId.toUpper());
}

QString CControlRegistration::ProgIdKey(const QString& classId)
{
    return QStringLiteral("CLSID/%1/ProgID").arg(classId.toUpper());
}

QString CControlRegistration::ClassIdKey(const QString& progId) { return QStringLiteral("%1/CLSID").arg(progId); }

bool CControlRegistration::Register(const QString& classId, const QString& progId, const QString& libraryPath)
{
    // Checked before the store is opened, so a refused call writes nothing.
    if (classId.isEmpty() || libraryPath.isEmpty())
        return false;
    QSettings settings = registry();
    settings.setValue(ServerKey(classId), libraryPath);
    if (!progId.isEmpty()) {
        settings.setValue(ProgIdKey(classId), progId);
        settings.setValue(ClassIdKey(progId), classId.toUpper());
    }
    // Writes are buffered until here; without the sync, status() could miss a failed write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool CControlRegistration::Unregister(const QString& classId, const QString& progId)
{
    QSettings settings = registry();
    // Removing the group also removes its subkeys, InprocServer32 and ProgID.
    settings.remove(QStringLiteral("CLSID/%1").arg(classId.toUpper()));
    if (!progId.isEmpty())
        settings.remove(progId);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString CControlRegistration::RegisteredLibrary(const QString& classId)
{
    return registry().value(ServerKey(classId)).toString();
}

QString CControlRegistration::OwnLibraryPath()
{
    Dl_info info{};
    // The function's own address identifies the module that contains it.
    if (dladdr(reinterpret_cast<void*>(&CControlRegistration::OwnLibraryPath), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}
