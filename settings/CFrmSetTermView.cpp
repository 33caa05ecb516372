#include "settings/CFrmSetTermView.h"

#include "comm/CommLinks.h"
#include "comm/ShowCommError.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/SettingRequests.h"
#include "model/WindowMessages.h"
#include "platform/CFormScroller.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/MsgBoxTypes.h"
#include "settings/CBackTabCtrl.h"
#include "settings/ChannelInputPreview.h"
#include "settings/EditFocusScreens.h"
#include "settings/ItemPreview.h"
#include "settings/ModelItems.h"
#include "settings/ModelLayouts.h"
#include "settings/Qz5pPageLayouts.h"
#include "settings/RadioGroups.h"
#include "settings/RateCalendarPreview.h"
#include "settings/SetTermIds.h"
#include "settings/SettingGroups.h"
#include "settings/SettingLinks.h"
#include "settings/SettingScreens.h"
#include "settings/SettingValueText.h"
#include "settings/TransferPlan.h"
#include "settings/ValueNormalizers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {

namespace Id = SetTermId;
using SI = SettingItem::Code;

constexpr int kGroupText = 1060;         // "グループ"
constexpr int kNotRegisteredText = 3604;
constexpr int kNoGroupText = 3606;       // "局番%02dはグループ設定されていません。"
constexpr int kConfirmItem = 3607;
constexpr int kConfirmAll = 3608;
constexpr int kConfirmOtherModel = 3618;
constexpr int kConfirmProject = 3619;
constexpr int kShowText = 3038;          // "表示", + 1 "設定"
constexpr int kShowAllText = 3702;       // "すべて表示", + 1 "すべて設定"
constexpr int kNoAnswerText = 20500;
constexpr int kBroadcastText = 20501;
constexpr int kFirstTabText = 3050;
constexpr int kTabTextLimit = 31;
constexpr int kCloseText = 3202;

// Step 7 of the first update: gaps between the groups placed over others.
constexpr int kDemandGap = 4;
constexpr int kChannelGap = 10;
constexpr int kLastGeneralIndex = 28;
constexpr int kUnitSlots = StationRecord::kUnits;
constexpr int kBytePair = 256;
constexpr int kTabGap = 1;
constexpr int kLastItemCode = SettingItem::kValueSlots - 1;
constexpr int kRateRows = 6;
constexpr int kMnemonicPauseMs = 1000;
constexpr int kFirstCtRadio = 1667;      // "1A"
constexpr int kDefaultCtRadio = 1668;    // "5A"
constexpr int kLastCtRadio = 1673;       // "600A"
constexpr int kCounterRadio = 1685;      // PL-P "counter"
constexpr int kLastPulseRadio = 1685;
constexpr int kFileSwitches = 3;

// Captions loaded from strings of the same id.
constexpr int kCaptionIds[] = {1572, 1573, 1574, 1575, 1576, 1577, 1578, 2139, 2141, 2142, 2143, 2144,
                               2230, 2231, 2232, 2233};
// The "設定値:" labels.
constexpr int kValueLabels[] = {1721, 1722, 1723, 1724, 1725, 1726, 1727, 1728, 1729, 1730, 1731,
                                2234, 2236, 2238, 2240, 2242, 2244, 2276, 2278, 2287, 2289, 2291};

// The value edits the user types into, with their item; the validation
// stores their text in the selected unit's row or in all rows.
struct EditItem {
    int edit;
    int code;
    bool unitRow;
};
// clang-format off
constexpr EditItem kEditItems[] = {
    {1639, SI::Current_of_CT, true}, {1641, SI::VT_Ratio, false}, {1642, SI::Current_for_time_measurement, false},
    {1643, SI::Cutoff_current, true}, {1645, SI::Alarm_value, true}, {1646, SI::Alarm_value_current, true},
    {1648, SI::Pre_scale, false}, {1651, SI::Preset_value, false}, {1652, SI::Auto_off, false},
    {1656, SI::Stand_by_current, true}, {1657, SI::Stand_by_time, true}, {1664, SI::Simple_voltage, false},
    {1665, SI::Simple_PF, false}, {1666, SI::Pulse_width, true},
    {1743, SI::Rate_JPY, false}, {1744, SI::Rate_DOLLAR, false}, {1745, SI::Rate_EURO, false},
    {1746, SI::Rate_CNY, false}, {1747, SI::Rate_CHG, false}, {1748, SI::Rate_CO2, false},
    {2222, SI::CH0_Max_scaling_limit, true}, {2223, SI::CH1_Max_scaling_limit, true},
    {2224, SI::CH0_Min_scaling_limit, true}, {2225, SI::CH1_Min_scaling_limit, true},
    {2274, SI::CH0_Pre_scale, true}, {2275, SI::CH1_Pre_scale, true},
    {2293, SI::Demand_Targeted_value, true}, {2294, SI::Demand_Hysteresis, true},
    {2295, SI::Demand_Start_time, true},
};
// clang-format on

const EditItem* FindEditItem(int id)
{
    const auto row = std::ranges::find(kEditItems, id, &EditItem::edit);
    return row == std::end(kEditItems) ? nullptr : &*row;
}

// The calendar fields and the rates for all stations or a group are
// checked on leaving as well, but are no item of the value table.
constexpr int kFirstCalendarEdit = 1772;
constexpr int kLastCalendarEdit = 1776;
constexpr int kFirstGroupRateEdit = 2080;
constexpr int kLastGroupRateEdit = 2086;

bool IsCheckedOnlyEdit(int id)
{
    return (id >= kFirstCalendarEdit && id <= kLastCalendarEdit)
        || (id >= kFirstGroupRateEdit && id <= kLastGroupRateEdit);
}

int FaceOfType(int stationType)
{
    switch (stationType) {
    case StationType::QZ6D: return PanelFace::QZ6D;
    case StationType::QZ9H: return PanelFace::QZ9H;
    case StationType::QZ2E: return PanelFace::QZ2E;
    case StationType::QZ3T: return PanelFace::QZ3T;
    case StationType::QZ5P: return PanelFace::QZ5P;
    default: return PanelFace::QZ6C;
    }
}

void ShowDlgItem(const QWidget* host, int id, bool shown)
{
    if (QWidget* item = GetDlgItem(host, id))
        item->setVisible(shown);
}

void EnableDlgItem(const QWidget* host, int id, bool enabled)
{
    if (QWidget* item = GetDlgItem(host, id))
        item->setEnabled(enabled);
}

// Shown as far as the form goes, whether the form itself is shown yet or not.
bool IsDlgItemVisible(const QWidget* host, int id)
{
    const QWidget* item = GetDlgItem(host, id);
    return item && !item->isHidden();
}

bool IsDlgItemEnabled(const QWidget* host, int id)
{
    const QWidget* item = GetDlgItem(host, id);
    return item && item->isEnabled();
}

int ComboSelection(const QWidget* host, int id)
{
    const auto* combo = GetDlgItemAs<QComboBox>(host, id);
    return combo ? combo->currentIndex() : -1;
}

int ComboCount(const QWidget* host, int id)
{
    const auto* combo = GetDlgItemAs<QComboBox>(host, id);
    return combo ? combo->count() : 0;
}

// Selects without running the selector's handler; an index outside the list selects none.
void SelectComboItem(const QWidget* host, int id, int index)
{
    auto* combo = GetDlgItemAs<QComboBox>(host, id);
    if (!combo)
        return;
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

} // namespace

