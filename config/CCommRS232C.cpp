/*
 * Shows the serial line settings of the working copy m_editSerial and writes a user's choice back
 * at once, so the page has nothing left to store when the dialog closes. The port goes through the
 * base class, the other settings through the handlers below.
 */
#include "config/CCommRS232C.h"

#include "config/CommSettings.h"
#include "model/COrdovaApp.h"
#include "platform/DialogResources.h"

#include <QAbstractButton>
#include <QComboBox>
#include <algorithm>
#include <iterator>

namespace {

constexpr int kPortCombo = 1369;
constexpr int kBaudCombo = 1370;
constexpr int kDataLength7 = 1459;
constexpr int kDataLength8 = 1460;
constexpr int kFirstParity = 1461;   // none, odd, even
constexpr int kLastParity = 1463;
constexpr int kOneStopBit = 1464;
constexpr int kOddParity = 1;
constexpr int kHighestParity = 2;

} // namespace

CCommRS232C::CCommRS232C(COrdovaApp& app, std::vector<SerialPortEntry> ports, QWidget* parent)
    : CCommPage(app, kTemplate, parent)
{
    SetUpPortCombo(kPortCombo, &SerialSettings::comPort, std::move(ports));
    // Runs before the handlers are connected, so filling the controls does not write to the
    // working copy.
    ShowLineSettings();
    if (auto* combo = GetDlgItemAs<QComboBox>(this, kBaudCombo))
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { OnSelChangeBaud(); });
    for (int id : {kDataLength7, kDataLength8})
        if (auto* radio = GetDlgItemAs<QAbstractButton>(this, id))
            connect(radio, &QAbstractButton::clicked, this, [this, id] { OnDataLength(id); });
    for (int id = kFirstParity; id <= kLastParity; ++id)
        if (auto* radio = GetDlgItemAs<QAbstractButton>(this, id))
            connect(radio, &QAbstractButton::clicked, this, [this, id] { OnParity(id); });
}

void CCommRS232C::ShowSettings()
{
    ShowPortList();
    ShowLineSettings();
}

void CCommRS232C::ShowLineSettings()
{
    const SerialSettings serial = m_app.LockedCopy(m_app.m_editSerial);
    if (auto* combo = GetDlgItemAs<QComboBox>(this, kBaudCombo)) {
        // A rate missing from the table gives index -1, an empty selection. OnSelChangeBaud
        // ignores that index, so the working copy keeps its rate until the user picks one.
        const auto it = std::find(std::begin(kBaudRates), std::end(kBaudRates), serial.baudRate);
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(it == std::end(kBaudRates) ? -1 : static_cast<int>(it - std::begin(kBaudRates)));
    }
    // Any length other than 7 shows as 8; the working copy itself changes only on a click.
    CheckDlgButton(this, serial.dataLength == 7 ? kDataLength7 : kDataLength8, true);
    CheckDlgButton(this, kOneStopBit, true);
    // Out-of-range parity still needs a button: -1 shows as none (1461), 2 as even (1463), and 5
    // as odd (1462).
    CheckDlgButton(this, kFirstParity + (serial.parity > kHighestParity ? kOddParity : std::max(serial.parity, 0)), true);
}

void CCommRS232C::OnSelChangeBaud()
{
    const auto* combo = GetDlgItemAs<QComboBox>(this, kBaudCombo);
    const int index = combo ? combo->currentIndex() : -1;
    if (index < 0 || index >= static_cast<int>(std::size(kBaudRates)))
        return;
    auto lock = m_app.LockModel();
    // The combo's entries must stand in the order of kBaudRates, as the index alone picks the
    // rate.
    m_app.m_editSerial.baudRate = kBaudRates[index];
}

void CCommRS232C::OnDataLength(int id)
{
    auto lock = m_app.LockModel();
    m_app.m_editSerial.dataLength = id == kDataLength7 ? 7 : 8;
}

void CCommRS232C::OnParity(int id)
{
    auto lock = m_app.LockModel();
    // The button ids are consecutive, so 1463 gives 1463 - 1461 = 2, even.
    m_app.m_editSerial.parity = id - kFirstParity;
}
