#pragma once

#include <QString>
#include <array>
#include <functional>

class CRegistry;

// The four user-interface languages, by index: the name the registry keeps
// (compared without regard to case) and the command of the language menu.
struct LanguageInfo
{
    const char* registryName;
    int commandId;
};

inline constexpr int kLanguageCount = 4;
inline constexpr int kNoLanguage = -1;
inline constexpr int kJapanese = 0;
inline constexpr int kEnglish = 1;
inline constexpr std::array<LanguageInfo, kLanguageCount> kLanguages{{
    {"Japanese", 32833},
    {"English", 32834},
    {"Chinese", 32835},
    {"Korean", 32836},
}};
inline constexpr int kFirstLanguageCommand = 32833;
inline constexpr int kLastLanguageCommand = kFirstLanguageCommand + kLanguageCount - 1;

// Registry values of the language choice.
inline constexpr auto kLanguageValue = "Language";
inline constexpr auto kLanguageMaxValue = "LangMax";
inline constexpr auto kListedLanguageValue = "Lang%1";
// What a first start writes into LangMax.
inline constexpr unsigned kDefaultLanguageMax = 4;
// A damaged LangMax could otherwise make every start read thousands of
// values that nobody wrote.
inline constexpr unsigned kLanguageMaxLimit = 64;

// The English name of the user's language, as the locale gives it
// ("Japanese", "German", ...).
QString UserLocaleLanguageName();

// Index of a language name (without regard to case); kNoLanguage for any
// other name.
int LanguageIndexOfName(const QString& name);

// The first start: when the key is missing, creates it with Language (the
// user's language name) and LangMax. Returns whether the key exists.
bool PrepareRegistryKey(const CRegistry& registry, const QString& localeLanguageName);

// The language that the registry names, or, when Language is missing or
// empty, the one the user's locale names; kNoLanguage when neither names one
// of the four.
int LoadLanguageSetting(const CRegistry& registry, const QString& localeLanguageName);

// Writes Language with the name of the index (an index outside 0..3 is
// written as Japanese); false when the key is missing or not writable.
bool SaveLanguageSetting(const CRegistry& registry, int language);

// Walks the listed languages Lang1..Lang<LangMax>: cursor is -1 before the
// first call and -1 again after the last value. Returns the index the value
// names, kNoLanguage for a missing value or another name (and when LangMax is
// missing, which ends the walk at once).
int EnumLanguages(const CRegistry& registry, int& cursor);
bool IsLanguageListed(const CRegistry& registry, int language);

// Loads a language library by its file name and makes its resources
// current; false, changing nothing, when it does not load.
using LanguageLibraryLoader = std::function<bool(const QString& fileName)>;
LanguageLibraryLoader DefaultLanguageLibraryLoader();

// The resource library of a language: empty for Japanese (built in).
QString LanguageLibraryName(int language);

struct LanguageChoice
{
    int language = kJapanese;  // the language whose resources are current
    QString library;           // the library that was loaded; empty: the built-in resources
};

// Start-up's choice: from `language` (anything outside 0..3 counts as
// English) on, in the order Japanese, English, Chinese, Korean and round, the
// first language that is listed and whose resources load. After four misses
// the Japanese library, and when even that fails the built-in resources.
LanguageChoice ChooseLanguageResources(const CRegistry& registry, int language,
                                       const LanguageLibraryLoader& load = DefaultLanguageLibraryLoader());

// Makes the resources of a language current (Japanese: the built-in ones);
// false, changing nothing, when its library does not load.
bool LoadLanguageDll(int language, const LanguageLibraryLoader& load = DefaultLanguageLibraryLoader());
