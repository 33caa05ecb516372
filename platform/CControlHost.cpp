/*
 * Finds the shared library that serves a control class, has it make the widget and talks to that
 * widget by method name. An id is resolved to a class id, which yields an ordered list of library
 * paths; these are opened and asked in turn until one returns a control. Failures travel as text
 * in an error string, and TryCreateControl joins them into its reason. Opened libraries stay in
 * one table by path, shared by control creation and registration. The dispatch and property calls
 * need no library handle, as they go through the widget's Qt meta-object.
 */
#include "platform/CControlHost.h"

#include "platform/CRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>
#include <QStringList>
#include <QWidget>

#include <dlfcn.h>

namespace {

constexpr const char* kFactorySymbol = "OrdovaCreateControl";
constexpr const char* kRegisterSymbol = "OrdovaRegisterServer";

using FactoryFunction = QWidget* (*)(const char*, QWidget*);
using RegisterFunction = int (*)();

// The id is upper-cased, so {ab} and {AB} lead to the same entry.
QString serverValue(const QString& classId) { return QStringLiteral("CLSID/%1/InprocServer32").arg(classId.toUpper()); }

QString classIdValue(const QString& progId) { return QStringLiteral("%1/CLSID").arg(progId); }

// Libraries stay loaded for the life of the program: controls made from them
// may live as long.
void* openLibrary(const QString& path, QString& error)
{
    // The key is the path as given. A path that failed to load is not entered, so the next call
    // tries it again.
    static QHash<QString, void*> opened;
    if (void* handle = opened.value(path))
        return handle;
    // dlopen itself, not QLibrary: a bare name is then searched along the
    // program's run path, which is where the control libraries are.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror hands out its message once and then forgets it, so the pointer is kept for both
        // the test and the text.
        const char* message = dlerror();
        error = message ? QString::fromLocal8Bit(message) : QStringLiteral("%1 cannot be loaded").arg(path);
        return nullptr;
    }
    opened.insert(path, handle);
    return handle;
}

// A missing symbol gives null and sets error; a found one leaves error as it was.
template <typename Function>
Function symbolOf(void* handle, const char* name, const QString& path, QString& error)
{
    dlerror();
    void* symbol = dlsym(handle, name);
    if (!symbol)
        error = QStringLiteral("%1 has no %2").arg(path, QLatin1String(name));
    return reinterpret_cast<Function>(symbol);
}

// A programmatic identifier stands for the class id registered for it.
QString resolveClassId(const QString& id)
{
    if (id.startsWith(u'{'))
        return id;
    // An id without an entry goes on unchanged, so the libraries are still asked for it and the
    // failure text names it.
    const auto classId = CRegistry().ReadString(classIdValue(id));
    return classId ? *classId : id;
}

// Where to look for the class: the registered library first, then the known
// libraries beside the program and, last, by bare name along the run path.
QStringList candidates(const QString& classId)
{
    QStringList paths;
    const QString registered = CControlHost::RegisteredLibrary(classId);
    if (!registered.isEmpty())
        paths << registered;
    // Without an application object the program's directory is unknown, and the list holds just
    // the registered path and the bare names.
    const QString programDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    for (const char* name : CControlHost::kKnownLibraries) {
        const QString bare = QString::fromLatin1(name);
        if (!programDir.isEmpty() && QFileInfo(QDir(programDir).filePath(bare)).isFile())
            paths << QDir(programDir).filePath(bare);
        paths << bare;
    }
    // The registered path may equal one beside the program. The first occurrence stays, so the
    // registered library keeps its place at the front.
    paths.removeDuplicates();
    return paths;
}

} // namespace

QWidget* CControlHost::CreateControl(const QString& classId, QWidget* parent)
{
    return TryCreateControl(classId, parent, nullptr);
}

QWidget* CControlHost::TryCreateControl(const QString& id, QWidget* parent, QString* reason)
{
    const QString classId = resolveClassId(id.trimmed());
    QStringList problems;
    if (classId.isEmpty()) {
        problems << QStringLiteral("no class id");
    } else {
        const QByteArray classIdText = classId.toLatin1();
        for (const QString& path : candidates(classId)) {
            QString error;
            void* handle = openLibrary(path, error);
            auto factory = handle ? symbolOf<FactoryFunction>(handle, kFactorySymbol, path, error) : nullptr;
            if (!factory) {
                problems << error;
                continue;
            }
            // Null here means that the library does not serve this class. That adds no problem
            // text, and the search goes on.
            if (QWidget* control = factory(classIdText.constData(), parent))
                return control;
        }
        problems.prepend(QStringLiteral("no control library serves class %1").arg(classId));
    }
    // Written on failure only; when a control is made, the caller's string stays untouched.
    if (reason)
        *reason = problems.join(QStringLiteral("; "));
    return nullptr;
}

bool CControlHost::RegisterLibrary(const QString& path, QString* reason)
{
    // The error text doubles as the result: a failed load, a missing symbol and a nonzero return
    // each fill it, and empty means success.
    QString error;
    void* handle = openLibrary(path, error);
    auto registerServer = handle ? symbolOf<RegisterFunction>(handle, kRegisterSymbol, path, error) : nullptr;
    if (registerServer && registerServer() != 0)
        error = QStringLiteral("%1 could not write its registry entries").arg(path);
    if (reason)
        *reason = error;
    return error.isEmpty();
}

QString CControlHost::RegisteredLibrary(const QString& classId)
{
    return CRegistry().ReadString(serverValue(classId)).value_or(QString());
}

QVariant CControlHost::DispatchGet(QWidget* control, int dispId)
{
    // The direct call runs in the caller's thread, so value is filled when invokeMethod returns. A
    // widget without a matching invokable method makes invokeMethod return false.
    QVariant value;
    if (!control || !QMetaObject::invokeMethod(control, "dispatchGet", Qt::DirectConnection,
                                               Q_RETURN_ARG(QVariant, value), Q_ARG(int, dispId)))
        return {};
    return value;
}

bool CControlHost::DispatchPut(QWidget* control, int dispId, const QVariant& value)
{
    // False covers both a widget without the method and a control that refused the value.
    bool done = false;
    return control
           && QMetaObject::invokeMethod(control, "dispatchPut", Qt::DirectConnection, Q_RETURN_ARG(bool, done),
                                        Q_ARG(int, dispId), Q_ARG(QVariant, value))
           && done;
}

bool CControlHost::LoadProperties(QWidget* control, const QVariantMap& saved)
{
    // True says that the method was called, not that the control accepted each value.
    return control
           && QMetaObject::invokeMethod(control, "loadProperties", Qt::DirectConnection, Q_ARG(QVariantMap, saved));
}

QVariantMap CControlHost::SaveProperties(QWidget* control)
{
    // An empty map may also come from a control that has nothing to save.
    QVariantMap saved;
    if (!control || !QMetaObject::invokeMethod(control, "saveProperties", Qt::DirectConnection,
                                               Q_RETURN_ARG(QVariantMap, saved)))
        return {};
    return saved;
}
