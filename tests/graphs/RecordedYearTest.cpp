// A year of hourly logging written into the measurement database as the
// recorder keeps it (rings that wrap and overwrite their oldest rows, one
// Monthly row per unit and day), read back through every series.

#include "GraphDatabaseFixture.h"

#include "graphs/data/GraphCodes.h"
#include "model/CodeSpaces.h"
#include "platform/MeasTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr int kYear = 2024;  // 366 days: 8784 hourly records, 24 more than a meter's ring
constexpr int kHours = 366 * 24;
constexpr double kQZ6DMaximum = 99999.9;
constexpr double kQZ6DDigit = 0.1;
constexpr double kEnergyDigit = 0.01;

// What one logged terminal reports, hour by hour.
struct Terminal {
    int n;
    int type;
    double firstEnergy;
    double basePower;
};

// Station 1 a QZ6C, station 2 a QZ6D whose counter passes its maximum in
// spring, station 3 a QZ5P with its power unit 1 (Daily103, a ring of 12276
// that starts near its end, so that it wraps too).
const Terminal kTerminals[] = {
    {1, StationType::QZ6C, 5000.0, 20.0},
    {2, StationType::QZ6D, 99000.0, 3.0},
    {3, StationType::QZ5P, 100.0, 8.0},
    {103, StationType::QZ5P, 7.0, 5.0},
};

double Power(const Terminal& t, int hour)
{
    return t.basePower * (1.5 + std::sin(hour * 0.2618)) + (hour % 7) * 0.25;
}

// The row the recorder writes for a terminal at a record.
struct Reading {
    QDateTime time;
    double power;
    double energy;    // as the counter shows it
    double increase;  // consumed since the record before
};

std::vector<Reading> Readings(const Terminal& t)
{
    std::vector<Reading> readings;
    double shown = t.firstEnergy;
    const QDateTime start(QDate(kYear, 1, 1), QTime(0, 0));
    for (int h = 0; h < kHours; ++h) {
        const double power = Power(t, h);
        // kWh of one hour, as the counter's last digit shows it.
        const double digit = t.type == StationType::QZ6D ? kQZ6DDigit : kEnergyDigit;
        const double increase = h == 0 ? 0 : std::round(power / digit) * digit;
        shown += increase;
        if (t.type == StationType::QZ6D && shown > kQZ6DMaximum)
            shown -= kQZ6DMaximum;
        readings.push_back({start.addSecs(qint64(h) * 3600), power, shown, increase});
    }
    return readings;
}

// Writes rows the way the recorder does: each record takes the ring's next
// slot (overwriting what was there) and moves the ring on; the day's
// Monthly row holds the day's last record.
class RingWriter
{
public:
    explicit RingWriter(GraphDatabaseFixture& f) : m_f(f) {}

    void StartRingAt(int typeId, int slot)
    {
        ASSERT_EQ(m_f.writer.Execute(QStringLiteral("UPDATE IndexID SET NextID = ? WHERE TypeID = ?"), {slot, typeId}),
                  1);
    }