CFrmSetTermView::CFrmSetTermView(SetTermViewContext context, QWidget* parent)
    : CEngineFedView(ViewRole::SetTerm, context.registry, WM_SETTERM_RESULT, parent),
      m_context(std::move(context)),
      m_app(m_context.app),
      m_transfer(m_app)
{
    m_unitItem.fill(-1);
    CreateDialogControls(Id::kDialog, this);
    m_panel.Attach(GetDlgItem(this, Id::kPanel));
    if (QWidget* panel = m_panel.GetControl())
        m_panelRect = panel->geometry();
    if (QWidget* combo = GetDlgItem(this, Id::kStationCombo))
        m_comboRect = combo->geometry();
    if (auto* comment = GetDlgItemAs<QLabel>(this, Id::kCommentLabel)) {
        comment->setAutoFillBackground(true);
        QPalette palette = comment->palette();
        palette.setColor(QPalette::Window, QColor(0, 255, 255));
        comment->setPalette(palette);
    }
    ReplaceTabControl();
    BindControls();
    ConnectControls();
    // The form scrolls where the frame is smaller than what it shows.
    m_scroller = new CFormScroller(this);
    connect(&m_transfer, &CSettingTransfer::finished, this, &CFrmSetTermView::OnTransferFinished);
    m_previewPause.setSingleShot(true);
    m_previewPause.setInterval(kMnemonicPauseMs);
    connect(&m_previewPause, &QTimer::timeout, this, [this] {
        if (auto preview = std::exchange(m_afterPause, nullptr))
            preview();
    });
}

CFrmSetTermView::~CFrmSetTermView()
{
    m_transfer.Cancel();
    m_initialized = false;
    {
        const auto lock = m_app.LockModel();
        m_app.m_projectLoaded = false;
        m_app.m_projectPath.clear();
        m_app.m_projectStationType = 0;
    }
}

void CFrmSetTermView::BindControls()
{
    for (int index = 0; index < static_cast<int>(m_itemButtons.size()); ++index)
        if (index != 28)
            m_itemButtons[static_cast<std::size_t>(index)] =
                GetDlgItemAs<QPushButton>(this, Id::ControlsOf(index).button);
    for (int i = 0; i < static_cast<int>(m_analogButtons.size()); ++i)
        m_analogButtons[static_cast<std::size_t>(i)] =
            GetDlgItemAs<QPushButton>(this, Id::ControlsOf(Id::kFirstAnalogIndex + i).button);
    for (int i = 0; i < static_cast<int>(m_pulseButtons.size()); ++i)
        m_pulseButtons[static_cast<std::size_t>(i)] =
            GetDlgItemAs<QPushButton>(this, Id::ControlsOf(Id::kFirstPulseIndex + i).button);
}

// The controls report what the user does; what the view sets itself runs
// no handler.
void CFrmSetTermView::ConnectControls()
{
    const auto onClick = [this](int id, std::function<void()> handler) {
        if (auto* button = GetDlgItemAs<QAbstractButton>(this, id))
            connect(button, &QAbstractButton::clicked, this, [handler = std::move(handler)] { handler(); });
    };
    for (int index = 0; index < Id::kViewIndices; ++index) {
        const int id = Id::ControlsOf(index).button;
        onClick(id, [this, id] { OnItemButton(id); });
    }
    onClick(Id::kTransferAll, [this] { OnTransferAll(); });
    onClick(Id::kApplyAll, [this] { OnApplyAll(); });
    onClick(Id::kApplyGroup, [this] { OnApplyGroup(); });
    onClick(Id::kApplyOne, [this] { OnApplyOneStation(); });
    onClick(Id::kDisplayMode, [this] { SetSettingMode(0); });
    onClick(Id::kSettingMode, [this] { SetSettingMode(1); });
    onClick(Id::kClose, [this] {
        StopCommunication(m_app);
        // The view goes with its frame; the click that asked for it returns first.
        QWidget* frame = parentWidget() ? parentWidget() : this;
        QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
    });
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        const int id = GetDlgCtrlID(widget);
        if (qobject_cast<QAbstractButton*>(widget) && FindRadioGroup(id))
            onClick(id, [this, id] { OnRadioClicked(id); });
        if (qobject_cast<QLineEdit*>(widget) && (FindEditItem(id) || IsCheckedOnlyEdit(id)))
            widget->installEventFilter(this);
        // What the user types; the view's own writes call the handlers themselves.
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            connect(edit, &QLineEdit::textEdited, this, [this, id] { OnEditTextChanged(id); });
    }
    if (auto* station = GetDlgItemAs<QComboBox>(this, Id::kStationCombo))
        connect(station, &QComboBox::activated, this, [this] { OnStationSelChange(); });
    if (auto* unit = GetDlgItemAs<QComboBox>(this, Id::kUnitCombo))
        connect(unit, &QComboBox::activated, this, [this] { OnUnitSelChange(); });
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { OnTabSelChange(); });
    ConnectChannelEdits();
}

// A change of the text, typed or set by a handler, shows on the panel.
void CFrmSetTermView::ConnectChannelEdits()
{
    const auto onChange = [this](int first, int last, void (CFrmSetTermView::*handler)(int)) {
        for (int id = first; id <= last; ++id)
            if (auto* edit = GetDlgItemAs<QLineEdit>(this, id))
                connect(edit, &QLineEdit::textChanged, this, [this, id, handler] { (this->*handler)(id); });
    };
    onChange(2220, 2229, &CFrmSetTermView::OnAnalogEditChange);
    onChange(2272, 2275, &CFrmSetTermView::OnPulseEditChange);
    onChange(2293, 2295, &CFrmSetTermView::OnDemandEditChange);
}

// The pages' tabs are drawn by the form itself: its own strip takes the
// place and the id of the template's tab control.
void CFrmSetTermView::ReplaceTabControl()
{
    QWidget* placeholder = GetDlgItem(this, Id::kTabs);
    m_tabs = new CBackTabCtrl(this);
    if (placeholder) {
        m_tabs->setGeometry(placeholder->geometry());
        m_tabs->setHidden(placeholder->isHidden());
        delete placeholder;
    }
    SetDlgCtrlID(m_tabs, Id::kTabs);
}

// --- The polling engine --------------------------------------------------------------------

void CFrmSetTermView::OnEngineUpdate(quintptr wParam)
{
    OnSetTermResult(wParam, 0);
}

void CFrmSetTermView::StoreItemValue(int unit, int item, const QString& text)
{
    m_itemText.Store(unit, item, text);
}

// --- Start -------------------------------------------------------------------------------------------

void CFrmSetTermView::OnInitialUpdate()
{
    if (QWidget* panel = m_panel.GetControl())
        panel->hide();
    LoadCaptions();
    CreateQZ5PTabs();
    CheckDlgButton(this, Id::kApplyOne, true);
    OnApplyOneStation();
    PlaceGroups();
    CheckDlgButton(this, Id::kDisplayMode, true);
    SetEditLimits(InitialEditLimits());
    // The defaults of the radio groups, each as if the user had clicked it.
    for (const int id : {1668, 1674, 1676, 1686, 1688, 1692, 1698, 1700, 1702, 1704}) {
        CheckDlgButton(this, id, true);
        OnRadioClicked(id);
    }
    SelectComboItem(this, Id::kStationCombo, 0);
    LayoutForModel();
    OnLogRadio(0);
    if (QWidget* panel = m_panel.GetControl())
        panel->show();
    m_initialized = true;
    RegisterView();
    m_unitItem = DefaultUnitItems();
}

void CFrmSetTermView::LoadCaptions()
{
    const QString title = LoadResString(kTitleString);
    setWindowTitle(title);
    m_document.SetTitle(title);
    for (const int id : kCaptionIds)
        SetDlgItemText(this, id, LoadResString(id));
    for (int index = 0; index < Id::kViewIndices; ++index)
        SetDlgItemText(this, Id::ControlsOf(index).button, LoadResString(kShowText));
    for (int box = 1582; box <= 1609; ++box)
        SetDlgItemText(this, box, LoadResString(box));
    for (const int id : kValueLabels)
        SetDlgItemText(this, id, LoadResString(1721));
    for (int box = 2200; box <= 2209; ++box)
        SetDlgItemText(this, box, LoadResString(box));
    for (int box = 2264; box <= 2267; ++box)
        SetDlgItemText(this, box, LoadResString(box));
    SetDlgItemText(this, Id::kTransferAll, LoadResString(kShowAllText));
    SetDlgItemText(this, Id::kClose, LoadResString(kCloseText));
}

// --- Placing the groups that share the form's space ----------------------------------------------

QRect CFrmSetTermView::GroupRect(int index) const
{
    const QWidget* box = GetDlgItem(this, Id::ControlsOf(index).groupBox);
    return box ? box->geometry() : QRect();
}

