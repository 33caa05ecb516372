#pragma once

#include "comm/CEngineFedView.h"
#include "monitor/CFrontPanelKeys.h"
#include "platform/CVeltrameter1.h"
#include "monitor/GroupSlots.h"
#include "monitor/MonitorViewContext.h"

#include <array>

// The group monitor: the stations of one station group side by side, one
// panel each (up to ten), each starting on the station's main quantity.
// While it runs, the scheduler polls all of them every 5, 10, 20 or 30 s.
// A QZ5P slot can move from unit to unit with a long press of MODE. At most
// one is open; it is the registered group monitor of the polling engine
// while it exists.
class CFrmGMonitorView : public CEngineFedView, private IPanelKeysHost
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 341;
    static constexpr int kTitleString = 3007;

    explicit CFrmGMonitorView(MonitorViewContext context, QWidget* parent = nullptr);
    ~CFrmGMonitorView() override;

    // --- Handlers ---------------------------------------------------------------------------
    void OnInitialUpdate() override;
    void OnSelchangeGroup();
    void OnCycleRadio(int id);
    void OnUpdateNow();
    void OnStartStop();
    // unit: that of the poll that has just ended; a QZ5P slot is refreshed
    // only after a poll of the unit it shows.
    void RefreshPanels(int unit);

    // --- What the view shows -------------------------------------------------------------
    CVeltrameter1& Panel(int slot) { return m_panels[static_cast<std::size_t>(slot)]; }
    CFrontPanelKeys& Keys() { return m_keys; }
    // The station of a slot, as its number label shows it (0: empty).
    int SlotStation(int slot) const;
    int SlotUnit(int slot) const { return m_slotUnits[static_cast<std::size_t>(slot)]; }
    bool IsRunning() const { return m_running; }

protected:
    // WM_GMONITOR_UPDATE; wParam: the unit of the poll that ended.
    void OnEngineUpdate(quintptr wParam) override;

private:
    // IPanelKeysHost
    Target TargetOf(int panel) const override;
    bool OwnsDemandSlot(int /*panel*/) const override { return true; }
    void SetPanelUnit(int panel, int unit) override;

    void SetCaptions();
    void FillGroupCombo();
    void ConnectControls();
    void ResetGroupPanels();
    void SetupGroupPanel(int slot);
    void PlaceGroupPanel(int slot);
    bool SetGroupMonitorTargets();
    void RefreshSlot(int slot, int polledUnit);
    int GroupQZ5PMode(int slot, int station);
    void ShowTruncation(const GroupMembers& members);
    int PanelAreaTop() const;

    MonitorViewContext m_context;
    COrdovaApp& m_app;
    std::array<CVeltrameter1, kGroupSlots> m_panels;
    CFrontPanelKeys m_keys;
    bool m_running = false;
    std::array<int, kGroupSlots> m_slotUnits{};  // the QZ5P unit of each slot; kept over group changes
    int m_tallSlot = 0;  // the slot of row 0 whose panel height sets row 1's top
};
