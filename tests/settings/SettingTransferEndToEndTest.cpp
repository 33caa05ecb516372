#include "SettingsRig.h"

#include "comm/CommLinks.h"
#include "model/CodeSpaces.h"
#include "model/SettingItem.h"
#include "settings/ItemRequests.h"
#include "settings/ModelItems.h"
#include "settings/SetTermFormState.h"
#include "settings/SetTermIds.h"
#include "settings/SettingLinks.h"
#include "settings/TransferPlan.h"
#include "tools/metersim/Fault.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <set>
#include <thread>
#include <utility>


// Transfers of the terminal settings view against the polling engine and the
// meter simulator, on a serial line and on Ethernet with station groups.

namespace {

using metersim::Model;
using SI = SettingItem::Code;
using Outcome = CSettingTransfer::Outcome;
using namespace std::chrono_literals;

SetTermFormState SettingForm(int applyMode, int model, const QString& selector)
{
    SetTermFormState form;
    form.settingMode = true;
    form.applyMode = applyMode;
    form.formModel = model;
    form.selectorText = selector;
    form.shownStation = selector.toInt();
    form.unitItem = DefaultUnitItems();
    return form;
}

// What a view does as it starts logging every second, or the monitor on
// the station, and as it stops.
void StartJob(SettingsRig& rig, bool COrdovaApp::*running, int monitorStation = 0)
{
    OpenSharedLink(rig.app, {});
    const auto lock = rig.app.LockModel();
    rig.app.m_logInterval = 1;
    rig.app.m_monitorStation = monitorStation;
    rig.app.m_monitorInterval = 5;
    rig.app.*running = true;
}
void StopJob(SettingsRig& rig, bool COrdovaApp::*running)
{
    {
        const auto lock = rig.app.LockModel();
        rig.app.*running = false;
    }
    StopCommunication(rig.app);
}

class SettingTransferEndToEnd : public ::testing::Test
{
protected:
    SettingTransferEndToEnd() { rig.registry.Register(ViewRole::SetTerm, &view); }
    ~SettingTransferEndToEnd() override { rig.registry.Unregister(ViewRole::SetTerm, &view); }

    Outcome Transfer(const SetTermFormState& form, std::vector<TransferStep> steps)
    {
        CheckSettingLinks(rig.app, form, {});
        return rig.Run(transfer, std::move(steps));
    }

    SettingsRig rig;
    ValueSink view;
    CSettingTransfer transfer{rig.app};
};

}  // namespace

TEST_F(SettingTransferEndToEnd, OneStationOnASerialLineIsWrittenAndReadBack)
{
    rig.AddMeter(4, Model::QZ3T);
    rig.UsePty();
    rig.Start();
    SetTermFormState form = SettingForm(ApplyMode::OneStation, StationType::QZ3T, QStringLiteral("04"));
    form.texts = {{1641, "12.3"}};
    form.usableGroups = {3};
    ASSERT_EQ(Transfer(form, PlanItemTransfer(rig.app, form, 3)), Outcome::Done);
    // 1230 is 04CE: the text scaled by the item's two decimals.
    EXPECT_EQ(rig.Frames(4), (std::vector<std::string>{"%04#WDD0006600066CE04", "%04#RDD0006600066"}));
    EXPECT_EQ(rig.W(4, 66), 1230);
    EXPECT_EQ(view.values.At(0, SI::VT_Ratio), "12.30");
    EXPECT_EQ(view.announced, std::vector<int>{SI::VT_Ratio});
}

