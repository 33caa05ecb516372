/*
 * Answers which meter type the form deals with, from the shared station table and the loaded
 * project, taking the model lock for each lookup.
 */
#include "settings/CFrmSetTermView.h"

#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"

// --- The station the form shows -------------------------------------------------------------

int CFrmSetTermView::StationTypeOf(int station) const
{
    if (!StationTable::IsStation(station) && station != 0)
        return StationType::QZ6C;
    const auto lock = m_app.LockModel();
    return m_app.m_stationTable.Record(station, 0).type;
}

bool CFrmSetTermView::IsProjectLoaded() const
{
    const auto lock = m_app.LockModel();
    return m_app.m_projectLoaded;
}

bool CFrmSetTermView::ShowsQZ5P() const
{
    int projectType = 0;
    {
        // The block ends this lock before StationTypeOf takes it again.
        const auto lock = m_app.LockModel();
        projectType = m_app.m_projectStationType;
    }
    return StationTypeOf(m_station) == StationType::QZ5P || projectType == StationType::QZ5P;
}
