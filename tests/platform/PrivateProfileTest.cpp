/*
 * Checks the reading and writing of INI files by CPrivateProfile and by the one-shot functions
 * that take a path with each call. Reads are compared with a table of profile rules, and writes
 * are compared byte for byte with the file on disk, because all text outside the changed line must
 * survive. A profile object collects its writes in memory until Save. Files that are too large,
 * cannot be read or are not text give defaults and are refused for writing. The list of refused
 * files is shared by the whole process, so tests must pick out their own paths.
 */
#include "platform/CPrivateProfile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Bytes with "\n" line endings, or the same with "\r\n".
QByteArray withEol(QByteArray text, bool crlf)
{
    // text is a copy, so the in-place replace leaves the shared fixtures unchanged.
    return crlf ? text.replace("\n", "\r\n") : text;
}

// A read stops at the first section that matches: EXTRA stands only under the second [network] and
// is therefore not found. Words after the closing bracket of a header are ignored.
const QByteArray kReadFixture =
    "LOOSE=1\n"
    "; Terminal settings\n"
    "[NETWORK]\n"
    "TYPE=1\n"
    "  Timeout  =  5  \n"
    "RETRY=55zz\n"
    "PORTNAME=\"COM 3\"\n"
    "SINGLE='x'\n"
    "HALF=\"unbalanced\n"
    "EMPTY=\n"
    "QEMPTY=\"\"\n"
    "NUM=abc\n"
    "NEG=-12\n"
    "PLUS= +7\n"
    "BIG=99999999999\n"
    ";HIDDEN=1\n"
    "  ; HIDDEN2=2\n"
    "NOEQUALS\n"
    "[network]\n"
    "TYPE=2\n"
    "EXTRA=9\n"
    "[ Other ] trailing words\n"
    "TYPE=3\n"
    "TYPE=4\n"
    "COMMENT1=abcdefghij\n"
    "[Broken\n"
    "INBROKEN=1\n";

// Each case is read both ways, so text and number show how one stored value looks to either call.
struct ReadCase
{
    const char* section;
    const char* key;
    const char* text; // as a string read with a 50-character buffer and default "def"
    int number;       // as an integer read with default 7
};

} // namespace

TEST(PrivateProfile, ReadsFollowTheProfileRules)
{
    // An empty value gives the integer default 7, but a value that does not start with a number
    // gives 0, as for NUM. Integers too large are clamped, as for BIG. Quotes are removed only as
    // a matching pair, so HALF keeps its one.
    const ReadCase cases[] = {
        {"NETWORK", "TYPE", "1", 1},
        {"network", "type", "1", 1},       // names ignore case; the first section wins
        {" NETWORK ", " Timeout", "5", 5}, // blanks around names and values go
        {"NETWORK", "RETRY", "55zz", 55},
        {"NETWORK", "PORTNAME", "COM 3", 0},
        {"NETWORK", "SINGLE", "x", 0},
        {"NETWORK", "HALF", "\"unbalanced", 0},
        {"NETWORK", "EMPTY", "", 7},
        {"NETWORK", "QEMPTY", "", 7},
        {"NETWORK", "NUM", "abc", 0},
        {"NETWORK", "NEG", "-12", -12},
        {"NETWORK", "PLUS", "+7", 7},
        {"NETWORK", "BIG", "99999999999", 2147483647},
        {"NETWORK", "HIDDEN", "def", 7},   // comment lines never match
        {"NETWORK", ";HIDDEN", "def", 7},
        {"NETWORK", "HIDDEN2", "def", 7},
        {"NETWORK", "NOEQUALS", "def", 7},
        {"NETWORK", "EXTRA", "def", 7},    // only in the repeated section
        {"NETWORK", "LOOSE", "def", 7},    // before any section
        {"Other", "TYPE", "3", 3},         // the first of a repeated key
        {"Broken", "INBROKEN", "def", 7},  // a header without "]"
        {"Missing", "TYPE", "def", 7},
        {"NETWORK", "MISSING", "def", 7},
    };
    TempFolder dir;
    for (bool crlf : {false, true}) {
        const QString path = dir.write("Terminal.ini", withEol(kReadFixture, crlf));
        const CPrivateProfile profile(path, kCodePageJapanese);
        for (const auto& c : cases) {
            EXPECT_EQ(profile.GetString(c.section, c.key, "def", 50), QString(c.text))
                << c.section << "/" << c.key << " crlf " << crlf;
            EXPECT_EQ(profile.GetInt(c.section, c.key, 7), c.number) << c.section << "/" << c.key;
        }
    }
}

