#pragma once

// The serial line of CommSetting.ini and the USB port, as the running
// settings hold them and as the communication settings dialog edits them.
struct SerialSettings
{
    int comPort = 0;
    int baudRate = 0;
    int dataLength = 0;
    int parity = 0;    // 0 none, 1 odd, 2 even
    int stopBits = 0;
    int usbPort = 0;

    friend bool operator==(const SerialSettings&, const SerialSettings&) = default;
};
