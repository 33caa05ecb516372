// The counter sequences of the rule's own test, logged as the recorder logs
// them (its row writers into a real database, its line writers into a CSV
// log) and read back through every consumer of counter increases: the daily
// and monthly series, the group sums, the demand, the alarm check and the
// CSV graph. A reset, a preset or a false zero reading shows nowhere as a
// wrap.

#include "CounterSequences.h"
#include "GraphDatabaseFixture.h"

#include "graphs/menu/CAlarmCheck.h"
#include "graphs/csvwindow/CCsvColumnClassifier.h"
#include "graphs/csvwindow/CCsvLogReader.h"
#include "graphs/csvwindow/CCsvSampleBuilder.h"
#include "graphs/csvwindow/CCsvSlots.h"
#include "graphs/menu/CConfigAlarmReadings.h"
#include "platform/CodePage.h"
#include "recorder/LogLayout.h"
#include "recorder/LogRecordText.h"
#include "recorder/MeasurementRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace CounterSequences;

const QDate kDay(2024, 5, 1);
constexpr int kIntervalSeconds = kStepMinutes * kSecondsPerMinute;
constexpr int kGroup = 1;
// Far above what any sequence uses in its half hour, far below a wrap.
constexpr double kDemandLimit = 50.0;
constexpr double kGroupDemandLimit = 1000.0;

qint64 At(QDate day, int hour, int minute)
{
    return QDateTime(day, QTime(hour, minute)).toSecsSinceEpoch();
}

// The reading of a sequence in the record field that its item reads.
StationRecord RecordWith(const Sequence& s, double reading)
{
    StationRecord record;
    record.type = s.stationType;
    if (s.item == GraphItem::ReactiveEnergy)
        record.reactiveEnergy = reading;
    else if (s.item == GraphItem::CountValue)
        record.pulseCount = reading;
    else
        record.activeEnergy = reading;
    return record;
}

// When a sequence's readings are taken: the reading before them (when it
// has one) stood since the day before yesterday, so that the Monthly rows
// hold it as a day's close; the readings follow from midnight when the
// sequence says (every ten minutes, unless it says otherwise), so that the
// first half-hour slot and the first demand window hold those of a half
// hour.
std::vector<std::pair<qint64, double>> Timeline(const Sequence& s)
{
    std::vector<std::pair<qint64, double>> readings;
    if (s.before) {
        readings.emplace_back(At(kDay.addDays(-2), 12, 0), *s.before);
        readings.emplace_back(At(kDay.addDays(-1), 23, 50), *s.before);
    }
    for (size_t k = 0; k < s.readings.size(); ++k)
        readings.emplace_back(At(kDay, 0, 0) + qint64(s.MinuteOf(k)) * kSecondsPerMinute, s.readings[k]);
    return readings;
}

double UseOrNothing(double increase)
{
    return std::max(increase, 0.0);
}

// What a day's slots measured together: nothing when none measured use.
double DayTotal(const std::vector<double>& values)
{
    double total = kNothing;
    for (double value : values)
        if (value >= 0)
            total = std::max(total, 0.0) + value;
    return total;
}

// Every sequence that the database can hold on a station of its own;
// those of active energy are members of one group and watched for demand.
struct LoggedSequences : GraphDatabaseFixture
{
    LoggedSequences()
    {
        now = QDateTime(kDay, QTime(0, 30, 30));
        config->m_logging = 1;
        group(kGroup).m_demandWatch = 1;
        group(kGroup).m_demandLimit = kGroupDemandLimit;
        int station = 0;
        for (const Sequence& s : kSequences) {
            if (!s.InDatabase())
                continue;
            logged.push_back({++station, &s});
            Log(station, s);
        }
    }

    void Log(int station, const Sequence& s)
    {
        GraphTermSetting& t = terminal(station);
        t.m_connected = 1;
        t.m_type = s.stationType;
        if (s.item == GraphItem::ActiveEnergy) {
            t.m_group = kGroup - 1;
            t.m_demandWatch = 1;
            t.m_demandLimit = kDemandLimit;
        }
        qint64 last = 0;
        for (const auto& [time, reading] : Timeline(s)) {
            ASSERT_TRUE(WriteRecordRows(writer, 0, station, 0, RecordWith(s, reading), time, last)) << s.what;
            last = time;
        }
    }

    struct Logged {
        int station;
        const Sequence* sequence;
    };
    std::vector<Logged> logged;
};

TEST(CounterSequencesSeries, DailyAndMonthlySeriesMeasureWhatTheRuleMeasures)
{
    LoggedSequences f;
    for (const auto& [station, s] : f.logged) {
        const EnergySeries day =
            f.config->GetDailyData(false, station, kDay, TimeUnit::HalfHour, false, s->item, 0, 0);
        EXPECT_NEAR(DayTotal(day.values), s->increase, 1e-6) << s->what;
        const EnergySeries month = f.config->GetMonthlyData(false, station, kDay, kDay, false, s->item, 0, 0);
        EXPECT_NEAR(month.values[0], s->increase, 1e-6) << s->what;
    }
}

