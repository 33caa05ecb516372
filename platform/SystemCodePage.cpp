// SystemCodePage of CodePage.h, in a file of its own since it asks the
// locale and the current resources, which the conversions never need.

#include "platform/CResources.h"
#include "platform/CodePage.h"

#include <QLocale>

#include <array>

namespace {

// The languages of the resource sets by language index (0 Japanese,
// 1 English, 2 Chinese, 3 Korean), as a set names its own.
constexpr std::array kResourceLanguages{"ja", "en", "zh", "ko"};

// A locale without a language: files written on a fresh machine or by a
// service would otherwise all be Western, whatever language the user reads.
bool NamesNoLanguage(QLocale::Language language)
{
    return language == QLocale::C || language == QLocale::AnyLanguage;
}

int CodePageOfLocaleLanguage(QLocale::Language language)
{
    switch (language) {
    case QLocale::Japanese: return kCodePageJapanese;
    case QLocale::Chinese: return kCodePageChinese;
    case QLocale::Korean: return kCodePageKorean;
    default: return kCodePageWestern;
    }
}

int CodePageOfCurrentResources()
{
    const QString language = CResources::Current()->Language();
    for (std::size_t index = 0; index < kResourceLanguages.size(); ++index)
        if (language == QLatin1String(kResourceLanguages[index]))
            return CodePageForLanguage(static_cast<int>(index));
    return CodePageForLanguage(0);
}

} // namespace

int SystemCodePage()
{
    const QLocale::Language language = QLocale::system().language();
    return NamesNoLanguage(language) ? CodePageOfCurrentResources() : CodePageOfLocaleLanguage(language);
}
