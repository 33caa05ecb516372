// The counter sequences of the rule's own test and made-up histories,
// logged as the recorder logs them (its row writers into a real database,
// its line writers into a CSV log) and read back through every consumer of
// counter increases: the daily slots, the monthly days, the group sums, the
// demand, the alarm check, the CSV graph and the workbooks. Every one of them gives the
// same use for the same readings, and a reset, a preset or a run of false
// readings shows nowhere as a wrap.

#include "CounterHistory.h"
#include "CounterSequences.h"
#include "GraphDatabaseFixture.h"
#include "PlantUse.h"

#include "graphs/csvwindow/CCsvColumnClassifier.h"
#include "graphs/csvwindow/CCsvLogReader.h"
#include "graphs/csvwindow/CCsvSampleBuilder.h"
#include "graphs/csvwindow/CCsvSlots.h"
#include "graphs/menu/CAlarmCheck.h"
#include "graphs/menu/CConfigAlarmReadings.h"
#include "graphs/setup/BatchExportPlan.h"
#include "graphs/setup/BatchSheetData.h"
#include "model/MeasurementSchema.h"
#include "platform/CodePage.h"
#include "platform/MeasTime.h"
#include "platform/SqliteStatement.h"
#include "recorder/LogLayout.h"
#include "recorder/LogRecordText.h"
#include "recorder/MeasurementRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace CounterSequences;
using CounterHistories::GeneratedHistory;
using CounterHistories::GenerateHistory;

// Every sequence ends on the last day, by 10:20; the program looks at 10:20:30,
// in the demand window 10:00 to 10:30.
const QDate kLastDay(2024, 5, 3);
const QDateTime kWindowStart(kLastDay, QTime(10, 0));
const QDateTime kEnd(kLastDay, QTime(10, 20));
const QDateTime kNow = kEnd.addSecs(30);
constexpr int kGroup = 1;
constexpr int kStations = 99;
// A listed sequence's readings lie five minutes apart from 10:00.
constexpr int kListedStep = 300;
// A demand set value of this many times the load: any reset read as a wrap
// is far above it.
constexpr double kLimitPerLoad = 10;
// A listed sequence uses a few kWh at most; a wrap of one is 1 000 kWh and more.
constexpr double kListedLimit = 1000;
// Histories of this many seeds go through the database.
constexpr int kHistories = 16;

// A counter history as logged: what it is, and when each reading was taken.
struct LoggedCounter {
    std::string what;
    int stationType;
    int item;
    std::vector<CounterReading> readings;
    std::vector<qint64> times;
    double increase;
    std::vector<double> steps;  // empty: only the total is known
    double demandLimit = 0;     // 0: not watched
    // Whether the steps (or the increase) say what the demand measures: a
    // use that changes may lose a step beside a drop.
    bool demandKnown = true;
    bool steady = true;
    double trueUse = 0;
    // Whether every step counts what a true reading counts of it, so that
    // each day holds the use of the steps that start in it.
    bool everyStepCounts = false;
};

// The reading of a sequence in the record field that its item reads.
StationRecord RecordWith(int stationType, int item, double reading)
{
    StationRecord record;
    record.type = stationType;
    if (item == GraphItem::ReactiveEnergy)
        record.reactiveEnergy = reading;
    else if (item == GraphItem::CountValue)
        record.pulseCount = reading;
    else
        record.activeEnergy = reading;
    return record;
}

double UseOrNothing(double increase)
{
    return std::max(increase, 0.0);
}

// What a series' values measured together: nothing when none measured use.
double Total(const std::vector<double>& values)
{
    double total = kNothing;
    for (double value : values)
        if (value >= 0)
            total = std::max(total, 0.0) + value;
    return total;
}

// A history's readings end at kEnd, a listed sequence's start at 10:00.
std::vector<qint64> TimesOf(const std::vector<CounterReading>& readings, bool listed)
{
    std::vector<qint64> times;
    for (size_t k = 0; k < readings.size(); ++k) {
        if (listed)
            times.push_back(kWindowStart.toSecsSinceEpoch() + qint64(k) * kListedStep);
        else
            times.push_back(kEnd.toSecsSinceEpoch() - qint64(readings.back().time - readings[k].time));
    }
    return times;
}

LoggedCounter FromSequence(const Sequence& s)
{
    LoggedCounter c{s.what, s.stationType, s.item, s.readings, TimesOf(s.readings, s.Listed()), s.increase, s.steps};
    if (s.item == GraphItem::ActiveEnergy)
        c.demandLimit = s.Listed() ? kListedLimit : kLimitPerLoad * s.rate * 3600;
    return c;
}

LoggedCounter FromHistory(int seed)
{
    const GeneratedHistory g = GenerateHistory(seed, CounterHistories::kDatabaseShape);
    const auto& h = g.history;
    LoggedCounter c{"history " + std::to_string(seed), g.stationType, g.item, h.Readings(),
                    TimesOf(h.Readings(), false), h.Expected(), {}};
    c.steady = g.steady;
    c.trueUse = h.TrueUse();
    c.steps = h.CountedUses();
    c.demandKnown = g.steady;
    // Watched as the sequences are; a use that changes stays within twice
    // its start and half of it, so the set value lies well above it.
    if (g.item == GraphItem::ActiveEnergy && g.interval >= 60 && h.End() > 0)
        c.demandLimit = kLimitPerLoad * c.trueUse / h.End() * 3600;
    return c;
}

