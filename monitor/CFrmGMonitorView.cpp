/*
 * Shows the stations of one group on a grid of front panels and switches their cyclic polling on
 * and off. Choosing a group writes its station numbers into the slots' number labels, and the
 * other methods read a slot's station back from there. The station list, interval and running flag
 * are handed to the polling engine through app fields under the model's lock; the engine answers
 * with a message naming the polled unit, and each occupied slot is then refreshed from the station
 * table. Values are copied out under short locks, and the widgets are updated after these end.
 */
#include "monitor/CFrmGMonitorView.h"

#include "comm/CommLinks.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/WindowMessages.h"
#include "platform/FrontPanelCodes.h"
#include "monitor/MonitorLayouts.h"
#include "monitor/MonitorLinks.h"
#include "monitor/MonitorViewHelpers.h"
#include "monitor/QZ5PModeTables.h"
#include "monitor/UpdateFrontPanel.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/LocalizedMessageBox.h"

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <algorithm>

namespace {

using namespace FrontPanel;

// Controls of dialog 341.
constexpr int kGroupCombo = 1860;
constexpr int kFirstCycleRadio = 1011;
constexpr int kLastCycleRadio = 1014;
constexpr int kUpdateNowButton = 1858;
constexpr int kStartStopButton = 3;
constexpr int kCloseButton = 2;
// The per-slot controls are numbered in runs, first id plus slot. Slot 3 has panel 1003, frame
// 1864, station caption 1874, number 1884 and comment 1894.
constexpr int kFirstPanel = 1000;
constexpr int kFirstFrame = 1861;
constexpr int kFirstStationCaption = 1871;
constexpr int kFirstNumberLabel = 1881;
constexpr int kFirstCommentLabel = 1891;
constexpr int kTopBoxes[] = {1572, 1378, 1379};
constexpr int kCaptionIds[] = {1572, 1859, 1378, 1011, 1012, 1013, 1014, 1858, 1379};

constexpr int kStationCaptionText = 1578;  // "局番:"
constexpr int kTruncatedGroupText = 20200;
// No poll ended: a refresh outside the polls leaves the QZ5P slots alone.
constexpr int kNoPolledUnit = -1;

bool IsFirstRow(int slot)
{
    return slot < kGroupSlotsPerRow;
}

} // namespace

// The base class is built before the members, so it reads context.registry before the context is
// moved into m_context. After that the members take the app from m_context, not from the
// moved-from parameter.
CFrmGMonitorView::CFrmGMonitorView(MonitorViewContext context, QWidget* parent)
    : CEngineFedView(ViewRole::GroupMonitor, context.registry, WM_GMONITOR_UPDATE, parent),
      m_context(std::move(context)),
      m_app(m_context.app),
      m_keys(MonitorKind::Group, m_context.app, *this)
{
    CreateDialogControls(kDialogId, this);
    for (int i = 0; i < kGroupSlots; ++i) {
        m_panels[static_cast<std::size_t>(i)].Attach(GetDlgItem(this, kFirstPanel + i));
        m_keys.AddPanel(i, m_panels[static_cast<std::size_t>(i)]);
        if (auto* comment = GetDlgItemAs<QLabel>(this, kFirstCommentLabel + i))
            PaintCyan(comment);
    }
    ConnectControls();
}

CFrmGMonitorView::~CFrmGMonitorView()
{
    m_keys.Reset();
    // The engine stops feeding the view before it stops monitoring.
    UnregisterView();
    if (m_running) {
        // The lock ends with this block, before StopCommunication is called. Unlike a stop by the
        // button, this leaves m_vsGMonitor.exec at 1, so the view state still says that monitoring
        // was running.
        const auto lock = m_app.LockModel();
        m_app.m_groupMonitoring = false;
        m_running = false;
    }
    StopCommunication(m_app);
    SaveViewStateOnExit(m_app, m_context.saveViewState);
}

