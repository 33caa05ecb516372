/*
 * Checks the plain calculations behind the graphs with tables of inputs and expected results,
 * without a database. They cover gap filling, power factor, rounding, the limits of a scale and
 * the conversion of time texts to seconds. Two kinds of missing marker run through them: for
 * energy any negative number counts as missing, while for analog values negatives are real and
 * only kMissingAnalog is skipped.
 */
#include "graphs/data/GraphCodes.h"
#include "graphs/data/GraphMath.h"
#include "graphs/data/GraphTime.h"
#include "model/CodeSpaces.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(FillMissingValues, EnergySpreadsTheNextIncreaseAndAveragesCarryTheNextAverageWhole)
{
    const double A = kMissingAnalog;
    struct Case {
        const char* name;
        std::vector<double> in;
        bool fill;
        double marker;
        GapFill rule;
        std::vector<double> out;
    };
    // With SpreadTotal, a marker opens a run, and the next value that isn't negative is divided
    // over the run and its own slot: 9 after two gaps gives 9 / 3 = 3 each. In {-1, -3, 8, 1} the
    // -3 joins the open run, giving 8 / 3, but in {-2, 4} no run is open, so -2 becomes 0 and 4
    // stays whole. CarryAverage copies the next value undivided and leaves a gap at the end
    // marked, where energy would get 0.
    const Case cases[] = {
        {"energy gap", {-1, -1, 9}, true, kMissingValue, GapFill::SpreadTotal, {3, 3, 3}},
        {"energy gap at the end becomes 0", {5, -1, -1}, true, kMissingValue, GapFill::SpreadTotal, {5, 0, 0}},
        {"energy fill off marks every negative", {2, -2, -1, 4}, false, kMissingValue, GapFill::SpreadTotal,
         {2, -1, -1, 4}},
        {"a value below the marker is part of the run", {-1, -3, 8, 1}, true, kMissingValue, GapFill::SpreadTotal,
         {8.0 / 3, 8.0 / 3, 8.0 / 3, 1}},
        {"a negative before any marker becomes 0", {-2, 4}, true, kMissingValue, GapFill::SpreadTotal, {0, 4}},
        {"two runs", {-1, 2, -1, -1, 6}, true, kMissingValue, GapFill::SpreadTotal, {1, 1, 2, 2, 2}},
        {"average gap takes the next average", {A, A, 30}, true, A, GapFill::CarryAverage, {30, 30, 30}},
        {"negative averages fill too", {A, -3.5, A, 2}, true, A, GapFill::CarryAverage, {-3.5, -3.5, 2, 2}},
        {"average gap at the end keeps its markers", {-3.5, A}, true, A, GapFill::CarryAverage, {-3.5, A}},
        {"analog fill off changes nothing", {A, -3.5}, false, A, GapFill::CarryAverage, {A, -3.5}},
    };
    for (const Case& c : cases) {
        std::vector<double> series = c.in;
        // FillMissingValues changes the series in place, so it works on a copy of the input.
        FillMissingValues(series, c.fill, c.marker, c.rule);
        ASSERT_EQ(series.size(), c.out.size()) << c.name;
        for (size_t i = 0; i < series.size(); ++i)
            EXPECT_NEAR(series[i], c.out[i], 1e-9) << c.name << " [" << i << "]";
    }
}

TEST(CalcPowerFactor, ApparentPowerFollowsTheWiringAndTheResultIsClamped)
{
    struct Case { double p, i1, i2, v1, v2, i3, v3; int lineType; double expected; };
    // Power is in thousands of the volt-ampere product: 100 A at 200 V is 20, so 10 / 20 = 0.5 on
    // two wires, and on four wires 3 * 10 A * 100 V is 3, so 2 / 3. A result above 1 is cut to 1,
    // but -1 means no power factor. The third current and voltage may be -1 on three wires without
    // spoiling the result.
    const Case cases[] = {
        {30, 50, 50, 200, 200, -1, -1, LineType::SinglePhase3Wire, 1.0},           // 30 / 20 = 1.5
        {30, 50, 50, 200, 200, -1, -1, LineType::ThreePhase3Wire, 1.0},            // 30 / 17.32
        {10, 100, 0, 200, 0, 0, 0, LineType::SinglePhase2Wire, 0.5},
        {10, 50, 50, 200, 200, 0, 0, LineType::ThreePhase3Wire, 10 / (std::sqrt(3.0) * 10)},
        {2, 10, 10, 100, 100, 10, 100, LineType::ThreePhase4Wire, 2.0 / 3},
        {-1, 10, 10, 100, 100, 0, 0, LineType::SinglePhase3Wire, -1},
        {5, -1, 10, 100, 100, 0, 0, LineType::SinglePhase3Wire, -1},
        {5, 10, 10, -1, 100, 0, 0, LineType::SinglePhase3Wire, -1},
        {5, 0, 0, 0, 0, 0, 0, LineType::SinglePhase3Wire, -1},                     // S = 0
        {-5, 10, 10, 100, 100, 0, 0, LineType::SinglePhase3Wire, -1},              // negative
        {5, 10, 10, 100, 100, 0, 0, 4, -1},                                        // unknown wiring
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CalcPowerFactor(c.p, c.i1, c.i2, c.v1, c.v2, c.i3, c.v3, c.lineType), c.expected, 1e-9)
            << "P " << c.p << " line type " << c.lineType;
}

