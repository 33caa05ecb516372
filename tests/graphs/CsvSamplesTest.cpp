// Golden files through samples into timeSlots, for every time unit, and the
// rules of the series and the counters.

#include "CsvTestData.h"

#include "graphs/csvwindow/CCsvColumnClassifier.h"
#include "graphs/csvwindow/CCsvSampleBuilder.h"
#include "graphs/csvwindow/CCsvSlots.h"

#include <QStringList>

using namespace CsvTestData;

namespace {

// Each test here takes the same path: CSV text becomes a table, the chosen column becomes a sample
// set, Aggregate() spreads the samples over the slots of a time range, and Table() turns the slots
// into text to compare. This class adds the step from table to samples for logs; the RQX tests
// call LoadRqxSamples() themselves.
class CsvSamplesTest : public Fixture
{
protected:
    // Without channels, counts and digital values are read with the default scales, which is
    // enough for power, energy, current and voltage columns.
    CsvSampleSet LogSamples(const CCsvTable& table, int column, CsvChannelScales channels = {})
    {
        return CCsvSampleBuilder::LoadLogSamples(table, column, channels, CCsvColumnClassifier::FromResources());
    }
};

// The timeSlots as lines: the row label, then every value with three decimals.
QStringList Table(const CsvSlotTable& timeSlots, int unit)
{
    QStringList lines;
    for (int k = 0; k < timeSlots.Count(); ++k) {
        // The label follows the unit: the same moment is "23:00:18" by seconds, "23:00" by minutes
        // or hours, "31" by days and "01" by months.
        QString line = CCsvLocalClock::Format(timeSlots.Time(k), CCsvSlots::LabelFormat(unit));
        for (double value : timeSlots.Values(k))
            line += QLatin1Char(' ') + QString::number(value, 'f', 3);
        lines << line;
    }
    return lines;
}

QStringList Lines(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* line : lines)
        list << QLatin1String(line);
    return list;
}

// One range cut into slots of one unit. The slot that holds the end is included: 23:00:18 to
// 23:00:21 by seconds gives four slots, and 23:00 to 01:00 by hours gives three.
struct SlotCase {
    int unit;
    qint64 start;
    qint64 end;
    QStringList expected;
};

