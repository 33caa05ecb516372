#include "comm/AnswerFields.h"

#include "model/NumberFormat.h"

#include <QString>
#include <charconv>

namespace {

// Stands for a character the answer does not have.
constexpr char kMissing = 'x';

char CharAt(std::string_view answer, int pos)
{
    return pos >= 0 && static_cast<std::size_t>(pos) < answer.size() ? answer[static_cast<std::size_t>(pos)]
                                                                      : kMissing;
}

// The word's four characters with its bytes swapped back: high byte first.
void AppendSwappedWord(QString& out, std::string_view answer, int pos)
{
    out += QLatin1Char(CharAt(answer, pos + 2));
    out += QLatin1Char(CharAt(answer, pos + 3));
    out += QLatin1Char(CharAt(answer, pos));
    out += QLatin1Char(CharAt(answer, pos + 1));
}

}  // namespace

std::int32_t WordAt(std::string_view answer, int pos, bool signedValue)
{
    QString digits;
    AppendSwappedWord(digits, answer, pos);
    return HexToInt(digits, signedValue);
}

std::int32_t DoubleWordAt(std::string_view answer, int pos)
{
    constexpr int kWordChars = 4;
    QString digits;
    AppendSwappedWord(digits, answer, pos + kWordChars);
    AppendSwappedWord(digits, answer, pos);
    return HexToInt(digits, false);
}

std::int32_t HexByteAt(std::string_view answer, int pos)
{
    QString digits;
    digits += QLatin1Char(CharAt(answer, pos));
    digits += QLatin1Char(CharAt(answer, pos + 1));
    return HexToInt(digits, false);
}

int DecimalAt(std::string_view answer, int pos, int length)
{
    const std::string text = TextAt(answer, pos, length);
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

std::string TextAt(std::string_view answer, int pos, int length)
{
    if (pos < 0 || length <= 0 || static_cast<std::size_t>(pos) >= answer.size())
        return {};
    return std::string(answer.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(length)));
}
