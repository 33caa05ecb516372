/*
 * Checks how CPortCatalogue turns COM port numbers into Linux device paths and back, and which
 * ports it reports as present. The fixed numbering is tested alone, then with assignments that
 * override it, given to the constructor or read by Load from an INI file. The presence tests
 * create and destroy a pseudo-terminal through PtyPeer, so they need no serial hardware.
 */
#include "platform/CPortCatalogue.h"
#include "LinkPeers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

struct FixedCase { int port; const char* path; };

bool lists(const std::vector<SerialPortEntry>& ports, int number, const QString& path)
{
    return std::any_of(ports.begin(), ports.end(),
                       [&](const SerialPortEntry& e) { return e.number == number && e.path == path; });
}

} // namespace

TEST(PortCatalogue, FixedNumbersFollowTheDeviceNamesBothWays)
{
    // Both ends of the three blocks: 1 to 100 are ttyS0 to ttyS99, 101 to 200 are ttyUSB0 to
    // ttyUSB99, 201 to 256 are ttyACM0 to ttyACM55.
    const FixedCase cases[] = {
        {1, "/dev/ttyS0"},     {100, "/dev/ttyS99"},   {101, "/dev/ttyUSB0"},
        {200, "/dev/ttyUSB99"}, {201, "/dev/ttyACM0"},  {256, "/dev/ttyACM55"},
    };
    const CPortCatalogue catalogue;
    for (const auto& c : cases) {
        EXPECT_EQ(catalogue.DevicePath(c.port), QString(c.path)) << c.port;
        EXPECT_EQ(catalogue.PortNumber(c.path), c.port) << c.path;
    }
}

TEST(PortCatalogue, NumbersAndNamesOutsideTheRulesHaveNoCounterpart)
{
    const CPortCatalogue catalogue;
    for (int port : {0, -1, 257, 1000})
        EXPECT_TRUE(catalogue.DevicePath(port).isEmpty()) << port;
    // An index past its block, a leading zero, a missing or malformed index and a path without
    // /dev/ all give 0, the answer for no port.
    for (const char* path : {"/dev/ttyACM56", "/dev/ttyS100", "/dev/ttyS01", "/dev/ttyUSB", "/dev/ttyS-1",
                             "/dev/ttyS1x", "/dev/pts/3", "ttyS0", ""})
        EXPECT_EQ(catalogue.PortNumber(path), 0) << path;
}

TEST(PortCatalogue, AnAssignedDeviceWinsOverTheFixedNumber)
{
    // Port 101 still leads to ttyUSB0 while that device reports 7, so the two directions are not
    // inverses once a device is reassigned.
    const CPortCatalogue catalogue({{5, "/dev/pts/7"}, {7, "/dev/ttyUSB0"}, {0, "/dev/pts/8"}, {300, "/dev/pts/9"}});
    EXPECT_EQ(catalogue.DevicePath(5), "/dev/pts/7");
    EXPECT_EQ(catalogue.PortNumber("/dev/pts/7"), 5);
    EXPECT_EQ(catalogue.PortNumber("/dev/ttyS4"), 0) << "COM5 belongs to the assigned device";
    EXPECT_EQ(catalogue.PortNumber("/dev/ttyUSB0"), 7) << "an assignment renumbers a device";
    EXPECT_EQ(catalogue.DevicePath(101), "/dev/ttyUSB0");
    EXPECT_EQ(catalogue.DevicePath(6), "/dev/ttyS5");
    EXPECT_EQ(catalogue.PortNumber("/dev/pts/8"), 0) << "assignments outside 1..256 are ignored";
    EXPECT_EQ(catalogue.PortNumber("/dev/pts/9"), 0);
}

TEST(PortCatalogue, ListsAnAssignedPseudoTerminalWhileItExists)
{
    auto pty = std::make_unique<PtyPeer>();
    const QString path = QString::fromStdString(pty->path());
    const CPortCatalogue catalogue({{3, path}, {4, "/dev/ordova-missing"}});

    EXPECT_TRUE(lists(catalogue.PresentPorts(), 3, path));
    EXPECT_FALSE(lists(catalogue.PresentPorts(), 4, "/dev/ordova-missing"));
    EXPECT_TRUE(catalogue.IsPresent(path));
    EXPECT_FALSE(catalogue.IsPresent("/dev/ordova-missing"));
    EXPECT_FALSE(catalogue.IsPresent(""));

    // The node goes away with its peer. The same catalogue must notice, so presence has to be
    // looked up at each call, not remembered from construction.
    pty.reset();
    EXPECT_FALSE(catalogue.IsPresent(path));
    EXPECT_FALSE(lists(catalogue.PresentPorts(), 3, path));
}

TEST(PortCatalogue, ADeviceTheSystemDoesNotListIsPresentWhileItsNodeExists)
{
    auto pty = std::make_unique<PtyPeer>();
    const QString path = QString::fromStdString(pty->path());
    const CPortCatalogue unassigned;
    EXPECT_TRUE(unassigned.IsPresent(path));
    pty.reset();
    EXPECT_FALSE(unassigned.IsPresent(path));
}

TEST(PortCatalogue, PresentPortsComeInAscendingOrder)
{
    PtyPeer a, b;
    // Given as 9 before 2, so a list in the order of the assignments would fail.
    const CPortCatalogue catalogue({{9, QString::fromStdString(a.path())}, {2, QString::fromStdString(b.path())}});
    const auto ports = catalogue.PresentPorts();
    EXPECT_TRUE(std::is_sorted(ports.begin(), ports.end(),
                               [](const SerialPortEntry& x, const SerialPortEntry& y) { return x.number < y.number; }));
    EXPECT_TRUE(lists(ports, 2, QString::fromStdString(b.path())));
    EXPECT_TRUE(lists(ports, 9, QString::fromStdString(a.path())));
}

TEST(PortCatalogue, ReadsTheAssignmentsOfComPortsIniWhateverTheCaseOfItsNames)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("comports.INI"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only com5 takes effect: 0 and 257 are out of range, COM12 is empty, and COM6 stands in
    // another section, so port 6 keeps ttyS5.
    file.write("[Ports]\r\ncom5 = /dev/pts/7\r\nCOM0=/dev/pts/1\r\nCOM257=/dev/pts/2\r\nCOM12=\r\n"
               "[OTHER]\r\nCOM6=/dev/pts/9\r\n");
    // Closing flushes the buffered text, which must be on disk before Load reads the folder.
    file.close();
    const CPortCatalogue catalogue = CPortCatalogue::Load(folder.path());
    EXPECT_EQ(catalogue.DevicePath(5), "/dev/pts/7");
    EXPECT_EQ(catalogue.DevicePath(6), "/dev/ttyS5");
    EXPECT_EQ(catalogue.DevicePath(12), "/dev/ttyS11") << "an empty assignment assigns nothing";
    EXPECT_EQ(catalogue.PortNumber("/dev/pts/1"), 0);
    EXPECT_EQ(catalogue.PortNumber("/dev/pts/2"), 0);

    EXPECT_EQ(CPortCatalogue::Load(folder.filePath("missing")).DevicePath(5), "/dev/ttyS4");
}
