#pragma once

#include "comm/CEngineFedView.h"
#include "platform/CVeltrameter1.h"
#include "settings/CFrmSetTermDoc.h"
#include "settings/CSettingTransfer.h"
#include "settings/ItemTextTable.h"
#include "settings/ItemValueDisplay.h"
#include "settings/ModelLayouts.h"
#include "settings/ProjectFile.h"
#include "settings/SetTermFormState.h"
#include "settings/SetTermViewContext.h"
#include "settings/ValueNormalizers.h"

#include <QHash>
#include <QRect>
#include <QTimer>
#include <array>
#include <functional>

class CBackTabCtrl;
class CFormScroller;
class QPushButton;

// The terminal settings view: reads the settings of meters into its form
// and writes them back, for one station, the stations of one group or all
// stations. It is a form on dialog 335 that carries the setting groups of
// every model; the layout of the station shown decides which of them are
// used. At most one is open; while it is, it is the engine's registered
// terminal settings view, whose value table the answered reads fill.
//
// Where the parts of the view are, from the top:
// - CFrmSetTermViewFiles.cpp: the project files;
// - CFrmSetTermView.cpp: the form's controls, the first update, the apply
//   modes and the station and unit choices;
// - CFrmSetTermViewLayout.cpp: the model layouts (LayoutForModel and the six
//   LayoutQZxx, each of which may add the captions, ranges, limits and
//   options of its model), the QZ5P pages (CreateQZ5PTabs, OnTabSelChange,
//   LayoutQZ5PTab), the unit selector and the front panel's place;
// - CFrmSetTermViewTransfer.cpp: the transfers (the Read/Set buttons and
//   button 1581: TransferItem, OnTransferAll, which queue their requests
//   through CSettingTransfer) and the read-back display (StoreItemValue,
//   OnSetTermResult, ShowItemValue);
// - CFrmSetTermViewInputs.cpp: the inputs and the front panel's preview of
//   them: the radio handlers (OnRadioClicked and the named handlers), the
//   edit hooks OnValueSetFocus, OnValueKillFocus (the validation, which
//   stores the value text) and PreviewItem (the panel while editing);
// - CFrmSetTermViewStation.cpp: which station and model the form shows.
// A part calls only the parts below it, so that the files of the view
// depend on each other one way.
class CFrmSetTermView : public CEngineFedView
{
    Q_OBJECT
    // The main frame asks for it to enable saving a project file.
    Q_PROPERTY(int station MEMBER m_station)
public:
    static constexpr int kTitleString = 3004;

    explicit CFrmSetTermView(SetTermViewContext context, QWidget* parent = nullptr);
    ~CFrmSetTermView() override;

    // --- The polling engine ------------------------------------------------------------------
    void StoreItemValue(int unit, int item, const QString& text) override;

    // --- The view ----------------------------------------------------------------------------
    void OnInitialUpdate() override;
    void LoadCaptions();
    void OnApplyAll();
    void OnApplyGroup();
    void OnApplyOneStation();
    void OnStationSelChange();
    void OnUnitSelChange();
    void EnableUnitSelection(bool enable);
    void PlaceFrontPanel();
    void OnItemButton(int id);

    // --- Transfers ---------------------------------------------------------------------------
    void TransferItem(int index);
    void OnTransferAll();
    void CheckLinks();
    bool IsTransferring() const { return m_transfer.IsRunning(); }
    CSettingTransfer& Transfer() { return m_transfer; }
    // The form as a transfer takes it.
    SetTermFormState TakeFormState() const;

    // --- Read-back display ------------------------------------------------------------------
    long OnSetTermResult(quintptr wParam, qintptr lParam);
    void ShowItemValue(int code);

    // --- Layouts ------------------------------------------------------------------------------
    void LayoutForModel();
    void LayoutQZ6C();
    void LayoutQZ6D();
    void LayoutQZ9H();
    void LayoutQZ2E();
    void LayoutQZ3T();
    void LayoutQZ5P();
    void ShowSettingGroup(int index, bool show);
    void EnableSettingGroup(int index, bool enable);
    void EnableGroupsForUnit(int unit);
    void RelayoutRateGroups(bool shared);
    void RelayoutPresetGroups(bool shared);
    void SetSettingMode(int mode);
    void CreateQZ5PTabs();
    void NameQZ5PTabs();
    void OnTabSelChange();
    void LayoutQZ5PTab(int page);

