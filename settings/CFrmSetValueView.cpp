/*
 * Lets a user read values from metering stations, write new ones or clear them to zero, for one
 * station, a named group or all stations. Choosing the target reshapes the form: it refills the
 * selector, shows or hides controls and enables the rows that apply. A transfer button then passes
 * its checks (none running, a non-empty selector, consent when writing, links open), after which
 * the form is copied, planned into steps and handed to the transfer object. Values read come back
 * as item codes, are fetched from the model under its lock and shown in edit and panel. Model data
 * is touched under that lock, message boxes are opened outside it.
 */
#include "settings/CFrmSetValueView.h"

#include "comm/CommLinks.h"
#include "comm/ShowCommError.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/GroupLinks.h"
#include "model/SettingRequests.h"
#include "model/WindowMessages.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/MsgBoxTypes.h"
#include "settings/MissedItemsText.h"
#include "settings/SetTermFormState.h"
#include "settings/SettingLinks.h"
#include "settings/ValueEntry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <algorithm>

namespace {

using ValueReset::kRowTable;
using ValueReset::kRows;

constexpr int kDialog = 337;
constexpr int kPanelId = 1000;
constexpr int kApplyAllRadio = 1573;
constexpr int kApplyGroupRadio = 1574;
constexpr int kApplyOneRadio = 1575;
constexpr int kDisplayRadio = 1576;
constexpr int kSettingRadio = 1577;
constexpr int kStationLabel = 1578;
constexpr int kStationCombo = 1579;
constexpr int kCommentLabel = 1580;
constexpr int kTransferAllButton = 1581;
constexpr int kUnitLabel = 2136;
constexpr int kUnitCombo = 2137;
constexpr int kCloseButton = 2;

constexpr int kGroupText = 1060;
constexpr int kTildeText = 1423;
constexpr int kClearText = 1786;
constexpr int kActiveEnergy1Text = 2138;
constexpr int kShowText = 3038;       // "表示", + 1 "設定"
constexpr int kShowAllText = 3702;    // "すべて表示", + 1 "すべて設定"
constexpr int kConfirmClear = 3603;
constexpr int kNotRegisteredText = 3604;
constexpr int kNoGroupText = 3606;
constexpr int kConfirmItem = 3607;
constexpr int kConfirmAll = 3608;
constexpr int kWiringText = 1605;     // "相/線式[SYST]", as the terminal settings name it

// Each number here is both a control id and the id of its caption string, so LoadCaptions can pass
// the same value twice.
constexpr int kCaptionIds[] = {1572, 1573, 1574, 1575, 1576, 1577, 1578};
// The first entry of this list and of the next one is the anchor from which ShowGroupCountRow
// works out how far to move the row, so it has to stay in front.
constexpr int kCountRowControls[] = {1784, 1821, 1811, 1831, 1822, 1812, 1832, 1793, 1802};
constexpr int kSingleCountRowControls[] = {1783, 1820, 1810, 1830, 1792, 1801};
// These two range labels belong to no model layout; LayoutForType gives them the six-digit count
// text whatever the model.
constexpr int kPulseCountRanges[] = {2293, 2299};
constexpr int kBannerMs = 1000;
constexpr int kQZ5PKwhSinglePhase = 4;

// A model's layout: the rows it uses, its face and its range labels with
// the length of their edits.
struct RangeText {
    // The label reads prefix, localized tilde, suffix. The length limits the edit named beside it
    // and counts the decimal point: "9999999.99" needs 10 characters, "99999.9" needs 7.
    int label;
    const char* prefix;
    const char* suffix;
    int edit;
    int length;
};
struct ModelLayout {
    // An initializer_list does not own its elements. The layouts work because they are static
    // objects brace-initialised in place, which keeps the arrays alive; a ModelLayout copied from
    // a temporary would point at arrays that are gone.
    std::initializer_list<int> rows;
    int face;
    std::initializer_list<RangeText> ranges;
};

const RangeText kEnergy{1824, "kWh (0", "9999999.99)", 1804, 10};
const RangeText kCount6{1830, "(0", "999999)", 1810, 6};

// Any type without a case of its own gets the QZ6C layout, so a new model needs both a table and a
// case here. The reference returned stays valid because the tables are function statics.
const ModelLayout& LayoutOf(int type)
{
    static const ModelLayout kQZ6C{{0, 4, 5, 6}, PanelFace::QZ6C, {kEnergy, kCount6}};
    static const ModelLayout kQZ6D{{0}, PanelFace::QZ6D, {{1824, "kWh (0", "99999.9)", 1804, 7}, kCount6}};
    static const ModelLayout kQZ9H{{0}, PanelFace::QZ9H, {kEnergy}};
    static const ModelLayout kQZ2E{{0, 1, 2, 3, 4, 5, 6, 7},
                                   PanelFace::QZ2E,
                                   {kEnergy,
                                    {1825, "kvarh (0", "9999999.99)", 1805, 10},
                                    {1826, "kVAh (0", "9999999.99)", 1806, 10},
                                    {1827, "kWh (0", "9999999.99)", 1807, 10},
                                    {1830, "(0", "99999999)", 1810, 8}}};
    static const ModelLayout kQZ3T{{0, 4, 5, 6}, PanelFace::QZ3T, {kEnergy, kCount6}};
    static const ModelLayout kQZ5P{{0, 6, 7, 8, 9, 10}, PanelFace::QZ5P, {kEnergy, kCount6}};
    switch (type) {
    case StationType::QZ6D: return kQZ6D;
    case StationType::QZ9H: return kQZ9H;
    case StationType::QZ2E: return kQZ2E;
    case StationType::QZ3T: return kQZ3T;
    case StationType::QZ5P: return kQZ5P;
    default: return kQZ6C;
    }
}

void ShowItem(const QWidget* host, int id, bool shown)
{
    if (QWidget* item = GetDlgItem(host, id))
        item->setVisible(shown);
}

void EnableItem(const QWidget* host, int id, bool enabled)
{
    if (QWidget* item = GetDlgItem(host, id))
        item->setEnabled(enabled);
}

// A missing control counts as disabled. Qt also reports a widget as disabled while one of its
// ancestors is, so the answer is not purely the control's own flag.
bool IsItemEnabled(const QWidget* host, int id)
{
    const QWidget* item = GetDlgItem(host, id);
    return item && item->isEnabled();
}

// The member pointer picks which button column is searched, so set and clear buttons share one
// lookup. Callers use the result to index kRowTable, which means a row's index field must equal
// its position in the table. An id that matches no row gives -1.
int RowOfButton(int id, int ValueReset::Row::*button)
{
    for (const ValueReset::Row& row : kRowTable)
        if (row.*button == id)
            return row.index;
    return -1;
}

// Decides which edits get the event filter and preview and which are copied into the transfer
// form. A new value edit with an id outside these ranges would be ignored in all of those places.
bool IsValueEdit(int id)
{
    return (id >= 1804 && id <= 1813) || id == 2292 || id == 2298;
}

// The tilde is loaded at each call, so callers hand this over inside a lambda instead of a
// finished string. For kCount6 the result is "(0", the tilde, then "999999)".
QString RangeLabel(const RangeText& range)
{
    return QString::fromUtf8(range.prefix) + LoadResString(kTildeText) + QString::fromUtf8(range.suffix);
}

} // namespace

