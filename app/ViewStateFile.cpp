/*
 * Keeps the state of the logging and monitor views, and which of them were open, in one profile
 * file. The table kSections ties each key to a field of a ViewStateRecord in the application, and
 * both saving and loading walk it, so the two directions cannot disagree about names. The open
 * flags live in a section of their own and are handled by a separate pair of functions. Each
 * function finds the file again from the work folder.
 */
#include "app/ViewStateFile.h"

#include "model/COrdovaApp.h"
#include "platform/CLocaleNumber.h"
#include "platform/CPrivateProfile.h"
#include "platform/WorkFolder.h"

#include <array>

namespace {

// The default of the station, extension and group keys, so that a missing key does not select
// entry 0.
constexpr int kNoSelection = -1;
constexpr int kOpen = 1;

// One key of the view-state file and the field of ViewStateRecord it keeps.
struct ViewStateKey
{
    const char* name;
    // A pointer to member, so one loop can reach any field; a new setting needs just one more row
    // in the table.
    int ViewStateRecord::*field;
    int defaultValue;
};

struct ViewStateSection
{
    const char* name;
    ViewStateRecord COrdovaApp::*record;
    // Nine slots fit the longest section, LOG. Shorter lists leave the rest zero-initialised with
    // a null name, and both loops must skip those; a tenth key needs a larger array.
    std::array<ViewStateKey, 9> keys;  // unused slots have no name
};

// In the order the file is written.
const std::array<ViewStateSection, 3> kSections{{
    {"LOG", &COrdovaApp::m_vsLog,
     {{{"StNo", &ViewStateRecord::stNo, kNoSelection},
       {"ExNo", &ViewStateRecord::exNo, kNoSelection},
       {"Rate", &ViewStateRecord::rate, 0},
       {"Rows", &ViewStateRecord::rows, 0},
       {"CycleUnit", &ViewStateRecord::cycleUnit, 0},
       {"LogCycle", &ViewStateRecord::logCycle, 0},
       {"AutoSave", &ViewStateRecord::autoSave, 0},
       {"SaveCycle", &ViewStateRecord::saveCycle, 0},
       {"Exec", &ViewStateRecord::exec, 0}}}},
    {"MONITOR", &COrdovaApp::m_vsMonitor,
     {{{"StNo", &ViewStateRecord::stNo, kNoSelection},
       {"ExNo", &ViewStateRecord::exNo, kNoSelection},
       {"Cycle", &ViewStateRecord::cycle, 0},
       {"Exec", &ViewStateRecord::exec, 0}}}},
    {"GMONITOR", &COrdovaApp::m_vsGMonitor,
     {{{"Group", &ViewStateRecord::group, kNoSelection},
       {"Cycle", &ViewStateRecord::cycle, 0},
       {"Exec", &ViewStateRecord::exec, 0}}}},
}};

constexpr auto kViewSection = "VIEW";
constexpr auto kMonitorKey = "Monitor";
constexpr auto kGroupMonitorKey = "GMonitor";
constexpr auto kLogKey = "Log";

} // namespace

QString ViewStateFilePath(const QString& workFolder)
{
    return FindProgramFile(workFolder, QLatin1String(kViewStateFileName));
}

bool SaveViewState(const COrdovaApp& app)
{
    CPrivateProfile file(ViewStateFilePath(app.m_workFolder));
    for (const ViewStateSection& section : kSections) {
        const ViewStateRecord& record = app.*section.record;
        for (const ViewStateKey& key : section.keys) {
            if (key.name)
                file.WriteString(QLatin1String(section.name), QLatin1String(key.name), FormatDecimal(record.*key.field));
        }
    }
    // The values set above are handed to the file object first; the result of this one call tells
    // whether saving worked.
    return file.Save();
}

bool SaveOpenViews(const QString& workFolder, const SavedOpenViews& open)
{
    CPrivateProfile file(ViewStateFilePath(workFolder));
    const QString section = QLatin1String(kViewSection);
    file.WriteString(section, QLatin1String(kMonitorKey), FormatDecimal(open.monitor ? 1 : 0));
    file.WriteString(section, QLatin1String(kGroupMonitorKey), FormatDecimal(open.groupMonitor ? 1 : 0));
    file.WriteString(section, QLatin1String(kLogKey), FormatDecimal(open.log ? 1 : 0));
    return file.Save();
}

void LoadViewState(COrdovaApp& app)
{
    const CPrivateProfile file(ViewStateFilePath(app.m_workFolder));
    for (const ViewStateSection& section : kSections) {
        // Listed fields are overwritten even when their key is missing, then with the default.
        // Fields a section does not list keep their value, such as rate in the MONITOR record.
        ViewStateRecord& record = app.*section.record;
        for (const ViewStateKey& key : section.keys) {
            if (key.name)
                record.*key.field = file.GetInt(QLatin1String(section.name), QLatin1String(key.name), key.defaultValue);
        }
    }
}

SavedOpenViews LoadSavedOpenViews(const QString& workFolder)
{
    const CPrivateProfile file(ViewStateFilePath(workFolder));
    const QString section = QLatin1String(kViewSection);
    // Only exactly 1 counts as open; a missing key reads as 0 and means closed. The values are
    // given by position, so their order must match the members of SavedOpenViews.
    return {file.GetInt(section, QLatin1String(kMonitorKey), 0) == kOpen,
            file.GetInt(section, QLatin1String(kGroupMonitorKey), 0) == kOpen,
            file.GetInt(section, QLatin1String(kLogKey), 0) == kOpen};
}
