/*
 * Turns the click, press and release signals of a view's panels into new screens, stored demand
 * choices and poll requests. Events enter through Dispatch, which handles them at once or, while a
 * click's label is showing, queues them for ReplayQueued. A click runs from Click to FinishClick,
 * directly or by way of the pause timer. Presses run from Down through the ticks of the long-press
 * timer, and a reached long press leaves a flag that makes the next click a no-op. Panels are
 * registered with AddPanel first, and the host says which station and unit an index stands for.
 * Station data is read and written under the model lock.
 */
#include "monitor/CFrontPanelKeys.h"

#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CVeltrameter1.h"
#include "platform/FrontPanelCodes.h"
#include "monitor/UpdateFrontPanel.h"

#include <QWidget>

namespace {

using namespace FrontPanel;

// The view's slot of StationRecord::demandView.
std::size_t DemandSlotOf(MonitorKind kind)
{
    // The one-station view uses slot 0 and the group view slot 1, so the same station can show
    // different demand entries in the two views. CVeltraMeterView writes slot 0 directly when it
    // lays out a QZ2E.
    return kind == MonitorKind::OneStation ? 0 : 1;
}

void Invalidate(CVeltrameter1& panel)
{
    if (QWidget* control = panel.GetControl())
        control->update();
}

bool KeepsDemandScreen(int stationType)
{
    // On these types the screen itself selects which demand entry is polled, so StoreDemandKind
    // records it after a click; for other types it stores nothing.
    return stationType == StationType::QZ2E || stationType == StationType::QZ3T;
}

} // namespace

CFrontPanelKeys::CFrontPanelKeys(MonitorKind kind, COrdovaApp& app, IPanelKeysHost& host, QObject* parent)
    : QObject(parent), m_kind(kind), m_app(app), m_host(host)
{
    m_pauseTimer.setSingleShot(true);
    m_pauseTimer.setInterval(kTransientTextMs);
    connect(&m_pauseTimer, &QTimer::timeout, this, &CFrontPanelKeys::OnPauseEnd);
    // Unlike the pause timer, this one repeats: OnLongPressTick counts its ticks until a release,
    // a reached long press or Reset stops it.
    m_longPressTimer.setInterval(kLongPressTickMs);
    connect(&m_longPressTimer, &QTimer::timeout, this, &CFrontPanelKeys::OnLongPressTick);
}

CFrontPanelKeys::~CFrontPanelKeys() = default;

void CFrontPanelKeys::AddPanel(int index, CVeltrameter1& panel)
{
    if (index < 0)
        return;
    // Indexes may come in any order. Adding 3 first makes four entries, with 0 to 2 null until
    // their panels are added, and Panel() returns null for them.
    if (static_cast<std::size_t>(index) >= m_panels.size())
        m_panels.resize(static_cast<std::size_t>(index) + 1, nullptr);
    // Only the address is kept, so the panel must outlive this object's use of it. Add each index
    // once: a second call would connect the signals again.
    m_panels[static_cast<std::size_t>(index)] = &panel;
    connect(&panel, &CVeltrameter1::BtnClick, this, [this, index](int key) { OnBtnClick(index, key); });
    connect(&panel, &CVeltrameter1::BtnDown, this, [this, index](int key) { OnBtnDown(index, key); });
    connect(&panel, &CVeltrameter1::BtnUp, this, [this, index](int key) { OnBtnUp(index, key); });
}

CVeltrameter1* CFrontPanelKeys::Panel(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_panels.size())
        return nullptr;
    return m_panels[static_cast<std::size_t>(index)];
}

// While a click pauses, the events that follow wait for it, in their order,
// as they would behind a window that is busy.
void CFrontPanelKeys::OnBtnClick(int panel, int key)
{
    Dispatch({panel, EventKind::Click, key});
}

void CFrontPanelKeys::OnBtnDown(int panel, int key)
{
    Dispatch({panel, EventKind::Down, key});
}

void CFrontPanelKeys::OnBtnUp(int panel, int key)
{
    Dispatch({panel, EventKind::Up, key});
}

