#include "monitor/CVeltraMeterView.h"

#include "comm/CommLinks.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/GroupLinks.h"
#include "model/WindowMessages.h"
#include "platform/FrontPanelCodes.h"
#include "monitor/MonitorLinks.h"
#include "monitor/MonitorViewHelpers.h"
#include "monitor/QZ5PModeTables.h"
#include "monitor/UpdateFrontPanel.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/LocalizedMessageBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <algorithm>

namespace {

using namespace FrontPanel;

// Controls of dialog 310.
constexpr int kStationCombo = 1010;
constexpr int kCommentLabel = 1580;
constexpr int kUnitLabel = 2136;
constexpr int kUnitCombo = 2137;
constexpr int kFirstCycleRadio = 1011;
constexpr int kLastCycleRadio = 1014;
constexpr int kUpdateNowButton = 1858;
constexpr int kStartStopButton = 3;
constexpr int kCloseButton = 2;
constexpr int kLargeRadio = 2115;
constexpr int kSmallRadio = 2116;
constexpr int kTestButton = 1;
// The boxes of the top row, under which the panels go.
constexpr int kTopBoxes[] = {1572, 1378, 1379, 2114};

// Captions set from the strings of the same ids.
constexpr int kCaptionIds[] = {1572, 1578, 1378, 1011, 1012, 1013, 1014, 1858, 1379, 2114, 2115, 2116};

constexpr int kQZ3TVoltagePanel = 6;
constexpr int kQZ5PPowerPanels = 9;
constexpr int kNoStation = 0;
// The face every layout measures its cells by.
constexpr int kCellFace = kFaceQZ3T;

} // namespace

CVeltraMeterView::CVeltraMeterView(MonitorViewContext context, QWidget* parent)
    : CEngineFedView(ViewRole::Monitor, context.registry, WM_MONITOR_UPDATE, parent),
      m_context(std::move(context)),
      m_app(m_context.app),
      m_keys(MonitorKind::OneStation, m_context.app, *this)
{
    m_unitKinds.fill(UnitKind::PowerB);
    CreateDialogControls(kDialogId, this);
    for (int i = 0; i < kMonitorPanels; ++i) {
        m_panels[static_cast<std::size_t>(i)].Attach(GetDlgItem(this, MonitorPanelId(i)));
        m_keys.AddPanel(i, m_panels[static_cast<std::size_t>(i)]);
    }
    if (auto* comment = GetDlgItemAs<QLabel>(this, kCommentLabel))
        PaintCyan(comment);
    ConnectControls();
}

CVeltraMeterView::~CVeltraMeterView()
{
    m_keys.Reset();
    // The engine stops feeding the view before it stops monitoring.
    UnregisterView();
    if (m_running) {
        const auto lock = m_app.LockModel();
        m_app.m_monitoring = false;
        m_running = false;
    }
    StopCommunication(m_app);
    SaveViewStateOnExit(m_app, m_context.saveViewState);
}

// The controls report what the user does, not what the view sets: a
// selection made here runs no handler.
void CVeltraMeterView::ConnectControls()
{
    if (auto* station = GetDlgItemAs<QComboBox>(this, kStationCombo))
        connect(station, &QComboBox::activated, this, [this] { OnSelchangeStation(); });
    if (auto* unit = GetDlgItemAs<QComboBox>(this, kUnitCombo))
        connect(unit, &QComboBox::activated, this, [this] { OnSelchangeUnit(); });
    for (int id = kFirstCycleRadio; id <= kLastCycleRadio; ++id)
        OnClicked(this, id, [this, id] { OnCycleRadio(id); });
    OnClicked(this, kUpdateNowButton, [this] { OnUpdateNow(); });
    OnClicked(this, kStartStopButton, [this] { OnStartStop(); });
    OnClicked(this, kLargeRadio, [this] { OnSizeRadio(kLargeRadio); });
    OnClicked(this, kSmallRadio, [this] { OnSizeRadio(kSmallRadio); });
    OnClicked(this, kCloseButton, [this] { OnCloseButton(m_app, this); });
    OnClicked(this, kTestButton, [this] { OnTestPanels(); });
}

// --- Start ------------------------------------------------------------------------------------

