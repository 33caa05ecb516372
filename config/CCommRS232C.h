#pragma once

#include "config/CCommPage.h"

// The RS-232C page: port, baud rate, data length, stop bits and parity.
class CCommRS232C : public CCommPage
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 344;

    CCommRS232C(COrdovaApp& app, std::vector<SerialPortEntry> ports, QWidget* parent);

    void ShowSettings() override;

private:
    // Baud rate, data length, stop bits and parity: all but the port list.
    void ShowLineSettings();
    void OnSelChangeBaud();
    void OnDataLength(int id);
    void OnParity(int id);
};
