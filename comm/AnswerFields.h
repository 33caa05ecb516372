#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Fields of a ZENALINK answer by character position (0 is the "%"). Numbers
// travel as words of four hexadecimal characters with the low byte first,
// 32-bit numbers as two such words with the low word first.
//
// A field is a number only when every one of its characters is a
// hexadecimal digit (decimal digits where the field is decimal): a blank, a
// sign, a "0x", a character the line garbled, or the end of a cut answer
// makes it no number (nullopt), and the decoders refuse the answer rather
// than store what its digits happen to spell.

// Where an answer keeps its parts: "%", the station in two decimal digits,
// "$" (or "!" for an error answer), the echo of the request's two command
// letters (or the error code), the data, two characters of block check, CR.
inline constexpr int kAnswerStationPos = 1;
inline constexpr int kAnswerStationDigits = 2;
inline constexpr int kAnswerStatusPos = 3;
inline constexpr int kAnswerEchoPos = 4;
inline constexpr int kAnswerEchoChars = 2;
inline constexpr int kAnswerDataPos = 6;
inline constexpr char kNormalAnswer = '$';
inline constexpr char kErrorAnswer = '!';

// The word at pos..pos+3: 0..65535, or -32768..32767 when signed.
std::optional<std::int32_t> WordAt(std::string_view answer, int pos, bool signedValue = false);

// The double word at pos..pos+7 as a 32-bit two's-complement number.
std::optional<std::int32_t> DoubleWordAt(std::string_view answer, int pos);

// Two hexadecimal characters at pos..pos+1 as 0..255.
std::optional<std::int32_t> HexByteAt(std::string_view answer, int pos);

// length hexadecimal characters at pos, the first the highest digit.
std::optional<std::int32_t> HexAt(std::string_view answer, int pos, int length);

// Two BCD digits at pos..pos+1 as 0..99. Hexadecimal digits that are no BCD
// digits (an erased slot's "FF") give kNotBcd, which no date field accepts.
inline constexpr int kNotBcd = -1;
std::optional<int> BcdAt(std::string_view answer, int pos);

// The decimal digits pos..pos+length-1 as a number.
std::optional<int> DecimalAt(std::string_view answer, int pos, int length);

// The characters pos..pos+length-1 as far as the answer has them.
std::string TextAt(std::string_view answer, int pos, int length);