void CVeltraMeterView::OnInitialUpdate()
{
    m_initialized = true;
    SetCaptions();
    FillStationCombo();
    ViewStateRecord state;
    bool resume = false;
    {
        const auto lock = m_app.LockModel();
        resume = m_app.m_resumeViews;
        state = m_app.m_vsMonitor;
    }
    // A view-state file that names no listed station (one written by a plain
    // exit, which keeps no monitor values) opens the view as a plain start
    // does, never on an empty station.
    resume = resume && IsComboItem(this, kStationCombo, state.stNo);
    if (resume) {
        CheckDlgButton(this, kFirstCycleRadio + state.cycle, true);
        SelectComboItem(this, kStationCombo, state.stNo);
        if (state.exNo != -1)
            SelectComboItem(this, kUnitCombo, state.exNo);
        if (state.exec == 1)
            OnStartStop();
    } else {
        CheckDlgButton(this, kFirstCycleRadio, true);
        SelectComboItem(this, kStationCombo, 0);
    }
    OnSelchangeStation();
    update();
    RegisterView();
    // The polling engine tells the monitor views apart by their titles in
    // the current language.
    FollowLanguage(kTitleString);
}

void CVeltraMeterView::SetCaptions()
{
    FollowLanguage(kTitleString);
    for (int id : kCaptionIds)
        SetDlgItemString(this, id, id);
    SetDlgItemString(this, kStartStopButton, kStartText);
    SetDlgItemString(this, kCloseButton, kCloseText);
}

void CVeltraMeterView::FillStationCombo()
{
    auto* combo = GetDlgItemAs<QComboBox>(this, kStationCombo);
    if (!combo)
        return;
    combo->clear();
    const auto lock = m_app.LockModel();
    for (int station = StationTable::kFirstStation; station <= StationTable::kLastStation; ++station)
        if (m_app.m_stationTable.Record(station, 0).registered)
            combo->addItem(StationNumberText(station));
}

// --- Station, unit and layout --------------------------------------------------------------

int CVeltraMeterView::StationOfCombo() const
{
    return GetDlgItemText(this, kStationCombo).toInt();
}

int CVeltraMeterView::StationType() const
{
    if (!StationTable::IsStation(m_station))
        return StationType::QZ6C;
    const auto lock = m_app.LockModel();
    return m_app.m_stationTable.Record(m_station, 0).type;
}

int CVeltraMeterView::ViewUnitKind() const
{
    return m_unitKinds[static_cast<std::size_t>(std::clamp(m_unit, 0, StationTable::kLastUnit))];
}

void CVeltraMeterView::OnSelchangeStation()
{
    m_station = StationOfCombo();
    // What the panels show belongs to the station shown before; the new
    // one's values come with its answers.
    BlankPanels();
    QString comment;
    if (StationTable::IsStation(m_station)) {
        const auto lock = m_app.LockModel();
        const StationRecord& record = m_app.m_stationTable.Record(m_station, 0);
        comment = record.comment;
        // The kinds known for this station until the engine reports them.
        for (int unit = 0; unit < StationRecord::kUnits; ++unit) {
            const int kind = record.unitKind[static_cast<std::size_t>(unit)];
            m_unitKinds[static_cast<std::size_t>(unit)] = kind ? kind : UnitKind::PowerB;
        }
    }
    SetDlgItemText(this, kCommentLabel, comment);

    const int type = StationType();
    const bool qz2e = type == StationType::QZ2E;
    CheckDlgButton(this, kLargeRadio, false);
    CheckDlgButton(this, kSmallRadio, qz2e);
    EnableDlgItem(this, kLargeRadio, qz2e);
    EnableDlgItem(this, kSmallRadio, qz2e);
    if (qz2e)
        m_sizeChoice = 1;
    MakeLayout(LayoutForStation(type, ViewUnitKind(), m_sizeChoice));
    update();

    if (IsStationReachable(m_app, m_station) == 1) {
        if (m_running) {
            SetMonitorTarget();
            RefreshPanels();
        }
    } else {
        LocalizedMessageBoxId(MB_OK | MB_ICONSTOP, kNotRegisteredText);
    }
    const auto lock = m_app.LockModel();
    m_app.m_vsMonitor.stNo = ComboSelection(this, kStationCombo);
}

