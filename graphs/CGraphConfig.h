#pragma once

#include "graphs/CsvGraphChannelSetting.h"
#include "graphs/GraphCodes.h"
#include "graphs/GraphGroupSetting.h"
#include "graphs/GraphSeries.h"
#include "graphs/GraphTermSetting.h"
#include "model/COrdovaApp.h"
#include "model/StationTable.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CAdoConnection;
class CPrivateProfile;

// The graph side's settings and its reader of the measurement database.
//
// Settings: the graph sections of Terminal.ini ([GRAPH TERMINAL],
// [GRAPH GROUP], [CSV GRAPH]) per terminal, group and CSV channel, with the
// core keys of the stations and groups read alongside. The records are
// edited in place by the settings dialogs and written on their OK; the graph
// side writes only its own keys, never the core keys that the station and
// group dialogs own.
//
// Series: daily, monthly, demand, historical and power-factor series of a
// terminal (station + 100 x unit) or a group (1..16), read through the graph
// side's own database connection on the user-interface thread. A point
// without data is kMissingValue (-1), kMissingAnalog (-1e10) in series of
// digital converted values. While the connection is closed every read finds
// no data.
//
// A group's members are its stations and, for a QZ5P station, those of its
// expansion units that measure energy (every kind but the analog and pulse
// input units, whose columns hold no energy). Every group series, its totals
// and its member series alike, counts the same members, so a group never
// shows two different totals.
class CGraphConfig
{
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int kTerminals = StationTable::kRecords;
    static constexpr int kCsvChannels = 2;

    // app: the model whose station table gives the types, unit kinds and
    // prescales; its working folder is copied here. clock: the local time
    // of "now" (demand windows, file names); the system clock when empty.
    explicit CGraphConfig(COrdovaApp& app, Clock clock = {});
    ~CGraphConfig();
    CGraphConfig(const CGraphConfig&) = delete;
    CGraphConfig& operator=(const CGraphConfig&) = delete;

    // --- Settings (Terminal.ini) -------------------------------------------
    QString SettingsFilePath() const;

    // The whole load: file options; per station its connection and terminal
    // record, and for a QZ5P (in the station table) its units' records with
    // their type forced to QZ5P; then groups and CSV channels. One reading
    // of the file.
    void LoadGraphSettings();

    // The parts; each overload without a file reads the file anew.
    void LoadTerminal(int terminal);
    void LoadTerminal(const CPrivateProfile& file, int terminal);
    void LoadConnection(int station);
    void LoadConnection(const CPrivateProfile& file, int station);
    void LoadFileOptions();
    void LoadFileOptions(const CPrivateProfile& file);
    void LoadGroups();
    void LoadGroups(const CPrivateProfile& file);
    void LoadCsvGraph();
    void LoadCsvGraph(const CPrivateProfile& file);

    // Writers of the graph keys; false when the file could not be written.
    bool SaveGroups();
    bool SaveTerminals();
    bool SaveFileOptions();
    bool SaveCsvGraph();

    // --- Names ------------------------------------------------------------
    // A file or sheet name from a pattern: %T the graph kind's name, %N the
    // station ("5", "12(M)", "12(3)", "12(3-CH1)") or group ("G5"), %D the
    // current time as yyyyMMddhhmmss, %G the group name. Names taken from
    // the settings are made safe for a file name (GroupFileName).
    QString MakeFileName(const QString& pattern, int kind, bool isGroup, int number, int channel) const;

    // The name of group index 0..15 as it goes into a file or folder name:
    // the group's name without surrounding blanks, or "Group%02d" when it
    // has none; separators, "..", ":" and control characters replaced by
    // "_"; and, when another group would give the same name, "_%02d" of the
    // group number appended, so two groups never share a file.
    QString GroupFileName(int groupIndex) const;

    // 1 when a registered station 1..99 belongs to group index 0..15.
    int HasConnectedGroupMember(int groupIndex) const;

    const COrdovaApp& App() const { return m_app; }
    QDateTime Now() const;

    // --- The records ------------------------------------------------------------
    QString m_workFolder;
    std::array<GraphTermSetting, kTerminals> m_terminals;
    int m_logInterval = 0;
    int m_logging = 0;
    std::array<GraphGroupSetting, COrdovaApp::kGroupCount> m_groups;
    std::array<CsvGraphChannelSetting, kCsvChannels> m_csvChannels;
    QString m_stationFolder;
    QString m_groupFolder;
    QString m_stationFileName;
    QString m_groupFileName;
    int m_groupSubfolders = 0;

private:
    QString ReportFolder(const QString& value) const;
    QString StationNumberText(int number, int channel) const;
    QString StationGroupText(int terminal) const;
    template <class Write>
    bool WriteSettings(Write write) const;

    COrdovaApp& m_app;
    Clock m_clock;
};