TEST(RoundValue, TheAddendChoosesHalfUpUpOrDown)
{
    struct Case { double x; int decimals; int addend; double expected; };
    // The results fit adding the addend as tenths of the last kept place and then dropping the
    // rest. With 9, 2.1 + 0.9 reaches 3, but 2.05 + 0.9 = 2.95 gives 2, so this is not a true
    // ceiling. With 5, -1.5 + 0.5 gives -1: halves go up, not away from zero.
    const Case cases[] = {
        {2.3456, 2, 5, 2.35}, {2.34, 0, 9, 3}, {2.05, 0, 9, 2}, {2.99, 0, 0, 2}, {-1.5, 0, 5, -1},
        {2.1, 0, 9, 3},       {12.0, 0, 9, 12}, {12.6, 0, 9, 13}, {0.125, 2, 5, 0.13}, {17.0, 1, 5, 17.0},
        // Too large to scale: whole already, and never an infinity.
        {1.7e308, 2, 5, 1.7e308}, {-1.7e308, 0, 9, -1.7e308},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundValue(c.x, c.decimals, c.addend), c.expected)
            << c.x << " to " << c.decimals << " with " << c.addend;
}

TEST(ScaleLimits, MinimaSkipTheirMarkersAndLastValuesSkipMissingPoints)
{
    const double A = kMissingAnalog;
    const int maxMode = static_cast<int>(ScaleLimit::Maximum);
    const int minMode = static_cast<int>(ScaleLimit::Minimum);
    // The second argument is the limit found so far, so several series can be passed through in
    // turn. A maximum of 7 survives a series that peaks at 5, while 0 is raised to 5. kNoMinimum
    // stands for no limit yet, and a series with only markers then gives 0.
    EXPECT_EQ(GetScaleLimit(minMode, kNoMinimum, false, std::vector<double>{-1, -1}), 0.0);
    EXPECT_EQ(GetScaleLimit(minMode, kNoMinimum, false, std::vector<double>{5, -1, 3}), 3.0);
    EXPECT_EQ(GetScaleLimit(minMode, 0, false, std::vector<double>{5, -2}), 0.0);
    EXPECT_EQ(GetScaleLimit(minMode, 0, true, std::vector<double>{A, -4.5}), -4.5);
    EXPECT_EQ(GetScaleLimit(minMode, kNoMinimum, true, std::vector<double>{2.0}), 0.0);
    EXPECT_EQ(GetScaleLimit(maxMode, 0, false, std::vector<double>{5, -1, 3}), 5.0);
    EXPECT_EQ(GetScaleLimit(maxMode, 7, false, std::vector<double>{5, -1, 3}), 7.0);
    // A mode of 2 hands back the given limit and ignores the series.
    EXPECT_EQ(GetScaleLimit(2, 42, false, std::vector<double>{5}), 42.0);

    // Trailing markers are passed over to reach the last real point. An empty series or one with
    // only markers gives 0, which can't be told from a real last value of 0.
    EXPECT_EQ(GetLastValidValue(std::vector<double>{1, 2, -1, -1}, false), 2.0);
    EXPECT_EQ(GetLastValidValue(std::vector<double>{-3, A}, true), -3.0);
    EXPECT_EQ(GetLastValidValue(std::vector<double>{-1, -1}, false), 0.0);
    EXPECT_EQ(GetLastValidValue(std::vector<double>{}, true), 0.0);
}

// A MeasTime on the wall clock: the seconds of its date and time, as those
// of the same QDate and QTime, across leap years and the calendar's edges;
// a text that names no date or time is no time.
TEST(WallClockSeconds, AMeasTimeCountsAsItsDateAndTimeAndAnyOtherTextIsNoTime)
{
    // The expected seconds come from the QDateTime overload, so the test holds the two overloads
    // to the same zero point without fixing what it is.
    const auto ofDateTime = [](QDate date, QTime time) { return WallClockSeconds(QDateTime(date, time)); };
    // Steps of 13 days keep the run short while still landing on changing days and months. A text
    // with only a date counts as midnight.
    for (QDate day(1583, 1, 1); day.year() < 2500; day = day.addDays(13)) {
        const QByteArray text = day.toString(Qt::ISODate).toLatin1();
        EXPECT_EQ(WallClockSeconds(text + " 13:07:45"), ofDateTime(day, QTime(13, 7, 45))) << text.constData();
        EXPECT_EQ(WallClockSeconds(text), ofDateTime(day, QTime(0, 0))) << text.constData();
    }
    struct Edge {
        const char* text;
        QDate date;
        QTime time;
    };
    const Edge edges[] = {
        {"0001-01-01 00:00:00", QDate(1, 1, 1), QTime(0, 0)},
        {"2000-02-29 23:59:59", QDate(2000, 2, 29), QTime(23, 59, 59)},
        {"2024-02-29 00:00:01", QDate(2024, 2, 29), QTime(0, 0, 1)},
        {"9999-12-31", QDate(9999, 12, 31), QTime(0, 0)},
    };
    for (const Edge& e : edges)
        EXPECT_EQ(WallClockSeconds(QByteArray(e.text)), ofDateTime(e.date, e.time)) << e.text;
    // 1900 is no leap year although 2000 above is, since a century needs to divide by 400. The
    // format is strict as well: a T or slashes as separators and a one-digit hour are refused. The
    // result is NaN, which never equals itself, so callers must test it with isnan and not with a
    // comparison.
    for (const char* text : {"0000-01-01 00:00:00", "1900-02-29 00:00:00", "2023-02-29", "2024-13-01", "2024-04-31",
                             "2024-00-10", "2024-01-01 24:00:00", "2024-01-01 23:60:00", "2024-01-01 23:59:60",
                             "2024-01-01T10:00:00", "2024/01/01 10:00:00", "2024-01-01 1:00:00", "abcd-ef-gh"})
        EXPECT_TRUE(std::isnan(WallClockSeconds(QByteArray(text)))) << text;
}
