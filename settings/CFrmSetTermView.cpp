/*
 * Builds the settings form from its dialog template, connects its controls and switches it between
 * one station, one group and all stations. The constructor creates, looks up and connects the
 * controls; OnInitialUpdate then places the overlapping groups, applies the defaults and registers
 * the view last. Check marks and combo selections set by code do not run the click and selection
 * handlers, so the methods here set a control and then call its handler themselves. The three
 * apply-mode methods share m_applyMode and the station selector, which lists stations or group
 * names depending on the mode. Application data such as the station table and the groups is read
 * under LockModel.
 */
#include "settings/CFrmSetTermView.h"

#include "comm/CommLinks.h"
#include "model/COrdovaApp.h"
#include "model/WindowMessages.h"
#include "platform/CFormScroller.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "settings/CBackTabCtrl.h"
#include "settings/RadioGroups.h"
#include "settings/SetTermForm.h"
#include "settings/SettingGroups.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <algorithm>

using namespace SetTermForm;

namespace {

constexpr int kGroupText = 1060;         // "グループ"
constexpr int kCloseText = 3202;

// Step 7 of the first update: gaps between the groups placed over others.
constexpr int kDemandGap = 4;
// Vertical pixels between stacked groups of the analog and pulse input units, their moving
// averages included.
constexpr int kChannelGap = 10;
// The last valid item code, so loops over the codes run up to and including it.
constexpr int kLastItemCode = SettingItem::kValueSlots - 1;
constexpr int kMnemonicPauseMs = 1000;

// Captions loaded from strings of the same id.
constexpr int kCaptionIds[] = {1572, 1573, 1574, 1575, 1576, 1577, 1578, 2139, 2141, 2142, 2143, 2144,
                               2230, 2231, 2232, 2233};
// The "設定値:" labels.
constexpr int kValueLabels[] = {1721, 1722, 1723, 1724, 1725, 1726, 1727, 1728, 1729, 1730, 1731,
                                2234, 2236, 2238, 2240, 2242, 2244, 2276, 2278, 2287, 2289, 2291};

} // namespace

// The base class takes context.registry before m_context moves the context away; bases are
// initialized first. m_app must refer to m_context.app, not to the parameter, and m_transfer needs
// m_app, so the declaration order of these three members matters.
CFrmSetTermView::CFrmSetTermView(SetTermViewContext context, QWidget* parent)
    : CEngineFedView(ViewRole::SetTerm, context.registry, WM_SETTERM_RESULT, parent),
      m_context(std::move(context)),
      m_app(m_context.app),
      m_transfer(m_app)
{
    // -1 stands in every place until OnInitialUpdate puts in the default items.
    m_unitItem.fill(-1);
    // Has to come before every GetDlgItem below, which would otherwise find no controls.
    CreateDialogControls(Id::kDialog, this);
    m_panel.Attach(GetDlgItem(this, Id::kPanel));
    if (QWidget* panel = m_panel.GetControl())
        m_panelRect = panel->geometry();
    // Kept as the template has it, because the apply modes resize the selector. Each mode computes
    // its width from this rectangle, so repeated switching does not add up.
    if (QWidget* combo = GetDlgItem(this, Id::kStationCombo))
        m_comboRect = combo->geometry();
    if (auto* comment = GetDlgItemAs<QLabel>(this, Id::kCommentLabel)) {
        // A QLabel does not fill its background by itself; without this the cyan Window colour
        // would not show.
        comment->setAutoFillBackground(true);
        QPalette palette = comment->palette();
        palette.setColor(QPalette::Window, QColor(0, 255, 255));
        comment->setPalette(palette);
    }
    // ConnectControls connects m_tabs, so the strip must exist by then.
    ReplaceTabControl();
    BindControls();
    ConnectControls();
    // The form scrolls where the frame is smaller than what it shows.
    m_scroller = new CFormScroller(this);
    connect(&m_transfer, &CSettingTransfer::finished, this, &CFrmSetTermView::OnTransferFinished);
    m_previewPause.setSingleShot(true);
    m_previewPause.setInterval(kMnemonicPauseMs);
    // The pending preview is taken out of m_afterPause before it runs. It therefore runs once, and
    // a preview that stores a new function there does not have it wiped afterwards. An empty
    // function is skipped.
    connect(&m_previewPause, &QTimer::timeout, this, [this] {
        if (auto preview = std::exchange(m_afterPause, nullptr))
            preview();
    });
}

