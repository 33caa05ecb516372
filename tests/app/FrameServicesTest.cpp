/*
 * Takes the default services through a session in order: load the settings from two ini files in a
 * temporary working folder, close an open channel, and save a station's status to the same folder.
 * The results are read from the app object handed to the services and from the file written.
 */
#include "ScopedUserFolders.h"

#include "app/FrameServices.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CCommChannel.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

TEST(FrameServices, ProgramServicesReadTheWorkingFolderAndCloseWhatIsOpen)
{
    // The system picks a free port here. It goes into the ini file as RemotePort, so the Open()
    // below finds a listener.
    QTcpServer meters;
    ASSERT_TRUE(meters.listen(QHostAddress::LocalHost));
    QTemporaryDir work;
    ScopedUserFolders::Write(work.filePath(QStringLiteral("CommSetting.ini")),
                             "[NETWORK]\r\nTYPE=1\r\nTIMEOUT=2\r\n[ETHERNET]\r\nRemoteIP=127.0.0.1\r\nRemotePort="
                                 + QByteArray::number(meters.serverPort()) + "\r\n");
    ScopedUserFolders::Write(work.filePath(QStringLiteral("terminal.ini")),
                             "[CONN]\r\nKNO7=1\r\n[TERMINAL]\r\nTYPE7=6\r\nCOMMENT7=Plant\r\n[GROUP]\r\nNAME2=East\r\n");
    auto app = std::make_unique<COrdovaApp>();
    app->m_workFolder = work.path();
    // Not zero beforehand, so that the 0 expected after loading shows a reset.
    app->m_stationTable[7].pollState = 5;

    const FrameServices services = DefaultFrameServices();
    services.loadConfiguration(*app);
    EXPECT_EQ(app->m_netType, 1);
    EXPECT_EQ(app->m_timeoutSec, 2);
    EXPECT_EQ(app->m_channels[0]->Settings().remotePort, meters.serverPort());
    EXPECT_TRUE(app->m_stationTable[7].registered);
    EXPECT_EQ(app->m_stationTable[7].type, StationType::QZ5P);
    EXPECT_EQ(app->m_stationTable[7].comment, QStringLiteral("Plant"));
    EXPECT_EQ(app->m_stationTable[7].pollState, 0);
    // Groups count from 1 in the file and from 0 in the array, so NAME2 is m_groups[1]; station 7
    // keeps its number as index.
    EXPECT_EQ(app->m_groups[1].name, QStringLiteral("East"));

    ASSERT_EQ(app->m_channels[0]->Open(), kCommOk);
    services.closeChannels(*app);
    EXPECT_FALSE(app->m_channels[0]->IsOpen());

    // The file written above has no PSCL7 key, so finding 2.5 there as 2.500000 proves the save.
    app->m_stationTable[7].pulseScale = 2.5;
    services.saveTerminalStatus(*app);
    EXPECT_TRUE(ScopedUserFolders::Read(work.filePath(QStringLiteral("terminal.ini"))).contains("PSCL7=2.500000"));
}
