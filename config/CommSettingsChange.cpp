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
#include <tuple>

namespace {

constexpr int kAddressFieldWidth = 4;

// Everything a channel opens with.
auto LinkParameters(const CCommChannel& c)
{
    return std::make_tuple(c.m_type, c.m_remoteAddress, c.m_remotePort, c.m_sendTimeoutMs, c.m_receiveTimeoutMs,
                           c.m_connectTimeoutMs, c.m_deviceName, c.m_portNumber, c.m_baudRate, c.m_byteSize,
                           c.m_parity, c.m_stopBits, c.m_writeTimeoutMs, c.m_readTimeoutMs);
}
using LinkParameterSet = decltype(LinkParameters(std::declval<const CCommChannel&>()));

} // namespace

bool ApplyCommSettings(COrdovaApp& app, const CommSettingsChoice& choice, const CPortCatalogue& catalogue)
{
    std::array<LinkParameterSet, COrdovaApp::kChannelCount> before;
    {
        auto lock = app.LockModel();
        for (size_t k = 0; k < before.size(); ++k)
            before[k] = LinkParameters(*app.m_channels[k]);
    }
    const bool saved = SaveCommSettings(app, choice);
    LoadCommSettings(app);
    BuildChannelTable(app, catalogue);
    auto lock = app.LockModel();
    for (size_t k = 0; k < before.size(); ++k) {
        CCommChannel& channel = *app.m_channels[k];
        // Closing goes by what is actually open, so a link whose kind
        // changed closes the right way.
        if (channel.IsOpen() && LinkParameters(channel) != before[k])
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
    for (QString& part : parts)
        part = part.rightJustified(kAddressFieldWidth, QLatin1Char(' '));
    return parts.join(QLatin1Char('.'));
}
