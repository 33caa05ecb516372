#include "EngineFixture.h"

#include "tools/metersim/Wire.h"

using namespace metersim;

namespace {

uint32_t dword(const QByteArray& eightHex)
{
    const uint16_t low = *wire::decodeWord(eightHex.left(4));
    const uint16_t high = *wire::decodeWord(eightHex.mid(4, 4));
    return static_cast<uint32_t>(high) << 16 | low;
}

int word(const QByteArray& fourHex)
{
    return *wire::decodeWord(fourHex);
}

class ProtocolEngineTest : public EngineFixture {
protected:
    void SetUp() override
    {
        add(1, Model::QZ6C);
        add(2, Model::QZ6D);
        add(3, Model::QZ6CPulse);
        add(4, Model::QZ3T);
        add(5, Model::QZ2E);
        add(6, Model::QZ9H);
        add(7, Model::QZ5P, "BCDE");
        add(12, Model::QZ6C);
    }
};

struct Exchange {
    const char* request;   // without block check
    const char* answer;    // without block check and CR; "" for no answer
};

TEST_F(ProtocolEngineTest, Engine_AnswersRequestsAsTheMetersWould)
{
    const Exchange table[] = {
        // Settings of a fresh meter; the JPY rate has two decimals on the QZ9H only.
        {"%01#RDD0005000055", "%01$RDF5007B006E00960098082B02"},
        {"%06#RDD0005000050", "%06$RD9209"},
        {"%02#RDD0006000060", "%02$RD6400"},
        // Model codes.
        {"%01#RT", "%01$RT9911"},
        {"%03#RT", "%03$RT9911"},
        {"%05#RT", "%05$RT9913"},
        {"%07#RT", "%07$RT9940"},
        // QZ5P expansion configuration: highest unit 4; kinds B B / C D / E -, even unit high.
        {"%07#RDD0009800098", "%07$RD0400"},
        {"%07#RDD0000600009", "%07$RD4242444300450000"},
        // A write is stored.
        {"%12#WDD00060000606400", "%12$WD"},
        {"%12#RDD0006000060", "%12$RD6400"},
        {"%12#WDD0006100062A0860100", "%12$WD"},
        {"%12#RDD0006100062", "%12$RDA0860100"},
        // Monitor sets: cleared, registered, read with N in hexadecimal.
        {"%05#MDFFFFFF", "%05$MD"},
        {"%03#MG", "%03$MG00000"},
        {"%01#MDD00050D00051", "%01$MD"},
        {"%01#MG", "%01$MG00008F5007B00"},
        {"%01#MDD00051D00052", "%01$MD"},   // already there stays in place
        {"%01#MG", "%01$MG0000CF5007B006E00"},
        // Refusals.
        {"%01#RDD0030000300", "%01!42"},    // beyond the QZ6C's registers
        {"%07#RDD0090000900", "%07!42"},    // unit 8 is not fitted
        {"%07#RDD0180001800", "%07!42"},
        {"%07#RDD0060000600", "%07$RD0000"},   // unit 5 is not fitted, but the program may address it
        {"%07#RDD0089900899", "%07$RD0000"},   // the last registers of unit 7's two areas
        {"%07#RDD0179901799", "%07$RD0000"},
        {"%01#RDD0010000150", "%01!44"},    // more than one answer holds
        {"%01#RDD0005500050", "%01!41"},
        {"%01#RDD005000055", "%01!41"},
        {"%01#WDD0017600177E8030000", "%01!43"},   // a measured power
        {"%07#WDD000980009805", "%07!41"},
        {"%07#WDD000980009805000", "%07!41"},
        {"%07#WDD0000600006FFFF", "%07!43"},   // the unit kinds
        {"%07#WDD0009800099FFFF0000", "%07$WD"},   // taken, but the units stay as fitted
        {"%07#RDD0009800098", "%07$RD0400"},
        {"%01#WDD000600006064G0", "%01!41"},
        {"%01#MDD0010", "%01!41"},
        {"%01#MDX00100", "%01!41"},
        {"%01#MG00", "%01!41"},
        {"%01#RT1", "%01!41"},
        {"%01#XYZ", "%01!40"},
        // Not a meter of this line: nobody answers.
        {"%09#RT", ""},
        {"%00#RT", ""},
    };
    for (const Exchange& e : table) {
        const QByteArray expected = *e.answer ? answerOf(e.answer) : QByteArray();
        EXPECT_EQ(ask(e.request), expected) << e.request;
    }
}

TEST_F(ProtocolEngineTest, Engine_AcceptsTheProgramsFramesWithTheirBlockChecks)
{
    const Exchange table[] = {
        {"%01#RDD000500005550", "%01$RDF5007B006E00960098082B02"},
        {"%05#MDFFFFFF0A", "%05$MD"},
        {"%01#RT01", "%01$RT9911"},
        {"%12#WDD0006000060640050", "%12$WD"},
    };
    for (const Exchange& e : table) {
        QByteArray out;
        for (const Reply& r : send(e.request))
            out += r.bytes;
        EXPECT_EQ(out, answerOf(e.answer)) << e.request;
    }
    // A device-log block read goes without block check; record 2160 is still erased.
    const std::vector<Reply> block = send("%05#RDD6318063199**");
    ASSERT_EQ(block.size(), 1u);
    EXPECT_EQ(block[0].bytes, answerOf("%05$RD" + QByteArray(80, '0')));
}

TEST_F(ProtocolEngineTest, Engine_RefusesBadBlockChecksSilentlyAndCountsThem)
{
    const char* damaged[] = {"%01#RT00", "%01#RT0", "%01#RD0000000000", "%01#RT01x", "%01#RDD000500005550 "};
    for (const char* frame : damaged)
        EXPECT_TRUE(send(frame).empty()) << frame;
    EXPECT_EQ(engine.badBlockChecks(), 5);
    EXPECT_EQ(stations.at(1).badBlockChecks, 5);
    // The block check is two upper-case digits; lower case is a bad one.
    EXPECT_TRUE(send("%05#MDFFFFFF0a").empty());
    EXPECT_EQ(send("%05#MDFFFFFF0A").size(), 1u);
    EXPECT_EQ(engine.badBlockChecks(), 6);
}

TEST_F(ProtocolEngineTest, Engine_BroadcastWriteReachesEveryMeterAndNoneAnswers)
{
    stations.at(1).faults.add(Fault(FaultKind::ErrorAnswer));
    EXPECT_EQ(ask("%FF#WDD0005100051E803"), QByteArray());
    for (int station : {1, 2, 5, 12})
        EXPECT_EQ(stations.at(station).image.read(51, clockMs), 1000) << station;
    EXPECT_EQ(ask("%01#RDD0005100051"), answerOf("%01!62")) << "the fault waits for an answered request";

    // On a link that serves only some meters, only those take it.
    const FrameOutcome outcome = engine.handleFrame(withCheck("%FF#WDD0005200052D007"), {5, 12}, clockMs, monotonicMs);
    EXPECT_TRUE(outcome.addressed);
    EXPECT_TRUE(outcome.replies.empty());
    EXPECT_EQ(stations.at(12).image.read(52, clockMs), 2000);
    EXPECT_EQ(stations.at(1).image.read(52, clockMs), 110);
}

TEST_F(ProtocolEngineTest, Counters_RiseWithTheClockAndTakePresets)
{
    EXPECT_EQ(ask("%01#WDD001000010139300000"), answerOf("%01$WD"));
    EXPECT_EQ(data("%01#RDD0010000101"), "39300000");   // 123.45 kWh

    clockMs += 3600 * 1000;
    const double kwh = (dword(data("%01#RDD0010000101")) - 12345) / 100.0;
    const double basePower = 0.5;   // the loads lie between 0.5 and 10.5 kW, swinging by a quarter
    EXPECT_GT(kwh, basePower * 0.7);
    EXPECT_LT(kwh, 10.5 * 1.3);

    // Clearing one word of a counter clears that word only.
    EXPECT_EQ(ask("%01#WDD0015000150" "0000"), answerOf("%01$WD"));
    EXPECT_EQ(word(data("%01#RDD0015000150")), 0);
}

TEST_F(ProtocolEngineTest, MonitorSet_GivesPlausibleValuesOfAPowerMeter)
{
    ask("%01#MDD00100D00101D00107D00109D00150D00151D00152D00153D00170D00171D00172D00173D00176D00177D00174D00175");
    const QByteArray d = data("%01#MG");
    ASSERT_EQ(d.size(), 5 + 64);
    EXPECT_EQ(d.mid(1, 4), "0040");
    const QByteArray w = d.mid(5);
    const double current = word(w.mid(8, 4)) / 10.0;
    const double voltage = dword(w.mid(32, 8)) / 10.0;
    const double power = dword(w.mid(48, 8)) / 100.0;
    EXPECT_NEAR(voltage, 200.0, 5.0);   // three-phase three-wire
    EXPECT_GT(power, 0.3);
    EXPECT_LT(power, 14.0);
    EXPECT_NEAR(current, power / (200.0 * 1.732 / 1000.0) / 0.9, current * 0.2);

    const int pf = static_cast<int16_t>(word(data("%01#RDD0011100111")));
    EXPECT_GE(std::abs(pf), 50);
    EXPECT_LE(std::abs(pf), 100);
}

TEST_F(ProtocolEngineTest, Values_DependOnlyOnSeedAndClock)
{
    StationMap other;
    ProtocolEngine otherEngine(other);
    StationSpec spec;
    spec.number = 5;
    spec.model = Model::QZ2E;
    other.try_emplace(5, spec, kSeed, clockMs);
    const QByteArray request = withCheck("%05#RDD0010000123");
    const auto joined = [](const std::vector<Reply>& replies) { return replies.at(0).bytes; };
    EXPECT_EQ(joined(send(request)), joined(otherEngine.handleFrame(request, {}, clockMs, 0).replies));
    ask("%05#RDD0020000209");   // reading changes nothing
    EXPECT_EQ(joined(send(request)), joined(otherEngine.handleFrame(request, {}, clockMs, 0).replies));

    StationMap reseeded;
    ProtocolEngine reseededEngine(reseeded);
    reseeded.try_emplace(5, spec, kSeed + 1, clockMs);
    EXPECT_NE(joined(send(request)), joined(reseededEngine.handleFrame(request, {}, clockMs, 0).replies));
}

TEST_F(ProtocolEngineTest, DemandLog_GivesDatesAsNumbersOnQz2eAndAsBcdOnQz3t)
{
    // Today's daily entry and this month's maximum: November 2024.
    const QByteArray qz2e = data("%05#RDD0031000314");
    const QByteArray qz3t = data("%04#RDD0031000314");
    EXPECT_EQ(qz2e.left(4), "0B18");   // month 11, year 24 as plain numbers
    EXPECT_EQ(qz3t.left(4), "1124");   // the same in BCD
    EXPECT_EQ(data("%05#RDD0021500215"), "0B18");
    // Five days back, and twelve months back.
    EXPECT_EQ(data("%04#RDD0033500335"), "1024");
    EXPECT_EQ(data("%04#RDD0033600336").right(2), "31");   // October 31st
    EXPECT_EQ(data("%04#RDD0027500275"), "1123");
    const int minute = *wire::fromBcd(static_cast<uint8_t>(word(data("%04#RDD0031200312")) >> 8));
    EXPECT_TRUE(minute == 0 || minute == 30);
    EXPECT_GT(dword(qz2e.mid(12, 8)), 0u);
}

TEST_F(ProtocolEngineTest, Calendar_TakesBcdWritesAndKeepsRunning)
{
    EXPECT_EQ(ask("%05#WDD0007400074" "0923"), answerOf("%05$WD"));   // month 09, year 23
    EXPECT_EQ(ask("%05#WDD0007300073" "0715"), answerOf("%05$WD"));   // hour 07, day 15
    EXPECT_EQ(ask("%05#WDD0007200072" "0030"), answerOf("%05$WD"));   // second 00, minute 30
    EXPECT_EQ(data("%05#RDD0007200074"), "003007150923");
    clockMs += 61 * 1000;
    EXPECT_EQ(data("%05#RDD0007200074"), "013107150923");
    EXPECT_EQ(ask("%05#WDD0007300073" "2415"), answerOf("%05!41"));   // hour 24
    EXPECT_EQ(ask("%05#WDD0007200072" "0A30"), answerOf("%05!41"));   // not BCD
}

TEST_F(ProtocolEngineTest, DeviceLog_HoldsRecordsOnePeriodApartThenErasedSlots)
{
    stations.clear();
    add(5, Model::QZ2E, {}, 3);
    const QByteArray first = data("%05#RDD2000020019");
    const QByteArray third = data("%05#RDD2004020059");
    const QByteArray fourth = data("%05#RDD2006020079");
    ASSERT_EQ(first.size(), 80);
    // 10:20:30 with a ten-minute period: the newest record is 10:20:00, the
    // oldest 10:00:00. Month and year, hour and day, second and minute, in BCD.
    EXPECT_EQ(first.left(12), "112410050000");
    EXPECT_EQ(third.left(12), "112410050020");
    EXPECT_EQ(fourth, QByteArray(80, '0'));
    EXPECT_GT(dword(third.mid(12, 8)), dword(first.mid(12, 8)));

    clockMs += 10 * 60 * 1000;   // a new record is written every period
    EXPECT_EQ(data("%05#RDD2006020079").left(12), "112410050030");
}

TEST_F(ProtocolEngineTest, MemoryInitialisation_SilencesTheMeterAndErasesItsLog)
{
    const std::vector<Reply> replies = send(withCheck("%05#WDD0008000080" "0100"));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].delayMs, kMemoryInitMs);
    EXPECT_EQ(replies[0].bytes, answerOf("%05$WD"));
    EXPECT_TRUE(send(withCheck("%05#RT")).empty());
    monotonicMs += kMemoryInitMs;
    EXPECT_EQ(data("%05#RDD0008000080"), "0000");
    EXPECT_EQ(data("%05#RDD2000020019"), QByteArray(80, '0'));
}

