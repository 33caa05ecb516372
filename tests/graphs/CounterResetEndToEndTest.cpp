// A counter cleared or preset up through the measured-value reset view
// while the program logs the meter: the day's graph shows no spike at the
// reset or the preset, and the demand alarm check raises nothing.

#include "../app/BoxAnswer.h"
#include "DbGraphFixture.h"

#include "comm/CommLinks.h"
#include "comm/IEngineView.h"
#include "graphs/dbwindow/CGraphDispDlg.h"
#include "graphs/menu/CAlarmCheck.h"
#include "graphs/menu/CConfigAlarmReadings.h"
#include "platform/MeasTime.h"
#include "platform/MsgBoxTypes.h"
#include "recorder/CLogRecorder.h"
#include "settings/CFrmSetValueView.h"
#include "settings/SetTermViewContext.h"
#include "support/MeterLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using metersim::Model;

constexpr int kStation = 1;
constexpr int kEnergyRegister = 100;
// The view's setting mode, and the clear button of the active energy.
constexpr int kDisplayModeButton = 1576;
constexpr int kSettingModeButton = 1577;
constexpr int kEnergyClearButton = 1786;
constexpr int kEnergyEdit = 1804;
constexpr int kEnergySetButton = 1795;
constexpr int kRowsBefore = 3;
// The meter's clock stands still: nothing is used, and any demand above
// this would be read into the reset.
constexpr double kDemandLimit = 1.0;

class LogView : public IEngineView
{
public:
    void OnEngineMessage(unsigned, quintptr) override {}
};

// The meter behind the program's polling engine, logged into the
// fixture's database every second, with the value reset view open on it.
class CounterResetWhileLogging : public ::testing::Test, public DbGraphFixture
{
protected:
    void SetUp() override
    {
        m_line.AddMeter(kStation, Model::QZ6C);
        m_line.app.m_workFolder = workFolder();
        m_line.UsePty();
        m_recorder = std::make_unique<CLogRecorder>(m_line.app, &m_line.registry);
        ASSERT_TRUE(m_recorder->OpenLogDatabase());
        m_line.engine.SetRecorder(m_recorder.get());
        m_line.registry.Register(ViewRole::Log, &m_view, ViewReport{{}, 1, 0});
        int failure = 0;
        OpenCommLinks(m_line.app, [&](int error) { failure = error; });
        ASSERT_EQ(failure, 0);
        {
            const auto lock = m_line.app.LockModel();
            m_line.app.m_logging = true;
            m_line.app.m_logViewOpen = true;
            m_line.app.m_logInterval = 1;
        }
        m_line.Start();
        m_resetView = std::make_unique<CFrmSetValueView>(SetTermViewContext{m_line.app, &m_line.registry, {}});
        m_resetView->OnInitialUpdate();
    }

    void TearDown() override
    {
        m_resetView.reset();
        m_line.Stop();
        m_line.registry.Unregister(ViewRole::Log, &m_view);
    }

    // Rows of the station's Daily table whose active energy is (or is not) 0.
    int Rows(const char* condition)
    {
        const RecordsetPtr rows = writer.OpenForwardOnly(
            QStringLiteral("SELECT COUNT(*) FROM Daily%1 WHERE MeasValue2 %2").arg(kStation).arg(QLatin1String(condition)),
            {});
        return rows && !rows->IsEOF() ? rows->GetInt(0) : 0;
    }

    QDate LastRowDay()
    {
        const RecordsetPtr rows = writer.OpenForwardOnly(
            QStringLiteral("SELECT MAX(MeasTime) FROM Daily%1").arg(kStation), {});
        return rows && !rows->IsEOF() ? MeasTime::ToDate(rows->GetText(0)) : QDate();
    }

    void EnterSettingMode()
    {
        CheckDlgButton(m_resetView.get(), kDisplayModeButton, false);
        CheckDlgButton(m_resetView.get(), kSettingModeButton, true);
        m_resetView->SetButtonMode(1);
    }