// Moves a group box with the controls inside it, which keep their place in it.
void CFrmSetTermView::MoveGroup(int index, QPoint topLeft)
{
    const QPoint delta = topLeft - GroupRect(index).topLeft();
    for (const int id : ControlsOfGroup(index))
        if (QWidget* control = GetDlgItem(this, id))
            control->move(control->pos() + delta);
}

void CFrmSetTermView::PlaceGroups()
{
    // The demand alarm where the phase/wire system, which no model shows, is.
    const QRect syst = GroupRect(23);
    int top = syst.top();
    for (int index = Id::kFirstDemandIndex; index <= Id::kLastDemandIndex; ++index) {
        MoveGroup(index, {syst.left(), top});
        top += GroupRect(index).height() + kDemandGap;
    }
    // The analog input unit over the first column, from the CT groups down.
    MoveGroup(30, GroupRect(0).topLeft());
    MoveGroup(31, GroupRect(1).topLeft());
    for (int index = 32; index <= 37; ++index)
        MoveGroup(index, {GroupRect(index - 1).left(), GroupRect(index - 1).bottom() + 1 + kChannelGap});
    // Its moving averages over the rate group.
    const QRect rate = GroupRect(9);
    for (int j = 0; j < 2; ++j)
        MoveGroup(38 + j, {rate.left(), rate.top() + j * (GroupRect(38 + j).height() + kChannelGap)});
    // The pulse input unit over the first column.
    const QRect ct = GroupRect(0);
    for (int j = 0; j < 2; ++j)
        MoveGroup(40 + j, {ct.left(), ct.top() + j * (GroupRect(40 + j).height() + kChannelGap)});
    for (int index = 42; index <= 43; ++index)
        MoveGroup(index, {GroupRect(index - 1).left(), GroupRect(index - 1).bottom() + 1 + kChannelGap});
}

// --- Apply modes, station and unit ------------------------------------------------------------------

void CFrmSetTermView::OnApplyAll()
{
    m_applyMode = ApplyMode::AllStations;
    for (const int id : {Id::kStationCombo, Id::kStationLabel, Id::kCommentLabel, Id::kUnitCombo, Id::kUnitLabel})
        ShowDlgItem(this, id, false);
    RelayoutRateGroups(true);
    RelayoutPresetGroups(true);
    if (QWidget* panel = m_panel.GetControl())
        panel->hide();
    CheckDlgButton(this, Id::kDisplayMode, false);
    EnableDlgItem(this, Id::kDisplayMode, false);
    CheckDlgButton(this, Id::kSettingMode, true);
    SetSettingMode(1);
}

void CFrmSetTermView::OnApplyGroup()
{
    m_applyMode = ApplyMode::Group;
    ShowDlgItem(this, Id::kStationCombo, true);
    SetDlgItemText(this, Id::kStationLabel, LoadResString(kGroupText).trimmed() + QStringLiteral(":"));
    ShowDlgItem(this, Id::kStationLabel, true);
    ShowDlgItem(this, Id::kCommentLabel, false);
    if (QWidget* combo = GetDlgItem(this, Id::kStationCombo)) {
        const QRect place = m_comboRect.translated(m_scroller->Offset());
        const QWidget* comment = GetDlgItem(this, Id::kCommentLabel);
        const int right = comment ? comment->geometry().right() : place.right();
        combo->setGeometry(place.left(), place.top(), right - place.left() + 1, place.height());
    }
    FillGroupCombo();
    ShowDlgItem(this, Id::kUnitCombo, false);
    ShowDlgItem(this, Id::kUnitLabel, false);
    RelayoutRateGroups(true);
    RelayoutPresetGroups(true);
    if (QWidget* panel = m_panel.GetControl())
        panel->hide();
    CheckDlgButton(this, Id::kDisplayMode, false);
    EnableDlgItem(this, Id::kDisplayMode, false);
    CheckDlgButton(this, Id::kSettingMode, true);
    SetSettingMode(1);
    if (ComboCount(this, Id::kStationCombo) > 0) {
        SelectComboItem(this, Id::kStationCombo, 0);
        OnLogRadio(0);
    }
}

void CFrmSetTermView::OnApplyOneStation()
{
    m_applyMode = ApplyMode::OneStation;
    ShowDlgItem(this, Id::kStationCombo, true);
    SetDlgItemText(this, Id::kStationLabel, LoadResString(1578));
    ShowDlgItem(this, Id::kStationLabel, true);
    ShowDlgItem(this, Id::kCommentLabel, true);
    if (QWidget* combo = GetDlgItem(this, Id::kStationCombo)) {
        const QRect place = m_comboRect.translated(m_scroller->Offset());
        const QWidget* comment = GetDlgItem(this, Id::kCommentLabel);
        const int right = comment ? comment->geometry().left() : place.right();
        combo->setGeometry(place.left(), place.top(), std::max(1, right - place.left()), place.height());
    }
    FillStationCombo();
    ShowDlgItem(this, Id::kUnitCombo, true);
    ShowDlgItem(this, Id::kUnitLabel, true);
    RelayoutRateGroups(false);
    RelayoutPresetGroups(false);
    if (QWidget* panel = m_panel.GetControl(); panel && m_initialized)
        panel->show();
    SelectComboItem(this, Id::kStationCombo, 0);
    LayoutForModel();
    OnLogRadio(0);
    EnableDlgItem(this, Id::kDisplayMode, true);
    update();
}

void CFrmSetTermView::FillStationCombo()
{
    auto* combo = GetDlgItemAs<QComboBox>(this, Id::kStationCombo);
    if (!combo)
        return;
    combo->clear();
    // A loaded project file may be for any station number, configured or not.
    const bool offline = IsProjectLoaded();
    const auto lock = m_app.LockModel();
    for (int station = 0; station <= StationTable::kLastStation; ++station)
        if (offline ? StationTable::IsStation(station) : m_app.m_stationTable.Record(station, 0).registered)
            combo->addItem(QStringLiteral("%1").arg(station, 2, 10, QLatin1Char('0')));
}

void CFrmSetTermView::FillGroupCombo()
{
    auto* combo = GetDlgItemAs<QComboBox>(this, Id::kStationCombo);
    if (!combo)
        return;
    combo->clear();
    const auto lock = m_app.LockModel();
    for (const GroupRecord& group : m_app.m_groups)
        if (!group.name.isEmpty())
            combo->addItem(group.name);
}

void CFrmSetTermView::OnStationSelChange()
{
    if (m_applyMode == ApplyMode::OneStation)
        LayoutForModel();
    OnLogRadio(0);
}

void CFrmSetTermView::OnUnitSelChange()
{
    m_unit = std::max(0, ComboSelection(this, Id::kUnitCombo));
    if (ShowsQZ5P())
        EnableGroupsForUnit(m_unit);
    const long startMode = m_panel.GetQZ5PMode();
    m_panel.SetNotRedraw(true);
    int remembered = 0;
    if (ShowsQZ5P()) {
        // The form shows the new unit's values and nothing of the unit before.
        ClearValueControls();
        m_display.unitKind = 0;
        RepaintUnitKinds();
        bool found = false;
        for (int code = 0; code <= kLastItemCode; ++code) {
            ShowItemValue(code);
            if (!found && m_panel.GetQZ5PMode() == startMode) {
                found = true;
                remembered = code;
            }
        }
    }
    m_panel.SetNotRedraw(false);
    ShowItemValue(remembered);
    m_panel.SetUnitNo(static_cast<short>(m_unit));
    if (QWidget* panel = m_panel.GetControl())
        panel->update();
}

void CFrmSetTermView::EnableUnitSelection(bool enable)
{
    EnableDlgItem(this, Id::kUnitLabel, enable);
    EnableDlgItem(this, Id::kUnitCombo, enable);
    if (enable) {
        if (ComboSelection(this, Id::kUnitCombo) < 0) {
            SelectComboItem(this, Id::kUnitCombo, 0);
            m_unit = 0;
        }
        return;
    }
    m_itemText.KeepOnlyUnit(m_unit);
    SelectComboItem(this, Id::kUnitCombo, 0);
    m_unit = 0;
}

