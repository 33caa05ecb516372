#pragma once

#include <QWidget>

struct GroupAddress;
class QLineEdit;

// The remote address and port of one link, as the Ethernet page shows it
// for the single link or for the group of the chosen tab.
class CTabGrp1Dlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 318;
    static constexpr int kAddress = 1400;
    static constexpr int kPort = 1373;

    explicit CTabGrp1Dlg(QWidget* parent = nullptr);

    void ShowAddress(const GroupAddress& entry);
    // The four address bytes and the port, taken as the number its text
    // begins with (0 when it begins with none).
    void StoreAddress(GroupAddress& entry) const;

    // The port the edit names, or -1 when its text is no port a link can
    // connect to.
    int ShownPort() const;
    QLineEdit* PortEdit() const;
};
