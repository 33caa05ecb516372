/*
 * Checks how the communication settings are read from CommSetting.ini into the application and
 * written back. LoadCommSettings fills the live values, the working copies that the dialog edits,
 * the link of each group and the list of replaced values. SaveCommSettings goes the other way: it
 * takes the working copies and a choice of type, time-out, retries and local port, and updates
 * both file and live values. The save tests load first, so that the copies hold known values
 * before they are changed.
 */
#include "config/CommSettings.h"
#include "model/COrdovaApp.h"
#include "model/GroupAddress.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Bytes = std::array<int, 4>;

Bytes bytesOf(const GroupAddress& a) { return {a.bytes[0], a.bytes[1], a.bytes[2], a.bytes[3]}; }

// A working folder holding CommSetting.ini with the given text.
struct CommFixture
{
    explicit CommFixture(const QByteArray& text = QByteArray())
    {
        // A null array, the default argument, means that there is no file at all; an empty but
        // non-null one would write an empty file.
        if (!text.isNull())
            folder.write("CommSetting.ini", text);
        app.m_workFolder = folder.path();
    }
    QByteArray file() const { return TempFolder::read(folder.file("CommSetting.ini")); }

    TempFolder folder;
    COrdovaApp app;
};

} // namespace

TEST(CommSettings, AFileWithOnlyTheNetworkTypeGetsEveryDefault)
{
    for (const QByteArray& text : {QByteArray(), QByteArray("[NETWORK]\r\nTYPE=1\r\n")}) {
        CommFixture f(text);
        LoadCommSettings(f.app);
        const COrdovaApp& app = f.app;
        EXPECT_EQ(app.m_netType, text.isNull() ? 0 : 1);
        EXPECT_EQ(app.m_timeoutSec, 1);
        EXPECT_EQ(app.m_retryMax, 0);
        // The order is COM port, baud rate, data length, parity, stop bit, USB port. A missing key
        // and a bad value differ: without LENGTH and PARITY the result is 8 and 1 (odd), while
        // LENGTH=9 gives 7 and PARITY=x gives 0 (none).
        EXPECT_EQ(app.m_serial, (SerialSettings{1, 19200, 8, 1, 1, 1}));
        EXPECT_EQ(app.m_localPort, 0);
        for (const GroupAddress& entry : app.m_groupAddress) {
            EXPECT_EQ(entry.Text(), kDefaultRemoteAddress);
            EXPECT_EQ(entry.port, 9095);
        }
        for (const GroupRecord& group : app.m_groups) {
            EXPECT_EQ(group.address, kDefaultRemoteAddress);
            EXPECT_EQ(group.channel, 1) << "every group shares the first group's link";
        }
        EXPECT_EQ(app.m_editSerial, app.m_serial);
        // The working copy is filled by the load as well. Entry 0 is RemoteIP, and entries 1 to 16
        // are the groups.
        EXPECT_EQ(app.m_editGroupAddress[16].Text(), kDefaultRemoteAddress);
    }
}