// Stops a running transfer first, then ends the loaded project, since the project state lives in
// the application and would outlast the view. The inner block limits the model lock to those three
// writes.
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
    // Index 28 is passed over and its entry stays null, as does that of a button the dialog lacks,
    // so users of these arrays must check for null.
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
    // Connects a button by its id and ignores ids the dialog lacks. clicked comes from a click and
    // not from setChecked, which is why code that checks a button also has to call the handler.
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
        // Communication is stopped before the close is queued. The frame is looked up at the
        // click, not when connecting; a view without a parent closes itself.
        StopCommunication(m_app);
        // The view goes with its frame; the click that asked for it returns first.
        QWidget* frame = parentWidget() ? parentWidget() : this;
        QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
    });
    // Goes through the direct children once, so controls added to the form later are not connected
    // here. Buttons count only if their id belongs to a radio group, and the event filter goes
    // only on edits that have an item or are merely checked.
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
    // activated reports only a choice by the user, also when the same entry is picked again.
    // Filling the list or selecting in code does not reach OnStationSelChange.
    if (auto* station = GetDlgItemAs<QComboBox>(this, Id::kStationCombo))
        connect(station, &QComboBox::activated, this, [this] { OnStationSelChange(); });
    if (auto* unit = GetDlgItemAs<QComboBox>(this, Id::kUnitCombo))
        connect(unit, &QComboBox::activated, this, [this] { OnUnitSelChange(); });
    // Unlike activated, currentChanged is also emitted when code changes the current tab, so
    // OnTabSelChange can run without a user action.
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { OnTabSelChange(); });
    ConnectChannelEdits();
}

// A change of the text, typed or set by a handler, shows on the panel.
void CFrmSetTermView::ConnectChannelEdits()
{
    // Connects every existing edit from first to last, both included. It uses textChanged, which
    // setText also triggers, whereas textEdited in ConnectControls reports typing only; typing in
    // one of these edits therefore runs both handlers.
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
        // isHidden tells whether the control was hidden explicitly. isVisible would be false for
        // every control while the form itself is not yet shown.
        m_tabs->setHidden(placeholder->isHidden());
        // Deleted before the strip takes over the id, so that two controls never carry kTabs at
        // once.
        delete placeholder;
    }
    SetDlgCtrlID(m_tabs, Id::kTabs);
}

// --- Start -------------------------------------------------------------------------------------------

void CFrmSetTermView::OnInitialUpdate()
{
    // The panel stays hidden while the form is arranged. OnApplyOneStation shows it only once
    // m_initialized is set, so it appears at the end of this method.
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
    // OnApplyOneStation has already laid the form out, but before PlaceGroups and the radio
    // defaults ran; this second pass works on the final positions and choices.
    LayoutForModel();
    OnLogRadio(0);
    if (QWidget* panel = m_panel.GetControl())
        panel->show();
    // Set before RegisterView, so the view is registered only when its form is complete.
    m_initialized = true;
    RegisterView();
    m_unitItem = DefaultUnitItems();
}

// The captions followed the language on their own; the page names and the
// document's title are the view's own copies.
void CFrmSetTermView::OnLanguageChange()
{
    NameQZ5PTabs();
    m_document.SetTitle(windowTitle());
}

void CFrmSetTermView::LoadCaptions()
{
    // Must come first, because the document's title is copied from the window title on the next
    // line.
    FollowLanguage(kTitleString);
    m_document.SetTitle(windowTitle());
    for (const int id : kCaptionIds)
        SetDlgItemString(this, id, id);
    for (int index = 0; index < Id::kViewIndices; ++index)
        SetDlgItemString(this, Id::ControlsOf(index).button, kShowText);
    for (int box = 1582; box <= 1609; ++box)
        SetDlgItemString(this, box, box);
    // All these labels share the text of string 1721, unlike the group boxes, whose string id
    // equals their control id.
    for (const int id : kValueLabels)
        SetDlgItemString(this, id, 1721);
    for (int box = 2200; box <= 2209; ++box)
        SetDlgItemString(this, box, box);
    for (int box = 2264; box <= 2267; ++box)
        SetDlgItemString(this, box, box);
    SetDlgItemString(this, Id::kTransferAll, kShowAllText);
    SetDlgItemString(this, Id::kClose, kCloseText);
}