    // --- Inputs -------------------------------------------------------------------------------
    void OnRadioClicked(int id);
    void OnCtTypeRadio(int id);
    void OnPulseUnitRadio(int id);
    void OnLogRadio(int id);
    void OnFileRadio(int id);
    void OnAverageRadio(int id);
    void ShowFileSwitch(int index);
    void OnValueSetFocus(int id) override;
    void OnValueKillFocus(int id) override;
    void OnValueEditChange(int id);
    void OnRateSetFocus(int id);
    void OnRateChange(int id);
    void OnCalendarSetFocus(int id);
    void OnCalendarChange(int id);
    void CommitFocusedEdit();
    QString NormalizeEditText(int id, const QString& text) const;
    void PreviewItem(int index);
    // The QZ5P channel inputs and the demand alarm inputs: the focus of
    // their edits and the change of their text, the hidden mirrors of the
    // channel radios included.
    void OnScalingSetFocus(int id);
    void OnPrescaleSetFocus(int id);
    void OnDemandSetFocus(int id);
    void OnAnalogEditChange(int id);
    void OnPulseEditChange(int id);
    void OnDemandEditChange(int id);

    // --- Project files ------------------------------------------------------------------------
    // Writes the value table of the view's station to the file (callers run
    // CommitFocusedEdit first); reads a file into the value table and puts
    // the view into offline mode for the file's station. A failure changes
    // neither the file on disk nor the view; the caller reports it.
    static ProjectFile::Error SaveProjectFile(CFrmSetTermView* view, QString path);
    static ProjectFile::Error LoadProjectFile(CFrmSetTermView* view, QString path);
    void EnterOfflineMode();

    CVeltrameter1& Panel() { return m_panel; }
    CFrmSetTermDoc& GetDocument() { return m_document; }
    CFormScroller& Scroller() { return *m_scroller; }

    // --- Members that the parts of the view share -------------------------------------------
    int m_station = 0;          // the station the form is laid out for
    int m_unit = 0;             // the selected unit; 0 the station itself or a QZ5P main unit
    int m_ct1Maximum = 4000;    // the largest CT-1 primary current of the layout
    int m_settingMode = 0;      // 0 display mode, 1 setting mode
    int m_applyMode = ApplyMode::OneStation;
    ItemTextTable m_itemText;
    int m_lastEditId = 0;
    std::array<int, SetTermId::kUnitItemPlaces> m_unitItem{};
    int m_currentTab = 0;
    ItemDisplayState m_display;  // moving-average counts and the unit kind shown

protected:
    void OnEngineUpdate(quintptr wParam) override;
    void OnLanguageChange() override;

private:
    void BindControls();
    void ConnectControls();
    void ConnectChannelEdits();
    void ReplaceTabControl();
    void PlaceGroups();
    void MoveGroup(int index, QPoint topLeft);
    QRect GroupRect(int index) const;
    void ApplyModelLayout(int stationType);
    void ApplyModelDetails(const ModelLayout& layout);
    void SetEditLimits(std::span<const EditLimit> limits);
    void SetRangeLabels(std::span<const RangeLabel> ranges);
    void ApplyQZ5PPageDetails(int page);
    void RepairChoices();
    void ResetFormValues();
    void ClearValueControls();
    void ApplyQZ5PStates(bool visibility);
    void ShowRateRows(bool show);
    void FillStationCombo();
    void FillGroupCombo();
    int StationTypeOf(int station) const;
    RangeContext TakeRangeContext() const;
    QString NormalizeCheckedOnly(int id, const QString& text) const;
    bool ShowsQZ5P() const;
    bool IsProjectLoaded() const;
    void RepaintUnitKinds();
    void PreviewAfterMnemonic(const char* mnemonic, std::function<void()> preview);
    void ShowChannelFocus(int id);
    void PreviewChannelEdit(int id);

    // Transfers.
    bool BeginTransfer();
    bool ConfirmWrite(int question);
    void ConfirmThen(const SetTermFormState& form, int question, const std::function<void()>& proceed);
    void StartTransfer(std::vector<TransferStep> steps);
    void OnTransferFinished(CSettingTransfer::Outcome outcome);
    void SetTransferButtonsEnabled(bool enabled);
    QString ItemName(int index, int item) const;
    void PutScreens(int index);
    void CopyAverageToAllUnits();
    bool NoStationSelected();

    void ApplyDisplay(const ItemDisplay& display);
    void OnEditTextChanged(int id);
    void SetValueEditText(int id, const QString& text);
    void PutModes(const std::vector<FaceMode>& screens);
    void PutCalendar(int id);
    void WriteRows(int code, const QString& text, bool allRows);

    SetTermViewContext m_context;
    COrdovaApp& m_app;
    CFrmSetTermDoc m_document;
    CVeltrameter1 m_panel;
    CSettingTransfer m_transfer;
    std::function<void(CSettingTransfer::Outcome)> m_afterTransfer;
    std::array<QPushButton*, 30> m_itemButtons{};
    std::array<QPushButton*, 10> m_analogButtons{};
    std::array<QPushButton*, 4> m_pulseButtons{};
    QRect m_comboRect;   // the station selector as the template places it
    QRect m_panelRect;   // the front panel as the template places it
    QTimer m_previewPause;  // the moment a mnemonic stands before the value
    std::function<void()> m_afterPause;
    CBackTabCtrl* m_tabs = nullptr;  // the QZ5P pages, control 2105
    CFormScroller* m_scroller = nullptr;
};
