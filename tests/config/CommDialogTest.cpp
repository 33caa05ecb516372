/*
 * Opens the communication settings dialog on an ini file in a temporary folder, works its controls
 * and checks what ends up in the file and in the application object. The fixtures write the files
 * and set the work folder before the dialog is built, because the tests call no load function and
 * expect the file's values in the controls. After OK or Cancel the file is read again, as raw
 * bytes where text must stay untouched and through CPrivateProfile where single values count.
 */
#include "DialogDriver.h"

#include "config/CCommEther.h"
#include "config/CSetCommDlg.h"
#include "config/CTabGrp1Dlg.h"
#include "config/PortText.h"
#include "model/COrdovaApp.h"
#include "platform/CIPAddressCtrl.h"
#include "platform/CPrivateProfile.h"
#include "platform/CResources.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/DialogResources.h"
#include "platform/MsgBoxTypes.h"
#include "platform/TempFolder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace DialogDriver;

namespace {

constexpr int kNetTypeCombo = CSetCommDlg::kNetTypeCombo;
constexpr int kTimeoutEdit = CSetCommDlg::kTimeoutEdit;
constexpr int kTimeoutSpin = CSetCommDlg::kTimeoutSpin;
constexpr int kRetryCombo = CSetCommDlg::kRetryCombo;
constexpr int kDefaultsButton = CSetCommDlg::kDefaultsButton;
constexpr int kPortCombo = 1369;
constexpr int kBaudCombo = 1370;

// The values differ from the defaults the tests look for, such as TIMEOUT=3 against 1 and
// RemotePort=4001 against 9095, so a wrong reset shows. CR LF matters because texts are compared
// byte for byte.
const QByteArray kFullFile = "[NETWORK]\r\nTYPE=1\r\nTIMEOUT=3\r\nRETRY=2\r\n"
                             "[RS232C]\r\nPORT=3\r\nBAUDRATE=9600\r\nLENGTH=7\r\nPARITY=e\r\nSTOPBIT=1\r\n"
                             "[ETHERNET]\r\nLocalPort=5000\r\nRemoteIP=10.0.0.5\r\nRemotePort=4001\r\n"
                             "IPGroup1=10.0.1.1\r\nPortGroup1=4101\r\nIPGroup2=10.0.1.2\r\nPortGroup2=4102\r\n"
                             "[USB]\r\nPORT=12\r\n";

// Declare it before the dialog built on it. Members are destroyed in reverse order, so the
// application goes before the folder it points to.
struct CommFixture
{
    explicit CommFixture(const QByteArray& text = kFullFile)
    {
        folder.write("CommSetting.ini", text);
        // Character devices that every machine has stand in for serial lines.
        folder.write("ComPorts.ini", "[PORTS]\r\nCOM12=/dev/zero\r\nCOM1=/dev/null\r\nCOM3=/dev/full\r\n");
        app.m_workFolder = folder.path();
    }
    QByteArray file() const { return TempFolder::read(folder.file("CommSetting.ini")); }
    CPrivateProfile ini() const { return CPrivateProfile(folder.file("CommSetting.ini")); }

    TempFolder folder;
    COrdovaApp app;
};

// The dialog open on the Ethernet page with station 4 in the first group,
// so that the page shows a tab per group.
struct GroupedEthernet
{
    explicit GroupedEthernet(const QByteArray& text = kFullFile)
        : f(text)
    {
        // Groups count from 0 here, so 0 is the first group. It is set before the dialog is made,
        // so that the page finds a grouped station when it is built.
        f.app.m_stationTable.Record(4, 0).group = 0;
        dialog = std::make_unique<CSetCommDlg>(f.app);
        dialog->show();
        page = qobject_cast<CCommEther*>(dialog->Page());
        tabs = page ? GetDlgItemAs<QTabWidget>(page, 1467) : nullptr;
    }

    CommFixture f;
    std::unique_ptr<CSetCommDlg> dialog;
    // Neither pointer is owned. Both belong to the page shown when the constructor ran and stay
    // null if that is no Ethernet page.
    CCommEther* page = nullptr;
    QTabWidget* tabs = nullptr;
};

QComboBox* Combo(const QWidget* host, int id) { return GetDlgItemAs<QComboBox>(host, id); }

// Qt signals a change only when the index differs from the current one. The zero wait then runs
// queued events, so the caller sees the dialog after the change.
void Choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    QTest::qWait(0);
}