// The replacement depends on the key. TIMEOUT and RETRY go to the nearest limit, so 100 becomes 99
// and RETRY=4 becomes 3. A COM or USB port outside 1 to 256 becomes 1, even 257, and a baud rate
// not in the list becomes 19200. TYPE=7 is kept as it stands.
TEST(CommSettings, BadValuesGetTheirReplacements)
{
    using Field = int (*)(const COrdovaApp&);
    // Lambdas without captures convert to plain function pointers, which lets each row of the
    // table name the field it checks.
    const Field timeoutSec = [](const COrdovaApp& a) { return a.m_timeoutSec; };
    const Field netType = [](const COrdovaApp& a) { return a.m_netType; };
    const Field retryMax = [](const COrdovaApp& a) { return a.m_retryMax; };
    const Field comPort = [](const COrdovaApp& a) { return a.m_serial.comPort; };
    const Field baudRate = [](const COrdovaApp& a) { return a.m_serial.baudRate; };
    const Field dataLength = [](const COrdovaApp& a) { return a.m_serial.dataLength; };
    const Field parity = [](const COrdovaApp& a) { return a.m_serial.parity; };
    const Field localPort = [](const COrdovaApp& a) { return a.m_localPort; };
    const Field usbPort = [](const COrdovaApp& a) { return a.m_serial.usbPort; };
    struct Case { const char* section; const char* line; Field field; int expected; };
    const Case cases[] = {
        {"NETWORK", "TIMEOUT=0", timeoutSec, 1},
        {"NETWORK", "TIMEOUT=abc", timeoutSec, 1},
        {"NETWORK", "timeout = 99", timeoutSec, 99},
        {"NETWORK", "TIMEOUT=-5", timeoutSec, 1},
        {"NETWORK", "TIMEOUT=999999999", timeoutSec, 99},
        {"NETWORK", "TIMEOUT=100", timeoutSec, 99},
        {"NETWORK", "TYPE=7", netType, 7},
        {"NETWORK", "RETRY=3", retryMax, 3},
        {"NETWORK", "RETRY=4", retryMax, 3},
        {"NETWORK", "RETRY=-1", retryMax, 0},
        {"RS232C", "PORT=0", comPort, 1},
        {"RS232C", "PORT=257", comPort, 1},
        {"RS232C", "PORT=-3", comPort, 1},
        {"RS232C", "PORT=256", comPort, 256},
        {"RS232C", "PORT=x12", comPort, 1},
        {"RS232C", "PORT=99999999999999999999", comPort, 1},
        {"RS232C", "BAUDRATE=1200", baudRate, 19200},
        {"RS232C", "BAUDRATE=115200", baudRate, 19200},
        {"RS232C", "BAUDRATE=19000", baudRate, 19200},
        {"RS232C", "BAUDRATE=0", baudRate, 19200},
        {"RS232C", "BAUDRATE=38400", baudRate, 38400},
        {"RS232C", "BAUDRATE=2400", baudRate, 2400},
        {"RS232C", "LENGTH=9", dataLength, 7},
        {"RS232C", "LENGTH=8", dataLength, 8},
        {"RS232C", "BAUDRATE=9600", baudRate, 9600},
        {"RS232C", "BAUDRATE=4800", baudRate, 4800},
        {"USB", "PORT=256", usbPort, 256},
        {"USB", "PORT=257", usbPort, 1},
        {"USB", "PORT=-1", usbPort, 1},
        {"RS232C", "LENGTH=abc", dataLength, 7},
        {"RS232C", "LENGTH=7", dataLength, 7},
        {"RS232C", "PARITY=N", parity, 0},
        {"RS232C", "PARITY=x", parity, 0},
        {"RS232C", "PARITY=odd", parity, 0},
        {"RS232C", "PARITY=", parity, 0},
        {"RS232C", "PARITY=O", parity, 1},
        {"RS232C", "PARITY=E", parity, 2},
        {"RS232C", "parity=e", parity, 2},
        {"ETHERNET", "LocalPort=5000", localPort, 5000},
        {"USB", "PORT=300", usbPort, 1},
        {"USB", "PORT=0", usbPort, 1},
        {"USB", "PORT=102", usbPort, 102},
    };
    for (const auto& c : cases) {
        // The file holds one key only, so the value checked cannot be influenced by a neighbour.
        // Key names match in either case and with blanks around the equals sign.
        CommFixture f(QByteArray("[") + c.section + "]\r\n" + c.line + "\r\n");
        LoadCommSettings(f.app);
        EXPECT_EQ(c.field(f.app), c.expected) << c.section << " " << c.line;
    }
}

TEST(CommSettings, RemotePortsOutsideTcpAreReadAsTheNearestPort)
{
    // Unlike a COM port, a TCP port goes to the nearest valid one: 70000 becomes 65535, and -1 and
    // 0 become 1.
    CommFixture f("[ETHERNET]\r\nRemotePort=70000\r\nPortGroup2=-1\r\nPortGroup3=0\r\n");
    LoadCommSettings(f.app);
    EXPECT_EQ(f.app.m_groupAddress[0].port, 65535);
    EXPECT_EQ(f.app.m_groupAddress[2].port, 1);
    EXPECT_EQ(f.app.m_groupAddress[3].port, 1);
}

