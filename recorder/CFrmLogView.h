#pragma once

#include "comm/CEngineFedView.h"
#include "recorder/CLogListModel.h"
#include "recorder/LogViewContext.h"

#include <cstdint>
#include <memory>

class CAsyncMsgBox;
class QTableView;
class QTimer;

// The logging view: where logging starts and stops, with its interval, the
// currency of the charge column, auto-save and the saving of the temporary
// logs as CSV files. Its list shows the newest records of one station (or
// QZ5P unit): read back from the unit's temporary log when the station is
// chosen, then one row more after each logging poll of it. At most one is
// open; the temporary logs are written only while it is, and each opening
// starts them afresh.
class CFrmLogView : public CEngineFedView
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 339;
    static constexpr int kTitleString = 3008;

    explicit CFrmLogView(LogViewContext context, QWidget* parent = nullptr);
    ~CFrmLogView() override;

    // --- The polling engine's notices ---------------------------------------------------
    void ShowNewRecord(int station) override;

    // --- Handlers -------------------------------------------------------------------------
    void OnInitialUpdate() override;
    // byUser: the user chose the station; a reload for the polling engine
    // leaves the keyboard focus where it is, so that no other window being
    // edited loses it to this view.
    void LoadLogFile(bool byUser = true);
    void OnUnitChange();
    void OnCurrencyChange();
    void OnRowsChange();
    void OnCycleUnit(int id);
    void OnLogCycle(int id);
    void OnSaveCycle(int id);
    void OnAutoSave();
    void OnSaveOne();
    void OnSaveSelected();
    void OnSaveAll();
    void OnSaveGroup();
    void OnStartStop();
    void OnCloseButton();

    // --- What it shows --------------------------------------------------------------------
    CLogListModel& ListModel() { return m_listModel; }
    QTableView* List() const { return m_list; }
    int Station() const { return m_nStation; }
    int Unit() const { return m_nUnit; }
    std::int64_t RowNo() const { return m_nRowNo; }
    bool IsLogging() const { return m_bLogging; }
    bool IsMinuteUnit() const { return m_bMinuteUnit; }
    const CAsyncMsgBox* Notice() const { return m_pNotice.get(); }
    // The number of rows chosen in the rows combo.
    int RowsShown() const;

protected:
    void OnEngineUpdate(quintptr wParam) override;
    void OnLanguageChange() override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ConnectControls();
    void SetCaptions();
    void LabelPeriodRadios(int unit);
    void ShowCurrencyChoice(int type);
    void EnableSettings(bool enable);
    void EnableUnitChoice(bool enable);
    void FillStationCombo();
    void FillRowsCombo();
    void NameRowChoices();
    void ChooseUnit(int index);
    void RestoreSettings();
    void BuildColumns();
    void InsertRecordRow(int station);
    void StartLogging();
    void StopLogging();
    void OpenSaveDialog(int mode);
    void CloseNotice();
    void Register();
    void ReportShownStation();
    int StationOfCombo() const;
    int StationType() const;
    int ShownUnit() const;
    QString TempLogPath(int station, int unit) const;
    bool AskToClearData();
    void TellOfKeptRecords();
    // Says in the view when the log files cannot be written, and when they
    // can again.
    void ShowLogFileState();

    LogViewContext m_context;
    COrdovaApp& m_app;
    CLogListModel m_listModel;
    QTableView* m_list = nullptr;
    int m_nStation = 0;
    int m_nUnit = 0;
    std::int64_t m_nRowNo = 0;
    bool m_bLogging = false;
    bool m_bMinuteUnit = false;
    std::unique_ptr<CAsyncMsgBox> m_pNotice;
    QTimer* m_fileStateTimer = nullptr;
    bool m_logFilesFailing = false;  // as the view last said
};
