/*
 * Moves one remote address and port between a GroupAddress and the controls of a small page.
 * ShowAddress fills them and StoreAddress reads them back without judging the port, so a caller
 * that needs a usable port asks ShownPort first.
 */
#include "config/CTabGrp1Dlg.h"

#include "config/PortText.h"
#include "model/GroupAddress.h"
#include "platform/CIPAddressCtrl.h"
#include "platform/CLocaleNumber.h"
#include "platform/DialogResources.h"

#include <QLineEdit>

namespace {
constexpr int kByteMax = 255;
}

CTabGrp1Dlg::CTabGrp1Dlg(QWidget* parent)
    : QWidget(parent)
{
    CreateDialogControls(kTemplate, this);
    // Holds the fields to 0..255, the range of one address byte.
    if (auto* address = GetDlgItemAs<CIPAddressCtrl>(this, kAddress))
        for (int field = 0; field < CIPAddressCtrl::kFields; ++field)
            address->SetFieldRange(field, 0, kByteMax);
}

void CTabGrp1Dlg::ShowAddress(const GroupAddress& entry)
{
    if (auto* address = GetDlgItemAs<CIPAddressCtrl>(this, kAddress))
        address->SetAddress(entry.bytes[0], entry.bytes[1], entry.bytes[2], entry.bytes[3]);
    SetDlgItemText(this, kPort, QString::number(entry.port));
}

void CTabGrp1Dlg::StoreAddress(GroupAddress& entry) const
{
    // Without the address control the bytes in entry stay as they were; the port is replaced in
    // any case, "502x" giving 502.
    if (const auto* address = GetDlgItemAs<CIPAddressCtrl>(this, kAddress))
        address->GetAddress(entry.bytes[0], entry.bytes[1], entry.bytes[2], entry.bytes[3]);
    entry.port = ParseLeadingInt(GetDlgItemText(this, kPort));
}

int CTabGrp1Dlg::ShownPort() const
{
    return ParsePortText(GetDlgItemText(this, kPort), kMinRemotePort);
}

QLineEdit* CTabGrp1Dlg::PortEdit() const
{
    return GetDlgItemAs<QLineEdit>(this, kPort);
}
