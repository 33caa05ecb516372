/*
 * Lists the present ports and keeps the chosen one in usbPort of the working copy.
 */
#include "config/CCommUSB.h"

#include "model/COrdovaApp.h"

namespace {
constexpr int kPortCombo = 1369;
}

CCommUSB::CCommUSB(COrdovaApp& app, std::vector<SerialPortEntry> ports, QWidget* parent)
    : CCommPage(app, kTemplate, parent)
{
    SetUpPortCombo(kPortCombo, &SerialSettings::usbPort, std::move(ports));
}
