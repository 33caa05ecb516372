/*
 * Checks how stored settings, the locale's name and the libraries that load together decide the
 * program's language, numbered 0 Japanese, 1 English, 2 Chinese and 3 Korean. Tests set up their
 * own ScopedUserFolders first, then write user or installation values into it or through a
 * CRegistry, and read the outcome back. The central path runs from PrepareRegistryKey through
 * LoadLanguageSetting, which yields a wanted index or -1, to ChooseLanguageResources, which may
 * settle on another language. A fake loader stands in for the real libraries except where the
 * texts themselves are compared.
 */
#include "ScopedUserFolders.h"

#include "app/InstallationConfig.h"
#include "app/LanguageSetting.h"
#include "platform/CRegistry.h"
#include "platform/CResources.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

#include <optional>

namespace {

constexpr auto kEng = "libOrdovaResEng.so";
constexpr auto kChn = "libOrdovaResChn.so";
constexpr auto kKor = "libOrdovaResKor.so";
constexpr auto kJpn = "libOrdovaResJpn.so";
// Here LangN happens to be index plus one, but the index comes from the name: a row below with
// Lang1=Korean still gives 3.
constexpr auto kAllListed = "[General]\nLangMax=4\nLang1=Japanese\nLang2=English\nLang3=Chinese\nLang4=Korean\n";

// A loader that finds only the libraries it was given, and notes the last
// one it loaded.
struct FakeLibraries
{
    QSet<QString> present;
    QString loaded;

    LanguageLibraryLoader Loader()
    {
        // The lambda keeps a pointer to this object, so the object must outlive the loader and
        // must not be moved meanwhile. A refused name leaves loaded as it was.
        return [this](const QString& name) {
            if (!present.contains(name))
                return false;
            loaded = name;
            return true;
        };
    }
};

struct ChoiceCase
{
    const char* what;
    const char* userFile;      // nullptr: no key yet
    const char* systemFile;    // nullptr: no installation values
    const char* localeName;
    QStringList present;
    int language;              // chosen
    const char* library;       // loaded; "" for the built-in resources
};

// The search starts at the wanted language, goes up by one and wraps from 3 to 0, passing over
// languages that are not listed or whose library fails. Korean wanted but missing, with only
// Korean and English listed: 3 fails, 0 is not listed, 1 loads. Japanese needs no library, so
// reaching it when listed ends the search with the built-in resources. With nothing listed the
// result is Japanese, even if the English library is present and wanted.
const ChoiceCase kChoiceCases[] = {
    {"first start, nothing listed: the Japanese library", nullptr, nullptr, "Japanese",
     {kEng, kChn, kKor, kJpn}, 0, kJpn},
    {"first start, nothing listed, no library at all: built in", nullptr, nullptr, "Japanese", {}, 0, ""},
    {"first start on a German system, all listed: English", nullptr, kAllListed, "German", {kEng, kChn, kKor}, 1, kEng},
    {"name compared without case", "[General]\nLanguage=english\n", "[General]\nLangMax=1\nLang1=English\n", "Japanese",
     {kEng}, 1, kEng},
    {"unknown name counts as English; English missing: Chinese", "[General]\nLanguage=Klingon\n", kAllListed,
     "Japanese", {kChn, kKor}, 2, kChn},
    {"Korean library missing: wraps to Japanese, built in", "[General]\nLanguage=Korean\n", kAllListed, "Japanese",
     {kEng, kChn, kJpn}, 0, ""},
    {"Korean missing, Japanese not listed: on to English", "[General]\nLanguage=Korean\n",
     "[General]\nLangMax=2\nLang1=KOREAN\nLang2=English\n", "Japanese", {kEng}, 1, kEng},
    {"listed values beyond LangMax do not count", "[General]\nLanguage=Chinese\n",
     "[General]\nLangMax=1\nLang1=Korean\nLang2=Chinese\n", "Japanese", {kChn, kKor}, 3, kKor},
    {"empty Language: the locale decides", "[General]\nLanguage=\n", kAllListed, "Chinese", {kChn}, 2, kChn},
    {"user values over the installation's", "[General]\nLanguage=Korean\nLangMax=1\nLang1=Korean\n", kAllListed,
     "Japanese", {kKor}, 3, kKor},
    {"LangMax that is no number lists nothing", "[General]\nLanguage=English\n",
     "[General]\nLangMax=four\nLang1=English\n", "Japanese", {kEng, kJpn}, 0, kJpn},
    {"huge LangMax still ends", "[General]\nLanguage=English\n",
     "[General]\nLangMax=4294967295\nLang9=English\n", "Japanese", {kEng}, 1, kEng},
    {"garbled user file", "\x01\xff[[[General\nLanguage=\xfe\n=\n", kAllListed, "Korean", {kKor}, 3, kKor},
};

} // namespace