// Every value read as another is noted, once per value, for the start to
// report; what the dialog itself may leave in the file (an empty time-out
// edit, an empty port selection: 0) is replaced without a word.
TEST(CommSettings, ReplacedValuesAreNotedWithWhatWasTaken)
{
    // Sections of types not chosen are checked too: TYPE=1 is set, yet RS232C and USB values are
    // noted. PORT=0 in RS232C is replaced silently, whereas PortGroup4=0 is noted. The lists are
    // compared in order, so notes must keep the order of reading.
    CommFixture f("[NETWORK]\r\nTYPE=1\r\nTIMEOUT=999999999\r\nRETRY=9\r\n"
                  "[RS232C]\r\nPORT=0\r\nBAUDRATE=115200\r\nLENGTH=8\r\n"
                  "[ETHERNET]\r\nRemotePort=70000\r\nPortGroup4=0\r\n[USB]\r\nPORT=300\r\n");
    LoadCommSettings(f.app);
    EXPECT_EQ(f.app.m_commSettingReplacements,
              (QStringList{"[NETWORK] TIMEOUT=999999999 -> 99", "[NETWORK] RETRY=9 -> 3",
                           "[RS232C] BAUDRATE=115200 -> 19200", "[ETHERNET] RemotePort=70000 -> 65535",
                           "[ETHERNET] PortGroup4=0 -> 1", "[USB] PORT=300 -> 1"}));
    CommFixture line("[RS232C]\r\nPORT=257\r\nBAUDRATE=1200\r\nLENGTH=9\r\n");
    LoadCommSettings(line.app);
    EXPECT_EQ(line.app.m_commSettingReplacements,
              (QStringList{"[RS232C] PORT=257 -> 1", "[RS232C] BAUDRATE=1200 -> 19200", "[RS232C] LENGTH=9 -> 7"}));
    // A text that is no number is read as its leading digits, or none (no
    // resends, the RS-232C type): named too, as are a parity and an address
    // read as something else.
    CommFixture texts("[NETWORK]\r\nTYPE=x\r\nTIMEOUT=abc\r\nRETRY=x%1\r\n[RS232C]\r\nBAUDRATE=9600baud\r\n"
                      "PARITY=odd\r\n[ETHERNET]\r\nRemoteIP=10.1\r\nIPGroup2=plant\r\nPortGroup2= 9095 \r\n");
    // The %1 in RETRY has to come out as it stands in the file, so a note must not treat file text
    // as a format. 9600baud gives 9600, a valid rate, but is noted because the text is more than
    // the number. Blanks around 9095 are no reason for a note.
    LoadCommSettings(texts.app);
    EXPECT_EQ(texts.app.m_retryMax, 0);
    EXPECT_EQ(texts.app.m_commSettingReplacements,
              (QStringList{"[NETWORK] TYPE=x -> 0", "[NETWORK] TIMEOUT=abc -> 1", "[NETWORK] RETRY=x%1 -> 0",
                           "[RS232C] BAUDRATE=9600baud -> 9600", "[RS232C] PARITY=odd -> n",
                           "[ETHERNET] RemoteIP=10.1 -> 10.0.0.1", "[ETHERNET] IPGroup2=plant -> 0.0.0.0"}));
    for (const QByteArray& text :
         {QByteArray(), QByteArray("[NETWORK]\r\nTIMEOUT=0\r\n[RS232C]\r\nPORT=0\r\n"),
          QByteArray("[NETWORK]\r\nTYPE=1\r\nRETRY=+2\r\nTIMEOUT=\r\n[RS232C]\r\nPARITY=E\r\n"
                     "[ETHERNET]\r\nRemoteIP=192.168.1.20\r\nIPGroup16= 10.0.0.7 \r\n")}) {
        CommFixture quiet(text);
        // A load must clear the notes of an earlier one, or this entry would remain.
        quiet.app.m_commSettingReplacements = QStringList{"left from before"};
        LoadCommSettings(quiet.app);
        EXPECT_TRUE(quiet.app.m_commSettingReplacements.isEmpty()) << text.toStdString();
    }
}

