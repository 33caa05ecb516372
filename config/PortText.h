#pragma once

#include <QString>

// The TCP ports that the communication settings dialog accepts. A remote
// port must name a port a link can connect to; the PC-side port, which no
// link uses, may also be 0, the "any port" that a file without the key
// gives.

inline constexpr int kMaxPort = 65535;
inline constexpr int kMinRemotePort = 1;
inline constexpr int kMinLocalPort = 0;
inline constexpr int kDefaultLocalPort = 0;

// The port a text names when it is a decimal number in minPort..kMaxPort,
// blanks around it allowed; -1 for anything else (an empty text, a sign,
// other characters, a number out of range).
int ParsePortText(const QString& text, int minPort);

inline bool IsRemotePort(int port)
{
    return port >= kMinRemotePort && port <= kMaxPort;
}

// The message that refuses a port outside minPort..kMaxPort.
QString PortRangeMessage(int minPort);
