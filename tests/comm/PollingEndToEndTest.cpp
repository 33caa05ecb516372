#include "SimulatorLine.h"

#include "comm/CChannelLinks.h"
#include "comm/CPollingThread.h"
#include "comm/CommLinks.h"
#include "comm/CycleTiming.h"
#include "comm/FailedLinks.h"
#include "comm/ZenalinkFrames.h"
#include "model/CodeSpaces.h"
#include "model/SettingRequests.h"
#include "model/WindowMessages.h"
#include "platform/CCommChannel.h"
#include "platform/CResources.h"
#include "tools/metersim/MeterSimulator.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

// The polling thread against the meter simulator, over a pseudo-terminal
// (a serial line) and over TCP.

using namespace std::chrono_literals;
using metersim::Fault;
using metersim::FaultKind;
using metersim::Model;

namespace {

using ST = StationType::Code;
using SI = SettingItem::Code;

// The QZ2E read-out view's side of a read-out: it lists the records and asks
// for the next block until the last.
class ReadOutView : public IEngineView
{
public:
    explicit ReadOutView(COrdovaApp& app) : m_app(app) {}
    void OnEngineMessage(unsigned, quintptr) override {}
    void AppendRecord(const QString& row) override
    {
        if (!row.contains(QStringLiteral("--/--/-- --:--:--")))
            rows << row;
        const auto lock = m_app.LockModel();
        if (m_app.m_readoutNextRecord < m_app.m_readoutLastRecord) {
            ++m_app.m_readoutNextRecord;
            m_app.m_deviceLogQueue.Append(m_app.m_readoutStation);
        } else {
            m_app.m_readoutBusy = false;
        }
    }
    QStringList rows;

private:
    COrdovaApp& m_app;
};

// --- Frames of a first and a later poll ---------------------------------------------------

std::string Two(int station)
{
    return (station < 10 ? "%0" : "%") + std::to_string(station);
}
std::string Five(int number)
{
    std::string text = std::to_string(number);
    return std::string(5 - text.size(), '0') + text;
}
std::string Rdd(int station, int first, int last)
{
    return Two(station) + "#RDD" + Five(first) + Five(last);
}
std::string Clear(int station)
{
    return Two(station) + "#MDFFFFFF";
}
std::string Mg(int station)
{
    return Two(station) + "#MG";
}
std::string Register(int station, std::initializer_list<int> registers, int offset = 0)
{
    std::string text = Two(station) + "#MD";
    for (const int reg : registers)
        text += "D" + Five(reg + offset);
    return text;
}

const std::initializer_list<int> kPowerSet = {100, 101, 107, 109, 150, 151, 152, 153,
                                              170, 171, 172, 173, 176, 177, 174, 175};
const std::initializer_list<int> kQZ5PPowerSet = {100, 101, 134, 135, 136, 137, 138, 139,
                                                  170, 171, 172, 173, 174, 175, 122, 123};

struct ModelCase {
    Model model;
    QByteArray units;
    std::vector<std::string> first;
    std::vector<std::string> later;
};

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A QZ5P unit's poll after its set is registered; the first poll of a unit
// also reads its wiring.
std::vector<std::string> QZ5PUnitSteps(int s, int u, bool first)
{
    const int o = u * 100;
    std::vector<std::string> steps;
    if (first)
        steps.push_back(Rdd(s, 10 + u, 10 + u));
    for (const std::string& frame : {Rdd(s, 50, 55), Rdd(s, 102 + o, 113 + o), Rdd(s, 154 + o, 161 + o),
                                     Rdd(s, 176 + o, 187 + o), Rdd(s, 188 + o, 189 + o), Mg(s)})
        steps.push_back(frame);
    return steps;
}

std::vector<std::string> QZ5PPoll(int s, bool first)
{
    return Concat({
        first ? std::vector<std::string>{Rdd(s, 98, 98), Rdd(s, 6, 9)} : std::vector<std::string>{},
        {Clear(s), Register(s, kQZ5PPowerSet)}, QZ5PUnitSteps(s, 0, first),
        {Clear(s), Register(s, kQZ5PPowerSet, 100)}, QZ5PUnitSteps(s, 1, first),
        {Clear(s), Register(s, {190, 191, 192, 193, 1018, 1019, 1020, 1021}, 200)}, QZ5PUnitSteps(s, 2, first),
        {Clear(s), Register(s, {194, 195, 196, 197, 1004, 1005, 1006, 1007}, 300)}, QZ5PUnitSteps(s, 3, first),
    });
}

std::vector<ModelCase> ModelCases()
{
    constexpr int s = 7;
    const std::vector<std::string> energyReads = {Rdd(s, 50, 55), Rdd(s, 102, 113), Rdd(s, 154, 161)};
    return {
        {Model::QZ6C, {}, {Clear(s), Register(s, kPowerSet), Rdd(s, 50, 55), Mg(s)}, {Rdd(s, 50, 55), Mg(s)}},
        {Model::QZ6CPulse, {}, {Clear(s), Register(s, {154, 155, 158, 159, 160, 161, 164}), Mg(s)}, {Mg(s)}},
        {Model::QZ6D, {}, {Clear(s), Register(s, {100, 101, 104, 107}), Rdd(s, 50, 52), Mg(s)}, {Rdd(s, 50, 52), Mg(s)}},
        {Model::QZ9H, {}, {Clear(s), Register(s, kPowerSet), Rdd(s, 50, 55), Mg(s)}, {Rdd(s, 50, 55), Mg(s)}},
        {Model::QZ2E, {},
         Concat({{Clear(s), Register(s, kPowerSet)}, energyReads, {Rdd(s, 176, 187), Rdd(s, 200, 209), Mg(s)}}),
         Concat({energyReads, {Rdd(s, 176, 187), Rdd(s, 200, 209), Mg(s)}})},
        {Model::QZ3T, {},
         Concat({{Clear(s), Register(s, kPowerSet), Rdd(s, 85, 85)}, energyReads, {Rdd(s, 200, 209), Mg(s)}}),
         Concat({{Rdd(s, 85, 85)}, energyReads, {Rdd(s, 200, 209), Mg(s)}})},
        {Model::QZ5P, "BCD", QZ5PPoll(s, true), QZ5PPoll(s, false)},
    };
}

// The values the station record must hold after a poll, from the meter's registers.
void ExpectMeterValues(Line& line, Model model)
{
    constexpr int s = 7;
    const StationRecord r = line.Record(s);
    switch (model) {
    case Model::QZ6C:
    case Model::QZ9H:
    case Model::QZ2E:
    case Model::QZ3T:
        EXPECT_DOUBLE_EQ(r.activeEnergy, line.Dw(s, 100) / 100.0);
        EXPECT_DOUBLE_EQ(r.current[0], line.W(s, 107) / 10.0);
        EXPECT_DOUBLE_EQ(r.voltage[0], line.Dw(s, 170) / 10.0);
        EXPECT_DOUBLE_EQ(r.activePower, line.Dw(s, 176) / 100.0);
        EXPECT_DOUBLE_EQ(r.rate[1], line.W(s, 51) / 1000.0);
        if (model == Model::QZ2E || model == Model::QZ3T) {
            EXPECT_DOUBLE_EQ(r.reactiveEnergy, line.Dw(s, 102) / 100.0);
            EXPECT_DOUBLE_EQ(r.powerFactor, static_cast<std::int16_t>(line.W(s, 111)) / 100.0);
            EXPECT_DOUBLE_EQ(r.current[2], line.W(s, 109) / 10.0);
        }
        break;
    case Model::QZ6CPulse:
        EXPECT_DOUBLE_EQ(r.pulseCount, line.Dw(s, 154));
        EXPECT_DOUBLE_EQ(r.pulseScale, line.Dw(s, 160) / 1000.0);
        EXPECT_DOUBLE_EQ(r.pulseUnit, line.W(s, 164));
        break;
    case Model::QZ6D:
        EXPECT_DOUBLE_EQ(r.activeEnergy, line.Dw(s, 100) / 10.0);
        EXPECT_DOUBLE_EQ(r.voltage[0], line.W(s, 104) / 10.0);
        EXPECT_DOUBLE_EQ(r.rate[0], line.W(s, 50) / 10.0);
        break;
    case Model::QZ5P:
        EXPECT_EQ(r.highestUnit, 3);
        EXPECT_DOUBLE_EQ(line.Record(s, 1).activeEnergy, line.Dw(s, 200) / 100.0);
        EXPECT_DOUBLE_EQ(line.Record(s, 1).current[0], line.Dw(s, 234) / 1000.0);
        EXPECT_DOUBLE_EQ(line.Record(s, 2).analogValue[0], line.Dw(s, 390));
        EXPECT_DOUBLE_EQ(line.Record(s, 3).channelCount[1], line.Dw(s, 496));
        EXPECT_DOUBLE_EQ(line.Record(s, 0).frequency, line.W(s, 112) / 10.0);
        break;
    }
}

class EveryModel : public ::testing::TestWithParam<std::tuple<int, LinkKind>>
{
};

}  // namespace

