#include "comm/CommErrorText.h"
#include "comm/ShowCommError.h"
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
