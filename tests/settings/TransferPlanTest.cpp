/*
 * Fills a station table and a form state by hand, lets the planner turn them into transfer steps
 * and compares those as one line of text. No engine or meter runs. Where a plan waits for an
 * internal read, the test writes the answer into the station table itself and Describe then works
 * out the remaining steps. The order of the words is the order of the steps, so a comparison also
 * fixes which write comes before which read.
 */
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "settings/SetTermFormState.h"
#include "settings/TransferPlan.h"

#include <gtest/gtest.h>

#include <string>

// Which requests a press of a transfer button queues, in which order, and
// where it waits.

namespace {

using SI = SettingItem::Code;
using ST = StationType::Code;

// "W5:3/u0=1230" a write, "R..." a read, "+" marks a request that waits for
// room in the queue, "await100@7" the wait for an internal read, "then" the
// steps worked out after it.
std::string Describe(const std::vector<TransferStep>& steps, bool expand = true)
{
    std::string text;
    const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
    for (const TransferStep& step : steps) {
        const SettingRequest& r = step.request;
        switch (step.kind) {
        case TransferStep::Kind::AwaitRead:
            add("await" + std::to_string(r.item) + "@" + std::to_string(r.station));
            break;
        case TransferStep::Kind::Continue:
            add(expand ? "then" : "later");
            // next() is called while the text is built, so it sees the station table of that
            // moment and not that of the planning. The same plan can therefore give different
            // texts before and after a test changes the table. Without expansion the step stays
            // "later" and next() is not called.
            if (expand) {
                const std::string more = Describe(step.next(), true);
                // A continuation without steps adds nothing, which leaves a bare "then" at the
                // end.
                if (!more.empty())
                    add(more);
            }
            break;
        case TransferStep::Kind::Queue:
            // The value is printed as the whole number that is sent, with its decimals already
            // shifted. A read has none.
            add(std::string(r.read ? "R" : "W") + std::to_string(r.station) + ":" + std::to_string(r.item) + "/u"
                + std::to_string(r.unit) + (r.read ? "" : "=" + std::to_string(r.value))
                + (step.waitForRoom ? "+" : ""));
            break;
        }
    }
    return text;
}

class TransferPlanTest : public ::testing::Test
{
protected:
    // Writes to the record of unit 0. The number of units is not touched, so a test that needs
    // highestUnit sets it separately.
    void Register(int station, int type, int group = StationRecord::kNoGroup, bool registered = true)
    {
        StationRecord& record = app.m_stationTable.Record(station, 0);
        record.registered = registered;
        record.type = type;
        record.group = group;
    }
    // Fills only what all the tests need. Texts, checked buttons, usable groups and unit values
    // are added by each test.
    SetTermFormState Form(int applyMode, bool setting, int model, const QString& selector)
    {
        SetTermFormState form;
        form.applyMode = applyMode;
        form.settingMode = setting;
        form.formModel = model;
        form.selectorText = selector;
        form.unitItem = DefaultUnitItems();
        return form;
    }

    COrdovaApp app;
};

}  // namespace

TEST_F(TransferPlanTest, AllStationsAreTheRegisteredOnesUntilOneHasAGroupThenTheGroupedOnes)
{
    Register(3, ST::QZ6C);
    Register(7, ST::QZ3T);
    Register(9, ST::QZ2E, StationRecord::kNoGroup, false);
    const SetTermFormState all = Form(ApplyMode::AllStations, true, ST::QZ6C, {});
    EXPECT_EQ(TransferTargets(app, all), (std::vector<int>{3, 7}));
    // Giving one station a group changes the rule for all of them. Stations 3 and 7 have no group
    // and drop out, while 9 is now taken although it is not registered.
    Register(9, ST::QZ2E, 2, false);
    Register(12, ST::QZ2E, 0, true);
    EXPECT_EQ(TransferTargets(app, all), (std::vector<int>{9, 12}));

    // The form names its group by text, and "Hall" is looked up to index 2, the group of station
    // 9. A name that no group has, such as "Yard", gives no targets.
    app.m_groups[2].name = QStringLiteral("Hall");
    const SetTermFormState group = Form(ApplyMode::Group, true, ST::QZ6C, QStringLiteral("Hall"));
    EXPECT_EQ(TransferTargets(app, group), (std::vector<int>{9}));
    EXPECT_TRUE(TransferTargets(app, Form(ApplyMode::Group, true, ST::QZ6C, QStringLiteral("Yard"))).empty());
    // One station is taken from the selector text, "07" giving 7, even though it has no group and
    // other stations have one.
    EXPECT_EQ(TransferTargets(app, Form(ApplyMode::OneStation, true, ST::QZ6C, QStringLiteral("07"))),
              (std::vector<int>{7}));
}