TEST(PrivateProfile, StringReadsAndDefaultsAreCutToTheBuffer)
{
    TempFolder dir;
    const QString path = dir.write("a.ini", "[S]\nK=abcdefghij\n");
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    // The buffer size counts a terminating zero, so 5 leaves four characters, and sizes of 1 or
    // less leave none. Units are UTF-16: a size of 4 has room for three, which is one emoji and a
    // half, and the half is dropped.
    const struct { const char* key; int buffer; QString fallback; QString text; } cases[] = {
        {"K", 5, "", "abcd"}, {"K", 11, "", "abcdefghij"}, {"K", 1, "", ""}, {"K", 0, "", ""}, {"K", -3, "", ""},
        {"NONE", 4, "default", "def"},
        // A cut never leaves half of a character outside the basic plane.
        {"NONE", 3, emoji + emoji, emoji},
        {"NONE", 4, emoji + emoji, emoji},
    };
    const CPrivateProfile profile(path);
    for (const auto& c : cases)
        EXPECT_EQ(profile.GetString("S", c.key, c.fallback, c.buffer), c.text) << c.key << " " << c.buffer;
}

TEST(PrivateProfile, OneShotCallsReadTheFileAndGiveDefaultsWhenItIsMissing)
{
    TempFolder dir;
    const QString path = dir.write("CommSetting.ini", "[RS232C]\r\nBAUDRATE=9600\r\nPARITY=e\r\n");
    EXPECT_EQ(GetPrivateProfileInt("RS232C", "BAUDRATE", 19200, path), 9600);
    // Section and key ignore case here as well.
    EXPECT_EQ(GetPrivateProfileString("rs232c", "parity", "o", 50, path), "e");
    EXPECT_EQ(GetPrivateProfileInt("RS232C", "LENGTH", 8, path), 8);
    EXPECT_EQ(GetPrivateProfileInt("RS232C", "BAUDRATE", 19200, dir.file("none.ini")), 19200);
    EXPECT_EQ(GetPrivateProfileString("RS232C", "PARITY", "o", 50, dir.file("none.ini")), "o");
}

namespace {

// Every write case starts from this file; Japanese comment bytes (CP932) and
// a line of stray bytes must come through any write untouched.
const QByteArray kWriteFixture =
    "; settings \x93\xfa\x96\x7b\n"
    "[A]\n"
    "Key = old\n"
    "Unknown=keep me\n"
    "\n"
    "; trailing comment of A\n"
    "[Empty]\n"
    "\xff\xfe junk\n"
    "[B]\n"
    "X=1\n"
    "[a]\n"
    "Dup=2\n";

// Both byte strings are written with "\n" and get the line ending of the file under test before
// they are compared.
struct WriteCase
{
    const char* section;
    const char* key;
    QString value;
    QByteArray before; // the first occurrence of this in the fixture ...
    QByteArray after;  // ... becomes this, and nothing else changes
};

} // namespace