TEST_F(SettingTransferEndToEnd, AllStationsOnASerialLineWriteEachStationAndEveryUnitOfAQZ5P)
{
    rig.AddMeter(1, Model::QZ6C);
    rig.AddMeter(7, Model::QZ5P, "BCDE");
    rig.AddMeter(9, Model::QZ2E);
    rig.app.m_stationTable.Record(9, 0).registered = false;
    rig.UsePty();
    rig.Start();
    SetTermFormState form = SettingForm(ApplyMode::AllStations, StationType::QZ6C, {});
    form.texts = {{1639, "250"}};
    form.usableGroups = {1};
    ASSERT_EQ(Transfer(form, PlanItemTransfer(rig.app, form, 1)), Outcome::Done);
    EXPECT_EQ(rig.Frames(1), std::vector<std::string>{"%01#WDD0006300063FA00"});
    const std::vector<std::string> qz5p = rig.Frames(7);
    ASSERT_EQ(qz5p.size(), 8u) << "one write for each unit, none read back";
    for (int unit = 0; unit < 8; ++unit)
        EXPECT_EQ(qz5p[static_cast<std::size_t>(unit)], "%07#WDD" + std::string("000") + std::to_string(40 + unit)
                                                             + "000" + std::to_string(40 + unit) + "FA00");
    EXPECT_TRUE(rig.Frames(9).empty()) << "an unregistered station is no target";
    EXPECT_EQ(rig.W(1, 63), 250);
    EXPECT_EQ(rig.W(7, 42), 250);
    EXPECT_TRUE(view.announced.empty());
}

TEST_F(SettingTransferEndToEnd, AGroupOnEthernetReachesItsMembersThroughItsOwnLink)
{
    rig.AddMeter(2, Model::QZ9H, {}, 0);
    rig.AddMeter(3, Model::QZ2E, {}, 0);
    rig.AddMeter(5, Model::QZ3T, {}, 1);
    rig.AddMeter(8, Model::QZ6C);  // no group: no link reaches it
    rig.UseGroupConverters(2);
    rig.Start();
    SetTermFormState form = SettingForm(ApplyMode::Group, StationType::QZ9H, QStringLiteral("G1"));
    form.texts = {{1652, "15"}};
    form.usableGroups = {14};
    ASSERT_EQ(Transfer(form, PlanItemTransfer(rig.app, form, 14)), Outcome::Done);
    EXPECT_EQ(rig.Frames(2), std::vector<std::string>{"%02#WDD00163001630F00"});
    EXPECT_EQ(rig.Frames(3), std::vector<std::string>{"%03#WDD00163001630F00"});
    EXPECT_TRUE(rig.Frames(5).empty());
    EXPECT_EQ(rig.LinksOf(2), rig.LinksOf(3)) << "both through the first group's converter";
    EXPECT_EQ(rig.W(3, 163), 15);

    // All stations with groups: every grouped station, through its group's link.
    form = SettingForm(ApplyMode::AllStations, StationType::QZ9H, {});
    form.texts = {{1652, "20"}};
    form.usableGroups = {14};
    ASSERT_EQ(Transfer(form, PlanItemTransfer(rig.app, form, 14)), Outcome::Done);
    for (const int station : {2, 3, 5})
        EXPECT_EQ(rig.W(station, 163), 20) << station;
    ASSERT_FALSE(rig.LinksOf(5).empty() || rig.LinksOf(2).empty());
    EXPECT_NE(rig.LinksOf(5).front(), rig.LinksOf(2).front());
    EXPECT_TRUE(rig.Frames(8).empty());
}

TEST_F(SettingTransferEndToEnd, ReadingAQZ5PReadsItsUnitsAfterItsExpansionConfiguration)
{
    rig.AddMeter(6, Model::QZ5P, "BC");
    rig.sim.setRegister(6, 22, 50);  // unit 2 measures through a 50 A transformer
    rig.UseTcp();
    rig.Start();
    SetTermFormState form = SettingForm(ApplyMode::OneStation, StationType::QZ5P, QStringLiteral("06"));
    form.settingMode = false;
    ASSERT_EQ(Transfer(form, PlanItemTransfer(rig.app, form, 0)), Outcome::Done);
    EXPECT_EQ(rig.Frames(6), (std::vector<std::string>{"%06#RDD0009800098", "%06#RDD0002000020", "%06#RDD0002100021",
                                                        "%06#RDD0002200022"}));
    EXPECT_EQ(view.values.At(2, SI::CT_Type), "50");
    EXPECT_EQ(view.announced, (std::vector<int>{SI::Read_expansion_config, SI::CT_Type, SI::CT_Type, SI::CT_Type}));
}