// Active energy of the QZ2E program log: readings 100.00, 100.50, 101.00,
// Error, 103.00, 110.00, 112.00, 150.00, 160.00.
TEST_F(CsvSamplesTest, ProgramLogEnergyGivesItsSlotsForEveryTimeUnit)
{
    const CCsvTable table = ReadFile("No05_20240301003000.csv", kCsvProgramLog);
    const CsvSampleSet samples = LogSamples(table, 4);
    EXPECT_EQ(samples.kind, kCsvEnergy);
    EXPECT_EQ(samples.subKind, 0);
    // Energy comes as two series: the increase within the slot and the running total since the
    // start of the range.
    EXPECT_EQ(samples.width, 2);
    // The increase before the failed poll is taken across it: 101.00 to 103.00.
    ASSERT_EQ(samples.Count(), 7);
    // Nine readings less the failed one leave eight, and so seven increases. The third, index 2,
    // is the one that spans the failed poll.
    EXPECT_DOUBLE_EQ(samples.Value(2, 0), 2.0);

    // An increase counts in the slot of the reading it starts from: the 2.000 from 101.00 to
    // 103.00 stands at 23:04. A start within a minute is taken back to that minute, so the range
    // from 23:00:30 still holds the 0.500 of 23:00:20. The seven increases add up to 60, which the
    // months show as 10 and 50.
    const SlotCase cases[] = {
        {kCsvSecond, At(2024, 1, 31, 23, 0, 18), At(2024, 1, 31, 23, 0, 21),
         Lines({"23:00:18 0.000 0.000", "23:00:19 0.000 0.000", "23:00:20 0.500 0.500", "23:00:21 0.000 0.500"})},
        {kCsvMinute, At(2024, 1, 31, 23, 0, 30), At(2024, 1, 31, 23, 5, 15),
         Lines({"23:00 1.000 1.000", "23:01 0.000 1.000", "23:02 0.000 1.000", "23:03 0.000 1.000",
                "23:04 2.000 3.000", "23:05 0.000 3.000"})},
        // The minute units keep the start's minute: timeSlots of five minutes from 23:02.
        {kCsvFiveMinutes, At(2024, 1, 31, 23, 2, 30), At(2024, 1, 31, 23, 20),
         Lines({"23:02 2.000 2.000", "23:07 0.000 2.000", "23:12 7.000 9.000", "23:17 0.000 9.000"})},
        {kCsvTenMinutes, At(2024, 1, 31, 23, 0), At(2024, 2, 1, 1, 0),
         Lines({"23:00 3.000 3.000", "23:10 7.000 10.000", "23:20 0.000 10.000", "23:30 0.000 10.000",
                "23:40 0.000 10.000", "23:50 0.000 10.000", "00:00 0.000 10.000", "00:10 0.000 10.000",
                "00:20 0.000 10.000", "00:30 0.000 10.000", "00:40 2.000 12.000", "00:50 0.000 12.000",
                "01:00 38.000 50.000"})},
        {kCsvFifteenMinutes, At(2024, 1, 31, 23, 0), At(2024, 2, 1, 0, 59, 59),
         Lines({"23:00 3.000 3.000", "23:15 7.000 10.000", "23:30 0.000 10.000", "23:45 0.000 10.000",
                "00:00 0.000 10.000", "00:15 0.000 10.000", "00:30 2.000 12.000", "00:45 0.000 12.000"})},
        {kCsvThirtyMinutes, At(2024, 1, 31, 22, 45), At(2024, 2, 1, 1, 0),
         Lines({"22:45 3.000 3.000", "23:15 7.000 10.000", "23:45 0.000 10.000", "00:15 2.000 12.000",
                "00:45 38.000 50.000"})},
        {kCsvHour, At(2024, 1, 31, 23, 0), At(2024, 2, 1, 1, 0),
         Lines({"23:00 10.000 10.000", "00:00 2.000 12.000", "01:00 38.000 50.000"})},
        // From 23:00 to 01:00 the range touches two days, and both get a slot.
        {kCsvDay, At(2024, 1, 31, 23, 0), At(2024, 2, 1, 1, 0), Lines({"31 10.000 10.000", "01 40.000 50.000"})},
        // From 31 January to 1 March: three months.
        {kCsvMonth, At(2024, 1, 31), At(2024, 3, 1),
         Lines({"01 10.000 10.000", "02 50.000 60.000", "03 0.000 60.000"})},
    };
    for (const SlotCase& c : cases)
        EXPECT_EQ(Table(CCsvSlots::Aggregate(samples, c.start, c.end, c.unit), c.unit), c.expected)
            << "unit " << c.unit;
}

TEST_F(CsvSamplesTest, ProgramLogPowerShowsActiveAndReactiveMeansWithoutTheFailedPoll)
{
    const CCsvTable table = ReadFile("No05_20240301003000.csv", kCsvProgramLog);
    // Whichever of the three power columns is chosen, the same two series must come out, active
    // power first and reactive second.
    for (int column : {1, 2, 3}) {
        const CsvSampleSet samples = LogSamples(table, column);
        EXPECT_EQ(samples.kind, kCsvPower);
        EXPECT_EQ(samples.width, 2) << column;
        // Power is averaged over a slot, not added up, and has no running total.
        EXPECT_EQ(Table(CCsvSlots::Aggregate(samples, At(2024, 1, 31, 23, 0), At(2024, 2, 1, 1, 0), kCsvHour),
                        kCsvHour),
                  Lines({"23:00 2.750 1.375", "00:00 6.000 3.000", "01:00 7.000 3.500"}))
            << column;
    }
    const CsvSampleSet samples = LogSamples(table, 1);
    // A minute without a reading has no mean and stays nan, unlike energy, where such a minute
    // shows an increase of 0.000.
    EXPECT_EQ(Table(CCsvSlots::Aggregate(samples, At(2024, 1, 31, 23, 0, 30), At(2024, 1, 31, 23, 5, 15), kCsvMinute),
                    kCsvMinute),
              Lines({"23:00 1.500 0.750", "23:01 nan nan", "23:02 nan nan", "23:03 nan nan", "23:04 3.000 1.500",
                     "23:05 nan nan"}))
        << "minutes without a reading are gaps";
}