TEST(LanguageChoice, RegistryStatesAndPresentLibrariesGiveTheLanguageThatLoaded)
{
    for (const ChoiceCase& c : kChoiceCases) {
        SCOPED_TRACE(c.what);
        // Made anew for each row, so the files of one row do not decide the next.
        const ScopedUserFolders folders;
        if (c.userFile)
            folders.WriteUserRegistry(c.userFile);
        if (c.systemFile)
            folders.WriteSystemRegistry(c.systemFile);
        const CRegistry registry;
        // Matters for rows without a user file: it stores the locale's name as Language, even one
        // such as German that matches no language, which then counts as English.
        ASSERT_TRUE(PrepareRegistryKey(registry, QString::fromLatin1(c.localeName)));
        FakeLibraries libraries;
        libraries.present = QSet<QString>(c.present.begin(), c.present.end());

        const int wanted = LoadLanguageSetting(registry, QString::fromLatin1(c.localeName));
        const LanguageChoice choice = ChooseLanguageResources(registry, wanted, libraries.Loader());

        EXPECT_EQ(choice.language, c.language);
        EXPECT_EQ(choice.library, QString::fromLatin1(c.library));
        // Where the built-in resources are expected no load succeeded, so there is no loaded name
        // to compare.
        if (*c.library) {
            EXPECT_EQ(libraries.loaded, QString::fromLatin1(c.library));
        }
    }
    CResources::UseBuiltIn();
}

TEST(LanguageChoice, FirstStartCreatesTheKeyWithTheLocaleLanguageAndLangMax)
{
    const ScopedUserFolders folders;
    const CRegistry registry;
    ASSERT_FALSE(registry.KeyExists());
    ASSERT_TRUE(PrepareRegistryKey(registry, QStringLiteral("German")));
    EXPECT_EQ(registry.ReadString(kLanguageValue), QStringLiteral("German"));
    // LangMax is written without any LangN, so nothing counts as listed until the installation's
    // values supply the names.
    EXPECT_EQ(registry.ReadDword(kLanguageMaxValue), 4u);
    EXPECT_FALSE(registry.ReadString(QStringLiteral("Lang1")));

    // An existing key is left as it is.
    registry.WriteString(kLanguageValue, QStringLiteral("Korean"));
    ASSERT_TRUE(PrepareRegistryKey(registry, QStringLiteral("German")));
    EXPECT_EQ(registry.ReadString(kLanguageValue), QStringLiteral("Korean"));
}

// The locale is searched for each language's name, and the highest index found wins, not the order
// of the words: "Korean English" gives 3, not 1. A stored name that is unknown gives -1 and does
// not fall back to the locale, so "German" stored under a Japanese locale is -1, not 0.
TEST(LanguageChoice, LocaleNameDecidesOnlyWhenLanguageIsEmptyAndTheLastMatchWins)
{
    struct Case { const char* stored; const char* locale; int expected; };
    const Case cases[] = {
        {nullptr, "Japanese", 0}, {nullptr, "German", -1}, {nullptr, "Korean English", 3},
        {"", "Chinese", 2}, {"japanese", "Korean", 0}, {"German", "Japanese", -1},
    };
    for (const Case& c : cases) {
        const ScopedUserFolders folders;
        // No file and an empty Language are separate cases, and both leave the decision to the
        // locale.
        if (c.stored)
            folders.WriteUserRegistry(QByteArray("[General]\nLanguage=") + c.stored + "\n");
        EXPECT_EQ(LoadLanguageSetting(CRegistry(), QString::fromLatin1(c.locale)), c.expected)
            << (c.stored ? c.stored : "(none)") << " / " << c.locale;
    }
}