TEST_F(SettingTransferEndToEnd, EveryWaitEndsWhateverTheMeterDoes)
{
    struct Case {
        const char* what;
        std::function<void(SettingsRig&)> arrange;
        Outcome outcome;
    };
    const Case cases[] = {
        {"an error answer", [](SettingsRig& r) { r.sim.addFault(6, metersim::Fault(metersim::FaultKind::ErrorAnswer)); },
         Outcome::Failed},
        {"no answer at all",
         [](SettingsRig& r) {
             metersim::Fault silence(metersim::FaultKind::Silence);
             silence.count = metersim::kForever;
             r.sim.addFault(6, silence);
         },
         Outcome::Failed},
    };
    for (const Case& c : cases) {
        SettingsRig rig;
        rig.app.m_timeoutSec = 1;
        rig.app.m_retryMax = 0;
        rig.AddMeter(6, Model::QZ5P, "B");
        rig.UsePty();
        c.arrange(rig);
        rig.Start();
        CSettingTransfer runner(rig.app);
        SetTermFormState form = SettingForm(ApplyMode::OneStation, StationType::QZ5P, QStringLiteral("06"));
        form.settingMode = false;
        CheckSettingLinks(rig.app, form, {});
        EXPECT_EQ(rig.Run(runner, PlanItemTransfer(rig.app, form, 0)), c.outcome) << c.what;
        EXPECT_EQ(rig.Frames(6).size(), 1u) << c.what << ": nothing after the failed read";
    }
}

// A write whose frame went out to a meter that never answered is named as
// sent and not confirmed: the meter may have carried it out.
TEST_F(SettingTransferEndToEnd, AWriteToASilentMeterIsNamedAsSentAndNotConfirmed)
{
    rig.app.m_timeoutSec = 1;
    rig.app.m_retryMax = 0;
    rig.AddMeter(4, Model::QZ3T);
    metersim::Fault silence(metersim::FaultKind::Silence);
    silence.count = metersim::kForever;
    rig.sim.addFault(4, silence);
    rig.UsePty();
    rig.Start();
    SetTermFormState form = SettingForm(ApplyMode::OneStation, StationType::QZ3T, QStringLiteral("04"));
    form.texts = {{1641, "12.3"}};
    form.usableGroups = {3};
    ASSERT_EQ(Transfer(form, PlanItemTransfer(rig.app, form, 3)), Outcome::NotWritten);
    EXPECT_EQ(rig.Frames(4), std::vector<std::string>{"%04#WDD0006600066CE04"});
    // The read after it, dropped with it, is named as not read.
    ASSERT_EQ(transfer.Missed().size(), 2u);
    EXPECT_EQ(transfer.Missed()[0].item, SI::VT_Ratio);
    EXPECT_TRUE(transfer.Missed()[0].sent);
    EXPECT_FALSE(transfer.Missed()[0].read);
    EXPECT_EQ(transfer.Missed()[1].item, SI::VT_Ratio);
    EXPECT_TRUE(transfer.Missed()[1].read);
}

TEST_F(SettingTransferEndToEnd, AWaitWithoutAnEngineEndsWithNoAnswer)
{
    rig.app.m_timeoutSec = 1;
    rig.app.m_retryMax = 0;
    rig.AddMeter(6, Model::QZ5P, "B");
    rig.UsePty();
    SetTermFormState form = SettingForm(ApplyMode::OneStation, StationType::QZ5P, QStringLiteral("06"));
    form.settingMode = false;
    // The wait allows for the engine's longest try, a minute here: its
    // clock runs a thousand times fast.
    const auto start = std::chrono::steady_clock::now();
    transfer.SetClock([start] { return start + (std::chrono::steady_clock::now() - start) * 1000; });
    EXPECT_EQ(rig.Run(transfer, PlanItemTransfer(rig.app, form, 0)), Outcome::NoAnswer);
}

