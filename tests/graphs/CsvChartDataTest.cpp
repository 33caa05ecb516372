// The chart's data from the timeSlots, its scale, and the prescale rule of the
// settings dialog.

#include "CsvTestData.h"

#include "graphs/csvwindow/CCsvChartBuilder.h"
#include "graphs/csvwindow/CCsvPrescale.h"
#include "graphs/csvwindow/CCsvSlots.h"
#include "graphs/csvwindow/CsvGraphCodes.h"

#include <cmath>
#include <ctime>
#include <limits>

using namespace CsvTestData;

namespace {

// Every row's label, as the chart would ask for them.
QStringList Labels(const CsvChartData& data)
{
    // The labels come one row at a time, so they are gathered here into a list that a test can
    // compare in one go, with the whole list printed on a mismatch.
    QStringList labels;
    for (int row = 0; row < data.rowLabels.Count(); ++row)
        labels << data.rowLabels.Label(row);
    return labels;
}

// The tests here need no window. Slots makes the data and Request the settings,
// CCsvChartBuilder::Build turns the two into a CsvChartData, and the test looks at its fields.
// Scale and CCsvPrescale::Parse are called directly.
class CsvChartDataTest : public Fixture
{
protected:
    // The colours keep blue in the third byte and red in the lowest, as a Win32 COLORREF does. The
    // three differ, so a series that takes the wrong pen shows up.
    static constexpr unsigned kBlue = 0x00FF0000;
    static constexpr unsigned kGreen = 0x0000FF00;
    static constexpr unsigned kMagenta = 0x00FF00FF;

    // A request with the parts that the tests share. The sub-kind matters to the tests of energy,
    // counts and digital values, which pass one; the others leave it at -1. The title is fixed
    // text and is not worked out from the slots, so a test can check that it reaches the chart
    // unchanged.
    CCsvChartBuilder::Request Request(int kind, int subKind = -1) const
    {
        CCsvChartBuilder::Request request;
        request.kind = kind;
        request.subKind = subKind;
        request.unit = kCsvHour;
        request.pens = {kBlue, kGreen, kMagenta};
        request.title = QStringLiteral("2024/05/01 10:00:00 - 2024/05/01 12:00:00");
        return request;
    }