// --- Placing the groups that share the form's space ----------------------------------------------

QRect CFrmSetTermView::GroupRect(int index) const
{
    // A missing box gives a null rectangle at (0, 0) with height 0.
    const QWidget* box = GetDlgItem(this, Id::ControlsOf(index).groupBox);
    return box ? box->geometry() : QRect();
}

// Moves a group box with the controls inside it, which keep their place in it.
void CFrmSetTermView::MoveGroup(int index, QPoint topLeft)
{
    // Computed once before the loop, since the loop moves the box itself and a later reading would
    // give a different distance. For example, moving a box from (10, 20) to (110, 50) gives (100,
    // 30), and a control at (15, 40) goes to (115, 70).
    const QPoint delta = topLeft - GroupRect(index).topLeft();
    for (const int id : ControlsOfGroup(index))
        if (QWidget* control = GetDlgItem(this, id))
            control->move(control->pos() + delta);
}

// Lays groups over others that no single layout uses together. The anchors, groups 0, 1, 9 and 23,
// are read but not moved here. Within a chain the order counts, because each group is placed from
// the new position of the one before it.
void CFrmSetTermView::PlaceGroups()
{
    // The demand alarm where the phase/wire system, which no model shows, is.
    const QRect syst = GroupRect(23);
    // Each group starts 4 pixels below the previous one: with heights of 60 and 50, the first
    // three stand at top, top + 64 and top + 118.
    int top = syst.top();
    for (int index = Id::kFirstDemandIndex; index <= Id::kLastDemandIndex; ++index) {
        MoveGroup(index, {syst.left(), top});
        top += GroupRect(index).height() + kDemandGap;
    }
    // The analog input unit over the first column, from the CT groups down.
    MoveGroup(30, GroupRect(0).topLeft());
    MoveGroup(31, GroupRect(1).topLeft());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. A group at top 100 with
    // height 50 has bottom 149, so the next starts at 160, leaving 10 free rows.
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
    // Group 42 hangs below group 41, so the two groups above must be in place already.
    for (int index = 42; index <= 43; ++index)
        MoveGroup(index, {GroupRect(index - 1).left(), GroupRect(index - 1).bottom() + 1 + kChannelGap});
}

// --- Apply modes, station and unit ------------------------------------------------------------------

void CFrmSetTermView::OnApplyAll()
{
    // Set before the calls below, so that whatever they run sees the new mode.
    m_applyMode = ApplyMode::AllStations;
    for (const int id : {Id::kStationCombo, Id::kStationLabel, Id::kCommentLabel, Id::kUnitCombo, Id::kUnitLabel})
        ShowDlgItem(this, id, false);
    RelayoutRateGroups(true);
    RelayoutPresetGroups(true);
    if (QWidget* panel = m_panel.GetControl())
        panel->hide();
    CheckDlgButton(this, Id::kDisplayMode, false);
    // With no single station chosen there is nothing to display, so the form is held in setting
    // mode. OnApplyOneStation enables the button again.
    EnableDlgItem(this, Id::kDisplayMode, false);
    CheckDlgButton(this, Id::kSettingMode, true);
    SetSettingMode(1);
}