QList<int> ComboData(const QComboBox* combo)
{
    QList<int> data;
    for (int i = 0; i < combo->count(); ++i)
        data << combo->itemData(i).toInt();
    return data;
}

// The lines of one section of an ini text, as they stand.
QByteArray Section(const QByteArray& text, const QByteArray& name)
{
    const qsizetype start = text.indexOf("[" + name + "]");
    if (start < 0)
        return {};
    // The search wants a line end before the bracket, so it passes over the section's own header.
    // The result stops before that line end: NETWORK in kFullFile ends in RETRY=2 with no CR LF.
    // The last section runs to the end of the text, final line end included.
    const qsizetype end = text.indexOf("\r\n[", start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

} // namespace

// Starts on the Ethernet entry, moves to entry 0, edits the serial page and saves. Only the RS232C
// section and the TYPE line may differ afterwards, and the application must hold the new values
// too.
TEST(CommSettingsDialog, RS232CChoiceWritesOnlyItsOwnSection)
{
    CommFixture f;
    CSetCommDlg dialog(f.app);
    dialog.show();
    EXPECT_EQ(Combo(&dialog, kNetTypeCombo)->currentIndex(), 1);
    EXPECT_FALSE(dialog.GetDlgItem(CSetCommDlg::kViewOnlyNote)->isVisible()) << "nothing to explain";
    Choose(Combo(&dialog, kNetTypeCombo), 0);
    QWidget* page = dialog.Page();
    ASSERT_NE(page, nullptr);
    // ComPorts.ini names 12, 1 and 3 in that order, so the list is sorted by number; as text, 12
    // would come before 3. Entries after the third are not compared.
    EXPECT_EQ(ComboData(Combo(page, kPortCombo)).mid(0, 3), (QList<int>{1, 3, 12}));
    EXPECT_EQ(Combo(page, kPortCombo)->currentData().toInt(), 3);
    EXPECT_EQ(Combo(page, kBaudCombo)->currentText(), QStringLiteral("9600"));
    // These two are checked for LENGTH=7 and PARITY=e. Clicking 1460 and 1461 further down turns
    // the saved lines into LENGTH=8 and PARITY=n.
    EXPECT_TRUE(IsDlgButtonChecked(page, 1459));
    EXPECT_TRUE(IsDlgButtonChecked(page, 1463));
    EXPECT_FALSE(GetDlgItem(page, 1465)->isEnabled()) << "two stop bits are never offered";

    Choose(Combo(page, kPortCombo), Combo(page, kPortCombo)->findData(12));
    Choose(Combo(page, kBaudCombo), 4);
    Click(GetDlgItemAs<QAbstractButton>(page, 1460));
    Click(GetDlgItemAs<QAbstractButton>(page, 1461));
    Click(dialog.Item<QAbstractButton>(IDOK));
    EXPECT_EQ(dialog.result(), IDOK);

    const QByteArray after = f.file();
    EXPECT_EQ(Section(after, "RS232C"),
              QByteArray("[RS232C]\r\nPORT=12\r\nBAUDRATE=38400\r\nLENGTH=8\r\nPARITY=n\r\nSTOPBIT=1"));
    EXPECT_EQ(Section(after, "NETWORK"), QByteArray("[NETWORK]\r\nTYPE=0\r\nTIMEOUT=3\r\nRETRY=2"));
    EXPECT_EQ(Section(after, "ETHERNET"), Section(kFullFile, "ETHERNET"));
    EXPECT_EQ(Section(after, "USB"), Section(kFullFile, "USB"));
    EXPECT_EQ(f.app.m_netType, 0);
    EXPECT_EQ(f.app.m_serial.comPort, 12);
    EXPECT_EQ(f.app.m_serial.baudRate, 38400);
}

// The button changes controls only: the time-out edit shows 1, yet after Cancel the file has the
// same bytes and m_timeoutSec still has the 3 read from it.
TEST(CommSettingsDialog, DefaultsThenCancelLeaveTheFileByteForByte)
{
    CommFixture f;
    CSetCommDlg dialog(f.app);
    dialog.show();
    Click(dialog.Item<QAbstractButton>(kDefaultsButton));
    EXPECT_EQ(GetDlgItemText(&dialog, kTimeoutEdit), QStringLiteral("1"));
    EXPECT_EQ(Combo(&dialog, kRetryCombo)->currentIndex(), 0);
    auto* child = dialog.Page()->findChild<CTabGrp1Dlg*>();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetDlgItemAs<CIPAddressCtrl>(child, CTabGrp1Dlg::kAddress)->text(), QStringLiteral("192.168.0.100"));
    EXPECT_EQ(GetDlgItemText(child, CTabGrp1Dlg::kPort), QStringLiteral("9095"));
    Click(dialog.Item<QAbstractButton>(IDCANCEL));
    EXPECT_EQ(dialog.result(), IDCANCEL);
    EXPECT_EQ(f.file(), kFullFile);
    EXPECT_EQ(f.app.m_timeoutSec, 3);
}

