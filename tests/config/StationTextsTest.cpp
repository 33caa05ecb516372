#include "DialogDriver.h"
#include "support/LocaleHelperProcess.h"

#include "config/CInpCommentDlg.h"
#include "config/CSetGroupDlg.h"
#include "config/CSetSTNoDlg.h"
#include "config/TerminalIni.h"
#include "model/COrdovaApp.h"
#include "platform/CResources.h"
#include "platform/CodePage.h"
#include "platform/MsgBoxTypes.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHash>
#include <QInputMethodEvent>
#include <QLineEdit>

#include <cstdio>

using namespace DialogDriver;

// Station comments and group names as a user types them, in a process whose
// locale is set as the machine's would be: the code page of Terminal.ini
// follows the locale, or the interface language when the locale names none.

namespace {

constexpr auto kScenarioVariable = "ORDOVA_TEST_STATION_TEXT";
constexpr auto kInterfaceVariable = "ORDOVA_TEST_INTERFACE";
constexpr auto kTypedVariable = "ORDOVA_TEST_TYPED";
constexpr auto kOutputPrefix = "station-text ";
constexpr int kStation = 5;
constexpr int kCommentCommand = 32832;
constexpr int kTypedRepeats = 60;

struct HelperRun
{
    const char* locale;
    const char* interfaceLanguage;   // "ja" (built in) or "en"
    const char* scenario;            // "comment", "stored" or "limits"
    const char* typed;
};

// What the helper reports, by key.
using HelperResult = QHash<QString, QString>;

HelperResult RunHelper(const HelperRun& run)
{
    const QByteArray output = RunHelperUnderLocale(run.locale, "StationTextsHelper.*",
                                                   {{QLatin1String(kScenarioVariable), QLatin1String(run.scenario)},
                                                    {QLatin1String(kInterfaceVariable), QLatin1String(run.interfaceLanguage)},
                                                    {QLatin1String(kTypedVariable), QString::fromUtf8(run.typed)}});
    HelperResult result;
    for (const QByteArray& line : output.split('\n')) {
        if (!line.startsWith(kOutputPrefix))
            continue;
        const QString entry = QString::fromUtf8(line.mid(qsizetype(qstrlen(kOutputPrefix))));
        result.insert(entry.section(QStringLiteral(": "), 0, 0), entry.section(QStringLiteral(": "), 1));
    }
    return result;
}

void Report(const char* key, const QString& value)
{
    std::printf("%s%s: %s\n", kOutputPrefix, key, value.toUtf8().constData());
    std::fflush(stdout);
}

// Each character as an input method hands it to the edit.
void TypeInto(QLineEdit* edit, const QString& text)
{
    for (const QChar ch : text) {
        QInputMethodEvent typed;
        typed.setCommitString(QString(ch));
        QCoreApplication::sendEvent(edit, &typed);
    }
}

// The bytes of a key's value as the file holds them.
QByteArray RawValue(const QString& path, const QByteArray& key)
{
    for (QByteArray line : TempFolder::read(path).split('\n')) {
        line = line.trimmed();
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    }
    return {};
}

// The registration dialog: the comment of station 5 typed through its type
// menu, then OK; then the group dialog with the text as the first group's
// name, then Apply; then a new start reads Terminal.ini.
void RunCommentScenario(const QString& typed)
{
    TempFolder folder;
    COrdovaApp app;
    app.m_workFolder = folder.path();
    {
        CSetSTNoDlg dialog(app);
        dialog.m_mode = StationDialogMode::Registration;
        dialog.show();
        QString message;
        WhenShown<CInpCommentDlg>([&](CInpCommentDlg* comment) {
            TypeInto(comment->Item<QLineEdit>(CInpCommentDlg::kCommentEdit), typed);
            message = MessageOf([&] { Click(comment->Item<QAbstractButton>(IDOK)); });
            if (comment->isVisible())
                Click(comment->Item<QAbstractButton>(IDCANCEL));
        });
        ChooseFromContextMenu(dialog.Item<QAbstractButton>(CSetSTNoDlg::kFirstButton + kStation),
                              LoadResString(kCommentCommand));
        Click(dialog.Item<QAbstractButton>(IDOK));
        Report("comment-message", message);
    }
    {
        CSetGroupDlg dialog(app);
        dialog.show();
        TypeInto(dialog.Item<QLineEdit>(CSetGroupDlg::kFirstNameEdit), typed);
        Report("name-message",
               MessageOf([&] { Click(dialog.Item<QAbstractButton>(CSetGroupDlg::kApplyButton)); }));
    }
    const QString path = folder.file(QLatin1String(kTerminalIniFileName));
    Report("comment-bytes", QString::fromLatin1(RawValue(path, "COMMENT5").toHex()));
    Report("name-bytes", QString::fromLatin1(RawValue(path, "NAME1").toHex()));
    COrdovaApp restarted;
    restarted.m_workFolder = folder.path();
    LoadStationTable(restarted);
    Report("comment-after-restart", restarted.m_stationTable.Record(kStation, 0).comment);
    Report("name-after-restart", restarted.m_groups[0].name);
}

// A comment that the station table holds already (read under another
// interface language), then OK in the registration dialog.
void RunStoredScenario(const QString& comment)
{
    TempFolder folder;
    COrdovaApp app;
    app.m_workFolder = folder.path();
    app.m_stationTable.Record(kStation, 0).comment = comment;
    CSetSTNoDlg dialog(app);
    dialog.m_mode = StationDialogMode::Registration;
    dialog.show();
    Report("stored-message", MessageOf([&] { Click(dialog.Item<QAbstractButton>(IDOK)); }));
    Report("stored-dialog-open", dialog.isVisible() ? QStringLiteral("yes") : QStringLiteral("no"));
    Report("stored-file-written",
           QFile::exists(folder.file(QLatin1String(kTerminalIniFileName))) ? QStringLiteral("yes") : QStringLiteral("no"));
}

// The text typed many times over into the comment edit and a name edit.
void RunLimitsScenario(const QString& typed)
{
    COrdovaApp app;
    CInpCommentDlg comment;
    comment.show();
    auto* commentEdit = comment.Item<QLineEdit>(CInpCommentDlg::kCommentEdit);
    TypeInto(commentEdit, typed.repeated(kTypedRepeats));
    Report("comment-length", QString::number(commentEdit->text().size()));
    CSetGroupDlg group(app);
    group.show();
    auto* nameEdit = group.Item<QLineEdit>(CSetGroupDlg::kFirstNameEdit);
    TypeInto(nameEdit, typed.repeated(kTypedRepeats));
    Report("name-length", QString::number(nameEdit->text().size()));
}

QString Hex(const QString& text, int codePage)
{
    return QString::fromLatin1(EncodeCodePage(text, codePage).toHex());
}

} // namespace

