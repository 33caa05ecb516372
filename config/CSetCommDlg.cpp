/*
 * Runs the communication settings dialog: time-out, retry count and network type, plus one page
 * for the chosen type. Opening it loads the settings into the model and shows them from there; a
 * change of type replaces the page. The pages edit the application's working copies, while the
 * time-out stays in its edit and the other two in m_retrySel and m_netTypeSel. OnOK has the page
 * check its fields, gathers the rest into a CommSettingsChoice and hands that to
 * ApplyCommSettings.
 */
#include "config/CSetCommDlg.h"

#include "config/CCommEther.h"
#include "config/CCommRS232C.h"
#include "config/CCommUSB.h"
#include "config/CommSettings.h"
#include "config/CommSettingsChange.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/AppFont.h"
#include "platform/CResources.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/DialogResources.h"
#include "platform/MsgBoxTypes.h"

#include <QAbstractButton>
#include <QComboBox>

namespace {

constexpr int kNoRetryString = 3022;
constexpr int kTimesString = 3032;

constexpr int kNetworkTypes = 3;

// Where the page of the chosen type lies, in dialog units.
const QRect kPageArea(7, 24, 216, 132);

} // namespace

CSetCommDlg::CSetCommDlg(COrdovaApp& app, QWidget* parent)
    : CSettingsDialog(kTemplate, parent)
    , m_app(app)
{
}

CSetCommDlg::~CSetCommDlg() = default;

void CSetCommDlg::OnInitDialog()
{
    SetTexts();
    if (auto* spin = Item<CSpinButtonCtrl>(kTimeoutSpin))
        spin->SetRange(kMinTimeoutSec, kMaxTimeoutSec);
    // Comes before ShowSettings and the first page, since both read their values from the model.
    LoadCommSettings(m_app);
    ShowSettings();
    // Called directly because the combo is not connected yet. It also has to precede
    // EnableControls, which can only enable or disable a page that exists.
    OnSelChangeNetType();
    // Its OK closes a link whose settings changed: read-only while a job
    // needs the links, as they close only when none does.
    EnableControls(!AreLinksNeeded(m_app));
    if (auto* combo = Item<QComboBox>(kNetTypeCombo))
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { OnSelChangeNetType(); });
    if (auto* combo = Item<QComboBox>(kRetryCombo))
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { OnSelChangeRetry(); });
    if (auto* button = Item<QAbstractButton>(kDefaultsButton))
        connect(button, &QAbstractButton::clicked, this, [this] { OnDefaults(); });
}

void CSetCommDlg::SetTexts()
{
    auto* retry = Item<QComboBox>(kRetryCombo);
    if (!retry)
        return;
    // The item index is the retry count: index 0 is the "no retry" text and index 3 stands for
    // three retries.
    retry->clear();
    retry->addItem(LoadResString(kNoRetryString));
    for (int n = 1; n <= kMaxRetry; ++n)
        retry->addItem(QString::number(n) + LoadResString(kTimesString));
    retry->setCurrentIndex(-1);
}

// A type or retry count that the lists do not hold leaves its combo without
// selection and keeps the file's value, so OK never writes -1.
void CSetCommDlg::ShowSettings()
{
    const auto [timeout, retry, netType] = m_app.LockedCopy(m_app.m_timeoutSec, m_app.m_retryMax, m_app.m_netType);
    SetDlgItemText(this, kTimeoutEdit, QString::number(timeout));
    if (auto* spin = Item<CSpinButtonCtrl>(kTimeoutSpin))
        spin->SetPos(timeout);
    // Set apart from the combo, so a count outside 0..kMaxRetry survives although the combo shows
    // nothing.
    m_retrySel = retry;
    if (auto* combo = Item<QComboBox>(kRetryCombo))
        combo->setCurrentIndex(retry >= 0 && retry <= kMaxRetry ? retry : -1);
    m_netTypeSel = netType;
    if (auto* combo = Item<QComboBox>(kNetTypeCombo))
        combo->setCurrentIndex(netType >= 0 && netType < kNetworkTypes ? netType : -1);
}

