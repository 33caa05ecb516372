#include "comm/CommErrorText.h"
#include "comm/FailedLinks.h"
#include "comm/ShowCommError.h"
#include "platform/CCommChannel.h"
#include "platform/CResources.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct Shown
{
    int boxes = 0;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Shows the error with a watcher that notes and closes every box that opens.
Shown Show(int code)
{
    Shown shown;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                ++shown.boxes;
                shown.title = box->windowTitle();
                shown.text = box->text();
                shown.icon = box->icon();
                box->done(0);
            }
    });
    watcher.start(5);
    ShowCommError(code);
    return shown;
}

} // namespace

TEST(ShowCommError, ShowsTheMessageOfAnOpenFailureWithTheStopIcon)
{
    CResources::UseBuiltIn();
    const Shown shown = Show(126);
    EXPECT_EQ(shown.boxes, 1);
    EXPECT_EQ(shown.text, QString::fromUtf8("connectイベントエラーです"));
    EXPECT_EQ(shown.text, CommErrorText(126));
    EXPECT_EQ(shown.title, LoadResString(kAppTitleString));
    EXPECT_EQ(shown.icon, QMessageBox::Critical);
}

TEST(ShowCommError, ShowsNothingForCodesWithoutAMessage)
{
    for (int code : {0, 211, 322, 311, 421})
        EXPECT_EQ(Show(code).boxes, 0) << code;
}

// The status bar and the connection-status window name a failed link with
// its reason: the message of the error that kept it from opening, or that it
// was lost in use. In each language the reasons are written alike, as
// sentences. (The Japanese texts of the open errors are the system's own.)
TEST(CommErrorText, TheReasonsOfAFailedLinkReadAlikeInEveryLanguage)
{
    const struct {
        const char* library;
        QChar end;
        bool capital;
    } languages[] = {
        {"libOrdovaResEng.so", u'.', true},
        {"libOrdovaResChn.so", u'。', false},
        {"libOrdovaResKor.so", u'.', false},
    };
    // Every open error, then a line that broke in use.
    const int codes[] = {111, 112, 113, 114, 121, 122, 123, 124, 125, 126, 221, 311};
    for (const auto& language : languages) {
        ASSERT_TRUE(CResources::LoadLanguageLibrary(QString::fromLatin1(language.library))) << language.library;
        for (int code : codes) {
            const QString reason = LinkFailureText(code);
            EXPECT_TRUE(reason.endsWith(language.end)) << language.library << " " << reason.toStdString();
            EXPECT_TRUE(!language.capital || reason.front().isUpper()) << language.library << " " << reason.toStdString();
        }
    }
    CResources::UseBuiltIn();
}

// The line of a link lost in use says that it was lost, not that it cannot
// connect; a link refused by its peer says so; the stations behind a link
// are listed with the language's own mark between runs.
TEST(CommErrorText, ALostAndARefusedLinkReadAsWhatHappenedInEveryLanguage)
{
    const FailedLink lost{1, QStringLiteral("192.168.0.10:9095"), {1, 2, 3, 7}, kCommSerialReadFailed};
    const FailedLink refused{2, QStringLiteral("192.168.0.11:9095"), {12}, kCommTcpConnectFailed};
    const struct {
        const char* library;  // empty: the built-in Japanese
        const char* lost;
        const char* refused;
    } languages[] = {
        {"", "192.168.0.10:9095（局番 01-03、07）との通信が切断されました。",
         "192.168.0.11:9095（局番 12）に接続できません：接続が拒否されたか、確立できませんでした。"},
        {"libOrdovaResEng.so", "The connection to 192.168.0.10:9095 (stations 01-03, 07) was lost.",
         "Cannot connect to 192.168.0.11:9095 (stations 12): The connection was refused or failed."},
        {"libOrdovaResChn.so", "与192.168.0.10:9095（站号 01-03、07）的通信已断开。",
         "无法连接192.168.0.11:9095（站号 12）：连接被拒绝或失败。"},
        {"libOrdovaResKor.so", "192.168.0.10:9095(국번 01-03, 07)에 대한 연결이 끊어졌습니다.",
         "192.168.0.11:9095(국번 12)에 연결할 수 없습니다: 연결이 거부되었거나 실패했습니다."},
    };
    for (const auto& language : languages) {
        if (*language.library == '\0')
            CResources::UseBuiltIn();
        else
            ASSERT_TRUE(CResources::LoadLanguageLibrary(QString::fromLatin1(language.library))) << language.library;
        EXPECT_EQ(FailedLinkLine(lost).toStdString(), language.lost);
        EXPECT_EQ(FailedLinkLine(refused).toStdString(), language.refused);
    }
    CResources::UseBuiltIn();
}
