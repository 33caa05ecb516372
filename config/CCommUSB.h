#pragma once

#include "config/CCommPage.h"

// The USB page: the virtual serial port of the USB link.
class CCommUSB : public CCommPage
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 363;

    CCommUSB(COrdovaApp& app, std::vector<SerialPortEntry> ports, QWidget* parent);

    void ShowSettings() override { ShowPortList(); }
};
