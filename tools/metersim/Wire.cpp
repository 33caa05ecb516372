/*
 * Turns numbers into the text fields of a frame and back. Encoding rests on hexByte, which both
 * the word encoder and the frame ending use. Decoding is strict: a wrong length or a character out
 * of place gives nullopt, never a partial value. Nothing here keeps state.
 */
#include "tools/metersim/Wire.h"

namespace metersim::wire {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Negative, so that it can't be mistaken for a digit value of 0 to 15.
    return -1;
}

} // namespace

uint8_t blockCheck(QByteArrayView text)
{
    uint8_t bcc = 0;
    for (char c : text)
        bcc ^= static_cast<uint8_t>(c);
    return bcc;
}

QByteArray hexByte(uint8_t value)
{
    QByteArray out(2, '0');
    out[0] = kHexDigits[value >> 4];
    out[1] = kHexDigits[value & 0x0F];
    return out;
}

QByteArray withBlockCheck(QByteArrayView text)
{
    QByteArray out = text.toByteArray();
    out += hexByte(blockCheck(text));
    out += kCr;
    return out;
}

QByteArray encodeWord(uint16_t word)
{
    return hexByte(static_cast<uint8_t>(word & 0xFF)) + hexByte(static_cast<uint8_t>(word >> 8));
}

std::optional<uint16_t> decodeWord(QByteArrayView text)
{
    if (text.size() != 4)
        return std::nullopt;
    int digits[4];
    for (int i = 0; i < 4; ++i) {
        digits[i] = hexValue(text[i]);
        if (digits[i] < 0)
            return std::nullopt;
    }
    // "3412" gives low 0x34 and high 0x12, so the word is 0x1234.
    const int low = digits[0] * 16 + digits[1];
    const int high = digits[2] * 16 + digits[3];
    return static_cast<uint16_t>(high << 8 | low);
}

std::optional<int> decimalField(QByteArrayView text, int digits)
{
    if (text.size() != digits)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

uint8_t toBcd(int value)
{
    // 47 becomes 0x47. The second % 10 drops hundreds, so 123 becomes 0x23.
    return static_cast<uint8_t>((value / 10 % 10) << 4 | value % 10);
}

std::optional<int> fromBcd(uint8_t bcd)
{
    const int high = bcd >> 4;
    const int low = bcd & 0x0F;
    if (high > 9 || low > 9)
        return std::nullopt;
    return high * 10 + low;
}

} // namespace metersim::wire