void CFrmGMonitorView::ConnectControls()
{
    if (auto* group = GetDlgItemAs<QComboBox>(this, kGroupCombo))
        connect(group, &QComboBox::activated, this, [this] { OnSelchangeGroup(); });
    for (int id = kFirstCycleRadio; id <= kLastCycleRadio; ++id)
        OnClicked(this, id, [this, id] { OnCycleRadio(id); });
    OnClicked(this, kUpdateNowButton, [this] { OnUpdateNow(); });
    OnClicked(this, kStartStopButton, [this] { OnStartStop(); });
    OnClicked(this, kCloseButton, [this] { OnCloseButton(m_app, this); });
}

// --- Start ------------------------------------------------------------------------------------

void CFrmGMonitorView::OnInitialUpdate()
{
    m_initialized = true;
    m_running = false;
    SetCaptions();
    FillGroupCombo();
    m_tallSlot = 0;
    ViewStateRecord state;
    bool resume = false;
    {
        const auto lock = m_app.LockModel();
        resume = m_app.m_resumeViews;
        // Copied before OnSelchangeGroup runs, because that call overwrites the saved group with
        // the current selection.
        state = m_app.m_vsGMonitor;
    }
    // Without a listed group in the view-state file, as a plain start.
    resume = resume && IsComboItem(this, kGroupCombo, state.group);
    // The saved cycle is an offset from the first radio: 2 checks control 1013. A plain start
    // takes offset 0.
    CheckDlgButton(this, kFirstCycleRadio + (resume ? state.cycle : 0), true);
    SelectComboItem(this, kGroupCombo, resume ? state.group : 0);
    OnSelchangeGroup();
    if (resume && state.exec == 1)
        OnStartStop();
    RegisterView();
    // The polling engine tells the monitor views apart by their titles in
    // the current language.
    FollowLanguage(kTitleString);
}

void CFrmGMonitorView::SetCaptions()
{
    FollowLanguage(kTitleString);
    // For these controls the caption's string id equals the control id, so one number serves as
    // both.
    for (int id : kCaptionIds)
        SetDlgItemString(this, id, id);
    SetDlgItemString(this, kStartStopButton, kStartText);
    SetDlgItemString(this, kCloseButton, kCloseText);
}

void CFrmGMonitorView::FillGroupCombo()
{
    auto* combo = GetDlgItemAs<QComboBox>(this, kGroupCombo);
    if (!combo)
        return;
    combo->clear();
    const auto lock = m_app.LockModel();
    // Groups without a name get no row, so a row number need not be the group's number: with group
    // 1 unnamed, group 2 moves to row 1. That is why OnSelchangeGroup looks the members up by
    // name.
    for (const GroupRecord& group : m_app.m_groups)
        if (!group.name.isEmpty())
            combo->addItem(group.name);
}

// --- Group and slots --------------------------------------------------------------------------

int CFrmGMonitorView::SlotStation(int slot) const
{
    // An empty label gives 0, which the callers treat as an unoccupied slot.
    return GetDlgItemText(this, kFirstNumberLabel + slot).toInt();
}

void CFrmGMonitorView::OnSelchangeGroup()
{
    ResetGroupPanels();
    const QString name = GetDlgItemText(this, kGroupCombo);
    m_tallSlot = 0;
    // All labels are emptied first, so slots beyond the new group's last member do not keep a
    // station of the old one.
    for (int i = 0; i < kGroupSlots; ++i) {
        SetDlgItemText(this, kFirstNumberLabel + i, QString());
        SetDlgItemText(this, kFirstCommentLabel + i, QString());
    }
    const GroupMembers members = GroupMembersOf(m_app, name);
    for (std::size_t n = 0; n < members.stations.size(); ++n) {
        const int slot = static_cast<int>(n);
        const int station = members.stations[n];
        // Must come before SetupGroupPanel, which finds the slot's station by reading this label.
        SetDlgItemText(this, kFirstNumberLabel + slot, StationNumberText(station));
        if (QWidget* control = Panel(slot).GetControl())
            control->raise();
        SetupGroupPanel(slot);
    }
    ShowTruncation(members);
    update();
    SetGroupMonitorTargets();
    // Shows the values already in the station table without waiting for the next poll.
    RefreshPanels(kNoPolledUnit);
    // Taken only here, since the calls above take the model's lock themselves. What is stored is
    // the combo row, the same number that OnInitialUpdate selects again.
    const auto lock = m_app.LockModel();
    m_app.m_vsGMonitor.group = ComboSelection(this, kGroupCombo);
}

