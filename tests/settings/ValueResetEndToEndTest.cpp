/*
 * Plans the requests of a value reset form, runs them with CSettingTransfer through the engine and
 * compares what the simulated meters received and now hold. Each test adds its meters, chooses the
 * kind of link and starts the rig before the first transfer. Transfer then sets up the links for
 * the form and runs the planned steps to their outcome. Answered reads come back by way of the
 * registry to a small sink that stands where the view would be.
 */
#include "SettingsRig.h"

#include "model/CodeSpaces.h"
#include "model/SettingItem.h"
#include "model/WindowMessages.h"
#include "settings/SetTermFormState.h"
#include "settings/SettingLinks.h"
#include "settings/ValueResetPlan.h"

#include <gtest/gtest.h>

// Clears and presets of the measured-value reset view against the polling
// engine and the meter simulator: the frames the meters receive, their
// counters afterwards and the values read back.

namespace {

using metersim::Model;
using SI = SettingItem::Code;
using Outcome = CSettingTransfer::Outcome;
namespace VR = ValueReset;

// A double-word counter as the meter holds it, low word first.
std::int64_t Counter(const SettingsRig& rig, int station, int reg)
{
    // The high word is widened to 64 bits before the shift, so a high word with its top bit set
    // cannot turn the sum negative. For 123456 the words are 57920 and 1, and 57920 + 65536 gives
    // the number back.
    return rig.W(station, reg) | (static_cast<std::int64_t>(rig.W(station, reg + 1)) << 16);
}

// What the engine tells a value reset view: the codes of the answered reads.
class ReadSink : public IEngineView
{
public:
    // Other messages are ignored, so the list holds just the item codes of the results, in the
    // order they were announced.
    void OnEngineMessage(unsigned message, quintptr wParam) override
    {
        if (message == WM_SETVALUE_RESULT)
            announced.push_back(static_cast<int>(wParam));
    }

    std::vector<int> announced;
};

class ValueResetEndToEnd : public ::testing::Test
{
protected:
    ValueResetEndToEnd() { rig.registry.Register(ViewRole::SetValue, &view); }
    // The destructor body runs before the members are destroyed, so the registry lets go of the
    // sink while it still exists.
    ~ValueResetEndToEnd() override { rig.registry.Unregister(ViewRole::SetValue, &view); }

    // The link check takes the form state of the terminal settings, so the fields that choose the
    // stations are copied into one before the steps are run.
    Outcome Transfer(const VR::Form& form, std::vector<TransferStep> steps)
    {
        SetTermFormState links;
        links.applyMode = form.applyMode;
        links.shownStation = form.station;
        links.selectorText = form.selectorText;
        CheckSettingLinks(rig.app, links, {});
        return rig.Run(transfer, std::move(steps));
    }

    static VR::Form SettingForm(int applyMode, int station = 0)
    {
        VR::Form form;
        form.settingMode = true;
        form.applyMode = applyMode;
        form.station = station;
        return form;
    }

    SettingsRig rig;
    ReadSink view;
    CSettingTransfer transfer{rig.app};
};

}  // namespace

TEST_F(ValueResetEndToEnd, OneStationIsPresetThenClearedAndReadBackEachTime)
{
    rig.AddMeter(4, Model::QZ3T);
    rig.UsePty();
    rig.Start();
    VR::Form form = SettingForm(ApplyMode::OneStation, 4);
    // Edits are keyed by control number. The number passed to the planner picks the row, 0 for the
    // energy here and 6 for the count below.
    form.edits = {{1804, "1234.56"}};
    ASSERT_EQ(Transfer(form, VR::PlanItemTransfer(rig.app, form, 0)), Outcome::Done);
    // 123456 is 0001E240: the low word first, each word low byte first.
    EXPECT_EQ(rig.Frames(4), (std::vector<std::string>{"%04#WDD001000010140E20100", "%04#RDD0010000101"}));
    EXPECT_EQ(Counter(rig, 4, 100), 123456);
    EXPECT_DOUBLE_EQ(rig.app.m_readValue[SI::Active_energy], 1234.56);
    EXPECT_EQ(view.announced, std::vector<int>{SI::Active_energy});

    form.edits = {{1810, "0"}};
    // The counter gets a value other than 0 first, so the clear has something to change.
    rig.sim.setRegister(4, 154, 77);
    ASSERT_EQ(Transfer(form, VR::PlanItemTransfer(rig.app, form, 6)), Outcome::Done);
    EXPECT_EQ(Counter(rig, 4, 154), 0);
    EXPECT_DOUBLE_EQ(rig.app.m_readValue[SI::Count_value], 0);
}