TEST_F(ProtocolEngineTest, Qz5pUnits_AnswerFromTheirOwnRegisters)
{
    // Unit 2 measures analog inputs between its scaling limits, unit 3 counts pulses.
    ask("%07#MDD00390D00391D00392D00393D01218D01219D01220D01221");
    const QByteArray analog = data("%07#MG");
    EXPECT_EQ(analog.mid(1, 4), "0020");
    const auto ch0 = static_cast<int32_t>(dword(analog.mid(5, 8)));
    const auto ch1 = static_cast<int32_t>(dword(analog.mid(13, 8)));
    EXPECT_GE(ch0, 0);
    EXPECT_LE(ch0, 10000);
    EXPECT_GE(ch1, -5000);
    EXPECT_LE(ch1, 5000);
    EXPECT_EQ(analog.mid(21), "0A000000" "64000000");

    EXPECT_EQ(data("%07#RDD0130401307"), "E8030000C4090000");
    const uint32_t count = dword(data("%07#RDD0049400495"));
    clockMs += 100 * 1000;
    EXPECT_GT(dword(data("%07#RDD0049400495")), count);
    // The power unit 1 has its own wiring register and circuit-2 values.
    EXPECT_EQ(data("%07#RDD0001100011"), "0100");
}

} // namespace