// The base class reads context.registry before context is moved from. m_app is then taken from
// m_context and m_transfer from m_app, so the class must declare the three members in that order.
CFrmSetValueView::CFrmSetValueView(SetTermViewContext context, QWidget* parent)
    : CEngineFedView(ViewRole::SetValue, context.registry, WM_SETVALUE_RESULT, parent),
      m_context(std::move(context)),
      m_app(m_context.app),
      m_transfer(m_app)
{
    CreateDialogControls(kDialog, this);
    m_panel.Attach(GetDlgItem(this, kPanelId));
    // The combo's original rectangle is kept because the one-station and group forms both resize
    // it, and each computes its width from this starting point.
    if (QWidget* combo = GetDlgItem(this, kStationCombo))
        m_comboRect = combo->geometry();
    // The full list of unit names is saved now, since FillUnitCombo later cuts the combo down to
    // the units a station has.
    if (const auto* units = GetDlgItemAs<QComboBox>(this, kUnitCombo))
        for (int i = 0; i < units->count(); ++i)
            m_unitNames << units->itemText(i);
    if (auto* comment = GetDlgItemAs<QLabel>(this, kCommentLabel)) {
        comment->setAutoFillBackground(true);
        QPalette palette = comment->palette();
        palette.setColor(QPalette::Window, QColor(0, 255, 255));
        comment->setPalette(palette);
    }
    m_bannerTimer.setSingleShot(true);
    m_bannerTimer.setInterval(kBannerMs);
    // When the banner time is over, the panel gets the edit's text as it is at that moment, so
    // digits typed while the banner was up are included.
    connect(&m_bannerTimer, &QTimer::timeout, this, [this] {
        if (m_bannerEdit)
            m_panel.SetValue(GetDlgItemText(this, m_bannerEdit));
    });
    ConnectControls();
    connect(&m_transfer, &CSettingTransfer::finished, this, &CFrmSetValueView::OnTransferFinished);
}

// A transfer still running is cancelled while the view's members exist, so it does not go on for a
// view being destroyed.
CFrmSetValueView::~CFrmSetValueView()
{
    m_transfer.Cancel();
}