QDate DayOf(qint64 time)
{
    return QDateTime::fromSecsSinceEpoch(time).date();
}

// Up to 99 counters on stations of their own, written through the
// recorder's row writer record by record; those of active energy belong to
// one group and are watched for demand when their interval allows.
struct LoggedCounters : GraphDatabaseFixture
{
    explicit LoggedCounters(std::vector<LoggedCounter> list)
        : counters(std::move(list))
    {
        now = kNow;
        config->m_logging = 1;
        group(kGroup).m_demandWatch = 1;
        for (size_t k = 0; k < counters.size(); ++k)
            Log(int(k) + 1, counters[k]);
    }

    void Log(int station, const LoggedCounter& c)
    {
        GraphTermSetting& t = terminal(station);
        t.m_connected = 1;
        t.m_type = c.stationType;
        if (c.item == GraphItem::ActiveEnergy)
            t.m_group = kGroup - 1;
        if (c.demandLimit > 0) {
            t.m_demandWatch = 1;
            t.m_demandLimit = c.demandLimit;
            group(kGroup).m_demandLimit += c.demandLimit;
        }
        qint64 last = 0;
        for (size_t k = 0; k < c.readings.size(); ++k) {
            ASSERT_TRUE(WriteRecordRows(writer, 0, station, 0, RecordWith(c.stationType, c.item, c.readings[k].value),
                                        c.times[k], last))
                << c.what;
            last = c.times[k];
        }
    }

    // The days a counter's readings touch, and each day's slots summed.
    std::map<QDate, double> DayTotals(int station, const LoggedCounter& c) const
    {
        std::map<QDate, double> days;
        for (QDate day = DayOf(c.times.front()); day <= kLastDay; day = day.addDays(1))
            days[day] = Total(
                config->GetDailyData(false, station, day, TimeUnit::HalfHour, false, c.item, 0, 0).values);
        return days;
    }
    std::vector<double> MonthDays(int station, const LoggedCounter& c) const
    {
        return config->GetMonthlyData(false, station, DayOf(c.times.front()), kLastDay, false, c.item, 0, 0).values;
    }

    std::vector<LoggedCounter> counters;
};

// Counters in groups of at most 99, one database each.
std::vector<std::unique_ptr<LoggedCounters>> InDatabases(const std::vector<LoggedCounter>& all)
{
    std::vector<std::unique_ptr<LoggedCounters>> databases;
    for (size_t first = 0; first < all.size(); first += kStations) {
        const size_t end = std::min(all.size(), first + kStations);
        databases.push_back(std::make_unique<LoggedCounters>(
            std::vector<LoggedCounter>(all.begin() + std::ptrdiff_t(first), all.begin() + std::ptrdiff_t(end))));
    }
    return databases;
}

std::vector<LoggedCounter> LoggedSequences()
{
    std::vector<LoggedCounter> counters;
    for (const Sequence& s : Sequences())
        if (s.InDatabase())
            counters.push_back(FromSequence(s));
    return counters;
}

double Tolerance(const LoggedCounter& c)
{
    return 1e-6 * std::max(1.0, std::fabs(c.increase));
}

// The counter's readings as the recorder writes its temporary log: the
// header and the layout of the counter's model (a reactive energy on a
// QZ2E, the only model that logs one), each reading in the unit's record
// and the main one (a QZ5P logs its count from the main one).
QString LogOf(const LoggedCounter& c)
{
    StationRecord main;
    main.type = c.item == GraphItem::ReactiveEnergy ? int(StationType::QZ2E) : c.stationType;
    const LogLayout& layout = ChooseLogLayout(main, main, 0);
    LogRecordSnapshot header;
    header.station = 5;
    header.stationType = main.type;
    header.logIntervalSec = 60;
    header.stationRecord = header.unitRecord = main;
    QString text = LogHeader(header, true);
    for (size_t k = 0; k < c.readings.size(); ++k) {
        StationRecord record = RecordWith(main.type, c.item, c.readings[k].value);
        text += LogRecordLine(c.times[k], FormatLogValues(layout, {record, record, 0}));
    }
    return text;
}

// The log's column of the counter's item, as the CSV graph names it.
int ColumnOf(const CCsvTable& table, const CCsvColumnClassifier& classifier, int item)
{
    const int kind = item == GraphItem::CountValue ? kCsvCount : kCsvEnergy;
    const int subKind = item == GraphItem::ReactiveEnergy ? 1 : 0;
    for (int column = 1; column < table.ColumnCount(); ++column)
        if (table.KindOfColumn(column) == kind
            && (kind != kCsvEnergy || classifier.EnergySubKind(table.Titles().value(column)) == subKind))
            return column;
    return -1;
}

// The CSV graph's day slots over the counter's days, from its log.
std::map<QDate, double> CsvDays(const LoggedCounter& c)
{
    static const CCsvColumnClassifier classifier = CCsvColumnClassifier::FromResources();
    CCsvTable table;
    EXPECT_EQ(CCsvLogReader::ForLanguage(kCsvProgramLog, 0).ReadBytes(EncodeCodePage(LogOf(c), kCodePageJapanese), table),
              CCsvLogReader::Status::Ok)
        << c.what;
    const int column = ColumnOf(table, classifier, c.item);
    EXPECT_GT(column, 0) << c.what;
    const CsvSampleSet samples = CCsvSampleBuilder::LoadLogSamples(table, column, {}, classifier);
    const qint64 start = QDateTime(DayOf(c.times.front()), QTime(0, 0)).toSecsSinceEpoch();
    const qint64 end = QDateTime(kLastDay, QTime(23, 59, 59)).toSecsSinceEpoch();
    const CsvSlotTable dayTable = CCsvSlots::Aggregate(samples, start, end, kCsvDay);
    std::map<QDate, double> days;
    for (int k = 0; k < dayTable.Count(); ++k)
        days[DayOf(dayTable.Time(k))] = dayTable.Value(k, 0);
    return days;
}