TEST_F(ValueResetEndToEnd, AGroupClearsTheEnergyOfItsMembersAndEveryUnitOfAQZ5P)
{
    rig.AddMeter(2, Model::QZ2E, {}, 0);
    // Seven letters make seven units besides the first one, which gives the eight writes counted
    // below.
    rig.AddMeter(6, Model::QZ5P, "BCDEBCD", 0);
    rig.AddMeter(8, Model::QZ3T, {}, 1);
    rig.UseGroupConverters(2);
    rig.Start();
    // All three meters start from the same count, so the one in the other group shows by its
    // unchanged 500 that it was left alone.
    for (const int station : {2, 6, 8}) {
        rig.sim.setRegister(station, 100, 500);
        rig.sim.setRegister(station, 101, 0);
    }
    VR::Form form = SettingForm(ApplyMode::Group);
    // The text "G1" selects group index 0, to which stations 2 and 6 were added; station 8 has
    // index 1.
    form.selectorText = QStringLiteral("G1");
    form.edits = {{1804, "0"}};
    ASSERT_EQ(Transfer(form, VR::PlanItemTransfer(rig.app, form, 0)), Outcome::Done);
    // The list has exactly one frame: a group is written to and not read back.
    EXPECT_EQ(rig.Frames(2), std::vector<std::string>{"%02#WDD001000010100000000"});
    EXPECT_EQ(rig.Frames(6).size(), 8u) << "one write for each unit";
    EXPECT_EQ(rig.Frames(6).front(), "%06#WDD001000010100000000");
    EXPECT_TRUE(rig.Frames(8).empty()) << "another group";
    EXPECT_EQ(Counter(rig, 2, 100), 0);
    EXPECT_EQ(Counter(rig, 6, 100), 0);
    EXPECT_EQ(Counter(rig, 8, 100), 500);
}

TEST_F(ValueResetEndToEnd, AllStationsGetTheLoadHoursAtOnceAndTheEnergyOneByOne)
{
    rig.AddMeter(1, Model::QZ6C);
    rig.AddMeter(3, Model::QZ3T);
    rig.UsePty();
    rig.Start();
    VR::Form form = SettingForm(ApplyMode::AllStations);
    // Both edits are filled from the start, but each plan takes only the row it is asked for,
    // first the load hours and then the energy.
    form.edits = {{1808, "12.5"}, {1804, "10.00"}};
    ASSERT_EQ(Transfer(form, VR::PlanItemTransfer(rig.app, form, 4)), Outcome::Done);
    // Load hours have one decimal, so 12.5 arrives as 125 in each meter.
    for (const int station : {1, 3})
        EXPECT_EQ(Counter(rig, station, 150), 125) << station;
    ASSERT_EQ(Transfer(form, VR::PlanItemTransfer(rig.app, form, 0)), Outcome::Done);
    // 10.00 is sent as 1000, or 03E8 in hexadecimal, and the low byte goes first as E803. The text
    // searched for leaves out the address, so the same one fits both stations.
    EXPECT_EQ(rig.FrameCount(1, "#WDD0010000101E8030000"), 1);
    EXPECT_EQ(rig.FrameCount(3, "#WDD0010000101E8030000"), 1);
    for (const int station : {1, 3})
        EXPECT_EQ(Counter(rig, station, 100), 1000) << station;
}
