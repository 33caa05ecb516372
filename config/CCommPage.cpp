#include "config/CCommPage.h"

#include "model/COrdovaApp.h"
#include "platform/DialogResources.h"

#include <QComboBox>

namespace {

// Lists the present ports as "COMn (description)" with the number as item
// data, and selects the one of port; none when it is not present.
void FillComPortList(QComboBox* combo, const std::vector<SerialPortEntry>& ports, int port)
{
    if (!combo)
        return;
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const SerialPortEntry& entry : ports) {
        QString text = QStringLiteral("COM%1").arg(entry.number);
        if (!entry.description.isEmpty())
            text += QStringLiteral(" (%1)").arg(entry.description);
        combo->addItem(text, entry.number);
    }
    combo->setCurrentIndex(combo->findData(port));
}

// The port number of the combo's selection; 0 when nothing is selected.
int SelectedComPort(const QComboBox* combo)
{
    return combo && combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
}

} // namespace

CCommPage::CCommPage(COrdovaApp& app, int templateId, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
{
    CreateDialogControls(templateId, this);
}

void CCommPage::SetUpPortCombo(int comboId, int SerialSettings::*workingPort, std::vector<SerialPortEntry> ports)
{
    m_portCombo = comboId;
    m_workingPort = workingPort;
    m_ports = std::move(ports);
    ShowPortList();
    TakeSelectedPort();
    if (auto* combo = GetDlgItemAs<QComboBox>(this, m_portCombo))
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { TakeSelectedPort(); });
}

void CCommPage::ShowPortList()
{
    const int port = m_app.LockedCopy(m_app.m_editSerial).*m_workingPort;
    FillComPortList(GetDlgItemAs<QComboBox>(this, m_portCombo), m_ports, port);
}

void CCommPage::TakeSelectedPort()
{
    const int port = SelectedComPort(GetDlgItemAs<QComboBox>(this, m_portCombo));
    if (port == 0)
        return;
    auto lock = m_app.LockModel();
    m_app.m_editSerial.*m_workingPort = port;
}