void CSetCommDlg::OnSelChangeNetType()
{
    // With no selection m_netTypeSel keeps the value ShowSettings gave it. If that is none of the
    // three types, no page is made and the area stays empty.
    const auto* combo = Item<QComboBox>(kNetTypeCombo);
    if (combo && combo->currentIndex() >= 0)
        m_netTypeSel = combo->currentIndex();
    // The old page goes before the new one is built, so two pages never lie on the same area.
    m_pPage.reset();
    if (m_netTypeSel == NetworkType::Rs232c)
        m_pPage = std::make_unique<CCommRS232C>(m_app, PresentPorts(), this);
    else if (m_netTypeSel == NetworkType::Ethernet)
        m_pPage = std::make_unique<CCommEther>(m_app, this);
    else if (m_netTypeSel == NetworkType::Usb)
        m_pPage = std::make_unique<CCommUSB>(m_app, PresentPorts(), this);
    if (!m_pPage)
        return;
    m_pPage->move(DialogUnitsToPixels(kPageArea, AppFont()).topLeft());
    m_pPage->show();
    // A new page starts out enabled, so it takes its state from the OK button, which
    // EnableControls switches together with the other controls.
    if (m_pPage->FollowsDialogEnabling())
        m_pPage->setEnabled(Item<QWidget>(IDOK) && Item<QWidget>(IDOK)->isEnabled());
}

std::vector<SerialPortEntry> CSetCommDlg::PresentPorts() const
{
    // Asked for each time a serial page is built, rather than kept from the opening of the dialog.
    return CPortCatalogue::Load(m_app.WorkFolder()).PresentPorts();
}

void CSetCommDlg::OnSelChangeRetry()
{
    const auto* combo = Item<QComboBox>(kRetryCombo);
    if (combo && combo->currentIndex() >= 0)
        m_retrySel = combo->currentIndex();
}

void CSetCommDlg::EnableControls(bool enabled)
{
    for (int id : {kNetTypeCombo, kTimeoutEdit, kTimeoutSpin, kRetryCombo, IDOK, kDefaultsButton})
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(enabled);
    if (m_pPage && m_pPage->FollowsDialogEnabling())
        m_pPage->setEnabled(enabled);
    if (QWidget* note = GetDlgItem(kViewOnlyNote))
        note->setVisible(!enabled);
}

// Resets the working copies and the controls but leaves the network type as chosen. The time-out
// and retry count reach the model only through OK.
void CSetCommDlg::OnDefaults()
{
    {
        // The inner scope releases the lock before ShowDefaults, where the page takes the lock
        // itself to read the working copies.
        auto lock = m_app.LockModel();
        m_app.m_editSerial = kDefaultSerialSettings;
        for (GroupAddress& entry : m_app.m_editGroupAddress) {
            ParseIpAddress(QString::fromLatin1(kDefaultRemoteAddress), entry);
            entry.port = kDefaultRemotePort;
        }
    }
    SetDlgItemText(this, kTimeoutEdit, QString::number(kDefaultTimeoutSec));
    if (auto* spin = Item<CSpinButtonCtrl>(kTimeoutSpin))
        spin->SetPos(kDefaultTimeoutSec);
    m_retrySel = 0;
    if (auto* combo = Item<QComboBox>(kRetryCombo))
        combo->setCurrentIndex(0);
    if (m_pPage)
        m_pPage->ShowDefaults();
}

void CSetCommDlg::OnOK()
{
    // A refusing page has already told the user why, so the dialog just stays open. LocalPortText
    // below relies on this check having passed.
    if (m_pPage && !m_pPage->CheckSettings())
        return;
    CommSettingsChoice choice;
    choice.netType = m_netTypeSel;
    choice.timeoutText = GetDlgItemText(this, kTimeoutEdit);
    choice.retry = m_retrySel;
    // The Ethernet page alone needs this step: its shown address is still in the edits, whereas
    // the serial pages store each choice as it is made. For them localPortText is left unset.
    if (auto* ethernet = qobject_cast<CCommEther*>(m_pPage.get())) {
        ethernet->StoreSettings();
        choice.localPortText = ethernet->LocalPortText();
    }
    // A failed write is reported, and the dialog still closes with IDOK.
    if (!ApplyCommSettings(m_app, choice))
        ReportFileNotWritten();
    EndDialog(IDOK);
}