void CFrmSetTermView::PlaceFrontPanel()
{
    QWidget* panel = m_panel.GetControl();
    if (!panel)
        return;
    panel->setParent(this);
    panel->setGeometry(m_panelRect.translated(m_scroller->Offset()));
    panel->raise();
    if (m_applyMode == ApplyMode::OneStation && m_initialized)
        panel->show();
}

int CFrmSetTermView::StationTypeOf(int station) const
{
    if (!StationTable::IsStation(station) && station != 0)
        return StationType::QZ6C;
    const auto lock = m_app.LockModel();
    return m_app.m_stationTable.Record(station, 0).type;
}

bool CFrmSetTermView::IsProjectLoaded() const
{
    const auto lock = m_app.LockModel();
    return m_app.m_projectLoaded;
}

bool CFrmSetTermView::ShowsQZ5P() const
{
    int projectType = 0;
    {
        const auto lock = m_app.LockModel();
        projectType = m_app.m_projectStationType;
    }
    return StationTypeOf(m_station) == StationType::QZ5P || projectType == StationType::QZ5P;
}

// --- Layouts -------------------------------------------------------------------------------------------

void CFrmSetTermView::LayoutForModel()
{
    const int shownBefore = m_station;
    m_station = LeadingNumber(GetDlgItemText(this, Id::kStationCombo));
    QString comment;
    int type = StationType::QZ6C;
    {
        const auto lock = m_app.LockModel();
        if (m_station >= 0 && m_station <= StationTable::kLastStation) {
            comment = m_app.m_stationTable.Record(m_station, 0).comment;
            type = m_app.m_stationTable.Record(m_station, 0).type;
        }
    }
    SetDlgItemText(this, Id::kCommentLabel, comment);
    if (IsProjectLoaded()) {
        LayoutQZ5P();
        m_panel.SetQZ5PMode(51);
    } else {
        switch (type) {
        case StationType::QZ6C:
        case StationType::QZ6CPulse: LayoutQZ6C(); break;
        case StationType::QZ6D: LayoutQZ6D(); break;
        case StationType::QZ9H: LayoutQZ9H(); break;
        case StationType::QZ2E: LayoutQZ2E(); break;
        case StationType::QZ3T: LayoutQZ3T(); break;
        case StationType::QZ5P: LayoutQZ5P(); break;
        default: break;
        }
        // The panel starts on the CT settings screen of the model.
        if (type == StationType::QZ6D) {
            m_panel.SetQZ6DMode(7);
            PreviewItem(1);
        } else if (type == StationType::QZ5P) {
            m_panel.SetQZ5PMode(51);
        } else {
            m_panel.SetQZ6CMode(15);
            m_panel.SetQZ9HMode(9);
            m_panel.SetQZ2EMode(21);
            m_panel.SetQZ3TMode(22);
            PreviewItem(0);
        }
    }
    RepairChoices();
    if (m_station != shownBefore)
        ResetFormValues();
    if (QWidget* panel = m_panel.GetControl())
        panel->raise();
    SetTransferButtonsEnabled(!m_transfer.IsRunning());
    update();
}

// Another meter starts with an empty form, which its reads fill: no value
// typed or read for one meter stays to be written to the next.
void CFrmSetTermView::ResetFormValues()
{
    m_itemText.Clear();
    m_display = ItemDisplayState{};
    {
        const auto lock = m_app.LockModel();
        m_app.m_calendarText.fill(QString());
    }
    ClearValueControls();
    RepaintUnitKinds();
    m_panel.SetValue(QString());
}

// Every edit, value holder and choice of the form; the apply and mode radios stay.
void CFrmSetTermView::ClearValueControls()
{
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        const int id = GetDlgCtrlID(widget);
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->clear();
        else if (qobject_cast<QRadioButton*>(widget) && (id < Id::kApplyAll || id > Id::kSettingMode))
            CheckDlgButton(this, id, false);
    }
    for (int id = Id::kPulseText; id < Id::kFirstFileText + kFileSwitches; ++id)
        SetDlgItemText(this, id, QString());
}

void CFrmSetTermView::LayoutQZ6C() { ApplyModelLayout(StationType::QZ6C); }
void CFrmSetTermView::LayoutQZ6D() { ApplyModelLayout(StationType::QZ6D); }
void CFrmSetTermView::LayoutQZ9H() { ApplyModelLayout(StationType::QZ9H); }
void CFrmSetTermView::LayoutQZ2E() { ApplyModelLayout(StationType::QZ2E); }
void CFrmSetTermView::LayoutQZ3T() { ApplyModelLayout(StationType::QZ3T); }

// The groups of a model other than the QZ5P: shown, greyed or hidden.
void CFrmSetTermView::ApplyModelLayout(int stationType)
{
    EnableUnitSelection(false);
    for (int index = Id::kFirstAnalogIndex; index <= Id::kLastPulseIndex; ++index)
        ShowSettingGroup(index, false);
    for (int index = 21; index <= Id::kUnitKindIndex; ++index)
        ShowSettingGroup(index, false);
    ShowDlgItem(this, Id::kTabs, false);
    ShowDlgItem(this, Id::kTabBack, false);
    const bool setting = m_settingMode == 1;
    const auto apply = [&](int index) {
        const GroupState state = ModelGroupState(stationType, index, setting);
        ShowSettingGroup(index, state != GroupState::Hidden);
        if (state != GroupState::Hidden)
            EnableSettingGroup(index, state == GroupState::Shown);
    };
    for (int index = 0; index <= 20; ++index)
        apply(index);
    for (int index = Id::kFirstDemandIndex; index <= Id::kLastDemandIndex; ++index)
        apply(index);
    ApplyModelDetails(ModelLayoutOf(stationType));
    PlaceFrontPanel();
    m_panel.SetVeltraType(FaceOfType(stationType));
}

// The single options, captions, range labels and limits of a model.
void CFrmSetTermView::ApplyModelDetails(const ModelLayout& layout)
{
    for (const int id : layout.disabledOptions)
        EnableDlgItem(this, id, false);
    for (const int id : layout.hiddenOptions)
        ShowDlgItem(this, id, false);
    SetDlgItemText(this, 1583, LoadResString(layout.ct1CaptionString));
    SetDlgItemText(this, 1591, LoadResString(layout.rateCaptionString));
    SetRangeLabels(layout.ranges);
    SetEditLimits(layout.limits);
    m_ct1Maximum = layout.ct1Maximum;
    SetDlgItemText(this, kFastSpeedRadio, QString::fromLatin1(kModelFastSpeedCaption));
}

void CFrmSetTermView::SetRangeLabels(std::span<const RangeLabel> ranges)
{
    const QString mark = LoadResString(kRangeMarkString);
    for (const RangeLabel& range : ranges)
        SetDlgItemText(this, range.label, QLatin1String(range.prefix) + mark + QLatin1String(range.suffix));
}

// The captions, range labels and limits of a QZ5P page.
void CFrmSetTermView::ApplyQZ5PPageDetails(int page)
{
    const Qz5pPageLayout& layout = Qz5pPageLayoutOf(page);
    if (layout.ct1CaptionString)
        SetDlgItemText(this, 1583, LoadResString(layout.ct1CaptionString));
    if (layout.rateCaptionString)
        SetDlgItemText(this, 1591, LoadResString(layout.rateCaptionString));
    SetRangeLabels(layout.ranges);
    SetEditLimits(layout.limits);
    if (layout.ct1Maximum)
        m_ct1Maximum = layout.ct1Maximum;
    if (layout.fastSpeedCaption)
        SetDlgItemText(this, kFastSpeedRadio, QString::fromLatin1(layout.fastSpeedCaption));
}

void CFrmSetTermView::SetEditLimits(std::span<const EditLimit> limits)
{
    for (const EditLimit& limit : limits)
        if (auto* edit = GetDlgItemAs<QLineEdit>(this, limit.edit))
            edit->setMaxLength(limit.characters);
}