void CFrontPanelKeys::Dispatch(const QueuedEvent& event)
{
    // The pause holds back events of the whole view, not just those of the paused panel, so that
    // their order is kept.
    if (IsPausing()) {
        m_queued.push_back(event);
        return;
    }
    switch (event.kind) {
    case EventKind::Click: Click(event.panel, event.key); break;
    case EventKind::Down: Down(event.panel, event.key); break;
    // A release carries no panel or key further, because a single timer and a single pressed panel
    // serve the whole view.
    case EventKind::Up: Up(); break;
    }
}

bool CFrontPanelKeys::IsPaused(int panel) const
{
    // The first test keeps index -1 from matching the idle value of m_pausedPanel.
    return m_pausedPanel >= 0 && m_pausedPanel == panel;
}

void CFrontPanelKeys::Reset()
{
    // Stopping the timer drops the pending click for good: m_pending is read only when this timer
    // fires, and Click fills it anew before each start.
    m_pauseTimer.stop();
    m_pausedPanel = -1;
    m_queued.clear();
    m_longPressTimer.stop();
    m_armedA = m_armedB = false;
}

// --- Clicks ---------------------------------------------------------------------------

// The click that follows a long press on a QZ5P (and, in the group view, a
// QZ3T) does nothing at all.
bool CFrontPanelKeys::SwallowsClickAfterLongPress(int stationType)
{
    const bool timed = stationType == StationType::QZ5P
                       || (m_kind == MonitorKind::Group && stationType == StationType::QZ3T);
    if (!timed)
        return false;
    // The flag is good for one click. It is cleared here, so the click after the swallowed one
    // works normally.
    if (m_consumedA) {
        m_consumedA = false;
        return true;
    }
    if (m_kind == MonitorKind::Group && m_consumedB) {
        m_consumedB = false;
        return true;
    }
    return false;
}

void CFrontPanelKeys::Click(int index, int key)
{
    CVeltrameter1* panel = Panel(index);
    // Asked before the lock is taken, since a host may lock the model itself to answer, as
    // CVeltraMeterView does.
    const IPanelKeysHost::Target target = m_host.TargetOf(index);
    if (!panel || !StationTable::IsStation(target.station))
        return;
    KeyContext context;
    context.view = m_kind;
    context.key = key;
    context.unitKind = target.unitKind;
    {
        // Copies what the step needs and releases the lock before the panel is touched and
        // ApplyDemandChanges locks again.
        const auto lock = m_app.LockModel();
        const StationRecord& record = m_app.m_stationTable.Record(target.station, 0);
        context.stationType = record.type;
        // Type and demand choice come from the station's unit 0 record, while syst comes from the
        // record of the unit shown.
        context.demandIndex = record.demandView.index[DemandSlotOf(m_kind)];
        if (StationTable::IsUnit(target.unit))
            context.syst = m_app.m_stationTable.Record(target.station, target.unit).syst;
    }
    // Must come before ClickStep and the changes below, or the end of a long press would also step
    // the screen.
    if (SwallowsClickAfterLongPress(context.stationType))
        return;
    const int face = FaceOfStationType(context.stationType);
    context.mode = static_cast<int>(panel->GetModeOfFace(face));
    const KeyStep step = ClickStep(context);

    if (step.mode)
        panel->SetModeOfFace(face, *step.mode);
    const bool ownsSlot = m_host.OwnsDemandSlot(index);
    ApplyDemandChanges(target.station, step, ownsSlot);

    PendingClick click;
    click.panel = index;
    click.target = target;
    click.stationType = context.stationType;
    click.rewrite = step.rewriteAfterPause;
    QString text = step.text;
    if (step.enterDemand) {
        panel->SetModeOfFace(face, kQZ2EDemandEntry);
        // The screen is read back because the control resolves the entry request to an actual one;
        // the label and the later rewrite both use that result.
        click.resolvedMode = static_cast<int>(panel->GetModeOfFace(face));
        text = DemandLabel(click.resolvedMode);
    }
    if (!text.isEmpty())
        panel->SetValue(text);
    // The handler returns with the label showing, and OnPauseEnd finishes the click later. The
    // pending click carries its own target, so the finish does not depend on what the panel shows
    // by then.
    if (step.pause) {
        m_pending = click;
        m_pausedPanel = index;
        m_pauseTimer.start();
        return;
    }
    FinishClick(click);
}