// The use of a counter's steps by the day each starts in: a day runs from
// its first reading to the first one after it.
std::map<QDate, double> StepsByDay(const LoggedCounter& c)
{
    std::map<QDate, double> days;
    for (size_t j = 1; j < c.steps.size(); ++j)
        days[DayOf(c.times[j - 1])] += c.steps[j];
    return days;
}

// The workbooks of a counter, as the batch export reads them at the
// counter's own decimals: the last day's daily sheet summed (the days
// before read their slots the same way), and the monthly sheet of its days.
struct WorkbookDays {
    double lastDaySheet = kNothing;
    std::vector<double> monthSheet;
};

WorkbookDays WorkbookDaysOf(const LoggedCounters& f, int station, const LoggedCounter& c)
{
    const double digit = CounterHistories::ScaleOf(c.stationType, c.item).digit;
    BatchSheet sheet;
    sheet.number = station;
    sheet.stationType = c.stationType;
    sheet.decimals = digit >= 1 ? 0 : digit >= 0.1 ? 1 : 2;
    BatchRequest request;
    request.item = c.item;
    request.timeUnit = TimeUnit::HalfHour;
    WorkbookDays workbook;
    request.kind = GraphKind::Daily;
    request.start = kLastDay;
    workbook.lastDaySheet = Total(ReadBatchSheetData(*f.config, request, sheet).energy.values);
    request.kind = GraphKind::Monthly;
    request.start = DayOf(c.times.front());
    request.end = kLastDay;
    workbook.monthSheet = ReadBatchSheetData(*f.config, request, sheet).energy.values;
    return workbook;
}

// Every consumer's days of a counter: the daily slots summed, the monthly
// days, the CSV graph's days and the workbooks' sheets, all of them the
// same; their total, for ExpectTheIncrease.
double ExpectEveryConsumerGivesTheSameDays(const LoggedCounters& f, int station, const LoggedCounter& c)
{
    const std::map<QDate, double> daySlots = f.DayTotals(station, c);
    const std::vector<double> month = f.MonthDays(station, c);
    const WorkbookDays workbook = WorkbookDaysOf(f, station, c);
    EXPECT_EQ(month.size(), daySlots.size()) << c.what;
    EXPECT_EQ(workbook.monthSheet.size(), daySlots.size()) << c.what;
    if (month.size() != daySlots.size() || workbook.monthSheet.size() != daySlots.size())
        return kNothing;
    const std::map<QDate, double> csv = CsvDays(c);
    const std::map<QDate, double> generated = StepsByDay(c);
    double total = kNothing;
    size_t i = 0;
    for (const auto& [day, value] : daySlots) {
        const std::string at = c.what + " on " + day.toString(Qt::ISODate).toStdString();
        // A slot whose only reading lies at its end (the next slot's first)
        // has 0, where a day whose steps measure nothing has no value.
        EXPECT_NEAR(UseOrNothing(month[i]), UseOrNothing(value), Tolerance(c))
            << at << ": the month's day and the day's slots";
        EXPECT_NEAR(csv.at(day), UseOrNothing(value), Tolerance(c)) << at << ": the CSV graph's day";
        if (c.everyStepCounts) {
            const auto generatedDay = generated.find(day);
            EXPECT_NEAR(UseOrNothing(value), generatedDay == generated.end() ? 0.0 : generatedDay->second, Tolerance(c))
                << at << ": the day's generated use";
        }
        if (day == kLastDay) {
            EXPECT_NEAR(UseOrNothing(workbook.lastDaySheet), UseOrNothing(value), Tolerance(c))
                << at << ": the workbook's daily sheet";
        }
        EXPECT_NEAR(UseOrNothing(workbook.monthSheet[i]), UseOrNothing(value), Tolerance(c))
            << at << ": the workbook's monthly sheet";
        ++i;
        if (value >= 0)
            total = std::max(total, 0.0) + value;
    }
    return total;
}

// The days agree, and together they are the counter's increase.
void ExpectEveryConsumerMeasuresTheSame(const LoggedCounters& f, int station, const LoggedCounter& c)
{
    const double total = ExpectEveryConsumerGivesTheSameDays(f, station, c);
    EXPECT_NEAR(UseOrNothing(total), UseOrNothing(c.increase), Tolerance(c)) << c.what;
}