// A choice that the new layout greys out is replaced: the CT type by 5 A,
// the pulse output by 0.001 kWh; the pulse output is taken again in any case.
void CFrmSetTermView::RepairChoices()
{
    for (int id = kFirstCtRadio; id <= kLastCtRadio; ++id) {
        if (IsDlgButtonChecked(this, id) && !IsDlgItemEnabled(this, id)) {
            CheckDlgButton(this, id, false);
            CheckDlgButton(this, kDefaultCtRadio, true);
            OnRadioClicked(kDefaultCtRadio);
            break;
        }
    }
    int candidate = IsDlgButtonChecked(this, Id::kDemandRadio) ? Id::kDemandRadio : 0;
    for (int id = Id::kPulseUnitRadios; !candidate && id <= kLastPulseRadio; ++id)
        if (IsDlgButtonChecked(this, id))
            candidate = id;
    if (candidate && !IsDlgItemEnabled(this, candidate)) {
        CheckDlgButton(this, candidate, false);
        candidate = 0;
    }
    if (!candidate)
        candidate = Id::kPulseUnitRadios;
    CheckDlgButton(this, candidate, true);
    OnPulseUnitRadio(candidate);
}

void CFrmSetTermView::LayoutQZ5P()
{
    EnableUnitSelection(true);
    LayoutQZ5PTab(m_currentTab);
    EnableGroupsForUnit(m_unit);
    PlaceFrontPanel();
    m_panel.SetVeltraType(PanelFace::QZ5P);
    if (QWidget* panel = m_panel.GetControl())
        panel->update();
}

void CFrmSetTermView::ShowSettingGroup(int index, bool show)
{
    for (const int id : ControlsOfGroup(index))
        ShowDlgItem(this, id, show);
}

void CFrmSetTermView::EnableSettingGroup(int index, bool enable)
{
    for (const int id : ControlsOfGroup(index))
        EnableDlgItem(this, id, enable);
    // Only the QZ2E takes a 1 A transformer.
    if (index == 0 && StationTypeOf(m_station) != StationType::QZ2E)
        EnableDlgItem(this, kFirstCtRadio, false);
}

// The QZ5P groups of the current page for the main unit or an expansion
// unit; with visibility, the page's groups are shown or hidden as well.
void CFrmSetTermView::ApplyQZ5PStates(bool visibility)
{
    const bool main = m_unit == 0;
    const bool setting = m_settingMode == 1;
    for (int index = 0; index < Id::kViewIndices; ++index) {
        if (index == 21 || index == 22)
            continue;  // the rate and preset swap decides
        const GroupState state = QZ5PGroupState(m_currentTab, main, index, setting);
        if (visibility)
            ShowSettingGroup(index, state != GroupState::Hidden);
        if (state != GroupState::Hidden)
            EnableSettingGroup(index, state == GroupState::Shown);
    }
    // The counter is the main unit's, and no QZ5P unit has the demand output.
    EnableDlgItem(this, kCounterRadio, main && IsDlgItemEnabled(this, Id::kPulseUnitRadios));
    EnableDlgItem(this, Id::kDemandRadio, false);
    for (const int id : Qz5pPageLayoutOf(m_currentTab).greyedRateRows)
        EnableDlgItem(this, id, false);
}

void CFrmSetTermView::EnableGroupsForUnit(int unit)
{
    m_unit = unit;
    ApplyQZ5PStates(false);
}

void CFrmSetTermView::LayoutQZ5PTab(int page)
{
    if (page < 0 || page >= kQZ5PPages)
        return;
    m_currentTab = page;
    ApplyQZ5PStates(true);
    ShowDlgItem(this, Id::kTabs, true);
    ShowDlgItem(this, Id::kTabBack, false);
    const bool shared = m_applyMode != ApplyMode::OneStation;
    RelayoutRateGroups(shared);
    RelayoutPresetGroups(shared);
    if (!shared && page < 2)
        ApplyQZ5PStates(false);
    ApplyQZ5PPageDetails(page);
}

void CFrmSetTermView::ShowRateRows(bool show)
{
    for (int r = 0; r < kRateRows; ++r)
        for (const int id : {1749 + r, Id::kFirstRateEdit + r, 1755 + r})
            ShowDlgItem(this, id, show);
}

// The rate and preset groups for all stations or a group lie on those of
// one station; the pages of analog and pulse input show neither.
void CFrmSetTermView::RelayoutRateGroups(bool shared)
{
    const bool allowed = !IsDlgItemVisible(this, Id::kTabs) || m_currentTab < 2;
    ShowSettingGroup(9, !shared && allowed);
    ShowSettingGroup(21, shared && allowed);
}

void CFrmSetTermView::RelayoutPresetGroups(bool shared)
{
    const bool allowed = !IsDlgItemVisible(this, Id::kTabs) || m_currentTab < 2;
    ShowSettingGroup(13, !shared && allowed);
    ShowSettingGroup(22, shared && allowed);
}

void CFrmSetTermView::SetSettingMode(int mode)
{
    m_settingMode = mode;
    SetDlgItemText(this, Id::kTransferAll, LoadResString(kShowAllText + mode));
    const QString caption = LoadResString(kShowText + mode);
    for (int index = 0; index < Id::kViewIndices; ++index)
        if (index != Id::kUnitKindIndex || mode == 0)
            SetDlgItemText(this, Id::ControlsOf(index).button, caption);
    if (m_applyMode == ApplyMode::OneStation)
        LayoutForModel();
}

// The strip lies just below the box of the apply modes, over the groups.
void CFrmSetTermView::CreateQZ5PTabs()
{
    if (m_tabs->count() == 0) {
        // Only the user changes the page.
        const QSignalBlocker quiet(m_tabs);
        for (int page = 0; page < kQZ5PPages; ++page)
            m_tabs->addTab(LoadResString(kFirstTabText + page).left(kTabTextLimit));
    }
    const QWidget* box = GetDlgItem(this, Id::kApplyBox);
    const int top = box ? box->geometry().bottom() + 1 + kTabGap : m_tabs->y();
    m_tabs->setGeometry(m_tabs->x(), top, m_tabs->width(), m_tabs->sizeHint().height());
    SetDlgItemText(this, Id::kTabBack, QString());
    ShowDlgItem(this, Id::kTabBack, false);
}

void CFrmSetTermView::OnTabSelChange()
{
    if (m_tabs->currentIndex() < 0 || m_tabs->currentIndex() >= kQZ5PPages)
        return;
    m_currentTab = m_tabs->currentIndex();
    LayoutQZ5PTab(m_currentTab);
    EnableGroupsForUnit(m_unit);
    SetTransferButtonsEnabled(!m_transfer.IsRunning());
    update();
    m_panel.SetVeltraType(PanelFace::QZ5P);
}

// --- Transfers -----------------------------------------------------------------------------------------

void CFrmSetTermView::OnItemButton(int id)
{
    const int index = Id::ViewIndexOfButton(id);
    if (index >= 0)
        TransferItem(index);
}

SetTermFormState CFrmSetTermView::TakeFormState() const
{
    SetTermFormState form;
    form.settingMode = IsDlgButtonChecked(this, Id::kSettingMode);
    form.applyMode = IsDlgButtonChecked(this, Id::kApplyAll)     ? ApplyMode::AllStations
                     : IsDlgButtonChecked(this, Id::kApplyGroup) ? ApplyMode::Group
                                                                 : ApplyMode::OneStation;
    form.projectLoaded = IsProjectLoaded();
    form.formModel = form.projectLoaded ? static_cast<int>(StationType::QZ5P) : StationTypeOf(m_station);
    form.shownStation = m_station;
    form.selectedUnit = std::max(0, ComboSelection(this, Id::kUnitCombo));
    form.selectorText = GetDlgItemText(this, Id::kStationCombo);
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        const int id = GetDlgCtrlID(widget);
        if (!widget || id == kNoControlId)
            continue;
        form.texts.insert(id, GetDlgItemText(this, id));
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isChecked())
            form.checked.insert(id);
        if (!widget->isHidden() && widget->isEnabled())
            form.usableControls.insert(id);
    }
    for (int index = 0; index < Id::kViewIndices; ++index) {
        const QWidget* box = GetDlgItem(this, Id::ControlsOf(index).groupBox);
        if (box && box->isEnabled() && !box->isHidden())
            form.usableGroups.insert(index);
    }
    form.tabsShown = IsDlgItemVisible(this, Id::kTabs);
    form.itemText = m_itemText;
    form.unitItem = m_unitItem;
    return form;
}

