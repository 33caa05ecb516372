#pragma once

#include "monitor/IPanelKeysHost.h"
#include "monitor/PanelKeySteps.h"

#include <QObject>
#include <QTimer>
#include <deque>
#include <vector>

class COrdovaApp;
class CVeltrameter1;

// The keys of one monitor view's panels. A click steps the panel's screen
// (ClickStep) and refreshes its value; a label that a step shows stays for
// kTransientTextMs while the window goes on working: a timer continues the
// click, and the panel's further key events wait until it has. Long presses
// of the QZ3T and QZ5P keys are timed in kLongPressTickMs ticks; the click
// that ends a long press does nothing.
class CFrontPanelKeys : public QObject
{
    Q_OBJECT
public:
    CFrontPanelKeys(MonitorKind kind, COrdovaApp& app, IPanelKeysHost& host, QObject* parent = nullptr);
    ~CFrontPanelKeys() override;

    // Serves the panel with that index.
    void AddPanel(int index, CVeltrameter1& panel);

    // The key events of a panel, as its control raises them.
    void OnBtnClick(int panel, int key);
    void OnBtnDown(int panel, int key);
    void OnBtnUp(int panel, int key);

    // Whether a click's label is on the panel now; its value follows when
    // the pause ends, so a refresh leaves the panel alone meanwhile.
    bool IsPaused(int panel) const;
    bool IsPausing() const { return m_pausedPanel >= 0; }
    // Whether a key is held and its long press not yet reached.
    bool IsTimingLongPress() const { return m_longPressTimer.isActive(); }
    // Forgets a click in progress, queued events and a long press: the
    // view laid out its panels anew.
    void Reset();

private:
    enum class EventKind { Click, Down, Up };
    struct QueuedEvent
    {
        int panel;
        EventKind kind;
        int key;
    };
    // A click whose pause is running.
    struct PendingClick
    {
        int panel = -1;
        IPanelKeysHost::Target target;
        int stationType = 0;
        bool rewrite = false;
        int resolvedMode = 0;
    };

    CVeltrameter1* Panel(int index) const;
    void Dispatch(const QueuedEvent& event);
    void Click(int panel, int key);
    bool SwallowsClickAfterLongPress(int stationType);
    void FinishClick(const PendingClick& click);
    void OnPauseEnd();
    void ReplayQueued();
    void ApplyDemandChanges(int station, const KeyStep& step, bool ownsSlot);
    void StoreDemandKind(int panel, const PendingClick& click);

    void Down(int panel, int key);
    void Up();
    void OnLongPressTick();
    void LongPressOneStation();
    void LongPressGroupUnit();
    void LongPressGroupItem();

    MonitorKind m_kind;
    COrdovaApp& m_app;
    IPanelKeysHost& m_host;
    std::vector<CVeltrameter1*> m_panels;

    QTimer m_pauseTimer;
    int m_pausedPanel = -1;
    PendingClick m_pending;
    std::deque<QueuedEvent> m_queued;

    QTimer m_longPressTimer;
    int m_pressedPanel = 0;
    int m_tickCount = 0;
    bool m_armedA = false;     // group: SHIFT (QZ3T) or MODE (QZ5P) held
    bool m_armedB = false;     // group: ITEM held
    bool m_consumedA = false;  // the one-station view uses this one only
    bool m_consumedB = false;
};