TEST_F(SettingTransferEndToEnd, AWriteToAllStationsOnASharedLineGoesOutOnceAndIsNotAwaited)
{
    rig.AddMeter(1, Model::QZ6C);
    rig.AddMeter(5, Model::QZ3T);
    rig.UsePty();
    rig.Start();
    const SetTermFormState form = SettingForm(ApplyMode::AllStations, StationType::QZ3T, {});
    const SettingRequest broadcast{SettingRequest::kAllStations, 0, SI::Auto_off, 9, false};
    ASSERT_EQ(Transfer(form, {TransferStep::Queue(broadcast)}), Outcome::Done);
    EXPECT_TRUE(transfer.BroadcastSent());
    EXPECT_EQ(rig.Frames(0), std::vector<std::string>{"%FF#WDD00163001630900"});
    EXPECT_EQ(rig.W(1, 163), 9);
    EXPECT_EQ(rig.W(5, 163), 9);
    EXPECT_TRUE(rig.Frames(1).empty() && rig.Frames(5).empty()) << "nothing is read back";
}

// A meter that answers later than the time-out: the late answer to one read
// comes while the next read waits, and it has the same length. Each item
// shows the value the meter holds for it, never the one read before it.
TEST(SettingTransferLateMeter, EachItemShowsTheValueTheMeterHoldsForIt)
{
    struct Case {
        const char* what;
        bool tcp;
        int lateMs;  // the time-out is 1 s
    };
    const Case cases[] = {
        {"on TCP, two and a half time-outs late", true, 2500},
        {"on a pseudo-terminal, one and a half time-outs late", false, 1500},
    };
    // One register each, with values of their own.
    const int items[] = {SI::CT_Type, SI::Current_of_CT, SI::Cutoff_current};
    for (const Case& c : cases) {
        SettingsRig rig;
        rig.app.m_timeoutSec = 1;
        rig.app.m_retryMax = 1;
        rig.AddMeter(1, Model::QZ6C);
        ASSERT_TRUE(rig.sim.setRegister(1, 60, 1));
        ASSERT_TRUE(rig.sim.setRegister(1, 63, 150));
        ASSERT_TRUE(rig.sim.setRegister(1, 68, 25));
        c.tcp ? rig.UseTcp() : rig.UsePty();
        metersim::Fault late(metersim::FaultKind::LateAnswer);
        late.count = metersim::kForever;
        late.delayMs = c.lateMs;
        rig.sim.addFault(1, late);
        ValueSink view;
        rig.registry.Register(ViewRole::SetTerm, &view);
        rig.Start();
        SetTermFormState form = SettingForm(ApplyMode::OneStation, StationType::QZ6C, QStringLiteral("01"));
        form.settingMode = false;
        CheckSettingLinks(rig.app, form, {});
        std::vector<TransferStep> reads;
        for (const int item : items)
            reads.push_back(TransferStep::Queue({1, 0, item, SettingRequest::kReadValue, true}));
        CSettingTransfer transfer(rig.app);
        EXPECT_EQ(rig.Run(transfer, reads), Outcome::Done) << c.what;
        for (const int item : items)
            EXPECT_EQ(view.values.At(0, item), MeterText(rig, 1, StationType::QZ6C, 0, item).value_or("?"))
                << c.what << ", item " << item;
        rig.Stop();
        rig.registry.Unregister(ViewRole::SetTerm, &view);
    }
}