TEST(CounterSequencesSeries, GroupSumsAddWhatTheirMembersMeasured)
{
    LoggedSequences f;
    double sum = 0;
    for (const auto& [station, s] : f.logged)
        if (s->item == GraphItem::ActiveEnergy)
            sum += UseOrNothing(s->increase);
    ASSERT_GT(sum, 0);
    EXPECT_NEAR(DayTotal(f.config->GetDailyData(true, kGroup, kDay, TimeUnit::HalfHour, false, 0, 0, 0).values), sum,
                1e-6);
    EXPECT_NEAR(f.config->GetMonthlyData(true, kGroup, kDay, kDay, false, 0, 0, 0).values[0], sum, 1e-6);
}

// Demand is twice the kWh of the half hour: at the minute of the last
// reading it is twice what the sequence used. No demand, and so no alarm,
// comes out of a reset, while a real demand above its set value still
// raises one.
TEST(CounterSequencesSeries, DemandMeasuresTwiceTheUseAndNoResetRaisesAnAlarm)
{
    LoggedSequences f;
    for (const auto& [station, s] : f.logged) {
        if (s->item != GraphItem::ActiveEnergy || !s->InOneHalfHour())
            continue;
        const DemandSeries demand = f.config->GetDemandData(false, station);
        const auto lastMinute = static_cast<size_t>(s->MinuteOf(s->readings.size() - 1));
        EXPECT_NEAR(demand.measured[lastMinute], 2 * UseOrNothing(s->increase), 1e-6) << s->what;
    }

    const UnitKindTable unitKinds = UnitKindsOf(f.app);
    const auto decide = [&] {
        const CConfigAlarmReadings readings(*f.config);
        return CAlarmCheck(*f.config, readings, unitKinds).Decide(true, false);
    };
    const AlarmDecisions decisions = decide();
    for (const auto& [station, s] : f.logged) {
        if (s->item == GraphItem::ActiveEnergy) {
            EXPECT_EQ(decisions.demand[size_t(station)], AlarmAction::Clear) << s->what;
        }
    }
    EXPECT_EQ(decisions.group[kGroup - 1], AlarmAction::Clear);

    // "readings that rise" used 2.5 kWh in 20 minutes: 5 kW so far, heading
    // for 8 kW at the end of the half hour.
    const int rising = f.logged.front().station;
    f.terminal(rising).m_demandLimit = 7.5;
    EXPECT_EQ(decide().demand[size_t(rising)], AlarmAction::Raise);
}

// A log of the QZ2E's layout, which has every counter column, with the
// sequence's readings as the recorder writes its lines.
QString LogOf(const Sequence& s)
{
    StationRecord main;
    main.type = StationType::QZ2E;
    const LogLayout& layout = ChooseLogLayout(main, main, 0);
    LogRecordSnapshot header;
    header.station = 5;
    header.stationType = StationType::QZ2E;
    header.logIntervalSec = kIntervalSeconds;
    header.stationRecord = header.unitRecord = main;
    QString text = LogHeader(header, true);
    for (const auto& [time, reading] : Timeline(s)) {
        const StationRecord record = RecordWith(s, reading);
        text += LogRecordLine(time, FormatLogValues(layout, {record, main, 0}));
    }
    return text;
}

// The log's column of the sequence's item: after the time, the layout's
// columns in order.
int ColumnOf(const Sequence& s)
{
    constexpr int kActiveEnergyTitle = 3125;
    constexpr int kReactiveEnergyTitle = 3126;
    constexpr int kCountTitle = 3139;
    const int title = s.item == GraphItem::ReactiveEnergy ? kReactiveEnergyTitle
                      : s.item == GraphItem::CountValue   ? kCountTitle
                                                          : kActiveEnergyTitle;
    StationRecord main;
    main.type = StationType::QZ2E;
    const auto columns = ChooseLogLayout(main, main, 0).columns;
    const auto it = std::find_if(columns.begin(), columns.end(), [&](const LogColumn& c) { return c.titleId == title; });
    return 1 + static_cast<int>(it - columns.begin());
}

// A log has no mark for a day without data: a step that measures
// nothing adds nothing to its slot.
TEST(CounterSequencesSeries, TheCsvGraphAddsWhatTheRuleMeasures)
{
    const CCsvColumnClassifier classifier = CCsvColumnClassifier::FromResources();
    for (const Sequence& s : kSequences) {
        if (s.readings.empty() || s.modelMatters)
            continue;
        CCsvTable table;
        ASSERT_EQ(CCsvLogReader::ForLanguage(kCsvProgramLog, 0).ReadBytes(EncodeCodePage(LogOf(s), kCodePageJapanese), table),
                  CCsvLogReader::Status::Ok)
            << s.what;
        const CsvSampleSet samples = CCsvSampleBuilder::LoadLogSamples(table, ColumnOf(s), {}, classifier);
        const qint64 start = At(kDay, 0, 0);
        const CsvSlotTable day = CCsvSlots::Aggregate(samples, start, start + 86399, kCsvDay);
        ASSERT_EQ(day.Count(), 1) << s.what;
        EXPECT_NEAR(day.Value(0, 0), UseOrNothing(s.increase), 1e-6) << s.what;
    }
}

} // namespace
