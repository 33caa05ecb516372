#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <optional>

// The byte-level rules of the meters' ASCII protocol: block check, words of
// four hexadecimal characters with the low byte first, and frame endings.
namespace metersim::wire {

inline constexpr char kStart = '%';
inline constexpr char kCr = '\r';
inline constexpr char kOk = '$';
inline constexpr char kError = '!';
inline constexpr QByteArrayView kNoBlockCheck = "**";
inline constexpr QByteArrayView kBroadcast = "FF";

// XOR of every byte of text.
uint8_t blockCheck(QByteArrayView text);
// Two upper-case hexadecimal digits.
QByteArray hexByte(uint8_t value);
// text + its block check + CR.
QByteArray withBlockCheck(QByteArrayView text);

// A 16-bit word as four hexadecimal characters, low byte first (0x1234 -> "3412").
QByteArray encodeWord(uint16_t word);
// Four hexadecimal characters, low byte first; nullopt unless all four are
// hexadecimal digits (either case).
std::optional<uint16_t> decodeWord(QByteArrayView text);

// A run of decimal digits of exactly the given length.
std::optional<int> decimalField(QByteArrayView text, int digits);

// Binary-coded decimal of 0..99, and back (nullopt for a nibble above 9).
uint8_t toBcd(int value);
std::optional<int> fromBcd(uint8_t bcd);

} // namespace metersim::wire