bool CFrmSetTermView::NoStationSelected()
{
    if (ComboCount(this, Id::kStationCombo) > 0 && !GetDlgItemText(this, Id::kStationCombo).isEmpty())
        return false;
    LocalizedMessageBoxId(MB_OK | MB_ICONSTOP, kNotRegisteredText);
    return true;
}

bool CFrmSetTermView::ConfirmWrite(int question)
{
    return LocalizedMessageBoxId(MB_YESNO | MB_ICONQUESTION, question) == IDYES;
}

void CFrmSetTermView::CheckLinks()
{
    LinkNotices notices;
    notices.commError = [](int error) { ShowCommError(error); };
    notices.noGroup = [](int station) {
        const QString number = QStringLiteral("%1").arg(station, 2, 10, QLatin1Char('0'));
        LocalizedMessageBox(MB_OK | MB_ICONEXCLAMATION, LoadResString(kNoGroupText).replace(QStringLiteral("%02d"), number));
    };
    CheckSettingLinks(m_app, TakeFormState(), notices);
}

void CFrmSetTermView::PutScreens(int index)
{
    PutModes(ScreensOfViewIndex(index));
}

// In the modes of all stations and of a group, each QZ5P gets the moving
// average that the form shows for every one of its units.
void CFrmSetTermView::CopyAverageToAllUnits()
{
    m_display.avgCount.fill(LeadingNumber(GetDlgItemText(this, 1662)));
}

void CFrmSetTermView::TransferItem(int index)
{
    if (!BeginTransfer())
        return;
    const SetTermFormState form = TakeFormState();
    const auto proceed = [this, index, form] {
        CheckLinks();
        m_panel.SetValue(QString());
        PutScreens(index);
        if (index == 24 && !form.OneStation())
            CopyAverageToAllUnits();
        StartTransfer(PlanItemTransfer(m_app, form, index));
    };
    // The unit kind is only ever read: it asks for no confirmation.
    if (index == Id::kUnitKindIndex || !form.settingMode)
        proceed();
    else
        ConfirmThen(form, kConfirmItem, proceed);
}

void CFrmSetTermView::OnTransferAll()
{
    if (m_transfer.IsRunning())
        return;
    m_panel.SetQZ2EMode(0);
    if (!BeginTransfer())
        return;
    const SetTermFormState form = TakeFormState();
    const auto proceed = [this, form] {
        CheckLinks();
        m_panel.SetValue(QString());
        if (form.settingMode && !form.OneStation())
            CopyAverageToAllUnits();
        StartTransfer(PlanTransferAll(m_app, form));
    };
    if (!form.settingMode)
        proceed();
    else
        ConfirmThen(form, kConfirmAll, proceed);
}

// The start of every transfer; false when there is nothing to transfer to.
bool CFrmSetTermView::BeginTransfer()
{
    if (m_transfer.IsRunning())
        return false;
    {
        const auto lock = m_app.LockModel();
        BeginSettingTransfer(m_app);
    }
    return !NoStationSelected();
}

// Asks before a write. A project file names its model: the meter is asked
// for its own first, and the question says when the two differ.
void CFrmSetTermView::ConfirmThen(const SetTermFormState& form, int question, const std::function<void()>& proceed)
{
    if (!form.projectLoaded) {
        if (ConfirmWrite(question))
            proceed();
        return;
    }
    CheckLinks();
    int projectType = 0;
    {
        const auto lock = m_app.LockModel();
        projectType = m_app.m_projectStationType;
    }
    m_afterTransfer = [this, projectType, proceed](CSettingTransfer::Outcome outcome) {
        int meterType = 0;
        {
            const auto lock = m_app.LockModel();
            meterType = m_app.m_projectStationType;
            m_app.m_projectStationType = projectType;
        }
        if (outcome == CSettingTransfer::Outcome::Done
            && ConfirmWrite(meterType == projectType ? kConfirmProject : kConfirmOtherModel))
            proceed();
    };
    StartTransfer({TransferStep::AwaitRead(SelectedStation(form), SettingItem::Read_model_code)});
}

void CFrmSetTermView::StartTransfer(std::vector<TransferStep> steps)
{
    SetTransferButtonsEnabled(false);
    m_transfer.Start(std::move(steps));
}

void CFrmSetTermView::OnTransferFinished(CSettingTransfer::Outcome outcome)
{
    SetTransferButtonsEnabled(true);
    if (outcome == CSettingTransfer::Outcome::NoAnswer)
        LocalizedMessageBoxId(MB_OK | MB_ICONSTOP, kNoAnswerText);
    else if (outcome == CSettingTransfer::Outcome::Failed && m_context.showStatus)
        m_context.showStatus(LoadResString(kNoAnswerText));
    if (m_transfer.BroadcastSent() && m_context.showStatus)
        m_context.showStatus(LoadResString(kBroadcastText));
    if (auto after = std::exchange(m_afterTransfer, nullptr))
        after(outcome);
}

// While a transfer runs, the buttons that would start another stay
// disabled; the layouts leave them so.
void CFrmSetTermView::SetTransferButtonsEnabled(bool enabled)
{
    EnableDlgItem(this, Id::kTransferAll, enabled);
    for (int index = 0; index < Id::kViewIndices; ++index) {
        const int id = Id::ControlsOf(index).button;
        const QWidget* box = GetDlgItem(this, Id::ControlsOf(index).groupBox);
        EnableDlgItem(this, id, enabled && (!box || box->isEnabled()));
    }
}

// --- Read-back display --------------------------------------------------------------------------------

long CFrmSetTermView::OnSetTermResult(quintptr wParam, qintptr /*lParam*/)
{
    const int code = static_cast<int>(wParam);
    if (code != SettingItem::Read_expansion_config && code != SettingItem::Read_model_code)
        ShowItemValue(code);
    return 0;
}

void CFrmSetTermView::ShowItemValue(int code)
{
    m_panel.SetOnline(true);
    const int row = ShowsQZ5P() ? m_unit : 0;
    const QString entry = m_itemText.At(row, code).trimmed();
    m_itemText.Set(row, code, entry);
    ItemDisplayInput input;
    input.code = code;
    input.entry = entry;
    input.face = static_cast<int>(m_panel.GetVeltraType());
    input.qz5p = ShowsQZ5P();
    input.unit = m_unit;
    {
        const auto lock = m_app.LockModel();
        std::copy(m_app.m_calendarText.begin(), m_app.m_calendarText.end(), input.calendar.begin());
    }
    input.controlText = [this](int id) { return GetDlgItemText(this, id); };
    ApplyDisplay(DescribeItemValue(input, m_display));
}

void CFrmSetTermView::ApplyDisplay(const ItemDisplay& display)
{
    if (display.skipped)
        return;
    PutModes(display.modes);
    for (const int id : display.cleared)
        CheckDlgButton(this, id, false);
    if (display.selected)
        CheckDlgButton(this, display.selected, true);
    for (const auto& [id, text] : display.texts)
        SetDlgItemText(this, id, text);
    if (display.selected && display.selectedIsClick)
        OnRadioClicked(display.selected);
    if (display.repaintUnitKinds)
        RepaintUnitKinds();
    const int face = static_cast<int>(m_panel.GetVeltraType());
    switch (display.panel.kind) {
    case ItemDisplay::Panel::Kind::Mnemonic:
        m_panel.SetValue(MnemonicValue(face, display.panel.mnemonic, GetDlgItemText(this, display.panel.edit)));
        break;
    case ItemDisplay::Panel::Kind::Text: m_panel.SetValue(display.panel.text); break;
    case ItemDisplay::Panel::Kind::Unchanged: break;
    }
}

