#include "settings/CFrmSetTermView.h"

#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/DialogResources.h"
#include "settings/ModelItems.h"
#include "settings/SetTermForm.h"

#include <algorithm>

using namespace SetTermForm;

// --- Project files -------------------------------------------------------------------------------

ProjectFile::Error CFrmSetTermView::SaveProjectFile(CFrmSetTermView* view, QString path)
{
    if (!view)
        return ProjectFile::Error::WriteFailed;
    ProjectFile::Header header;
    header.station = view->m_station;
    bool qz5pLog = false;
    int model = StationType::QZ6C;
    {
        const auto lock = view->m_app.LockModel();
        const StationRecord& record = view->m_app.m_stationTable.Record(header.station, 0);
        qz5pLog = record.type == StationType::QZ5P || view->m_app.m_projectStationType == StationType::QZ5P;
        // A loaded file keeps its own model and units, whatever the station
        // table of this session says about that station number.
        if (view->m_app.m_projectLoaded) {
            model = view->m_app.m_projectStationType;
            header.expansionCount = view->m_app.m_projectExpansionCount;
        } else {
            model = record.type;
            header.expansionCount = std::clamp(record.highestUnit, 0, ProjectFile::kLastExpansionUnit);
        }
        header.modelCode = ModelCode::FromStationType(model);
    }
    // The file holds the items of its model only: what the value table keeps
    // for groups that model has not got (a default choice, a value left from
    // another form) is no setting of this meter.
    return ProjectFile::Write(path, ProjectFile::Format(OnlyItemsOf(view->m_itemText, model), header, qz5pLog));
}

ProjectFile::Error CFrmSetTermView::LoadProjectFile(CFrmSetTermView* view, QString path)
{
    if (!view)
        return ProjectFile::Error::Unreadable;
    ProjectFile::Loaded loaded;
    const ProjectFile::Error error = ProjectFile::Read(path, &loaded);
    if (error != ProjectFile::Error::None)
        return error;
    {
        const auto lock = view->m_app.LockModel();
        view->m_app.m_projectStationType = StationType::QZ5P;
        view->m_app.m_projectStation = loaded.header.station;
        view->m_app.m_projectExpansionCount = loaded.header.expansionCount;
    }
    view->EnterOfflineMode();
    view->m_itemText = loaded.table;
    view->OnUnitSelChange();
    return ProjectFile::Error::None;
}

void CFrmSetTermView::EnterOfflineMode()
{
    int station = 0;
    {
        const auto lock = m_app.LockModel();
        m_app.m_projectLoaded = true;
        station = m_app.m_projectStation;
    }
    for (const int id : {Id::kApplyAll, Id::kApplyGroup}) {
        CheckDlgButton(this, id, false);
        EnableDlgItem(this, id, false);
    }
    CheckDlgButton(this, Id::kApplyOne, true);
    OnApplyOneStation();
    CheckDlgButton(this, Id::kDisplayMode, false);
    EnableDlgItem(this, Id::kDisplayMode, false);
    CheckDlgButton(this, Id::kSettingMode, true);
    SetSettingMode(1);
    // The selector lists 01..99 in offline mode.
    SelectComboItem(this, Id::kStationCombo, station - StationTable::kFirstStation);
    LayoutForModel();
    OnLogRadio(0);
}
