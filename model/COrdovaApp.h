#pragma once

#include "model/DeviceLogQueue.h"
#include "model/GroupAddress.h"
#include "model/GroupRecord.h"
#include "model/ModelMutex.h"
#include "model/PollQueue.h"
#include "model/SerialSettings.h"
#include "model/SettingItem.h"
#include "model/SettingRequestQueue.h"
#include "model/StationTable.h"
#include "model/SystemTime.h"
#include "model/ViewStateRecord.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

class CCommChannel;

// State of a read whose answer a settings view waits for (the QZ5P expansion
// configuration and the model code): the view sets Pending before it queues
// the read; the engine sets Done when the answer was stored and Failed when
// the request ended without a value, so that the wait always ends.
enum class ReadDoneState : int { Pending = 0, Done = 1, Failed = 2 };

// The application's data model: the station table, the groups and their
// addresses, the channels, the three request queues, the request in flight,
// the read-back values and the settings the views hand to the polling engine.
// Every subsystem reads and writes the members directly.
//
// The program has one instance, `theApp`, that lives for the whole run; it is
// declared and defined in app/ (app/TheApp.h), apart from this class, so that
// tests and tools, which build fresh instances of their own, never carry it.
// Everything below app/ takes a COrdovaApp& and never names theApp.
//
// Threads: the polling thread and the user-interface thread share the object
// under one lock, LockModel(). The polling thread holds it for a pass, except
// while a link connects, and looks at the model afresh once it has it back;
// the user-interface thread takes it for each access (a read of values, an
// append to a queue, a change of the monitoring settings). No thread holds it
// across a blocking hand-over, a connection attempt or disk work: the polling
// thread lets it go before it writes log records or notifies a view, so the
// view's handler can take it itself. The lock is recursive so that a helper may
// lock again on the thread that already holds it.
class COrdovaApp
{
public:
    static constexpr int kChannelCount = 17;  // 0: serial/USB or the single TCP link; 1..16 groups
    static constexpr int kGroupCount = 16;
    static constexpr int kGroupMonitorSlots = 10;
    static constexpr int kCalendarFields = 5;

    COrdovaApp();
    ~COrdovaApp();
    COrdovaApp(const COrdovaApp&) = delete;
    COrdovaApp& operator=(const COrdovaApp&) = delete;

    using ModelLock = std::unique_lock<ModelMutex>;
    [[nodiscard]] ModelLock LockModel() const { return ModelLock(m_modelMutex); }
    // The polling thread hears whenever another thread has let the lock go;
    // set on that thread, cleared on any, both with the lock held.
    void SetModelReleaseListener(std::function<void()> listener) const
    {
        m_modelMutex.SetReleaseListener(std::move(listener));
    }
    void ClearModelReleaseListener() const { m_modelMutex.ClearReleaseListener(); }

    // Copies of parts of the model, taken together under the lock, for the
    // dialogs and views that show them without holding it: one part comes
    // back as it is, several as a tuple.
    //   const SerialSettings serial = app.LockedCopy(app.m_editSerial);
    //   const auto [timeout, retry] = app.LockedCopy(app.m_timeoutSec, app.m_retryMax);
    template <typename... Parts>
    [[nodiscard]] auto LockedCopy(const Parts&... parts) const
    {
        auto lock = LockModel();
        if constexpr (sizeof...(Parts) == 1)
            return (parts, ...);
        else
            return std::tuple<Parts...>(parts...);
    }

    // A copy of m_workFolder taken under the model's lock, for work on files
    // that must not hold the lock while it lists or reads them.
    QString WorkFolder() const { return LockedCopy(m_workFolder); }

    // Empties the setting and device-log queues and forgets where a device-log
    // read-out stood; the poll queue is left as it is. A queued read that a
    // view waits for ends as failed.
    void ClearRequestQueues();

    // --- The model -------------------------------------------------------
    // Filled with 17 closed channels by the constructor; the communication
    // settings are copied into them when the channel table is built.
    std::array<std::unique_ptr<CCommChannel>, kChannelCount> m_channels;
    // The serial device of channel 0 went away while the line was open, and
    // has not been seen back since.
    bool m_lineDeviceGone = false;
    StationTable m_stationTable;
    std::array<GroupRecord, kGroupCount> m_groups;
    // Entry 0: the single TCP link; entries 1..16: the groups' links.
    std::array<GroupAddress, kChannelCount> m_groupAddress;
    PollQueue m_pollQueue{m_stationTable};
    SettingRequestQueue m_settingQueue{m_stationTable};
    DeviceLogQueue m_deviceLogQueue;

    // --- Communication settings (CommSetting.ini) --------------------------
    int m_netType = 0;       // NetworkType, as read
    int m_timeoutSec = 0;    // answer time-out, whole seconds
    int m_retryMax = 0;      // resends after the first send
    SerialSettings m_serial;
    int m_localPort = 0;     // shown and edited; no link uses it
    // What the last reading of the file found outside what the dialog
    // allows, as "[SECTION] KEY=read -> taken", for the start to report.
    QStringList m_commSettingReplacements;
    // Working copies that the communication settings dialog edits.
    SerialSettings m_editSerial;
    std::array<GroupAddress, kChannelCount> m_editGroupAddress;

