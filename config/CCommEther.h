#pragma once

#include "config/CCommPage.h"

class CTabGrp1Dlg;
class QLineEdit;
class QTabWidget;

// The Ethernet page: the PC's own address and port, and the remote address
// and port of the single link or, once a station has a group, of each
// group by tab.
class CCommEther : public CCommPage
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 346;
    static constexpr int kLocalPort = 1389;

    CCommEther(COrdovaApp& app, QWidget* parent);

    void ShowSettings() override;
    void ShowDefaults() override;
    void StoreSettings() override;
    // The PC port and the remote port of every tab must be ports: a text
    // that is none would be written as it stands, or cut to the number it
    // begins with.
    bool CheckSettings() override;
    // The PC port edit's port as the file holds it; call after CheckSettings.
    QString LocalPortText() const;
    bool FollowsDialogEnabling() const override { return false; }

    // Working-copy entry m_curTab + 1 (entry 0, the single link, while
    // there are no tabs) into the child, and back.
    void ShowAddress(int tab);
    void StoreAddress();

    CTabGrp1Dlg* m_pGroupPage = nullptr;
    int m_curTab = -1;   // the group tab shown; -1 while no station has a group

private:
    void ShowLocalAddress();
    void OnSelChangeTab(int tab);
    void RefusePort(QLineEdit* edit, int minPort);
    int ShownLocalPort() const;
    void PlaceGroupPage();
    QTabWidget* Tabs() const;
};