// Logging or the monitor stopped while the writes of a transfer wait in the
// queue: the link stays open for them, every write goes out and is answered,
// and the meter is not marked failed.
TEST(SettingTransferStop, AStopWhileWritesWaitLosesNoneOfThem)
{
    struct Case {
        const char* what;
        bool COrdovaApp::*running;
    };
    const Case cases[] = {
        {"logging stopped", &COrdovaApp::m_logging},
        {"the monitor stopped", &COrdovaApp::m_monitoring},
    };
    // Items of one register each and the raw values written to them.
    const std::pair<int, int> writes[] = {
        {SI::Rate_JPY, 251}, {SI::Rate_DOLLAR, 1234}, {SI::Rate_EURO, 1500}, {SI::Rate_CNY, 700},
        {SI::Rate_CHG, 42},  {SI::Rate_CO2, 555},     {SI::VT_Ratio, 110},  {SI::Cutoff_current, 30},
    };
    for (const Case& c : cases) {
        SettingsRig rig;
        rig.AddMeter(1, Model::QZ6C);
        rig.AddMeter(2, Model::QZ6D);
        rig.UsePty();
        rig.Start();
        StartJob(rig, c.running, 2);
        std::vector<TransferStep> steps;
        for (const auto& [item, value] : writes)
            steps.push_back(TransferStep::Queue({1, 0, item, value, false}));
        CSettingTransfer transfer(rig.app);
        ASSERT_TRUE(transfer.Start(std::move(steps)));
        ASSERT_TRUE(SpinUntil([&] { return rig.FrameCount(1, "#WDD") >= 2; })) << c.what;
        StopJob(rig, c.running);
        EXPECT_TRUE(rig.app.m_channels[0]->IsOpen()) << c.what;
        ASSERT_TRUE(SpinUntil([&] { return rig.Idle() && !transfer.IsRunning(); })) << c.what;
        EXPECT_TRUE(transfer.Missed().empty()) << c.what;
        rig.Stop();
        int answered = 0;
        for (const metersim::FrameRecord& f : rig.sim.frames())
            answered += f.station == 1 && f.frame.contains("#WDD") && f.answer.contains("$WD") ? 1 : 0;
        EXPECT_EQ(answered, static_cast<int>(std::size(writes))) << c.what;
        for (const auto& [item, value] : writes) {
            const RegisterSpan span = SettingItem::RegistersFor(*SettingItem::Find(item), StationType::QZ6C, 0);
            EXPECT_EQ(rig.W(1, span.FirstFor(0)), value) << c.what << ", item " << item;
        }
        EXPECT_NE(rig.Record(1).connState, ConnState::Failed) << c.what;
        // With the queue served, the next stop closes the line.
        StopCommunication(rig.app);
        EXPECT_FALSE(rig.app.m_channels[0]->IsOpen()) << c.what;
    }
}