    // --- What the views ask the scheduler to poll ---------------------------
    bool m_monitoring = false;
    int m_monitorStation = 0;
    int m_monitorUnit = 0;
    int m_monitorInterval = 0;        // seconds: 5, 10, 20 or 30
    bool m_monitorUpdateNow = false;
    bool m_groupMonitoring = false;
    std::array<int, kGroupMonitorSlots> m_groupMonitorStations{};  // 0 = empty slot
    int m_groupMonitorInterval = 0;   // seconds: 5, 10, 20 or 30
    bool m_groupMonitorUpdateNow = false;
    bool m_logging = false;
    int m_logStation = 0;             // station shown when logging started
    int m_logUnit = 0;                // its QZ5P unit
    int m_logInterval = 0;            // seconds
    bool m_logViewOpen = false;
    int m_logCurrency = 0;            // CurrencyIndex of a logged charge
    bool m_autoSave = false;
    int m_autoSavePeriod = 0;         // index 0..5 of the auto-save period
    std::int64_t m_logPeriodStart = 0;
    QString m_saveFolder;             // CSV folder; empty: "log" in the working folder
    // Per station 1..99: the time of its last record whose monthly row was written.
    std::array<std::int64_t, StationTable::kStationsPerUnit> m_lastMonthlyTime{};

    // --- Device-log read-out -------------------------------------------------
    bool m_readoutBusy = false;
    int m_readoutStation = 0;
    int m_readoutNextRecord = 0;      // 1..2160
    int m_readoutLastRecord = 0;

    // --- The request in flight and the answer being collected ---------------
    std::string m_requestText;        // "%" + station + command + fields, no block check, no CR
    bool m_awaitingAnswer = false;
    SystemTime m_requestTime;         // when the request was sent
    int m_requestKind = 0;            // RequestKind
    std::string m_responseText;       // answer bytes collected so far
    bool m_responseComplete = false;  // the collected answer ends with CR
    SystemTime m_answerTime;          // when the last answer was completed
    int m_retryCount = 0;             // resends made for the request in flight
    // The station the line waits for (its request in flight, or its late
    // answer that a request to it waits for); 0 when none. Since: when the
    // line turned to it, or when it was last heard.
    int m_awaitedStation = 0;
    SystemTime m_awaitedSince;
    // By station: how long its answers take, in milliseconds, while they
    // come later than the time-out; 0 while they come in time.
    std::array<long, StationTable::kLastStation + 1> m_lateAnswerMs{};
    int m_memoryInitRounds = 0;       // retry rounds used by a memory initialisation
    SystemTime m_monitorCycleTime;
    SystemTime m_groupCycleTime;
    SystemTime m_logCycleTime;
    bool m_wasMonitoring = false;     // the running flags at the previous pass
    bool m_wasGroupMonitoring = false;
    bool m_wasLogging = false;

    // --- Results of setting reads ---------------------------------------------
    std::array<double, SettingItem::kValueSlots> m_readValue{};
    // The meter clock as read: year, month, day, hour, minute, two BCD digits each.
    std::array<QString, kCalendarFields> m_calendarText;
    // Settings transfers that have steps still to take or requests still
    // to end: they need the links even between their steps.
    int m_settingTransfers = 0;
    ReadDoneState m_expansionReadDone = ReadDoneState::Pending;
    ReadDoneState m_modelReadDone = ReadDoneState::Pending;
    int m_projectStationType = 0;     // StationType of the last model-code read or loaded project
    int m_projectStation = 0;
    int m_projectExpansionCount = 0;
    QString m_projectPath;
    bool m_projectLoaded = false;

    // --- Application ------------------------------------------------------------
    int m_language = 0;               // 0 Japanese, 1 English, 2 Chinese, 3 Korean
    QString m_workFolder;             // the current directory at start-up
    QString m_appFontName;
    double m_appFontSize = 0;
    bool m_resident = false;
    bool m_exitRequested = false;
    bool m_resumeViews = false;       // a start with a non-blank command line restores views
    bool m_splashWait = false;
    int m_windowMenuCount = 0;
    QRect m_viewArea;                 // where every view moves its frame when it opens
    ViewStateRecord m_vsMonitor;
    ViewStateRecord m_vsGMonitor;
    ViewStateRecord m_vsLog;

private:
    mutable ModelMutex m_modelMutex;
};

// Whether a monitor, group monitor, logging or device-log read-out polls:
// the settings dialogs then only show what is set.
bool IsPollingRunning(const COrdovaApp& app);

// Whether any job still needs the links: one that polls, a settings
// transfer under way, or setting requests that are queued or awaiting their
// answer. The links close only when none does.
bool AreLinksNeeded(const COrdovaApp& app);
// The same for a caller that holds the model's lock and may not take it
// again (the listener of its release).
bool LinksNeededUnderLock(const COrdovaApp& app);