// What a group sums is what its members measured, day by day, in its
// slots and its month.
void ExpectGroupSumsOfTheMembers(const LoggedCounters& f)
{
    std::map<QDate, double> sums;
    QDate first = kLastDay;
    for (size_t k = 0; k < f.counters.size(); ++k) {
        if (f.counters[k].item != GraphItem::ActiveEnergy)
            continue;
        for (const auto& [day, value] : f.DayTotals(int(k) + 1, f.counters[k]))
            sums[day] += UseOrNothing(value);
        first = std::min(first, DayOf(f.counters[k].times.front()));
    }
    const std::vector<double> month = f.config->GetMonthlyData(true, kGroup, first, kLastDay, false, 0, 0, 0).values;
    size_t i = 0;
    for (QDate day = first; day <= kLastDay; day = day.addDays(1), ++i) {
        const double daySlots = Total(f.config->GetDailyData(true, kGroup, day, TimeUnit::HalfHour, false, 0, 0, 0).values);
        const double tolerance = 1e-6 * std::max(1.0, sums[day]);
        EXPECT_NEAR(UseOrNothing(daySlots), sums[day], tolerance) << "group slots on " << day.toString().toStdString();
        EXPECT_NEAR(UseOrNothing(month[i]), sums[day], tolerance) << "group month on " << day.toString().toStdString();
    }
}

// The share of a step's use that the demand window gets: the whole minutes
// of the step inside the window, of the step's minutes.
double WindowShare(qint64 from, qint64 to, qint64 windowStart)
{
    if (from >= windowStart || to <= from)
        return 1;
    return double((to - windowStart) / 60) / (double(to - from) / 60);
}

// The demand at 10:20:30 is twice the use since the window's base reading
// (the last from 9:30 to 10:01): what a true reading counts of the steps
// since (of a step that begins before the window, the share of its minutes
// inside it). Its measured curve ends at the newest reading, or, where the
// newest readings are a run of low ones, at the reading before the run:
// either way its last value is that use.
// No reset, preset or run of false readings raises an alarm, while a real
// demand above its set value still raises one.
void ExpectTheDemandAndNoAlarm(LoggedCounters& f)
{
    const qint64 windowStart = kWindowStart.toSecsSinceEpoch();
    for (size_t k = 0; k < f.counters.size(); ++k) {
        const LoggedCounter& c = f.counters[k];
        // A single reading at the window's start shows the window before,
        // and a use that changes may lose a step beside a drop.
        if (c.demandLimit == 0 || c.readings.size() < 2 || !c.demandKnown)
            continue;
        // The base reading lies in the half hour before the window's first
        // minute ends; without one the window's first reading is where the
        // demand starts.
        size_t base = 0;
        while (base + 1 < c.times.size() && c.times[base + 1] < windowStart + 60)
            ++base;
        if (c.times[base] < windowStart - 1800)
            ++base;
        double use = UseOrNothing(c.increase);
        if (!c.steps.empty()) {
            use = 0;
            for (size_t j = base + 1; j < c.steps.size(); ++j)
                use += c.steps[j] * WindowShare(c.times[j - 1], c.times[j], windowStart);
        }
        const DemandSeries demand = f.config->GetDemandData(false, int(k) + 1);
        ASSERT_EQ(demand.windowStart, kWindowStart) << c.what;
        const auto lastMinute = static_cast<size_t>((c.times.back() - windowStart) / 60);
        const auto measured = std::find(demand.measured.begin(), demand.measured.end(), kNothing);
        ASSERT_NE(measured, demand.measured.begin()) << c.what;
        EXPECT_LE(size_t(measured - demand.measured.begin()), lastMinute + 1) << c.what;
        EXPECT_NEAR(*(measured - 1), 2 * use, 1e-6 * std::max(1.0, use)) << c.what;
    }

    const UnitKindTable unitKinds = UnitKindsOf(f.app);
    const auto decide = [&] {
        const CConfigAlarmReadings readings(*f.config);
        return CAlarmCheck(*f.config, readings, unitKinds).Decide(true, false);
    };
    const AlarmDecisions decisions = decide();
    for (size_t k = 0; k < f.counters.size(); ++k) {
        if (f.counters[k].demandLimit > 0) {
            EXPECT_EQ(decisions.demand[k + 1], AlarmAction::Clear) << f.counters[k].what;
        }
    }
    EXPECT_EQ(decisions.group[kGroup - 1], AlarmAction::Clear);

    // The first watched counter whose demand measured use is above a set
    // value of 0.
    const auto watched = std::find_if(f.counters.begin(), f.counters.end(), [&](const LoggedCounter& c) {
        const DemandSeries demand = f.config->GetDemandData(false, int(&c - f.counters.data()) + 1);
        const auto lastMinute = static_cast<size_t>((c.times.back() - windowStart) / 60);
        return c.demandLimit > 0 && lastMinute < demand.measured.size() && demand.measured[lastMinute] > 0;
    });
    if (watched == f.counters.end())
        return;
    const int station = int(watched - f.counters.begin()) + 1;
    f.terminal(station).m_demandLimit = 0;
    EXPECT_EQ(decide().demand[size_t(station)], AlarmAction::Raise) << watched->what;
}

// One test for all the consumers: the recorder's writer takes a while for
// each row, and the sequences are written once.
TEST(CounterSequencesSeries, EveryConsumerMeasuresWhatATrueReadingCountsAndNoResetRaisesAnAlarm)
{
    for (const auto& database : InDatabases(LoggedSequences())) {
        LoggedCounters& f = *database;
        for (size_t k = 0; k < f.counters.size(); ++k)
            ExpectEveryConsumerMeasuresTheSame(f, int(k) + 1, f.counters[k]);
        ExpectGroupSumsOfTheMembers(f);
        ExpectTheDemandAndNoAlarm(f);
    }
}

