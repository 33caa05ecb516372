#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Fields of a ZENALINK answer by character position (0 is the "%"). Numbers
// travel as words of four hexadecimal characters with the low byte first,
// 32-bit numbers as two such words with the low word first. A character
// beyond the end of a short answer reads as one that is no digit, so that a
// cut answer gives the value of the digits before the cut and never reads
// past its end.

// The word at pos..pos+3: 0..65535, or -32768..32767 when signed.
std::int32_t WordAt(std::string_view answer, int pos, bool signedValue = false);

// The double word at pos..pos+7 as a 32-bit two's-complement number.
std::int32_t DoubleWordAt(std::string_view answer, int pos);

// Two hexadecimal characters at pos..pos+1 as 0..255.
std::int32_t HexByteAt(std::string_view answer, int pos);

// The leading decimal digits of the characters pos..pos+length-1 (a sign
// allowed first); 0 when there are none.
int DecimalAt(std::string_view answer, int pos, int length);

// The characters pos..pos+length-1 as far as the answer has them.
std::string TextAt(std::string_view answer, int pos, int length);
