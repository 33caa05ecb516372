/*
 * Drives the graph settings dialog with mouse and key events and checks what reaches the store and
 * Terminal.ini. The fixture writes the ini file, loads the store from it and opens the dialog on
 * that store. An edit goes from the cell editor into the store; OK checks the settings and writes
 * them to the file, while Cancel reads the file back over the store. Message boxes and menus are
 * answered through DialogDriver, which has to be set up before the action that opens them.
 */
#include "GraphSettingsFixture.h"
#include "GraphWindowsKit.h"
#include "config/DialogDriver.h"

#include "graphs/menu/CGTermSetupDlg.h"
#include "model/CodeSpaces.h"
#include "platform/DialogResources.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace GraphWindowsKit;

namespace {

// GROUP3=1 counts from 0 and NAME2 from 1, so stations 3 and 12 are both in "Hall". The sections
// not starting with "[GRAPH " are there to come through a save unchanged, down to the way a number
// such as 2.000 is written.
const QByteArray kTerminalIni = "[COMM]\r\nNetType=1\r\n"
                                "[TERMINAL]\r\nTYPE3=0\r\nCOMMENT3=Press\r\nGROUP3=1\r\nTYPE5=2\r\nCOMMENT5=Line\r\n"
                                "TYPE12=6\r\nCOMMENT12=Plant\r\nGROUP12=1\r\n"
                                "[CONN]\r\nKNO3=1\r\nKNO5=1\r\nKNO12=1\r\n"
                                "[GROUP]\r\nNAME2=Hall\r\n"
                                "[TERM_STAT]\r\nPSCL3=1.0\r\nSYST12=2\r\n"
                                "[GRAPH TERMINAL]\r\nSKNONAME3=No%N\r\nTDEMANDVAL5=4.50\r\n"
                                "[GRAPH GROUP]\r\nSGNONAME2=%G\r\n"
                                "[CSV GRAPH]\r\nCH0CNT_PSCL=2.000\r\n";

// mode() clicks the same two ids whichever tab is chosen, so tab and radio together decide which
// list is shown.
constexpr int kStationsRadio = 2507;
constexpr int kGroupsRadio = 2508;

// The sections of an ini file by name, each with its bytes.
std::map<QByteArray, QByteArray> Sections(const QByteArray& ini)
{
    // Lines before the first header are kept under an empty name. Splitting at '\n' leaves each
    // '\r' in place, so a changed line ending shows up as a difference too.
    std::map<QByteArray, QByteArray> sections;
    QByteArray name;
    for (const QByteArray& line : ini.split('\n')) {
        if (line.startsWith('['))
            name = line.trimmed();
        // The empty piece after a final newline adds one more '\n' to the last section. A section
        // therefore compares equal only if it is last in both files or in neither.
        sections[name] += line + '\n';
    }
    return sections;
}

struct DialogFixture : GraphSettingsFixture {
    DialogFixture() : GraphSettingsFixture(kTerminalIni)
    {
        app.m_stationTable[12].type = StationType::QZ5P;
        config->LoadGraphSettings();
        dialog = new CGTermSetupDlg(*config);
        dialog->Create();
        // Focus checks such as hasFocus() hold only in an active window, so the fixture waits
        // until the dialog is active.
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    // The pointer is a QPointer and turns null if the dialog is already gone; deleting null does
    // nothing.
    ~DialogFixture() { delete dialog.data(); }

    QTableWidget* list() { return dialog->List(); }
    QLineEdit* editor() { return dialog->CellEditor(); }
    // Rows depend on the list shown, so the row is looked up afresh on each call. A terminal not
    // in the list gives -1, which cell() does not check: ask it only for listed terminals.
    int rowOf(int terminal)
    {
        for (size_t r = 0; r < dialog->m_rows.size(); ++r)
            if (dialog->m_rows[r].terminal == terminal)
                return static_cast<int>(r);
        return -1;
    }
    void click(int terminal, int column)
    {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        const int row = rowOf(terminal);
        ASSERT_GE(row, 0) << terminal;
        // The click goes to viewport coordinates, so the cell has to be scrolled into sight before
        // its rectangle is taken.
        list()->scrollToItem(list()->item(row, column));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(list()->item(row, column)).center());
    }
    QString cell(int terminal, int column) { return list()->item(rowOf(terminal), column)->text(); }
    // Types into a cell and leaves it with Enter.
    void type(int terminal, int column, const QString& text)
    {
        click(terminal, column);
        ASSERT_TRUE(editor()->isVisible());
        QTest::keyClicks(editor(), text);
        QTest::keyClick(editor(), Qt::Key_Return);
    }
    void mode(int tab, int radio)
    {
        dialog->Item<QTabWidget>(CGTermSetupDlg::kTab)->setCurrentIndex(tab);
        dialog->Item<QAbstractButton>(radio)->click();
    }
    void chooseLineType(int terminal, const QString& entry, QStringList* offered)
    {
        // Registered before the menu is opened, because the handler has to be waiting when it
        // appears. It writes through the caller's pointer, so the list must outlive the menu.
        DialogDriver::WhenShown<QMenu>([entry, offered](QMenu* menu) {
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                offered->append(action->text());
                if (action->text() == entry)
                    chosen = action;
            }
            // Without a matching entry the menu is closed with nothing chosen, so that it does not
            // stay open waiting for input.
            if (!chosen) {
                menu->close();
                return;
            }
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        dialog->OnLineTypeMenu(rowOf(terminal), CGraphSettingsTable::kLineTypeColumn, dialog->mapToGlobal(QPoint(20, 20)));
    }

    QPointer<CGTermSetupDlg> dialog;
};

} // namespace

TEST(GraphSettingsDialog, CellEditsGoToTerminalIniOnOkWithEveryOtherSectionByteForByte)
{
    DialogFixture f;
    // Tab "保存", stations; the file-name pattern ends as the workbooks do.
    EXPECT_EQ(GetDlgItemText(f.dialog, 2512), QStringLiteral(".xlsx"));
    // Column 1 is the save flag here. One click sets it in the store straight away, before OK.
    f.click(3, 1);
    EXPECT_EQ(f.config->m_terminals[3].m_save, 1);
    f.type(3, 3, QStringLiteral("Daily[1]/A"));
    EXPECT_FALSE(f.editor()->isVisible());
    EXPECT_EQ(f.cell(3, 3), QStringLiteral("Daily(1)A"));
    auto* fileName = f.dialog->Item<QLineEdit>(CGTermSetupDlg::kFileNameEdit);
    fileName->setFocus();
    fileName->selectAll();
    QTest::keyClicks(fileName, QStringLiteral("Day.%T:%D"));
    QTest::keyClick(fileName, Qt::Key_Return);
    EXPECT_EQ(fileName->text(), QStringLiteral("Day%T%D"));

    // Tab "保存", groups; then tab "端末", groups.
    f.mode(0, kGroupsRadio);
    EXPECT_TRUE(f.dialog->GetDlgItem(CGTermSetupDlg::kSubfoldersCheck)->isVisible());
    // In the group lists the number is the group's own, counted from 1: row 2 is m_groups[1] when
    // the file is read back.
    f.type(2, 3, QStringLiteral("Main"));
    f.mode(1, kGroupsRadio);
    EXPECT_FALSE(f.dialog->GetDlgItem(CGTermSetupDlg::kOptionsBox)->isVisible());
    f.click(2, 2);
    // Column 3 held the sheet name on the first tab and holds the demand set value on this one,
    // shown with two decimals.
    f.type(2, 3, QStringLiteral("55.5"));
    EXPECT_EQ(f.cell(2, 3), QStringLiteral("55.50"));

    // Tab "端末", stations and units.
    f.mode(1, kStationsRadio);
    EXPECT_EQ(f.dialog->m_listMode, GraphSettingsMode::TerminalStations);
    f.click(3, 4);
    f.type(3, 5, QStringLiteral("123.4"));
    f.type(3, 7, QStringLiteral("0.95"));
    // Sets the power factor watch of unit 3 of station 12. The station's own flag has to stay 0,
    // which is checked after the save.
    f.click(312, 6);
    QStringList offered;
    // The line type is stored as the entry's place counted from 0, so the third entry is read back
    // as 2.
    f.chooseLineType(3, QStringLiteral("三相3線"), &offered);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("単相2線"), QStringLiteral("単相3線"), QStringLiteral("三相3線")}));
    EXPECT_EQ(f.cell(3, 3), QStringLiteral("三相3線"));
    SaveScreenshot(f.dialog, QStringLiteral("graph-settings-dialog"));

    // Taken just before OK, so that the comparison covers what the save itself does to the file.
    const QByteArray before = f.terminalIni();
    f.dialog->Item<QAbstractButton>(1)->click();
    EXPECT_FALSE(f.dialog->isVisible());

    const auto was = Sections(before);
    const auto now = Sections(f.terminalIni());
    for (const auto& [name, bytes] : was) {
        // "[CSV GRAPH]" does not start with "[GRAPH " and is therefore compared as well. A section
        // lost in the save makes at() throw, which fails the test.
        if (!name.startsWith("[GRAPH ")) {
            EXPECT_EQ(now.at(name), bytes) << name.constData();
        }
    }

    // A second store reads the file anew, so the values below must have gone through Terminal.ini
    // and not just stayed in the dialog's store.
    CGraphConfig reread(f.app);
    reread.LoadGraphSettings();
    const GraphTermSetting& station = reread.m_terminals[3];
    EXPECT_EQ(station.m_save, 1);
    EXPECT_EQ(station.m_sheetName, QStringLiteral("Daily(1)A"));
    EXPECT_EQ(station.m_demandWatch, 1);
    EXPECT_DOUBLE_EQ(station.m_demandLimit, 123.4);
    EXPECT_DOUBLE_EQ(station.m_pfLimit, 0.95);
    EXPECT_EQ(station.m_lineType, 2);
    EXPECT_EQ(reread.m_terminals[312].m_pfWatch, 1);
    EXPECT_EQ(reread.m_terminals[12].m_pfWatch, 0);
    EXPECT_EQ(reread.m_groups[1].m_sheetName, QStringLiteral("Main"));
    EXPECT_EQ(reread.m_groups[1].m_demandWatch, 1);
    EXPECT_DOUBLE_EQ(reread.m_groups[1].m_demandLimit, 55.5);
    EXPECT_EQ(reread.m_stationFileName, QStringLiteral("Day%T%D"));
}