// Made-up histories through the database: the daily slots, the monthly
// days, the CSV graph's days and the workbooks agree day by day, never
// count more than the meter used, and at a steady use count what a true
// reading does; the group sums are their members', and the demand and the
// alarm check read them as the slots do.
TEST(CounterHistoriesSeries, MadeUpHistoriesGiveTheSameDaysThroughEverySeries)
{
    std::vector<LoggedCounter> histories;
    for (int seed = 1; seed <= kHistories; ++seed)
        histories.push_back(FromHistory(seed));
    for (const auto& database : InDatabases(histories)) {
        LoggedCounters& f = *database;
        for (size_t k = 0; k < f.counters.size(); ++k) {
            const LoggedCounter& c = f.counters[k];
            const double total = UseOrNothing(ExpectEveryConsumerGivesTheSameDays(f, int(k) + 1, c));
            const double digit = CounterHistories::ScaleOf(c.stationType, c.item).digit;
            EXPECT_LE(total, c.trueUse + 1e-6 * std::max(1.0, c.trueUse) + 2 * digit) << c.what;
            if (c.steady) {
                EXPECT_NEAR(total, UseOrNothing(c.increase), Tolerance(c)) << c.what;
            }
        }
        ExpectGroupSumsOfTheMembers(f);
        ExpectTheDemandAndNoAlarm(f);
    }
}

// A plant's counter as logged, every step of it counting; peak: the most the
// machines use at once, a second.
LoggedCounter PlantCounter(std::string what, int type, int item, const PlantUse::Log& log, double peak)
{
    const History& h = log.Logged();
    LoggedCounter c{std::move(what), type, item, h.Readings(), TimesOf(h.Readings(), false), h.Expected(),
                    h.CountedUses()};
    c.trueUse = h.TrueUse();
    c.everyStepCounts = true;
    if (item == GraphItem::ActiveEnergy)
        c.demandLimit = kLimitPerLoad * peak * PlantUse::kHour;
    return c;
}

