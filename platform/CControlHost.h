#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

class QWidget;

// Hosting of the in-process controls (the front panel and the chart): each
// is a shared library of its own, found by the control's class id and never
// unloaded.
//
// A control library exports
//   QWidget* OrdovaCreateControl(const char* classId, QWidget* parent)
// which returns a new control of that class or nullptr when the class is not
// its own, and may export OrdovaRegisterServer() / OrdovaUnregisterServer()
// (0 on success), which write or remove its entries in the registry:
//   CLSID/<class id>/InprocServer32  path of the library
//   CLSID/<class id>/ProgID          programmatic identifier
//   <programmatic identifier>/CLSID  class id
// The host reads them through the registry layer, so an installation may
// register controls system-wide as well.
class CControlHost
{
public:
    // Bare names of the control libraries that ship beside the program.
    static constexpr const char* kKnownLibraries[] = {"libVeltraMeter3.so", "libPlotrix.so"};

    // A new control for a class id (or a programmatic identifier): the library
    // registered for it, else a control library beside the program that serves
    // it. nullptr when none does; reason (when given) then says why.
    static QWidget* TryCreateControl(const QString& classId, QWidget* parent, QString* reason);

    // The same, fit to be registered as the dialog builder's custom control
    // factory: RegisterCustomControlFactory(&CControlHost::CreateControl).
    static QWidget* CreateControl(const QString& classId, QWidget* parent);

    // Registers the control library at path, as its installer would.
    static bool RegisterLibrary(const QString& path, QString* reason = nullptr);

    // The library registered for a class id; empty when there is none.
    static QString RegisteredLibrary(const QString& classId);

    // Generic access to a control made here, by dispatch id and by its saved
    // properties; false or invalid for a widget without that interface.
    static QVariant DispatchGet(QWidget* control, int dispId);
    static bool DispatchPut(QWidget* control, int dispId, const QVariant& value);
    static bool LoadProperties(QWidget* control, const QVariantMap& saved);
    static QVariantMap SaveProperties(QWidget* control);
};
