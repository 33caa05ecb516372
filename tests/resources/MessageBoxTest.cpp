/*
 * Drives the program's message boxes, modeless notices and message pump against real Qt widgets. A
 * call that blocks until its box is answered is tested through a polling timer armed beforehand:
 * the timer fires inside the box's own event loop, records what the box shows and clicks a button,
 * and the blocked call then returns that button's id. The notice tests need no timer, because
 * their boxes leave the caller running. Resources, box owner and application font are program-wide
 * state, so each test has to leave them as it found them.
 */
#include "SampleResources.h"

#include "platform/AppFont.h"
#include "platform/CAsyncMsgBox.h"
#include "platform/CNoticeListBox.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/MessagePump.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kPollMs = 5;

// Runs act on the next message box once it is shown. act must close it.
void WhenBoxShows(std::function<void(QMessageBox*)> act)
{
    // Lives on the heap because this function returns before any box exists. It ticks until it
    // finds a visible box, so arm it only when a box is sure to follow; otherwise it would act on
    // the box of a later test.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                // Stopped before act runs, because act may process events itself, and a timer
                // still ticking would then act on the same box a second time. deleteLater is
                // needed since this code runs inside the timer's own signal.
                timer->stop();
                timer->deleteLater();
                act(box);
                return;
            }
        }
    });
    timer->start(kPollMs);
}

// The id is a dynamic property of the button. A null button, or one without the property, gives 0,
// so 0 can stand for "no button".
int IdOf(const QAbstractButton* button)
{
    return button ? button->property("msgBoxId").toInt() : 0;
}

// Gives nullptr when no button has the id; ShowAndRecord clicks the result unchecked, so its
// clickId must be one the box has.
QAbstractButton* ButtonWithId(const QMessageBox* box, int id)
{
    for (QAbstractButton* button : box->buttons())
        if (IdOf(button) == id)
            return button;
    return nullptr;
}

// Copied while the box is open, because the box may be gone once the call returns. captions and
// ids run in parallel, in the order of the box's buttons.
struct Shown
{
    QStringList captions;
    QList<int> ids;
    QString title;
    QString text;
    int defaultId = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QFont font;
    QWidget* owner = nullptr;
};

// Shows a box through show, records what it showed and closes it with the
// button of clickId (its last button when 0).
int ShowAndRecord(const std::function<int()>& show, Shown& shown, int clickId = 0)
{
    // Capturing shown by reference holds because show() below cannot return before this handler
    // has clicked a button.
    WhenBoxShows([&shown, clickId](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons()) {
            shown.captions << button->text();
            shown.ids << IdOf(button);
        }
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.defaultId = IdOf(box->defaultButton());
        shown.icon = box->icon();
        shown.font = box->buttons().first()->font();
        shown.owner = box->parentWidget();
        QAbstractButton* button = clickId ? ButtonWithId(box, clickId) : box->buttons().last();
        button->click();
    });
    // Blocks in the box's event loop, which is where the timer armed above gets to fire.
    return show();
}

class MessageBoxes : public ::testing::Test
{
protected:
    void SetUp() override { CResources::UseBuiltIn(); }
    // The owner is reset because tests register windows that live on their own stack; the pointer
    // must not outlast them into the next test.
    void TearDown() override
    {
        CResources::UseBuiltIn();
        SetMessageBoxOwner(nullptr);
    }
};

struct CaptionCase { int set; QList<int> ids; QStringList japanese; QStringList english; };

// Each set number is also the value of the flag bits that ask for it, so the caption test passes
// it directly as flags.
const CaptionCase kCaptionCases[] = {
    {0, {IDOK}, {"OK"}, {"OK"}},
    {1, {IDOK, IDCANCEL}, {"OK", "キャンセル"}, {"OK", "Cancel"}},
    {2, {IDABORT, IDRETRY, IDIGNORE}, {"中止(&A)", "再試行(&R)", "無視(&I)"}, {"&Abort", "&Retry", "&Ignore"}},
    {3, {IDYES, IDNO, IDCANCEL}, {"はい(&Y)", "いいえ(&N)", "キャンセル"}, {"&Yes", "&No", "Cancel"}},
    {4, {IDYES, IDNO}, {"はい(&Y)", "いいえ(&N)"}, {"&Yes", "&No"}},
    {5, {IDRETRY, IDCANCEL}, {"再試行(&R)", "キャンセル"}, {"&Retry", "Cancel"}},
    {6, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, {"キャンセル", "再実行(&T)", "続行(&C)"},
     {"Cancel", "&Try Again", "&Continue"}},
};

} // namespace