    void Write(int n, const Reading& r)
    {
        const int slot = NextSlot(n);
        const SqlParams row{slot,     MeasTime::FromDateTime(r.time), r.power, r.energy, r.power / 0.2, r.power / 0.2,
                            200.0,    200.0};
        ASSERT_EQ(m_f.writer.Execute(QStringLiteral("INSERT OR REPLACE INTO %1 (IndexID, MeasTime, MeasValue1, "
                                                    "MeasValue2, MeasValue3, MeasValue4, MeasValue5, MeasValue6) "
                                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                                         .arg(MeasurementSchema::DailyTableName(n)),
                                     row),
                  1);
        const QString day = MeasTime::FromDate(r.time.date());
        auto [it, isNew] = m_monthlySlots.try_emplace({n, day}, 0);
        if (isNew)
            it->second = NextSlot(MeasurementSchema::kMonthlyTypeId);
        ASSERT_EQ(m_f.writer.Execute(QStringLiteral("INSERT OR REPLACE INTO Monthly (IndexID, StationNo, MeasTime, "
                                                    "MeasValue1) VALUES (?, ?, ?, ?)"),
                                     {it->second, n, day, r.energy}),
                  1);
    }

    // The rings' positions go back into IndexID.
    void Finish()
    {
        for (const auto& [typeId, slot] : m_next)
            ASSERT_EQ(m_f.writer.Execute(QStringLiteral("UPDATE IndexID SET NextID = ? WHERE TypeID = ?"),
                                         {slot, typeId}),
                      1);
    }

private:
    int NextSlot(int typeId)
    {
        auto [it, isNew] = m_next.try_emplace(typeId, 0);
        if (isNew) {
            const RecordsetPtr rs =
                m_f.writer.OpenForwardOnly(QStringLiteral("SELECT NextID FROM IndexID WHERE TypeID = ?"), {typeId});
            it->second = static_cast<int>(rs->GetInt(0));
            m_f.writer.CloseRecordset();
        }
        const int slot = it->second;
        it->second = MeasurementSchema::NextSlot(slot, typeId);
        return slot;
    }

    GraphDatabaseFixture& m_f;
    std::map<int, int> m_next;
    std::map<std::pair<int, QString>, int> m_monthlySlots;
};

class RecordedYear : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_fixture = new GraphDatabaseFixture;
        GraphDatabaseFixture& f = *s_fixture;
        RingWriter writer(f);
        writer.StartRingAt(103, MeasurementSchema::kUnitRingSize - 100);
        ASSERT_TRUE(f.writer.BeginTrans());
        for (const Terminal& t : kTerminals) {
            s_readings[t.n] = Readings(t);
            for (const Reading& r : s_readings[t.n])
                writer.Write(t.n, r);
        }
        writer.Finish();
        ASSERT_TRUE(f.writer.CommitTrans());
        for (const Terminal& t : kTerminals) {
            f.terminal(t.n).m_type = t.type;
            f.terminal(t.n).m_group = t.n < 100 ? 0 : -1;
        }
        f.app.m_stationTable[3].type = StationType::QZ5P;
        f.app.m_stationTable[3].unitKind[1] = UnitKind::PowerB;
    }
    static void TearDownTestSuite()
    {
        delete s_fixture;
        s_fixture = nullptr;
    }

    GraphDatabaseFixture& f() { return *s_fixture; }

    // What a terminal consumed over whole hours [from, to) of the year.
    static double Consumed(int n, const QDateTime& from, const QDateTime& to)
    {
        double sum = 0;
        for (const Reading& r : s_readings[n])
            if (r.time > from && r.time <= to)
                sum += r.increase;
        return sum;
    }

    static GraphDatabaseFixture* s_fixture;
    static std::map<int, std::vector<Reading>> s_readings;
};

GraphDatabaseFixture* RecordedYear::s_fixture = nullptr;
std::map<int, std::vector<Reading>> RecordedYear::s_readings;

QDateTime Hour(QDate day, int hour)
{
    return QDateTime(day, QTime(0, 0)).addSecs(qint64(hour) * 3600);
}

} // namespace

TEST_F(RecordedYear, TheRingsHaveWrappedAndKeptOnlyTheirNewestRows)
{
    const RecordsetPtr rs = f().writer.OpenForwardOnly(
        QStringLiteral("SELECT COUNT(*), MIN(MeasTime), (SELECT MeasTime FROM Daily1 WHERE IndexID = 1) FROM Daily1"));
    EXPECT_EQ(rs->GetInt(0), MeasurementSchema::kStationRingSize);
    EXPECT_EQ(rs->GetText(1), QStringLiteral("2024-01-02 00:00:00"));
    EXPECT_EQ(rs->GetText(2), QStringLiteral("2024-12-31 00:00:00"));
    f().writer.CloseRecordset();
    EXPECT_EQ(f().config->GetDailyDateSpan(1).first, QDate(2024, 1, 2));
    EXPECT_EQ(f().config->GetDailyDateSpan(103).first, QDate(2024, 1, 1));
}

