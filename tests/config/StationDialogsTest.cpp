/*
 * Drives the station number dialog, CSetSTNoDlg, in both of its modes, together with its type menu
 * and the comment dialog behind it. In registration mode OK stores ticks, types and comments in
 * the station table and in Terminal.ini; as a member picker it changes only the StationEdits it
 * was given. Until OK, edits live in the dialog's m_buttons, so the tests look there first and at
 * the table or file afterwards. Menus and nested dialogs run their own event loops inside a click,
 * so their watchers are armed before the click that opens them.
 */
#include "DialogDriver.h"

#include "config/CInpCommentDlg.h"
#include "config/CSetSTNoDlg.h"
#include "config/StationTypeColors.h"
#include "config/TerminalIniText.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CPrivateProfile.h"
#include "platform/DialogResources.h"
#include "platform/MsgBoxTypes.h"
#include "platform/TempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHelpEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace DialogDriver;

namespace {

size_t At(int station) { return static_cast<size_t>(station); }

// folder comes before app so that the work folder exists for as long as app does. terminalIni
// opens the file anew on each call, so it is called after the dialog has stored its changes.
struct StationFixture
{
    StationFixture() { app.m_workFolder = folder.path(); }
    StationRecord& station(int s) { return app.m_stationTable.Record(s, 0); }
    CPrivateProfile terminalIni() const { return CPrivateProfile(folder.file("Terminal.ini")); }

    TempFolder folder;
    COrdovaApp app;
};

QAbstractButton* StationButton(const CSetSTNoDlg& dialog, int station)
{
    return dialog.Item<QAbstractButton>(CSetSTNoDlg::kFirstButton + station);
}

QAbstractButton* DecadeBox(const CSetSTNoDlg& dialog, int decade)
{
    return dialog.Item<QAbstractButton>(CSetSTNoDlg::kFirstDecade + decade);
}

// Opens the dialog as the member picker of group in copy.
void ShowPicker(CSetSTNoDlg& dialog, int group, StationEdits& copy)
{
    dialog.m_mode = StationDialogMode::MemberPicker;
    dialog.m_group = group;
    dialog.m_pStations = &copy;
    dialog.show();
}

// Counts the menus that show while it lives and closes each as soon as
// its own event loop runs, choosing nothing.
class MenuCatcher : public QObject
{
public:
    // A filter on the application object sees the events of all widgets, so the menu need not be
    // known beforehand. It has to be removed again before this object is gone.
    MenuCatcher() { QCoreApplication::instance()->installEventFilter(this); }
    ~MenuCatcher() override { QCoreApplication::instance()->removeEventFilter(this); }

    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu && event->type() == QEvent::Show) {
            ++shown;
            // The Show event arrives before the menu starts waiting for a choice. Queuing the
            // close lets it run inside that wait and end it.
            QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
        }
        return false;
    }
};

// The colour beside the number, where only the background shows.
QColor BackgroundOf(QWidget* widget)
{
    return widget->grab().toImage().pixelColor(widget->width() - 2, widget->height() / 2);
}

QColor DisabledFace()
{
    return QApplication::palette().color(QPalette::Disabled, QPalette::Button);
}

} // namespace

// Station 00 is not used, so entry i of the table goes to station i + 1. The dialog's buttons,
// StationTypeColor and the swatches 1051 and 1057, the colours of the first and last entry, must
// agree. QZ6C has no colour of its own and shows the normal button face.
TEST(StationNumbers, ButtonsAndSwatchesShowTheColourOfTheirType)
{
    StationFixture f;
    struct Case { int type; QColor color; };
    const QColor face = QApplication::palette().color(QPalette::Button);
    const Case cases[] = {
        {StationType::QZ2E, QColor(255, 128, 0)}, {StationType::QZ9H, QColor(0, 255, 255)},
        {StationType::QZ3T, QColor(255, 0, 255)}, {StationType::QZ6C, face},
        {StationType::QZ6CPulse, QColor(0, 255, 0)}, {StationType::QZ6D, QColor(255, 255, 0)},
        {StationType::QZ5P, QColor(204, 153, 255)},
    };
    for (int i = 0; i < 7; ++i)
        f.station(i + 1).type = cases[i].type;
    CSetSTNoDlg dialog(f.app);
    dialog.show();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(BackgroundOf(StationButton(dialog, i + 1)), cases[i].color) << "type " << cases[i].type;
        EXPECT_EQ(StationTypeColor(cases[i].type), cases[i].color);
    }
    EXPECT_EQ(BackgroundOf(dialog.GetDlgItem(1051)), QColor(255, 128, 0));
    EXPECT_EQ(BackgroundOf(dialog.GetDlgItem(1057)), QColor(204, 153, 255));
}

