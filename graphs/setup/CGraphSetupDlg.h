#pragma once

#include "model/COrdovaApp.h"
#include "platform/CTemplateDialog.h"

#include <QDate>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class CBatchExportWorker;
class CExcelReport;
class CGraphConfig;
class CGraphProgressDlg;
class IGraphFrame;
class QComboBox;

// The window "グラフ表示セットアップ" in which the user chooses what the
// database graph window shows: the graph kind, stations or groups, the day
// or month, the quantity, the time unit and the gap filling. "グラフ表示"
// asks for the stations or groups in a picker, has the main frame show the
// database graph window and hands it the choice; "選択保存" and "全て保存"
// export the choice for the listed stations or groups to workbooks.
//
// The graph menu window creates it, lends it the settings store and the
// report object, and drives it every second (the logging state) and every
// minute (the date lists).
class CGraphSetupDlg : public CTemplateDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 407;
    static constexpr int kFirstKindRadio = 2520;
    static constexpr int kKindCount = 5;
    static constexpr int kStationsRadio = 2532;
    static constexpr int kGroupsRadio = 2533;
    static constexpr int kListLabel = 2534;
    static constexpr int kTerminalList = 1579;
    static constexpr int kOptionsBox = 2536;
    static constexpr int kDateList = 2550;
    static constexpr int kFirstTimeUnitRadio = 2539;
    static constexpr int kItemList = 2549;
    static constexpr int kFillGapsCheck = 2551;
    static constexpr int kMonthList = 2558;
    static constexpr int kHistoricalItemList = 2561;
    static constexpr int kDayList = 2566;
    static constexpr int kEndDateEdit = 2559;
    static constexpr int kShowGraphButton = 2552;
    static constexpr int kSaveSelectedButton = 2553;
    static constexpr int kSaveAllButton = 2554;
    static constexpr int kCloseButton = 2555;

    CGraphSetupDlg(COrdovaApp& app, CGraphConfig& config, CExcelReport& excel, IGraphFrame& frame,
                   QWidget* parent = nullptr);
    // A running export is cancelled and waited for.
    ~CGraphSetupDlg() override;


    // Every second: the kinds that need logging follow the logging state.
    void CheckLoggingState();
    // The day and month lists from the database, when it has a newer day.
    void RefreshDateLists();

    // The choice of the controls. station: the entry of the station or group
    // list when useTerminalList, else 0. False when the choice is incomplete;
    // on success the window is hidden.
    bool GetGraphSelection(QDate& start, int& station, QDate& end, int& item, bool useTerminalList);

    void OnShowGraph();
    void OnSaveSelected();
    void OnSaveAll();
    void OnKindChanged();
    void OnAggregationChanged();
    void OnTerminalChanged();
    void OnMonthChanged();
    void OnDayChanged();

    // Dialog data exchange of the radio groups and the check box.
    void ReadControls();
    void WriteControls();
    void UpdateKindLayout();

    QComboBox* Combo(int id) const;

    // The progress window of the export of count sheets: made on first use,
    // shown on top and reset.
    void ShowExportProgress(int count);
    // True while a batch export runs.
    bool IsExporting() const { return m_pExport != nullptr; }

    CGraphConfig* m_pConfig;
    CExcelReport* m_pExcel;
    // Owned here; its Qt parent is the menu window, as this window is
    // disabled while an export runs.
    QPointer<CGraphProgressDlg> m_pProgress;
    // The terminals or group numbers chosen in the last picker.
    std::vector<int> m_selection;
    int m_kind = 0;
    int m_aggregation = 0;
    int m_timeUnit = 0;
    int m_fillGaps = 0;
    // The graph menu window's reload of the graph settings, run each time
    // the window is shown.
    std::function<void()> m_reloadSettings;

protected:
    void OnInitDialog() override;
    void showEvent(QShowEvent* event) override;
    void OnLanguageChange() override;

private:
    void PlaceMonthlyControls();
    void FillFixedLists();
    void NameFixedLists();
    void FillTerminalList(bool groups);
    void EnableLoggingKinds();
    bool PickStations(int kind, int item);
    bool PickGroups();
    void OpenGraphWindow(const QDate& start, const QDate& end, int item);
    // The batch export to workbooks of the listed stations or groups, on a
    // worker thread; this window stays disabled and hidden until it ends.
    void BatchExport(bool selectedOnly);
    // Starts the worker; false when there is nothing to run.
    bool StartBatchExport(bool selectedOnly);
    void OnExportFinished();

    std::unique_ptr<CBatchExportWorker> m_pExport;

    COrdovaApp& m_app;
    IGraphFrame& m_frame;
};