// The last day lies in the ring's first slots, after the rows it overwrote.
TEST_F(RecordedYear, HourSlotsOfTheLastDayAreTheHoursConsumption)
{
    const QDate day(2024, 12, 31);
    for (const Terminal& t : kTerminals) {
        const EnergySeries s = f().config->GetDailyData(false, t.n, day, TimeUnit::Hour, false, 0,
                                                        t.n > 100 ? UnitKind::PowerB : 0, 0);
        for (int h = 0; h < 23; ++h)
            EXPECT_NEAR(s.values[static_cast<size_t>(h)], Consumed(t.n, Hour(day, h), Hour(day, h + 1)), 1e-6)
                << "terminal " << t.n << " hour " << h;
        EXPECT_EQ(s.values[23], 0.0) << "the last reading of the year is its own end";
    }
    // 1 January's rows were overwritten in the meters' rings.
    // Its last slot ends with the first reading of 2 January.
    const EnergySeries gone = f().config->GetDailyData(false, 1, QDate(2024, 1, 1), TimeUnit::Hour, false, 0, 0, 0);
    std::vector<double> expected(24, -1.0);
    expected[23] = 0;
    EXPECT_EQ(gone.values, expected);
}

// A day is its hours, midnight to midnight, as its slots are: read from the
// Daily rows where the ring holds them, and nothing where it no longer does
// and the Monthly rows have no day before it.
TEST_F(RecordedYear, EveryDayOfTheYearIsItsHoursFromMidnightToMidnight)
{
    for (int month = 1; month <= 12; ++month) {
        const QDate first(kYear, month, 1);
        const QDate last(kYear, month, first.daysInMonth());
        for (const Terminal& t : kTerminals) {
            const EnergySeries s = f().config->GetMonthlyData(false, t.n, first, last, false, 0,
                                                              t.n > 100 ? UnitKind::PowerB : 0, 0);
            ASSERT_EQ(s.values.size(), static_cast<size_t>(first.daysInMonth()));
            for (int d = 0; d < first.daysInMonth(); ++d) {
                const QDate day = first.addDays(d);
                // The meters' rings no longer hold 1 January, and no
                // Monthly row lies before it.
                double expected = Consumed(t.n, Hour(day, 0), Hour(day.addDays(1), 0));
                if (day == first && month == 1 && t.n < 100)
                    expected = -1.0;
                EXPECT_NEAR(s.values[static_cast<size_t>(d)], expected, 1e-6)
                    << "terminal " << t.n << " " << day.toString(Qt::ISODate).toStdString();
            }
        }
    }
}

TEST_F(RecordedYear, TheGroupMonthIsItsStationsAndThePowerUnit)
{
    const QDate first(kYear, 6, 1);
    const QDate last(kYear, 6, 30);
    const EnergySeries group = f().config->GetMonthlyData(true, 1, first, last, false, 0, 0, 0);
    double expected = 0;
    for (const Terminal& t : kTerminals)
        expected += Consumed(t.n, Hour(first, 0), Hour(last.addDays(1), 0));
    EXPECT_NEAR(group.cumulative.back(), expected, 1e-6);
}

TEST_F(RecordedYear, DemandAndPowerFactorOfTheLastHour)
{
    // 23:17: the window 23:00-23:30 holds only its start reading, so the
    // window before is shown, read from 22:00 to 23:00.
    f().now = Hour(QDate(2024, 12, 31), 23).addSecs(17 * 60);
    const DemandSeries d = f().config->GetStationDemand(1);
    EXPECT_EQ(d.windowStart, Hour(QDate(2024, 12, 31), 22).addSecs(30 * 60));
    const double lastHour = Consumed(1, Hour(QDate(2024, 12, 31), 22), Hour(QDate(2024, 12, 31), 23));
    EXPECT_NEAR(d.measured[30], lastHour, 1e-6);  // 30 minutes at twice the hour's kWh per hour

    // Each row: P kW over currents P / 0.2 A at 200 V on two lines.
    f().terminal(1).m_lineType = LineType::SinglePhase3Wire;
    const std::vector<double> pf =
        f().config->GetPowerFactorData(false, 1, QDate(2024, 12, 31), TimeUnit::Hour, 0);
    for (double v : pf)
        EXPECT_NEAR(v, 0.5, 1e-9);
    EXPECT_NEAR(f().config->GetLatestPowerFactor(1, LineType::SinglePhase3Wire, 0), 0.5f, 1e-6);
}