void CFrmSetValueView::ConnectControls()
{
    // Ids without a button are skipped. Going through QAbstractButton lets radio and push buttons
    // share the helper.
    const auto onClick = [this](int id, std::function<void()> handler) {
        if (auto* button = GetDlgItemAs<QAbstractButton>(this, id))
            connect(button, &QAbstractButton::clicked, this, [handler = std::move(handler)] { handler(); });
    };
    for (const ValueReset::Row& row : kRowTable) {
        onClick(row.setButton, [this, id = row.setButton] { OnSetButton(id); });
        onClick(row.clearButton, [this, id = row.clearButton] { OnClearButton(id); });
    }
    onClick(kApplyOneRadio, [this] { OnApplyOneStation(); });
    onClick(kApplyGroupRadio, [this] { OnApplyGroup(); });
    onClick(kApplyAllRadio, [this] { OnApplyAll(); });
    onClick(kDisplayRadio, [this] { SetButtonMode(0); });
    onClick(kSettingRadio, [this] { SetButtonMode(1); });
    onClick(kTransferAllButton, [this] { OnTransferAll(); });
    // The close call is queued so that this click handler has returned before the frame starts to
    // close. Without a parent, the view closes itself.
    onClick(kCloseButton, [this] {
        StopCommunication(m_app);
        QWidget* frame = parentWidget() ? parentWidget() : this;
        QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
    });
    // activated fires on a choice by the user, not when code sets the index, so code that selects
    // an entry has to call OnStationSelChange itself.
    if (auto* station = GetDlgItemAs<QComboBox>(this, kStationCombo))
        connect(station, &QComboBox::activated, this, [this] { OnStationSelChange(); });
    if (auto* unit = GetDlgItemAs<QComboBox>(this, kUnitCombo))
        connect(unit, &QComboBox::activated, this, [this] { OnUnitSelChange(); });
    // Only direct children are searched, here and in TakeForm, so a value edit nested in another
    // widget would be neither watched nor transferred.
    for (QObject* child : children()) {
        auto* edit = qobject_cast<QLineEdit*>(child);
        const int id = GetDlgCtrlID(edit);
        if (!edit || !IsValueEdit(id))
            continue;
        edit->installEventFilter(this);
        // textChanged, unlike textEdited, also fires when code sets the text, so values read back
        // and zeros from a clear can pass through OnValueChange too.
        connect(edit, &QLineEdit::textChanged, this, [this, id] { OnValueChange(id); });
    }
}

void CFrmSetValueView::OnEngineUpdate(quintptr wParam)
{
    OnSetValueResult(wParam, 0);
}

// --- The form ----------------------------------------------------------------------------------

void CFrmSetValueView::OnInitialUpdate()
{
    m_initialized = true;
    LoadCaptions();
    CheckDlgButton(this, kApplyOneRadio, true);
    OnApplyOneStation();
    CheckDlgButton(this, kDisplayRadio, true);
    RegisterView();
}

// The captions followed the language on their own; the document's title is
// the view's own copy.
void CFrmSetValueView::OnLanguageChange()
{
    m_document.SetTitle(windowTitle());
}

void CFrmSetValueView::LoadCaptions()
{
    FollowLanguage(kTitleString);
    m_document.SetTitle(windowTitle());
    for (const int id : kCaptionIds)
        SetDlgItemString(this, id, id);
    for (const ValueReset::Row& row : kRowTable) {
        SetDlgItemString(this, row.groupBox, row.groupBox);
        SetDlgItemString(this, row.setButton, kShowText);
        SetDlgItemString(this, row.clearButton, kClearText);
    }
}

// Rebuilds the form for a single station and then runs the selection change by hand, which sets
// the rows, face and units. The setting radio is left as it was, so coming back from a group or
// all stations keeps setting mode until the user changes it.
void CFrmSetValueView::OnApplyOneStation()
{
    m_applyMode = ApplyMode::OneStation;
    ShowItem(this, kStationCombo, true);
    SetDlgItemString(this, kStationLabel, kStationLabel);
    ShowItem(this, kStationLabel, true);
    ShowItem(this, kCommentLabel, true);
    auto* combo = GetDlgItemAs<QComboBox>(this, kStationCombo);
    if (combo) {
        const QWidget* comment = GetDlgItem(this, kCommentLabel);
        // The combo ends where the comment begins. In the group form the comment is hidden and the
        // combo takes its space as well.
        const int right = comment ? comment->geometry().left() : m_comboRect.right();
        combo->setGeometry(m_comboRect.left(), m_comboRect.top(), std::max(1, right - m_comboRect.left()),
                           m_comboRect.height());
        const QSignalBlocker quiet(combo);
        combo->clear();
        const auto lock = m_app.LockModel();
        // The list starts at station 0, while the group search in OnStationSelChange starts at
        // kFirstStation. Numbers are padded to two digits, 5 as "05", and turned back into an
        // integer on selection.
        for (int station = 0; station <= StationTable::kLastStation; ++station)
            if (m_app.m_stationTable.Record(station, 0).registered)
                combo->addItem(QStringLiteral("%1").arg(station, 2, 10, QLatin1Char('0')));
    }
    ShowItem(this, kUnitCombo, true);
    ShowItem(this, kUnitLabel, true);
    ShowGroupCountRow(false);
    if (QWidget* panel = m_panel.GetControl())
        panel->show();
    if (combo) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    }
    OnStationSelChange();
    // The shared form disables this radio, so it has to be enabled again here.
    EnableItem(this, kDisplayRadio, true);
    update();
}

