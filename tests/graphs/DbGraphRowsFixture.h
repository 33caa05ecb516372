#pragma once

#include "GraphDatabaseFixture.h"

#include "graphs/data/GraphTime.h"
#include "model/CodeSpaces.h"

#include <QDate>

// A measurement database with stations logged every half hour, as the
// recorder keeps them, for what the database graph window reads.
struct DbGraphRowsFixture : GraphDatabaseFixture
{
    // A registered station of a type, with its comment and group (0..15, -1 none).
    void station(int n, int type, const QString& comment, int groupIndex = -1)
    {
        GraphTermSetting& t = terminal(n);
        t.m_connected = 1;
        t.m_type = type;
        t.m_comment = comment;
        t.m_group = groupIndex;
        t.m_lineType = LineType::kDefault;
        auto lock = app.LockModel();
        app.m_stationTable[n].type = type;
        app.m_stationTable[n].comment = comment;
    }

    // Active energy read every half hour of a day and at the next midnight:
    // the counter starts at base and rises by step a half hour.
    void energyDay(int n, QDate day, double base, double step)
    {
        for (int slot = 0; slot <= kHalfHourSlots; ++slot)
            energy(n, DailyTimeText(day, slot * 30), base + step * slot);
    }

    // Powers, currents and voltages of a three-phase meter for every half
    // hour of a day.
    void instantDay(int n, QDate day, double kW, double amps, double volts)
    {
        for (int slot = 0; slot < kHalfHourSlots; ++slot)
            daily(n, DailyTimeText(day, slot * 30 + 1),
                  {{1, kW}, {3, amps}, {4, amps + 1}, {11, amps + 2}, {5, volts}, {6, volts + 1}, {12, volts + 2},
                   {13, kW / 2}, {14, kW * 1.2}});
    }
};
