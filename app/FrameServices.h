#pragma once

#include <functional>
#include <memory>

class CLogRecorder;
class COrdovaApp;
class CViewRegistry;
class IRecordWriter;

// What the main frame has done by the links, the configuration files and
// the recorder while it is created, while it runs and while it closes (the
// polling thread is the frame's own). The frame calls each on the
// user-interface thread; an empty one is skipped. Tests replace them.
struct FrameServices
{
    // CommSetting.ini and the channel table, the station and group sections
    // of Terminal.ini, each station's run-time fields, the group usage.
    std::function<void(COrdovaApp&)> loadConfiguration;
    // Makes the recorder that the frame owns from its creation to its end:
    // the writer the polling engine calls, the measurement database (opened
    // with the frame, closed by the confirmed close, re-created by command
    // 32786) and the auto-save of the logs. views: where the logging view
    // registers. Without it the hooks below stand in for it.
    std::function<std::unique_ptr<CLogRecorder>(COrdovaApp&, const CViewRegistry& views)> makeRecorder;
    // Without a recorder of the frame's own: the writer that the polling
    // engine calls on its thread, or none (not owned), and what the frame
    // does with the database and the logs instead.
    IRecordWriter* recorder = nullptr;
    std::function<void(COrdovaApp&)> openDatabase;
    std::function<void(COrdovaApp&)> closeDatabase;
    // The station status section of Terminal.ini, at the confirmed close.
    std::function<void(COrdovaApp&)> saveTerminalStatus;
    // Closes every open channel by its type.
    std::function<void(COrdovaApp&)> closeChannels;
    // When the polling thread found the auto-save period elapsed and
    // auto-save is on: moves the temporary logs to CSV files.
    std::function<void(COrdovaApp&)> autoSaveLogs;
    // Periodically: closes the serial or USB line whose device went away.
    std::function<void(COrdovaApp&)> checkSerialDevice;
};

// The services of the parts of the program that exist.
FrameServices DefaultFrameServices();

// Every station's poll chain at its beginning, nothing pending or answered,
// the demand-log times at their epoch.
void ResetStationRunState(COrdovaApp& app);

// Closes every open channel of the 17.
void CloseAllChannels(COrdovaApp& app);
