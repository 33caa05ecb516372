#pragma once

#include "model/SerialSettings.h"

#include <QString>

class COrdovaApp;
struct GroupAddress;

// CommSetting.ini in the working folder: the network type, the answer
// time-out and retries, the serial port, the remote addresses of the TCP
// links and the USB port. Missing keys give the defaults below. A COM or USB
// port outside 1..256 is read as port 1, a baud rate that is none of the
// five as 19200, a data length other than 7 or 8 as 7; a time-out, retry
// count or TCP port beyond what the dialog can set as the nearest value it
// can set. A number is read by its leading digits ("x" as 0), a parity
// other than n, o or e as none, an address by its dotted numbers. Each value
// read as another is noted in COrdovaApp::m_commSettingReplacements, for the
// start to report; the file is never rewritten just because it held
// something odd.

inline constexpr const char* kCommSettingFileName = "CommSetting.ini";

// The address every TCP link has until one is configured (a private one,
// so a fresh installation never reaches out of the plant network).
inline constexpr const char* kDefaultRemoteAddress = "192.168.0.100";
inline constexpr int kDefaultRemotePort = 9095;
inline constexpr int kDefaultTimeoutSec = 1;
// What the dialog's time-out spin and retry list offer.
inline constexpr int kMinTimeoutSec = 1;
inline constexpr int kMaxTimeoutSec = 99;
inline constexpr int kMaxRetry = 3;
inline constexpr int kDefaultComPort = 1;
inline constexpr int kDefaultBaudRate = 19200;
inline constexpr int kDefaultDataLength = 8;
// Parity codes: 0 none, 1 odd (the default), 2 even.
inline constexpr int kDefaultParity = 1;
// The meters use one stop bit only: the file says so and is read so.
inline constexpr int kStopBitCount = 1;
inline constexpr int kBaudRates[] = {2400, 4800, 9600, 19200, 38400};
// What the dialog's Defaults button sets; the USB port gets the default
// port too.
inline constexpr SerialSettings kDefaultSerialSettings{kDefaultComPort, kDefaultBaudRate, kDefaultDataLength,
                                                       kDefaultParity, kStopBitCount, kDefaultComPort};

QString CommSettingsPath(const COrdovaApp& app);

// Reads the file into the settings, the group records' addresses and link
// numbers and the dialog's working copies. Leaves the channels alone:
// BuildChannelTable copies the settings into them.
void LoadCommSettings(COrdovaApp& app);

// Dotted IPv4 text into the four bytes of an entry: each part is read as a
// decimal number cut to its low 8 bits, and missing middle parts stay 0
// ("10.1" is 10.0.0.1). The port is left as it is.
void ParseIpAddress(const QString& text, GroupAddress& entry);

// What the communication settings dialog confirmed besides its working
// copies: the network type, the time-out edit's text as typed, the retry
// count and, on Ethernet, the PC port edit's text.
struct CommSettingsChoice
{
    int netType = 0;
    QString timeoutText;
    int retry = 0;
    QString localPortText;
};

// Takes the working copies into the settings and writes [NETWORK] and the
// section of the chosen network type only; the other sections keep what the
// file had. Returns false when the file could not be written.
bool SaveCommSettings(COrdovaApp& app, const CommSettingsChoice& choice);
