#include "platform/CCodePageLimitValidator.h"
#include "platform/CodePageText.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

namespace {

constexpr int kLimit = 49;

struct TypingCase
{
    int codePage;
    const char* typed;     // typed once per character, many times over
    const char* ending;    // then typed one by one
    int keptCharacters;    // of typed, then of ending
    int keptEnding;
};

// Each character typed by itself, as an input method hands it to the edit.
QString TypeInto(QLineEdit& edit, const QString& text)
{
    for (const QChar ch : text) {
        QInputMethodEvent typed;
        typed.setCommitString(QString(ch));
        QCoreApplication::sendEvent(&edit, &typed);
    }
    return edit.text();
}

} // namespace

TEST(CodePageLimit, EditStopsAtTheBytesOfItsCodePageAsTheUserTypes)
{
    const TypingCase cases[] = {
        {932, "電", "ab", 24, 1},   // 48 bytes, then one ASCII byte
        {936, "电", "ab", 24, 1},
        {949, "전", "ab", 24, 1},
        {1252, "é", "ab", 49, 0},   // one byte each in the Western code page
        {932, "ｱ", "ab", 49, 0},    // half-width katakana are one byte
    };
    for (const auto& c : cases) {
        QLineEdit edit;
        LimitEditBytes(&edit, kLimit, c.codePage);
        const QString typed = QString::fromUtf8(c.typed).repeated(60);
        TypeInto(edit, typed);
        const QString shown = TypeInto(edit, QString::fromUtf8(c.ending));
        EXPECT_EQ(shown, QString::fromUtf8(c.typed).repeated(c.keptCharacters) + QStringLiteral("ab").left(c.keptEnding))
            << c.codePage << " " << c.typed;
        EXPECT_LE(CodePageByteCount(shown, c.codePage), kLimit) << c.codePage;
    }
}

TEST(CodePageLimit, PasteKeepsWhatFitsOfTheInsertionAndTheTextAroundIt)
{
    QLineEdit edit;
    LimitEditBytes(&edit, kLimit, 932);
    edit.setText(QStringLiteral("前後"));
    edit.setCursorPosition(1);
    edit.insert(QStringLiteral("あ").repeated(40));
    EXPECT_EQ(edit.text(), QStringLiteral("前") + QStringLiteral("あ").repeated(22) + QStringLiteral("後"));
    EXPECT_EQ(edit.cursorPosition(), 23);
}

TEST(CodePageLimit, LongerTextFromAFileIsShownWholeAndMayOnlyShrink)
{
    QLineEdit edit;
    LimitEditBytes(&edit, kLimit, 932);
    const QString longer = QStringLiteral("漢").repeated(40);
    SetLimitedEditText(&edit, longer);
    EXPECT_EQ(edit.text(), longer);
    edit.end(false);
    TypeInto(edit, QStringLiteral("x"));
    EXPECT_EQ(edit.text(), longer);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), longer.left(39));
    // Once it fits, the limit holds as for any text.
    edit.setText(QString());
    TypeInto(edit, longer);
    EXPECT_EQ(edit.text(), longer.left(24));
}

TEST(CodePageLimit, CodePageHoldsOnlyTextItCanWriteBack)
{
    const struct { int codePage; const char* text; bool holds; } cases[] = {
        {932, "電力量計 No.5?", true},
        {932, "波〜線", true},        // written as the code page's wave dash
        {932, "한국", false},
        {1252, "Größe", true},
        {1252, "日本", false},
        {936, "中文", true},
        {949, "한국어", true},
        {949, "😀", false},
        {932, "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodePageHolds(QString::fromUtf8(c.text), c.codePage), c.holds) << c.codePage << " " << c.text;
}
