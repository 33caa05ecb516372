/*
 * Exercises CSetGroupDlg against a Terminal.ini in a temporary folder, from what its rows display
 * to what Apply, OK and Cancel leave behind. The tests set up COrdovaApp through GroupFixture,
 * build the dialog on it and press its buttons by way of DialogDriver. A click that opens a
 * message box or the station picker does not return until that window closes, so the code that
 * answers it is armed with WhenShown beforehand. Results are read from the dialog's working copy,
 * from the tables in COrdovaApp and from the file, since the three change at different moments.
 */
#include "DialogDriver.h"

#include "config/CSetGroupDlg.h"
#include "config/CSetSTNoDlg.h"
#include "config/TerminalIniText.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CPrivateProfile.h"
#include "platform/DialogResources.h"
#include "platform/MsgBoxTypes.h"
#include "platform/TempFolder.h"

#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace DialogDriver;

namespace {

// folder is declared before app and so outlives it: the work folder that app was given exists
// until app is destroyed.
struct GroupFixture
{
    GroupFixture() { app.m_workFolder = folder.path(); }
    StationRecord& station(int s) { return app.m_stationTable.Record(s, 0); }
    // Registers station s and puts it into group, counted from 0; -1 leaves it without a group.
    // Registration matters because the picker offers no unregistered station.
    void member(int s, int group, int type = StationType::QZ6C, const QString& comment = {})
    {
        station(s).registered = true;
        station(s).group = group;
        station(s).type = type;
        station(s).comment = comment;
    }
    bool fileWritten() const { return QFile::exists(folder.file("Terminal.ini")); }

    TempFolder folder;
    COrdovaApp app;
};

// Cell ids run row by row, ten to a group, so group 2 with k = 1 is kFirstCell + 21. A k of 10
// would already be the first cell of the next row.
QLabel* Cell(const CSetGroupDlg& dialog, int group, int k)
{
    return dialog.Item<QLabel>(CSetGroupDlg::kFirstCell + group * 10 + k);
}

QStringList RowTexts(const CSetGroupDlg& dialog, int group)
{
    QStringList texts;
    for (int k = 0; k < 10; ++k)
        texts << Cell(dialog, group, k)->text();
    return texts;
}

QLineEdit* NameEdit(const CSetGroupDlg& dialog, int group)
{
    return dialog.Item<QLineEdit>(CSetGroupDlg::kFirstNameEdit + group);
}

// Samples near the top edge at mid width, to get the cell's background and not a stroke of its
// digits.
QColor BackgroundOf(QWidget* widget)
{
    return widget->grab().toImage().pixelColor(widget->width() / 2, 2);
}

// Sends the help event before reading the property, so a tip that is filled in only on demand is
// there to be read.
QString ToolTipOf(QWidget* widget)
{
    QHelpEvent tip(QEvent::ToolTip, widget->rect().center(), widget->mapToGlobal(widget->rect().center()));
    QApplication::sendEvent(widget, &tip);
    return widget->toolTip();
}

} // namespace