void CVeltraMeterView::OnSelchangeUnit()
{
    const int unit = std::min(std::max(0, ComboSelection(this, kUnitCombo)), StationTable::kLastUnit);
    if (unit != m_unit)
        BlankPanels();
    m_unit = unit;
    {
        const auto lock = m_app.LockModel();
        m_app.m_monitorUnit = m_unit;
    }
    const PanelLayout layout = LayoutForStation(StationType::QZ5P, ViewUnitKind(), m_sizeChoice);
    MakeLayout(layout);
    if (layout == PanelLayout::QZ5PPower)
        ApplyQZ5PWiring();
    const auto lock = m_app.LockModel();
    m_app.m_vsMonitor.exNo = ComboSelection(this, kUnitCombo);
}

void CVeltraMeterView::OnSizeRadio(int id)
{
    const int choice = id == kLargeRadio ? 0 : 1;
    if (choice == m_sizeChoice || StationType() != StationType::QZ2E)
        return;
    m_sizeChoice = choice;
    MakeLayout(choice == 0 ? PanelLayout::QZ2ELarge : PanelLayout::QZ2ESmall);
    update();
}

int CVeltraMeterView::PanelAreaTop() const
{
    int bottom = 0;
    for (int id : kTopBoxes)
        if (const QWidget* box = GetDlgItem(this, id))
            bottom = std::max(bottom, box->geometry().bottom());
    return std::max(kPanelAreaTop, bottom + kPanelAreaMargin);
}

// Every panel of the layout gets its face, screen, reactive keys and frame;
// the others hide. The cells are measured by the QZ3T face of panel 0.
void CVeltraMeterView::MakeLayout(PanelLayout layout)
{
    m_keys.Reset();
    m_layout = layout;
    const LayoutSpec& spec = LayoutOf(layout);
    // Every unit of a QZ5P is chosen in the same combo, whatever its kind.
    const bool qz5p = IsQZ5PLayout(layout);
    ShowDlgItem(this, kUnitLabel, qz5p);
    ShowDlgItem(this, kUnitCombo, qz5p);
    Panel(0).SetVeltraType(kCellFace);
    const QSize cell = ControlSize(Panel(0));
    const int top = PanelAreaTop();
    const int count = static_cast<int>(spec.panels.size());
    for (int i = 0; i < count; ++i)
        LayOutPanel(spec, i, cell, top);
    for (int i = count; i < kMonitorPanels; ++i) {
        ShowDlgItem(this, MonitorFrameId(i), false);
        if (QWidget* control = Panel(i).GetControl())
            control->hide();
    }
    if (qz5p && ComboSelection(this, kUnitCombo) < 0)
        SelectComboItem(this, kUnitCombo, 0);
    if (qz5p)
        ShowUnitOnFaces();
    if (layout == PanelLayout::QZ5PPower) {
        if (QWidget* control = Panel(0).GetControl()) {
            control->hide();
            control->show();
        }
    }
}

// A face keeps the unit number it was given only while it is a QZ5P face,
// and a panel that another model's layout used last is not: the number goes
// on once the faces are QZ5P faces.
void CVeltraMeterView::ShowUnitOnFaces()
{
    const int count = static_cast<int>(LayoutOf(m_layout).panels.size());
    for (int i = 0; i < count; ++i) {
        CVeltrameter1& panel = Panel(i);
        panel.SetUnitNo(static_cast<short>(m_unit));
        if (QWidget* control = panel.GetControl())
            control->update();
    }
}

void CVeltraMeterView::LayOutPanel(const LayoutSpec& spec, int index, QSize cell, int top)
{
    CVeltrameter1& panel = Panel(index);
    const PanelSpec& p = spec.panels[static_cast<std::size_t>(index)];
    panel.SetVeltraType(spec.face);
    WriteLayoutMode(spec, index);
    panel.SetButtonEnabled(static_cast<short>(p.buttonEnabled));
    SetDlgItemString(this, MonitorFrameId(index), p.frameString);
    const PanelPlace place = PlaceMonitorPanel(m_layout, index, cell, ControlSize(panel), width(), top);
    if (QWidget* frame = GetDlgItem(this, MonitorFrameId(index))) {
        frame->setGeometry(place.frame);
        frame->show();
    }
    if (QWidget* control = panel.GetControl()) {
        control->move(place.panel);
        control->show();
        control->raise();
    }
}