    // The clear of the view's setting mode, with both of its questions
    // answered yes, carried out by the engine between the logging polls.
    void ClearTheEnergy()
    {
        EnterSettingMode();
        {
            BoxAnswer yes(IDYES);
            m_resetView->OnClearButton(kEnergyClearButton);
            EXPECT_EQ(yes.Count(), 2);
        }
        ASSERT_TRUE(SpinUntil([this] { return m_line.Idle(); }));
    }

    // The energy preset to `value` kWh with the view's set button, its
    // question answered yes.
    void PresetTheEnergy(const QString& value)
    {
        EnterSettingMode();
        SetDlgItemText(m_resetView.get(), kEnergyEdit, value);
        {
            BoxAnswer yes(IDYES);
            m_resetView->OnSetButton(kEnergySetButton);
            EXPECT_EQ(yes.Count(), 1);
        }
        ASSERT_TRUE(SpinUntil([this] { return m_line.Idle(); }));
    }

    // The day's graph of the logged rows and the demand alarm check, with
    // a set value that any use read into the jump would pass.
    void ExpectNoSpikeAndNoAlarm()
    {
        now = QDateTime::currentDateTime();
        station(kStation, StationType::QZ6C, QStringLiteral("Main feeder"), 0);
        terminal(kStation).m_demandWatch = 1;
        terminal(kStation).m_demandLimit = kDemandLimit;
        group(1).m_demandWatch = 1;
        group(1).m_demandLimit = kDemandLimit;
        config->m_logging = 1;

        CGraphDispDlg window;
        window.resize(1200, 800);
        window.show();
        GraphRequest request;
        request.terminals = {kStation};
        request.kind = GraphKind::Daily;
        request.firstDate = request.secondDate = LastRowDay();
        window.InitGraphs(config.get(), nullptr, request);
        const CChartModel& chart = ChartModel(window.Chart(0));
        double largest = 0;
        for (int c = 0; c < chart.ColumnCount(); ++c)
            for (double v : chart.Values()[size_t(c)])
                if (!std::isnan(v))
                    largest = std::max(largest, v);
        EXPECT_LT(largest, 0.01) << "the meter used nothing: no half hour of the day shows use";

        const UnitKindTable unitKinds = UnitKindsOf(app);
        const CConfigAlarmReadings readings(*config);
        const AlarmDecisions decisions = CAlarmCheck(*config, readings, unitKinds).Decide(true, false);
        EXPECT_EQ(decisions.demand[kStation], AlarmAction::Clear);
        EXPECT_EQ(decisions.group[0], AlarmAction::Clear);
    }

    void StopLogging()
    {
        {
            const auto lock = m_line.app.LockModel();
            m_line.app.m_logging = false;
        }
        m_line.Stop();
    }

    MeterLine m_line;
    LogView m_view;
    std::unique_ptr<CLogRecorder> m_recorder;
    std::unique_ptr<CFrmSetValueView> m_resetView;
};

TEST_F(CounterResetWhileLogging, TheDaysGraphShowsNoSpikeAndTheCheckRaisesNoAlarm)
{
    ASSERT_GT(m_line.W(kStation, kEnergyRegister), 0);
    ASSERT_TRUE(SpinUntil([this] { return Rows("> 0") >= kRowsBefore; }));
    ClearTheEnergy();
    EXPECT_EQ(m_line.W(kStation, kEnergyRegister), 0);
    // Logging stops at the first reading after the reset, so that the pair
    // across it is the newest one that the demand and its forecast read.
    ASSERT_TRUE(SpinUntil([this] { return Rows("= 0") > 0; }));
    StopLogging();
    ExpectNoSpikeAndNoAlarm();
}

TEST_F(CounterResetWhileLogging, APresetUpShowsNoSpikeEitherAndTheCheckRaisesNoAlarm)
{
    ASSERT_TRUE(SpinUntil([this] { return Rows("> 0") >= kRowsBefore; }));
    ASSERT_EQ(Rows(">= 4000000"), 0) << "the preset goes a million kWh up at least";
    PresetTheEnergy(QStringLiteral("5000000.00"));
    ASSERT_TRUE(SpinUntil([this] { return Rows(">= 5000000") > 0; }));
    StopLogging();
    ExpectNoSpikeAndNoAlarm();
}

} // namespace