TEST(PrivateProfile, WritesChangeOnlyTheirOwnLine)
{
    // A changed line keeps the key's spelling and the blanks around the equals sign. A new key
    // goes after the last key line of its section, before the blank line and comment that close
    // it, or right under the header if there is no key. Dup is added to [A] even though the
    // repeated [a] holds one, since only the first section counts. Line breaks in a value become
    // blanks, and a NUL ends it.
    const WriteCase cases[] = {
        {"A", "Key", "new", "Key = old\n", "Key = new\n"},
        {"a", "KEY", "new", "Key = old\n", "Key = new\n"},
        {"A", "Key", "", "Key = old\n", "Key = \n"},
        {"A", "Added", "5", "Unknown=keep me\n", "Unknown=keep me\nAdded=5\n"},
        {"Empty", "K", "v", "[Empty]\n", "[Empty]\nK=v\n"},
        {"New", "K", "v", "Dup=2\n", "Dup=2\n[New]\nK=v\n"},
        {"A", "Dup", "3", "Unknown=keep me\n", "Unknown=keep me\nDup=3\n"},
        {"A", "Key", "two\nlines\r", "Key = old\n", "Key = two lines \n"},
        {"A", "Key", QString("cut") + QChar(0) + "here", "Key = old\n", "Key = cut\n"},
        {"B", "X", QString::fromUtf8("日本"), "X=1\n", "X=\x93\xfa\x96\x7b\n"},
        {"B", "X", QString::fromUtf8("한"), "X=1\n", "X=?\n"},
    };
    TempFolder dir;
    for (bool crlf : {false, true}) {
        for (const auto& c : cases) {
            // Written afresh for each case, so no case sees the change of the one before.
            const QString path = dir.write("Terminal.ini", withEol(kWriteFixture, crlf));
            ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, path, kCodePageJapanese));
            QByteArray expected = withEol(kWriteFixture, crlf);
            // Replaces by position, because replacing by value would change every occurrence and
            // not just the first.
            expected.replace(expected.indexOf(withEol(c.before, crlf)), withEol(c.before, crlf).size(),
                             withEol(c.after, crlf));
            EXPECT_EQ(TempFolder::read(path), expected) << c.section << "/" << c.key << " crlf " << crlf;
        }
    }
}

TEST(PrivateProfile, WrittenValuesReadBackThroughTheCodePage)
{
    TempFolder dir;
    const QString path = dir.file("Terminal.ini");
    const QString comment = QString::fromUtf8("第1工場 受電");
    // The same file is reused, so each round overwrites a value stored in another code page.
    for (int codePage : {kCodePageJapanese, kCodePageChinese, kCodePageKorean}) {
        ASSERT_TRUE(WritePrivateProfileString("TERMINAL", "COMMENT1", comment, path, codePage));
        EXPECT_EQ(GetPrivateProfileString("TERMINAL", "COMMENT1", "", 50, path, codePage), comment) << codePage;
    }
    ASSERT_TRUE(WritePrivateProfileString("TERMINAL", "COMMENT1", comment, path, kCodePageWestern));
    // The digit and the blank survive, and each of the five Japanese characters becomes one
    // question mark.
    EXPECT_EQ(GetPrivateProfileString("TERMINAL", "COMMENT1", "", 50, path, kCodePageWestern), "?1?? ??");
}

TEST(PrivateProfile, LastLineWithoutLineEndGetsOneBeforeWhatFollows)
{
    TempFolder dir;
    // The added line end follows those already in the file; a file with none gets "\r\n".
    const struct { QByteArray file; const char* section; QByteArray expected; } cases[] = {
        {"[S]\r\nA=1", "S", "[S]\r\nA=1\r\nB=2\r\n"},
        {"[S]", "S", "[S]\r\nB=2\r\n"},
        {"[S]\nA=1", "T", "[S]\nA=1\n[T]\nB=2\n"},
        {"; only a comment", "T", "; only a comment\r\n[T]\r\nB=2\r\n"},
    };
    for (const auto& c : cases) {
        const QString path = dir.write("x.ini", c.file);
        ASSERT_TRUE(WritePrivateProfileString(c.section, "B", "2", path));
        EXPECT_EQ(TempFolder::read(path), c.expected) << c.file.constData();
    }
}

TEST(PrivateProfile, MissingFileIsCreatedWithCrLf)
{
    TempFolder dir;
    const QString path = dir.file("Ordova.ini");
    ASSERT_TRUE(WritePrivateProfileString("VIEW", "Monitor", "1", path));
    ASSERT_TRUE(WritePrivateProfileString("VIEW", "Log", "0", path));
    EXPECT_EQ(TempFolder::read(path), "[VIEW]\r\nMonitor=1\r\nLog=0\r\n");
    // Only the file is created, not the folders above it, so the write reports failure.
    EXPECT_FALSE(WritePrivateProfileString("VIEW", "Monitor", "1", dir.file("no/such/folder/Ordova.ini")));
}