// Starts with station 3 registered in group 4, then unticks 3 and ticks 42. A click reaches
// m_ticked at once, but the station table waits for OK. A station that is no longer registered
// also loses its group in memory, while its GROUP3 key in the file still reads 4.
TEST(StationNumbers, RegistrationStoresTheTicksWhenOkIsPressed)
{
    StationFixture f;
    f.folder.write("Terminal.ini", "[TERMINAL]\r\nGROUP3=4\r\n");
    f.station(3).registered = true;
    f.station(3).group = 4;
    CSetSTNoDlg dialog(f.app);
    dialog.show();
    EXPECT_TRUE(StationButton(dialog, 3)->isChecked());
    EXPECT_FALSE(StationButton(dialog, 0)->isEnabled());
    Click(StationButton(dialog, 3));
    Click(StationButton(dialog, 42));
    EXPECT_EQ(dialog.m_buttons[3].m_ticked, 0);
    EXPECT_EQ(dialog.m_buttons[42].m_ticked, 1);
    EXPECT_FALSE(f.station(42).registered) << "nothing changes before OK";
    Click(dialog.Item<QAbstractButton>(IDOK));

    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_FALSE(f.station(3).registered);
    EXPECT_EQ(f.station(3).group, -1);
    EXPECT_TRUE(f.station(42).registered);
    const CPrivateProfile ini = f.terminalIni();
    EXPECT_EQ(ini.GetInt("CONN", "KNO3", -1), 0);
    EXPECT_EQ(ini.GetInt("CONN", "KNO42", -1), 1);
    EXPECT_EQ(ini.GetInt("TERMINAL", "GROUP3", -9), 4) << "the group key stays as it was";
}

// A failed write does not undo the choice: after the message the dialog still ends with IDOK and
// station 42 is registered in memory.
TEST(StationNumbers, AnUnwritableTerminalIniIsReportedAndTheChoiceKeptForTheRun)
{
    StationFixture f;
    // A folder in the file's place can be neither read nor replaced.
    ASSERT_TRUE(QDir(f.folder.path()).mkdir(QStringLiteral("Terminal.ini")));
    CSetSTNoDlg dialog(f.app);
    dialog.show();
    Click(StationButton(dialog, 42));
    const QString message = MessageOf([&] { Click(dialog.Item<QAbstractButton>(IDOK)); });
    EXPECT_EQ(message, QStringLiteral("設定ファイルに書き込めませんでした。"));
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_TRUE(f.station(42).registered);
}

// Both ways out must end in IDCANCEL. The tick on station 5 is dropped, and not even an empty
// Terminal.ini may be created.
TEST(StationNumbers, CancelAndEscapeCloseAndStoreNothing)
{
    for (const bool escape : {false, true}) {
        StationFixture f;
        CSetSTNoDlg dialog(f.app);
        dialog.show();
        Click(StationButton(dialog, 5));
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            Click(dialog.Item<QAbstractButton>(IDCANCEL));
        EXPECT_FALSE(dialog.isVisible()) << "escape " << escape;
        EXPECT_EQ(dialog.result(), IDCANCEL) << "escape " << escape;
        EXPECT_FALSE(f.station(5).registered) << "escape " << escape;
        EXPECT_FALSE(QFile::exists(f.folder.file("Terminal.ini"))) << "escape " << escape;
    }
}

