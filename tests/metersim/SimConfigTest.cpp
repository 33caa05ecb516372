/*
 * Checks how the simulator's text options turn into stations, links, faults and wire timing, and
 * that a simulator set up from them behaves as configured. The parsers give no value for bad
 * input, so the tables pair a text with a validity flag and the fields expected when it is
 * accepted. The later tests carry the options into a MeterSimulator, through SimConfig::start or
 * straight by addStation and setWireTiming. They then call handleFrame themselves, so replies and
 * the frame log can be examined without a client on a link.
 */
#include "tools/metersim/MeterSimulator.h"
#include "tools/metersim/SimConfig.h"
#include "tools/metersim/Wire.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace metersim;

namespace {

// In a row with valid set to false only text and valid are read; the remaining fields are fillers.
struct SpecCase {
    const char* text;
    bool valid;
    int number;
    Model model;
    const char* units;
    int logRecords;
};

TEST(SimConfig, StationSpec_ParsesModelsUnitsAndOptions)
{
    // Several rows sit on the limits: station 99 and log=2160 pass, station 100 and log=2161 are
    // refused. Letter case does not matter and units come back in capitals. The number 4 is
    // accepted as another way to write QZ2E. Unit letters are refused after QZ6C, and so are eight
    // of them on a QZ5P.
    const SpecCase table[] = {
        {"5:QZ2E", true, 5, Model::QZ2E, "", kDefaultLogRecords},
        {"7:qz5p:bcde", true, 7, Model::QZ5P, "BCDE", kDefaultLogRecords},
        {"3:QZ6C-P", true, 3, Model::QZ6CPulse, "", kDefaultLogRecords},
        {"8:4:log=2160", true, 8, Model::QZ2E, "", 2160},
        {"99:QZ5P", true, 99, Model::QZ5P, "", kDefaultLogRecords},
        {"0:QZ6C", false, 0, Model::QZ6C, "", 0},
        {"100:QZ6C", false, 0, Model::QZ6C, "", 0},
        {"5:QZ7X", false, 0, Model::QZ6C, "", 0},
        {"5:QZ6C:BC", false, 0, Model::QZ6C, "", 0},
        {"5:QZ5P:BCDEBCDE", false, 0, Model::QZ6C, "", 0},
        {"5:QZ5P:BXF", false, 0, Model::QZ6C, "", 0},
        {"5:QZ2E:log=2161", false, 0, Model::QZ6C, "", 0},
        {"5", false, 0, Model::QZ6C, "", 0},
    };
    for (const SpecCase& c : table) {
        QString error;
        const std::optional<StationSpec> spec = StationSpec::parse(QString::fromLatin1(c.text), &error);
        // This has to be an ASSERT, since the comparisons below dereference spec.
        ASSERT_EQ(spec.has_value(), c.valid) << c.text;
        if (!spec) {
            EXPECT_FALSE(error.isEmpty()) << c.text;
            continue;
        }
        EXPECT_EQ(spec->number, c.number);
        EXPECT_EQ(spec->model, c.model);
        EXPECT_EQ(spec->expansionUnits, QByteArray(c.units));
        EXPECT_EQ(spec->logRecords, c.logRecords);
    }
}

TEST(SimConfig, StationList_TakesNumbersAndRanges)
{
    EXPECT_EQ(SimConfig::parseStationList(u"1,2,5-7"), (QList<int>{1, 2, 5, 6, 7}));
    EXPECT_EQ(SimConfig::parseStationList(u"9"), (QList<int>{9}));
    // One bad entry refuses the whole list: "1,x" does not yield station 1, and "98-100" fails
    // because its end lies past station 99.
    for (const char* bad : {"", "0", "7-5", "1,x", "98-100"})
        EXPECT_FALSE(SimConfig::parseStationList(QString::fromLatin1(bad))) << bad;
}

TEST(SimConfig, ConfigFile_StartsTheMetersItNames)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("metersim.conf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# two meters on one port\n"
               "seed 3\n"
               "station 1:QZ6C\n"
               "station 7:QZ5P:BC\n"
               "\n"
               "tcp 0=1,7\n"
               "fault 7:late:delay=3000\n");
    // QFile buffers what is written, so the file must be closed before loadFile reads it by name.
    file.close();

    SimConfig config;
    QString error;
    ASSERT_TRUE(config.loadFile(file.fileName(), &error)) << error.toStdString();
    EXPECT_EQ(config.seed, 3u);
    ASSERT_EQ(config.stations.size(), 2u);
    ASSERT_EQ(config.tcp.size(), 1u);
    EXPECT_EQ(config.tcp[0].stations, (QList<int>{1, 7}));
    EXPECT_FALSE(config.pty);

    MeterSimulator sim(config.seed);
    QStringList endpoints;
    ASSERT_TRUE(config.start(sim, &endpoints, &error)) << error.toStdString();
    EXPECT_EQ(sim.stations(), (QList<int>{1, 7}));
    ASSERT_EQ(endpoints.size(), 1);
    // The configuration asks for port 0, which fixes no number to compare with, so only the text
    // before and after the port is checked.
    EXPECT_TRUE(endpoints[0].startsWith(u"tcp 127.0.0.1:")) << endpoints[0].toStdString();
    EXPECT_TRUE(endpoints[0].endsWith(u"stations 1,7"));