// A demand panel that shows a demand screen keeps it. On the QZ2E the demand
// panel's screen is the kind of demand-log entry that the polls read for
// this view; the other panels' screens have nothing to do with it.
void CVeltraMeterView::WriteLayoutMode(const LayoutSpec& spec, int index)
{
    CVeltrameter1& panel = Panel(index);
    const bool demandPanel = index == spec.demandPanel;
    if (demandPanel && IsDemandScreen(static_cast<int>(panel.GetModeOfFace(spec.face))))
        return;
    panel.SetModeOfFace(spec.face, spec.panels[static_cast<std::size_t>(index)].mode);
    const bool qz2e = m_layout == PanelLayout::QZ2ELarge || m_layout == PanelLayout::QZ2ESmall;
    if (!qz2e || !demandPanel || !StationTable::IsStation(m_station))
        return;
    const int shown = static_cast<int>(panel.GetModeOfFace(spec.face));
    const auto lock = m_app.LockModel();
    DemandSlots& demand = m_app.m_stationTable.Record(m_station, 0).demandView;
    demand.kind[0] = shown;
    demand.index[0] = 0;
}

// --- Monitoring ----------------------------------------------------------------------------------

void CVeltraMeterView::OnCycleRadio(int id)
{
    const auto lock = m_app.LockModel();
    m_app.m_vsMonitor.cycle = id - kFirstCycleRadio;
}

void CVeltraMeterView::OnUpdateNow()
{
    const auto lock = m_app.LockModel();
    m_app.m_monitorUpdateNow = true;
}

void CVeltraMeterView::OnStartStop()
{
    m_station = StationOfCombo();
    if (m_running)
        StopMonitoring();
    else
        StartMonitoring();
}

void CVeltraMeterView::StartMonitoring()
{
    bool registered = false;
    int netType = 0;
    if (StationTable::IsStation(m_station)) {
        const auto lock = m_app.LockModel();
        registered = m_app.m_stationTable.Record(m_station, 0).registered;
        netType = m_app.m_netType;
    }
    // A station that was removed from the station table since the view
    // listed it is refused like no station at all.
    if (m_station == kNoStation || !registered) {
        LocalizedMessageBoxId(MB_OK | MB_ICONSTOP, kNotRegisteredText);
        return;
    }
    const bool reachable = IsStationReachable(m_app, m_station) == 1;
    if (netType == NetworkType::Ethernet && !reachable)
        LocalizedMessageBox(MB_OK | MB_ICONEXCLAMATION, NoGroupText(m_station));
    OpenMonitorLinks(m_app);
    if (reachable)
        SetMonitorTarget();
    {
        const auto lock = m_app.LockModel();
        m_app.m_monitoring = true;
        m_app.m_vsMonitor.exec = 1;
    }
    SetDlgItemString(this, kStartStopButton, kStopText);
    m_running = true;
}

void CVeltraMeterView::StopMonitoring()
{
    {
        const auto lock = m_app.LockModel();
        m_app.m_monitoring = false;
        m_app.m_vsMonitor.exec = 0;
    }
    SetDlgItemString(this, kStartStopButton, kStartText);
    m_running = false;
    StopCommunication(m_app);
}

void CVeltraMeterView::SetMonitorTarget()
{
    const int interval = CycleSeconds(this, kFirstCycleRadio);
    const bool qz5p = StationType() == StationType::QZ5P;
    const auto lock = m_app.LockModel();
    m_app.m_monitorStation = m_station;
    m_app.m_monitorUnit = qz5p ? m_unit : 0;
    if (interval > 0)
        m_app.m_monitorInterval = interval;
}

void CVeltraMeterView::BlankPanels()
{
    for (CVeltrameter1& panel : m_panels) {
        panel.SetValue(QString());
        panel.SetOnline(false);
    }
}

void CVeltraMeterView::OnTestPanels()
{
    for (CVeltrameter1& panel : m_panels) {
        panel.SetVeltraType(kFaceQZ2E);
        panel.SetOnline(true);
        panel.SetQZ2EMode(1);
    }
}

