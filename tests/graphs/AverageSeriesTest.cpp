/*
 * Stores measured rows for one day in a database fixture, asks the configuration object for power
 * factor or historical series, and compares single slots with values worked out by hand. A slot
 * follows from the time of day: with half hours, 10:05 and 10:20 share slot 20, and 11:10 falls in
 * slot 22. A slot without rows reads -1. Wiring, station type and group membership are set
 * straight on the terminals and must be in place before the query that depends on them.
 */
#include "GraphDatabaseFixture.h"

#include "graphs/data/GraphCodes.h"
#include "model/CodeSpaces.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QDate kDay(2024, 5, 1);

QString At(const char* time)
{
    return QStringLiteral("2024-05-01 ") + QString::fromLatin1(time);
}

// A row of power (kW), currents I1 I2 I3 (A) and voltages V1 V2 V3 (V).
GraphDatabaseFixture::Values Electrical(double p, double i1, double i2, double i3, double v1, double v2, double v3,
                                        double q = 0, double s = 0)
{
    // The third current and voltage have the keys 11 and 12, apart from the first two, so the
    // pairs follow the argument order and not the key order.
    return {{1, p}, {3, i1}, {4, i2}, {11, i3}, {5, v1}, {6, v2}, {12, v3}, {13, q}, {14, s}};
}

} // namespace

TEST(PowerFactorSeries, EachSlotTakesThePowerFactorOfItsAveragesByTheWiring)
{
    GraphDatabaseFixture f;
    f.terminal(5).m_lineType = LineType::SinglePhase3Wire;
    f.daily(5, At("10:05:00"), Electrical(20, 40, 40, 0, 200, 200, 0));
    // Slot 20 averages to 50 A on both lines, so 2 * 50 A * 200 V = 20 kVA, and 30 / 20 = 1.5 has
    // to come back capped at 1.
    f.daily(5, At("10:20:00"), Electrical(40, 60, 60, 0, 200, 200, 0));  // averages 30 kW over 20 kVA
    f.daily(5, At("11:10:00"), Electrical(10, 50, 50, 0, 200, 200, 0));  // 10 / 20
    const auto series = f.config->GetPowerFactorData(false, 5, kDay, TimeUnit::HalfHour, 0);
    ASSERT_EQ(series.size(), 48u);
    EXPECT_EQ(series[20], 1.0);
    EXPECT_DOUBLE_EQ(series[22], 0.5);
    EXPECT_EQ(series[0], -1.0);

    // The rows stay as stored; the new wiring alone changes slot 22, whose apparent power is now
    // sqrt(3) * 200 V * 50 A = 17.3 kVA, giving 0.577 in place of 0.5.
    f.terminal(5).m_lineType = LineType::ThreePhase3Wire;
    EXPECT_NEAR(f.config->GetPowerFactorData(false, 5, kDay, TimeUnit::HalfHour, 0)[22], 10 / (std::sqrt(3.0) * 10),
                1e-9);
    // A group and an analog unit have no power factor here, yet the result keeps its full length
    // of 24 hourly slots, all -1.
    for (const auto& none : {f.config->GetPowerFactorData(true, 1, kDay, TimeUnit::Hour, 0),
                             f.config->GetPowerFactorData(false, 105, kDay, TimeUnit::Hour, UnitKind::Analog)})
        EXPECT_EQ(none, std::vector<double>(24, -1.0));
    // A time unit of 3 gives an empty vector instead of slots of -1, so the size has to be checked
    // before indexing.
    EXPECT_TRUE(f.config->GetPowerFactorData(false, 5, kDay, 3, 0).empty());
}

// The alarm compares the single-precision value with the double set value:
// 0.7 lies just below 0.7 in single precision, 0.85 just above 0.85.
TEST(PowerFactorSeries, TheLatestPowerFactorIsTheNewestRowsInSinglePrecision)
{
    GraphDatabaseFixture f;
    EXPECT_EQ(f.config->GetLatestPowerFactor(5, LineType::SinglePhase2Wire, 0), 1.0f);  // empty: no alarm
    f.daily(5, At("10:00:00"), Electrical(1, 100, 0, 0, 100, 0, 0));
    // 7 kW over 10 kVA is 0.7, while the mean of both rows would be 0.4, so the older row has no
    // part in the result.
    f.daily(5, At("10:01:00"), Electrical(7, 100, 0, 0, 100, 0, 0));
    const float latest = f.config->GetLatestPowerFactor(5, LineType::SinglePhase2Wire, 0);
    EXPECT_EQ(latest, 0.7f);
    // The literal must stay a double: against 0.7f the two sides would be equal and the comparison
    // would fail.
    EXPECT_LT(latest, 0.70);
    f.daily(6, At("10:00:00"), Electrical(8.5, 100, 0, 0, 100, 0, 0));
    EXPECT_GT(f.config->GetLatestPowerFactor(6, LineType::SinglePhase2Wire, 0), 0.85);
    // A pulse unit answers -1 even without rows, unlike the 1 that an empty electrical terminal
    // gives above.
    EXPECT_EQ(f.config->GetLatestPowerFactor(305, LineType::SinglePhase2Wire, UnitKind::Pulse), -1.0f);
}

