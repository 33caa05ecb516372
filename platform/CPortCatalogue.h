#pragma once

#include <QString>
#include <map>
#include <vector>

// A serial device that is present now, under the port number the settings use.
struct SerialPortEntry
{
    int number = 0;
    QString path;
    QString description;
};

// Port numbers 1..256 (what CommSetting.ini stores) and the serial devices
// behind them. The [PORTS] section of ComPorts.ini in the working folder
// (COM5=/dev/ttyUSB0) wins; any other device has a fixed number by its name:
// /dev/ttyS<k> is k+1, /dev/ttyUSB<k> 101+k, /dev/ttyACM<k> 201+k.
//
// The catalogue is a plain value: it may be built and asked on any thread.
class CPortCatalogue
{
public:
    static constexpr int kMinPort = 1;
    static constexpr int kMaxPort = 256;
    static constexpr const char* kFileName = "ComPorts.ini";
    static constexpr const char* kSection = "PORTS";

    CPortCatalogue() = default;
    explicit CPortCatalogue(std::map<int, QString> assigned);
    // Reads the assignments of ComPorts.ini in the folder; no file, none.
    static CPortCatalogue Load(const QString& workFolder);

    // The device of a port number; empty outside 1..256.
    QString DevicePath(int port) const;
    // The number under which a device is known; 0 when it has none.
    int PortNumber(const QString& path) const;
    // Present devices with a number, in ascending order, for the dialogs.
    std::vector<SerialPortEntry> PresentPorts() const;
    // Whether the device at exactly this path is present now: its device
    // node exists, or the system lists it.
    static bool IsPresent(const QString& path);

    static QString FixedDevicePath(int port);
    static int FixedPortNumber(const QString& path);

private:
    std::map<int, QString> m_assigned;
};
