#include "config/CCommEther.h"

#include "config/CTabGrp1Dlg.h"
#include "config/CommSettingsChange.h"
#include "config/PortText.h"
#include "model/COrdovaApp.h"
#include "model/GroupLinks.h"
#include "platform/AppFont.h"
#include "platform/CIPAddressCtrl.h"
#include "platform/DialogResources.h"
#include "platform/LocalizedMessageBox.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

namespace {

constexpr int kLocalAddress = 1416;
constexpr int kLocalAddressText = 2103;
constexpr int kGroupTabs = 1467;
// Where the child sits inside the remote box while there are no tabs, and
// inside a tab page, in dialog units.
const QPoint kGroupPageInset(2, 3);

} // namespace

CCommEther::CCommEther(COrdovaApp& app, QWidget* parent)
    : CCommPage(app, kTemplate, parent)
    , m_pGroupPage(new CTabGrp1Dlg(this))
{
    QTabWidget* tabs = Tabs();
    bool grouped = false;
    {
        auto lock = m_app.LockModel();
        for (int n = 1; n <= COrdovaApp::kGroupCount; ++n)
            if (tabs)
                tabs->addTab(new QWidget(tabs), QStringLiteral("%1) %2").arg(n).arg(m_app.m_groups[size_t(n - 1)].name));
        SetDlgItemText(this, kLocalPort, QString::number(m_app.m_localPort));
        grouped = IsAnyStationGrouped(m_app);
    }
    ShowLocalAddress();
    if (grouped && tabs) {
        tabs->setCurrentIndex(0);
        tabs->show();
        m_curTab = 0;
    }
    PlaceGroupPage();
    ShowAddress(m_curTab);
    if (tabs)
        connect(tabs, &QTabWidget::currentChanged, this, [this](int tab) { OnSelChangeTab(tab); });
}

QTabWidget* CCommEther::Tabs() const
{
    return GetDlgItemAs<QTabWidget>(this, kGroupTabs);
}

void CCommEther::ShowLocalAddress()
{
    const QString address = GetLocalIpAddress();
    if (auto* control = GetDlgItemAs<CIPAddressCtrl>(this, kLocalAddress))
        control->setText(address);
    SetDlgItemText(this, kLocalAddressText, PaddedAddressText(address));
}

// The child lies on the page of the current tab, or where the tabs would be
// while there are none.
void CCommEther::PlaceGroupPage()
{
    QTabWidget* tabs = Tabs();
    const QPoint inset = DialogUnitsToPixels(QRect(kGroupPageInset, QSize()), AppFont()).topLeft();
    if (m_curTab >= 0 && tabs && tabs->currentWidget()) {
        m_pGroupPage->setParent(tabs->currentWidget());
        m_pGroupPage->move(inset);
    } else {
        m_pGroupPage->setParent(this);
        m_pGroupPage->move((tabs ? tabs->geometry().topLeft() : QPoint()) + inset);
    }
    m_pGroupPage->show();
}

void CCommEther::ShowAddress(int tab)
{
    m_pGroupPage->ShowAddress(m_app.LockedCopy(m_app.m_editGroupAddress[static_cast<size_t>(tab + 1)]));
}

void CCommEther::StoreAddress()
{
    auto lock = m_app.LockModel();
    m_pGroupPage->StoreAddress(m_app.m_editGroupAddress[static_cast<size_t>(m_curTab + 1)]);
}

// A tab's port is checked as the tab is left: the working copy holds a
// number, and would keep "80a" as 80 or 99999 as a port.
void CCommEther::OnSelChangeTab(int tab)
{
    if (tab < 0 || m_curTab < 0)
        return;
    if (m_pGroupPage->ShownPort() < 0) {
        if (QTabWidget* tabs = Tabs()) {
            const QSignalBlocker quiet(tabs);
            tabs->setCurrentIndex(m_curTab);
        }
        RefusePort(m_pGroupPage->PortEdit(), kMinRemotePort);
        return;
    }
    StoreAddress();
    m_curTab = tab;
    PlaceGroupPage();
    ShowAddress(m_curTab);
}

void CCommEther::ShowSettings()
{
    ShowAddress(m_curTab);
}

void CCommEther::ShowDefaults()
{
    SetDlgItemText(this, kLocalPort, QString::number(kDefaultLocalPort));
    ShowSettings();
}

void CCommEther::StoreSettings()
{
    StoreAddress();
}

bool CCommEther::CheckSettings()
{
    if (ShownLocalPort() < 0) {
        RefusePort(GetDlgItemAs<QLineEdit>(this, kLocalPort), kMinLocalPort);
        return false;
    }
    if (m_pGroupPage->ShownPort() < 0) {
        RefusePort(m_pGroupPage->PortEdit(), kMinRemotePort);
        return false;
    }
    // A port the file held out of range waits on a tab not shown; the tab
    // shown is stored from its edit.
    for (int tab = 0; m_curTab >= 0 && tab < COrdovaApp::kGroupCount; ++tab) {
        if (tab == m_curTab || IsRemotePort(m_app.LockedCopy(m_app.m_editGroupAddress[static_cast<size_t>(tab + 1)]).port))
            continue;
        if (QTabWidget* tabs = Tabs())
            tabs->setCurrentIndex(tab);
        RefusePort(m_pGroupPage->PortEdit(), kMinRemotePort);
        return false;
    }
    return true;
}

QString CCommEther::LocalPortText() const
{
    return QString::number(ShownLocalPort());
}

int CCommEther::ShownLocalPort() const
{
    return ParsePortText(GetDlgItemText(this, kLocalPort), kMinLocalPort);
}

void CCommEther::RefusePort(QLineEdit* edit, int minPort)
{
    AppMessageBox(PortRangeMessage(minPort), MB_OK | MB_ICONEXCLAMATION);
    if (!edit)
        return;
    edit->setFocus();
    edit->selectAll();
}