TEST(GraphSettingsDialog, APowerFactorOutsideZeroToOneIsRefusedWithTheRangeMessageAndAQz6dHasNone)
{
    DialogFixture f;
    f.mode(1, kStationsRadio);
    // Leaving the cell (Enter, a click on another cell, OK, another tab or
    // the groups) with 1.5 says so, keeps the editor open on what was typed
    // in the list it was typed in and stores nothing.
    QTabWidget* tab = f.dialog->Item<QTabWidget>(CGTermSetupDlg::kTab);
    const std::function<void()> leaves[] = {
        [&] { QTest::keyClick(f.editor(), Qt::Key_Return); },
        [&] { f.click(5, 2); },
        [&] { f.dialog->Item<QAbstractButton>(1)->click(); },
        [&] { tab->setCurrentIndex(0); },
        [&] { f.dialog->Item<QAbstractButton>(kGroupsRadio)->click(); },
    };
    // From the second pass on, the cell starts with the 0.95 stored by the pass before, so each
    // way of leaving is tried against a known value.
    for (const auto& leave : leaves) {
        const QString before = f.cell(3, 7);
        f.click(3, 7);
        ASSERT_TRUE(f.editor()->isVisible());
        f.editor()->selectAll();
        QTest::keyClicks(f.editor(), QStringLiteral("1.5"));
        EXPECT_EQ(DialogDriver::MessageOf(leave), QStringLiteral("数値　0～1を入力して下さい。"));
        EXPECT_TRUE(f.editor()->isVisible());
        EXPECT_EQ(f.editor()->text(), QStringLiteral("1.5"));
        // The focus may come back only after the message box has closed, hence the wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.editor()->hasFocus(); }));
        // The refused text has to be selected: the next keys then replace it instead of being
        // added to "1.5".
        EXPECT_EQ(f.editor()->selectedText(), QStringLiteral("1.5"));
        EXPECT_EQ(f.cell(3, 7), before);
        EXPECT_TRUE(f.dialog->isVisible());
        EXPECT_EQ(tab->currentIndex(), 1);
        EXPECT_TRUE(f.dialog->Item<QAbstractButton>(kStationsRadio)->isChecked());
        // Typed letters do not go in; a value in range is stored as it shows.
        QTest::keyClicks(f.editor(), QStringLiteral("0.9x5"));
        QTest::keyClick(f.editor(), Qt::Key_Return);
        EXPECT_FALSE(f.editor()->isVisible());
        EXPECT_EQ(f.cell(3, 7), QStringLiteral("0.95"));
        EXPECT_DOUBLE_EQ(f.config->m_terminals[3].m_pfLimit, 0.95);
    }

    // Station 5 is a QZ6D: its power factor cell stays empty and a click opens no editor. Its
    // demand value shows one decimal, 4.50 in the file becoming 4.5.
    f.click(5, 7);
    EXPECT_FALSE(f.editor()->isVisible());
    EXPECT_TRUE(f.cell(5, 7).isEmpty());
    EXPECT_EQ(f.cell(5, 5), QStringLiteral("4.5"));
    QStringList offered;
    // No entry has an empty text, so this only collects what is offered and closes the menu.
    f.chooseLineType(5, QString(), &offered);
    EXPECT_FALSE(offered.contains(QStringLiteral("三相4線")));
}

