#pragma once

#include "comm/CEngineFedView.h"
#include "platform/CVeltrameter1.h"
#include "settings/CFrmSetValueDoc.h"
#include "settings/CSettingTransfer.h"
#include "settings/SetTermViewContext.h"
#include "settings/ValueResetPlan.h"

#include <QTimer>
#include <functional>

// The measured-value reset view: reads back, clears or presets the
// counters of the meters (energies, load hours, counts, pulse counts) for
// one station, the stations of a group or all stations. A form on dialog 337
// with eleven value rows; the layout of the station's model decides which
// rows are used. At most one is open; while it is, it is the engine's
// registered value reset view, told of every answered setting read.
class CFrmSetValueView : public CEngineFedView
{
    Q_OBJECT
public:
    static constexpr int kTitleString = 3005;

    explicit CFrmSetValueView(SetTermViewContext context, QWidget* parent = nullptr);
    ~CFrmSetValueView() override;

    // --- The form ------------------------------------------------------------------------
    void OnInitialUpdate() override;
    void LoadCaptions();
    void OnApplyOneStation();
    void OnApplyGroup();
    void OnApplyAll();
    void OnStationSelChange();
    void OnUnitSelChange();
    void EnableValueRow(int index, bool enable);
    void SetButtonMode(int mode);
    void ShowGroupCountRow(bool show);
    int GetSelectedUnit() const;
    void LayoutForType(int stationType);

    // --- Transfers -------------------------------------------------------------------------
    void OnSetButton(int id);
    void OnClearButton(int id);
    void TransferItem(int index);
    void OnTransferAll();
    void ReadWiringSystem();
    bool IsTransferring() const { return m_transfer.IsRunning(); }
    CSettingTransfer& Transfer() { return m_transfer; }
    ValueReset::Form TakeForm() const;

    // --- Value entry and read-back ---------------------------------------------------------
    void OnValueChange(int id);
    void OnValueKillFocus(int id) override;
    void OnValueSetFocus(int id) override;
    long OnSetValueResult(quintptr wParam, qintptr lParam);
    void ShowItemValue(int code);

    CVeltrameter1& Panel() { return m_panel; }
    CFrmSetValueDoc& GetDocument() { return m_document; }

    int m_station = 0;
    int m_unit = 0;
    int m_applyMode = 0;

protected:
    void OnEngineUpdate(quintptr wParam) override;
    void OnLanguageChange() override;

private:
    void ConnectControls();
    void UseSharedForm();
    bool SettingMode() const;
    bool NoStationSelected();
    bool CheckLinks();
    void PutScreensOfRow(int index);
    void StartTransfer(std::vector<TransferStep> steps);
    void OnTransferFinished(CSettingTransfer::Outcome outcome);
    QString ItemName(int index, int item) const;
    int StationTypeOf(int station) const;
    int HighestUnitOf(int station) const;
    void FillUnitCombo();
    int Wiring() const;
    int Face() const;

    SetTermViewContext m_context;
    COrdovaApp& m_app;
    CFrmSetValueDoc m_document;
    CVeltrameter1 m_panel;
    CSettingTransfer m_transfer;
    QTimer m_bannerTimer;   // the QZ2E's hour banner, then the edit's text
    int m_bannerEdit = 0;
    QRect m_comboRect;
    QStringList m_unitNames;  // the unit choice's entries as the template gives them: "M", "1" .. "7"
};
