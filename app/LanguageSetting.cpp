/*
 * Reads, stores and applies the choice of user-interface language. The setting comes from the
 * registry or, failing that, from the locale's language name; ChooseLanguageResources then goes
 * round the languages, asking IsLanguageListed and LoadLanguageDll about each. Languages are
 * passed as indexes into kLanguages, with kNoLanguage for none, and a library is loaded through a
 * function that the caller can replace.
 */
#include "app/LanguageSetting.h"

#include "platform/CRegistry.h"
#include "platform/CResources.h"

#include <QLocale>

namespace {

// The cursor of EnumLanguages packs the number of the next value (low half)
// and LangMax (high half).
constexpr int kCursorShift = 16;
constexpr int kCursorMask = 0xFFFF;
// Serves both as the start value and as the end mark of the cursor.
constexpr int kEndOfList = -1;
// Four misses in a row end the walk through the languages.
constexpr int kLanguageTries = kLanguageCount;

bool IsLanguage(int language)
{
    return language >= 0 && language < kLanguageCount;
}

} // namespace

QString UserLocaleLanguageName()
{
    return QLocale::languageToString(QLocale::system().language());
}

int LanguageIndexOfName(const QString& name)
{
    for (int i = 0; i < kLanguageCount; ++i) {
        if (name.compare(QLatin1String(kLanguages[i].registryName), Qt::CaseInsensitive) == 0)
            return i;
    }
    return kNoLanguage;
}

bool PrepareRegistryKey(const CRegistry& registry, const QString& localeLanguageName)
{
    // An existing key is left alone, so a language chosen earlier is kept.
    if (registry.KeyExists())
        return true;
    if (!registry.CreateKey())
        return false;
    registry.WriteString(QLatin1String(kLanguageValue), localeLanguageName);
    registry.WriteDword(QLatin1String(kLanguageMaxValue), kDefaultLanguageMax);
    return true;
}

int LoadLanguageSetting(const CRegistry& registry, const QString& localeLanguageName)
{
    const QString name = registry.ReadString(QLatin1String(kLanguageValue)).value_or(QString());
    // A name that is present but unknown gives kNoLanguage; the locale is asked only when there is
    // no name.
    if (!name.isEmpty())
        return LanguageIndexOfName(name);
    // A later match wins: "Chinese (Korean script)" would count as Korean.
    int language = kNoLanguage;
    for (int i = 0; i < kLanguageCount; ++i) {
        // Searches within the name, because a locale's language name may hold more than the bare
        // word.
        if (localeLanguageName.contains(QLatin1String(kLanguages[i].registryName), Qt::CaseInsensitive))
            language = i;
    }
    return language;
}

bool SaveLanguageSetting(const CRegistry& registry, int language)
{
    // kNoLanguage is out of range too, so it is stored as Japanese.
    const int index = IsLanguage(language) ? language : kJapanese;
    return registry.WriteString(QLatin1String(kLanguageValue), QLatin1String(kLanguages[index].registryName));
}

// With LangMax 4 the cursor starts as 0x40000. The first call reads Lang1 and leaves 0x40001; the
// fourth reads Lang4 and sets the cursor back to -1.
int EnumLanguages(const CRegistry& registry, int& cursor)
{
    if (cursor == kEndOfList) {
        const auto max = registry.ReadDword(QLatin1String(kLanguageMaxValue));
        if (!max || *max == 0)
            return kNoLanguage;
        // The limit of 64 also keeps the shifted value positive, so a packed cursor can never
        // equal the end mark.
        cursor = static_cast<int>(std::min<quint32>(*max, kLanguageMaxLimit)) << kCursorShift;
    }
    const int number = (cursor & kCursorMask) + 1;
    const int max = cursor >> kCursorShift;
    // Moved on before the value is read, so a gap in the list does not stop the walk.
    cursor = number >= max ? kEndOfList : (max << kCursorShift) | number;
    const auto value = registry.ReadString(QString(QLatin1String(kListedLanguageValue)).arg(number));
    return value ? LanguageIndexOfName(*value) : kNoLanguage;
}

bool IsLanguageListed(const CRegistry& registry, int language)
{
    int cursor = kEndOfList;
    // The test comes last because the cursor starts out equal to its end mark.
    do {
        if (EnumLanguages(registry, cursor) == language)
            return true;
    } while (cursor != kEndOfList);
    return false;
}

LanguageLibraryLoader DefaultLanguageLibraryLoader()
{
    return [](const QString& fileName) { return CResources::LoadLanguageLibrary(fileName); };
}

QString LanguageLibraryName(int language)
{
    return IsLanguage(language) ? QLatin1String(CResources::kLanguageLibraries[language]) : QString();
}

LanguageChoice ChooseLanguageResources(const CRegistry& registry, int language, const LanguageLibraryLoader& load)
{
    int index = IsLanguage(language) ? language : kEnglish;
    for (int tries = 0; tries < kLanguageTries; ++tries) {
        // Being listed is checked first, so the library of an unlisted language is not loaded.
        // Japanese must be listed as well to be taken here.
        if (IsLanguageListed(registry, index) && LoadLanguageDll(index, load))
            return {index, LanguageLibraryName(index)};
        // Starting from Chinese (2), the order is 2, 3, 0, 1.
        index = (index + 1) % kLanguageCount;
    }
    // This fallback ignores the list, so start-up ends with some resources whatever the registry
    // says.
    const QString fallback = QLatin1String(CResources::kJapaneseLibrary);
    if (load(fallback))
        return {kJapanese, fallback};
    CResources::UseBuiltIn();
    return {kJapanese, QString()};
}

bool LoadLanguageDll(int language, const LanguageLibraryLoader& load)
{
    // Japanese needs no library, so the loader is not called and this cannot fail; an index out of
    // range is treated the same way.
    if (!IsLanguage(language) || language == kJapanese) {
        CResources::UseBuiltIn();
        return true;
    }
    return load(LanguageLibraryName(language));
}