TEST(LanguageChoice, EnumerationWalksLang1ToLangMaxAndEndsWithMinusOne)
{
    const ScopedUserFolders folders;
    folders.WriteSystemRegistry("[General]\nLangMax=3\nLang1=korean\nLang2=Esperanto\nLang3=English\n");
    const CRegistry registry;
    int cursor = -1;
    EXPECT_EQ(EnumLanguages(registry, cursor), 3);
    // A result of -1 also stands for an unknown name, as Esperanto gives next, so a caller must
    // tell the end by the cursor returning to -1, not by the result.
    EXPECT_NE(cursor, -1);
    EXPECT_EQ(EnumLanguages(registry, cursor), -1);
    EXPECT_EQ(EnumLanguages(registry, cursor), 1);
    EXPECT_EQ(cursor, -1);

    // Without LangMax the walk ends at once, although Lang1 is there.
    folders.WriteSystemRegistry("[General]\nLang1=English\n");
    cursor = -1;
    EXPECT_EQ(EnumLanguages(CRegistry(), cursor), -1);
    EXPECT_EQ(cursor, -1);
}

TEST(LanguageChoice, SavingWritesTheNameAndNeedsTheKey)
{
    const ScopedUserFolders folders;
    const CRegistry registry;
    // Saving does not create the key itself; CreateKey has to come first.
    EXPECT_FALSE(SaveLanguageSetting(registry, 1));
    ASSERT_TRUE(registry.CreateKey());
    // Indexes outside 0 to 3, here 7 and -1, are saved as Japanese.
    const std::pair<int, const char*> cases[] = {{0, "Japanese"}, {2, "Chinese"}, {3, "Korean"}, {7, "Japanese"}, {-1, "Japanese"}};
    for (const auto& [language, name] : cases) {
        EXPECT_TRUE(SaveLanguageSetting(registry, language));
        EXPECT_EQ(registry.ReadString(kLanguageValue), QString::fromLatin1(name));
    }
}

TEST(LanguageChoice, RealLibraryMakesItsTextsCurrent)
{
    const ScopedUserFolders folders;
    folders.WriteSystemRegistry(kAllListed);
    const CRegistry registry;
    const LanguageChoice choice = ChooseLanguageResources(registry, kEnglish);
    EXPECT_EQ(choice.language, kEnglish);
    EXPECT_EQ(LoadResString(3715), QStringLiteral("Ordova is already running."));
    EXPECT_TRUE(LoadLanguageDll(kJapanese));
    EXPECT_EQ(LoadResString(3715), QStringLiteral("既に起動しています。"));
    // A load that fails must leave the current texts in place, so the Japanese ones set just
    // before are still read afterwards.
    EXPECT_FALSE(LoadLanguageDll(3, [](const QString&) { return false; }));
    EXPECT_EQ(LoadResString(3715), QStringLiteral("既に起動しています。"));
}

TEST(LanguageChoice, InstallationValuesBesideTheProgramAreFoundWithoutTheRunScript)
{
    const ScopedUserFolders folders;
    const QTemporaryDir prefix;
    // Only a path: the installation is recognised by the xdg folder next to it, which holds the
    // values.
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QString installed = prefix.filePath(QStringLiteral("xdg"));
    ScopedUserFolders::Write(installed + QStringLiteral("/Halvorn Control/Ordova.conf"), kAllListed);

    struct Case { const char* what; std::optional<QString> dirs; QString expected; };
    const Case cases[] = {
        {"unset: after the default", std::nullopt, "/etc/xdg:" + installed},
        {"after what is listed", folders.SystemFolder(), folders.SystemFolder() + ':' + installed},
        {"already listed", installed + "/", installed + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The variable belongs to the whole process, so each case sets or clears it before the
        // call, and the registry is constructed after the call to see the extended list.
        if (c.dirs)
            qputenv("XDG_CONFIG_DIRS", c.dirs->toUtf8());
        else
            qunsetenv("XDG_CONFIG_DIRS");
        EXPECT_EQ(AddInstallationConfigFolder(bin), c.expected);
        EXPECT_EQ(qEnvironmentVariable("XDG_CONFIG_DIRS"), c.expected);
        EXPECT_TRUE(IsLanguageListed(CRegistry(), kEnglish));
    }

    // A program without an installation beside it changes nothing.
    qputenv("XDG_CONFIG_DIRS", folders.SystemFolder().toUtf8());
    EXPECT_EQ(AddInstallationConfigFolder(folders.ConfigHome()), folders.SystemFolder());
    EXPECT_FALSE(IsLanguageListed(CRegistry(), kEnglish));
}