void CFrontPanelKeys::ApplyDemandChanges(int station, const KeyStep& step, bool ownsSlot)
{
    if (!step.demandIndex && !step.pollNow)
        return;
    const auto lock = m_app.LockModel();
    // Without ownership the index is left alone, so a one-station panel other than the layout's
    // demand panel cannot change what is polled. A poll request below goes out regardless.
    if (step.demandIndex && ownsSlot)
        m_app.m_stationTable.Record(station, 0).demandView.index[DemandSlotOf(m_kind)] = *step.demandIndex;
    if (step.pollNow) {
        if (m_kind == MonitorKind::OneStation)
            m_app.m_monitorUpdateNow = true;
        else
            m_app.m_groupMonitorUpdateNow = true;
    }
}

// The screen that the panel shows, as the control resolved it, becomes the
// kind of demand-log entry that the polls read for the view.
void CFrontPanelKeys::StoreDemandKind(int index, const PendingClick& click)
{
    CVeltrameter1* panel = Panel(index);
    if (!panel || !KeepsDemandScreen(click.stationType) || !m_host.OwnsDemandSlot(index))
        return;
    const int mode = static_cast<int>(panel->GetModeOfFace(FaceOfStationType(click.stationType)));
    const auto lock = m_app.LockModel();
    m_app.m_stationTable.Record(click.target.station, 0).demandView.kind[DemandSlotOf(m_kind)] = mode;
}

void CFrontPanelKeys::FinishClick(const PendingClick& click)
{
    CVeltrameter1* panel = Panel(click.panel);
    if (!panel)
        return;
    // The rewrite precedes StoreDemandKind, which reads the panel's screen, so that the stored
    // kind is the screen that stays.
    if (click.rewrite)
        panel->SetModeOfFace(FaceOfStationType(click.stationType), click.resolvedMode);
    StoreDemandKind(click.panel, click);
    UpdateFrontPanel(*panel, m_app, click.target.station, click.target.unit);
}

void CFrontPanelKeys::OnPauseEnd()
{
    const PendingClick click = m_pending;
    // Cleared before the replay; otherwise ReplayQueued would stop at once and the queued events
    // would stay waiting.
    m_pausedPanel = -1;
    // The panel may show another station by now (the view closed its slot,
    // say): the click ends without touching it.
    if (m_host.TargetOf(click.panel).station == click.target.station)
        FinishClick(click);
    ReplayQueued();
}

void CFrontPanelKeys::ReplayQueued()
{
    // A replayed click may start a pause of its own. With Click, Down, Up queued, a pausing Click
    // leaves Down and Up in the queue until that pause ends.
    while (!m_queued.empty() && !IsPausing()) {
        const QueuedEvent event = m_queued.front();
        m_queued.pop_front();
        Dispatch(event);
    }
}

// --- Long presses ------------------------------------------------------------------------

void CFrontPanelKeys::Down(int index, int key)
{
    const IPanelKeysHost::Target target = m_host.TargetOf(index);
    if (!StationTable::IsStation(target.station))
        return;
    int type = 0;
    {
        const auto lock = m_app.LockModel();
        type = m_app.m_stationTable.Record(target.station, 0).type;
    }
    if (m_kind == MonitorKind::OneStation) {
        if (key != Key5P::Item || type != StationType::QZ5P)
            return;
    } else if (type == StationType::QZ3T) {
        // Flags add up while keys are held, so pressing ITEM during SHIFT arms both. Other keys
        // arm nothing here, though the timer still starts.
        m_armedA = m_armedA || key == Key3T::Shift;
        m_armedB = m_armedB || key == Key3T::Item;
    } else if (type == StationType::QZ5P) {
        m_armedA = m_armedA || key == Key5P::Mode;
        m_armedB = m_armedB || key == Key5P::Item;
    } else {
        return;
    }
    // A further press takes over: its panel becomes the pressed one and the count starts again
    // from zero.
    m_pressedPanel = index;
    m_tickCount = 0;
    m_longPressTimer.start();
}

void CFrontPanelKeys::Up()
{
    // Any release disarms both keys, even if the other is still held.
    if (m_kind == MonitorKind::Group)
        m_armedA = m_armedB = false;
    m_longPressTimer.stop();
}

