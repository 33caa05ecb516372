#pragma once

#include "graphs/data/CsvGraphChannelSetting.h"
#include "graphs/data/GraphCodes.h"
#include "graphs/data/GraphGroupSetting.h"
#include "graphs/data/GraphSeries.h"
#include "graphs/data/GraphTermSetting.h"
#include "graphs/data/SeriesTerminals.h"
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
class CGraphQueries;
class CPrivateProfile;
class CReaderStores;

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
// A group's members are its stations and, for a QZ5P station, its power
// measurement units (kinds 'B' and 'E'; the columns of the analog and pulse
// input units hold no energy, power, current or voltage). Every group series,
// its totals and its member series alike, counts the same members, so a
// group never shows two different totals.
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

    // --- Database -------------------------------------------------------
    // Opens the graph side's connection to the measurement database beside
    // the working folder; 1 when open. A missing file is not created here:
    // reads find no data until it can be opened (each read tries again).
    int OpenDatabase();
    void CloseDatabase();

    // A copy of the settings (and the clock) with a connection of its own,
    // closed until opened: for a worker thread that reads series while this
    // store serves the windows.
    std::unique_ptr<CGraphConfig> CloneSettings() const;
    // The settings (and the clock) of another store of the same model, this
    // store's connection kept as it is: a worker's store brought up to date.
    void TakeSettingsOf(const CGraphConfig& other);
    // Whether the connection is to be open: OpenDatabase was called and
    // CloseDatabase has not been since.
    bool DatabaseWanted() const { return m_databaseWanted; }
    // Wants the connection without opening it here: the first read opens
    // it, on the thread that reads.
    void MarkDatabaseWanted() { m_databaseWanted = true; }
    // The stores that read a page's graphs beside this one; CloseDatabase
    // closes their connections too.
    CReaderStores& PageReaders() { return *m_pageReaders; }
    // Has the page readers' connections opened in the background (the
    // graph menu, as it opens the database).
    void OpenPageReaders();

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

    // --- Energy series ------------------------------------------------------
    // A day in 48 half-hour (TimeUnit::HalfHour) or 24 hour slots: per slot
    // the counter increase of the item, and the running total of the values
    // that are at least 0. An unknown time unit gives empty series. number
    // is the terminal index, or the group number for a group (whose series
    // is always active energy). unitKind is the UnitKind of an expansion
    // unit ('C' analog: item 10 gives slot averages of channel `channel`,
    // marked -1e10; 'D' pulse: item 11 gives the channel's count times its
    // scale) or 0. Items a terminal does not have give markers in every slot.
    EnergySeries GetDailyData(bool isGroup, int number, QDate day, int timeUnit, bool fillGaps, int item,
                              int unitKind, int channel) const;

    // One value per day from firstDay to lastDay (none when lastDay is
    // earlier): the day's increase from the previous day's last reading to
    // its own, as the Monthly rows hold them (from the Daily table where
    // they give no increase). Analog units give the day's digital values,
    // with a cumulative series of zeros.
    EnergySeries GetMonthlyData(bool isGroup, int number, QDate firstDay, QDate lastDay, bool fillGaps, int item,
                                int unitKind, int channel) const;

    // The member series of a group's daily or monthly active-energy graph,
    // one per member station in station order: the station's series plus
    // those of its power units (values of at least 0 only; -1 where none
    // has one). The group series of GetDailyData / GetMonthlyData is their
    // sum.
    std::vector<GroupMemberSeries> GetGroupDailyMembers(int group, QDate day, int timeUnit, bool fillGaps) const;
    std::vector<GroupMemberSeries> GetGroupMonthlyMembers(int group, QDate firstDay, QDate lastDay,
                                                          bool fillGaps) const;
    // A group's daily or monthly series made from member series that have
    // been read already: the same as GetDailyData / GetMonthlyData of the
    // group, without reading the members a second time. count: the slots of
    // the day, or the days of the range.
    static EnergySeries GroupSeriesOf(const std::vector<GroupMemberSeries>& members, int count, bool fillGaps);

    // --- Demand ---------------------------------------------------------------
    // The current 30-minute demand window of a terminal or group: measured
    // demand minute by minute and its prediction to the window's end.
    DemandSeries GetDemandData(bool isGroup, int number) const;
    DemandSeries GetStationDemand(int terminal) const;
    // The demand predicted for the end of the current window; 0 when none.
    double GetLatestDemand(bool isGroup, int number) const;

    // --- Power factor and historical series ----------------------------------
    // The power factor of the newest row (single precision, as the alarm
    // compares it); -1 for analog and pulse units, 1.0 when there is no row.
    float GetLatestPowerFactor(int terminal, int lineType, int unitKind) const;

    // Per slot the power factor of the slot's averages, by the terminal's
    // line type; -1 where there is no data. Groups and analog or pulse
    // units have no power factor: every slot -1. Empty for an unknown time
    // unit.
    std::vector<double> GetPowerFactorData(bool isGroup, int terminal, QDate day, int timeUnit,
                                           int unitKind) const;

    // Up to three series of slot averages of power, current or voltage
    // (HistoricalQuantity), as many as the model and wiring have; count >= 1
    // for every quantity of a known kind, a series without data all -1.
    HistoricalSeries GetHistoricalData(bool isGroup, int number, QDate day, int timeUnit, int quantity,
                                       int unitKind) const;

    // --- Dates in the database -------------------------------------------------
    // The first and last day with rows in Daily<n>, or in Monthly; null
    // dates when there are none.
    DateSpan GetDailyDateSpan(int terminal) const;
    DateSpan GetMonthlyDateSpan() const;

    // --- What the series read about a terminal ------------------------------
    SeriesTerminals TerminalsForSeries() const { return {m_terminals, m_app}; }
    // The UnitKind of an expansion-unit terminal of a QZ5P station (as the
    // station table has it), 0 for a station or a unit of another model.
    int UnitKindOf(int terminal) const;
    QDateTime Now() const;
    // The queries of the graph data service on this store's connection,
    // which is opened again when it was wanted and is closed.
    CGraphQueries Queries() const;
    // Whether a series reads each day of a table that it needs with one
    // query (the default) or each slot with queries of its own; the results
    // are the same. The rows read go with the series: the next one reads
    // anew and sees what the recorder has added.
    void SetWholeDayReads(bool on) { m_wholeDayReads = on; }

    // --- The records ------------------------------------------------------------
    std::unique_ptr<CAdoConnection> m_pDatabase;
    QString m_workFolder;
    GraphTerminals m_terminals;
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
    // The connection, opened again when it was wanted and is closed.
    CAdoConnection* Connection() const;
    int OpenConnection() const;
    // The queries for one series: they keep the days they read.
    CGraphQueries SeriesQueries() const;

    COrdovaApp& m_app;
    Clock m_clock;
    bool m_databaseWanted = false;
    bool m_wholeDayReads = true;
    std::unique_ptr<CReaderStores> m_pageReaders;
};
