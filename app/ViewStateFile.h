#pragma once

#include <QString>

class COrdovaApp;

// Ordova.ini in the working folder: which views were open when the program
// was last closed ([VIEW]) and what the monitor, group monitor and logging
// views showed when a resident program was last ended from the tray
// ([MONITOR], [GMONITOR], [LOG]), so that a start with "-s" brings them back.

inline constexpr auto kViewStateFileName = "Ordova.ini";

// The views that [VIEW] marks as open: exactly 1 counts, anything else not.
struct SavedOpenViews
{
    bool monitor = false;
    bool groupMonitor = false;
    bool log = false;
};

QString ViewStateFilePath(const QString& workFolder);

// Writes [LOG], [MONITOR] and [GMONITOR] from the application's view-state
// values; false when the file could not be written.
bool SaveViewState(const COrdovaApp& app);

// Writes [VIEW]; false when the file could not be written.
bool SaveOpenViews(const QString& workFolder, const SavedOpenViews& open);

// Reads [LOG], [MONITOR] and [GMONITOR] into the view-state values; a missing
// key gives -1 for stations, units and the group, 0 for everything else.
void LoadViewState(COrdovaApp& app);

SavedOpenViews LoadSavedOpenViews(const QString& workFolder);