// A hand-edited Terminal.ini may put more stations into a group than the
// view has slots: the first ten show, and the status bar says so.
void CFrmGMonitorView::ShowTruncation(const GroupMembers& members)
{
    auto* frame = qobject_cast<QMainWindow*>(window());
    // Outside a QMainWindow there is no status bar, and the note is left out.
    QStatusBar* bar = frame ? frame->statusBar() : nullptr;
    if (!bar)
        return;
    if (members.truncated)
        bar->showMessage(LoadResString(kTruncatedGroupText).arg(members.total));
    else
        bar->clearMessage();
}

void CFrmGMonitorView::ResetGroupPanels()
{
    for (int i = 0; i < kGroupSlots; ++i) {
        CVeltrameter1& panel = Panel(i);
        panel.SetButtonEnabled(0);
        panel.SetVeltraType(kFaceQZ6C);
        panel.SetQZ6CMode(0);
        panel.SetValue(QString());
        panel.SetOnline(false);
        SetDlgItemString(this, kFirstStationCaption + i, kStationCaptionText);
        PlaceGroupPanel(i);
    }
    update();
}

// Dresses one slot for the station in its number label. A slot without a valid station, or with a
// type for which GroupSlotSetupOf has no entry, gets the offline QZ6C face with its buttons
// disabled. The slot is placed last, because the placing measures the panel after its face has
// been chosen.
void CFrmGMonitorView::SetupGroupPanel(int slot)
{
    CVeltrameter1& panel = Panel(slot);
    const int station = SlotStation(slot);
    std::optional<GroupSlotSetup> setup;
    int type = 0;
    if (StationTable::IsStation(station)) {
        QString comment;
        {
            const auto lock = m_app.LockModel();
            const StationRecord& record = m_app.m_stationTable.Record(station, 0);
            comment = record.comment;
            type = record.type;
        }
        SetDlgItemText(this, kFirstCommentLabel + slot, comment);
        setup = GroupSlotSetupOf(type);
    } else {
        SetDlgItemText(this, kFirstCommentLabel + slot, QString());
    }
    if (setup) {
        panel.SetOnline(true);
        panel.SetVeltraType(setup->face);
        panel.SetButtonEnabled(static_cast<short>(setup->buttonEnabled));
        panel.SetModeOfFace(setup->face, setup->mode);
        // The face shows the unit the slot keeps.
        if (type == StationType::QZ5P)
            panel.SetUnitNo(static_cast<short>(SlotUnit(slot)));
        // Remembers which first-row slot sets the height of that row; PlaceGroupPanel passes its
        // panel height on for the layout. With several QZ2E in the row the last one set up counts.
        if (type == StationType::QZ2E && IsFirstRow(slot))
            m_tallSlot = slot;
    } else {
        panel.SetVeltraType(kFaceQZ6C);
        panel.SetButtonEnabled(0);
        panel.SetQZ6CMode(0);
        panel.SetOnline(false);
    }
    PlaceGroupPanel(slot);
    // The height of the first row may have changed.
    if (IsFirstRow(slot))
        for (int i = kGroupSlotsPerRow; i < kGroupSlots; ++i)
            PlaceGroupPanel(i);
}

int CFrmGMonitorView::PanelAreaTop() const
{
    // The panels start below the lowest of the top boxes, but never above kPanelAreaTop, which
    // also applies when none of the boxes exists.
    int bottom = 0;
    for (int id : kTopBoxes)
        if (const QWidget* box = GetDlgItem(this, id))
            bottom = std::max(bottom, box->geometry().bottom());
    return std::max(kPanelAreaTop, bottom + kPanelAreaMargin);
}

