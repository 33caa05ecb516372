#include "platform/CResources.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>

namespace {

constexpr auto kHelperVariable = "ORDOVA_TEST_SYSTEM_CODE_PAGE";
constexpr auto kHelperOutput = "code pages:";
constexpr int kHelperWaitMs = 60000;
constexpr const char* kInterfaceLanguages[] = {"ja", "en", "zh", "ko"};

std::shared_ptr<const CResourceSet> ResourcesIn(const char* language)
{
    return CResourceSet::FromPacked(QByteArray(R"({"format":"ordova-resources","version":1,"language":")") + language
                                    + R"("})");
}

// What SystemCodePage gives, with each of the four interface languages in
// use, in a process whose locale is named by LANG alone: the locale is read
// once per process.
QString CodePagesUnder(const char* locale)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LC_NUMERIC", "LANGUAGE"})
        env.remove(QLatin1String(variable));
    env.insert(QStringLiteral("LANG"), QLatin1String(locale));
    env.insert(QLatin1String(kHelperVariable), QStringLiteral("1"));
    QProcess helper;
    helper.setProcessEnvironment(env);
    helper.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SystemCodePageHelper.*"});
    if (!helper.waitForFinished(kHelperWaitMs))
        helper.kill();
    for (const QByteArray& line : helper.readAllStandardOutput().split('\n'))
        if (line.startsWith(kHelperOutput))
            return QString::fromLatin1(line.mid(qsizetype(qstrlen(kHelperOutput)))).trimmed();
    return QString();
}

} // namespace

TEST(SystemCodePage, ComesFromTheLocaleLanguageOrWithoutOneFromTheInterfaceLanguage)
{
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
    CResources::UseBuiltIn();
    std::printf("%s %s\n", kHelperOutput, codePages.join(QLatin1Char(' ')).toLatin1().constData());
    std::fflush(stdout);
}