// Station 9 is added before 4 but expected after it, since a row lists its members in ascending
// order. That makes cell 0 station 4, without a comment, and cell 1 station 9, with one. Groups
// count from 0 in the table and from 1 on screen, so index 2 carries the label グループ3.
TEST(GroupSettingsDialog, RowsShowNamesAndMembersInTheirTypesColoursBoldWhenCommented)
{
    GroupFixture f;
    f.app.m_groups[2].name = QStringLiteral("Boilers");
    f.member(9, 2, StationType::QZ5P, QStringLiteral("East"));
    f.member(4, 2, StationType::QZ6C);
    CSetGroupDlg dialog(f.app);
    dialog.show();
    EXPECT_EQ(GetDlgItemText(&dialog, CSetGroupDlg::kFirstRowLabel + 2), QStringLiteral("グループ3:"));
    EXPECT_EQ(NameEdit(dialog, 2)->text(), QStringLiteral("Boilers"));
    EXPECT_EQ(NameEdit(dialog, 2)->maxLength(), kTerminalIniTextBytes);
    EXPECT_EQ(RowTexts(dialog, 2).mid(0, 3), (QStringList{"04", "09", ""}));
    EXPECT_EQ(Cell(dialog, 2, 0)->font().weight(), QFont::Normal);
    EXPECT_EQ(Cell(dialog, 2, 1)->font().weight(), QFont::Bold);
    EXPECT_EQ(BackgroundOf(Cell(dialog, 2, 1)), QColor(204, 153, 255));
    EXPECT_EQ(BackgroundOf(Cell(dialog, 2, 0)), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(ToolTipOf(Cell(dialog, 2, 1)), QStringLiteral("QZ5P(ZENALINK):East"));
    // A member without a comment keeps the colon after its type here; only a cell without a member
    // has no tip.
    EXPECT_EQ(ToolTipOf(Cell(dialog, 2, 0)), QStringLiteral("QZ6C(電力測定):"));
    EXPECT_TRUE(ToolTipOf(Cell(dialog, 2, 2)).isEmpty());
}

// Stations 20 to 31 make twelve members, two more than a row has cells. The group has a name, so
// the name check passes and the member count is what stops Apply.
TEST(GroupSettingsDialog, AGroupOfMoreThanTenFromTheFileShowsTenAndCannotBeApplied)
{
    GroupFixture f;
    f.app.m_groups[0].name = QStringLiteral("Big");
    for (int s = 20; s <= 31; ++s)
        f.member(s, 0);
    CSetGroupDlg dialog(f.app);
    dialog.show();
    EXPECT_EQ(RowTexts(dialog, 0), (QStringList{"20", "21", "22", "23", "24", "25", "26", "27", "28", "29"}));
    EXPECT_TRUE(RowTexts(dialog, 1).join(QString()).isEmpty()) << "nothing spills into the next row";
    const QString message = MessageOf([&] { Click(dialog.Item<QAbstractButton>(CSetGroupDlg::kApplyButton)); });
    EXPECT_EQ(message, QStringLiteral("1グループに登録できる端末は10個までです。"));
    EXPECT_EQ(dialog.m_applied, 0);
    EXPECT_FALSE(f.fileWritten());
}

// Both groups have a member and therefore need a name. Blanks alone count as no name, and "Hall"
// clashes with "Hall " because outer blanks are ignored in the comparison; the later group of the
// pair gets the focus. The message does not say which group it means, so the focus has to.
TEST(GroupSettingsDialog, NamesAreCheckedBeforeAnythingIsStoredAndTheFocusGoesToTheGroup)
{
    struct Case { QString first; QString second; QString message; int group; };
    const Case cases[] = {
        {QStringLiteral("  "), QStringLiteral("B"), QStringLiteral("\"グループ名\"が未入力です。"), 0},
        {QStringLiteral("Hall"), QStringLiteral("Hall "), QStringLiteral("\"グループ名\"エラー : Hall"), 1},
    };
    for (const Case& c : cases) {
        GroupFixture f;
        f.member(1, 0);
        f.member(2, 1);
        CSetGroupDlg dialog(f.app);
        dialog.show();
        NameEdit(dialog, 0)->setText(c.first);
        NameEdit(dialog, 1)->setText(c.second);
        QString message;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Armed by hand because MessageOf hands back only the text, and the icon is checked as
        // well.
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            message = box->text();
            icon = box->icon();
            box->buttons().first()->click();
        });
        Click(dialog.Item<QAbstractButton>(IDOK));
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(icon, QMessageBox::Warning);
        EXPECT_EQ(dialog.focusWidget(), NameEdit(dialog, c.group)) << "the focus shows the group the message means";
        EXPECT_TRUE(dialog.isVisible()) << "OK after a failed check keeps the dialog open";
        EXPECT_FALSE(f.fileWritten());
        EXPECT_TRUE(f.app.m_groups[0].name.isEmpty());
    }
}

