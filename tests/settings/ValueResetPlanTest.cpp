/*
 * Checks how a form's contents turn into the list of reads and writes to queue, with no link
 * configured. Each test fills a VR::Form, asks a Plan function for its steps and compares them
 * with the one-line text that Describe makes. The plans depend on the stations and groups in m_app
 * as well as on the form, so SetUp registers three stations of different models in two groups
 * before a test body runs.
 */
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "settings/SetTermFormState.h"
#include "settings/ValueResetPlan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// What the buttons of the measured-value reset view queue.

namespace {

using ST = StationType::Code;
namespace VR = ValueReset;

// Keeps the plan's order, so a comparison pins the sequence too. Writing 0 to item 52 of station 3
// gives "W52@3/u0=0" and reading it gives "R52@3/u0"; an empty plan gives an empty text.
std::string Describe(const std::vector<TransferStep>& steps)
{
    std::string text;
    for (const TransferStep& step : steps) {
        const SettingRequest& r = step.request;
        if (!text.empty())
            text += ' ';
        text += (r.read ? "R" : "W") + std::to_string(r.item) + "@" + std::to_string(r.station) + "/u"
                + std::to_string(r.unit);
        if (!r.read)
            text += "=" + std::to_string(r.value);
    }
    return text;
}

class ValueResetPlanTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so a station added in one test does not show
    // up in the next.
    void SetUp() override
    {
        AddStation(3, ST::QZ6C, 0);
        AddStation(7, ST::QZ5P, 0);
        AddStation(9, ST::QZ2E, 1);
        m_app->m_groups[0].name = QStringLiteral("East");
        m_app->m_groups[1].name = QStringLiteral("West");
    }
    void AddStation(int station, int type, int group)
    {
        StationRecord& record = m_app->m_stationTable.Record(station, 0);
        record.registered = true;
        record.type = type;
        record.group = group;
    }
    VR::Form SettingForm(int applyMode, int station = 3) const
    {
        VR::Form form;
        form.settingMode = true;
        form.applyMode = applyMode;
        form.station = station;
        return form;
    }

    std::unique_ptr<COrdovaApp> m_app = std::make_unique<COrdovaApp>();
};

}  // namespace

TEST_F(ValueResetPlanTest, EditTextsBecomeRequestValuesByRowAndModel)
{
    VR::Form form;
    // Rows 0 to 4 take edit 1804 plus the row, row 8 takes 1813 and row 9 takes 2292. Row 7
    // depends on the model: QZ2E reads 1812 and QZ3T reads 1811, hence the two different numbers.
    form.edits = {{1804, "1234.56"}, {1807, "123.4"}, {2292, "5"}, {1808, "12.5"}, {1811, "77"},
                  {1812, "88"},      {1813, "1234567890.12"}, {1806, "12345."}, {1805, "9999999.99"}};
    EXPECT_EQ(VR::RequestValue(form, 0, ST::QZ6C), 123456);
    EXPECT_EQ(VR::RequestValue(form, 0, ST::QZ5P), 123456);
    EXPECT_EQ(VR::RequestValue(form, 3, ST::QZ2E), 12340);
    EXPECT_EQ(VR::RequestValue(form, 9, ST::QZ5P), 5);
    EXPECT_EQ(VR::RequestValue(form, 4, ST::QZ6C), 125);
    EXPECT_EQ(VR::RequestValue(form, 7, ST::QZ2E), 88);
    EXPECT_EQ(VR::RequestValue(form, 7, ST::QZ3T), 77);
    EXPECT_EQ(VR::RequestValue(form, 8, ST::QZ5P), 456789012);  // the last nine digits
    EXPECT_EQ(VR::RequestValue(form, 2, ST::QZ2E), 123450);  // a bare point gets one zero
    EXPECT_EQ(VR::RequestValue(form, 1, ST::QZ2E), 999999999);
    form.edits[1804] = QStringLiteral("99999.9");
    // The QZ6D keeps one decimal here, so 99999.9 becomes 999999 and not 9999990.
    EXPECT_EQ(VR::RequestValue(form, 0, ST::QZ6D), 999999);
}