TEST_F(CsvSamplesTest, AnyPhaseOfACurrentOrVoltageShowsAllPhasesOfTheMeter)
{
    const CCsvTable table = ReadFile("No05_20240301003000.csv", kCsvProgramLog);
    // Any of the three current columns brings up all three, in the order of the columns and not
    // with the chosen one first.
    for (int column : {7, 8, 9}) {
        const CsvSampleSet samples = LogSamples(table, column);
        EXPECT_EQ(samples.kind, kCsvCurrent);
        EXPECT_EQ(Table(CCsvSlots::Aggregate(samples, At(2024, 1, 31, 23, 0), At(2024, 2, 1, 1, 0), kCsvHour),
                        kCsvHour),
                  Lines({"23:00 27.500 28.500 29.500", "00:00 60.000 61.000 62.000", "01:00 70.000 71.000 72.000"}))
            << column;
    }
    // The voltages are grouped in the same way: the middle one, column 11, finds its neighbour on
    // either side.
    EXPECT_EQ(CCsvSampleBuilder::LogSeriesColumns(table, 11), (std::vector<int>{10, 11, 12}));
}

TEST_F(CsvSamplesTest, DeviceLogCountersGoInTimeOrderWhateverTheRecordOrder)
{
    const CCsvTable table = ReadFile("UnitlogNo12_20240501103500.csv", kCsvDeviceLog);
    // An increase is the difference of two neighbouring readings, so the records have to be in
    // time order first. Out of order, a later reading could stand before an earlier one and look
    // like a counter that dropped.
    const CsvSampleSet reactive = LogSamples(table, 2);
    EXPECT_EQ(reactive.kind, kCsvEnergy);
    EXPECT_EQ(reactive.subKind, 1);
    EXPECT_EQ(LogSamples(table, 3).subKind, 2);
    // The last reading, at 10:30, starts no interval, so its slot adds 0.000 and the total stays
    // at 2.5 + 4.5 + 3.0 = 10.
    EXPECT_EQ(Table(CCsvSlots::Aggregate(reactive, At(2024, 5, 1, 10, 0), At(2024, 5, 1, 10, 30), kCsvTenMinutes),
                    kCsvTenMinutes),
              Lines({"10:00 2.500 2.500", "10:10 4.500 7.000", "10:20 3.000 10.000", "10:30 0.000 10.000"}));
    const CsvSampleSet currents = LogSamples(table, 4);
    // Currents are values of their own moment, so the reading at 10:30 fills its slot, where the
    // counter above had nothing left to add.
    EXPECT_EQ(Table(CCsvSlots::Aggregate(currents, At(2024, 5, 1, 10, 0), At(2024, 5, 1, 10, 30), kCsvTenMinutes),
                    kCsvTenMinutes),
              Lines({"10:00 1.000 1.100 1.200", "10:10 2.000 2.100 2.200", "10:20 2.500 2.600 2.700",
                     "10:30 3.000 3.100 3.200"}));
}