TEST(StationTexts, JapaneseGoesToTerminalIniInTheLocalesCodePageAndSurvivesARestart)
{
    const QString typed = QStringLiteral("第1ボイラー室");
    // A locale without a language takes the interface language's code page;
    // a Japanese locale decides whatever the interface language.
    for (const HelperRun& run : {HelperRun{"C.UTF-8", "ja", "comment", "第1ボイラー室"},
                                 HelperRun{"ja_JP.UTF-8", "en", "comment", "第1ボイラー室"}}) {
        const HelperResult result = RunHelper(run);
        EXPECT_EQ(result.value("comment-message"), QString()) << run.locale;
        EXPECT_EQ(result.value("name-message"), QString()) << run.locale;
        EXPECT_EQ(result.value("comment-bytes"), Hex(typed, kCodePageJapanese)) << run.locale;
        EXPECT_EQ(result.value("name-bytes"), Hex(typed, kCodePageJapanese)) << run.locale;
        EXPECT_EQ(result.value("comment-after-restart"), typed) << run.locale;
        EXPECT_EQ(result.value("name-after-restart"), typed) << run.locale;
    }
}

TEST(StationTexts, TextTheFilesCodePageCannotHoldIsRefusedWithAMessageAndNotWritten)
{
    const struct { HelperRun run; const char* message; } cases[] = {
        {{"C.UTF-8", "en", "comment", "第1ボイラー"},
         "\"第1ボイラー\" contains characters that the settings file cannot hold in its code page (CP1252). "
         "Please use other characters."},
        {{"ja_JP.UTF-8", "ja", "comment", "한국"},
         "「한국」には、設定ファイルの文字コード (CP932) で保存できない文字が含まれています。"
         "別の文字で入力してください。"},
    };
    for (const auto& c : cases) {
        const HelperResult result = RunHelper(c.run);
        EXPECT_EQ(result.value("comment-message"), QString::fromUtf8(c.message)) << c.run.locale;
        EXPECT_EQ(result.value("name-message"), QString::fromUtf8(c.message)) << c.run.locale;
        EXPECT_EQ(result.value("comment-bytes"), QString()) << c.run.locale;
        EXPECT_EQ(result.value("name-bytes"), QString()) << c.run.locale;
        EXPECT_EQ(result.value("comment-after-restart"), QString()) << c.run.locale;
    }
    // A comment the station table already holds is refused as well, before
    // the registration writes every comment again.
    const HelperResult stored = RunHelper({"ja_JP.UTF-8", "ja", "stored", "한국"});
    EXPECT_EQ(stored.value("stored-message"), QString::fromUtf8(cases[1].message));
    EXPECT_EQ(stored.value("stored-dialog-open"), QStringLiteral("yes"));
    EXPECT_EQ(stored.value("stored-file-written"), QStringLiteral("no"));
}

TEST(StationTexts, CommentAndNameEditsTakeTheFortyNineBytesThatReadBackWhole)
{
    const struct { HelperRun run; int length; } cases[] = {
        {{"ja_JP.UTF-8", "ja", "limits", "電"}, 24},
        {{"C.UTF-8", "ja", "limits", "電"}, 24},
        {{"zh_CN.UTF-8", "ja", "limits", "电"}, 24},
        {{"ko_KR.UTF-8", "ja", "limits", "전"}, 24},
        {{"de_DE.UTF-8", "ja", "limits", "é"}, 49},
        {{"C.UTF-8", "en", "limits", "a"}, 49},
    };
    for (const auto& c : cases) {
        const HelperResult result = RunHelper(c.run);
        EXPECT_EQ(result.value("comment-length"), QString::number(c.length)) << c.run.locale << " " << c.run.typed;
        EXPECT_EQ(result.value("name-length"), QString::number(c.length)) << c.run.locale << " " << c.run.typed;
    }
}

// Run by the tests above in a process of its own; does nothing otherwise.
TEST(StationTextsHelper, RunsTheScenarioItIsGiven)
{
    const QString scenario = qEnvironmentVariable(kScenarioVariable);
    if (scenario.isEmpty())
        GTEST_SKIP() << "only runs as a helper process";
    if (qEnvironmentVariable(kInterfaceVariable) == QLatin1String("en")) {
        ASSERT_TRUE(CResources::LoadLanguageLibrary(QLatin1String(CResources::kLanguageLibraries[1])));
    }
    const QString typed = qEnvironmentVariable(kTypedVariable);
    if (scenario == QLatin1String("comment"))
        RunCommentScenario(typed);
    else if (scenario == QLatin1String("stored"))
        RunStoredScenario(typed);
    else
        RunLimitsScenario(typed);
    CResources::UseBuiltIn();
}