TEST_F(ValueResetPlanTest, OneStationWritesThenReadsBackAndEmptyRowsSendNothing)
{
    VR::Form form = SettingForm(ApplyMode::OneStation);
    // A typed 0 is a value and is written. Row 4 has no text, so it gives no step in setting mode,
    // yet still gives its read once settingMode is false.
    form.edits = {{1804, "0"}};
    EXPECT_EQ(Describe(VR::PlanItemTransfer(*m_app, form, 0)), "W52@3/u0=0 R52@3/u0");
    EXPECT_EQ(Describe(VR::PlanItemTransfer(*m_app, form, 4)), "");
    form.settingMode = false;
    EXPECT_EQ(Describe(VR::PlanItemTransfer(*m_app, form, 4)), "R56@3/u0");
    form = SettingForm(ApplyMode::OneStation, 7);
    form.unit = 5;
    form.edits = {{1813, "10.00"}};
    EXPECT_EQ(Describe(VR::PlanItemTransfer(*m_app, form, 8)), "W59@7/u5=1000 R59@7/u5");
    EXPECT_EQ(Describe(VR::PlanWiringRead(*m_app, form)), "R31@7/u5");
}

TEST_F(ValueResetPlanTest, AllStationsSendHoursAndCountsAsOneBroadcastAndQZ5PRowsPerUnit)
{
    VR::Form form = SettingForm(ApplyMode::AllStations);
    form.edits = {{1808, "1.0"}, {1813, "0.00"}, {1804, "2.00"}};
    // Station -1 marks the broadcast: one write serves all stations, and no read back follows.
    EXPECT_EQ(Describe(VR::PlanItemTransfer(*m_app, form, 4)), "W56@-1/u0=10");
    EXPECT_EQ(Describe(VR::PlanItemTransfer(*m_app, form, 8)),
              "W59@7/u0=0 W59@7/u1=0 W59@7/u2=0 W59@7/u3=0 W59@7/u4=0 W59@7/u5=0 W59@7/u6=0 W59@7/u7=0");
    const std::vector<TransferStep> energy = VR::PlanItemTransfer(*m_app, form, 0);
    // One step for station 3, eight for the units of station 7 and one for station 9.
    EXPECT_EQ(energy.size(), 1u + 8u + 1u);
    for (const TransferStep& step : energy)
        EXPECT_TRUE(step.waitForRoom);
}

TEST_F(ValueResetPlanTest, TransferAllOnASerialLineSendsEveryRowToEveryModelButTheSingleCount)
{
    VR::Form form = SettingForm(ApplyMode::AllStations);
    form.edits = {{1813, "1.00"}, {1808, "2.0"}};
    const std::string plan = Describe(VR::PlanTransferAll(*m_app, form));
    // Rows form the outer order and stations the inner one. Unlike PlanItemTransfer above, row 4
    // goes to each station by number and row 8 is not confined to the QZ5P.
    EXPECT_EQ(plan, "W56@3/u0=20 W56@7/u0=20 W56@9/u0=20 W59@3/u0=100 W59@7/u0=100 W59@7/u1=100 W59@7/u2=100 "
                    "W59@7/u3=100 W59@7/u4=100 W59@7/u5=100 W59@7/u6=100 W59@7/u7=100 W59@9/u0=100");
}

TEST_F(ValueResetPlanTest, AGroupReachesItsMembersOnly)
{
    VR::Form form = SettingForm(ApplyMode::Group);
    form.selectorText = QStringLiteral("West");
    form.edits = {{1804, "0.00"}};
    EXPECT_EQ(Describe(VR::PlanItemTransfer(*m_app, form, 0)), "W52@9/u0=0");
    form.selectorText = QStringLiteral("East");
    EXPECT_EQ(Describe(VR::PlanItemTransfer(*m_app, form, 0)),
              "W52@3/u0=0 W52@7/u0=0 W52@7/u1=0 W52@7/u2=0 W52@7/u3=0 W52@7/u4=0 W52@7/u5=0 W52@7/u6=0 W52@7/u7=0");
}

TEST_F(ValueResetPlanTest, TransferAllForOneStationFollowsItsModel)
{
    AddStation(4, ST::QZ6D, -1);
    VR::Form form = SettingForm(ApplyMode::OneStation, 4);
    form.edits = {{1804, "12.5"}, {1808, "1.0"}};
    // Edit 1808 is filled too, but gives no step for a QZ6D.
    EXPECT_EQ(Describe(VR::PlanTransferAll(*m_app, form)), "W52@4/u0=125 R52@4/u0");
    form = SettingForm(ApplyMode::OneStation, 7);
    form.settingMode = false;
    // Row 8 goes by edit 1804 + 8, which the QZ5P layout enables with row 7.
    form.enabledEdits = {1804, 1810, 1812, 2298};
    EXPECT_EQ(Describe(VR::PlanTransferAll(*m_app, form)), "R52@7/u0 R58@7/u0 R59@7/u0 R61@7/u0");
}