void CFrmSetValueView::OnApplyGroup()
{
    m_applyMode = ApplyMode::Group;
    ShowItem(this, kStationCombo, true);
    SetDlgItemTextFrom(this, kStationLabel, [] { return LoadResString(kGroupText).trimmed() + QStringLiteral(":"); });
    ShowItem(this, kStationLabel, true);
    ShowItem(this, kCommentLabel, false);
    auto* combo = GetDlgItemAs<QComboBox>(this, kStationCombo);
    if (combo) {
        const QWidget* comment = GetDlgItem(this, kCommentLabel);
        const int right = comment ? comment->geometry().right() : m_comboRect.right();
        combo->setGeometry(m_comboRect.left(), m_comboRect.top(), right - m_comboRect.left() + 1, m_comboRect.height());
        const QSignalBlocker quiet(combo);
        combo->clear();
        const auto lock = m_app.LockModel();
        // Groups without a name are left out. If none has a name the combo stays empty, no
        // selection is processed, and NoStationSelected refuses a transfer.
        for (const GroupRecord& group : m_app.m_groups)
            if (!group.name.isEmpty())
                combo->addItem(group.name);
    }
    ShowItem(this, kUnitCombo, false);
    ShowItem(this, kUnitLabel, false);
    // This has to come before the selection change: SetButtonMode enables row 7's second edit
    // unconditionally, and a group without registered stations must be able to disable it again
    // afterwards.
    UseSharedForm();
    if (combo && combo->count() > 0) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(0);
        OnStationSelChange();
    }
}

// All stations may include every model, so no row is ruled out and the whole table is enabled.
void CFrmSetValueView::OnApplyAll()
{
    m_applyMode = ApplyMode::AllStations;
    for (const int id : {kStationCombo, kStationLabel, kCommentLabel, kUnitCombo, kUnitLabel})
        ShowItem(this, id, false);
    UseSharedForm();
    for (int index = 0; index < kRows; ++index)
        EnableValueRow(index, true);
}

// The form of a group or of all stations: no panel, the shared count row,
// and setting mode only.
void CFrmSetValueView::UseSharedForm()
{
    if (QWidget* panel = m_panel.GetControl())
        panel->hide();
    ShowGroupCountRow(true);
    CheckDlgButton(this, kDisplayRadio, false);
    EnableItem(this, kDisplayRadio, false);
    CheckDlgButton(this, kSettingRadio, true);
    SetButtonMode(1);
}

// For a group, looks for at least one registered member and enables all rows or none accordingly.
// For one station, takes the number from the combo and lays the form out for its model. With all
// stations there is no selection to handle.
void CFrmSetValueView::OnStationSelChange()
{
    if (m_applyMode == ApplyMode::Group) {
        const QString name = GetDlgItemText(this, kStationCombo);
        bool found = false;
        {
            // The lock covers the search alone. The message box below runs its own event loop, and
            // holding the model through it would block whoever else needs the lock until the user
            // answers.
            const auto lock = m_app.LockModel();
            const int group = FindGroupByName(m_app, name);
            for (int station = StationTable::kFirstStation; station <= StationTable::kLastStation && !found; ++station) {
                const StationRecord& record = m_app.m_stationTable.Record(station, 0);
                found = record.registered && group >= 0 && record.group == group;
            }
        }
        if (!found) {
            LocalizedMessageBoxId(MB_OK | MB_ICONSTOP, kNotRegisteredText);
            m_panel.SetVeltraType(PanelFace::QZ6C);
        }
        for (int index = 0; index < kRows; ++index)
            EnableValueRow(index, found);
        return;
    }
    if (m_applyMode != ApplyMode::OneStation)
        return;
    // toInt gives 0 for empty text, so with no station listed m_station becomes 0. That is why
    // NoStationSelected looks at the combo's entries and not at this number.
    m_station = GetDlgItemText(this, kStationCombo).trimmed().toInt();
    QString comment;
    {
        const auto lock = m_app.LockModel();
        if (m_station >= 0 && m_station <= StationTable::kLastStation)
            comment = m_app.m_stationTable.Record(m_station, 0).comment;
    }
    SetDlgItemText(this, kCommentLabel, comment);
    const int type = StationTypeOf(m_station);
    if (type == StationType::QZ5P) {
        // The unit combo is filled first because the wiring read takes the unit from it; in the
        // other order it would ask with the unit left from the previous station.
        FillUnitCombo();
        ReadWiringSystem();
    }
    if (type >= 0 && type < StationType::kCount)
        LayoutForType(type);
    if (QWidget* panel = m_panel.GetControl())
        panel->raise();
    update();
}

