#pragma once

#include <QFont>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

// The conversions of a generic put or a saved value to a member's type, as
// automation coerces arguments: numbers of any kind and number texts (with a
// decimal point, whatever the user's locale) become integers and doubles
// when they fit, booleans count as -1 and 0. None when the value does not
// convert.
class CDispatchValue
{
public:
    static std::optional<int32_t> ToI4(const QVariant& value);
    static std::optional<double> ToR8(const QVariant& value);
    static std::optional<QString> ToText(const QVariant& value);
    // A 32-bit colour: any integer from INT32_MIN to UINT32_MAX (a negative
    // one taken as its bit pattern), also written in hexadecimal ("0x8000000F").
    static std::optional<uint32_t> ToColor(const QVariant& value);
    // A font object; none for anything else, which a font put takes as no font.
    static std::optional<QFont> ToFont(const QVariant& value);

    // An integer within [low, high]; none otherwise.
    static std::optional<long long> ToInteger(const QVariant& value, long long low, long long high);
};
