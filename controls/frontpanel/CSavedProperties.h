#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <vector>

class CMeterState;

// The properties that a host keeps in its dialog templates for each control:
// twelve keys, matched without regard to case. A value equal to its default
// is not written; a key that is missing or holds a value of the wrong type
// loads its default.
class CSavedProperties
{
public:
    enum class Kind { Boolean, Int32, Int16, Text };

    struct Key
    {
        const char* name;     // as saved
        const char* property; // the property it is applied through
        Kind kind;
        int defaultNumber;
        const char* defaultText;
    };

    struct Entry
    {
        const Key* key;
        QVariant value;
    };

    // In the order that loading applies them: the face before the modes, the
    // value after them.
    static const std::array<Key, 12>& Keys();

    // One entry per key, in order, with the saved or the default value.
    static std::vector<Entry> Read(const QVariantMap& saved);

    static QVariantMap Write(const CMeterState& state);

    // The value converted to the key's type; invalid when it cannot be.
    static QVariant Convert(Kind kind, const QVariant& value);
};
