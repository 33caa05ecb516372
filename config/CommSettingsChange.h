#pragma once

#include <QString>

class COrdovaApp;
class CPortCatalogue;
struct CommSettingsChoice;

// Confirming the communication settings: writes CommSetting.ini, reads it
// back so that the program runs with what the file holds, rebuilds the
// channel table and closes every open channel whose link parameters
// changed, the group links included; the next poll opens them with the new
// ones. Channels whose parameters stayed keep their connection. Returns
// false when the file could not be written: the running settings are then
// those of the file as it was.
bool ApplyCommSettings(COrdovaApp& app, const CommSettingsChoice& choice, const CPortCatalogue& catalogue);
bool ApplyCommSettings(COrdovaApp& app, const CommSettingsChoice& choice);

// The first IPv4 address of this machine that is not a loopback address, as
// dotted text; empty when it has none.
QString GetLocalIpAddress();

// Dotted text with each part right-aligned in four characters
// ("192.168.0.10" gives " 192. 168.   0.  10"); empty text stays empty.
QString PaddedAddressText(const QString& address);