namespace {

struct ReadAllCase {
    const char* name;
    Model model;
    bool tcp;
    int retry;
    int lateMs;  // the time-out is 1 s
};

void PrintTo(const ReadAllCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingTransferLateReadAll : public ::testing::TestWithParam<ReadAllCase>
{
};

}  // namespace

// "Read all" of every item a QZ6C shows, and of a QZ5P's units, while the
// meter's first answers come later than the time-out, most reads of one
// length: a late answer is taken by the read whose send it answers, and one
// that comes after its read ended is dropped. Every value shown is the one
// the meter holds for that item and unit.
TEST_P(SettingTransferLateReadAll, EveryValueShownIsTheMetersForItsItem)
{
    const ReadAllCase& c = GetParam();
    constexpr int kStation = 3;
    // The first answers come late, the rest on time, so that the run stays short.
    constexpr int kLateAnswers = 3;
    const int type = static_cast<int>(c.model);
    const int highestUnit = c.model == Model::QZ5P ? 1 : 0;
    SettingsRig rig;
    rig.app.m_timeoutSec = 1;
    rig.app.m_retryMax = c.retry;
    rig.AddMeter(kStation, c.model, c.model == Model::QZ5P ? "B" : "");
    // The current transformers of a QZ5P's units tell the units apart.
    if (highestUnit > 0) {
        ASSERT_TRUE(rig.sim.setRegister(kStation, 21, 50));
    }
    c.tcp ? rig.UseTcp() : rig.UsePty();
    metersim::Fault late(metersim::FaultKind::LateAnswer);
    late.count = kLateAnswers;
    late.delayMs = c.lateMs;
    rig.sim.addFault(kStation, late);
    ValueSink view;
    rig.registry.Register(ViewRole::SetTerm, &view);
    rig.Start();
    SetTermFormState form = SettingForm(ApplyMode::OneStation, type, QStringLiteral("03"));
    form.settingMode = false;
    for (int index = 0; index < SetTermId::kViewIndices; ++index)
        if (ModelOffersIndex(type, index, 0))
            form.usableGroups.insert(index);
    CheckSettingLinks(rig.app, form, {});
    CSettingTransfer transfer(rig.app);
    const Outcome outcome = rig.Run(transfer, PlanTransferAll(rig.app, form));
    rig.Stop();
    rig.registry.Unregister(ViewRole::SetTerm, &view);
    EXPECT_EQ(outcome, Outcome::Done);
    int shown = 0;
    for (int unit = 0; unit <= highestUnit; ++unit) {
        for (int item = 0; item < ItemTextTable::kColumns; ++item) {
            // A station-wide item shows the main unit's value in every row.
            const QString text = view.values.At(unit, item);
            const int holder = SettingItem::IsPerUnit(item) ? unit : 0;
            const std::optional<QString> held = MeterText(rig, kStation, type, holder, item);
            if (text.isEmpty() || !held)
                continue;
            EXPECT_EQ(text, *held) << "unit " << unit << ", item " << item;
            ++shown;
        }
    }
    EXPECT_GE(shown, 10);
}

INSTANTIATE_TEST_SUITE_P(
    , SettingTransferLateReadAll,
    ::testing::Values(ReadAllCase{"QZ6COnTcpTwoAndAHalfTimeOutsLateWithAResend", Model::QZ6C, true, 1, 2500},
                      ReadAllCase{"QZ6COnAPtyOnePointTwoTimeOutsLateWithAResend", Model::QZ6C, false, 1, 1200},
                      ReadAllCase{"QZ5POnAPtyOneAndAHalfTimeOutsLateWithAResend", Model::QZ5P, false, 1, 1500}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Items of one plain edit each, whose value 1 a meter of the model takes.
constexpr int kPlainIndices[] = {0, 3, 5, 14};

// "Set all" of one station with the value 1 in the plain items its model
// offers, in the form's edits and its value table.
SetTermFormState SetAllForm(int type, int station, bool project = false)
{
    SetTermFormState form = SettingForm(ApplyMode::OneStation, type, QStringLiteral("%1").arg(station, 2, 10, QLatin1Char('0')));
    form.projectLoaded = project;
    for (const int index : kPlainIndices) {
        if (!ModelOffersIndex(type, index, 0))
            continue;
        form.usableGroups.insert(index);
        form.texts.insert(SetTermId::ControlsOf(index).valueEdit, QStringLiteral("1"));
        for (const int code : CodesOfViewIndex(form, index))
            for (int unit = 0; unit < StationRecord::kUnits; ++unit)
                form.itemText.Set(unit, code, QStringLiteral("1"));
    }
    return form;
}

// The writes the meter received for the station, and those it answered; a
// write sent again (a busy machine may make its answer late) counts once.
std::pair<int, int> Writes(const SettingsRig& rig, int station)
{
    std::set<QByteArray> sent;
    std::set<QByteArray> answered;
    for (const metersim::FrameRecord& f : rig.sim.frames()) {
        if (f.station != station || !f.frame.contains("#WDD"))
            continue;
        sent.insert(f.frame);
        if (f.answer.contains("$WD"))
            answered.insert(f.frame);
    }
    return {static_cast<int>(sent.size()), static_cast<int>(answered.size())};
}

}  // namespace

// "Set all" to a meter that answers later than the time-out, and then to a
// healthy meter beside it, while both are logged every second and the
// monitor shows the late one, with logging stopped during the first and the
// monitor during the second: the link stays open for the writes, every
// write goes out and is confirmed, and nothing is named as not written.
TEST(SettingTransferLateMeter, SetAllToALateMeterAndToAHealthyOneConfirmsEveryWrite)
{
    SettingsRig rig;
    rig.app.m_timeoutSec = 1;
    rig.app.m_retryMax = 1;
    rig.AddMeter(1, Model::QZ6C);
    rig.AddMeter(2, Model::QZ6C);
    rig.UseTcp();
    rig.MakeLate(1, 1200);
    rig.Start();
    StartJob(rig, &COrdovaApp::m_logging, 1);
    StartJob(rig, &COrdovaApp::m_monitoring, 1);
    struct Step {
        int station;
        bool COrdovaApp::*stopped;
    };
    for (const Step step : {Step{1, &COrdovaApp::m_logging}, Step{2, &COrdovaApp::m_monitoring}}) {
        const SetTermFormState form = SetAllForm(StationType::QZ6C, step.station);
        CSettingTransfer transfer(rig.app);
        std::optional<Outcome> outcome;
        QObject::connect(&transfer, &CSettingTransfer::finished, [&](Outcome o) { outcome = o; });
        const int before = Writes(rig, step.station).first;
        std::vector<TransferStep> plan = PlanTransferAll(rig.app, form);
        const auto planned = std::count_if(plan.begin(), plan.end(), [](const TransferStep& s) {
            return s.kind == TransferStep::Kind::Queue && !s.request.read;
        });
        ASSERT_GE(planned, 4) << step.station;
        ASSERT_TRUE(transfer.Start(std::move(plan)));
        ASSERT_TRUE(SpinUntil([&] { return Writes(rig, step.station).first >= before + 2; }, 60s)) << step.station;
        StopJob(rig, step.stopped);
        EXPECT_TRUE(rig.app.m_channels[0]->IsOpen()) << step.station;
        ASSERT_TRUE(SpinUntil([&] { return outcome.has_value(); }, 120s)) << step.station;
        EXPECT_EQ(outcome, Outcome::Done) << step.station;
        EXPECT_TRUE(transfer.Missed().empty()) << step.station;
        const auto [sent, answered] = Writes(rig, step.station);
        EXPECT_EQ(sent - before, planned) << step.station;
        EXPECT_EQ(answered, sent) << step.station;
    }
    rig.Stop();
    EXPECT_NE(rig.Record(1).connState, ConnState::Failed);
    EXPECT_NE(rig.Record(2).connState, ConnState::Failed);
}

// A Stop that comes between a transfer's internal read and the writes that
// it leads to (a project file's writes wait for the expansion configuration)
// leaves the link open: every write goes out and is confirmed.
TEST(SettingTransferStop, AStopBetweenAnInternalReadAndItsWritesClosesNoLink)
{
    SettingsRig rig;
    rig.AddMeter(6, Model::QZ5P, "B");
    rig.AddMeter(1, Model::QZ6C);
    rig.UsePty();
    rig.Start();
    StartJob(rig, &COrdovaApp::m_logging);
    const SetTermFormState form = SetAllForm(StationType::QZ5P, 6, true);
    CSettingTransfer transfer(rig.app);
    std::optional<Outcome> outcome;
    QObject::connect(&transfer, &CSettingTransfer::finished, [&](Outcome o) { outcome = o; });
    ASSERT_TRUE(transfer.Start(PlanTransferAll(rig.app, form)));
    // The read is answered; the transfer has not yet looked (this thread
    // serves no events meanwhile), so its writes are not queued yet.
    const auto readDone = [&] {
        const auto lock = rig.app.LockModel();
        return rig.app.m_expansionReadDone == ReadDoneState::Done;
    };
    for (int wait = 0; wait < 3000 && !readDone(); ++wait)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(readDone());
    ASSERT_EQ(transfer.QueuedCount(), 1);
    StopJob(rig, &COrdovaApp::m_logging);
    EXPECT_TRUE(rig.app.m_channels[0]->IsOpen());
    ASSERT_TRUE(SpinUntil([&] { return outcome.has_value(); }, 60s));
    rig.Stop();
    EXPECT_EQ(outcome, Outcome::Done);
    EXPECT_TRUE(transfer.Missed().empty());
    const auto [sent, answered] = Writes(rig, 6);
    EXPECT_GE(sent, 4);
    EXPECT_EQ(answered, sent);
    EXPECT_NE(rig.Record(1).connState, ConnState::Failed);
    // The transfer over, the next stop closes the line.
    StopCommunication(rig.app);
    EXPECT_FALSE(rig.app.m_channels[0]->IsOpen());
}