void CFrmGMonitorView::PlaceGroupPanel(int slot)
{
    auto sizeOf = [this](int id) {
        const QWidget* item = GetDlgItem(this, id);
        return item ? item->size() : QSize();
    };
    // The label sizes are taken from slot 0 and used for every slot, so the labels of a run are
    // expected to be equally large. The panel is measured for the slot itself, since its size may
    // differ by face.
    GroupSlotMeasures m;
    m.clientWidth = width();
    m.panel = ControlSize(Panel(slot));
    m.tallPanelHeight = ControlSize(Panel(m_tallSlot)).height();
    m.stationLabel = sizeOf(kFirstStationCaption);
    m.numberLabel = sizeOf(kFirstNumberLabel);
    m.commentHeight = sizeOf(kFirstCommentLabel).height();
    m.top = PanelAreaTop();
    const GroupSlotPlace place = PlaceGroupSlot(slot, m);
    auto put = [this](int id, const QRect& rect) {
        if (QWidget* item = GetDlgItem(this, id))
            item->setGeometry(rect);
    };
    put(kFirstFrame + slot, place.frame);
    put(kFirstStationCaption + slot, place.stationLabel);
    put(kFirstNumberLabel + slot, place.numberLabel);
    put(kFirstCommentLabel + slot, place.comment);
    if (QWidget* control = Panel(slot).GetControl()) {
        control->move(place.panel);
        // Raised after the move so that the frame and labels placed above do not cover the panel.
        control->raise();
    }
}

// Hands the shown stations and the chosen interval to the engine. The stations are packed from the
// front and the rest stays 0, so slots 12, empty, 7 would give 12, 7, 0 and so on. The array needs
// room for kGroupSlots entries, because the index is not checked.
bool CFrmGMonitorView::SetGroupMonitorTargets()
{
    std::array<int, COrdovaApp::kGroupMonitorSlots> stations{};
    std::size_t count = 0;
    for (int i = 0; i < kGroupSlots; ++i)
        if (const int station = SlotStation(i); station > 0)
            stations[count++] = station;
    {
        const auto lock = m_app.LockModel();
        // Written even when the list is empty, so that the stations of the former group are
        // dropped.
        m_app.m_groupMonitorStations = stations;
    }
    if (count == 0) {
        // Both locks lie outside this call: a modal box waits for the user, and holding the
        // model's lock meanwhile would block everyone who needs it.
        AppMessageBox(LoadResString(kNotRegisteredText), MB_OK | MB_ICONSTOP);
        return false;
    }
    const int interval = CycleSeconds(this, kFirstCycleRadio);
    const auto lock = m_app.LockModel();
    // A result of 0 or less keeps the interval set before.
    if (interval > 0)
        m_app.m_groupMonitorInterval = interval;
    return true;
}

// --- Monitoring ----------------------------------------------------------------------------------

void CFrmGMonitorView::OnCycleRadio(int id)
{
    const auto lock = m_app.LockModel();
    // The reverse of the radio choice in OnInitialUpdate: control 1013 is stored as 2. The
    // interval itself is written by SetGroupMonitorTargets, at a group change or a start.
    m_app.m_vsGMonitor.cycle = id - kFirstCycleRadio;
}

void CFrmGMonitorView::OnUpdateNow()
{
    const auto lock = m_app.LockModel();
    // Only raises a flag in the app; no poll is made in this call, and the panels change when an
    // engine message arrives.
    m_app.m_groupMonitorUpdateNow = true;
}

void CFrmGMonitorView::OnStartStop()
{
    if (m_running) {
        {
            const auto lock = m_app.LockModel();
            // The flag falls before StopCommunication is called, so the group no longer counts as
            // monitored by then.
            m_app.m_groupMonitoring = false;
            m_app.m_vsGMonitor.exec = 0;
        }
        SetDlgItemString(this, kStartStopButton, kStartText);
        m_running = false;
        StopCommunication(m_app);
        return;
    }
    // Links and targets are prepared before m_groupMonitoring is set, so whoever sees the flag
    // under the lock also finds the current station list.
    OpenMonitorLinks(m_app);
    // An empty group is reported, and the view runs all the same.
    SetGroupMonitorTargets();
    {
        const auto lock = m_app.LockModel();
        m_app.m_groupMonitoring = true;
        m_app.m_vsGMonitor.exec = 1;
    }
    SetDlgItemString(this, kStartStopButton, kStopText);
    m_running = true;
}

// --- Refresh ---------------------------------------------------------------------------------------

void CFrmGMonitorView::OnEngineUpdate(quintptr wParam)
{
    RefreshPanels(static_cast<int>(wParam));
}