// The label of the selected unit's kind is yellow, the others plain.
void CFrmSetTermView::RepaintUnitKinds()
{
    for (int i = 0; i < 4; ++i) {
        auto* label = GetDlgItemAs<QLabel>(this, Id::kUnitKindLabels + i);
        if (!label)
            continue;
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        const bool selected = m_display.unitKind == UnitKind::PowerB + i;
        palette.setColor(QPalette::Window, selected ? QColor(255, 255, 0) : this->palette().color(QPalette::Button));
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
        label->update();
    }
}

// --- Inputs --------------------------------------------------------------------------------------------

void CFrmSetTermView::WriteRows(int code, const QString& text, bool allRows)
{
    if (!allRows) {
        m_itemText.Set(m_unit, code, text);
        return;
    }
    for (int row = 0; row < kUnitSlots; ++row)
        m_itemText.Set(row, code, text);
}

void CFrmSetTermView::OnRadioClicked(int id)
{
    const RadioGroup* group = FindRadioGroup(id);
    if (!group)
        return;
    switch (group->value) {
    case RadioValue::PulseUnit: OnPulseUnitRadio(id); return;
    case RadioValue::FileSwitch: OnFileRadio(id); return;
    case RadioValue::PairCount: OnAverageRadio(id); return;
    default: break;
    }
    m_panel.SetOnline(true);
    PutModes(group->screens);
    const RadioChoice choice = ChooseRadio(
        *group, [this](int radio) { return IsDlgButtonChecked(this, radio); },
        [this](int radio) { return GetDlgItemText(this, radio); }, ShowsQZ5P());
    if (!choice.write)
        return;
    SetValueEditText(group->mirror, choice.mirror);
    WriteRows(group->code, choice.value, group->rows == RadioRows::All);
}

void CFrmSetTermView::OnLogRadio(int /*id*/)
{
    OnRadioClicked(Id::kLogRadios);
}

// A choice that the layout greyed out is taken back, so that the model
// never gets a value it does not have.
void CFrmSetTermView::OnPulseUnitRadio(int id)
{
    static const char* const kValues[] = {"1", "10", "100", "1000", "10000", "100000", "999", "777", "333", "555"};
    static const char* const kShown[] = {"0.001", "0.01", "0.1", "1", "10", "100", "999", "777", "333", "555"};
    const RadioGroup* group = FindRadioGroup(Id::kPulseUnitRadios);
    m_panel.SetOnline(true);
    PutModes(group->screens);
    QString value;
    QString shown;
    if (id == Id::kDemandRadio) {
        const long face = m_panel.GetVeltraType();
        if (IsDlgButtonChecked(this, Id::kDemandRadio) && (face == PanelFace::QZ2E || face == PanelFace::QZ3T))
            value = face == PanelFace::QZ2E ? QStringLiteral("111") : QStringLiteral("222");
        shown = value;
    } else {
        for (int i = 0; i < group->count; ++i) {
            const int radio = Id::kPulseUnitRadios + i;
            const QWidget* button = GetDlgItem(this, radio);
            if (button && !button->isEnabled()) {
                CheckDlgButton(this, radio, false);
                continue;
            }
            if (IsDlgButtonChecked(this, radio)) {
                value = QString::fromLatin1(kValues[i]);
                shown = QString::fromLatin1(kShown[i]);
            }
        }
    }
    SetDlgItemText(this, Id::kPulseText, shown);
    SetValueEditText(1644, value);
    m_itemText.Set(m_unit, SI::Unit_for_pulse_output, value);
}

void CFrmSetTermView::OnFileRadio(int id)
{
    const int k = (id - Id::kFileRadios) / 2;
    const RadioGroup* group = FindRadioGroup(Id::kFileRadios);
    m_panel.SetOnline(true);
    PutModes(group->screens);
    SetDlgItemText(this, Id::kFirstFileText + k, QString::number((id - Id::kFileRadios) % 2));
    ShowFileSwitch(k);
}

void CFrmSetTermView::ShowFileSwitch(int index)
{
    m_panel.SetQZ3TMode(44);
    QString shown = QStringLiteral("    ");
    QString value;
    if (IsDlgButtonChecked(this, Id::kFileRadios + 2 * index)) {
        shown = QStringLiteral(" oFF");
        value = QStringLiteral("0");
    } else if (IsDlgButtonChecked(this, Id::kFileRadios + 2 * index + 1)) {
        shown = QStringLiteral("  on");
        value = QStringLiteral("1");
    }
    WriteRows(SI::File_Instantaneous_value + index, value, true);
    m_panel.SetValue(QStringLiteral("t%1").arg(index + 1) + shown);
}

// One register holds the counts of a pair of units: the even unit's in the
// high byte, the odd unit's in the low byte.
void CFrmSetTermView::OnAverageRadio(int /*id*/)
{
    const RadioGroup* group = FindRadioGroup(Id::kAverageRadios);
    m_panel.SetOnline(true);
    PutModes(group->screens);
    int checked = -1;
    for (int i = 0; i < group->count; ++i)
        if (IsDlgButtonChecked(this, Id::kAverageRadios + i))
            checked = i;
    if (checked < 0)
        return;
    const QString caption = GetDlgItemText(this, Id::kAverageRadios + checked);
    const int count = LeadingNumber(caption);
    SetValueEditText(group->mirror, caption);
    const int unit = std::clamp(m_unit, 0, kUnitSlots - 1);
    m_display.avgCount[static_cast<std::size_t>(unit)] = count;
    const int old = LeadingNumber(m_itemText.At(unit, SI::Number_to_average));
    const bool even = unit % 2 == 0;
    const int pair = even ? (old & 0x00FF) | count * kBytePair : (old & 0xFF00) | count;
    m_itemText.Set(unit, SI::Number_to_average, QString::number(pair));
    m_itemText.Set(even ? unit + 1 : unit - 1, SI::Number_to_average, QString::number(pair));
}

void CFrmSetTermView::OnValueSetFocus(int id)
{
    // The name of the edit left last no longer stands for the one in hand.
    m_previewPause.stop();
    m_afterPause = nullptr;
    if (id >= 2222 && id <= 2227)
        return OnScalingSetFocus(id);
    if (id == 2274 || id == 2275)
        return OnPrescaleSetFocus(id);
    if (id >= 2293 && id <= 2295)
        return OnDemandSetFocus(id);
    if (IsRateEdit(id)) {
        OnRateSetFocus(id);
        return;
    }
    if (IsCalendarEdit(id)) {
        OnCalendarSetFocus(id);
        return;
    }
    const int index = id - Id::kFirstValueEdit;
    const EditFocus focus = FocusOfEdit(id, static_cast<int>(m_panel.GetVeltraType()));
    if (focus.online)
        m_panel.SetOnline(true);
    PutModes(focus.screens);
    m_lastEditId = id;
    if (index < 0 || index > kLastGeneralIndex)
        return;
    PreviewAfterMnemonic(focus.pausedMnemonic, [this, index] { PreviewItem(index); });
}

// The meter shows the item's name for a moment before its value; the view
// goes on meanwhile, and a new focus starts the moment again.
void CFrmSetTermView::PreviewAfterMnemonic(const char* mnemonic, std::function<void()> preview)
{
    m_previewPause.stop();
    m_afterPause = nullptr;
    if (!mnemonic) {
        preview();
        return;
    }
    m_panel.SetValue(QString::fromLatin1(mnemonic));
    m_afterPause = std::move(preview);
    m_previewPause.start();
}

void CFrmSetTermView::ShowChannelFocus(int id)
{
    const EditFocus focus = FocusOfChannelEdit(id, static_cast<int>(m_panel.GetVeltraType()));
    PutModes(focus.screens);
    PreviewAfterMnemonic(focus.pausedMnemonic, [this, id] {
        m_panel.SetValue(ChannelFocusText(id, static_cast<int>(m_panel.GetVeltraType()), GetDlgItemText(this, id)));
    });
    m_lastEditId = id;
}

void CFrmSetTermView::PreviewChannelEdit(int id)
{
    m_panel.SetValue(ChannelChangeText(id, static_cast<int>(m_panel.GetVeltraType()), GetDlgItemText(this, id)));
}