    // Each inner list is one slot with one value per series. The slots start at 10:00 local time
    // and follow each other by the hour, so {{1, 2, 3}, {4, 5, 6.5}} becomes the rows 10:00 and
    // 11:00 with three columns.
    static CsvSlotTable Slots(std::initializer_list<std::vector<double>> rows)
    {
        CsvSlotTable timeSlots;
        qint64 time = At(2024, 5, 1, 10);
        for (const std::vector<double>& values : rows) {
            timeSlots.Add(time, values);
            // One hour in seconds, to agree with the kCsvHour of Request; with another step the
            // row labels would no longer be 10:00, 11:00 and so on.
            time += 3600;
        }
        return timeSlots;
    }
};

// The first two numbers are what Scale is given, the last three what it must return.
struct ScaleCase {
    double largest;
    double smallest;
    double maximum;
    double minimum;
    double interval;
};

TEST_F(CsvChartDataTest, TheScaleHoldsEveryValue)
{
    // Without negative values the maximum is the largest value rounded up, to a whole number below
    // 10 and to one digit above it, but at least 1, and the interval is a quarter of it. So 5.5
    // gives 6 and 1.5, 95 gives 100 and 25, 101 gives 200 and 50. A value that is already round,
    // such as 100 or 1000, stays as it is.
    const ScaleCase cases[] = {
        {0.0, 0.0, 1, 0, 0.25},     {0.3, 0.0, 1, 0, 0.25},     {0.4, 0.0, 1, 0, 0.25},
        {1.0, 0.0, 1, 0, 0.25},     {5.5, 0.0, 6, 0, 1.5},      {95, 0.0, 100, 0, 25},
        {100, 0.0, 100, 0, 25},     {123.4, 0.0, 200, 0, 50},   {150, 0.0, 200, 0, 50},
        {10.5, 0.0, 20, 0, 5},      {101, 0.0, 200, 0, 50},     {1000, 0.0, 1000, 0, 250},
        {999999.5, 0.0, 1000000, 0, 250000},
        // A negative value moves the bottom down in steps of the scale.
        {100, -30, 100, -50, 25},   {0.5, -0.3, 1, -1, 0.25},   {0.0, -120, 50, -200, 50},
        // Rounded up to one digit, these would pass the largest double.
        {1.7e308, 0.0, 1.7e308, 0, 0.425e308},
        {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
         -std::numeric_limits<double>::max(), std::numeric_limits<double>::max() / 4},
    };
    // In the last row the distance from minimum to maximum is twice the largest double and would
    // itself be infinite, so an interval worked out from that distance could not pass.
    for (const ScaleCase& c : cases) {
        const CsvChartAxis axis = CCsvChartBuilder::Scale(c.largest, c.smallest);
        EXPECT_DOUBLE_EQ(axis.maximum, c.maximum) << c.largest << " " << c.smallest;
        EXPECT_DOUBLE_EQ(axis.minimum, c.minimum) << c.largest << " " << c.smallest;
        EXPECT_DOUBLE_EQ(axis.interval, c.interval) << c.largest << " " << c.smallest;
        // The comparisons above allow a few units of rounding error, these two allow none: a
        // maximum even slightly under the largest value would put its point outside the chart.
        EXPECT_GE(axis.maximum, c.largest);
        EXPECT_LE(axis.minimum, c.smallest);
    }
    // Whatever the values, the axis has a finite scale.
    for (const double largest : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        // Negating the value gives infinity at both ends in the first round and NaN at both in the
        // second.
        const CsvChartAxis axis = CCsvChartBuilder::Scale(largest, -largest);
        EXPECT_TRUE(std::isfinite(axis.maximum) && std::isfinite(axis.minimum) && std::isfinite(axis.interval))
            << largest;
        // An interval of 0 would pass as finite too, yet could not divide the axis.
        EXPECT_GT(axis.interval, 0.0) << largest;
    }
}

TEST_F(CsvChartDataTest, ThreeCurrentsAreThreeLinesOnTheLeftAxisWithThePens)
{
    const CsvChartData data =
        CCsvChartBuilder::Build(Slots({{1, 2, 3}, {4, 5, 6.5}}), Request(kCsvCurrent));
    EXPECT_EQ(data.rowCount, 2);
    EXPECT_EQ(data.columnCount, 3);
    EXPECT_EQ(data.visiblePens, 3);
    EXPECT_EQ(Labels(data), (QStringList{QStringLiteral("10:00"), QStringLiteral("11:00")}));
    // Cell takes the row first and then the column, both from 0: this is the third current of the
    // second slot.
    EXPECT_DOUBLE_EQ(data.Cell(1, 2), 6.5);
    const char* titles[] = {"L1A", "L2A", "L3A"};
    const unsigned colors[] = {kBlue, kGreen, kMagenta};
    // A series takes title and pen by its column. Axis 1 is the left one and 2 the right one; type
    // 0 is a line and 1 a bar.
    for (int i = 0; i < 3; ++i) {
        const CsvChartSeries& series = data.series[size_t(i)];
        EXPECT_EQ(series.title, QLatin1String(titles[i]));
        EXPECT_EQ(series.color, colors[i]);
        EXPECT_EQ(series.axis, 1);
        EXPECT_EQ(series.type, 0);
        EXPECT_EQ(series.marker, 1);
    }
    EXPECT_EQ(data.axes[1].title, QStringLiteral("電流"));
    EXPECT_TRUE(data.axes[1].titleFont);
    // The largest value is 6.5, rounded up to the next whole number.
    EXPECT_DOUBLE_EQ(data.axes[1].maximum, 7);
    // The right axis is set although no series is on it: it has an empty title and the scale of
    // the left one. A count without a running total, tested below, leaves it unset.
    EXPECT_TRUE(data.axes[2].set);
    EXPECT_EQ(data.axes[2].title, QString());
    EXPECT_DOUBLE_EQ(data.axes[2].maximum, 7);
    EXPECT_EQ(data.title, QStringLiteral("2024/05/01 10:00:00 - 2024/05/01 12:00:00"));
}

TEST_F(CsvChartDataTest, EnergyIsBarsOfTheIntervalAndALineOfTheTotalOnOneScale)
{
    // The first value of a slot is the energy of that hour, the second the sum so far: 2, then 2 +
    // 3 = 5, then 5 again as the last hour adds nothing. Sub-kind 1 gives the titles in kvarh.
    const CsvChartData data = CCsvChartBuilder::Build(Slots({{2, 2}, {3, 5}, {0, 5}}), Request(kCsvEnergy, 1));
    // An assertion that ends the test, since the lines below index into the vector.
    ASSERT_EQ(data.series.size(), 2u);
    EXPECT_EQ(data.visiblePens, 2);
    EXPECT_EQ(data.series[0].title, QStringLiteral("時間積算"));
    EXPECT_EQ(data.series[0].type, 1);
    EXPECT_EQ(data.series[0].axis, 1);
    EXPECT_EQ(data.series[0].color, kBlue);
    EXPECT_EQ(data.series[1].title, QStringLiteral("累計積算"));
    EXPECT_EQ(data.series[1].type, 0);
    EXPECT_EQ(data.series[1].axis, 2);
    EXPECT_EQ(data.series[1].color, kGreen);
    EXPECT_EQ(data.axes[1].title, QStringLiteral("時間積算(kvarh)"));
    EXPECT_EQ(data.axes[2].title, QStringLiteral("累計積算(kvarh)"));
    // The bars reach only 3, but both axes end at 5, the largest total. With a scale for each
    // axis, equal heights left and right would stand for different amounts.
    EXPECT_DOUBLE_EQ(data.axes[1].maximum, 5);
    EXPECT_DOUBLE_EQ(data.axes[2].maximum, 5);
}

TEST_F(CsvChartDataTest, ACountWithoutRunningTotalIsOneSeriesAndLeavesTheRightAxisAlone)
{
    CCsvChartBuilder::Request request = Request(kCsvCount, 0);
    // The setting and the series type run in opposite directions: graph type 1 draws a line, which
    // is type 0, and graph type 0 draws bars, which are type 1, as the end of this test shows.
    request.countGraphType = 1;
    request.countUnit = QStringLiteral("m3");
    const CsvChartData data = CCsvChartBuilder::Build(Slots({{0.3}, {0.2}}), request);
    ASSERT_EQ(data.series.size(), 1u);
    EXPECT_EQ(data.visiblePens, 1);
    EXPECT_EQ(data.series[0].type, 0);
    EXPECT_EQ(data.axes[1].title, QStringLiteral("時間積算[m3]"));
    // The largest value of 0.3 is under the smallest maximum that a scale has, which is 1.
    EXPECT_DOUBLE_EQ(data.axes[1].maximum, 1);
    EXPECT_DOUBLE_EQ(data.axes[1].interval, 0.25);
    EXPECT_FALSE(data.axes[2].set);
    request.countGraphType = 0;
    EXPECT_EQ(CCsvChartBuilder::Build(Slots({{0.3}}), request).series[0].type, 1);
}

TEST_F(CsvChartDataTest, PowerAndDigitalValuesAreTitledByTheirSeries)
{
    // The number of values in a slot picks the titles: one value is the instantaneous power, three
    // are active, reactive and apparent power. The axis has the general title in either case.
    EXPECT_EQ(CCsvChartBuilder::Build(Slots({{1}}), Request(kCsvPower)).series[0].title, QStringLiteral("瞬時電力"));
    const CsvChartData power = CCsvChartBuilder::Build(Slots({{1, 2, 3}}), Request(kCsvPower));
    EXPECT_EQ(power.series[0].title, QStringLiteral("有効電力"));
    EXPECT_EQ(power.series[1].title, QStringLiteral("無効電力"));
    EXPECT_EQ(power.series[2].title, QStringLiteral("皮相電力"));
    EXPECT_EQ(power.axes[1].title, QStringLiteral("瞬時電力"));
    CCsvChartBuilder::Request digital = Request(kCsvDigital, 1);
    digital.analogUnit = QStringLiteral("℃");
    const CsvChartData data = CCsvChartBuilder::Build(Slots({{-4.5}}), digital);
    EXPECT_EQ(data.axes[1].title, QStringLiteral("デジタル変換値"));
    EXPECT_TRUE(data.series[0].title.endsWith(QStringLiteral("[℃]")));
    // A single value of -4.5 has its bottom at -5, so an axis is not tied to 0 when values are
    // negative.
    EXPECT_DOUBLE_EQ(data.axes[1].minimum, -5);
    EXPECT_EQ(CCsvChartBuilder::Build(Slots({{1, 2}}), Request(kCsvVoltage)).series[1].title, QStringLiteral("L2V"));
}

TEST_F(CsvChartDataTest, SeriesBeyondThreeCycleThePensAndBeyondSixteenAreCounted)
{
    std::vector<double> values(kCsvMaxSeries, 1.0);
    CCsvChartBuilder::Request request = Request(kCsvCurrent);
    // The request can already carry a number of left out series, which has to come through to the
    // chart's data even though these slots hold no more than fits.
    request.droppedSeries = 2;
    const CsvChartData data = CCsvChartBuilder::Build(Slots({values}), request);
    EXPECT_EQ(data.columnCount, kCsvMaxSeries);
    EXPECT_EQ(data.visiblePens, 3);
    EXPECT_EQ(data.droppedSeries, 2);
    // The pen is the series index modulo 3: 3 gives pen 0, 4 gives pen 1, and 15 gives pen 0
    // again.
    EXPECT_EQ(data.series[3].color, kBlue);
    EXPECT_EQ(data.series[4].color, kGreen);
    EXPECT_EQ(data.series[15].color, kBlue);
    EXPECT_EQ(data.series[15].title, QStringLiteral("L16A"));
}

TEST_F(CsvChartDataTest, SlotsWiderThanTheChartGiveTheirFirstSixteenValuesRowByRow)
{
    std::vector<double> first(kCsvMaxSeries + 2);
    std::vector<double> second(kCsvMaxSeries + 2);
    for (size_t i = 0; i < first.size(); ++i) {
        const bool shown = i < size_t(kCsvMaxSeries);
        // The rows hold 0 to 15 and 100 to 115, each followed by two values of 5000. If the values
        // were copied straight through, without skipping the end of each row, 5000 would land in
        // the first cell of the second row. A scale that looked at the values left out would end
        // at 5000 and not at 200.
        first[i] = shown ? double(i) : 5000.0;
        second[i] = shown ? double(100 + i) : 5000.0;
    }
    const CsvChartData data = CCsvChartBuilder::Build(Slots({first, second}), Request(kCsvCurrent));
    ASSERT_EQ(data.columnCount, kCsvMaxSeries);
    ASSERT_EQ(data.cells.size(), 2 * kCsvMaxSeries);
    // The request names no left out series here, so the two are counted from the width of the
    // slots.
    EXPECT_EQ(data.droppedSeries, 2);
    for (int i = 0; i < kCsvMaxSeries; ++i) {
        EXPECT_EQ(data.Cell(0, i), first[size_t(i)]);
        EXPECT_EQ(data.Cell(1, i), second[size_t(i)]);
    }
    // The scale holds the values shown, not those left out.
    EXPECT_EQ(data.axes[1].maximum, 200.0);
}

TEST_F(CsvChartDataTest, NoSlotsGiveNoChart)
{
    const CsvChartData data = CCsvChartBuilder::Build({}, Request(kCsvPower));
    EXPECT_EQ(data.rowCount, 0);
    EXPECT_TRUE(data.series.empty());
}

// The label of a slot as the C library writes its local time.
QString LibraryLabel(qint64 time, const char* format)
{
    // The C library works out the expected label on its own, from the time zone that the test has
    // set for the process.
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    // strftime returns the number of characters written, without the closing zero, which is the
    // length needed here.
    return QString::fromLatin1(text, qsizetype(std::strftime(text, sizeof text, format, &tm)));
}

// One time zone and unit with the range to cut into slots. The format is the one strftime needs to
// write the same label.
struct LabelCase {
    const char* zone;
    int unit;
    const char* format;
    CsvDateTime from;
    CsvDateTime to;
    QStringList first;  // the labels of the first rows, as written
};

// The row labels at the finest units and by the day are the local wall clock
// of each slot's start, through clock changes of an hour and of half an hour.
TEST_F(CsvChartDataTest, RowLabelsAreTheLocalTimeOfEverySlot)
{
    // Some traces: in Berlin on 31 March 01:59:59 is followed by 03:00:00, and on 27 October the
    // hour from 02:00 comes twice. Lord Howe moves by half an hour, from 01:59:59 to 02:30:00 in
    // October and back to 01:30 in April. The Berlin days pass both changes, so one day has 23
    // hours and one has 25; labels worked out in steps of 86400 seconds would drift off midnight.
    const LabelCase cases[] = {
        {"Asia/Tokyo", kCsvSecond, "%H:%M:%S", {2024, 5, 1, 23, 59, 58}, {2024, 5, 2, 1, 0, 5},
         {"23:59:58", "23:59:59", "00:00:00", "00:00:01"}},
        {"Europe/Berlin", kCsvSecond, "%H:%M:%S", {2024, 3, 31, 1, 59, 58}, {2024, 3, 31, 4, 0, 0},
         {"01:59:58", "01:59:59", "03:00:00", "03:00:01"}},
        {"Europe/Berlin", kCsvSecond, "%H:%M:%S", {2024, 10, 27, 1, 0, 0}, {2024, 10, 27, 3, 30, 0},
         {"01:00:00", "01:00:01"}},
        {"Australia/Lord_Howe", kCsvSecond, "%H:%M:%S", {2024, 10, 6, 1, 59, 59}, {2024, 10, 6, 3, 0, 0},
         {"01:59:59", "02:30:00"}},
        {"Asia/Tokyo", kCsvMinute, "%H:%M", {2024, 5, 1, 23, 58, 30}, {2024, 5, 3, 0, 0, 0},
         {"23:58", "23:59", "00:00"}},
        {"Europe/Berlin", kCsvMinute, "%H:%M", {2024, 10, 27, 1, 58, 0}, {2024, 10, 27, 4, 0, 0},
         {"01:58", "01:59", "02:00"}},
        {"Australia/Lord_Howe", kCsvMinute, "%H:%M", {2024, 4, 7, 1, 28, 0}, {2024, 4, 7, 3, 0, 0},
         {"01:28", "01:29", "01:30"}},
        {"Asia/Tokyo", kCsvDay, "%d", {2024, 1, 30, 12, 0, 0}, {2024, 3, 2, 0, 0, 0}, {"30", "31", "01", "02"}},
        {"Europe/Berlin", kCsvDay, "%d", {2024, 3, 29, 0, 0, 0}, {2024, 11, 2, 0, 0, 0}, {"29", "30", "31", "01"}},
    };
    for (const LabelCase& c : cases) {
        // The zone has to be set before ToEpoch is called, since the start and end are wall clock
        // times of that zone.
        UseTimeZone(c.zone);
        CCsvChartBuilder::Request request = Request(kCsvCurrent);
        request.unit = c.unit;
        // No samples are needed: the slots follow from the range and the unit alone.
        const CsvSlotTable timeSlots =
            CCsvSlots::Aggregate(CsvSampleSet{}, CCsvLocalClock::ToEpoch(c.from), CCsvLocalClock::ToEpoch(c.to), c.unit);
        const CsvChartData data = CCsvChartBuilder::Build(timeSlots, request);
        const QStringList labels = Labels(data);
        // The counts are compared first, because the loop below uses one index for both lists.
        ASSERT_EQ(labels.size(), qsizetype(timeSlots.Count())) << c.zone << " " << c.unit;
        ASSERT_GE(labels.size(), c.first.size());
        EXPECT_EQ(labels.mid(0, c.first.size()), c.first) << c.zone << " " << c.unit;
        // This covers the rows after the few that are written out. The assertion stops at the
        // first wrong row; some cases have thousands of rows, and one shift would make most of
        // them fail.
        for (int k = 0; k < timeSlots.Count(); ++k)
            ASSERT_EQ(labels[qsizetype(k)], LibraryLabel(timeSlots.Time(k), c.format))
                << c.zone << " " << c.unit << " row " << k;
    }
}

// The value counts only where the check is Ok; the other rows leave it at 0.
struct PrescaleCase {
    const char* text;
    CCsvPrescale::Check check;
    double value;
};

TEST_F(CsvChartDataTest, PrescalesAreCutToThreeDecimalsOfTheirText)
{
    // The text is cut first and then held against the range 0.001 to 100. So 100.0009 becomes 100
    // and passes, while 0.0005 becomes 0 and is out of range. 1.001 shows why the text is cut and
    // not the number: as a double, 1.001 * 1000 is slightly under 1001 and would be cut to 1.000.
    const PrescaleCase cases[] = {
        {"0.001", CCsvPrescale::Check::Ok, 0.001},     {"100", CCsvPrescale::Check::Ok, 100},
        {"1.001", CCsvPrescale::Check::Ok, 1.001},     {"0.007", CCsvPrescale::Check::Ok, 0.007},
        {"100.0009", CCsvPrescale::Check::Ok, 100},    {"1.23456", CCsvPrescale::Check::Ok, 1.234},
        {" 2.5 ", CCsvPrescale::Check::Ok, 2.5},       {"0.0005", CCsvPrescale::Check::OutOfRange, 0},
        {"100.001", CCsvPrescale::Check::OutOfRange, 0}, {"-1", CCsvPrescale::Check::OutOfRange, 0},
        {"abc", CCsvPrescale::Check::OutOfRange, 0},   {"   ", CCsvPrescale::Check::Empty, 0},
        {"", CCsvPrescale::Check::Empty, 0},
    };
    for (const PrescaleCase& c : cases) {
        // No accepted text gives -1, so a Parse that returned Ok without writing the value would
        // be noticed.
        double value = -1;
        EXPECT_EQ(CCsvPrescale::Parse(QLatin1String(c.text), &value), c.check) << c.text;
        if (c.check == CCsvPrescale::Check::Ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

} // namespace