// OK also writes the defaults to links that are not on screen: IPGroup16 is absent from kFullFile
// and has the default address afterwards. The RS-232C type is not chosen, so its section stays.
TEST(CommSettingsDialog, DefaultsThenOkWriteTheDefaultsOfTheChosenType)
{
    CommFixture f;
    CSetCommDlg dialog(f.app);
    dialog.show();
    Click(dialog.Item<QAbstractButton>(kDefaultsButton));
    EXPECT_EQ(GetDlgItemText(dialog.Page(), CCommEther::kLocalPort), QStringLiteral("0"));
    Click(dialog.Item<QAbstractButton>(IDOK));
    const CPrivateProfile ini = f.ini();
    EXPECT_EQ(ini.GetInt("NETWORK", "TIMEOUT", 0), 1);
    // The fallback of -1 tells a written 0 from a missing key, as for LocalPort below.
    EXPECT_EQ(ini.GetInt("NETWORK", "RETRY", -1), 0);
    EXPECT_EQ(ini.GetString("ETHERNET", "RemoteIP", {}, 50), QStringLiteral("192.168.0.100"));
    EXPECT_EQ(ini.GetString("ETHERNET", "IPGroup16", {}, 50), QStringLiteral("192.168.0.100"));
    EXPECT_EQ(ini.GetInt("ETHERNET", "PortGroup16", 0), 9095);
    EXPECT_EQ(ini.GetInt("ETHERNET", "LocalPort", -1), 0) << "every field shown gets its default";
    EXPECT_EQ(ini.GetInt("RS232C", "BAUDRATE", 0), 9600) << "other types' sections stay";
}

// Starts at 98, so the first of three clicks reaches 99 and the other two must leave it there. Of
// the keys typed afterwards only 1 and 2 stay, and OK writes 12.
TEST(CommSettingsDialog, TimeOutTakesDigitsOnlyAndStepsWithinOneToNinetyNine)
{
    CommFixture f("[NETWORK]\r\nTIMEOUT=98\r\n");
    CSetCommDlg dialog(f.app);
    dialog.show();
    auto* edit = dialog.Item<QLineEdit>(kTimeoutEdit);
    auto* spin = dialog.Item<CSpinButtonCtrl>(kTimeoutSpin);
    EXPECT_EQ(spin->Lower(), 1);
    EXPECT_EQ(spin->Upper(), 99);
    const QList<QToolButton*> arrows = spin->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    // The arrows are told apart by position, so the test does not depend on the order of the
    // children.
    QToolButton* up = arrows[0]->geometry().top() < arrows[1]->geometry().top() ? arrows[0] : arrows[1];
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("99"));

    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("a1x2"));
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    Click(dialog.Item<QAbstractButton>(IDOK));
    EXPECT_EQ(f.ini().GetInt("NETWORK", "TIMEOUT", 0), 12);
    EXPECT_EQ(f.app.m_timeoutSec, 12);
}

// 150 is shown as 99, -3 as 1, and abc, which has no digits, as 1 too. The correction lives in the
// control, so Cancel must not carry it into the file.
TEST(CommSettingsDialog, HandEditedTimeOutShowsTheNearestLimitOfTheSpin)
{
    struct Case { const char* file; const char* shown; };
    for (const Case& c : {Case{"[NETWORK]\r\nTIMEOUT=150\r\n", "99"}, Case{"[NETWORK]\r\nTIMEOUT=-3\r\n", "1"},
                          Case{"[NETWORK]\r\nTIMEOUT=abc\r\n", "1"}}) {
        CommFixture f(c.file);
        CSetCommDlg dialog(f.app);
        dialog.show();
        EXPECT_EQ(GetDlgItemText(&dialog, kTimeoutEdit), QLatin1String(c.shown)) << c.file;
        Click(dialog.Item<QAbstractButton>(IDCANCEL));
        EXPECT_EQ(f.file(), QByteArray(c.file)) << "Cancel keeps the file's text";
    }
}