// Plant use as a plant's meters count it, a month of it at the intervals
// a plant logs at (hours of it at a second and a day at a minute): jobs
// that start at any minute between quiet spans, a furnace whose first hour
// uses the most, batches on a count meter, an isolated hour on a QZ6C below
// 100 000 kWh; presets up of a tenth of the range and more between
// readings, across gaps and at the newest reading; a reset followed by a
// first step larger than anything used before it.
std::vector<LoggedCounter> PlantCounters()
{
    using PlantUse::AddJobs;
    using PlantUse::JobPlan;
    using PlantUse::kDay;
    using PlantUse::kHour;
    using PlantUse::Log;
    using PlantUse::Profile;
    constexpr double kPerKW = 1.0 / kHour;   // kWh a second
    constexpr int kMonth = 31;
    constexpr int kHalfMonth = 15;
    CounterHistories::Random random(56);
    std::vector<LoggedCounter> counters;
    const auto add = [&](std::string what, int type, int item, const Log& log, double peak) {
        counters.push_back(PlantCounter(std::move(what), type, item, log, peak));
    };
    const auto jobs = [&](const JobPlan& plan) {
        Profile profile;
        AddJobs(profile, plan, random);
        return profile;
    };
    const JobPlan twoJobs{0, kMonth, 2, 1, 4, 100 * kPerKW, 300 * kPerKW};

    Log tenMinutes(ST::QZ6D, GI::ActiveEnergy, 5000.0, jobs(twoJobs));
    tenMinutes.Readings(5 * 144, 600).PresetUp(5000).Readings(3 * 144, 600).Gap(kDay).PresetUp(30000);
    tenMinutes.Readings(5 * 144 - 1, 600).PresetUp(5000).Readings(1, 600);
    add("QZ6D every 10 min, jobs of 1-4 h, presets up between readings, across a day off and at the newest",
        ST::QZ6D, GI::ActiveEnergy, tenMinutes, 2 * twoJobs.toRate);

    const JobPlan threeJobs{0, kHalfMonth, 3, 0.5, 3, 200 * kPerKW, 400 * kPerKW};
    Log halfHours(ST::QZ6D, GI::ActiveEnergy, 10000.0, jobs(threeJobs));
    halfHours.Readings(kHalfMonth * 48, 1800);
    add("QZ6D every 30 min, three jobs a day of 0.5-3 h", ST::QZ6D, GI::ActiveEnergy, halfHours, 3 * threeJobs.toRate);

    Log hours(ST::QZ6D, GI::ActiveEnergy, 5000.0, jobs(twoJobs));
    hours.Readings(15 * 24, 3600).Gap(8 * kHour).PresetUp(15000).Readings(16 * 24 - 8, 3600).PresetUp(15000);
    hours.Readings(1, 3600);
    add("QZ6D hourly, jobs of 1-4 h, a preset up across 8 h off and at the newest", ST::QZ6D, GI::ActiveEnergy, hours,
        2 * twoJobs.toRate);

    // A furnace: a first hour of 150 kWh, then 40 kWh hours. Day 9 is idle;
    // the counter is reset at 5:00 on day 10, and the furnace starts at 6:00.
    const JobPlan furnace{0, 9, 1, 3, 6, 40 * kPerKW, 40 * kPerKW, 150.0 / 40};
    Profile furnaceDays = jobs(furnace);
    furnaceDays.Add({10 * kDay + 6 * kHour, 4 * kHour, 40 * kPerKW, 150 * kPerKW});
    AddJobs(furnaceDays, JobPlan{11, kHalfMonth - 11, 1, 3, 6, 40 * kPerKW, 40 * kPerKW, 150.0 / 40}, random);
    Log heating(ST::QZ6D, GI::ActiveEnergy, 30000.0, furnaceDays);
    heating.Readings(10 * 24 + 6, 3600).Set(0).Readings(kHalfMonth * 24 - 10 * 24 - 6, 3600);
    add("QZ6D hourly, a furnace whose first hour uses most, reset before it starts", ST::QZ6D, GI::ActiveEnergy,
        heating, 150 * kPerKW);

    const JobPlan batches{0, kHalfMonth, 2, 1, 3, 2000 / kHour, 6000 / kHour};
    Log counts(ST::QZ2E, GI::CountValue, 10000.0, jobs(batches));
    counts.Readings(kHalfMonth * 24, 3600).PresetUp(200000).Readings(1, 3600);
    add("a count hourly, batches of 1-3 h, a preset up at the newest that counts as a batch", ST::QZ2E,
        GI::CountValue, counts, 0);

    const JobPlan isolatedHour{0, kHalfMonth, 1, 1, 1, 150 * kPerKW, 150 * kPerKW, 1, int(kHour)};
    Log qz6c(ST::QZ6C, GI::ActiveEnergy, 50000.0, jobs(isolatedHour));
    qz6c.Readings(kHalfMonth * 24, 3600);
    add("QZ6C below 100 000 kWh hourly, an isolated hour of 150 kW a day", ST::QZ6C, GI::ActiveEnergy, qz6c,
        isolatedHour.toRate);

    Profile busy;
    busy.Add({0, 40 * kHour, 300 * kPerKW, 300 * kPerKW});
    Log reset(ST::QZ6C, GI::ActiveEnergy, 90000.0, busy);
    reset.Readings(30, 3600).Gap(8 * kHour).Set(0).Readings(3, 3600);
    add("QZ6C at 300 kW near 99 000 kWh, reset to 0 after 8 h off", ST::QZ6C, GI::ActiveEnergy, reset, 300 * kPerKW);

    Profile steady;
    steady.Add({0, 12 * kHour, 10 * kPerKW, 10 * kPerKW});
    Log seconds(ST::QZ6D, GI::ActiveEnergy, 20000.0, steady);
    seconds.Readings(360, 1).PresetUp(15000).Readings(180, 1).Gap(8 * kHour).PresetUp(15000).Readings(300, 1);
    seconds.PresetUp(15000).Readings(1, 1);
    add("QZ6D at 10 kW every second, presets up between seconds, across 8 h off and at the newest", ST::QZ6D,
        GI::ActiveEnergy, seconds, 10 * kPerKW);

    Log minutes(ST::QZ6C, GI::ActiveEnergy, 100000.0, jobs({0, 1, 4, 1, 4, 100 * kPerKW, 300 * kPerKW}));
    minutes.Readings(240, 60).PresetUp(1000000).Readings(240, 60).Gap(kHour).PresetUp(1000000).Readings(239, 60);
    minutes.PresetUp(1000000).Readings(1, 60);
    add("QZ6C every minute for a day, jobs of 1-4 h, presets up between minutes, across an hour off and at the newest",
        ST::QZ6C, GI::ActiveEnergy, minutes, 4 * 300 * kPerKW);

    // A QZ2E's count goes on past 999 999 to its own top.
    Profile twoHertz;
    twoHertz.Add({0, 3 * kDay, 2, 2});
    for (const double start : {5000000.0, 900000.0}) {
        Log qz2e(ST::QZ2E, GI::CountValue, start, twoHertz);
        qz2e.Readings(3 * 144 + 1, 600);
        add("a QZ2E counting at 2 Hz for three days every 10 min from " + std::to_string(int(start)), ST::QZ2E,
            GI::CountValue, qz2e, 0);
    }

    // Count meters with batches far above the use around them: hourly, and
    // every 10 min and in office hours only beside a line that runs day and
    // night, which wrap their counters between readings.
    Log batchHours(ST::QZ2E, GI::CountValue, 10000.0, jobs({0, kMonth, 2, 1, 3, 29, 60}));
    batchHours.Readings(kMonth * 24, 3600);
    add("a QZ2E count hourly for a month, two batches a day of 1-3 h at 29-60 Hz", ST::QZ2E, GI::CountValue,
        batchHours, 0);
    Log batchTens(ST::QZ5P, GI::CountValue, 10000.0, jobs({0, kHalfMonth, 2, 1, 3, 200, 300}));
    batchTens.Readings(kHalfMonth * 144, 600);
    add("a QZ5P count every 10 min for half a month, batches at 200-300 Hz", ST::QZ5P, GI::CountValue, batchTens, 0);
    Profile line;
    line.Add({0, 22 * kDay, 3, 3});
    Log office(ST::QZ6CPulse, GI::CountValue, 10000.0, line);
    for (int day = 0; day < 21; ++day)
        office.Readings(11 * 6 + 1, 600).Gap(13 * kHour);
    office.Readings(1, 600);
    add("a QZ6C count logged 07:00-18:00 beside a line at 3 Hz day and night", ST::QZ6CPulse, GI::CountValue, office,
        0);

    // Logging gaps with quiet readings at both ends: 8 days off while the
    // plant ran 300 kW by day and 20 kW by night, restarted at 02:00; and
    // wraps inside 72 h off, on a QZ6D at 150 kW and a count at 25 Hz.
    Profile dayAndNight;
    for (int day = 0; day < 12; ++day) {
        dayAndNight.Add({day * kDay, 8 * kHour, 20 * kPerKW, 20 * kPerKW});
        dayAndNight.Add({day * kDay + 8 * kHour, 10 * kHour, 300 * kPerKW, 300 * kPerKW});
        dayAndNight.Add({day * kDay + 18 * kHour, 6 * kHour, 20 * kPerKW, 20 * kPerKW});
    }
    Log eightDays(ST::QZ6D, GI::ActiveEnergy, 20000.0, dayAndNight);
    eightDays.Readings(2 * 144 + 12, 600).Gap(8 * kDay).Readings(144, 600);
    add("QZ6D every 10 min, 8 days off from 02:00 to 02:00 while the plant ran", ST::QZ6D, GI::ActiveEnergy,
        eightDays, 300 * kPerKW);
    Profile steadyLoad;
    steadyLoad.Add({0, 6 * kDay, 150 * kPerKW, 150 * kPerKW});
    Log qz6dWrap(ST::QZ6D, GI::ActiveEnergy, 90000.0, steadyLoad);
    qz6dWrap.Readings(144, 600).Gap(72 * kHour).Readings(144, 600);
    add("QZ6D at 150 kW every 10 min, wrapping inside 72 h off", ST::QZ6D, GI::ActiveEnergy, qz6dWrap, 150 * kPerKW);
    Profile count25;
    count25.Add({0, 3 * kDay, 25, 25});
    Log countWrap(ST::QZ3T, GI::CountValue, 200000.0, count25);
    countWrap.Readings(24, 600).Gap(8 * kHour).Readings(24, 600);
    add("a QZ3T count at 25 Hz every 10 min, wrapping inside 8 h off", ST::QZ3T, GI::CountValue, countWrap, 0);

    // A count logged hourly that wraps inside a batch of 90 000 counts from
    // 10:30 to 11:30 between quiet hours (72 counts an hour): the step
    // before the drop measures the batch, the step after it is quiet.
    Profile quietAndBatch;
    quietAndBatch.Add({0, 3 * kDay, 0.02, 0.02});
    quietAndBatch.Add({kDay + 10.5 * kHour, kHour, 25, 25});
    Log batchWrap(ST::QZ3T, GI::CountValue, 950000.0, quietAndBatch);
    batchWrap.Readings(3 * 24, 3600);
    add("a QZ3T count hourly, wrapping inside a batch of 90 000 counts between quiet hours", ST::QZ3T,
        GI::CountValue, batchWrap, 0);

    // Presets up no load on a QZ6D could make: 10 000 kWh in an hour, 50 000
    // in a day.
    Log presets(ST::QZ6D, GI::ActiveEnergy, 1000.0, jobs(twoJobs));
    presets.Readings(4 * 24, 3600).PresetUp(10000).Readings(2 * 24, 3600).Gap(kDay).PresetUp(50000);
    presets.Readings(2 * 24, 3600);
    add("QZ6D hourly, presets up by 10 000 kWh in an hour and 50 000 kWh in a day", ST::QZ6D, GI::ActiveEnergy,
        presets, 2 * twoJobs.toRate);
    return counters;
}

