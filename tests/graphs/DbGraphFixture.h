#pragma once

#include "DbGraphRowsFixture.h"

#include "controls/chart/CPlotrixCtrl.h"
#include "graphs/plot/CPlotrix.h"

#include "platform/CControlHost.h"
#include "platform/DialogResources.h"

// What a chart holds, per column and axis: the chart's properties read back
// only the value written last, whatever the selectors say.
inline const CChartModel& ChartModel(const CPlotrix& chart)
{
    return qobject_cast<const CPlotrixCtrl*>(chart.Control())->Model();
}

// The rows of DbGraphRowsFixture for the database graph window and its
// charts. The charts are made by the chart control's library, found by
// class id.
struct DbGraphFixture : DbGraphRowsFixture
{
    DbGraphFixture() { RegisterCustomControlFactory(&CControlHost::CreateControl); }
    ~DbGraphFixture() { ClearCustomControlFactories(); }
};