void CFrontPanelKeys::OnLongPressTick()
{
    ++m_tickCount;
    // The action comes on tick number kLongPressTicks, so the hold lasts about kLongPressTicks
    // times kLongPressTickMs.
    if (m_tickCount < kLongPressTicks)
        return;
    if (m_kind == MonitorKind::OneStation) {
        LongPressOneStation();
        return;
    }
    if (m_armedA) {
        LongPressGroupUnit();
        m_longPressTimer.stop();
        // Set even when the action did nothing. SHIFT held on a QZ3T changes no unit, since
        // LongPressGroupUnit returns at its type check, yet the following click is still
        // swallowed.
        m_consumedA = true;
    }
    if (m_armedB) {
        LongPressGroupItem();
        m_longPressTimer.stop();
        m_consumedB = true;
    }
}

// ITEM held on a QZ5P panel: the next phase or circuit of its quantity, the
// count's input state. The panel shows the new screen's value at the next
// refresh.
void CFrontPanelKeys::LongPressOneStation()
{
    m_consumedA = true;
    m_longPressTimer.stop();
    CVeltrameter1* panel = Panel(m_pressedPanel);
    const IPanelKeysHost::Target target = m_host.TargetOf(m_pressedPanel);
    if (!panel || !StationTable::IsStation(target.station) || !StationTable::IsUnit(target.unit))
        return;
    int syst = 0;
    {
        const auto lock = m_app.LockModel();
        syst = m_app.m_stationTable.Record(target.station, target.unit).syst;
    }
    const int mode = static_cast<int>(panel->GetQZ5PMode());
    // No value means that this panel has no next screen for a long press, and its screen stays.
    if (const std::optional<int> next = OneStationLongPressMode(m_pressedPanel, target.unitKind, syst, mode))
        panel->SetQZ5PMode(*next);
    Invalidate(*panel);
}

// MODE held on a QZ5P slot: the slot moves on to the next unit.
void CFrontPanelKeys::LongPressGroupUnit()
{
    CVeltrameter1* panel = Panel(m_pressedPanel);
    const IPanelKeysHost::Target target = m_host.TargetOf(m_pressedPanel);
    if (!panel || !StationTable::IsStation(target.station))
        return;
    int type = 0;
    {
        const auto lock = m_app.LockModel();
        type = m_app.m_stationTable.Record(target.station, 0).type;
    }
    if (type != StationType::QZ5P)
        return;
    const int unit = NextSlotUnit(target.unit);
    // The host must learn the new unit first: the second TargetOf call below relies on it to
    // return the new unit's kind.
    m_host.SetPanelUnit(m_pressedPanel, unit);
    panel->SetUnitNo(static_cast<short>(unit));
    Invalidate(*panel);
    int syst = 0;
    {
        const auto lock = m_app.LockModel();
        syst = m_app.m_stationTable.Record(target.station, unit).syst;
    }
    const int kind = m_host.TargetOf(m_pressedPanel).unitKind;
    // The screen is chosen from the new unit's kind and syst together with the present screen, as
    // the old screen may not suit a unit of another kind.
    panel->SetQZ5PMode(SlotStartMode(kind, syst, static_cast<int>(panel->GetQZ5PMode())));
}

// ITEM held on a QZ5P slot: the next phase or circuit, or the count's input
// state; on a QZ3T only the click that follows is swallowed.
void CFrontPanelKeys::LongPressGroupItem()
{
    CVeltrameter1* panel = Panel(m_pressedPanel);
    const IPanelKeysHost::Target target = m_host.TargetOf(m_pressedPanel);
    if (!panel || !StationTable::IsStation(target.station) || !StationTable::IsUnit(target.unit))
        return;
    int type = 0;
    int syst = 0;
    {
        const auto lock = m_app.LockModel();
        type = m_app.m_stationTable.Record(target.station, 0).type;
        // Wiring is kept per unit, so it is read from the shown unit's record, unlike the type
        // from unit 0.
        syst = m_app.m_stationTable.Record(target.station, target.unit).syst;
    }
    if (type != StationType::QZ5P)
        return;
    const int mode = static_cast<int>(panel->GetQZ5PMode());
    panel->SetQZ5PMode(GroupLongPressItemMode(target.unitKind, syst, mode));
}