TEST_F(TransferPlanTest, WritesToManyStationsGoToEveryUnitOfAQZ5PThatHasTheItemAndAreNotReadBack)
{
    Register(2, ST::QZ6C);
    Register(5, ST::QZ5P);
    SetTermFormState form = Form(ApplyMode::AllStations, true, ST::QZ6C, {});
    form.usableGroups = {1, 3, 9};
    // Texts are keyed by edit. The "2" of 1641 goes out with two decimals as 200, the "150" of
    // 1639 as it is.
    form.texts = {{1641, "2"}, {1639, "150"}};
    // A station-wide item once, a per-unit item for every unit.
    EXPECT_EQ(Describe(PlanItemTransfer(app, form, 3)), "W2:3/u0=200 W5:3/u0=200");
    // The QZ6C gets one write and the QZ5P eight, for units 0 to 7, since nothing here says how
    // many units it has.
    EXPECT_EQ(Describe(PlanItemTransfer(app, form, 1)),
              "W2:1/u0=150 W5:1/u0=150 W5:1/u1=150 W5:1/u2=150 W5:1/u3=150 W5:1/u4=150 W5:1/u5=150 "
              "W5:1/u6=150 W5:1/u7=150");
    form.texts = {{1743, "12"}};
    // Group 9 is among the usable ones, so the empty plan has another cause than a disabled group.
    EXPECT_EQ(Describe(PlanItemTransfer(app, form, 9)), "");
    // Nothing of a group that the form does not show enabled.
    form.texts = {{1642, "5"}};
    EXPECT_EQ(Describe(PlanItemTransfer(app, form, 4)), "");
}

TEST_F(TransferPlanTest, OneStationReadsBackWhatItWroteForTheUnitInHand)
{
    Register(4, ST::QZ5P);
    SetTermFormState form = Form(ApplyMode::OneStation, true, ST::QZ5P, QStringLiteral("04"));
    form.selectedUnit = 3;
    // The value is stored for unit 3, the selected unit, and is sent from there. Item 3 comes from
    // the text of its edit instead, 1.5 going out as 150.
    form.itemText.Set(3, SI::Current_of_CT, QStringLiteral("250"));
    form.texts = {{1641, "1.5"}};
    form.usableGroups = {1, 3, 29};
    EXPECT_EQ(Describe(PlanItemTransfer(app, form, 1)), "W4:1/u3=250 R4:1/u3");
    EXPECT_EQ(Describe(PlanItemTransfer(app, form, 3)), "W4:3/u3=150 R4:3/u3");
    // The unit kind is read once, in setting mode too.
    EXPECT_EQ(Describe(PlanItemTransfer(app, form, 29)), "R4:36/u3");
}

// One plan is made before the number of units is known and is described twice. With the number
// unknown nothing follows the wait; with 2 as the highest unit there are three reads, units 0 to
// 2.
TEST_F(TransferPlanTest, ReadingAQZ5PWaitsForItsUnitsAndReadsEachOne)
{
    Register(6, ST::QZ5P);
    const SetTermFormState form = Form(ApplyMode::OneStation, false, ST::QZ5P, QStringLiteral("06"));
    const std::vector<TransferStep> ct = PlanItemTransfer(app, form, 0);
    app.m_stationTable.Record(6, 0).highestUnit = StationRecord::kHighestUnitUnknown;
    EXPECT_EQ(Describe(ct), "await100@6 then");
    app.m_stationTable.Record(6, 0).highestUnit = 2;
    EXPECT_EQ(Describe(ct), "await100@6 then R6:0/u0 R6:0/u1 R6:0/u2");
    // A station-wide item is read once; an input channel on the expansion units only.
    EXPECT_EQ(Describe(PlanItemTransfer(app, form, 3)), "await100@6 then R6:3/u0");
    // Unit 0 is left out for this item, so a highest unit of 2 gives two reads.
    EXPECT_EQ(Describe(PlanItemTransfer(app, form, 30)), "await100@6 then R6:38/u1 R6:38/u2");
}