// OK must not take an empty selection as a value: PORT=5 has no entry, the combo stands at -1, and
// the file still says 5 after saving. RETRY=7 differs, being brought to 3 on reading and written
// as 3.
TEST(CommSettingsDialog, ValuesTheListsLackKeepTheFilesValue)
{
    // A port that is not present, and a type the list lacks; a retry count
    // beyond the list is read as the nearest it has.
    for (const char* text : {"[NETWORK]\r\nTYPE=0\r\nRETRY=7\r\n[RS232C]\r\nPORT=5\r\n",
                             "[NETWORK]\r\nTYPE=2\r\nRETRY=7\r\n[USB]\r\nPORT=5\r\n"}) {
        CommFixture f(text);
        CSetCommDlg dialog(f.app);
        dialog.show();
        EXPECT_EQ(Combo(&dialog, kRetryCombo)->currentIndex(), 3);
        EXPECT_EQ(Combo(dialog.Page(), kPortCombo)->currentIndex(), -1);
        Click(dialog.Item<QAbstractButton>(IDOK));
        const CPrivateProfile ini = f.ini();
        EXPECT_EQ(ini.GetInt("NETWORK", "RETRY", 0), 3) << text;
        EXPECT_EQ(ini.GetInt(f.app.m_netType == 0 ? "RS232C" : "USB", "PORT", 0), 5) << text;
    }
    CommFixture f("[NETWORK]\r\nTYPE=5\r\n");
    CSetCommDlg dialog(f.app);
    dialog.show();
    EXPECT_EQ(Combo(&dialog, kNetTypeCombo)->currentIndex(), -1);
    // An unknown type has no page, so users of Page() must allow for null. OK still works and
    // writes the 5 back.
    EXPECT_EQ(dialog.Page(), nullptr);
    Click(dialog.Item<QAbstractButton>(IDOK));
    EXPECT_EQ(f.ini().GetInt("NETWORK", "TYPE", 0), 5);
}

// No station is in a group, so the tabs are hidden and m_curTab is -1. The child page then edits
// RemoteIP and RemotePort.
TEST(CommSettingsDialog, EthernetWithoutGroupsEditsTheSingleLink)
{
    CommFixture f;
    CSetCommDlg dialog(f.app);
    dialog.show();
    auto* page = qobject_cast<CCommEther*>(dialog.Page());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(GetDlgItem(page, 1467)->isVisible());
    EXPECT_EQ(page->m_curTab, -1);
    EXPECT_EQ(GetDlgItemText(page, CCommEther::kLocalPort), QStringLiteral("5000"));
    auto* address = GetDlgItemAs<CIPAddressCtrl>(page->m_pGroupPage, CTabGrp1Dlg::kAddress);
    EXPECT_EQ(address->text(), QStringLiteral("10.0.0.5"));
    address->setText(QStringLiteral("10.0.0.9"));
    SetDlgItemText(page->m_pGroupPage, CTabGrp1Dlg::kPort, QStringLiteral("4009"));
    SetDlgItemText(page, CCommEther::kLocalPort, QStringLiteral(" 6000"));
    Click(dialog.Item<QAbstractButton>(IDOK));
    const CPrivateProfile ini = f.ini();
    EXPECT_EQ(ini.GetString("ETHERNET", "RemoteIP", {}, 50), QStringLiteral("10.0.0.9"));
    EXPECT_EQ(ini.GetInt("ETHERNET", "RemotePort", 0), 4009);
    EXPECT_EQ(ini.GetInt("ETHERNET", "LocalPort", 0), 6000);
    EXPECT_EQ(ini.GetInt("RS232C", "PORT", 0), 3);
}