TEST(GraphSettingsDialog, OkNamesWhatIsMissingAndCancelReadsTheFileAgain)
{
    DialogFixture f;
    f.dialog->Item<QLineEdit>(CGTermSetupDlg::kFileNameEdit)->clear();
    // Two settings are missing now. OK stops at the first, the file name, and names the sheet only
    // once that is filled in.
    f.config->m_terminals[5].m_sheetName.clear();
    const QString first = DialogDriver::MessageOf([&] { f.dialog->Item<QAbstractButton>(1)->click(); });
    EXPECT_EQ(first, QStringLiteral("\"個別 ファイル名:\"\nが未入力です。"));
    EXPECT_TRUE(f.dialog->isVisible());
    f.dialog->Item<QLineEdit>(CGTermSetupDlg::kFileNameEdit)->setText(QStringLiteral("%T"));
    const QString second = DialogDriver::MessageOf([&] { f.dialog->Item<QAbstractButton>(1)->click(); });
    EXPECT_EQ(second, QStringLiteral("\"局番05 シート名\"\nが未入力です。"));

    // A set value out of range in the file: named on OK, and its cell opens.
    f.config->m_terminals[5].m_sheetName = QStringLiteral("x");
    // Unit 112 is not edited through a cell, so the bad value is first met on OK. The dialog then
    // has to change to the list that shows the unit and open the editor on its row.
    f.config->m_terminals[112].m_pfLimit = 1.5;
    const QString range = DialogDriver::MessageOf([&] { f.dialog->Item<QAbstractButton>(1)->click(); });
    EXPECT_EQ(range, QStringLiteral("数値　0～1を入力して下さい。"));
    EXPECT_EQ(f.dialog->m_listMode, GraphSettingsMode::TerminalStations);
    EXPECT_TRUE(f.editor()->isVisible());
    EXPECT_EQ(f.dialog->m_rows[static_cast<size_t>(f.dialog->m_clickRow)].terminal, 112);

    const QByteArray before = f.terminalIni();
    // Cancel is pressed while the editor still holds the value out of range. The file has to stay
    // as it is, and the store must lose the changes made since loading.
    f.dialog->Item<QAbstractButton>(2)->click();
    EXPECT_EQ(f.terminalIni(), before);
    EXPECT_EQ(f.config->m_stationFileName, QStringLiteral("%T_%D"));
    EXPECT_EQ(f.config->m_terminals[5].m_sheetName, QStringLiteral("No%N"));
    EXPECT_EQ(f.config->m_terminals[112].m_pfLimit, 0.0);
    // The CSV channel settings have to hold their file value after Cancel too: CH0CNT_PSCL=2.000.
    EXPECT_EQ(f.config->m_csvChannels[0].m_prescale, 2.0);
}