    SimConfig broken;
    // Three different refusals: a key that does not exist, a fault that names a station but no
    // kind, and a link that serves station 0.
    EXPECT_FALSE(broken.apply(u"colour", u"red", &error));
    EXPECT_FALSE(broken.apply(u"fault", u"7", &error));
    EXPECT_FALSE(broken.apply(u"tcp", u"5020=0", &error));
    QFile bad(dir.filePath(QStringLiteral("bad.conf")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The first line is valid and the second names an unknown model, so the error has to carry the
    // line number 2.
    bad.write("station 1:QZ6C\nstation 1:QZ9Z\n");
    bad.close();
    EXPECT_FALSE(broken.loadFile(bad.fileName(), &error));
    EXPECT_TRUE(error.contains(u":2:")) << error.toStdString();
}

TEST(SimConfig, EveryFaultKindCanBeGivenOnTheCommandLine)
{
    // The list is kept by hand: a kind added to FaultKind is covered only once it is entered here
    // too.
    const FaultKind kinds[] = {
        FaultKind::Silence,       FaultKind::LateAnswer, FaultKind::LateDuplicate, FaultKind::WrongStation,
        FaultKind::WrongEcho,     FaultKind::NoPercent,  FaultKind::ErrorAnswer,   FaultKind::WrongN,
        FaultKind::CutBeforeCr,   FaultKind::GarbageBeforePercent, FaultKind::SplitAnswer,
        FaultKind::BadBlockCheck, FaultKind::ForgetMonitorSet,     FaultKind::CloseLink,     FaultKind::QueueFrames,
    };
    for (const FaultKind kind : kinds) {
        // The same name goes in as option text and is expected back in the frame log, which ties
        // kindName to the parser.
        const QString name = Fault::kindName(kind);
        SimConfig config;
        QString error;
        ASSERT_TRUE(config.apply(u"station", u"1:QZ6C", &error));
        ASSERT_TRUE(config.apply(u"tcp", u"0", &error));
        ASSERT_TRUE(config.apply(u"fault", QStringLiteral("1:") + name, &error)) << error.toStdString();
        // A new simulator for each kind keeps the log down to the single frame sent below.
        MeterSimulator sim;
        QStringList endpoints;
        ASSERT_TRUE(config.start(sim, &endpoints, &error)) << error.toStdString();

        // "#MG" is the one request that every kind hits.
        sim.handleFrame(QStringLiteral("test"), {}, wire::withBlockCheck("%01#MG").chopped(1));
        const QList<FrameRecord> frames = sim.frames();
        ASSERT_EQ(frames.size(), 1) << name.toStdString();
        EXPECT_EQ(frames[0].fault, name);
    }
}

TEST(SimConfig, WireTiming_ReadsBaudFramingAndTurnaround)
{
    struct Case { const char* text; bool valid; int baud; int bits; int turnaroundMs; };
    // The bits per byte include the start bit: 8O1 is 1 + 8 + 1 + 1 = 11, 7E2 is 1 + 7 + 1 + 2 =
    // 11. Without a framing part the result is 10, the same as for 8N1.
    const Case cases[] = {
        {"9600", true, 9600, 10, 0},
        {"9600:8O1", true, 9600, 11, 0},
        {"38400:8N1:turnaround=5", true, 38400, 10, 5},
        {"19200:7E2", true, 19200, 11, 0},
        {"fast", false, 0, 0, 0},
        {"9600:8X", false, 0, 0, 0},
        {"9600:turnaround=-1", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        QString error;
        const std::optional<WireTiming> timing = WireTiming::parse(QString::fromLatin1(c.text), &error);
        ASSERT_EQ(timing.has_value(), c.valid) << c.text;
        if (!timing)
            continue;
        EXPECT_EQ(timing->baud, c.baud) << c.text;
        EXPECT_EQ(timing->bitsPerByte, c.bits) << c.text;
        EXPECT_EQ(timing->turnaroundMs, c.turnaroundMs) << c.text;
    }
}

TEST(SimConfig, WireTiming_PacesTheAnswerAfterTheRequestAndTheTurnaround)
{
    MeterSimulator sim;
    ASSERT_TRUE(sim.addStation(1, Model::QZ6C));
    const QByteArray request = wire::withBlockCheck("%01#RDD0005000055").chopped(1);
    // The untimed answer is the reference: pacing may cut it into pieces but must not change its
    // bytes.
    const std::vector<Reply> atOnce = sim.handleFrame(QStringLiteral("test"), {}, request);
    ASSERT_EQ(atOnce.size(), 1u);
    const QByteArray answer = atOnce[0].bytes;

    QString error;
    sim.setWireTiming(*WireTiming::parse(u"9600:8O1:turnaround=5", &error));
    const std::vector<Reply> paced = sim.handleFrame(QStringLiteral("test"), {}, request);
    QByteArray bytes;
    int lastMs = 0;
    for (const Reply& reply : paced) {
        // Delays count from one common start, not from the previous reply, so they never fall and
        // the last one is the length of the whole exchange.
        EXPECT_GE(reply.delayMs, lastMs);
        lastMs = reply.delayMs;
        bytes += reply.bytes;
    }
    EXPECT_EQ(bytes, answer);
    // 11 bits a byte at 9600 baud: the request with its CR, 5 ms, the answer.
    const qint64 wireUs = qint64(request.size() + 1 + answer.size()) * 11 * 1000000 / 9600 + 5000;
    // Microseconds are rounded up to whole milliseconds: 5001 us gives (5001 + 999) / 1000 = 6 ms.
    EXPECT_EQ(lastMs, int((wireUs + 999) / 1000));
    // Even the first piece comes later than the request and the turnaround, because its own bytes
    // need time on the wire as well.
    EXPECT_GT(paced.front().delayMs, 5 + (request.size() + 1) * 11 * 1000 / 9600);
    EXPECT_GT(paced.size(), 10u) << "the bytes come spread out";
}

} // namespace