// Rows the model lacks are disabled, not hidden. For a QZ9H only row 0 stays enabled, for a QZ2E
// rows 0 to 7.
void CFrmSetValueView::LayoutForType(int stationType)
{
    const ModelLayout& layout = LayoutOf(stationType);
    for (int index = 0; index < kRows; ++index)
        EnableValueRow(index, std::find(layout.rows.begin(), layout.rows.end(), index) != layout.rows.end());
    for (const RangeText& range : layout.ranges) {
        SetDlgItemTextFrom(this, range.label, [range] { return RangeLabel(range); });
        if (auto* edit = GetDlgItemAs<QLineEdit>(this, range.edit))
            edit->setMaxLength(range.length);
    }
    for (const int label : kPulseCountRanges)
        SetDlgItemTextFrom(this, label, [] { return RangeLabel(kCount6); });
    m_panel.SetVeltraType(layout.face);
    const bool qz5p = stationType == StationType::QZ5P;
    SetDlgItemString(this, kRowTable[0].groupBox, qz5p ? kActiveEnergy1Text : kRowTable[0].groupBox);
    // Only a QZ5P has units to choose from.
    ShowItem(this, kUnitCombo, qz5p);
    ShowItem(this, kUnitLabel, qz5p);
    if (!qz5p)
        return;
    m_panel.SetQZ5PMode(kQZ5PKwhSinglePhase);
}

// The units of the QZ5P shown: its main unit and the expansion units it has
// reported; the main unit alone until it has. A unit it has not got is no
// longer chosen.
void CFrmSetValueView::FillUnitCombo()
{
    auto* combo = GetDlgItemAs<QComboBox>(this, kUnitCombo);
    if (!combo)
        return;
    const int highest = StationTable::IsStation(m_station) ? HighestUnitOf(m_station) : 0;
    // Units count from 0, so a highest unit of 2 gives three entries, limited to the names
    // available. std::clamp requires its upper bound not to be below the lower one, so the dialog
    // must supply at least one unit name.
    const int count = std::clamp(highest + 1, 1, static_cast<int>(m_unitNames.size()));
    const QSignalBlocker quiet(combo);
    // The choice has to be read before clear() drops it. If unit 3 was chosen and only two units
    // remain, the selection falls back to 0.
    const int selected = std::max(0, combo->currentIndex());
    combo->clear();
    combo->addItems(m_unitNames.mid(0, count));
    combo->setCurrentIndex(selected < count ? selected : 0);
    // The signals are blocked and OnUnitSelChange does not run, so the panel and m_unit are
    // brought into line here, and only if the unit really changed.
    if (m_unit != combo->currentIndex()) {
        m_unit = combo->currentIndex();
        m_panel.SetUnitNo(static_cast<short>(m_unit));
    }
}

void CFrmSetValueView::EnableValueRow(int index, bool enable)
{
    if (index < 0 || index >= kRows)
        return;
    const ValueReset::Row& row = kRowTable[index];
    // A clear writes a zero, so its button needs setting mode as well as a usable row.
    const bool clear = enable && SettingMode();
    // For row 7 only the second edit with its label and range is switched; the row's other
    // controls keep their state.
    if (index == 7) {
        for (const int id : {ValueReset::kQZ2ECountLabel, ValueReset::kQZ2ECountEdit, ValueReset::kQZ2ECountRange})
            EnableItem(this, id, enable);
        return;
    }
    if (index < 9)
        EnableItem(this, row.groupBox, enable);
    for (const int id : {row.label, row.edit, row.rangeLabel, row.setButton})
        EnableItem(this, id, enable);
    EnableItem(this, row.clearButton, clear);
}

// The mode is added to the string ids, 0 for showing and 1 for setting: 3038 or 3039 on the row
// buttons, 3702 or 3703 on the button for all.
void CFrmSetValueView::SetButtonMode(int mode)
{
    SetDlgItemString(this, kTransferAllButton, kShowAllText + mode);
    if (mode == 1)
        for (const int id : {ValueReset::kQZ2ECountLabel, ValueReset::kQZ2ECountEdit, ValueReset::kQZ2ECountRange})
            EnableItem(this, id, true);
    for (const ValueReset::Row& row : kRowTable) {
        SetDlgItemString(this, row.setButton, kShowText + mode);
        // The set button's enabled state serves as the record of whether the row is in use, so the
        // mode can change without looking up the model again.
        EnableItem(this, row.clearButton, mode == 1 && IsItemEnabled(this, row.setButton));
    }
}

