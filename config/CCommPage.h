#pragma once

#include "platform/CPortCatalogue.h"

#include <QWidget>
#include <vector>

class COrdovaApp;
struct SerialSettings;

// A page of the communication settings dialog: the settings of one network
// type, edited in the working copies of the application object.
class CCommPage : public QWidget
{
    Q_OBJECT
public:
    CCommPage(COrdovaApp& app, int templateId, QWidget* parent);

    // Shows the working copies again (after the defaults were set).
    virtual void ShowSettings() = 0;
    // Shows what the dialog's Defaults button has just put into the working
    // copies, and the defaults of the fields that have no working copy.
    virtual void ShowDefaults() { ShowSettings(); }
    // Takes what the page shows but has not yet stored into the working copies.
    virtual void StoreSettings() {}
    // Whether what the page shows may be saved. When it may not, the page
    // has told the user why and shows the field concerned with the focus.
    virtual bool CheckSettings() { return true; }
    // Whether the page takes part in enabling and disabling the dialog; the
    // Ethernet page stays usable to look at the groups' addresses.
    virtual bool FollowsDialogEnabling() const { return true; }

protected:
    // The port combo of a serial page: lists the present ports and selects
    // the working port; a choice goes into the working port at once. A port
    // that is not present leaves the combo without selection, and the
    // working copy then keeps the file's port rather than a port 0.
    void SetUpPortCombo(int comboId, int SerialSettings::*workingPort, std::vector<SerialPortEntry> ports);
    void ShowPortList();
    void TakeSelectedPort();

    COrdovaApp& m_app;

private:
    int m_portCombo = 0;
    int SerialSettings::*m_workingPort = nullptr;
    std::vector<SerialPortEntry> m_ports;
};
