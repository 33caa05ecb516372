// The C entry points that a host finds in the library by name.

#include "controls/chart/CPlotrixCtrl.h"
#include "controls/chart/CPlotrixPropPage.h"
#include "controls/chart/PlotrixIdentity.h"
#include "controls/frontpanel/CControlRegistration.h"

#include <QApplication>

namespace {

QString text(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

bool names(const QString& id, std::string_view classId, std::string_view progId)
{
    return id.compare(text(classId), Qt::CaseInsensitive) == 0 || id.compare(text(progId), Qt::CaseInsensitive) == 0;
}

} // namespace

// A chart for the control's class id or programmatic identifier, the
// property page for the page's.
extern "C" Q_DECL_EXPORT QWidget* OrdovaCreateControl(const char* classId, QWidget* parent)
{
    if (!classId || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    const QString id = QString::fromLatin1(classId);
    if (names(id, kPlotrixClassId, kPlotrixProgId))
        return new CPlotrixCtrl(parent);
    if (names(id, kPlotrixPropPageClassId, kPlotrixPropPageProgId))
        return new CPlotrixPropPage(parent);
    return nullptr;
}

// What was registered before a failing step stays registered.
extern "C" Q_DECL_EXPORT int OrdovaRegisterServer()
{
    const QString path = CControlRegistration::OwnLibraryPath();
    const bool done = CControlRegistration::Register(text(kPlotrixClassId), text(kPlotrixProgId), path)
                      && CControlRegistration::Register(text(kPlotrixPropPageClassId), text(kPlotrixPropPageProgId), path);
    return done ? 0 : kSelfRegClassError;
}

extern "C" Q_DECL_EXPORT int OrdovaUnregisterServer()
{
    const bool done = CControlRegistration::Unregister(text(kPlotrixClassId), text(kPlotrixProgId))
                      && CControlRegistration::Unregister(text(kPlotrixPropPageClassId), text(kPlotrixPropPageProgId));
    return done ? 0 : kSelfRegClassError;
}