TEST_F(CsvSamplesTest, RqxFileGivesEachRegisterKindItsSeries)
{
    const CCsvTable table = ReadFile("RQX02_20240501_100000_001.csv", kCsvRqxLog);
    CsvChannelScales channels;
    // The first value says whether a count carries a running total: 0 keeps it, 1 leaves it out.
    // The second multiplies the counts, and the third scales the digital values.
    channels[0] = {0, 2.0, 10.0};
    channels[1] = {1, 1.0, 100.0};
    const qint64 start = At(2024, 5, 1, 10, 0);
    const qint64 end = At(2024, 5, 1, 10, 4);
    // For counts and digital values subKind is the channel, for energy it tells active (0) from
    // reactive (1), and currents and voltages have none, given as -1.
    struct RqxCase {
        int column;
        int kind;
        int subKind;
        int unit;
        QStringList expected;
    };
    // The range ends on the fifth reading, so power has a value at 10:04 while counters add 0.000
    // there. On channel 0 a prescale of 2 turns an increase of 5 into 10. On channel 1 the reading
    // at 10:02 failed, so the 30 measured from 10:01 to 10:03 stands at 10:01 and 10:02 shows 0.
    const RqxCase cases[] = {
        // With an apparent-power register every power register is a series.
        {2, kCsvPower, 1, kCsvMinute,
         Lines({"10:00 1.000 0.500 1.200", "10:01 2.000 1.000 2.400", "10:02 3.000 1.500 3.600",
                "10:03 4.000 2.000 4.800", "10:04 5.000 2.500 6.000"})},
        {6, kCsvCurrent, -1, kCsvFiveMinutes, Lines({"10:00 30.000 31.000 32.000"})},
        {7, kCsvVoltage, -1, kCsvFiveMinutes, Lines({"10:00 100.000 101.000"})},
        {9, kCsvEnergy, 0, kCsvMinute,
         Lines({"10:00 1.500 1.500", "10:01 1.500 3.000", "10:02 1.000 4.000", "10:03 2.000 6.000",
                "10:04 0.000 6.000"})},
        // A column of differences: each value belongs to the interval before it.
        {10, kCsvEnergy, 1, kCsvMinute,
         Lines({"10:00 0.300 0.300", "10:01 0.400 0.700", "10:02 0.500 1.200", "10:03 0.600 1.800",
                "10:04 0.000 1.800"})},
        // CH0: prescale 2 with the running total.
        {11, kCsvCount, 0, kCsvMinute,
         Lines({"10:00 10.000 10.000", "10:01 10.000 20.000", "10:02 20.000 40.000", "10:03 20.000 60.000",
                "10:04 0.000 60.000"})},
        // CH1: no running total; the failed reading at 10:02 is passed over.
        {12, kCsvCount, 1, kCsvMinute,
         Lines({"10:00 10.000", "10:01 30.000", "10:02 0.000", "10:03 10.000", "10:04 0.000"})},
        {13, kCsvDigital, 0, kCsvFiveMinutes, Lines({"10:00 140.680"})},
        {14, kCsvDigital, 1, kCsvMinute,
         Lines({"10:00 -5.000", "10:01 -4.000", "10:02 -3.000", "10:03 -2.000", "10:04 -1.000"})},
    };
    for (const RqxCase& c : cases) {
        // The same scales go to every column; those that are neither counts nor digital values
        // must come out unaffected by them.
        const CsvSampleSet samples = CCsvSampleBuilder::LoadRqxSamples(table, c.column, channels);
        EXPECT_EQ(samples.kind, c.kind) << c.column;
        EXPECT_EQ(samples.subKind, c.subKind) << c.column;
        EXPECT_EQ(Table(CCsvSlots::Aggregate(samples, start, end, c.unit), c.unit), c.expected) << c.column;
    }
}

TEST_F(CsvSamplesTest, SmallestRqxFileHasOneIncreaseOfItsDifferenceColumn)
{
    const CCsvTable table = ReadFile("RQX01_20121231_235900_001.csv", kCsvRqxLog);
    const CsvSampleSet energy = CCsvSampleBuilder::LoadRqxSamples(table, 2, {});
    // Two readings, as the power below shows, enclose one interval, and the difference is stamped
    // with the time at which that interval begins.
    ASSERT_EQ(energy.Count(), 1);
    EXPECT_EQ(Stamp(energy.times[0]), QStringLiteral("2012/12/31 23:59:00"));
    EXPECT_DOUBLE_EQ(energy.Value(0, 0), 30.0);
    const CsvSampleSet power = CCsvSampleBuilder::LoadRqxSamples(table, 1, {});
    // With no second power register in the file, the chosen one stands alone.
    EXPECT_EQ(power.width, 1);
    EXPECT_EQ(power.Count(), 2);
}

TEST_F(CsvSamplesTest, ACurrentInTheFirstColumnReadsNothingBeforeIt)
{
    const CCsvTable table = ReadText(QStringLiteral("日時,電流L1[A],電流L2[A]\r\n2024/05/01 10:00:00,1.0,2.0\r\n"),
                                     kCsvProgramLog);
    // The search for the other phases goes to both sides of the chosen column. Here only the time
    // column lies to the left, so it has to stop there and still find L2 on the right.
    EXPECT_EQ(CCsvSampleBuilder::LogSeriesColumns(table, 1), (std::vector<int>{1, 2}));
    const CsvSampleSet samples = LogSamples(table, 1);
    // A single row is enough for a current; a counter would give no sample, having nothing to take
    // a difference from.
    ASSERT_EQ(samples.Count(), 1);
    EXPECT_EQ(samples.width, 2);
}