// The picker is opened for group 5 with stations 10, 12 and 21 registered. In decade 1 only
// station 10 is usable: 12 belongs to group 3 and the others are not registered. Station 21 is
// usable but lies outside the decade, so it shows whether the box reaches too far.
TEST(StationNumbers, DecadeBoxTicksAndClearsTheUsableStationsOfItsDecade)
{
    StationFixture f;
    for (int s : {10, 12, 21})
        f.station(s).registered = true;
    f.station(12).group = 3;
    StationEdits copy;
    // The picker takes membership from this copy and registration from the table, so the group is
    // set here too.
    copy[At(12)].group = 3;
    CSetSTNoDlg dialog(f.app);
    ShowPicker(dialog, 5, copy);
    EXPECT_FALSE(StationButton(dialog, 12)->isEnabled()) << "member of another group";
    EXPECT_TRUE(StationButton(dialog, 10)->isEnabled());
    EXPECT_FALSE(DecadeBox(dialog, 3)->isEnabled()) << "nothing usable in 30..39";
    Click(DecadeBox(dialog, 1));
    for (int s = 1; s <= 99; ++s)
        EXPECT_EQ(StationButton(dialog, s)->isChecked(), s == 10) << s;
    Click(DecadeBox(dialog, 1));
    EXPECT_FALSE(StationButton(dialog, 10)->isChecked());
    EXPECT_EQ(dialog.m_buttons[10].m_ticked, 0);
}

// Stations 89 to 98 already fill group 2, so ticking 99 makes eleven. The refusal leaves the copy
// unchanged, although the dialog still closes with IDOK; the caller cannot tell from the result
// that nothing was stored.
TEST(StationNumbers, MemberPickerRefusesAnEleventhMember)
{
    StationFixture f;
    StationEdits copy;
    for (int s = 1; s <= 99; ++s)
        f.station(s).registered = true;
    for (int s = 89; s <= 98; ++s)
        copy[At(s)].group = 2;
    CSetSTNoDlg dialog(f.app);
    ShowPicker(dialog, 2, copy);
    Click(StationButton(dialog, 99));
    const QString message = MessageOf([&] { Click(dialog.Item<QAbstractButton>(IDOK)); });
    EXPECT_EQ(message, QStringLiteral("1グループに登録できる端末は10個までです。"));
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(copy[At(99)].group, -1) << "nothing stored";

    // Works on the same copy, which still has its ten members. Swapping 89 for 99 keeps the count
    // at ten, so it is accepted without a message.
    CSetSTNoDlg again(f.app);
    ShowPicker(again, 2, copy);
    Click(StationButton(again, 89));
    Click(StationButton(again, 99));
    EXPECT_TRUE(MessageOf([&] { Click(again.Item<QAbstractButton>(IDOK)); }).isEmpty());
    EXPECT_EQ(copy[At(89)].group, -1);
    EXPECT_EQ(copy[At(99)].group, 2);
    EXPECT_FALSE(f.station(99).group == 2) << "the station table is the group dialog's business";
}