// Row 7, whose two edits serve stations of different models at once, takes
// the place of row 6 in the forms of a group and of all stations.
void CFrmSetValueView::ShowGroupCountRow(bool show)
{
    if (show) {
        const QWidget* single = GetDlgItem(this, kSingleCountRowControls[0]);
        const QWidget* shared = GetDlgItem(this, kCountRowControls[0]);
        if (single && shared) {
            // The offset comes from the current positions, so repeated calls do no harm: with the
            // shared row at y 400 and the single one at 300 the first call moves it by -100, the
            // next by 0.
            const QPoint delta = single->pos() - shared->pos();
            for (const int id : kCountRowControls)
                if (QWidget* control = GetDlgItem(this, id))
                    control->move(control->pos() + delta);
        }
    }
    for (const int id : kSingleCountRowControls)
        ShowItem(this, id, !show);
    for (const int id : kCountRowControls)
        ShowItem(this, id, show);
}

// Gives -1 when nothing is selected; callers that need a unit number raise that to 0, the main
// unit.
int CFrmSetValueView::GetSelectedUnit() const
{
    const auto* unit = GetDlgItemAs<QComboBox>(this, kUnitCombo);
    return unit ? unit->currentIndex() : -1;
}

void CFrmSetValueView::OnUnitSelChange()
{
    m_unit = std::max(0, GetSelectedUnit());
    m_panel.SetUnitNo(static_cast<short>(m_unit));
    if (QWidget* panel = m_panel.GetControl())
        panel->update();
    ReadWiringSystem();
}

bool CFrmSetValueView::SettingMode() const
{
    return IsDlgButtonChecked(this, kSettingRadio);
}

// An out-of-range station counts as a QZ6C, the same fallback as in LayoutOf. The type is read
// from the record of unit 0.
int CFrmSetValueView::StationTypeOf(int station) const
{
    const auto lock = m_app.LockModel();
    return station >= 0 && station <= StationTable::kLastStation ? m_app.m_stationTable.Record(station, 0).type
                                                                 : StationType::QZ6C;
}

// The wiring is kept per unit, unlike the type and comment, which are read from unit 0. A station
// or unit out of range gives 0.
int CFrmSetValueView::Wiring() const
{
    const auto lock = m_app.LockModel();
    if (m_station < 0 || m_station > StationTable::kLastStation || m_unit < 0 || m_unit >= StationRecord::kUnits)
        return 0;
    return m_app.m_stationTable.Record(m_station, m_unit).syst;
}

int CFrmSetValueView::Face() const
{
    return static_cast<int>(m_panel.GetVeltraType());
}

// --- Transfers ---------------------------------------------------------------------------------------

ValueReset::Form CFrmSetValueView::TakeForm() const
{
    ValueReset::Form form;
    form.settingMode = SettingMode();
    form.applyMode = m_applyMode;
    form.station = m_station;
    form.unit = std::max(0, GetSelectedUnit());
    form.selectorText = GetDlgItemText(this, kStationCombo);
    for (QObject* child : children()) {
        auto* edit = qobject_cast<QLineEdit*>(child);
        const int id = GetDlgCtrlID(edit);
        if (!edit || !IsValueEdit(id))
            continue;
        form.edits.insert(id, edit->text());
        if (edit->isEnabled())
            form.enabledEdits.insert(id);
    }
    return form;
}

// Tells the user itself when the list is empty, so callers just return on true.
bool CFrmSetValueView::NoStationSelected()
{
    const auto* combo = GetDlgItemAs<QComboBox>(this, kStationCombo);
    if (combo && combo->count() > 0)
        return false;
    LocalizedMessageBoxId(MB_OK | MB_ICONSTOP, kNotRegisteredText);
    return true;
}

// Opens the links the transfer needs. A link that fails ends the transfer,
// except for all stations on Ethernet, where the other groups go on.
bool CFrmSetValueView::CheckLinks()
{
    bool failed = false;
    LinkNotices notices;
    // Both callbacks refer to a local variable, so they must not be called after this function has
    // returned.
    notices.commError = [&failed](int error) {
        failed = true;
        ShowCommError(error);
    };
    notices.noGroup = [&failed](int station) {
        failed = true;
        const QString number = QStringLiteral("%1").arg(station, 2, 10, QLatin1Char('0'));
        // The placeholder in the message is replaced as literal text, not by printf formatting, so
        // every translation must contain exactly "%02d".
        LocalizedMessageBox(MB_OK | MB_ICONEXCLAMATION, LoadResString(kNoGroupText).replace(QStringLiteral("%02d"), number));
    };
    SetTermFormState form;
    form.applyMode = m_applyMode;
    form.shownStation = m_station;
    form.selectorText = GetDlgItemText(this, kStationCombo);
    CheckSettingLinks(m_app, form, notices);
    int netType = 0;
    {
        const auto lock = m_app.LockModel();
        netType = m_app.m_netType;
    }
    return !failed || (m_applyMode == ApplyMode::AllStations && netType == NetworkType::Ethernet);
}