TEST(MsgBoxButtonSet, OnlyTheThreeLowestBitsChooseTheSet)
{
    struct SetCase { unsigned flags; int set; };
    // With the Win32 values MB_YESNO | MB_ICONQUESTION is 0x24, and 0x24 & 7 = 4. 0x8 has none of
    // the three bits and gives 0; 0x7 has all three but no set of its own and gives 6, like
    // MB_CANCELTRYCONTINUE.
    const SetCase cases[] = {
        {MB_OK, 0}, {MB_OKCANCEL, 1}, {MB_ABORTRETRYIGNORE, 2}, {MB_YESNOCANCEL, 3},
        {MB_YESNO, 4}, {MB_RETRYCANCEL, 5}, {MB_CANCELTRYCONTINUE, 6}, {0x7, 6},
        {MB_YESNO | MB_ICONQUESTION, 4}, {MB_YESNOCANCEL | MB_DEFBUTTON3, 3},
        {MB_OK | MB_SYSTEMMODAL, 0}, {MB_OKCANCEL | MB_ICONHAND | MB_TASKMODAL, 1}, {0x8, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MsgBoxButtonSet(c.flags), c.set) << c.flags;
}

TEST_F(MessageBoxes, ButtonTextOfAnIdWithoutCaptionIsEmpty)
{
    EXPECT_EQ(LoadMsgBoxButtonText(IDNO), QStringLiteral("いいえ(&N)"));
    // In Win32 numbering 12 lies just past IDCONTINUE, the highest id that has a caption here.
    for (int id : {0, IDCLOSE, IDHELP, 12})
        EXPECT_TRUE(LoadMsgBoxButtonText(id).isEmpty()) << id;
}

TEST_F(MessageBoxes, EveryButtonSetShowsTheCaptionsOfTheCurrentLanguage)
{
    // Japanese has to come first: SetUp made it current, and the library loaded in the second pass
    // stays current until TearDown.
    for (const bool english : {false, true}) {
        if (english) {
            ASSERT_TRUE(CResources::LoadLanguageLibrary(QStringLiteral("libOrdovaResEng.so")));
        }
        for (const auto& c : kCaptionCases) {
            Shown shown;
            const unsigned flags = static_cast<unsigned>(c.set) | MB_ICONQUESTION;
            const int result = ShowAndRecord([&] { return LocalizedMessageBox(flags, QStringLiteral("text")); }, shown);
            EXPECT_EQ(shown.captions, english ? c.english : c.japanese) << c.set;
            EXPECT_EQ(shown.ids, c.ids) << c.set;
            // No clickId was given, so the last button was clicked: set 3 returns IDCANCEL, set 4
            // IDNO.
            EXPECT_EQ(result, c.ids.last()) << c.set;
            // The global still holds the set of the latest box after that box has closed.
            EXPECT_EQ(g_msgBoxButtonSet, c.set);
            EXPECT_EQ(shown.title, QStringLiteral("Ordova"));
            EXPECT_EQ(shown.text, QStringLiteral("text"));
        }
    }
}

TEST_F(MessageBoxes, StyleBitsChooseIconAndDefaultButton)
{
    struct StyleCase { unsigned flags; QMessageBox::Icon icon; int defaultId; };
    const StyleCase cases[] = {
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, QMessageBox::Question, IDNO},
        {MB_OKCANCEL | MB_ICONHAND, QMessageBox::Critical, IDOK},
        {MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION | MB_DEFBUTTON3, QMessageBox::Warning, IDIGNORE},
        {MB_OK | MB_ICONASTERISK | MB_SYSTEMMODAL, QMessageBox::Information, IDOK},
        {MB_RETRYCANCEL | MB_DEFBUTTON4, QMessageBox::NoIcon, IDRETRY},   // no fourth button: the first
    };
    for (const auto& c : cases) {
        Shown shown;
        // The click goes to the expected default by its id, so the result shows only that the id
        // is returned; shown.defaultId is what proves the default button.
        const int result = ShowAndRecord([&] { return LocalizedMessageBox(c.flags, QString()); }, shown, c.defaultId);
        EXPECT_EQ(shown.icon, c.icon) << c.flags;
        EXPECT_EQ(shown.defaultId, c.defaultId) << c.flags;
        EXPECT_EQ(result, c.defaultId) << c.flags;
    }
}