TEST(CommSettings, ParseIpAddressCutsPartsToEightBitsAndFillsMissingPartsWithZero)
{
    struct Case { const char* text; Bytes bytes; };
    const Case cases[] = {
        {"10.1.300.5", {10, 1, 44, 5}},  {"10.1", {10, 0, 0, 1}},       {"192.168.0.1", {192, 168, 0, 1}},
        {"", {0, 0, 0, 0}},              {"a.b.c.d", {0, 0, 0, 0}},     {"1.2.3.4.5", {1, 2, 3, 4}},
        {"-1.2.3.4", {255, 2, 3, 4}},    {" 7 . 8 .9.10", {7, 8, 9, 10}}, {"12", {0, 0, 0, 12}},
    };
    for (const auto& c : cases) {
        GroupAddress entry;
        // The nines show that each byte is overwritten, even for an empty text, while the port
        // must stay.
        entry.bytes = {9, 9, 9, 9};
        entry.port = 1234;
        ParseIpAddress(c.text, entry);
        EXPECT_EQ(bytesOf(entry), c.bytes) << c.text;
        EXPECT_EQ(entry.port, 1234);
    }
}

// m_groups counts from 0 and channels from 1. Group 7 repeats the address of group 3 and so gets
// channel 3, although its port is 7001 and not 7000: only the address text decides. Each group
// keeps its own port in m_groupAddress all the same.
TEST(CommSettings, GroupsWithTheSameAddressTextShareTheLinkOfTheFirst)
{
    CommFixture f("[ETHERNET]\r\n"
                  "IPGroup1=10.0.0.1\r\nIPGroup2=10.0.0.2\r\nIPGroup3=10.0.0.3\r\nIPGroup4=10.0.0.4\r\n"
                  "IPGroup5=10.0.0.5\r\nIPGroup6=10.0.0.6\r\nIPGroup7=10.0.0.3\r\nPortGroup3=7000\r\nPortGroup7=7001\r\n"
                  "IPGroup8=10.0.0.08\r\nIPGroup16=10.0.0.16\r\n");
    LoadCommSettings(f.app);
    EXPECT_EQ(f.app.m_groups[2].channel, 3);
    EXPECT_EQ(f.app.m_groups[6].channel, 3);
    EXPECT_EQ(f.app.m_groupAddress[3].port, 7000);
    EXPECT_EQ(f.app.m_groupAddress[7].port, 7001);
    EXPECT_EQ(f.app.m_groups[7].channel, 8) << "equal numbers in another spelling are another text";
    EXPECT_EQ(f.app.m_groups[15].channel, 16);
    // Group 9 is the first with the default address, so the later ones that have it follow to
    // channel 9.
    EXPECT_EQ(f.app.m_groups[8].channel, 9) << "groups 9..15 keep the default address";
    EXPECT_EQ(f.app.m_groups[14].channel, 9);
}