void CFrmSetValueView::PutScreensOfRow(int index)
{
    using F = PanelFace::Code;
    // One entry per row in row order, each naming the screen for every face that has one. Too few
    // entries would still compile and leave the last rows without screens. Row 7 has none on
    // purpose of its empty entry, so only the value is blanked for it.
    static const std::vector<FaceMode> kScreens[kRows] = {
        {{F::QZ6C, 7}, {F::QZ6D, 4}, {F::QZ9H, 1}, {F::QZ2E, 1}},
        {{F::QZ2E, 2}},
        {{F::QZ2E, 3}},
        {{F::QZ6C, 7}, {F::QZ6D, 4}, {F::QZ9H, 1}, {F::QZ2E, 1}},
        {{F::QZ6C, 22}, {F::QZ2E, 16}},
        {{F::QZ6C, 23}, {F::QZ2E, 17}},
        {{F::QZ6C, 24}, {F::QZ2E, 18}, {F::QZ5P, 45}},
        {},
        {{F::QZ5P, 7}},
        {{F::QZ5P, 48}},
        {{F::QZ5P, 49}},
    };
    if (index < 0 || index >= kRows)
        return;
    for (const FaceMode& put : kScreens[index])
        m_panel.SetModeOfFace(put.face, put.mode);
    m_panel.SetValue(QString());
}

void CFrmSetValueView::OnSetButton(int id)
{
    const int index = RowOfButton(id, &ValueReset::Row::setButton);
    if (index >= 0)
        TransferItem(index);
}

// Clearing is an ordinary transfer of the value 0. TransferItem then asks its own question in
// setting mode; answering no there sends nothing but leaves the zero in the edit.
void CFrmSetValueView::OnClearButton(int id)
{
    const int index = RowOfButton(id, &ValueReset::Row::clearButton);
    if (index < 0 || LocalizedMessageBoxId(MB_YESNO | MB_ICONQUESTION, kConfirmClear) != IDYES)
        return;
    SetDlgItemText(this, kRowTable[index].edit, QStringLiteral("0"));
    if (index == 7)
        SetDlgItemText(this, ValueReset::kQZ2ECountEdit, QStringLiteral("0"));
    TransferItem(index);
}

// The cheap refusals come first, so no question is asked and no link opened for a transfer that
// cannot start. The panel is changed only after the links are accepted, so a refusal leaves it as
// it was.
void CFrmSetValueView::TransferItem(int index)
{
    if (m_transfer.IsRunning() || NoStationSelected())
        return;
    if (SettingMode() && LocalizedMessageBoxId(MB_YESNO | MB_ICONQUESTION, kConfirmItem) != IDYES)
        return;
    if (!CheckLinks())
        return;
    PutScreensOfRow(index);
    StartTransfer(ValueReset::PlanItemTransfer(m_app, TakeForm(), index));
}

void CFrmSetValueView::OnTransferAll()
{
    if (m_transfer.IsRunning() || NoStationSelected())
        return;
    if (SettingMode() && LocalizedMessageBoxId(MB_YESNO | MB_ICONQUESTION, kConfirmAll) != IDYES)
        return;
    if (!CheckLinks())
        return;
    m_panel.SetValue(QString());
    StartTransfer(ValueReset::PlanTransferAll(m_app, TakeForm()));
}

// There is no check for a running transfer here, because StartTransfer queues these requests when
// one is under way. The unit question goes in front of the wiring read.
void CFrmSetValueView::ReadWiringSystem()
{
    if (NoStationSelected() || !CheckLinks())
        return;
    std::vector<TransferStep> steps;
    // A QZ5P that has not said yet which units it has is asked, so that the
    // unit choice can list them.
    if (StationTable::IsStation(m_station) && HighestUnitOf(m_station) == StationRecord::kHighestUnitUnknown)
        steps.push_back(TransferStep::Queue(
            {m_station, 0, SettingItem::Read_expansion_config, SettingRequest::kReadValue, true}));
    for (TransferStep& step : ValueReset::PlanWiringRead(m_app, TakeForm()))
        steps.push_back(std::move(step));
    StartTransfer(std::move(steps));
}

// Does not check the range, so callers must test the number with StationTable::IsStation first, as
// both do.
int CFrmSetValueView::HighestUnitOf(int station) const
{
    const auto lock = m_app.LockModel();
    return m_app.m_stationTable.Record(station, 0).highestUnit;
}

// Every transfer follows its requests to their ends, so that what was not
// read or not written can be named. The one thing asked for while another
// runs, the wiring of a unit chosen meanwhile, goes to the queue at once,
// unfollowed.
void CFrmSetValueView::StartTransfer(std::vector<TransferStep> steps)
{
    auto lock = m_app.LockModel();
    BeginSettingTransfer(m_app);
    if (!m_transfer.IsRunning()) {
        // The lock is released before Start, which runs without it; in the other branch it is kept
        // so that the requests are queued under one lock.
        lock.unlock();
        m_transfer.Start(std::move(steps));
        return;
    }
    for (const TransferStep& step : steps)
        QueueSettingRequest(m_app, step.request);
}