TEST_F(CsvSamplesTest, CountersTakeTheirIncreaseAcrossAFailedReading)
{
    const CCsvTable table = ReadText(QStringLiteral("'測定日時,積算電力量[kWh],CNT\r\n"
                                                    "2024/05/01 10:00:00,100,10\r\n"
                                                    "2024/05/01 10:10:00,105,Error\r\n"
                                                    "2024/05/01 10:20:00,Error,\r\n"
                                                    "2024/05/01 10:30:00,120,30\r\n"),
                                     kCsvProgramLog);
    const qint64 start = At(2024, 5, 1);
    const qint64 end = At(2024, 5, 1, 23, 59, 59);
    // The good readings 100, 105 and 120 give 5 and 15, together 20; the failed one at 10:20 is
    // neither zero nor a reset.
    EXPECT_EQ(Table(CCsvSlots::Aggregate(LogSamples(table, 1), start, end, kCsvDay), kCsvDay),
              Lines({"01 20.000 20.000"}));
    CsvChannelScales channels;
    channels[0].prescale = 2.0;
    // The count has an Error and an empty cell between 10 and 30, and both are passed over. The
    // increase of 20 times the prescale of 2 gives 40.
    EXPECT_EQ(Table(CCsvSlots::Aggregate(LogSamples(table, 2, channels), start, end, kCsvDay), kCsvDay),
              Lines({"01 40.000 40.000"}));
}

// A log that does not name the meter's model, among steps of 1 kWh each
// ten minutes: a drop is a wrap only where it would be one at every range
// that holds the reading before it. From 99 999.50 it would be a wrap at a
// QZ6D's range and a reset at the larger one, so it measures nothing; from
// 9 999 999.50 only the larger range holds it, and it wraps. A count that
// was reset measures nothing from its last reading to the reset one.
TEST_F(CsvSamplesTest, WrappedCountersAddTheirLimitAndResetOnesMeasureNothingAcrossTheReset)
{
    const CCsvTable table = ReadText(QStringLiteral("'測定日時,積算電力量[kWh],CNT\r\n"
                                                    "2024/05/01 09:20:00,99995.50,1\r\n"
                                                    "2024/05/01 09:30:00,99996.50,2\r\n"
                                                    "2024/05/01 09:40:00,99997.50,3\r\n"
                                                    "2024/05/01 09:50:00,99998.50,4\r\n"
                                                    "2024/05/01 10:00:00,99999.50,5\r\n"
                                                    "2024/05/01 10:10:00,0.30,3\r\n"
                                                    "2024/05/01 10:20:00,1.30,4\r\n"
                                                    "2024/05/01 10:30:00,9999999.50,6\r\n"
                                                    "2024/05/01 10:40:00,0.20,999998\r\n"
                                                    "2024/05/01 10:50:00,1.20,999999\r\n"
                                                    "2024/05/01 11:00:00,2.20,999999\r\n"
                                                    "2024/05/01 11:10:00,3.20,999999\r\n"
                                                    "2024/05/01 11:20:00,4.20,999999\r\n"),
                                     kCsvProgramLog);
    // The rows before 10:00 show the usual step but lie outside the range, so the running total
    // starts from 0. The rows from 11:00 on are outside too, though the first of them closes the
    // interval that begins at 10:50.
    const qint64 start = At(2024, 5, 1, 10);
    const qint64 end = At(2024, 5, 1, 10, 59, 59);
    // The wrap at 10:30 adds the counter's limit of 9 999 999.99: 0.20 + 9 999 999.99 - 9 999
    // 999.50 = 0.69. The drop from 99 999.50 to 0.30 gives 0.000 instead, as the range is in doubt
    // there.
    EXPECT_EQ(Table(CCsvSlots::Aggregate(LogSamples(table, 1), start, end, kCsvTenMinutes), kCsvTenMinutes),
              Lines({"10:00 0.000 0.000", "10:10 1.000 1.000", "10:20 0.000 1.000", "10:30 0.690 1.690",
                     "10:40 1.000 2.690", "10:50 1.000 3.690"}))
        << "the preset up from 1.30 to 9999999.50 measures nothing";
    CsvChannelScales channels;
    channels[0].prescale = 2.0;
    // From 3 to 4 is 1 and from 4 to 6 is 2, doubled to 2 and 4 by the prescale; from 999998 to
    // 999999 adds another 2, which makes the total of 8.
    EXPECT_EQ(Table(CCsvSlots::Aggregate(LogSamples(table, 2, channels), start, end, kCsvTenMinutes), kCsvTenMinutes),
              Lines({"10:00 0.000 0.000", "10:10 2.000 2.000", "10:20 4.000 6.000", "10:30 0.000 6.000",
                     "10:40 2.000 8.000", "10:50 0.000 8.000"}))
        << "neither the reset from 5 to 3 nor the preset up to 999998 counts";
}

