#pragma once

#include <QString>

// Registration of a control library in the program's registry layer: which
// library serves a class id, and the class id of a programmatic identifier.
// Written through QSettings directly, so that the library needs nothing of the
// program; the key layout is the one the host reads.
class CControlRegistration
{
public:
    static bool Register(const QString& classId, const QString& progId, const QString& libraryPath);
    static bool Unregister(const QString& classId, const QString& progId);

    // The library registered for a class id; empty when there is none.
    static QString RegisteredLibrary(const QString& classId);

    // Absolute path of the shared library that holds this code.
    static QString OwnLibraryPath();

    static QString ServerKey(const QString& classId);
    static QString ProgIdKey(const QString& classId);
    static QString ClassIdKey(const QString& progId);
};