// Every item not written or not read is named, as the terminal settings
// name theirs; a transfer that read nothing at all is the meter that did
// not answer.
void CFrmSetValueView::OnTransferFinished(CSettingTransfer::Outcome outcome)
{
    const QString told =
        TransferOutcomeText(m_transfer, outcome, [this](int index, int item) { return ItemName(index, item); });
    if (!told.isEmpty())
        LocalizedMessageBox(MB_OK | MB_ICONSTOP, told);
}

// An item as the form names it: the title of its row, the wiring as the
// terminal settings name it, an item of neither by its code.
QString CFrmSetValueView::ItemName(int index, int item) const
{
    // The wiring index is tested first because it stands for no table row. For other indexes
    // outside the table the title stays empty and the item's number is returned.
    if (index == ValueReset::kWiringIndex)
        return LoadResString(kWiringText);
    const QString title = index >= 0 && index < kRows ? GetDlgItemText(this, kRowTable[index].groupBox).trimmed() : QString();
    return title.isEmpty() ? QString::number(item) : title;
}

// --- Value entry and read-back --------------------------------------------------------------------

void CFrmSetValueView::OnValueChange(int id)
{
    // No value means the panel is left alone, which differs from an empty string, which would be
    // shown.
    if (const std::optional<QString> shown = ValueEntry::TypingPreview(id, GetDlgItemText(this, id), Face()))
        m_panel.SetValue(*shown);
}

void CFrmSetValueView::OnValueKillFocus(int id)
{
    if (!IsValueEdit(id))
        return;
    const QString text = GetDlgItemText(this, id);
    const QString kept = ValueEntry::LeaveText(id, text, StationTypeOf(m_station));
    // The edit is rewritten only if the text was changed, which avoids a needless round through
    // textChanged. The panel then takes the text from the edit, so both agree.
    if (kept != text)
        SetDlgItemText(this, id, kept);
    m_panel.SetValue(GetDlgItemText(this, id));
}

void CFrmSetValueView::OnValueSetFocus(int id)
{
    if (!IsValueEdit(id))
        return;
    m_panel.SetOnline(true);
    const int face = Face();
    for (const FaceMode& put : ValueEntry::FocusScreens(id, face, Wiring()))
        m_panel.SetModeOfFace(put.face, put.mode);
    // The hour banner stays for a second without holding up the form.
    const QString banner = ValueEntry::FocusBanner(id, face);
    // An earlier banner's timer is stopped first; otherwise it would fire after the focus has
    // moved and put the previous edit's text on the panel.
    m_bannerTimer.stop();
    if (!banner.isEmpty()) {
        m_bannerEdit = id;
        m_panel.SetValue(banner);
        m_bannerTimer.start();
        return;
    }
    m_panel.SetValue(GetDlgItemText(this, id));
}

long CFrmSetValueView::OnSetValueResult(quintptr wParam, qintptr /*lParam*/)
{
    // This answer carries a unit list, not a value to display. The user may have moved on since
    // the question was sent, so the form is checked again before the combo is refilled for the
    // station now shown.
    if (wParam == SettingItem::Read_expansion_config) {
        if (m_applyMode == ApplyMode::OneStation && StationTypeOf(m_station) == StationType::QZ5P)
            FillUnitCombo();
        return 0;
    }
    ShowItemValue(static_cast<int>(wParam));
    return 0;
}

void CFrmSetValueView::ShowItemValue(int code)
{
    m_panel.SetOnline(true);
    // The code comes in from a message parameter and is used as an array index below, so it is
    // checked against both ends first.
    if (code < 0 || code >= SettingItem::kValueSlots)
        return;
    double value = 0;
    {
        const auto lock = m_app.LockModel();
        value = m_app.m_readValue[static_cast<std::size_t>(code)];
    }
    const ValueEntry::ReadBack shown = ValueEntry::DescribeReadBack(code, value, Face(), Wiring());
    // Wiring has no edit: it is stored in the record of the chosen unit, where Wiring() finds it
    // for later focus screens and read-backs.
    if (shown.wiring) {
        const auto lock = m_app.LockModel();
        if (m_station >= 0 && m_station <= StationTable::kLastStation && m_unit >= 0 && m_unit < StationRecord::kUnits)
            m_app.m_stationTable.Record(m_station, m_unit).syst = *shown.wiring;
        return;
    }
    for (const FaceMode& put : shown.modes)
        m_panel.SetModeOfFace(put.face, put.mode);
    if (shown.stop || !shown.edit)
        return;
    if (shown.setPanelFirst)
        m_panel.SetValue(shown.text);
    SetDlgItemText(this, shown.edit, shown.text);
    // The panel may be told to show a different edit from the one just filled, so its text is
    // fetched by id instead of reusing the text above.
    if (shown.panelEdit)
        m_panel.SetValue(GetDlgItemText(this, shown.panelEdit));
}