// --- Refresh ---------------------------------------------------------------------------------------

void CVeltraMeterView::OnEngineUpdate(quintptr /*wParam*/)
{
    RefreshPanels();
}

void CVeltraMeterView::StoreUnitKinds(int station, const std::array<int, 8>& kinds)
{
    if (station == m_station)
        m_unitKinds = kinds;
}

void CVeltraMeterView::RefreshPanels()
{
    if (IsStationReachable(m_app, m_station) == 0)
        return;
    // The station and unit that were polled.
    int station = 0;
    int unit = 0;
    bool registered = false;
    int type = 0;
    {
        const auto lock = m_app.LockModel();
        station = m_app.m_monitorStation;
        unit = m_app.m_monitorUnit;
        if (StationTable::IsStation(station)) {
            registered = m_app.m_stationTable.Record(station, 0).registered;
            type = m_app.m_stationTable.Record(station, 0).type;
        }
    }
    if (!StationTable::IsStation(station))
        return;
    if (!registered) {
        // The station left the station table: nothing it answers belongs here.
        for (CVeltrameter1& panel : m_panels)
            panel.SetValue(QString());
        return;
    }
    if (type == StationType::QZ3T)
        FollowQZ3TWiring(station);
    if (type == StationType::QZ5P) {
        // The unit kinds are known by now; the layout follows them.
        if (!m_unitLayoutDone || m_layout != LayoutForStation(type, ViewUnitKind(), m_sizeChoice)) {
            OnSelchangeUnit();
            m_unitLayoutDone = true;
        }
        ApplyQZ5PWiring();
        // Values of another unit than the faces name (the unit chosen while
        // the answer was on its way) wait for that unit's own answer.
        if (unit != m_unit)
            return;
    }
    for (int i = 0; i < kMonitorPanels; ++i)
        if (!m_keys.IsPaused(i))
            UpdateFrontPanel(Panel(i), m_app, station, unit);
    // Each panel repaints what changed on it; the frames around the panels
    // stay as they are, so a refresh every few seconds paints no more than
    // the faces (a repaint of the whole view redrew every frame too).
}

// The QZ3T voltage panel shows phase voltages, or line voltages on a
// three-phase three-wire meter (SYST 2); other screens stay as they are.
void CVeltraMeterView::FollowQZ3TWiring(int station)
{
    int syst = 0;
    {
        const auto lock = m_app.LockModel();
        syst = m_app.m_stationTable.Record(station, 0).syst;
    }
    CVeltrameter1& panel = Panel(kQZ3TVoltagePanel);
    const int mode = static_cast<int>(panel.GetQZ3TMode());
    if (const std::optional<int> shown = QZ3TVoltageScreen(syst, mode))
        panel.SetQZ3TMode(*shown);
}

void CVeltraMeterView::ApplyQZ5PWiring()
{
    if (m_layout != PanelLayout::QZ5PPower || !StationTable::IsStation(m_station))
        return;
    int kind = 0;
    int syst = 0;
    {
        const auto lock = m_app.LockModel();
        kind = m_app.m_stationTable.Record(m_station, 0).unitKind[static_cast<std::size_t>(m_unit)];
        syst = m_app.m_stationTable.Record(m_station, m_unit).syst;
    }
    if (kind == UnitKind::Analog || kind == UnitKind::Pulse)
        return;
    for (int i = 0; i < kQZ5PPowerPanels; ++i) {
        CVeltrameter1& panel = Panel(i);
        const int mode = static_cast<int>(panel.GetQZ5PMode());
        const int wired = OneStationWiringMode(i, syst, mode);
        if (wired != mode)
            panel.SetQZ5PMode(wired);
    }
}

// --- Keys ------------------------------------------------------------------------------------------

IPanelKeysHost::Target CVeltraMeterView::TargetOf(int /*panel*/) const
{
    const bool qz5p = StationType() == StationType::QZ5P;
    return Target{m_station, qz5p ? m_unit : 0, ViewUnitKind()};
}

bool CVeltraMeterView::OwnsDemandSlot(int panel) const
{
    return panel == LayoutOf(m_layout).demandPanel;
}