// Local ports run from 0 to 65535 and remote ports from 1, so the text 0 is taken in the one and
// refused in the other. A refusal keeps the dialog open, puts the focus on the rejected edit and
// writes nothing.
TEST(CommSettingsDialog, PortsOutsideTheirRangeAreRefusedOnOkAndTheFileStays)
{
    // written is the number expected in the file, or -1 when OK must refuse the text.
    struct Case { bool local; const char* text; int written; };
    const Case cases[] = {
        {true, "70000", -1}, {true, "", -1}, {true, "-1", -1}, {true, "0", 0}, {true, "65535", 65535},
        {false, "99999", -1}, {false, "0", -1}, {false, "4009x", -1}, {false, " ", -1}, {false, "1", 1},
    };
    for (const Case& c : cases) {
        CommFixture f;
        CSetCommDlg dialog(f.app);
        dialog.show();
        auto* page = qobject_cast<CCommEther*>(dialog.Page());
        ASSERT_NE(page, nullptr);
        QLineEdit* edit = c.local ? GetDlgItemAs<QLineEdit>(page, CCommEther::kLocalPort) : page->m_pGroupPage->PortEdit();
        edit->setText(QString::fromUtf8(c.text));
        // The click runs inside MessageOf, which hands back the text of the message box, or an
        // empty string without one.
        const QString message = MessageOf([&] { Click(dialog.Item<QAbstractButton>(IDOK)); });
        if (c.written < 0) {
            EXPECT_EQ(message, PortRangeMessage(c.local ? kMinLocalPort : kMinRemotePort)) << c.text;
            EXPECT_TRUE(dialog.isVisible()) << c.text;
            EXPECT_EQ(dialog.focusWidget(), edit) << c.text;
            EXPECT_EQ(f.file(), kFullFile) << c.text;
            Click(dialog.Item<QAbstractButton>(IDCANCEL));
        } else {
            EXPECT_TRUE(message.isEmpty()) << c.text;
            EXPECT_EQ(dialog.result(), IDOK) << c.text;
            EXPECT_EQ(f.ini().GetInt("ETHERNET", c.local ? "LocalPort" : "RemotePort", -1), c.written) << c.text;
        }
    }
}

// The working copy keeps numbers only: a tab's port is checked as the tab
// is left and as OK saves, and a port the file held out of range comes as
// the nearest port.
TEST(CommSettingsDialog, EthernetWithGroupsRefusesABadPortOnItsTab)
{
    GroupedEthernet g(QByteArray(kFullFile).replace("PortGroup2=4102", "PortGroup2=4102\r\nPortGroup5=99999"));
    ASSERT_NE(g.page, nullptr);
    CCommEther* page = g.page;
    QTabWidget* tabs = g.tabs;
    CSetCommDlg& dialog = *g.dialog;
    // The same edit serves the tabs visited here and is refilled on a change, so the pointer stays
    // good.
    QLineEdit* port = page->m_pGroupPage->PortEdit();
    port->setText(QStringLiteral("80a"));
    // Leaving tab 0 with 80a is refused: the tab control goes back to 0 and the typed text stays
    // for correction.
    EXPECT_EQ(MessageOf([&] { tabs->setCurrentIndex(1); }), PortRangeMessage(kMinRemotePort));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(page->m_curTab, 0);
    EXPECT_EQ(port->text(), QStringLiteral("80a"));

    port->setText(QStringLiteral("4111"));
    // Tab 4 is group 5. Leaving tab 0 stores 4111 for group 1, and the 99999 from the file shows
    // as 65535.
    tabs->setCurrentIndex(4);
    EXPECT_EQ(port->text(), QStringLiteral("65535"));
    port->setText(QStringLiteral("4105"));
    Click(dialog.Item<QAbstractButton>(IDOK));
    EXPECT_EQ(dialog.result(), IDOK);
    const CPrivateProfile ini = g.f.ini();
    EXPECT_EQ(ini.GetInt("ETHERNET", "PortGroup1", 0), 4111);
    EXPECT_EQ(ini.GetInt("ETHERNET", "PortGroup5", 0), 4105);
}