TEST(HistoricalSeries, TheModelAndWiringDecideWhichLinesAreShown)
{
    GraphDatabaseFixture f;
    struct Case { int type; int lineType; int quantity; int unitKind; int count; std::vector<double> first; };
    // Every terminal has one row at 10:10 with I = 1, 2, 3, V = 101, 102, 103.
    const Case cases[] = {
        {StationType::QZ3T, 1, HistoricalQuantity::Current, 0, 3, {1, 2, 3}},
        {StationType::QZ3T, 0, HistoricalQuantity::Voltage, 0, 1, {101}},
        {StationType::QZ5P, 0, HistoricalQuantity::Current, 0, 2, {1, 3}},
        {StationType::QZ6D, 3, HistoricalQuantity::Voltage, 0, 1, {101}},
        {StationType::QZ6C, 2, HistoricalQuantity::Current, 0, 2, {1, 2}},
        {StationType::QZ6C, 3, HistoricalQuantity::Current, 0, 2, {1, 2}},  // had no series at all
        {StationType::QZ9H, 1, HistoricalQuantity::Power, 0, 1, {50}},
        {StationType::QZ2E, 1, HistoricalQuantity::Power, 0, 3, {50, -5, 60}},
        {StationType::QZ5P, 1, HistoricalQuantity::Current, UnitKind::Analog, 1, {-1}},  // had no count
        {StationType::QZ5P, 1, HistoricalQuantity::Voltage, UnitKind::Pulse, 1, {-1}},
        {StationType::QZ3T, 1, 7, 0, 1, {-1}},
    };
    // Each case takes a terminal of its own, 11 to 21, so the row of one case cannot enter the
    // average of another.
    int n = 10;
    for (const Case& c : cases) {
        ++n;
        f.terminal(n).m_type = c.type;
        f.terminal(n).m_lineType = static_cast<std::uint8_t>(c.lineType);
        f.daily(n, At("10:10:00"), Electrical(50, 1, 2, 3, 101, 102, 103, -5, 60));
        const HistoricalSeries h =
            f.config->GetHistoricalData(false, n, kDay, TimeUnit::HalfHour, c.quantity, c.unitKind);
        ASSERT_EQ(h.count, c.count) << "type " << c.type << " line " << c.lineType << " quantity " << c.quantity;
        ASSERT_EQ(h.rows(), 48);
        for (int s = 0; s < 3; ++s) {
            // Series beyond the expected ones must hold -1 as well. For the QZ5P with {1, 3},
            // series 1 carries I3, not I2, and series 2 stays at -1.
            const double expected = s < static_cast<int>(c.first.size()) ? c.first[static_cast<size_t>(s)] : -1;
            EXPECT_EQ(h.series[static_cast<size_t>(s)][20], expected) << "type " << c.type << " series " << s;
            EXPECT_EQ(h.series[static_cast<size_t>(s)][0], -1.0);
        }
    }
}

// A member without rows used to add -1 to the sum and count in the mean.
TEST(HistoricalSeries, AGroupAddsOnlyTheMembersWithValues)
{
    GraphDatabaseFixture f;
    // The stored group counts from 0 and the query from 1, so m_group = 1 is group 2 below.
    // Terminal 7 is a member without rows.
    for (int s : {5, 6, 7})
        f.terminal(s).m_group = 1;
    f.daily(5, At("10:10:00"), Electrical(30, 10, 1, 0, 200, 210, 0));
    f.daily(6, At("10:10:00"), Electrical(10, 20, 2, 0, 100, 110, 0));
    const auto history = [&](int quantity) {
        return f.config->GetHistoricalData(true, 2, kDay, TimeUnit::HalfHour, quantity, 0);
    };
    // Power is averaged over the two members that have rows: (30 + 10) / 2 = 20.
    const HistoricalSeries power = history(HistoricalQuantity::Power);
    EXPECT_EQ(power.count, 1);
    EXPECT_EQ(power.series[0][20], 20.0);
    EXPECT_EQ(power.series[1][20], -1.0);
    // Currents are added, line by line: 10 + 20 = 30 and 1 + 2 = 3.
    const HistoricalSeries current = history(HistoricalQuantity::Current);
    EXPECT_EQ(current.count, 2);
    EXPECT_EQ(current.series[0][20], 30.0);
    EXPECT_EQ(current.series[1][20], 3.0);
    // Voltages are averaged like power: (200 + 100) / 2 = 150 and (210 + 110) / 2 = 160.
    const HistoricalSeries voltage = history(HistoricalQuantity::Voltage);
    EXPECT_EQ(voltage.series[0][20], 150.0);
    EXPECT_EQ(voltage.series[1][20], 160.0);
    EXPECT_EQ(voltage.series[0][21], -1.0);
}
