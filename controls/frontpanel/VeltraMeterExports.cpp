// The C entry points that a host finds in the library by name.

#include "controls/frontpanel/CControlRegistration.h"
#include "controls/frontpanel/VeltraIdentity.h"
#include "controls/frontpanel/VeltraMeter.h"

#include <QApplication>

namespace {

QString text(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

} // namespace

// The class is asked for by its class id or its programmatic identifier.
extern "C" Q_DECL_EXPORT QWidget* OrdovaCreateControl(const char* classId, QWidget* parent)
{
    if (!classId)
        return nullptr;
    const QString id = QString::fromLatin1(classId);
    if (id.compare(text(kVeltraMeterClassId), Qt::CaseInsensitive) != 0
        && id.compare(text(kVeltraMeterProgId), Qt::CaseInsensitive) != 0)
        return nullptr;
    // Widgets need a running GUI application.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return new VeltraMeter(parent);
}

extern "C" Q_DECL_EXPORT int OrdovaRegisterServer()
{
    const QString path = CControlRegistration::OwnLibraryPath();
    return CControlRegistration::Register(text(kVeltraMeterClassId), text(kVeltraMeterProgId), path) ? 0 : 1;
}

extern "C" Q_DECL_EXPORT int OrdovaUnregisterServer()
{
    return CControlRegistration::Unregister(text(kVeltraMeterClassId), text(kVeltraMeterProgId)) ? 0 : 1;
}
