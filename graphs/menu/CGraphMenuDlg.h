#pragma once

#include "graphs/data/CGraphConfig.h"
#include "graphs/menu/CGraphMenuSchedule.h"
#include "graphs/menu/IAlarmSound.h"
#include "model/COrdovaApp.h"
#include "model/StationTable.h"
#include "platform/CTemplateDialog.h"

#include <QPointer>
#include <QTimer>

#include <array>
#include <memory>

class CExcelReport;
class CGTermSetupDlg;
class CGraphAlarm;
class CGraphSetupDlg;
class IGraphFrame;
class QAbstractButton;

// What the graph menu window uses besides the model and the frame; empty
// sound and clock members take the real ones (tests give their own).
struct GraphMenuServices {
    // The report object that the menu window owns from now on and lends to
    // the windows it opens. The main frame makes it: the report writer is a
    // neighbour of the graph side, which only passes the object on.
    std::shared_ptr<CExcelReport> report;
    std::unique_ptr<IAlarmSound> sound;  // the system's audio output when empty
    CGraphConfig::Clock clock;           // the system clock when empty
};

// The small tool window "グラフメニュー" from which the graph side is reached:
// graph settings, graph display setup, the demand and power-factor alarm
// switches and the CSV graph window. It owns the graph settings store with
// its database connection and the report object, and lends both to the
// windows it opens. Its one-second timer follows the logging state, drives
// the display setup and runs the alarm check and the alarm sound.
//
// The main frame creates it once and keeps a pointer, which goes null when
// the window is closed and destroyed; while a graph window, the settings
// dialog or the display setup is in sight, closing it only hides it.
class CGraphMenuDlg : public CTemplateDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 400;
    static constexpr int kTimerMs = 1000;
    static constexpr int kSettingsButton = 2500;
    static constexpr int kGraphButton = 2501;
    static constexpr int kDemandButton = 2502;
    static constexpr int kPowerFactorButton = 2503;
    static constexpr int kCsvGraphButton = 2504;
    // The logging intervals (s) at which demand can be watched.
    static constexpr int kMinDemandInterval = 60;
    static constexpr int kMaxDemandInterval = 600;
    // How long this window stays where it is before the alarms under it move.
    static constexpr int kSpreadSettleMs = 200;

    CGraphMenuDlg(COrdovaApp& app, IGraphFrame& frame, QWidget* parent = nullptr, GraphMenuServices services = {});
    ~CGraphMenuDlg() override;


    // The graph settings from Terminal.ini. While the graph settings dialog
    // is open its edits are not yet in the file, so they are kept.
    void LoadGraphSettings();
    // The application's logging flag and interval into the settings store.
    void CopyLoggingState();

    // One second.
    void OnTimer();
    // The alarm switches follow the logging state.
    void UpdateAlarmButtons();
    void CheckAlarms();
    void PlayAlarmSound();
    void ShowDemandAlarm(int terminal);
    void ShowPowerFactorAlarm(int terminal);
    void ShowGroupDemandAlarm(int groupIndex);

    void OnSettingsButton();
    void OnGraphButton();
    void OnCsvGraphButton();

    // Whether the window may close now: no graph window, settings dialog or
    // display setup is in sight.
    bool CanClose() const;

    // Every alarm in sight that lies under this window, another alarm or a
    // dialog, or over the main window's title or menu bar, goes to a free
    // place, so that each can be read and closed and the menus stay within
    // reach: when
    // this window is shown or moved, and after the screens changed and the
    // windows were put back onto them.
    void SpreadAlarms();

    using AlarmSlots = std::array<QPointer<CGraphAlarm>, StationTable::kRecords>;

    std::unique_ptr<CGraphConfig> m_pConfig;
    std::shared_ptr<CExcelReport> m_pExcel;  // held by this window alone
    QPointer<CGTermSetupDlg> m_pTermSetupDlg;
    QPointer<CGraphSetupDlg> m_pSetupDlg;
    AlarmSlots m_pfAlarms;
    AlarmSlots m_demandAlarms;
    std::array<QPointer<CGraphAlarm>, COrdovaApp::kGroupCount> m_groupAlarms;
    QTimer m_timer;
    CGraphMenuSchedule m_schedule;

protected:
    void OnInitDialog() override;
    void OnCancel() override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The buttons' tips in the new language; the alarms, wider in it, make
    // room for each other.
    void OnLanguageChange() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    bool IsSwitchOn(int buttonId) const;
    CGraphAlarm* ShowAlarm(QPointer<CGraphAlarm>& slot, int kind, int number, bool isGroup);
    void PlaceAlarm(CGraphAlarm* alarm) const;
    int StationTypeOf(int station) const;
    bool AnyAlarmOpen() const;
    void DestroyOwnedWindows();
    void KeepClearOfDialogs();
    void SetButtonTips();

    COrdovaApp& m_app;
    IGraphFrame& m_frame;
    // Spreads the alarms once this window has come to rest where the window
    // manager put it, or the user moved it.
    QTimer m_spreadTimer;
    bool m_shownBefore = false;
    std::unique_ptr<IAlarmSound> m_sound;
};