TEST_P(EveryModel, FirstAndLaterPollSendThePollFramesAndFillTheStationRecord)
{
    const ModelCase c = ModelCases()[static_cast<std::size_t>(std::get<0>(GetParam()))];
    Line line;
    line.AddMeter(7, c.model, c.units);
    line.Connect(std::get<1>(GetParam()));
    TimedView monitor;
    line.Monitor(monitor, 7);
    line.Start();
    ASSERT_TRUE(line.SpinUntil([&] { return monitor.Count(WM_MONITOR_UPDATE) >= 1 && line.Idle(); }));
    EXPECT_EQ(line.Frames(7), c.first);
    ExpectMeterValues(line, c.model);
    EXPECT_EQ(line.Record(7).connState, ConnState::Connected);

    line.sim.clearFrames();
    line.sim.advanceClock(60'000);
    {
        const auto lock = line.app.LockModel();
        line.app.m_monitorUpdateNow = true;
    }
    ASSERT_TRUE(line.SpinUntil([&] { return monitor.Count(WM_MONITOR_UPDATE) >= 2 && line.Idle(); }));
    line.Stop();
    EXPECT_EQ(line.Frames(7), c.later);
    ExpectMeterValues(line, c.model);
}

std::string ModelCaseName(const ::testing::TestParamInfo<std::tuple<int, LinkKind>>& info)
{
    static const char* const kModels[] = {"QZ6C", "QZ6CPulse", "QZ6D", "QZ9H", "QZ2E", "QZ3T", "QZ5P"};
    return std::string(kModels[std::get<0>(info.param)]) + NameOf(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(, EveryModel,
                         ::testing::Combine(::testing::Range(0, 7), ::testing::Values(LinkKind::Pty, LinkKind::Tcp)),
                         ModelCaseName);

namespace {

// When the cycles of a kind fell due, as the engine's reference of the
// cycle says each time one of its polls ends. A cycle falls due when its
// interval has run since the last one and the line is free: the gaps are
// never shorter than the interval, and longer only by the polls of other
// kinds still on the line.
class CycleTimes
{
public:
    void Note(const SystemTime& due)
    {
        if (m_due.empty() || m_due.back().MillisecondsOfDay() != due.MillisecondsOfDay())
            m_due.push_back(due);
    }
    std::size_t Count() const { return m_due.size(); }
    std::vector<long> Gaps() const
    {
        std::vector<long> gaps;
        for (std::size_t i = 1; i < m_due.size(); ++i)
            gaps.push_back(MillisecondsSince(m_due[i - 1], m_due[i]));
        return gaps;
    }

private:
    std::vector<SystemTime> m_due;
};

// A view that notes, with each notice it gets, when the cycle behind it fell due.
class CycleView : public IEngineView
{
public:
    CycleView(COrdovaApp& app, const SystemTime& reference) : m_app(app), m_reference(reference) {}
    void OnEngineMessage(unsigned, quintptr wParam) override
    {
        wParams.push_back(wParam);
        const auto lock = m_app.LockModel();
        cycles.Note(m_reference);
    }

    std::vector<quintptr> wParams;
    CycleTimes cycles;

private:
    COrdovaApp& m_app;
    const SystemTime& m_reference;
};

}  // namespace

TEST(PollingCycles, MonitorGroupMonitorAndLoggingFallDueAtTheirIntervals)
{
    Line line;
    line.AddMeter(1, Model::QZ6C);
    line.AddMeter(2, Model::QZ2E);
    line.AddMeter(3, Model::QZ6D);
    line.Connect(LinkKind::Pty);
    COrdovaApp& app = line.app;
    CycleView monitor(app, app.m_monitorCycleTime);
    CycleView group(app, app.m_groupCycleTime);
    CycleView log(app, app.m_logCycleTime);
    line.registry.Register(ViewRole::Monitor, &monitor, ViewReport{LoadResString(3006), 0, 0});
    line.registry.Register(ViewRole::GroupMonitor, &group, ViewReport{LoadResString(3007), 0, 0});
    line.registry.Register(ViewRole::Log, &log, ViewReport{{}, 3, 0});
    {
        const auto lock = app.LockModel();
        app.m_monitoring = true;
        app.m_monitorStation = 1;
        app.m_monitorInterval = 5;
        app.m_groupMonitoring = true;
        app.m_groupMonitorStations = {2, 3};
        app.m_groupMonitorInterval = 5;
        app.m_logging = true;
        app.m_logViewOpen = true;
        app.m_logInterval = 3;
    }
    auto loggedCycles = [&] {
        CycleTimes times;
        for (const auto& call : line.recorder.Calls())
            if (call.station == 3 && !call.error)
                times.Note(call.cycleDue);
        return times;
    };
    line.Start();
    // Three monitor cycles, four logging cycles.
    const bool ran = line.SpinUntil([&] {
        return monitor.cycles.Count() >= 3 && group.cycles.Count() >= 3 && log.cycles.Count() >= 4
               && loggedCycles().Count() >= 4;
    });
    line.Stop();
    ASSERT_TRUE(ran);
    const CycleTimes logged = loggedCycles();
    for (const auto& call : line.recorder.Calls())
        EXPECT_FALSE(call.error) << call.station;

    // What the other kinds' polls may keep a cycle waiting: the line is
    // never busy that long here, so a cycle that fell due later was skipped.
    constexpr long kMostWaitMs = 2500;
    struct Cycle {
        const char* what;
        const CycleTimes& times;
        long intervalMs;
    };
    const Cycle cycles[] = {
        {"monitor", monitor.cycles, 5000},
        {"group monitor", group.cycles, 5000},
        {"logging", logged, 3000},
        {"logging view", log.cycles, 3000},
    };
    for (const Cycle& c : cycles) {
        for (const long gap : c.times.Gaps()) {
            EXPECT_GE(gap, c.intervalMs) << c.what;
            EXPECT_LT(gap, c.intervalMs + kMostWaitMs) << c.what;
        }
    }
    // The logging view hears only of the station it shows.
    for (const quintptr station : log.wParams)
        EXPECT_EQ(station, 3u);
}

TEST(PollingSettings, ReadsAndWritesReachTheMeterAndTheViews)
{
    Line line;
    line.AddMeter(5, Model::QZ2E);
    line.AddMeter(7, Model::QZ5P, "BCD");
    line.Connect(LinkKind::Tcp);
    TimedView setTerm, setValue;
    line.registry.Register(ViewRole::SetTerm, &setTerm);
    line.registry.Register(ViewRole::SetValue, &setValue);
    {
        const auto lock = line.app.LockModel();
        BeginSettingTransfer(line.app);
        const SettingRequest requests[] = {
            {5, 0, SI::VT_Ratio, 250, false},   {5, 0, SI::VT_Ratio, -1, true},
            {5, 0, SI::Read_model_code, -1, true}, {5, 0, SI::Calendar_YearMonth, -1, true},
            {5, 0, SI::Active_energy, 0, false}, {5, 0, SI::Active_energy, -1, true},
            {7, 0, SI::Read_expansion_config, -1, true}, {7, 3, SI::Expansion_unit_type, -1, true},
        };
        for (const SettingRequest& request : requests)
            ASSERT_TRUE(QueueSettingRequest(line.app, request));
    }
    line.Start();
    ASSERT_TRUE(line.SpinUntil([&] { return line.Idle() && setTerm.Count(WM_SETTERM_RESULT) >= 5; }));
    line.Stop();

    EXPECT_EQ(line.W(5, 66), 250);
    const auto lock = line.app.LockModel();
    EXPECT_DOUBLE_EQ(line.app.m_readValue[SI::VT_Ratio], 2.5);
    EXPECT_DOUBLE_EQ(line.app.m_readValue[SI::Active_energy], 0);
    EXPECT_EQ(line.app.m_projectStationType, ST::QZ2E);
    EXPECT_EQ(line.app.m_modelReadDone, ReadDoneState::Done);
    EXPECT_EQ(line.app.m_expansionReadDone, ReadDoneState::Done);
    EXPECT_EQ(line.app.m_stationTable.Record(7, 0).highestUnit, 3);
    EXPECT_DOUBLE_EQ(line.app.m_readValue[SI::Expansion_unit_type], 'D');
    const int yearMonth = line.W(5, 74);
    EXPECT_EQ(line.app.m_calendarText[1], QStringLiteral("%1").arg(yearMonth & 0xFF, 2, 16, QLatin1Char('0')));
    EXPECT_EQ(line.app.m_calendarText[0], QStringLiteral("%1").arg(yearMonth >> 8, 2, 16, QLatin1Char('0')));
    // Every answered read but the model code's reaches both views, writes none.
    const std::vector<unsigned> items = {SI::VT_Ratio, SI::Calendar_YearMonth, SI::Active_energy,
                                         SI::Read_expansion_config, SI::Expansion_unit_type};
    ASSERT_EQ(setValue.messages.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(setValue.messages[i].wParam, items[i]);
        EXPECT_EQ(setTerm.messages[i].wParam, items[i]);
    }
    EXPECT_EQ(setTerm.values, (QStringList{"0/3=2.50", "3/36=68"}));
}

TEST(PollingReadOut, AQZ2EHandsOverAllItsRecords)
{
    Line line;
    line.AddMeter(5, Model::QZ2E, {}, 2160);
    line.Connect(LinkKind::Pty);
    ReadOutView view(line.app);
    line.registry.Register(ViewRole::Log2E, &view);
    {
        const auto lock = line.app.LockModel();
        line.app.m_readoutStation = 5;
        line.app.m_readoutNextRecord = 1;
        line.app.m_readoutLastRecord = 2160;
        line.app.m_readoutBusy = true;
        line.app.m_deviceLogQueue.Append(5);
    }
    // Faster ticks than the program's, so that 2160 blocks fit a test.
    line.Start(CPollingThread::Periods{3ms, 1000ms});
    ASSERT_TRUE(line.SpinUntil(
        [&] {
            const auto lock = line.app.LockModel();
            return !line.app.m_readoutBusy;
        },
        300s))
        << view.rows.size() << " records handed over, " << line.Frames(5).size() << " frames sent";
    line.Stop();
    EXPECT_EQ(view.rows.size(), 2160);
    // One block after the other; a resend on a busy machine repeats a block
    // and skips none.
    std::vector<std::string> frames = line.Frames(5);
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    ASSERT_EQ(frames.size(), 2160u);
    for (std::size_t record = 1; record <= frames.size(); ++record) {
        const int first = 19980 + 20 * static_cast<int>(record);
        ASSERT_EQ(frames[record - 1], Rdd(5, first, first + 19)) << record;
    }
    EXPECT_EQ(frames.back(), "%05#RDD6318063199");
}

// --- One line for every job -------------------------------------------------------------------


// Starting, stopping and switching the monitor while logging runs takes no
// poll from logging: every unit of every station, the expansion units of
// the QZ5P too, has its record in every logging cycle.
TEST(SharedLine, TheMonitorComingAndGoingTakesNoRecordFromLogging)
{
    Line line;
    AddDemoPlant(line);
    line.Connect(LinkKind::Tcp);
    TimedView logView, monitor;
    line.registry.Register(ViewRole::Monitor, &monitor, ViewReport{LoadResString(3006), 0, 0});
    StartLogging(line, logView, 1);
    line.Start();
    const auto cycles = [&] { return RecordsByUnit(line)[QStringLiteral("1/0")]; };
    ASSERT_TRUE(line.SpinUntil([&] { return cycles() >= 2; }));
    // Start, stop and switch at moments that fall on every kind of step;
    // the first Start lands while the QZ5P's input states are on their way.
    const int monitored[] = {7, 1, 7, 5, 7, 6, 7, 2, 7, 3};
    for (int round = 0; round < 10; ++round) {
        if (round == 0) {
            ASSERT_TRUE(line.SpinUntil([&] {
                const auto lock = line.app.LockModel();
                const bool inputStatesAsked = line.app.m_awaitingAnswer && line.app.m_requestText.rfind("%07", 0) == 0
                                              && line.app.m_stationTable.Record(7, 0).pollState == PollState::ReadInputStates;
                if (inputStatesAsked)
                    StartMonitor(line, monitored[round], round % 5);
                return inputStatesAsked;
            }));
        } else {
            StartMonitor(line, monitored[round], round % 5);
        }
        const auto started = std::chrono::steady_clock::now();
        line.SpinUntil([&] { return std::chrono::steady_clock::now() - started > std::chrono::milliseconds(150 + 97 * round); });
        {
            const auto lock = line.app.LockModel();
            if (round % 2 == 0)
                line.app.m_monitorStation = monitored[(round + 3) % 10];  // switched
            else
                line.app.m_monitoring = false;  // stopped
        }
        line.SpinUntil([&] { return std::chrono::steady_clock::now() - started > std::chrono::milliseconds(400 + 97 * round); });
    }
    const int before = cycles();
    ASSERT_TRUE(line.SpinUntil([&] { return cycles() >= before + 3; }));
    EXPECT_EQ(line.Record(7).highestUnit, 4);
    StopPolling(line);

    int failed = 0;
    const std::map<QString, int> counts = RecordsByUnit(line, &failed);
    EXPECT_EQ(failed, 0);
    const int stationOne = counts.at(QStringLiteral("1/0"));
    // The units logged last in a cycle may miss the stop of the cycle.
    for (const char* unit : {"2/0", "3/0", "5/0", "6/0", "7/0", "7/1", "7/2", "7/3", "7/4"}) {
        const int records = counts.count(QString::fromLatin1(unit)) ? counts.at(QString::fromLatin1(unit)) : 0;
        EXPECT_GE(records, stationOne - 1) << unit;
        EXPECT_LE(records, stationOne) << unit;
    }
}

// Setting requests go ahead of the polls: a "Set all" and a "Read all"
// while logging keeps the line busy go out while logging runs, none lost.
TEST(SharedLine, SettingRequestsGoOutWhileLoggingKeepsTheLineBusy)
{
    Line line;
    AddDemoPlant(line);
    line.Connect(LinkKind::Tcp);
    TimedView logView, setTerm;
    line.registry.Register(ViewRole::SetTerm, &setTerm);
    StartLogging(line, logView, 1);
    line.Start();
    ASSERT_TRUE(line.SpinUntil([&] { return RecordsByUnit(line)[QStringLiteral("7/4")] >= 1; }));

    // Fifteen items of station 1, written back with the values they hold.
    const int items[] = {SI::CT_Type,  SI::Current_of_CT, SI::Voltage_range, SI::VT_Ratio,   SI::Cutoff_current,
                         SI::Rate_JPY, SI::Rate_DOLLAR,   SI::Rate_EURO,     SI::Rate_CNY,   SI::Rate_CHG,
                         SI::Rate_CO2, SI::Current_for_time_measurement,    SI::Auto_off,   SI::Unit,
                         SI::Max_counting_speed};
    const int registers[] = {60, 63, 70, 66, 68, 50, 51, 52, 53, 54, 55, 67, 163, 164, 162};
    std::vector<std::string> expected;
    {
        const auto lock = line.app.LockModel();
        BeginSettingTransfer(line.app);
        for (bool read : {false, true}) {
            for (std::size_t i = 0; i < std::size(items); ++i) {
                const SettingRequest request{1, 0, items[i], read ? -1 : line.W(1, registers[i]), read};
                ASSERT_TRUE(QueueSettingRequest(line.app, request));
                expected.push_back(BuildSettingRequest(line.app, request)->text);
            }
        }
    }
    const auto sent = [&] {
        std::vector<std::string> frames = line.Frames(1);
        return std::count_if(expected.begin(), expected.end(), [&](const std::string& text) {
            return std::find(frames.begin(), frames.end(), text) != frames.end();
        });
    };
    const auto settingsDone = [&] {
        const auto lock = line.app.LockModel();
        return line.app.m_settingQueue.IsEmpty();
    };
    ASSERT_TRUE(line.SpinUntil([&] { return settingsDone(); }));
    const auto logged = RecordsByUnit(line);
    StopPolling(line);
    EXPECT_EQ(sent(), static_cast<long>(expected.size()));
    EXPECT_EQ(setTerm.Count(WM_SETTERM_RESULT), 15);
    // Logging went on meanwhile, the polls held only while a request waited.
    EXPECT_GE(RecordsByUnit(line)[QStringLiteral("1/0")], logged.at(QStringLiteral("1/0")));
    int failed = 0;
    RecordsByUnit(line, &failed);
    EXPECT_EQ(failed, 0);
}

namespace {

// The connection-status window: what its cells showed each time it heard
// that a state changed, station by station.
class ConnStatusView : public IEngineView
{
public:
    explicit ConnStatusView(COrdovaApp& app) : m_app(app) {}
    void OnEngineMessage(unsigned, quintptr) override
    {
        std::map<int, int> cells;
        const auto lock = m_app.LockModel();
        for (int station = 1; station <= StationTable::kLastStation; ++station)
            if (m_app.m_stationTable.Record(station, 0).registered)
                cells[station] = m_app.m_stationTable.Record(station, 0).connState;
        shown.push_back(cells);
    }
    std::vector<std::map<int, int>> shown;

private:
    COrdovaApp& m_app;
};

const char* const kDemoUnits[] = {"1/0", "2/0", "3/0", "5/0", "6/0", "7/0", "7/1", "7/2", "7/3", "7/4"};

}  // namespace

// The meters' converter goes away for 20 s: the stations are known as failed
// within the first cycle, the outage costs no time-out per station, and
// every unit is recorded again within two cycles of the return, its cell
// green from its first answer.
TEST(SharedLine, ALineThatComesBackIsUsedAtOnce)
{
    Line line;
    AddDemoPlant(line);
    line.Connect(LinkKind::Tcp);
    const quint16 port = static_cast<quint16>(line.app.m_channels[0]->Settings().remotePort);
    TimedView logView;
    ConnStatusView cells(line.app);
    line.registry.Register(ViewRole::ConnStatus, &cells);
    StartLogging(line, logView, 1);
    line.Start();
    ASSERT_TRUE(line.SpinUntil([&] { return RecordsByUnit(line)[QStringLiteral("7/4")] >= 2; }));

    line.sim.closeEndpoints();
    const std::size_t wentAway = line.recorder.Calls().size();
    const auto down = std::chrono::steady_clock::now();
    line.SpinUntil([&] { return std::chrono::steady_clock::now() - down > 20s; }, 25s);
    const std::size_t shownAway = cells.shown.size();
    ASSERT_EQ(line.sim.listenTcp(port), port);
    const std::size_t cameBack = line.recorder.Calls().size();
    const auto recordedAgain = [&] {
        std::set<std::string> units;
        const auto calls = line.recorder.Calls();
        for (std::size_t i = cameBack; i < calls.size(); ++i)
            if (!calls[i].error)
                units.insert(std::to_string(calls[i].station) + "/" + std::to_string(calls[i].unit));
        return units.size() == std::size(kDemoUnits);
    };
    ASSERT_TRUE(line.SpinUntil(recordedAgain));
    StopPolling(line);

    const auto calls = line.recorder.Calls();
    // In the outage: every unit failed in the first cycle, and the cycles
    // went on at their pace, no time-out per station.
    std::map<std::string, int> failedAway;
    for (std::size_t i = wentAway; i < cameBack; ++i)
        failedAway[std::to_string(calls[i].station) + "/" + std::to_string(calls[i].unit)] += calls[i].error ? 1 : 0;
    for (const char* unit : kDemoUnits)
        EXPECT_GE(failedAway[unit], 5) << unit;
    ASSERT_GT(shownAway, 0u);
    for (const auto& [station, state] : cells.shown[shownAway - 1])
        EXPECT_EQ(state, ConnState::Failed) << station;
    // Back: every unit recorded before station 1's third record since.
    int stationOneRecords = 0;
    std::set<std::string> back;
    for (std::size_t i = cameBack; i < calls.size(); ++i) {
        if (calls[i].station == 1 && ++stationOneRecords == 3)
            break;
        if (!calls[i].error)
            back.insert(std::to_string(calls[i].station) + "/" + std::to_string(calls[i].unit));
    }
    EXPECT_EQ(back.size(), std::size(kDemoUnits));
    for (const auto& [station, state] : cells.shown.back())
        EXPECT_EQ(state, ConnState::Connected) << station;
}

// The serial line closes under the program and a new device takes its place
// a moment later, as when a USB converter is pulled out and plugged in
// again: meanwhile the line is named with its port and why, and without any
// reopening by a view every station is recorded again within two cycles of
// the line's return.
TEST(SerialLine, ALineThatClosesAndComesBackIsOpenedAgainAndNamedMeanwhile)
{
    Line line;
    line.app.m_timeoutSec = 1;
    line.AddMeter(1, Model::QZ6C);
    line.AddMeter(2, Model::QZ6D);
    line.AddMeter(5, Model::QZ2E);
    line.Connect(LinkKind::Pty);
    TimedView logView, monitor;
    StartLoggingAndMonitor(line, logView, monitor, 5);
    line.Start();
    const auto recordedOk = [&](std::size_t since) {
        std::set<int> stations;
        const auto calls = line.recorder.Calls();
        for (std::size_t i = since; i < calls.size(); ++i)
            if (!calls[i].error)
                stations.insert(calls[i].station);
        return stations.size() == 3;
    };
    ASSERT_TRUE(line.SpinUntil([&] { return recordedOk(0); }));

    line.sim.dropLinks();
    QString named;
    ASSERT_TRUE(line.SpinUntil([&] {
        const std::vector<FailedLink> failed = FindFailedLinks(line.app);
        named = failed.empty() ? QString() : failed.front().link;
        return !failed.empty() && failed.front().stations == std::vector<int>{1, 2, 5};
    }, 10s));
    EXPECT_TRUE(named.contains(line.ptyLink)) << named.toStdString();
    ASSERT_TRUE(line.SpinUntil([&] { return QFileInfo::exists(line.ptyLink); }, 10s));
    const std::size_t cameBack = line.recorder.Calls().size();
    ASSERT_TRUE(line.SpinUntil([&] { return recordedOk(cameBack); }));
    ASSERT_TRUE(line.SpinUntil([&] { return line.Record(5).connState == ConnState::Connected; }));
    EXPECT_TRUE(FindFailedLinks(line.app).empty());
    StopPolling(line);

    const auto calls = line.recorder.Calls();
    // Back: every station has its good record before station 1's third
    // record since the return.
    int stationOneRecords = 0;
    std::set<int> back;
    for (std::size_t i = cameBack; i < calls.size(); ++i) {
        if (calls[i].station == 1 && ++stationOneRecords == 3)
            break;
        if (!calls[i].error)
            back.insert(calls[i].station);
    }
    EXPECT_EQ(back.size(), 3u);
}

// Logging or the monitor stopped while a device-log read-out runs beside it:
// the stop leaves the line open for the read-out, which reads every record
// once and to the end.
TEST(SerialLine, AStopDuringADeviceLogReadOutLeavesItTheLine)
{
    struct Case {
        const char* what;
        bool COrdovaApp::*stopped;
    };
    const Case cases[] = {
        {"logging stopped", &COrdovaApp::m_logging},
        {"the monitor stopped", &COrdovaApp::m_monitoring},
    };
    constexpr int kRecords = 24;
    for (const Case& c : cases) {
        Line line;
        line.AddMeter(1, Model::QZ6C);
        line.AddMeter(5, Model::QZ2E, {}, kRecords);
        line.Connect(LinkKind::Pty);
        TimedView logView, monitor;
        ReadOutView readOut(line.app);
        line.registry.Register(ViewRole::Log2E, &readOut);
        StartLoggingAndMonitor(line, logView, monitor, 1);
        {
            const auto lock = line.app.LockModel();
            line.app.m_readoutStation = 5;
            line.app.m_readoutNextRecord = 1;
            line.app.m_readoutLastRecord = kRecords;
            line.app.m_readoutBusy = true;
            line.app.m_deviceLogQueue.Append(5);
        }
        line.Start();
        ASSERT_TRUE(line.SpinUntil([&] { return readOut.rows.size() >= 3; })) << c.what;
        {
            const auto lock = line.app.LockModel();
            line.app.*c.stopped = false;
        }
        // What the view calls as it stops.
        StopCommunication(line.app);
        EXPECT_TRUE(line.app.m_channels[0]->IsOpen()) << c.what;
        ASSERT_TRUE(line.SpinUntil([&] {
            const auto lock = line.app.LockModel();
            return !line.app.m_readoutBusy;
        })) << c.what;
        StopPolling(line);
        EXPECT_EQ(readOut.rows.size(), kRecords) << c.what;
        // The read-out's blocks (from register 20000 on) among logging's polls
        // of the same meter; a resend repeats a block and skips none.
        std::vector<std::string> blocks;
        const std::string readPrefix = "%05#RDD";
        for (const std::string& frame : line.Frames(5)) {
            const bool block = frame.rfind(readPrefix, 0) == 0 && std::stoi(frame.substr(readPrefix.size(), 5)) >= 20000;
            if (block && (blocks.empty() || blocks.back() != frame))
                blocks.push_back(frame);
        }
        ASSERT_EQ(blocks.size(), static_cast<std::size_t>(kRecords)) << c.what;
        for (int record = 1; record <= kRecords; ++record) {
            const int first = 19980 + 20 * record;
            EXPECT_EQ(blocks[static_cast<std::size_t>(record - 1)], Rdd(5, first, first + 19)) << c.what;
        }
        // With every job ended, the next stop closes the line.
        StopCommunication(line.app);
        EXPECT_FALSE(line.app.m_channels[0]->IsOpen()) << c.what;
    }
}

// Two meters of a line of five that never answer (absent at an unattended
// start) or that fall silent together: the line is not taken for dead, and
// every meter that answers has good records only, from its first one on.
TEST(SharedLine, TwoSilentMetersCostTheOthersNoRecord)
{
    struct Case {
        const char* what;
        bool absentAtStart;
    };
    const Case cases[] = {
        {"two meters absent at an unattended start", true},
        {"two meters silenced together", false},
    };
    const std::set<int> silent = {1, 2};
    for (const Case& c : cases) {
        Line line;
        line.app.m_timeoutSec = 1;
        line.app.m_retryMax = 0;
        for (const int station : silent) {
            if (c.absentAtStart) {
                StationRecord& record = line.app.m_stationTable.Record(station, 0);
                record.registered = true;
                record.type = StationType::QZ6C;
            } else {
                line.AddMeter(station, Model::QZ6C);
            }
        }
        line.AddMeter(3, Model::QZ6C);
        line.AddMeter(4, Model::QZ6D);
        line.AddMeter(6, Model::QZ3T);
        line.Connect(LinkKind::Tcp);
        TimedView logView;
        StartLogging(line, logView, 1);
        line.Start();
        const auto recordsOf = [&](const char* unit) {
            const std::map<QString, int> counts = RecordsByUnit(line);
            const auto found = counts.find(QLatin1String(unit));
            return found == counts.end() ? 0 : found->second;
        };
        if (!c.absentAtStart) {
            ASSERT_TRUE(line.SpinUntil([&] { return recordsOf("6/0") >= 1; })) << c.what;
            Fault silence(FaultKind::Silence);
            silence.count = metersim::kForever;
            for (const int station : silent)
                line.sim.addFault(station, silence);
        }
        const int before = recordsOf("6/0");
        ASSERT_TRUE(line.SpinUntil([&] { return recordsOf("6/0") >= before + 2; })) << c.what;
        StopPolling(line);
        for (const auto& call : line.recorder.Calls()) {
            if (!silent.contains(call.station)) {
                EXPECT_FALSE(call.error) << c.what << ", station " << call.station;
            } else if (c.absentAtStart) {
                EXPECT_TRUE(call.error) << c.what << ", station " << call.station;
            }
        }
    }
}

// A meter that stays silent costs one time-out a cycle, however many views
// want it: the monitor showing it adds no tries of its own to logging's.
TEST(SharedLine, ASilentMeterInTheMonitorCostsOneTimeOutACycle)
{
    Line line;
    line.app.m_timeoutSec = 1;
    line.AddMeter(1, Model::QZ6C);
    line.AddMeter(2, Model::QZ2E);
    line.AddMeter(3, Model::QZ6D);
    line.Connect(LinkKind::Tcp);
    TimedView logView, monitor;
    StartLoggingAndMonitor(line, logView, monitor, 2);
    line.Start();
    ASSERT_TRUE(line.SpinUntil([&] { return RecordsByUnit(line)[QStringLiteral("3/0")] >= 1; }));
    Fault silence(FaultKind::Silence);
    silence.count = metersim::kForever;
    line.sim.addFault(2, silence);
    const int sentBefore = static_cast<int>(line.Frames(2).size());
    const int failedBefore = RecordsByUnit(line)[QStringLiteral("2/0")];
    ASSERT_TRUE(line.SpinUntil([&] { return RecordsByUnit(line)[QStringLiteral("2/0")] >= failedBefore + 8; }));
    StopPolling(line);
    const int cycles = RecordsByUnit(line)[QStringLiteral("2/0")] - failedBefore;
    const int sent = static_cast<int>(line.Frames(2).size()) - sentBefore;
    // One frame a cycle, and one for the poll that met the silence (its
    // resend included).
    EXPECT_LE(sent, cycles + 2);
    EXPECT_GE(monitor.Count(WM_MONITOR_UPDATE), 1);
    // The others went on.
    EXPECT_GE(RecordsByUnit(line)[QStringLiteral("3/0")], cycles - 1);
}

// --- Faults -----------------------------------------------------------------------------------

namespace {

// The fault scenarios wait for time-outs: TIMEOUT is short, but long enough
// that the request after a fault is answered in time on a busy machine.
constexpr int kFaultTimeoutSec = 3;
// A late answer comes after the resend went out, past the longest wait.
constexpr int kLateAnswerMs = (kFaultTimeoutSec + 2) * 1000;

struct FaultCase {
    const char* name;
    LinkKind link;
    FaultKind kind;
    int count = 1;
    int value = -1;
    // After the faulted poll:
    int connState;
    bool errorFlag;
    int pollState;      // -1: not checked
    int sends;          // "#MG" frames the meter received for the poll
    int notified;       // WM_MONITOR_UPDATE for the poll
};

const FaultCase kFaultCases[] = {
    {"Silence", LinkKind::Pty, FaultKind::Silence, 1, -1, ConnState::Connected, false, -1, 2, 1},
    {"SilenceTwice", LinkKind::Pty, FaultKind::Silence, 2, -1, ConnState::Failed, true, -1, 2, 1},
    {"SilenceTwiceTcp", LinkKind::Tcp, FaultKind::Silence, 2, -1, ConnState::Failed, true, -1, 2, 1},
    {"LateAnswer", LinkKind::Pty, FaultKind::LateAnswer, 1, -1, ConnState::Connected, false, -1, 2, 1},
    {"LateDuplicate", LinkKind::Pty, FaultKind::LateDuplicate, 1, -1, ConnState::Connected, false, -1, 1, 1},
    {"WrongStation", LinkKind::Pty, FaultKind::WrongStation, 1, -1, ConnState::Connected, false, -1, 2, 1},
    {"WrongStationTcp", LinkKind::Tcp, FaultKind::WrongStation, 1, -1, ConnState::Connected, false, -1, 2, 1},
    {"WrongEcho", LinkKind::Pty, FaultKind::WrongEcho, 1, -1, ConnState::Connected, false, -1, 2, 1},
    // The "%" garbled on the line no longer fits the block check: sent again.
    {"NoPercent", LinkKind::Pty, FaultKind::NoPercent, 1, -1, ConnState::Connected, false, -1, 2, 1},
    {"ErrorAnswer", LinkKind::Pty, FaultKind::ErrorAnswer, 1, 10, ConnState::Connected, true,
     PollState::ReadMonitorSet, 1, 0},
    {"ErrorAnswer62", LinkKind::Pty, FaultKind::ErrorAnswer, 1, 62, ConnState::Connected, false,
     PollState::ReadHighestUnit, 1, 0},
    {"WrongN", LinkKind::Pty, FaultKind::WrongN, 1, -1, ConnState::Connected, false, PollState::ReadSyst, 2, 1},
    {"CutBeforeCr", LinkKind::Pty, FaultKind::CutBeforeCr, 1, -1, ConnState::Connected, false, -1, 2, 1},
    // Bytes before the "%" are noise: dropped, and the answer behind them taken.
    {"GarbageBeforePercent", LinkKind::Pty, FaultKind::GarbageBeforePercent, 1, -1, ConnState::Connected, false, -1,
     1, 1},
    {"SplitAnswer", LinkKind::Pty, FaultKind::SplitAnswer, 1, -1, ConnState::Connected, false, -1, 1, 1},
    {"SplitAnswerTcp", LinkKind::Tcp, FaultKind::SplitAnswer, 1, -1, ConnState::Connected, false, -1, 1, 1},
    // A wrong block check is a garbled answer: not taken, the request is sent again.
    {"BadBlockCheck", LinkKind::Pty, FaultKind::BadBlockCheck, 1, -1, ConnState::Connected, false, -1, 2, 1},
    {"ForgetMonitorSet", LinkKind::Pty, FaultKind::ForgetMonitorSet, 1, -1, ConnState::Connected, false,
     PollState::ReadSyst, 2, 1},
    {"CloseLink", LinkKind::Pty, FaultKind::CloseLink, 1, -1, ConnState::Failed, true, -1, 1, 1},
    {"CloseLinkTcp", LinkKind::Tcp, FaultKind::CloseLink, 1, -1, ConnState::Failed, true, -1, 1, 1},
};

class Faults : public ::testing::TestWithParam<FaultCase>
{
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

}  // namespace

TEST_P(Faults, EndInTheirHandlingAndTheNextCycleRecovers)
{
    const FaultCase& c = GetParam();
    Line line;
    line.app.m_timeoutSec = kFaultTimeoutSec;
    line.AddMeter(1, Model::QZ6C);
    line.AddMeter(2, Model::QZ2E);
    line.Connect(c.link);
    TimedView monitor, group;
    line.registry.Register(ViewRole::Monitor, &monitor, ViewReport{LoadResString(3006), 0, 0});
    line.registry.Register(ViewRole::GroupMonitor, &group, ViewReport{LoadResString(3007), 0, 0});
    {
        const auto lock = line.app.LockModel();
        line.app.m_monitoring = true;
        line.app.m_monitorStation = 1;
        line.app.m_monitorInterval = kAskedForOnly;
        // Another station on the same line, which must never stall.
        line.app.m_groupMonitoring = true;
        line.app.m_groupMonitorStations[0] = 2;
        line.app.m_groupMonitorInterval = 5;
    }
    line.Start();
    ASSERT_TRUE(line.SpinUntil([&] { return monitor.Count(WM_MONITOR_UPDATE) == 1 && line.Idle(); }));

    Fault fault(c.kind);
    fault.count = c.count;
    fault.value = c.value;
    fault.command = "MG";
    if (c.kind == FaultKind::LateAnswer)
        fault.delayMs = kLateAnswerMs;
    line.sim.addFault(1, fault);
    const int sendsBefore = line.FrameCount(1, "#MG");
    {
        const auto lock = line.app.LockModel();
        line.app.m_monitorUpdateNow = true;
    }
    ASSERT_TRUE(line.SpinUntil([&] { return line.FrameCount(1, "#MG") > sendsBefore && line.Idle(); }));
    line.Settle();
    const StationRecord after = line.Record(1);
    EXPECT_EQ(after.connState, c.connState);
    EXPECT_EQ(after.errorFlag, c.errorFlag);
    if (c.pollState >= 0) {
        EXPECT_EQ(after.pollState, c.pollState);
    }
    EXPECT_EQ(line.FrameCount(1, "#MG") - sendsBefore, c.sends);
    EXPECT_EQ(monitor.Count(WM_MONITOR_UPDATE), 1 + c.notified);

    // The fault cleared, the next cycle polls the station again; a link
    // that died is opened again by the polls that need it, a serial line as
    // a TCP link.
    line.sim.clearFaults(1);
    if (c.kind == FaultKind::CloseLink && c.link == LinkKind::Pty) {
        // The simulator's terminal comes back under its name a while later.
        ASSERT_TRUE(line.SpinUntil([&] { return QFileInfo::exists(line.ptyLink); }));
    }
    const int notifiedBefore = monitor.Count(WM_MONITOR_UPDATE);
    const int groupBefore = group.Count(WM_GMONITOR_UPDATE);
    {
        const auto lock = line.app.LockModel();
        line.app.m_monitorUpdateNow = true;
    }
    // The monitor also hears of the tries that fail while the link is
    // away; the poll that finds the station back is the one waited for.
    ASSERT_TRUE(line.SpinUntil([&] {
        return monitor.Count(WM_MONITOR_UPDATE) > notifiedBefore && line.Idle()
               && line.Record(1).connState == ConnState::Connected;
    }));
    EXPECT_FALSE(line.Record(1).errorFlag);
    EXPECT_TRUE(line.SpinUntil([&] {
        return group.Count(WM_GMONITOR_UPDATE) > groupBefore && line.Record(2).connState == ConnState::Connected;
    }));
    line.Stop();
}

INSTANTIATE_TEST_SUITE_P(, Faults, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An answer that came but cannot be taken is sent again at once: the
// time-out is far longer than the test waits.
TEST(PollingFaults, AnAnswerThatDoesNotFitIsSentAgainWithoutWaitingForTheTimeOut)
{
    struct Case {
        const char* what;
        FaultKind kind;
    };
    const Case cases[] = {
        {"a wrong block check", FaultKind::BadBlockCheck},
        {"another command's echo", FaultKind::WrongEcho},
        {"a length N that is not the answer's", FaultKind::WrongN},
    };
    for (const Case& c : cases) {
        Line line;
        line.app.m_timeoutSec = 99;
        line.AddMeter(7, Model::QZ6C);
        line.Connect(LinkKind::Pty);
        TimedView monitor;
        line.Monitor(monitor, 7);
        line.Start();
        ASSERT_TRUE(line.SpinUntil([&] { return monitor.Count(WM_MONITOR_UPDATE) == 1 && line.Idle(); }));
        Fault fault(c.kind);
        fault.command = "MG";
        line.sim.addFault(7, fault);
        const int sendsBefore = line.FrameCount(7, "#MG");
        {
            const auto lock = line.app.LockModel();
            line.app.m_monitorUpdateNow = true;
        }
        EXPECT_TRUE(line.SpinUntil([&] { return monitor.Count(WM_MONITOR_UPDATE) == 2 && line.Idle(); }, 30s))
            << c.what;
        line.Stop();
        EXPECT_EQ(line.FrameCount(7, "#MG") - sendsBefore, 2) << c.what;
        EXPECT_EQ(line.Record(7).connState, ConnState::Connected) << c.what;
        ExpectMeterValues(line, Model::QZ6C);
    }
}
