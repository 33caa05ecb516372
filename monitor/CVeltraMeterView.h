#pragma once

#include "comm/CEngineFedView.h"
#include "monitor/CFrontPanelKeys.h"
#include "platform/CVeltrameter1.h"
#include "monitor/MonitorLayouts.h"
#include "monitor/MonitorViewContext.h"

#include <array>

class CFrontPanelKeys;

// The front-panel monitor: one station, and for a QZ5P one of its units, as
// a set of meter faces, one per quantity, filled from the station table
// after every monitor poll. While it runs, the scheduler polls the station
// every 5, 10, 20 or 30 s. At most one is open; it is the registered
// monitor view of the polling engine while it exists.
class CVeltraMeterView : public CEngineFedView, private IPanelKeysHost
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 310;
    static constexpr int kTitleString = 3006;

    explicit CVeltraMeterView(MonitorViewContext context, QWidget* parent = nullptr);
    ~CVeltraMeterView() override;

    // --- Notifications of the polling engine ------------------------------------------
    void StoreUnitKinds(int station, const std::array<int, 8>& kinds) override;

    // --- Handlers ---------------------------------------------------------------------------
    void OnInitialUpdate() override;
    void OnSelchangeStation();
    void OnSelchangeUnit();
    void OnCycleRadio(int id);
    void OnUpdateNow();
    void OnStartStop();
    void OnSizeRadio(int id);
    void OnTestPanels();
    void RefreshPanels();

    // --- What the view shows -------------------------------------------------------------
    CVeltrameter1& Panel(int index) { return m_panels[static_cast<std::size_t>(index)]; }
    CFrontPanelKeys& Keys() { return m_keys; }
    int Station() const { return m_station; }
    int Unit() const { return m_unit; }
    bool IsRunning() const { return m_running; }
    int SizeChoice() const { return m_sizeChoice; }
    PanelLayout Layout() const { return m_layout; }

protected:
    void OnEngineUpdate(quintptr wParam) override;

private:
    // IPanelKeysHost
    Target TargetOf(int panel) const override;
    bool OwnsDemandSlot(int panel) const override;

    void SetCaptions();
    void FillStationCombo();
    void ConnectControls();
    void MakeLayout(PanelLayout layout);
    void LayOutPanel(const LayoutSpec& spec, int index, QSize cell, int top);
    void WriteLayoutMode(const LayoutSpec& spec, int index);
    int PanelAreaTop() const;
    void SetMonitorTarget();
    void ApplyQZ5PWiring();
    // Every QZ5P face of the layout names the unit the view shows.
    void ShowUnitOnFaces();
    void FollowQZ3TWiring(int station);
    int StationOfCombo() const;
    int StationType() const;
    int ViewUnitKind() const;
    void StartMonitoring();
    void StopMonitoring();
    // Every panel dark and empty, as before a station's first answer.
    void BlankPanels();

    MonitorViewContext m_context;
    COrdovaApp& m_app;
    std::array<CVeltrameter1, kMonitorPanels> m_panels;
    CFrontPanelKeys m_keys;
    bool m_running = false;
    int m_sizeChoice = 1;  // 0 large, 1 small QZ2E face
    int m_station = 0;
    int m_unit = 0;
    std::array<int, 8> m_unitKinds;  // the kinds of the shown station's units, as last reported
    bool m_unitLayoutDone = false;
    PanelLayout m_layout = PanelLayout::QZ6CPower;
};