// Takes station 8 through a type change, a comment and its removal in one dialog. Colour, weight
// and tool tip follow each step at once, and the station table and TYPE8 are checked after OK.
TEST(StationNumbers, TypeMenuRecoloursAndCommentMakesTheNumberBold)
{
    StationFixture f;
    f.station(8).type = StationType::QZ6C;
    CSetSTNoDlg dialog(f.app);
    dialog.show();
    QAbstractButton* button = StationButton(dialog, 8);

    QStringList checked;
    // Only reads which entry is marked and closes the menu without choosing, so the type is still
    // QZ6C for the next step.
    WhenShown<QMenu>([&](QMenu* menu) {
        for (QAction* action : menu->actions())
            if (action->isChecked())
                checked << action->text();
        menu->close();
    });
    QTest::mouseClick(button, Qt::RightButton, {}, button->rect().center());
    EXPECT_EQ(checked, QStringList{QStringLiteral("QZ6C(電力測定)")});
    EXPECT_FALSE(button->isChecked()) << "a right click does not tick";

    ChooseFromContextMenu(button, QStringLiteral("QZ5P(ZENALINK)"));
    EXPECT_EQ(dialog.m_buttons[8].m_type, StationType::QZ5P);
    EXPECT_EQ(BackgroundOf(button), QColor(204, 153, 255));

    // Armed before the menu is opened, because choosing the entry leads straight into the comment
    // dialog. While the menu is up this watcher finds no CInpCommentDlg and keeps polling, so both
    // watchers can wait side by side.
    WhenShown<CInpCommentDlg>([](CInpCommentDlg* comment) {
        EXPECT_EQ(comment->windowTitle(), QStringLiteral("局番:08"));
        auto* edit = comment->Item<QLineEdit>(1381);
        EXPECT_EQ(edit->maxLength(), kTerminalIniTextBytes);
        QTest::keyClicks(edit, QStringLiteral("Boiler"));
        Click(comment->Item<QAbstractButton>(IDOK));
    });
    ChooseFromContextMenu(button, QStringLiteral("コメント"));
    EXPECT_EQ(dialog.m_buttons[8].m_comment, QStringLiteral("Boiler"));
    EXPECT_EQ(button->font().weight(), QFont::Bold);

    QHelpEvent tip(QEvent::ToolTip, button->rect().center(), button->mapToGlobal(button->rect().center()));
    QApplication::sendEvent(button, &tip);
    EXPECT_EQ(button->toolTip(), QStringLiteral("QZ5P(ZENALINK):Boiler"));

    // An emptied comment counts as none, which takes the bold away again.
    WhenShown<CInpCommentDlg>([](CInpCommentDlg* comment) {
        comment->Item<QLineEdit>(1381)->clear();
        Click(comment->Item<QAbstractButton>(IDOK));
    });
    ChooseFromContextMenu(button, QStringLiteral("コメント"));
    EXPECT_EQ(button->font().weight(), QFont::Normal);

    Click(dialog.Item<QAbstractButton>(IDOK));
    EXPECT_EQ(f.station(8).type, StationType::QZ5P);
    EXPECT_TRUE(f.station(8).comment.isEmpty());
    EXPECT_EQ(f.terminalIni().GetInt("TERMINAL", "TYPE8", -1), StationType::QZ5P);
}

// Attaches CChkSTNo to a bare check box, without the dialog around it. A menu needs both
// m_typeMenu and an enabled box, so of the three cases only the last may show one. Disabling also
// replaces the cyan of QZ9H with the disabled button face, while the type label stays.
TEST(StationNumbers, ButtonWithoutTypeMenuOrDisabledIgnoresRightClicks)
{
    // The enabled button with its type menu shows that the catcher sees a menu.
    struct Case { int typeMenu; bool enabled; int menus; };
    for (const Case c : {Case{0, true, 0}, Case{1, false, 0}, Case{1, true, 1}}) {
        QCheckBox box(QStringLiteral("07"));
        CChkSTNo station;
        // station is declared after box and is therefore destroyed first, while the box it is
        // attached to still exists.
        station.Attach(&box);
        station.m_type = StationType::QZ9H;
        station.m_typeMenu = c.typeMenu;
        station.UpdateTypeLabel();
        box.setEnabled(c.enabled);
        box.show();
        MenuCatcher menus;
        QTest::mouseClick(&box, Qt::RightButton, {}, box.rect().center());
        // Whatever the click posted is handled before the count is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(menus.shown, c.menus) << c.typeMenu << " " << c.enabled;
        EXPECT_EQ(station.m_typeLabel, QStringLiteral("QZ9H(ZENALINK)"));
        EXPECT_EQ(BackgroundOf(&box), c.enabled ? QColor(0, 255, 255) : DisabledFace());
    }
}

// Sets one flag at a time on a new application, since each of the four must lock the dialog by
// itself. Stations, decade boxes and OK are disabled, but Cancel still has to work.
TEST(StationNumbers, OpensReadOnlyWhilePollingRuns)
{
    for (bool COrdovaApp::*flag : {&COrdovaApp::m_monitoring, &COrdovaApp::m_groupMonitoring,
                                   &COrdovaApp::m_logging, &COrdovaApp::m_readoutBusy}) {
        StationFixture f;
        f.app.*flag = true;
        CSetSTNoDlg dialog(f.app);
        dialog.show();
        for (int s = 1; s <= 99; ++s)
            EXPECT_FALSE(StationButton(dialog, s)->isEnabled());
        for (int d = 0; d < kDecadeCount; ++d)
            EXPECT_FALSE(DecadeBox(dialog, d)->isEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(IDOK)->isEnabled());
        Click(dialog.Item<QAbstractButton>(IDCANCEL));
        EXPECT_EQ(dialog.result(), IDCANCEL);
    }
}