TEST(PrivateProfile, BatchedWritesReachTheDiskOnlyWithTheSave)
{
    TempFolder dir;
    // TYPE1 already exists and is changed in place, while the other five keys are appended in the
    // order of the calls.
    const QByteArray original = "; keep\r\n[TERMINAL]\r\nTYPE1=0\r\n";
    const QString path = dir.write("Terminal.ini", original);
    CPrivateProfile profile(path, kCodePageJapanese);
    for (int n = 1; n <= 3; ++n) {
        profile.WriteString("TERMINAL", QString("TYPE%1").arg(n), QString::number(n));
        profile.WriteString("TERMINAL", QString("COMMENT%1").arg(n), QString("c%1").arg(n));
    }
    EXPECT_TRUE(profile.IsModified());
    // Reads from the object already see the pending value while the file below is still the
    // original.
    EXPECT_EQ(profile.GetInt("TERMINAL", "TYPE3", 0), 3);
    EXPECT_EQ(TempFolder::read(path), original);
    ASSERT_TRUE(profile.Save());
    EXPECT_FALSE(profile.IsModified());
    EXPECT_EQ(TempFolder::read(path),
              "; keep\r\n[TERMINAL]\r\nTYPE1=1\r\nCOMMENT1=c1\r\nTYPE2=2\r\nCOMMENT2=c2\r\nTYPE3=3\r\nCOMMENT3=c3\r\n");
    // Saving must leave no helper file next to the settings.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Terminal.ini"});
}

TEST(PrivateProfile, OversizedOrUnreadableFilesGiveDefaultsAndAreNeverWritten)
{
    TempFolder dir;
    // Eight bytes of valid settings come before the filler, which puts the file just over the
    // limit. K=1 is really in there, so reading 5 below shows that nothing was taken from it.
    const QByteArray huge = "[S]\nK=1\n" + QByteArray(CPrivateProfile::kMaxFileBytes, ';');
    const QString hugePath = dir.write("huge.ini", huge);
    // A folder in place of the file exists but cannot be read as one.
    const QString folderPath = dir.file("folder.ini");
    QDir().mkpath(folderPath);
    for (const QString& path : {hugePath, folderPath}) {
        CPrivateProfile profile(path);
        EXPECT_FALSE(profile.IsReadable());
        EXPECT_EQ(profile.GetInt("S", "K", 5), 5);
        EXPECT_FALSE(profile.WriteString("S", "K", "2"));
        EXPECT_FALSE(profile.Save());
        EXPECT_FALSE(WritePrivateProfileString("S", "K", "2", path));
    }
    EXPECT_EQ(TempFolder::read(hugePath), huge);
    // The filter leaves out files refused by other tests. Each path is listed once, although both
    // the object and the one-shot write met it.
    EXPECT_EQ(CPrivateProfile::UnreadableFiles().filter(dir.path()), (QStringList{hugePath, folderPath}));

    // What the program holds of such a file are defaults: once refused, the
    // file is left alone for the run, even when it would read again.
    const QByteArray trimmed = "[S]\nK=1\n";
    dir.write("huge.ini", trimmed);
    CPrivateProfile again(hugePath);
    EXPECT_FALSE(again.IsReadable());
    EXPECT_EQ(again.GetInt("S", "K", 5), 5);
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "2", hugePath));
    EXPECT_EQ(TempFolder::read(hugePath), trimmed);
}