TEST_F(MessageBoxes, EscapeMeansCancelAndClosesABoxWithoutCancelOnlyWhenItIsAnOkBox)
{
    struct EscapeCase { unsigned flags; int result; };
    const EscapeCase cases[] = {
        {MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL},
        {MB_RETRYCANCEL, IDCANCEL}, {MB_CANCELTRYCONTINUE, IDCANCEL},
        {MB_YESNO, 0}, {MB_ABORTRETRYIGNORE, 0},   // 0: Escape does nothing
    };
    for (const auto& c : cases) {
        bool stayedOpen = false;
        WhenBoxShows([&stayedOpen](QMessageBox* box) {
            QTest::keyClick(box, Qt::Key_Escape);
            // Lets anything the key press posted take effect before visibility is read.
            QCoreApplication::processEvents();
            stayedOpen = box->isVisible();
            // A box that ignored Escape must still be closed here, or LocalizedMessageBox would
            // never return. Its result is then just the first button, which is why the 0 cases do
            // not check it.
            if (stayedOpen)
                box->buttons().first()->click();
        });
        const int result = LocalizedMessageBox(c.flags, QStringLiteral("escape"));
        if (c.result == 0) {
            EXPECT_TRUE(stayedOpen) << c.flags;
        } else {
            EXPECT_FALSE(stayedOpen) << c.flags;
            EXPECT_EQ(result, c.result) << c.flags;
        }
    }
}

TEST_F(MessageBoxes, BoxTakesTextByIdTheApplicationFontAndTheOwner)
{
    // Never shown, so no window is in front and the box falls back to the set owner.
    QWidget owner;
    SetMessageBoxOwner(&owner);
    QFont font = QApplication::font();
    font.setPointSize(17);
    SetAppFont(font);
    Shown shown;
    ShowAndRecord([] { return LocalizedMessageBoxId(MB_OK, 2906); }, shown);
    SetAppFont(QApplication::font());
    EXPECT_EQ(shown.text, QStringLiteral("いいえ(&N)"));
    EXPECT_EQ(shown.font.pointSize(), 17);
    EXPECT_EQ(shown.owner, &owner);
}

// A window in front (a dialog over the main window) owns the box it asks
// for and has the front again afterwards; the set owner takes the boxes that
// come while no window of the program is in front.
TEST_F(MessageBoxes, TheWindowInFrontOwnsTheBoxAndHasTheFrontAgainAfterIt)
{
    QWidget mainWindow;
    SetMessageBoxOwner(&mainWindow);
    mainWindow.show();
    // Differs from the set owner, so the test can tell which of the two was chosen. Declared after
    // mainWindow so that it is destroyed first; a parent destroyed earlier would delete this stack
    // object.
    QWidget dialog(&mainWindow, Qt::Dialog);
    dialog.show();
    dialog.activateWindow();
    // Activation arrives asynchronously from the window system; without the wait the box could
    // open before the dialog is in front.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    Shown shown;
    ShowAndRecord([] { return LocalizedMessageBox(MB_OK, QStringLiteral("!")); }, shown);
    EXPECT_EQ(shown.owner, &dialog);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
}

// The window that owns a box may go while the box is up (an alarm that a
// check closes); the box goes with it and answers no button.
TEST_F(MessageBoxes, ABoxWhoseOwnerGoesClosesWithIt)
{
    auto* alarm = new QWidget(nullptr, Qt::Dialog);
    alarm->show();
    alarm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(alarm));
    // Fires inside the box's event loop. No button handler is armed in this test, so the owner's
    // deletion is the only thing that ends the call, and 0 means no button was chosen.
    QTimer::singleShot(50, alarm, [alarm] { delete alarm; });
    EXPECT_EQ(LocalizedMessageBox(MB_OK, QStringLiteral("!")), 0);
}

TEST_F(MessageBoxes, ResourcesWithoutCaptionsGiveEmptyButtonsAndTheBuiltInTitle)
{
    ScopedSampleResources sample(SampleLanguage::English);
    Shown shown;
    const int result = ShowAndRecord([] { return LocalizedMessageBox(MB_YESNO, QStringLiteral("?")); }, shown, IDYES);
    // Both buttons exist and keep their ids although their captions are empty, which is how IDYES
    // could be clicked.
    EXPECT_EQ(shown.captions, (QStringList{QString(), QString()}));
    EXPECT_EQ(shown.title, QStringLiteral("Ordova"));
    EXPECT_EQ(result, IDYES);
}

TEST_F(MessageBoxes, PlainBoxKeepsTheSystemCaptions)
{
    Shown shown;
    const int result = ShowAndRecord([] { return AppMessageBox(QStringLiteral("plain"), MB_YESNO); }, shown, IDNO);
    // Japanese resources are current here, so English captions show that this box does not take
    // them from the resources.
    EXPECT_EQ(shown.captions, (QStringList{"&Yes", "&No"}));
    EXPECT_EQ(result, IDNO);
}

