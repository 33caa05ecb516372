/*
 * Reads numbers and text out of an answer line by character position. The numeric readers cut
 * their field with FieldAt and convert it with Digits, and a failure in either comes back to the
 * caller as nullopt. Words also have their two bytes put in order on the way. TextAt stands apart:
 * it checks no digits and accepts a field that the answer holds only in part.
 */
#include "comm/AnswerFields.h"

namespace {

constexpr int kWordChars = 4;
constexpr int kHexBase = 16;
constexpr int kDecimalBase = 10;
constexpr std::int32_t kSignBit16 = 0x8000;
constexpr std::int32_t kWordRange = 0x10000;

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The field's characters, or an empty view when the answer is too short.
std::string_view FieldAt(std::string_view answer, int pos, int length)
{
    // The sign is tested before the casts, since a negative position would turn into a huge
    // unsigned one.
    if (pos < 0 || length <= 0 || static_cast<std::size_t>(pos) + static_cast<std::size_t>(length) > answer.size())
        return {};
    return answer.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(length));
}

// An empty field is no number, which is how a cut answer from FieldAt becomes nullopt. Nothing
// here guards against overflow: callers limit the length.
std::optional<std::uint32_t> Digits(std::string_view field, int base)
{
    if (field.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : field) {
        const int digit = HexDigitValue(c);
        // The base decides which digits count: "A" passes for 16 and is refused for 10.
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// A word's value with its bytes swapped back: high byte first.
std::optional<std::uint32_t> SwappedWord(std::string_view answer, int pos)
{
    const std::optional<std::uint32_t> low = Digits(FieldAt(answer, pos, 2), kHexBase);
    const std::optional<std::uint32_t> high = Digits(FieldAt(answer, pos + 2, 2), kHexBase);
    if (!low || !high)
        return std::nullopt;
    // "3412" has the low byte 0x34 and the high byte 0x12, which gives 0x1234, or 4660.
    return *high << 8 | *low;
}

}  // namespace

std::optional<std::int32_t> WordAt(std::string_view answer, int pos, bool signedValue)
{
    const std::optional<std::uint32_t> word = SwappedWord(answer, pos);
    if (!word)
        return std::nullopt;
    const auto value = static_cast<std::int32_t>(*word);
    // "FEFF" reads as 0xFFFE, 65534; signed, it is 65534 - 65536 = -2.
    return signedValue && value >= kSignBit16 ? value - kWordRange : value;
}

std::optional<std::int32_t> DoubleWordAt(std::string_view answer, int pos)
{
    const std::optional<std::uint32_t> low = SwappedWord(answer, pos);
    const std::optional<std::uint32_t> high = SwappedWord(answer, pos + kWordChars);
    if (!low || !high)
        return std::nullopt;
    // Joined while unsigned, then cast, so a set top bit gives a negative number: "FFFFFFFF" is
    // -1, "00000100" is 65536.
    return static_cast<std::int32_t>(*high << 16 | *low);
}

std::optional<std::int32_t> HexByteAt(std::string_view answer, int pos)
{
    return HexAt(answer, pos, 2);
}

std::optional<std::int32_t> HexAt(std::string_view answer, int pos, int length)
{
    // Eight digits fill 32 bits; a ninth would push the highest one out in Digits.
    constexpr int kMaxHexDigits = 8;
    if (length > kMaxHexDigits)
        return std::nullopt;
    const std::optional<std::uint32_t> value = Digits(FieldAt(answer, pos, length), kHexBase);
    return value ? std::optional<std::int32_t>(static_cast<std::int32_t>(*value)) : std::nullopt;
}

std::optional<int> BcdAt(std::string_view answer, int pos)
{
    // Read twice to tell two failures apart: "G1" is nullopt, "FF" is kNotBcd, and "59" is 59.
    const std::string_view field = FieldAt(answer, pos, 2);
    if (!Digits(field, kHexBase))
        return std::nullopt;
    const std::optional<std::uint32_t> value = Digits(field, kDecimalBase);
    return value ? static_cast<int>(*value) : kNotBcd;
}

std::optional<int> DecimalAt(std::string_view answer, int pos, int length)
{
    // Nine digits reach 999999999, which fits an int; ten might not.
    constexpr int kMaxDecimalDigits = 9;
    if (length > kMaxDecimalDigits)
        return std::nullopt;
    const std::optional<std::uint32_t> value = Digits(FieldAt(answer, pos, length), kDecimalBase);
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

std::string TextAt(std::string_view answer, int pos, int length)
{
    // Only the start must lie inside the answer, as substr throws beyond the end but shortens a
    // length that runs past it.
    if (pos < 0 || length <= 0 || static_cast<std::size_t>(pos) >= answer.size())
        return {};
    return std::string(answer.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(length)));
}