// Months of plant use through the database and the logs: every consumer
// gives each day the use of its steps, nothing of real use is lost, no
// preset up counts, and neither a preset nor a reset raises an alarm.
TEST(PlantUseSeries, EveryConsumerCountsEveryDaysRealUseAndNoPresetUp)
{
    LoggedCounters f(PlantCounters());
    for (size_t k = 0; k < f.counters.size(); ++k)
        ExpectEveryConsumerMeasuresTheSame(f, int(k) + 1, f.counters[k]);
    ExpectGroupSumsOfTheMembers(f);
    ExpectTheDemandAndNoAlarm(f);
}

// Every plant counter's month, with the days and hours the recorder
// summarised read from their summaries, against the same month read row by row once the
// summaries are gone: the same to the last digits.
std::vector<std::vector<double>> Months(LoggedCounters& f)
{
    std::vector<std::vector<double>> months;
    for (size_t k = 0; k < f.counters.size(); ++k)
        months.push_back(f.MonthDays(int(k) + 1, f.counters[k]));
    return months;
}

long long SummaryRows(LoggedCounters& f, const QString& where = QStringLiteral("1"))
{
    long long count = -1;
    (void)f.writer.ReadRows(QStringLiteral("SELECT COUNT(*) FROM HourSummary WHERE %1").arg(where), {},
                            [&](const SqliteStatement& row) {
                                count = static_cast<long long>(row.Double(0));
                                return false;
                            });
    return count;
}

void ExpectTheMonthsOfTheRows(LoggedCounters& f, const std::vector<std::vector<double>>& summarised)
{
    ASSERT_EQ(f.writer.Execute(QStringLiteral("DELETE FROM HourSummary")), 1);
    ASSERT_EQ(f.writer.Execute(QStringLiteral("DELETE FROM DaySummary")), 1);
    f.config->CloseDatabase();
    ASSERT_EQ(f.config->OpenDatabase(), 1);
    const std::vector<std::vector<double>> rows = Months(f);
    for (size_t k = 0; k < rows.size(); ++k) {
        ASSERT_EQ(summarised[k].size(), rows[k].size()) << f.counters[k].what;
        for (size_t d = 0; d < rows[k].size(); ++d)
            EXPECT_NEAR(UseOrNothing(summarised[k][d]), UseOrNothing(rows[k][d]),
                        1e-9 * std::max(1.0, std::abs(rows[k][d])))
                << f.counters[k].what << ", day " << d;
    }
}