TEST(AsyncMsgBox, ShowCutsLongTextsAndReturnsWithTheBoxOpen)
{
    const QString text(300, QLatin1Char('x'));
    CAsyncMsgBox notice;
    notice.Show(text, QStringLiteral("注意"));
    ASSERT_TRUE(notice.IsShown());
    // Of the 300 characters 254 remain, both in the stored text and in the box, so kMaxTextLength
    // has to be 254.
    EXPECT_EQ(notice.Text(), text.left(CAsyncMsgBox::kMaxTextLength));
    EXPECT_EQ(notice.Box()->text(), text.left(254));
    EXPECT_EQ(notice.Box()->windowTitle(), QStringLiteral("注意"));
    EXPECT_FALSE(notice.Box()->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    notice.Close();
    EXPECT_FALSE(notice.IsShown());
    EXPECT_EQ(notice.Box(), nullptr);
}

TEST(AsyncMsgBox, UserOrOwnerCanCloseTheBox)
{
    CAsyncMsgBox notice;
    notice.Show(QStringLiteral("a"), QStringLiteral("b"));
    notice.Box()->buttons().first()->click();
    // Deferred deletions wait for an event loop, and none runs in this test, so they are delivered
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(notice.IsShown());

    // QPointer turns null when its object is destroyed, so the check after the inner scope proves
    // that the box was deleted with its owner and not merely hidden.
    QPointer<QMessageBox> box;
    {
        CAsyncMsgBox owned;
        owned.Show(QStringLiteral("c"), QStringLiteral("d"));
        box = owned.Box();
        ASSERT_TRUE(box);
    }
    EXPECT_TRUE(box.isNull());
}

// Whatever the list, every item stands whole in it, the box stays on the
// screen, and the list can be scrolled exactly when it holds more than it
// shows.
TEST(NoticeListBox, NamesEveryItemWholeAndScrollsOnlyWhenTheyDoNotFit)
{
    // items(1, 3) gives the single line "[SECTION] KEY0=999 -> 1". A high count makes the list
    // long, a high length makes its lines wide.
    const auto items = [](int count, int length) {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << QStringLiteral("[SECTION] KEY%1=").arg(i) + QString(length, QLatin1Char('9')) + QStringLiteral(" -> 1");
        return list;
    };
    const struct {
        const char* what;
        QStringList items;
    } cases[] = {
        {"one item", items(1, 3)}, {"a few", items(17, 6)}, {"many", items(200, 6)}, {"one very long", items(2, 600)},
    };
    for (const auto& c : cases) {
        CNoticeListBox notice;
        notice.Show(QStringLiteral("These values were replaced."), c.items, QStringLiteral("Ordova"));
        ASSERT_TRUE(notice.IsShown()) << c.what;
        EXPECT_FALSE(notice.Box()->isModal()) << c.what;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.what;
        QPlainTextEdit* list = notice.List();
        EXPECT_EQ(list->toPlainText(), c.items.join(u'\n')) << c.what;
        // The screen the box is on, less panels and the like; frameGeometry counts the window
        // frame too, so the whole window has to fit.
        const QRect screen = notice.Box()->screen()->availableGeometry();
        EXPECT_LE(notice.Box()->frameGeometry().width(), screen.width()) << c.what;
        EXPECT_LE(notice.Box()->frameGeometry().height(), screen.height()) << c.what;
        // A bar's maximum is above 0 exactly when content lies outside the view in that direction.
        for (const QScrollBar* bar : {list->verticalScrollBar(), list->horizontalScrollBar()})
            EXPECT_EQ(bar->isVisible(), bar->maximum() > 0) << c.what;
    }
}

TEST(MessagePump, PendingEnterOrEscapeIsReportedTheLaterWinning)
{
    struct PumpCase { std::vector<int> keys; int result; };
    const PumpCase cases[] = {
        {{}, kPumpNoKey},
        {{Qt::Key_Return}, kPumpEnter},
        {{Qt::Key_Enter}, kPumpEnter},
        {{Qt::Key_Escape}, kPumpEscape},
        {{Qt::Key_Return, Qt::Key_Escape}, kPumpEscape},
        {{Qt::Key_Escape, Qt::Key_A, Qt::Key_Return}, kPumpEnter},
        {{Qt::Key_A}, kPumpNoKey},
    };
    QWidget target;
    target.show();
    // Drains the events of showing the window, so that each case starts with only its own keys
    // pending.
    QCoreApplication::processEvents();
    for (const auto& c : cases) {
        // Posted and not sent, so the keys wait in the queue until the pump runs; the queue takes
        // ownership of each event. In the sixth case the A between Escape and Return neither
        // counts nor clears anything, and Return wins as the later key.
        for (int key : c.keys)
            QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        EXPECT_EQ(PumpPendingMessages(), c.result) << c.keys.size();
        // The first call emptied the queue, and its answer must not carry over.
        EXPECT_EQ(PumpPendingMessages(), kPumpNoKey);
    }
}

TEST(MessagePump, OneMessageRunsWhatIsPendingAndReturnsWhenNothingIs)
{
    bool ran = false;
    QMetaObject::invokeMethod(qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
    PumpOneMessage();
    EXPECT_TRUE(ran);
    // Nothing is pending now, so a pump that waited for a message would hang the test here.
    PumpOneMessage();
}