// Turns the station selector into a list of group names. The unit selector and the comment go
// away, since they belong to a single station, and the form is held in setting mode as for all
// stations.
void CFrmSetTermView::OnApplyGroup()
{
    m_applyMode = ApplyMode::Group;
    ShowDlgItem(this, Id::kStationCombo, true);
    SetDlgItemTextFrom(this, Id::kStationLabel, [] { return LoadResString(kGroupText).trimmed() + QStringLiteral(":"); });
    ShowDlgItem(this, Id::kStationLabel, true);
    ShowDlgItem(this, Id::kCommentLabel, false);
    if (QWidget* combo = GetDlgItem(this, Id::kStationCombo)) {
        // The remembered rectangle is in template coordinates; the scroll offset brings it to
        // where the form currently stands.
        const QRect place = m_comboRect.translated(m_scroller->Offset());
        const QWidget* comment = GetDlgItem(this, Id::kCommentLabel);
        const int right = comment ? comment->geometry().right() : place.right();
        // The selector also covers the place of the hidden comment label. right() is the last
        // column inside, hence the + 1: from 100 to 299 is 200 pixels.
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
    // Without any named group the list is empty, and nothing is selected.
    if (ComboCount(this, Id::kStationCombo) > 0) {
        SelectComboItem(this, Id::kStationCombo, 0);
        OnLogRadio(0);
    }
}

// Returns to a single station and undoes what the other two modes hid or disabled. OnInitialUpdate
// also calls it to set up the form for the first time.
void CFrmSetTermView::OnApplyOneStation()
{
    m_applyMode = ApplyMode::OneStation;
    ShowDlgItem(this, Id::kStationCombo, true);
    SetDlgItemString(this, Id::kStationLabel, 1578);
    ShowDlgItem(this, Id::kStationLabel, true);
    ShowDlgItem(this, Id::kCommentLabel, true);
    if (QWidget* combo = GetDlgItem(this, Id::kStationCombo)) {
        const QRect place = m_comboRect.translated(m_scroller->Offset());
        const QWidget* comment = GetDlgItem(this, Id::kCommentLabel);
        const int right = comment ? comment->geometry().left() : place.right();
        // Ends just before the comment label, whose left column is not included: from 100 to a
        // label at 160 is 60 pixels. The width never falls below 1.
        combo->setGeometry(place.left(), place.top(), std::max(1, right - place.left()), place.height());
    }
    FillStationCombo();
    ShowDlgItem(this, Id::kUnitCombo, true);
    ShowDlgItem(this, Id::kUnitLabel, true);
    RelayoutRateGroups(false);
    RelayoutPresetGroups(false);
    if (QWidget* panel = m_panel.GetControl(); panel && m_initialized)
        panel->show();
    // Selecting in code does not run OnStationSelChange, so its two steps follow here.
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
    // Online, only stations registered in the table are offered; record 0 is the station itself.
    // The numbers are padded to two digits, so station 5 reads "05".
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
    // Groups without a name are left out, so a position in the list is not an index into m_groups:
    // with the names "A", "" and "B", the entry "B" is at position 1 but its record at 2.
    for (const GroupRecord& group : m_app.m_groups)
        if (!group.name.isEmpty())
            combo->addItem(group.name);
}

void CFrmSetTermView::OnStationSelChange()
{
    // In group mode the selector holds group names, so a new choice does not change the model
    // layout.
    if (m_applyMode == ApplyMode::OneStation)
        LayoutForModel();
    OnLogRadio(0);
}

void CFrmSetTermView::OnUnitSelChange()
{
    // With nothing selected the unit becomes 0.
    m_unit = std::max(0, ComboSelection(this, Id::kUnitCombo));
    if (ShowsQZ5P())
        EnableGroupsForUnit(m_unit);
    // ShowItemValue can switch the panel to another screen, so the present mode is kept in order
    // to return to it. Redrawing is off meanwhile, or the panel would run through the screens of
    // all the items.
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
            // Remembers the first code that leaves the panel in the starting mode. If the panel
            // began in mode 5 and code 7 is the first to bring it there, 7 is shown again at the
            // end; if no code does, item 0 is shown.
            if (!found && m_panel.GetQZ5PMode() == startMode) {
                found = true;
                remembered = code;
            }
        }
    }
    // Switched on again before the last ShowItemValue, so that only this final screen is drawn.
    m_panel.SetNotRedraw(false);
    ShowItemValue(remembered);
    m_panel.SetUnitNo(static_cast<short>(m_unit));
    if (QWidget* panel = m_panel.GetControl())
        panel->update();
}