TEST(PlantUseSeries, SummarisedHoursGiveTheMonthTheirRowsGive)
{
    LoggedCounters f(PlantCounters());
    EXPECT_GT(SummaryRows(f), 0);
    ExpectTheMonthsOfTheRows(f, Months(f));
}

long long RowsReadFor(LoggedCounters& f, const std::function<void()>& read)
{
    const long long before = f.config->m_pDatabase->RowsRead();
    read();
    return f.config->m_pDatabase->RowsRead() - before;
}

// A steady month reads a row a summarised hour, not its rows. Then the
// clock is set back into a summarised hour: the record written there makes
// that hour's summary go, and the month is the one its rows give.
TEST(PlantUseSeries, ARowWrittenIntoASummarisedHourMakesItsSummaryGo)
{
    using PlantUse::kDay;
    PlantUse::Profile steady;
    steady.Add({0, 6 * kDay, 100.0 / PlantUse::kHour, 100.0 / PlantUse::kHour});
    PlantUse::Log log(ST::QZ6D, GI::ActiveEnergy, 1000.0, steady);
    log.Readings(5 * 1440, 60);
    LoggedCounters f({PlantCounter("QZ6D at 100 kW every minute", ST::QZ6D, GI::ActiveEnergy, log, 0)});
    const LoggedCounter& c = f.counters.front();
    const QDateTime noon(DayOf(c.times.front()).addDays(2), QTime(12, 0));
    const QString hour = QStringLiteral("Hour = '%1'").arg(MeasTime::FromDateTime(noon));
    ASSERT_GT(SummaryRows(f, hour), 0);
    // The first hour (the ring holds nothing before it) and the newest (not
    // closed yet) are read row by row; every hour between, a row each.
    const long long summarised = RowsReadFor(f, [&] { (void)Months(f); });
    EXPECT_LT(summarised * 10, c.readings.size()) << "rows read for the month";
    const qint64 setBack = noon.addSecs(30).toSecsSinceEpoch();
    ASSERT_TRUE(WriteRecordRows(f.writer, 0, 1, 0, RecordWith(c.stationType, c.item, 5.0), setBack, c.times.back()));
    EXPECT_EQ(SummaryRows(f, hour), 0);
    f.config->CloseDatabase();
    ASSERT_EQ(f.config->OpenDatabase(), 1);
    ExpectTheMonthsOfTheRows(f, Months(f));
}

// A QZ6D logged every minute at 420 kW round the clock on weekdays and 20 kW
// at weekends, for longer than its Daily ring holds, its counter wrapping:
// the monthly graph and sheet count each older day from one Monthly reading
// a day, every weekday beside the quiet weekend included, and the CSV graph
// counts every day from the log. The first day's only reading left is its
// last.
TEST(PlantUseSeries, DaysOlderThanTheDailyRingCountTheirUseFromOneReadingADay)
{
    using PlantUse::kDay;
    using PlantUse::Log;
    using PlantUse::Profile;
    constexpr double kPerKW = 1.0 / PlantUse::kHour;
    constexpr int kRingDays = 12;
    const qint64 ringStart = kEnd.toSecsSinceEpoch() - qint64(kRingDays) * qint64(kDay);
    Profile weekdays;
    for (QDate day = DayOf(ringStart); day <= kLastDay; day = day.addDays(1)) {
        const double midnight = double(QDateTime(day, QTime(0, 0)).toSecsSinceEpoch() - ringStart);
        const double kw = day.dayOfWeek() >= Qt::Saturday ? 20 : 420;
        weekdays.Add({midnight, kDay, kw * kPerKW, kw * kPerKW});
    }
    Log ring(ST::QZ6D, GI::ActiveEnergy, 60000.0, weekdays);
    ring.Readings(kRingDays * 1440 + 1, 60);
    LoggedCounters f({PlantCounter("QZ6D every minute, 420 kW on weekdays, 20 kW at weekends, older than its ring",
                                   ST::QZ6D, GI::ActiveEnergy, ring, 420 * kPerKW)});
    const LoggedCounter& c = f.counters.front();
    ASSERT_GT(c.readings.size(), size_t(MeasurementSchema::kStationRingSize));
    const std::vector<double> month = f.MonthDays(1, c);
    const std::map<QDate, double> generated = StepsByDay(c);
    const std::map<QDate, double> csv = CsvDays(c);
    const QDate oldest = DayOf(c.times[c.times.size() - size_t(MeasurementSchema::kStationRingSize)]);
    int olderWeekdays = 0;
    size_t i = 1;
    for (QDate day = DayOf(c.times.front()).addDays(1); day <= kLastDay; day = day.addDays(1), ++i) {
        const std::string at = day.toString(Qt::ISODate).toStdString();
        ASSERT_LT(i, month.size());
        EXPECT_NEAR(month[i], generated.at(day), 1e-6 * generated.at(day)) << at << ": the month's day";
        EXPECT_NEAR(csv.at(day), generated.at(day), 1e-6 * generated.at(day)) << at << ": the CSV graph's day";
        if (day < oldest && day.dayOfWeek() < Qt::Saturday)
            ++olderWeekdays;
    }
    EXPECT_GE(olderWeekdays, 4);
    ExpectTheDemandAndNoAlarm(f);
}

} // namespace
