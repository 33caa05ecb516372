/*
 * Puts confirmed communication settings into effect and formats addresses for display. Each
 * channel's link parameters are captured first; the choice then goes to the file, back from it
 * into the model and on into the channel table. The captured copy decides at the end which open
 * channels close.
 */
#include "config/CommSettingsChange.h"

#include "comm/CommLinks.h"
#include "config/CommSettings.h"
#include "model/COrdovaApp.h"
#include "platform/CCommChannel.h"
#include "platform/CPortCatalogue.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QStringList>
#include <array>

namespace {

constexpr int kAddressFieldWidth = 4;

} // namespace

bool ApplyCommSettings(COrdovaApp& app, const CommSettingsChoice& choice, const CPortCatalogue& catalogue)
{
    std::array<ChannelSettings, COrdovaApp::kChannelCount> before;
    {
        // Must come before BuildChannelTable, which overwrites the channels' settings. The lock
        // ends with this block, so it is not held here while the file is written and read.
        auto lock = app.LockModel();
        for (size_t k = 0; k < before.size(); ++k)
            before[k] = app.m_channels[k]->Settings();
    }
    const bool saved = SaveCommSettings(app, choice);
    LoadCommSettings(app);
    BuildChannelTable(app, catalogue);
    auto lock = app.LockModel();
    for (size_t k = 0; k < before.size(); ++k) {
        CCommChannel& channel = *app.m_channels[k];
        // Closing goes by what is actually open, so a link whose kind
        // changed closes the right way.
        if (channel.IsOpen() && channel.Settings() != before[k])
            channel.Close();
    }
    return saved;
}

bool ApplyCommSettings(COrdovaApp& app, const CommSettingsChoice& choice)
{
    return ApplyCommSettings(app, choice, CPortCatalogue::Load(app.WorkFolder()));
}

QString GetLocalIpAddress()
{
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    return {};
}

QString PaddedAddressText(const QString& address)
{
    if (address.isEmpty())
        return {};
    QStringList parts = address.split(QLatin1Char('.'));
    // rightJustified only pads: a part longer than four characters stays whole, and "10.1" becomes
    // "  10.   1".
    for (QString& part : parts)
        part = part.rightJustified(kAddressFieldWidth, QLatin1Char(' '));
    return parts.join(QLatin1Char('.'));
}
