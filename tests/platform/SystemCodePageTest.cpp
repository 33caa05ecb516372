/*
 * Checks which code page is taken as the system's: the locale's language decides, and the
 * interface language counts only where the locale names none. Each case starts a helper process
 * under its locale, and the helper prints one marked line with the code page for each interface
 * language. The parent picks that line out of the output and compares it whole.
 */
#include "support/LocaleHelperProcess.h"

#include "platform/CResources.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr auto kHelperVariable = "ORDOVA_TEST_SYSTEM_CODE_PAGE";
constexpr auto kHelperOutput = "code pages:";
constexpr const char* kInterfaceLanguages[] = {"ja", "en", "zh", "ko"};

std::shared_ptr<const CResourceSet> ResourcesIn(const char* language)
{
    return CResourceSet::FromPacked(QByteArray(R"({"format":"ordova-resources","version":1,"language":")") + language
                                    + R"("})");
}

// What SystemCodePage gives, with each of the four interface languages in
// use, under a locale.
QString CodePagesUnder(const char* locale)
{
    const QByteArray output =
        RunHelperUnderLocale(locale, "SystemCodePageHelper.*", {{QLatin1String(kHelperVariable), QStringLiteral("1")}});
    // googletest prints lines of its own, so the marker picks the right one. Without it the result
    // is empty and matches no case.
    for (const QByteArray& line : output.split('\n'))
        if (line.startsWith(kHelperOutput))
            return QString::fromLatin1(line.mid(qsizetype(qstrlen(kHelperOutput)))).trimmed();
    return QString();
}

} // namespace

TEST(SystemCodePage, ComesFromTheLocaleLanguageOrWithoutOneFromTheInterfaceLanguage)
{
    // The four numbers follow the order of kInterfaceLanguages, so "932 1252 936 949" means the
    // interface language decided. Four equal numbers mean the locale did.
    const struct { const char* locale; const char* codePages; } cases[] = {
        {"C.UTF-8", "932 1252 936 949"},
        {"C", "932 1252 936 949"},
        {"POSIX", "932 1252 936 949"},
        {"", "932 1252 936 949"},
        {"ja_JP.UTF-8", "932 932 932 932"},
        {"zh_CN.UTF-8", "936 936 936 936"},
        {"ko_KR.UTF-8", "949 949 949 949"},
        {"de_DE.UTF-8", "1252 1252 1252 1252"},
        {"en_US.UTF-8", "1252 1252 1252 1252"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodePagesUnder(c.locale), QLatin1String(c.codePages)) << c.locale;
}

// Run by the test above in a process of its own; does nothing otherwise.
TEST(SystemCodePageHelper, PrintsTheCodePageOfEachInterfaceLanguage)
{
    if (qEnvironmentVariableIsEmpty(kHelperVariable))
        GTEST_SKIP() << "only runs as a helper process";
    QStringList codePages;
    for (const char* language : kInterfaceLanguages) {
        CResources::SetCurrent(ResourcesIn(language));
        codePages << QString::number(SystemCodePage());
    }
    // The current resources are set for the whole process, so the built-in ones go back in place.
    CResources::UseBuiltIn();
    std::printf("%s %s\n", kHelperOutput, codePages.join(QLatin1Char(' ')).toLatin1().constData());
    std::fflush(stdout);
}