// Random lines of the characters the parser looks for among other ASCII
// text: whatever the parser makes of them, a write keeps every byte.
TEST(PrivateProfile, JumbledTextNeverCrashesAndKeepsItsBytes)
{
    // The fixed seed gives the same text on every run, so a failure can be repeated.
    std::mt19937 random(20240613);
    for (int round = 0; round < 20; ++round) {
        QByteArray junk(4096, '\0');
        for (char& c : junk) {
            // Plenty of the characters the parser looks for.
            static const char kSpecial[] = "[]=;\"'\r\n ";
            const auto r = random();
            // About one byte in four is special: r = 8 picks index 8 / 4 % 9 = 2, the equals sign.
            // The subtraction leaves out the literal's closing zero. The other bytes lie between 1
            // and 127, never NUL, because a NUL would get the file refused.
            c = r % 4 == 0 ? kSpecial[r / 4 % (sizeof kSpecial - 1)] : char(1 + (r >> 8) % 127);
        }
        TempFolder dir;
        const QString path = dir.write("junk.ini", junk);
        CPrivateProfile profile(path, kCodePageJapanese);
        ASSERT_TRUE(profile.IsReadable());
        (void)profile.GetString("S", "K", "", 50);
        ASSERT_TRUE(profile.WriteString("ZZ_NEW_SECTION", "K", "v"));
        ASSERT_TRUE(profile.Save());
        // Compares only the start, since the new section, and a line end if the junk lacks one,
        // follow it.
        EXPECT_TRUE(TempFolder::read(path).startsWith(junk));
        // A new object reads the file again, so the value comes from disk and not from the memory
        // of the first one.
        EXPECT_EQ(CPrivateProfile(path, kCodePageJapanese).GetString("ZZ_NEW_SECTION", "K", "", 50), "v");
    }
}

// A file that is not text is damaged, not settings: it is refused like an
// oversized one. Text of another of the program's languages, or UTF-8 from
// an editor, is still text.
TEST(PrivateProfile, FilesThatAreNotTextAreRefusedAndKeepTheirBytes)
{
    std::mt19937 random(42);
    QByteArray junk(1 << 20, '\0');
    for (char& c : junk)
        c = char(random());
    // With the zero bytes replaced, the file has to be refused for its invalid characters alone.
    QByteArray junkWithoutNul = junk;
    junkWithoutNul.replace('\0', '\x01');
    // Valid settings open most of the cases, so K reads as 1 when the file is accepted and as the
    // default 5 when it is refused.
    const QByteArray section = "[S]\r\nK=1\r\n";
    // The code page passed in does not decide alone: \x81 has no character in 1252, yet the
    // Japanese and UTF-8 texts holding it are accepted under the Western page. A single NUL is
    // enough for refusal.
    const struct {
        const char* what;
        QByteArray bytes;
        int codePage;
        bool text;
    } kCases[] = {
        {"binary junk", junk, kCodePageJapanese, false},
        {"junk without NUL", junkWithoutNul, kCodePageJapanese, false},
        {"junk without NUL, Western", junkWithoutNul, kCodePageWestern, false},
        {"one NUL in a text", section + "C=a" + QByteArray(1, '\0') + "b\r\n", kCodePageWestern, false},
        {"bytes of no code page", section + "C=\x81\xff\x80\x81\r\n", kCodePageKorean, false},
        {"Japanese in its code page", section + "C=\x83\x65\x83\x58\x83\x67\r\n", kCodePageJapanese, true},
        {"Japanese under the Western code page", section + "C=\x83\x81\x81\x5b\r\n", kCodePageWestern, true},
        {"UTF-8 from an editor", section + "C=\xe3\x81\x82\xe3\x83\xbc\r\n", kCodePageWestern, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const QString path = dir.write("Terminal.ini", c.bytes);
        CPrivateProfile profile(path, c.codePage);
        EXPECT_EQ(profile.IsReadable(), c.text);
        // The list holds absolute paths, so the path is made absolute before the lookup.
        EXPECT_EQ(CPrivateProfile::UnreadableFiles().contains(QFileInfo(path).absoluteFilePath()), !c.text);
        if (c.text) {
            EXPECT_EQ(profile.GetInt("S", "K", 5), 1);
            continue;
        }
        EXPECT_EQ(profile.GetInt("S", "K", 5), 5);
        // A refused file turns down all three ways of writing, and its bytes are compared
        // afterwards to show that none of them reached the disk.
        EXPECT_FALSE(profile.WriteString("S", "K", "2"));
        EXPECT_FALSE(profile.Save());
        EXPECT_FALSE(WritePrivateProfileString("S", "K", "2", path, c.codePage));
        EXPECT_EQ(TempFolder::read(path), c.bytes);
    }
}