// Both cases start from the same file. Type 0 rewrites the RS232C keys in place and keeps VENDOR
// and the comment line; type 2 changes the USB port and leaves RS232C as it was. NETWORK is
// written for either type.
TEST(CommSettings, SavingWritesOnlyTheChosenTypesSectionAndKeepsTheRest)
{
    const QByteArray original = "; site settings\r\n[NETWORK]\r\nTYPE=0\r\nTIMEOUT=3\r\nRETRY=1\r\n"
                                "[RS232C]\r\nPORT=4\r\nBAUDRATE=9600\r\nLENGTH=7\r\nPARITY=e\r\nSTOPBIT=1\r\nVENDOR=x\r\n"
                                "[USB]\r\nPORT=101\r\n";
    struct Case { int netType; QByteArray expected; };
    const Case cases[] = {
        {0, "; site settings\r\n[NETWORK]\r\nTYPE=0\r\nTIMEOUT=5\r\nRETRY=2\r\n"
            "[RS232C]\r\nPORT=6\r\nBAUDRATE=38400\r\nLENGTH=8\r\nPARITY=n\r\nSTOPBIT=1\r\nVENDOR=x\r\n"
            "[USB]\r\nPORT=101\r\n"},
        {2, "; site settings\r\n[NETWORK]\r\nTYPE=2\r\nTIMEOUT=5\r\nRETRY=2\r\n"
            "[RS232C]\r\nPORT=4\r\nBAUDRATE=9600\r\nLENGTH=7\r\nPARITY=e\r\nSTOPBIT=1\r\nVENDOR=x\r\n"
            "[USB]\r\nPORT=102\r\n"},
    };
    for (const auto& c : cases) {
        CommFixture f(original);
        LoadCommSettings(f.app);
        f.app.m_editSerial = {6, 38400, 8, 0, 1, 102};
        // The choice lists type, time-out text, retries and local port text.
        ASSERT_TRUE(SaveCommSettings(f.app, {c.netType, "5", 2, "0"}));
        EXPECT_EQ(f.file(), c.expected) << c.netType;
        EXPECT_EQ(f.app.m_netType, c.netType);
        EXPECT_EQ(f.app.m_timeoutSec, 5);
        EXPECT_EQ(f.app.m_retryMax, 2);
        EXPECT_EQ(f.app.m_serial.comPort, 6) << "the serial settings are taken whatever the type";
    }
}

// Entry k gets address 10.2.0.k and port 8000 + k, so a link written to the wrong key would show.
// Entry 0 goes to RemoteIP and entry 16 to IPGroup16 with port 8016.
TEST(CommSettings, SavingEthernetWritesEveryLinkAndReadsBackTheSame)
{
    CommFixture f;
    LoadCommSettings(f.app);
    for (int k = 0; k < COrdovaApp::kChannelCount; ++k) {
        f.app.m_editGroupAddress[static_cast<size_t>(k)].bytes = {10, 2, 0, static_cast<uint8_t>(k)};
        f.app.m_editGroupAddress[static_cast<size_t>(k)].port = 8000 + k;
    }
    ASSERT_TRUE(SaveCommSettings(f.app, {1, "", 0, "4001"}));
    EXPECT_EQ(f.app.m_timeoutSec, 0) << "an empty time-out edit stands as 0 until the file is read again";
    EXPECT_EQ(f.app.m_localPort, 4001);
    const QByteArray file = f.file();
    EXPECT_TRUE(file.contains("[NETWORK]\r\nTYPE=1\r\nTIMEOUT=\r\nRETRY=0\r\n"));
    EXPECT_TRUE(file.contains("[ETHERNET]\r\nLocalPort=4001\r\nRemoteIP=10.2.0.0\r\nRemotePort=8000\r\n"
                              "IPGroup1=10.2.0.1\r\nPortGroup1=8001\r\n"));
    EXPECT_TRUE(file.contains("IPGroup16=10.2.0.16\r\nPortGroup16=8016\r\n"));
    // There was no file before, so saving must not create a section for a type that was not
    // chosen.
    EXPECT_FALSE(file.contains("[RS232C]"));

    COrdovaApp again;
    again.m_workFolder = f.folder.path();
    LoadCommSettings(again);
    // The empty TIMEOUT is read back as 1, unlike the 0 held in the application that saved it.
    EXPECT_EQ(again.m_timeoutSec, 1);
    for (int k = 0; k < COrdovaApp::kChannelCount; ++k) {
        EXPECT_EQ(again.m_groupAddress[static_cast<size_t>(k)].Text(), f.app.m_groupAddress[static_cast<size_t>(k)].Text());
        EXPECT_EQ(again.m_groupAddress[static_cast<size_t>(k)].port, 8000 + k);
    }
    // The saved addresses all differ, so each group has a link of its own.
    for (int g = 0; g < COrdovaApp::kGroupCount; ++g)
        EXPECT_EQ(again.m_groups[static_cast<size_t>(g)].channel, g + 1);
}