void CFrmGMonitorView::RefreshPanels(int unit)
{
    // Unoccupied slots are passed over. The unit matters only to QZ5P slots; the others refresh at
    // every call.
    for (int slot = 0; slot < kGroupSlots; ++slot)
        if (SlotStation(slot) > 0)
            RefreshSlot(slot, unit);
    // Each panel repaints what changed on it; the frames around the panels
    // stay as they are, so a refresh every few seconds paints no more than
    // the faces (a repaint of the whole view redrew every frame too).
}

void CFrmGMonitorView::RefreshSlot(int slot, int polledUnit)
{
    const int station = SlotStation(slot);
    if (!StationTable::IsStation(station))
        return;
    CVeltrameter1& panel = Panel(slot);
    int type = 0;
    int syst = 0;
    bool registered = false;
    {
        const auto lock = m_app.LockModel();
        const StationRecord& record = m_app.m_stationTable.Record(station, 0);
        type = record.type;
        syst = record.syst;
        registered = record.registered;
    }
    if (!registered) {
        // The station left the station table: nothing it answers belongs here.
        panel.SetValue(QString());
        return;
    }
    if (type == StationType::QZ3T) {
        // The voltage screen depends on the wiring read from the station, which may become known
        // only after the slot was set up. Without a result the panel keeps its screen.
        if (const std::optional<int> shown = QZ3TVoltageScreen(syst, static_cast<int>(panel.GetQZ3TMode())))
            panel.SetQZ3TMode(*shown);
    }
    if (type == StationType::QZ5P) {
        // A poll brings new values for one unit only. With unit 2 polled, a slot showing unit 1
        // stays as it is, and kNoPolledUnit matches no slot because units start at 0.
        if (polledUnit != SlotUnit(slot))
            return;
        const int mode = GroupQZ5PMode(slot, station);
        if (mode != panel.GetQZ5PMode())
            panel.SetQZ5PMode(mode);
    }
    panel.SetOnline(true);
    // While the slot's keys are paused, the panel is still marked online but its shown value is
    // left alone.
    if (!m_keys.IsPaused(slot))
        UpdateFrontPanel(panel, m_app, station, TargetOf(slot).unit);
}

// The slot's screen in the set of its unit's wiring; analog and pulse
// units keep theirs.
int CFrmGMonitorView::GroupQZ5PMode(int slot, int station)
{
    const int unit = SlotUnit(slot);
    int kind = 0;
    int syst = 0;
    {
        const auto lock = m_app.LockModel();
        // The unit kinds of all units are kept in the station's unit-0 record, while the wiring is
        // kept in the record of the unit itself, hence two different records.
        kind = m_app.m_stationTable.Record(station, 0).unitKind[static_cast<std::size_t>(unit)];
        syst = m_app.m_stationTable.Record(station, unit).syst;
    }
    const int mode = static_cast<int>(Panel(slot).GetQZ5PMode());
    if (kind == UnitKind::Analog || kind == UnitKind::Pulse)
        return mode;
    return GroupWiringMode(syst, mode);
}

// --- Keys ------------------------------------------------------------------------------------------

// Only a QZ5P slot shows another unit than the main one.
IPanelKeysHost::Target CFrmGMonitorView::TargetOf(int panel) const
{
    Target target;
    target.station = SlotStation(panel);
    // A slot without a valid station returns before the table is read; the unit and its kind then
    // keep the defaults of Target.
    if (!StationTable::IsStation(target.station))
        return target;
    const auto lock = m_app.LockModel();
    const StationRecord& record = m_app.m_stationTable.Record(target.station, 0);
    // The slot's stored unit may stem from a QZ5P shown there earlier, so for other types it is
    // replaced by 0.
    target.unit = record.type == StationType::QZ5P ? SlotUnit(panel) : 0;
    target.unitKind = record.unitKind[static_cast<std::size_t>(target.unit)];
    return target;
}

void CFrmGMonitorView::SetPanelUnit(int panel, int unit)
{
    // Values out of range are ignored, because the stored unit later indexes unitKind, which has
    // entries for units 0..7 only. Nothing is redrawn here.
    if (panel >= 0 && panel < kGroupSlots && StationTable::IsUnit(unit))
        m_slotUnits[static_cast<std::size_t>(panel)] = unit;
}
