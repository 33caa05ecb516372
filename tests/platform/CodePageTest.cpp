/*
 * Checks the conversion between QString and the bytes of code pages 932, 936, 949 and 1252. One
 * table of golden pairs drives both directions and is used again by the threads of the last test,
 * so a pair added there must convert losslessly both ways. Conversions that lose something have
 * their own tables, since they hold in one direction only. The remaining tests cover ASCII bytes,
 * unknown code pages, the choice by language index and long text.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// In the encoding tests utf8 is the input and bytes the expected result; the decoding tests swap
// these roles.
struct GoldenCase
{
    int codePage;
    const char* utf8;
    QByteArray bytes;
};

// Some literals are split because a hex escape takes in every hex digit after it: without the
// split, \xdf followed by e would be read as one longer escape.
const GoldenCase kGolden[] = {
    {932, "日本語テキスト", "\x93\xfa\x96\x7b\x8c\xea\x83\x65\x83\x4c\x83\x58\x83\x67"},
    {932, "ｱ\\~", "\xb1\\~"},
    {936, "中文字符", "\xd6\xd0\xce\xc4\xd7\xd6\xb7\xfb"},
    {949, "한국어", "\xc7\xd1\xb1\xb9\xbe\xee"},
    {1252, "Größe €", "Gr\xf6\xdf" "e \x80"},
    {932, "行1\r\n行2\n", "\x8d\x73" "1\r\n\x8d\x73" "2\n"},
};

} // namespace

TEST(CodePage, TextEncodesToTheGoldenBytesOfEachCodePage)
{
    for (const auto& c : kGolden)
        EXPECT_EQ(EncodeCodePage(QString::fromUtf8(c.utf8), c.codePage), c.bytes) << c.codePage << " " << c.utf8;
}

TEST(CodePage, GoldenBytesDecodeToTheirText)
{
    for (const auto& c : kGolden)
        EXPECT_EQ(DecodeCodePage(c.bytes, c.codePage), QString::fromUtf8(c.utf8)) << c.codePage << " " << c.utf8;
}

TEST(CodePage, CharactersTheCodePageLacksBecomeOneQuestionMark)
{
    // The emoji is two UTF-16 units in a QString but must give a single question mark, so units
    // cannot be replaced one by one. The line feeds around it stay as they are.
    const GoldenCase cases[] = {
        {932, "A€B", "A?B"},
        {932, "a한b", "a?b"},
        {1252, "日本 ok", "?? ok"},
        {936, "x😀y", "x?y"},
        {949, "라인\n😀\n끝", "\xb6\xf3\xc0\xce\n?\n\xb3\xa1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeCodePage(QString::fromUtf8(c.utf8), c.codePage), c.bytes) << c.codePage << " " << c.utf8;
}

TEST(CodePage, InvalidBytesDecodeToQuestionMarksAndTheRestStays)
{
    // \x82 opens a two-byte character in 932, so at the end of the input it is an incomplete one
    // and gives one question mark.
    const GoldenCase cases[] = {
        {932, "A?B", "A\xff" "B"},
        {932, "AB?", "AB\x82"},
        {1252, "a?b", "a\x81" "b"},
        {949, "?x", "\xff" "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeCodePage(c.bytes, c.codePage), QString::fromUtf8(c.utf8)) << c.codePage << " " << c.utf8;
}

// Text of ASCII bytes alone is decoded without a converter; each code page
// must give the same for them as its converter does within other text.
TEST(CodePage, AsciiBytesDecodeAloneAsWithinTextOfTheCodePage)
{
    // All 128 ASCII values, NUL included, so a conversion that stopped at a zero byte would fail
    // the size check below.
    QByteArray ascii;
    for (int byte = 0; byte < 0x80; ++byte)
        ascii += char(byte);
    const GoldenCase others[] = {
        {932, "日", "\x93\xfa"}, {936, "中", "\xd6\xd0"}, {949, "한", "\xc7\xd1"}, {1252, "€", "\x80"},
    };
    for (const auto& c : others) {
        const QString alone = DecodeCodePage(ascii, c.codePage);
        EXPECT_EQ(alone.size(), ascii.size()) << c.codePage;
        // The added non-ASCII character forces the converter to run; putting it last and then
        // first shows that its place does not change how the ASCII bytes come out.
        EXPECT_EQ(DecodeCodePage(ascii + c.bytes, c.codePage), alone + QString::fromUtf8(c.utf8)) << c.codePage;
        EXPECT_EQ(DecodeCodePage(c.bytes + ascii, c.codePage), QString::fromUtf8(c.utf8) + alone) << c.codePage;
    }
}

TEST(CodePage, UnknownCodePageGivesEmptyResults)
{
    EXPECT_TRUE(EncodeCodePage("abc", 12345).isEmpty());
    EXPECT_TRUE(DecodeCodePage("abc", 12345).isEmpty());
}

TEST(CodePage, LanguageIndexPicksTheCodePage)
{
    // An index outside 0 to 3, negative ones included, falls back to 932.
    const struct { int language; int codePage; } cases[] = {
        {0, 932}, {1, 1252}, {2, 936}, {3, 949}, {-1, 932}, {4, 932}, {100, 932},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodePageForLanguage(c.language), c.codePage) << c.language;
}

TEST(CodePage, LongTextConvertsWhole)
{
    const QString text = QString::fromUtf8("電力量計").repeated(5000);
    const QByteArray bytes = EncodeCodePage(text, 932);
    // Four characters times 5000 are 20000, at two bytes each 40000 bytes.
    EXPECT_EQ(bytes.size(), 40000);
    EXPECT_EQ(DecodeCodePage(bytes, 932), text);
}

TEST(CodePage, ConvertersKeptPerThreadGiveTheSameBytesOnEveryThreadAndAfterAFault)
{
    // A text cut inside a character leaves nothing behind for the next one.
    EXPECT_EQ(DecodeCodePage("AB\x82", 932), QStringLiteral("AB?"));
    // Returns a bool instead of using expectations, so that the threads below can run it and only
    // count their failures.
    const auto allGolden = [] {
        for (const auto& c : kGolden) {
            if (EncodeCodePage(QString::fromUtf8(c.utf8), c.codePage) != c.bytes
                || DecodeCodePage(c.bytes, c.codePage) != QString::fromUtf8(c.utf8))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(allGolden());
    constexpr int kThreads = 4;
    constexpr int kRounds = 50;
    std::vector<std::thread> threads;
    // Atomic because all four threads may increment it at once; it is compared only after every
    // thread has been joined.
    std::atomic<int> wrong{0};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round)
                if (!allGolden())
                    ++wrong;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
