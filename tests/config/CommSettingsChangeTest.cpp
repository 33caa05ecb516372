/*
 * Checks how newly chosen communication settings reach the running application: which channels
 * lose their connection, what stays when the file cannot be written, and how an address is padded.
 * The channel test needs its order: load the settings, build the channel table, open the channels,
 * then apply a choice.
 */
#include "comm/CommLinks.h"
#include "config/CommSettings.h"
#include "config/CommSettingsChange.h"
#include "model/COrdovaApp.h"
#include "platform/CCommChannel.h"
#include "platform/CPortCatalogue.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <QTcpServer>

namespace {

// The two groups get different addresses because groups with the same address text share one link.
QByteArray EthernetFile(quint16 port1, quint16 port2)
{
    return QStringLiteral("[NETWORK]\r\nTYPE=1\r\n[ETHERNET]\r\nIPGroup1=127.0.0.1\r\nPortGroup1=%1\r\n"
                          "IPGroup2=127.0.0.2\r\nPortGroup2=%2\r\n")
        .arg(port1)
        .arg(port2)
        .toLatin1();
}

} // namespace

// Channel numbers match group numbers here. Both servers listen on loopback ports picked by the
// system, so the links can really open.
TEST(CommSettingsChange, OnlyChannelsWhoseParametersChangedAreClosed)
{
    QTcpServer first, second;
    ASSERT_TRUE(first.listen(QHostAddress(QStringLiteral("127.0.0.1"))));
    ASSERT_TRUE(second.listen(QHostAddress(QStringLiteral("127.0.0.2"))));
    TempFolder folder;
    folder.write("CommSetting.ini", EthernetFile(first.serverPort(), second.serverPort()));
    COrdovaApp app;
    app.m_workFolder = folder.path();
    LoadCommSettings(app);
    BuildChannelTable(app, CPortCatalogue());
    ASSERT_EQ(app.m_channels[1]->Open(), kCommOk);
    ASSERT_EQ(app.m_channels[2]->Open(), kCommOk);

    app.m_editGroupAddress[2].port = first.serverPort();   // group 2 moves to another port
    CommSettingsChoice choice;
    choice.netType = 1;
    // The file has no TIMEOUT and so loads as 1. Choosing 1 again leaves the port of group 2 as
    // the one changed link parameter.
    choice.timeoutText = QStringLiteral("1");
    ASSERT_TRUE(ApplyCommSettings(app, choice, CPortCatalogue()));

    EXPECT_TRUE(app.m_channels[1]->IsOpen()) << "unchanged link keeps its connection";
    EXPECT_FALSE(app.m_channels[2]->IsOpen());
    EXPECT_EQ(app.m_channels[2]->Settings().remotePort, first.serverPort());

    choice.timeoutText = QStringLiteral("5");
    ASSERT_TRUE(ApplyCommSettings(app, choice, CPortCatalogue()));
    EXPECT_FALSE(app.m_channels[1]->IsOpen()) << "a new time-out is a new parameter of every link";
    EXPECT_EQ(app.m_channels[1]->Settings().connectTimeoutMs, 5000u);
}

// The choice differs from the loaded defaults in type, time-out and retries, so a failed save that
// had taken over any of them would show.
TEST(CommSettingsChange, AnUnwritableFileLeavesTheSettingsAsTheyWere)
{
    // A folder in the file's place can be neither read nor replaced.
    TempFolder folder;
    QDir(folder.path()).mkdir(QStringLiteral("CommSetting.ini"));
    COrdovaApp app;
    app.m_workFolder = folder.path();
    LoadCommSettings(app);
    CommSettingsChoice choice;
    choice.netType = 2;
    choice.timeoutText = QStringLiteral("9");
    choice.retry = 3;
    EXPECT_FALSE(ApplyCommSettings(app, choice, CPortCatalogue()));
    EXPECT_EQ(app.m_netType, 0);
    EXPECT_EQ(app.m_retryMax, 0);
    EXPECT_EQ(app.m_timeoutSec, 1);
}

TEST(CommSettingsChange, LocalAddressIsPaddedPartByPart)
{
    // Each part is filled with blanks on the left to four characters.
    EXPECT_EQ(PaddedAddressText(QStringLiteral("192.168.0.10")), QStringLiteral(" 192. 168.   0.  10"));
    EXPECT_TRUE(PaddedAddressText({}).isEmpty());
    const QString local = GetLocalIpAddress();
    EXPECT_FALSE(local.startsWith(QStringLiteral("127."))) << local.toStdString();
}