// Stores the text of an edit as the item's value text. This is where the
// validation of the item's range and decimals belongs.
void CFrmSetTermView::OnValueKillFocus(int id)
{
    if (IsCheckedOnlyEdit(id)) {
        SetDlgItemText(this, id, NormalizeCheckedOnly(id, GetDlgItemText(this, id)));
        OnEditTextChanged(id);
        return;
    }
    const EditItem* item = FindEditItem(id);
    if (!item)
        return;
    const QString text = NormalizeEditText(id, GetDlgItemText(this, id));
    SetDlgItemText(this, id, text);
    WriteRows(item->code, text, !item->unitRow);
    // The panel shows the value as it is kept.
    OnEditTextChanged(id);
}

RangeContext CFrmSetTermView::TakeRangeContext() const
{
    RangeContext context;
    context.face = static_cast<int>(m_panel.GetVeltraType());
    context.applyMode = m_applyMode;
    context.stationType = StationTypeOf(m_station);
    context.ct1Maximum = m_ct1Maximum;
    return context;
}

// The text of a value edit brought into its item's range and decimals.
QString CFrmSetTermView::NormalizeEditText(int id, const QString& text) const
{
    const RangeContext context = TakeRangeContext();
    if (id >= Id::kFirstRateEdit && id < Id::kFirstRateEdit + kRateRows)
        return NormalizeRateValue(id, text, true, context.face);
    if (id >= 2222 && id <= 2225)
        return NormalizeScalingValue(id, text, true);
    if (id == 2274 || id == 2275)
        return NormalizePrescaleValue(id, text, true);
    if (id >= 2293 && id <= 2295)
        return NormalizeDemandValue(id, text);
    return NormalizeItemValue(id, text, true, context);
}

QString CFrmSetTermView::NormalizeCheckedOnly(int id, const QString& text) const
{
    if (id >= kFirstGroupRateEdit)
        return NormalizeRateValue(id, text, true, TakeRangeContext().face);
    return NormalizeCalendarField(id - kFirstCalendarEdit, text, GetDlgItemText(this, kFirstCalendarEdit),
                                  GetDlgItemText(this, kFirstCalendarEdit + 1));
}

void CFrmSetTermView::CommitFocusedEdit()
{
    OnValueKillFocus(m_lastEditId);
}

void CFrmSetTermView::PreviewItem(int index)
{
    ItemPreviewInput input;
    input.index = index;
    input.text = GetDlgItemText(this, Id::kFirstValueEdit + index);
    input.face = static_cast<int>(m_panel.GetVeltraType());
    input.pulseShown = GetDlgItemText(this, Id::kPulseText);
    m_panel.SetValue(PreviewValue(input));
}

// A text change of a value, rate or calendar edit, typed by the user or
// written back by the view after a check.
void CFrmSetTermView::OnEditTextChanged(int id)
{
    if (id >= Id::kFirstValueEdit && id <= Id::kLastValueEdit)
        OnValueEditChange(id);
    else if (IsRateEdit(id))
        OnRateChange(id);
    else if (IsCalendarEdit(id))
        OnCalendarChange(id);
}

void CFrmSetTermView::OnValueEditChange(int id)
{
    PreviewItem(id - Id::kFirstValueEdit);
}

// The hidden edits of the value column hand their text to the panel as soon
// as it is written, even when it is written again unchanged.
void CFrmSetTermView::SetValueEditText(int id, const QString& text)
{
    SetDlgItemText(this, id, text);
    if (id >= Id::kFirstValueEdit && id <= Id::kLastValueEdit)
        OnValueEditChange(id);
}

void CFrmSetTermView::PutModes(const std::vector<FaceMode>& screens)
{
    for (const FaceMode& put : screens)
        m_panel.SetModeOfFace(put.face, put.mode);
}

// The rate stands in the hidden rate edit, which the panel shows.
void CFrmSetTermView::OnRateSetFocus(int id)
{
    m_panel.SetOnline(true);
    PutModes(RateScreens(id));
    SetValueEditText(kRateHolder, GetDlgItemText(this, id));
    m_lastEditId = id;
}

// While it is typed, the rate shows with the decimals of the face; the edit
// keeps the text as typed until it is left.
void CFrmSetTermView::OnRateChange(int id)
{
    const int face = static_cast<int>(m_panel.GetVeltraType());
    SetValueEditText(kRateHolder, RatePreviewText(id, GetDlgItemText(this, id), face));
}

void CFrmSetTermView::PutCalendar(int id)
{
    const int field = id - kFirstCalendarEditId;
    PutModes(CalendarScreens(field));
    std::array<QString, 5> fields;
    for (int f = 0; f < static_cast<int>(fields.size()); ++f)
        fields[static_cast<std::size_t>(f)] = GetDlgItemText(this, kFirstCalendarEditId + f);
    const int face = static_cast<int>(m_panel.GetVeltraType());
    SetValueEditText(kCalendarHolder, CalendarPreviewText(field, face, fields));
}

void CFrmSetTermView::OnCalendarSetFocus(int id)
{
    PutCalendar(id);
    m_lastEditId = id;
}

void CFrmSetTermView::OnCalendarChange(int id)
{
    PutCalendar(id);
}

// --- Project files -------------------------------------------------------------------------------

ProjectFile::Error CFrmSetTermView::SaveProjectFile(CFrmSetTermView* view, QString path)
{
    if (!view)
        return ProjectFile::Error::WriteFailed;
    ProjectFile::Header header;
    header.station = view->m_station;
    bool qz5pLog = false;
    int model = StationType::QZ6C;
    {
        const auto lock = view->m_app.LockModel();
        const StationRecord& record = view->m_app.m_stationTable.Record(header.station, 0);
        qz5pLog = record.type == StationType::QZ5P || view->m_app.m_projectStationType == StationType::QZ5P;
        // A loaded file keeps its own model and units, whatever the station
        // table of this session says about that station number.
        if (view->m_app.m_projectLoaded) {
            model = view->m_app.m_projectStationType;
            header.expansionCount = view->m_app.m_projectExpansionCount;
        } else {
            model = record.type;
            header.expansionCount = std::clamp(record.highestUnit, 0, ProjectFile::kLastExpansionUnit);
        }
        header.modelCode = ModelCode::FromStationType(model);
    }
    // The file holds the items of its model only: what the value table keeps
    // for groups that model has not got (a default choice, a value left from
    // another form) is no setting of this meter.
    return ProjectFile::Write(path, ProjectFile::Format(OnlyItemsOf(view->m_itemText, model), header, qz5pLog));
}

ProjectFile::Error CFrmSetTermView::LoadProjectFile(CFrmSetTermView* view, QString path)
{
    if (!view)
        return ProjectFile::Error::Unreadable;
    ProjectFile::Loaded loaded;
    const ProjectFile::Error error = ProjectFile::Read(path, &loaded);
    if (error != ProjectFile::Error::None)
        return error;
    {
        const auto lock = view->m_app.LockModel();
        view->m_app.m_projectStationType = StationType::QZ5P;
        view->m_app.m_projectStation = loaded.header.station;
        view->m_app.m_projectExpansionCount = loaded.header.expansionCount;
    }
    view->EnterOfflineMode();
    view->m_itemText = loaded.table;
    view->OnUnitSelChange();
    return ProjectFile::Error::None;
}

void CFrmSetTermView::EnterOfflineMode()
{
    int station = 0;
    {
        const auto lock = m_app.LockModel();
        m_app.m_projectLoaded = true;
        station = m_app.m_projectStation;
    }
    for (const int id : {Id::kApplyAll, Id::kApplyGroup}) {
        CheckDlgButton(this, id, false);
        EnableDlgItem(this, id, false);
    }
    CheckDlgButton(this, Id::kApplyOne, true);
    OnApplyOneStation();
    CheckDlgButton(this, Id::kDisplayMode, false);
    EnableDlgItem(this, Id::kDisplayMode, false);
    CheckDlgButton(this, Id::kSettingMode, true);
    SetSettingMode(1);
    // The selector lists 01..99 in offline mode.
    SelectComboItem(this, Id::kStationCombo, station - StationTable::kFirstStation);
    LayoutForModel();
    OnLogRadio(0);
}