TEST_F(TransferPlanTest, ReadingEveryItemReadsTheGroupsTheFormShows)
{
    Register(1, ST::QZ2E);
    SetTermFormState form = Form(ApplyMode::OneStation, false, ST::QZ2E, QStringLiteral("01"));
    form.usableGroups = {1, 3, 44};
    // The planner is given group numbers, but the text shows item codes. They agree for small
    // numbers only: group 44 is item 62.
    EXPECT_EQ(Describe(PlanTransferAll(app, form)), "R1:1/u0 R1:3/u0 R1:62/u0");
}

// All writes come before the first read, and only the last write waits for room in the queue.
TEST_F(TransferPlanTest, SettingEveryItemOfOneStationWritesThenReadsBack)
{
    Register(1, ST::QZ3T);
    SetTermFormState form = Form(ApplyMode::OneStation, true, ST::QZ3T, QStringLiteral("01"));
    form.itemText.Set(0, SI::Current_of_CT, QStringLiteral("100"));
    form.itemText.Set(0, SI::Demand_Hysteresis, QStringLiteral("5"));
    form.usableGroups = {1, 17, 45};
    // Group 17 consists of three items, 28 to 30, each taken from a radio button. With 1700
    // checked item 29 is sent as 0; the next test but one checks 1701 and gets 1.
    form.checked = {1698, 1700, 1702};
    EXPECT_EQ(Describe(PlanTransferAll(app, form)),
              "W1:1/u0=100 W1:28/u0=0 W1:29/u0=0 W1:30/u0=0 W1:63/u0=5+ R1:1/u0 R1:28/u0 R1:29/u0 R1:30/u0 R1:63/u0");

    // Only the groups the form shows enabled are written, whatever the others hold.
    Register(2, ST::QZ2E);
    form = Form(ApplyMode::OneStation, true, ST::QZ2E, QStringLiteral("02"));
    // Both edits hold a text, but only group 3 is usable, so the 3 in edit 1642 is not sent.
    form.texts = {{1641, "2"}, {1642, "3"}};
    form.usableGroups = {3};
    EXPECT_EQ(Describe(PlanTransferAll(app, form)), "W2:3/u0=200 R2:3/u0");
}

// The plan goes item by item and, within an item, station by station. Every write carries the "+"
// mark and no reads follow.
TEST_F(TransferPlanTest, SettingEveryItemOfManyStationsWaitsForRoomBeforeEachWrite)
{
    Register(2, ST::QZ3T);
    Register(3, ST::QZ9H);
    SetTermFormState form = Form(ApplyMode::AllStations, true, ST::QZ3T, {});
    form.texts = {{1641, "2"}, {1652, "10"}};
    form.checked = {1698, 1701, 1702};
    form.usableGroups = {3, 14, 17};
    // The QZ9H has no log files.
    EXPECT_EQ(Describe(PlanTransferAll(app, form)),
              "W2:3/u0=200+ W3:3/u0=200+ W2:18/u0=10+ W3:18/u0=10+ W2:28/u0=0+ W2:29/u0=1+ W2:30/u0=0+");
}

// The table holds values for units 0 to 2, but the highest unit, set after the planning, is 1. The
// value of unit 2 must then not be sent.
TEST_F(TransferPlanTest, SettingEveryItemOfAProjectFileWritesEveryUnitTheMeterHas)
{
    Register(8, ST::QZ5P);
    SetTermFormState form = Form(ApplyMode::OneStation, true, ST::QZ5P, QStringLiteral("08"));
    form.projectLoaded = true;
    form.itemText.Set(0, SI::CT_Type, QStringLiteral("5"));
    form.itemText.Set(1, SI::CT_Type, QStringLiteral("50"));
    form.itemText.Set(2, SI::CT_Type, QStringLiteral("100"));
    const std::vector<TransferStep> steps = PlanTransferAll(app, form);
    app.m_stationTable.Record(8, 0).highestUnit = 1;
    const std::string plan = Describe(steps);
    // The first 38 characters reach exactly to the end of the second write. What follows is only
    // searched for a mention of unit 2.
    EXPECT_EQ(plan.substr(0, 38), "await100@8 then W8:0/u0=5+ W8:0/u1=50+");
    EXPECT_EQ(plan.find("u2"), std::string::npos);
}