TEST_F(CsvSamplesTest, CountAndDigitalColumnsBelongToTheChannelOfTheirPlace)
{
    const CCsvTable table = ReadText(QStringLiteral("'測定日時,CNT 0,CNT 1,Digital 0,Digital 1,Pulse\r\n"
                                                    "2024/05/01 10:00:00,1,2,30,40,5\r\n"),
                                     kCsvProgramLog);
    // Channels are counted within each kind: the first Digital column is channel 0 although two
    // CNT columns stand before it. The Pulse column does not carry on from CNT 1 either and gets
    // channel 0.
    EXPECT_EQ(CCsvSampleBuilder::LogChannel(table, 1), 0);
    EXPECT_EQ(CCsvSampleBuilder::LogChannel(table, 2), 1);
    EXPECT_EQ(CCsvSampleBuilder::LogChannel(table, 3), 0);
    EXPECT_EQ(CCsvSampleBuilder::LogChannel(table, 4), 1);
    EXPECT_EQ(CCsvSampleBuilder::LogChannel(table, 5), 0);
    CsvChannelScales channels;
    channels[1].analogScale = 10.0;
    const CsvSampleSet digital = LogSamples(table, 4, channels);
    EXPECT_EQ(digital.subKind, 1);
    // Column 4 is the second Digital column, so it takes the scale set on channel 1: a raw 40 at a
    // scale of 10 becomes 4.0.
    EXPECT_DOUBLE_EQ(digital.Value(0, 0), 4.0);
    channels[0].cumulative = 1;
    // With cumulative set to 1 the running total is left out, so one series remains where a count
    // has two by default.
    EXPECT_EQ(LogSamples(table, 1, channels).width, 1);
}

TEST_F(CsvSamplesTest, PowerOfTwoCircuitsShowsThePairOfTheChosenCircuit)
{
    const CCsvTable table = ReadText(QStringLiteral("'測定日時,瞬時有効電力①[kW],kW,kvar,瞬時無効電力②,kVA,瞬時皮相電力②\r\n"
                                                    "2024/05/01 10:00:00,1,2,3,4,5,6\r\n"),
                                     kCsvProgramLog);
    // Column 1 is followed by another kW column, so it belongs to the first circuit and its
    // reactive partner is the first of the two reactive columns. The apparent-power columns 5 and
    // 6 join neither pair.
    EXPECT_EQ(CCsvSampleBuilder::LogSeriesColumns(table, 1), (std::vector<int>{1, 3}));
    // Column 2 (kW) is followed by a kvar column: the second circuit.
    EXPECT_EQ(CCsvSampleBuilder::LogSeriesColumns(table, 2), (std::vector<int>{2, 4}));
    const CCsvTable single = ReadText(QStringLiteral("'測定日時,瞬時電力[kW]\r\n2024/05/01 10:00:00,1\r\n"), kCsvProgramLog);
    // With no reactive column to pair it with, active power is shown alone.
    EXPECT_EQ(CCsvSampleBuilder::LogSeriesColumns(single, 1), (std::vector<int>{1}));
}

TEST_F(CsvSamplesTest, MoreSeriesThanTheChartHoldsAreLeftOutAndCounted)
{
    QString header = QStringLiteral("'測定日時");
    QString line = QStringLiteral("2024/05/01 10:00:00");
    // Each column holds its own number as its value, so a sample tells which column it came from.
    for (int i = 1; i <= 18; ++i) {
        header += QStringLiteral(",電流%1[A]").arg(i);
        line += QStringLiteral(",%1").arg(i);
    }
    const CCsvTable table = ReadText(header + QStringLiteral("\r\n") + line + QStringLiteral("\r\n"), kCsvProgramLog);
    const CsvSampleSet samples = LogSamples(table, 3);
    EXPECT_EQ(samples.width, kCsvMaxSeries);
    // Of the 18 currents 16 fit. Asking for column 3 does not change which are kept: the first 16
    // stay, so the last series holds 16, and columns 17 and 18 are the two counted as dropped.
    EXPECT_EQ(samples.droppedSeries, 2);
    EXPECT_DOUBLE_EQ(samples.Value(0, 15), 16.0);
}

} // namespace