// One grouped station is enough to show all 16 tabs. Changing the tab stores the address typed for
// group 1 and loads group 2 into the same controls. RemoteIP belongs to the single link, which the
// tabs do not edit, so it keeps 10.0.0.5.
TEST(CommSettingsDialog, EthernetWithGroupsEditsEachGroupByTab)
{
    GroupedEthernet g;
    ASSERT_NE(g.page, nullptr);
    CCommEther* page = g.page;
    QTabWidget* tabs = g.tabs;
    CSetCommDlg& dialog = *g.dialog;
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_EQ(tabs->count(), 16);
    EXPECT_EQ(page->m_curTab, 0);
    auto* address = GetDlgItemAs<CIPAddressCtrl>(page->m_pGroupPage, CTabGrp1Dlg::kAddress);
    EXPECT_EQ(address->text(), QStringLiteral("10.0.1.1"));

    address->setText(QStringLiteral("10.0.1.11"));
    tabs->setCurrentIndex(1);
    EXPECT_EQ(address->text(), QStringLiteral("10.0.1.2"));
    EXPECT_EQ(GetDlgItemText(page->m_pGroupPage, CTabGrp1Dlg::kPort), QStringLiteral("4102"));
    SetDlgItemText(page->m_pGroupPage, CTabGrp1Dlg::kPort, QStringLiteral("4202"));
    Click(dialog.Item<QAbstractButton>(IDOK));

    const CPrivateProfile ini = g.f.ini();
    EXPECT_EQ(ini.GetString("ETHERNET", "IPGroup1", {}, 50), QStringLiteral("10.0.1.11"));
    EXPECT_EQ(ini.GetInt("ETHERNET", "PortGroup2", 0), 4202) << "OK stores the tab shown";
    EXPECT_EQ(ini.GetString("ETHERNET", "RemoteIP", {}, 50), QStringLiteral("10.0.0.5"));
}

TEST(CommSettingsDialog, ChangingTheTypeStartsThePageAgainFromTheWorkingCopy)
{
    CommFixture f;
    CSetCommDlg dialog(f.app);
    dialog.show();
    auto* address = GetDlgItemAs<CIPAddressCtrl>(qobject_cast<CCommEther*>(dialog.Page())->m_pGroupPage,
                                                  CTabGrp1Dlg::kAddress);
    address->setText(QStringLiteral("10.9.9.9"));
    Choose(Combo(&dialog, kNetTypeCombo), 0);
    Choose(Combo(&dialog, kNetTypeCombo), 1);
    address = GetDlgItemAs<CIPAddressCtrl>(qobject_cast<CCommEther*>(dialog.Page())->m_pGroupPage,
                                           CTabGrp1Dlg::kAddress);
    EXPECT_EQ(address->text(), QStringLiteral("10.0.0.5")) << "an address not yet stored is lost";
}

// Each row sets one flag, and that alone must disable the inputs, OK and the defaults button while
// Cancel stays usable. The page is disabled as well, except in the TYPE=1 row.
TEST(CommSettingsDialog, OnlyShowsWhilePolling)
{
    struct Case { const char* file; bool COrdovaApp::*flag; bool pageUsable; };
    const Case cases[] = {
        {"[NETWORK]\r\nTYPE=0\r\n", &COrdovaApp::m_logging, false},
        {"[NETWORK]\r\nTYPE=2\r\n", &COrdovaApp::m_monitoring, false},
        {"[NETWORK]\r\nTYPE=1\r\n", &COrdovaApp::m_groupMonitoring, true},
        {"[NETWORK]\r\nTYPE=0\r\n", &COrdovaApp::m_readoutBusy, false},
    };
    for (const Case& c : cases) {
        CommFixture f(c.file);
        // Set before the dialog is made, so that it opens already restricted.
        f.app.*c.flag = true;
        CSetCommDlg dialog(f.app);
        dialog.show();
        for (int id : {kNetTypeCombo, kTimeoutEdit, kTimeoutSpin, kRetryCombo, IDOK, kDefaultsButton})
            EXPECT_FALSE(dialog.GetDlgItem(id)->isEnabled()) << c.file << id;
        EXPECT_EQ(dialog.Page()->isEnabled(), c.pageUsable) << c.file;
        EXPECT_TRUE(dialog.GetDlgItem(IDCANCEL)->isEnabled());
        // Beside the time-out and the retries, the dialog says why they
        // cannot be changed.
        const auto* note = GetDlgItemAs<QLabel>(&dialog, CSetCommDlg::kViewOnlyNote);
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisible()) << c.file;
        EXPECT_EQ(note->text(), LoadResString(3034));
        // Escape cancels, as Cancel does: nothing is written.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible()) << c.file;
        EXPECT_EQ(dialog.result(), IDCANCEL) << c.file;
        EXPECT_EQ(f.file(), QByteArray(c.file));
    }
}