// Station 2 is the sole member of group 1, so taking it out in the working copy must also clear
// that group's inUse flag on Apply. Group 1 may then stay nameless, which is why no message is
// expected.
TEST(GroupSettingsDialog, ApplyStoresEverythingAndKeepsTheDialogOpen)
{
    GroupFixture f;
    f.member(1, 0);
    f.member(2, 1);
    f.app.m_groups[1].inUse = true;
    CSetGroupDlg dialog(f.app);
    dialog.show();
    dialog.m_stations[2].group = -1;   // as the picker would leave it
    NameEdit(dialog, 0)->setText(QStringLiteral("Line A "));
    EXPECT_TRUE(MessageOf([&] { Click(dialog.Item<QAbstractButton>(CSetGroupDlg::kApplyButton)); }).isEmpty());
    EXPECT_EQ(dialog.m_applied, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(f.app.m_groups[0].name, QStringLiteral("Line A "));
    EXPECT_TRUE(f.app.m_groups[0].inUse);
    EXPECT_FALSE(f.app.m_groups[1].inUse) << "its last member left";
    EXPECT_EQ(f.station(2).group, -1);
    // NAME keys count groups from 1, while GROUP keys carry the station number and hold the group
    // index from 0. The trailing blank of the name survives in memory but does not come back from
    // the file. The default of -9 tells a missing key from a stored -1.
    const CPrivateProfile ini(f.folder.file("Terminal.ini"));
    EXPECT_EQ(ini.GetString("GROUP", "NAME1", {}, 50), QStringLiteral("Line A"));
    EXPECT_EQ(ini.GetInt("TERMINAL", "GROUP1", -9), 0);
    EXPECT_EQ(ini.GetInt("TERMINAL", "GROUP2", -9), -1);
    Click(dialog.Item<QAbstractButton>(IDOK));
    EXPECT_EQ(dialog.result(), IDOK);
}

// Two picks are made for group 3, the first cancelled and the second confirmed. Opening the picker
// already moves the typed names into the group table, whereas members stay in the working copy
// until Apply or OK, so the final Cancel drops station 6 again.
TEST(GroupSettingsDialog, PickButtonEditsTheWorkingCopyAndKeepsTypedNames)
{
    GroupFixture f;
    f.member(5, -1);
    f.member(6, -1);
    CSetGroupDlg dialog(f.app);
    dialog.show();
    NameEdit(dialog, 0)->setText(QStringLiteral("Typed"));
    WhenShown<CSetSTNoDlg>([](CSetSTNoDlg* picker) {
        EXPECT_EQ(picker->m_group, 3);
        EXPECT_FALSE(picker->Item<QAbstractButton>(CSetSTNoDlg::kFirstButton + 7)->isEnabled());
        Click(picker->Item<QAbstractButton>(CSetSTNoDlg::kFirstButton + 6));
        Click(picker->Item<QAbstractButton>(IDCANCEL));
    });
    Click(dialog.Item<QAbstractButton>(CSetGroupDlg::kFirstPickButton + 3));
    EXPECT_TRUE(RowTexts(dialog, 3).join(QString()).isEmpty()) << "a cancelled pick changes no member";
    EXPECT_EQ(f.app.m_groups[0].name, QStringLiteral("Typed")) << "typed names are kept in the group table";
    EXPECT_EQ(NameEdit(dialog, 0)->text(), QStringLiteral("Typed"));

    // A watcher stops after its first window, so the second pick needs one of its own.
    WhenShown<CSetSTNoDlg>([](CSetSTNoDlg* picker) {
        Click(picker->Item<QAbstractButton>(CSetSTNoDlg::kFirstButton + 6));
        Click(picker->Item<QAbstractButton>(IDOK));
    });
    Click(dialog.Item<QAbstractButton>(CSetGroupDlg::kFirstPickButton + 3));
    EXPECT_EQ(RowTexts(dialog, 3).first(), QStringLiteral("06"));
    EXPECT_EQ(f.station(6).group, -1) << "stored only by Apply or OK";
    Click(dialog.Item<QAbstractButton>(IDCANCEL));
    EXPECT_EQ(f.station(6).group, -1);
    EXPECT_FALSE(f.fileWritten());
}

// One polling flag is enough to lock the names, the pick buttons, Apply and OK of all 16 groups.
// Leaving must still work, and Escape counts as IDCANCEL.
TEST(GroupSettingsDialog, OnlyShowsWhilePollingAndEscapeCancels)
{
    GroupFixture f;
    f.app.m_logging = true;
    CSetGroupDlg dialog(f.app);
    dialog.show();
    for (int g = 0; g < 16; ++g) {
        EXPECT_FALSE(NameEdit(dialog, g)->isEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(CSetGroupDlg::kFirstPickButton + g)->isEnabled());
    }
    EXPECT_FALSE(dialog.GetDlgItem(IDOK)->isEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(CSetGroupDlg::kApplyButton)->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), IDCANCEL);
}
