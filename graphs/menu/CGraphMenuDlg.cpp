#include "graphs/menu/CGraphMenuDlg.h"

#include "graphs/csvwindow/ICsvGraphDisplay.h"
#include "graphs/menu/AlarmIds.h"
#include "graphs/menu/AlarmPlacement.h"
#include "graphs/menu/CAlarmCheck.h"
#include "graphs/menu/CAlarmSoundEffect.h"
#include "graphs/menu/CConfigAlarmReadings.h"
#include "graphs/menu/CGTermSetupDlg.h"
#include "graphs/menu/CGraphAlarm.h"
#include "graphs/setup/CGraphSetupDlg.h"
#include "graphs/setup/GraphWindowFactories.h"
#include "graphs/setup/IGraphFrame.h"
#include "platform/CResources.h"
#include "platform/ProgramWindowGroup.h"
#include "platform/WorkFolder.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include <array>

namespace {

const QString kAlarmSoundFile = QStringLiteral("Beep1.wav");
const QString kWindowIcon = QStringLiteral(":/icons/graph-menu.svg");

// The five buttons: picture and tool tip.
struct MenuButton {
    int id;
    const char* icon;
    int tipString;
};
constexpr std::array<MenuButton, 5> kMenuButtons{{
    {CGraphMenuDlg::kSettingsButton, ":/icons/graph-settings.svg", 10103},
    {CGraphMenuDlg::kGraphButton, ":/icons/graph-display.svg", 10104},
    {CGraphMenuDlg::kDemandButton, ":/icons/graph-demand.svg", 10105},
    {CGraphMenuDlg::kPowerFactorButton, ":/icons/graph-powerfactor.svg", 10106},
    {CGraphMenuDlg::kCsvGraphButton, ":/icons/graph-csv.svg", 10276},
}};
constexpr int kButtonIconPixels = 24;

QMargins FrameMarginsOf(const QWidget* window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

bool IsShown(const QWidget* window)
{
    return window && window->isVisible();
}

bool IsInSight(const QWidget* window)
{
    return IsShown(window) && !window->isMinimized();
}

template <class Slots>
void DestroyAll(Slots& alarms)
{
    for (auto& slot : alarms)
        delete slot.data();
}

} // namespace

CGraphMenuDlg::CGraphMenuDlg(COrdovaApp& app, IGraphFrame& frame, QWidget* parent, GraphMenuServices services)
    : CTemplateDialog(kTemplate, parent)
    , m_pConfig(std::make_unique<CGraphConfig>(app, std::move(services.clock)))
    , m_pExcel(std::move(services.report))
    , m_app(app)
    , m_frame(frame)
    , m_sound(services.sound ? std::move(services.sound) : std::make_unique<CAlarmSoundEffect>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    connect(&m_timer, &QTimer::timeout, this, &CGraphMenuDlg::OnTimer);
    m_spreadTimer.setSingleShot(true);
    m_spreadTimer.setInterval(kSpreadSettleMs);
    connect(&m_spreadTimer, &QTimer::timeout, this, &CGraphMenuDlg::SpreadAlarms);
}

// The windows that borrow the settings store and the report object go
// before them; the graph windows of the frame borrow them too.
CGraphMenuDlg::~CGraphMenuDlg()
{
    m_timer.stop();
    DestroyOwnedWindows();
    m_frame.CloseGraphWindows();
    m_pConfig->CloseDatabase();
}

void CGraphMenuDlg::DestroyOwnedWindows()
{
    delete m_pTermSetupDlg.data();
    delete m_pSetupDlg.data();
    DestroyAll(m_demandAlarms);
    DestroyAll(m_pfAlarms);
    DestroyAll(m_groupAlarms);
}

void CGraphMenuDlg::OnInitDialog()
{
    // Above the main window whatever the user clicks there, yet minimised
    // alone: a window manager minimises a window together with the window it
    // belongs to. (Its first show maps it only after this.)
    StandAboveProgramWindows(this);
    setWindowIcon(QIcon(kWindowIcon));
    for (const MenuButton& button : kMenuButtons) {
        auto* control = Item<QAbstractButton>(button.id);
        if (!control)
            continue;
        control->setIcon(QIcon(QString::fromLatin1(button.icon)));
        control->setIconSize(QSize(kButtonIconPixels, kButtonIconPixels));
    }
    SetButtonTips();
    const auto connectButton = [this](int id, void (CGraphMenuDlg::*handler)()) {
        if (auto* control = Item<QAbstractButton>(id))
            connect(control, &QAbstractButton::clicked, this, handler);
    };
    connectButton(kSettingsButton, &CGraphMenuDlg::OnSettingsButton);
    connectButton(kGraphButton, &CGraphMenuDlg::OnGraphButton);
    connectButton(kCsvGraphButton, &CGraphMenuDlg::OnCsvGraphButton);
    UpdateAlarmButtons();
    m_timer.start(kTimerMs);
}

void CGraphMenuDlg::SetButtonTips()
{
    for (const MenuButton& button : kMenuButtons)
        if (auto* control = Item<QAbstractButton>(button.id))
            control->setToolTip(LoadResString(button.tipString).trimmed());
}

void CGraphMenuDlg::OnLanguageChange()
{
    SetButtonTips();
    m_spreadTimer.start();
}

void CGraphMenuDlg::LoadGraphSettings()
{
    if (!IsShown(m_pTermSetupDlg))
        m_pConfig->LoadGraphSettings();
}

void CGraphMenuDlg::CopyLoggingState()
{
    auto lock = m_app.LockModel();
    m_pConfig->m_logging = m_app.m_logging ? 1 : 0;
    m_pConfig->m_logInterval = m_app.m_logInterval;
}

void CGraphMenuDlg::OnTimer()
{
    CopyLoggingState();
    UpdateAlarmButtons();
    if (m_pSetupDlg)
        m_pSetupDlg->CheckLoggingState();
    const CGraphMenuSchedule::Work work = m_schedule.Tick();
    if (work.checkAlarms) {
        CheckAlarms();
        if (m_pSetupDlg)
            m_pSetupDlg->RefreshDateLists();
    }
    if (work.playSound)
        PlayAlarmSound();
}

void CGraphMenuDlg::UpdateAlarmButtons()
{
    const int interval = m_pConfig->m_logInterval;
    const bool logging = m_pConfig->m_logging == 1;
    if (QWidget* demand = GetDlgItem(kDemandButton))
        demand->setEnabled(logging && interval >= kMinDemandInterval && interval <= kMaxDemandInterval);
    if (QWidget* powerFactor = GetDlgItem(kPowerFactorButton))
        powerFactor->setEnabled(m_pConfig->m_logging != 0);
    if (QWidget* csv = GetDlgItem(kCsvGraphButton))
        csv->setEnabled(HasGraphWindowFactory(GraphWindowKind::Csv));
}

// A switch that the logging state has disabled counts as off: the user could
// not switch it off, and its windows would come back every minute.
bool CGraphMenuDlg::IsSwitchOn(int buttonId) const
{
    const auto* button = Item<QAbstractButton>(buttonId);
    return button && button->isChecked() && button->isEnabled();
}

void CGraphMenuDlg::CheckAlarms()
{
    const UnitKindTable unitKinds = UnitKindsOf(m_app);
    const CConfigAlarmReadings readings(*m_pConfig);
    const AlarmDecisions decisions =
        CAlarmCheck(*m_pConfig, readings, unitKinds).Decide(IsSwitchOn(kDemandButton), IsSwitchOn(kPowerFactorButton));
    const auto apply = [](AlarmAction action, QPointer<CGraphAlarm>& slot, const auto& show) {
        if (action == AlarmAction::Raise && !slot)
            show();
        else if (action == AlarmAction::Clear)
            delete slot.data();
    };
    for (int t = 0; t < StationTable::kRecords; ++t) {
        const auto i = static_cast<size_t>(t);
        apply(decisions.demand[i], m_demandAlarms[i], [&] { ShowDemandAlarm(t); });
        apply(decisions.powerFactor[i], m_pfAlarms[i], [&] { ShowPowerFactorAlarm(t); });
    }
    for (int g = 0; g < COrdovaApp::kGroupCount; ++g) {
        const auto i = static_cast<size_t>(g);
        apply(decisions.group[i], m_groupAlarms[i], [&] { ShowGroupDemandAlarm(g); });
    }
}

bool CGraphMenuDlg::AnyAlarmOpen() const
{
    const auto any = [](const auto& alarms) {
        for (const auto& slot : alarms)
            if (slot)
                return true;
        return false;
    };
    return any(m_demandAlarms) || any(m_pfAlarms) || any(m_groupAlarms);
}

// Every open alarm sounds, those of the QZ5P units included.
void CGraphMenuDlg::PlayAlarmSound()
{
    if (AnyAlarmOpen())
        m_sound->Play(FindProgramFile(m_pConfig->m_workFolder, kAlarmSoundFile));
}

int CGraphMenuDlg::StationTypeOf(int station) const
{
    auto lock = m_app.LockModel();
    return m_app.m_stationTable[station % StationTable::kStationsPerUnit].type;
}

CGraphAlarm* CGraphMenuDlg::ShowAlarm(QPointer<CGraphAlarm>& slot, int kind, int number, bool isGroup)
{
    if (slot) {
        slot->show();
        slot->raise();
        return slot;
    }
    auto* alarm = new CGraphAlarm(this);
    slot = alarm;
    alarm->SetAlarm(kind, number, isGroup ? 1 : 0, isGroup ? 0 : StationTypeOf(number));
    PlaceAlarm(alarm);
    if (!alarm->Create())
        delete alarm;
    return slot;
}

void CGraphMenuDlg::ShowDemandAlarm(int terminal)
{
    if (StationTable::IsIndex(terminal))
        ShowAlarm(m_demandAlarms[static_cast<size_t>(terminal)], AlarmKind::Demand, terminal, false);
}

void CGraphMenuDlg::ShowPowerFactorAlarm(int terminal)
{
    if (StationTable::IsIndex(terminal))
        ShowAlarm(m_pfAlarms[static_cast<size_t>(terminal)], AlarmKind::PowerFactor, terminal, false);
}

void CGraphMenuDlg::ShowGroupDemandAlarm(int groupIndex)
{
    if (groupIndex >= 0 && groupIndex < COrdovaApp::kGroupCount)
        ShowAlarm(m_groupAlarms[static_cast<size_t>(groupIndex)], AlarmKind::Demand, groupIndex + 1, true);
}

// A new alarm goes where it hides none of the open ones, nor this window,
// which the graph menu command raises over it, nor a dialog in sight, nor
// the title and menu bar of the main window; those
// stay where they are, moved by the user or not. A window's frame is known
// only once the window manager has drawn it, which comes some time after the window
// is shown (one check opens several alarms at once): until then an alarm is
// taken with the frame of the alarms already framed, or of this window, at
// the corner it was placed at.
void CGraphMenuDlg::PlaceAlarm(CGraphAlarm* alarm) const
{
    QList<const CGraphAlarm*> open;
    QMargins frame = FrameMarginsOf(this);
    for (const CGraphAlarm* other : findChildren<CGraphAlarm*>(Qt::FindDirectChildrenOnly)) {
        if (other == alarm || !other->isVisible())
            continue;
        open << other;
        if (!FrameMarginsOf(other).isNull())
            frame = FrameMarginsOf(other);
    }
    QList<QRect> taken = DialogFramesInSight() + MainWindowHeadsInSight();
    for (const CGraphAlarm* other : open)
        taken << QRect(other->pos(), other->size().grownBy(frame));
    if (IsInSight(this))
        taken << frameGeometry();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QPoint outerTopLeft =
        FreeAlarmPlace(screen->availableGeometry(), alarm->size().grownBy(frame), taken);
    // move() places the frame's corner.
    alarm->move(outerTopLeft);
}

// A minimised alarm is left alone: it is placed when it comes back.
void CGraphMenuDlg::SpreadAlarms()
{
    const QList<CGraphAlarm*> alarms = findChildren<CGraphAlarm*>(Qt::FindDirectChildrenOnly);
    const QList<QRect> dialogs = DialogFramesInSight() + MainWindowHeadsInSight();
    for (CGraphAlarm* alarm : alarms) {
        if (!IsInSight(alarm))
            continue;
        const QRect place = alarm->frameGeometry();
        bool covered = IsInSight(this) && place.intersects(frameGeometry());
        for (const QRect& dialog : dialogs)
            covered = covered || place.intersects(dialog);
        for (const CGraphAlarm* other : alarms)
            covered = covered || (other != alarm && IsInSight(other) && place.intersects(other->frameGeometry()));
        if (covered)
            PlaceAlarm(alarm);
    }
}

void CGraphMenuDlg::OnSettingsButton()
{
    if (!m_pTermSetupDlg) {
        m_pTermSetupDlg = new CGTermSetupDlg(*m_pConfig, this);
        m_pTermSetupDlg->Create();
        return;
    }
    m_pTermSetupDlg->show();
    m_pTermSetupDlg->raise();
    m_pTermSetupDlg->activateWindow();
}

void CGraphMenuDlg::OnGraphButton()
{
    if (!m_pExcel)
        return;
    if (!m_pSetupDlg) {
        m_pSetupDlg = new CGraphSetupDlg(m_app, *m_pConfig, *m_pExcel, m_frame, this);
        m_pSetupDlg->m_reloadSettings = [this] { LoadGraphSettings(); };
        m_pSetupDlg->Create();
        return;
    }
    m_pSetupDlg->show();
    m_pSetupDlg->raise();
    m_pSetupDlg->activateWindow();
}

// The frame makes the window at once, or cannot: nothing is waited for.
void CGraphMenuDlg::OnCsvGraphButton()
{
    auto* csvGraph = dynamic_cast<ICsvGraphDisplay*>(m_frame.ShowCsvGraphWindow());
    if (csvGraph)
        csvGraph->InitCsvGraph(m_pConfig.get(), m_pExcel.get());
}

bool CGraphMenuDlg::CanClose() const
{
    return !IsShown(m_frame.GraphWindow()) && !IsShown(m_frame.CsvGraphWindow()) && !IsShown(m_pTermSetupDlg)
        && !IsShown(m_pSetupDlg);
}

void CGraphMenuDlg::OnCancel()
{
    close();
}

// While a window that borrows the menu's settings is in sight the menu
// cannot go; its close box still puts it out of the way (its alarms keep
// watching), and the graph menu command shows it again.
void CGraphMenuDlg::closeEvent(QCloseEvent* event)
{
    if (CanClose()) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
}

void CGraphMenuDlg::changeEvent(QEvent* event)
{
    CTemplateDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        UpdateAlarmButtons();
    // Back from the task bar, it may stand over alarms raised meanwhile.
    if (event->type() == QEvent::WindowStateChange && IsInSight(this))
        m_spreadTimer.start();
}

// Shown again where it was, it would hide the alarms raised there while it
// was out of sight: they make room before it is mapped, and once more when
// the window manager has put it in its place.
void CGraphMenuDlg::showEvent(QShowEvent* event)
{
    CTemplateDialog::showEvent(event);
    if (!m_shownBefore) {
        m_shownBefore = true;
        KeepClearOfDialogs();
    } else {
        SpreadAlarms();
    }
    m_spreadTimer.start();
}

// Opened while a notice or another dialog is in sight, the menu goes where
// it hides none of them (they stay above it) nor an alarm; else the window
// manager places it. Its own frame is not drawn yet: it is taken as wide as
// a dialog's.
void CGraphMenuDlg::KeepClearOfDialogs()
{
    const QList<QWidget*> dialogs = DialogsInSight();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (dialogs.isEmpty() || !screen)
        return;
    QList<QRect> taken = DialogFramesInSight();
    for (const CGraphAlarm* alarm : findChildren<CGraphAlarm*>(Qt::FindDirectChildrenOnly))
        if (IsInSight(alarm))
            taken << alarm->frameGeometry();
    const QMargins frame = FrameMarginsOf(dialogs.front());
    const QPoint outerTopLeft = FreeAlarmPlace(screen->availableGeometry(), size().grownBy(frame), taken);
    // The window exists but has no frame yet: move() places its inside.
    move(outerTopLeft + QPoint(frame.left(), frame.top()));
}

void CGraphMenuDlg::moveEvent(QMoveEvent* event)
{
    CTemplateDialog::moveEvent(event);
    if (IsInSight(this))
        m_spreadTimer.start();
}

void CGraphMenuDlg::mouseMoveEvent(QMouseEvent* event)
{
    activateWindow();
    CTemplateDialog::mouseMoveEvent(event);
}
