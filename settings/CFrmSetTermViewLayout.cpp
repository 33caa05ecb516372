/*
 * Fits the form to the meter of the selected station: which groups are shown or greyed, their
 * captions, range labels and edit limits, and where the front panel sits. LayoutForModel takes the
 * station from the selector and goes either to ApplyModelLayout, driven by a table per model, or
 * to LayoutQZ5P, which adds a tab strip and a unit selector. It then repairs choices the layout
 * greyed out and empties the form if the station changed. The QZ5P path depends on m_unit,
 * m_currentTab, m_applyMode and m_settingMode, which must be current before it runs.
 */
#include "settings/CFrmSetTermView.h"

#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CFormScroller.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "settings/CBackTabCtrl.h"
#include "settings/Qz5pPageLayouts.h"
#include "settings/SetTermForm.h"
#include "settings/SettingGroups.h"
#include "settings/SettingValueText.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace SetTermForm;

namespace {

constexpr int kFirstTabText = 3050;
constexpr int kTabTextLimit = 31;
constexpr int kTabGap = 1;
constexpr int kFirstCtRadio = 1667;      // "1A"
constexpr int kDefaultCtRadio = 1668;    // "5A"
constexpr int kLastCtRadio = 1673;       // "600A"
constexpr int kCounterRadio = 1685;      // PL-P "counter"
constexpr int kLastPulseRadio = 1685;
constexpr int kFileSwitches = 3;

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

bool IsDlgItemEnabled(const QWidget* host, int id)
{
    // isEnabled() also takes a disabled parent into account, and a control that does not exist
    // counts as disabled.
    const QWidget* item = GetDlgItem(host, id);
    return item && item->isEnabled();
}

} // namespace

// --- Layouts -------------------------------------------------------------------------------------------

void CFrmSetTermView::LayoutForModel()
{
    const int shownBefore = m_station;
    m_station = LeadingNumber(GetDlgItemText(this, Id::kStationCombo));
    QString comment;
    int type = StationType::QZ6C;
    {
        // The lock ends with this block, because the layouts and RepairChoices below may take it
        // again through StationTypeOf and ShowsQZ5P.
        const auto lock = m_app.LockModel();
        // Number 0 is accepted as well; a number outside the table leaves the type at QZ6C and the
        // comment empty.
        if (m_station >= 0 && m_station <= StationTable::kLastStation) {
            comment = m_app.m_stationTable.Record(m_station, 0).comment;
            type = m_app.m_stationTable.Record(m_station, 0).type;
        }
    }
    SetDlgItemText(this, Id::kCommentLabel, comment);
    // A loaded project overrides the station's type: the form then shows the QZ5P layout whatever
    // the table says.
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
    // The clearing comes after the repair: RepairChoices stores a pulse unit for the current unit,
    // and done the other way round that value would remain in the new meter's empty table.
    if (m_station != shownBefore)
        ResetFormValues();
    if (QWidget* panel = m_panel.GetControl())
        panel->raise();
    // Comes after the layout because each item button takes its state from its group box, which
    // may just have been enabled or greyed.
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
    // children() gives direct children only, so the line edit inside an editable combo box is not
    // cleared.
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
    // Runs first, as it reduces the value table to the unit still selected and returns m_unit to
    // 0.
    EnableUnitSelection(false);
    for (int index = Id::kFirstAnalogIndex; index <= Id::kLastPulseIndex; ++index)
        ShowSettingGroup(index, false);
    for (int index = 21; index <= Id::kUnitKindIndex; ++index)
        ShowSettingGroup(index, false);
    ShowDlgItem(this, Id::kTabs, false);
    ShowDlgItem(this, Id::kTabBack, false);
    const bool setting = m_settingMode == 1;
    const auto apply = [&](int index) {
        // A hidden group is neither enabled nor greyed, so its controls keep the state they had
        // until a layout shows the group again.
        const GroupState state = ModelGroupState(stationType, index, setting);
        ShowSettingGroup(index, state != GroupState::Hidden);
        if (state != GroupState::Hidden)
            EnableSettingGroup(index, state == GroupState::Shown);
    };
    for (int index = 0; index <= 20; ++index)
        apply(index);
    for (int index = Id::kFirstDemandIndex; index <= Id::kLastDemandIndex; ++index)
        apply(index);
    // Must come after the groups: showing and enabling a whole group would undo the single options
    // that the model hides or greys.
    ApplyModelDetails(ModelLayoutOf(stationType));
    PlaceFrontPanel();
    // RepairChoices and the first preview read the face, so it has to be set before LayoutForModel
    // goes on to them.
    m_panel.SetVeltraType(FaceOfType(stationType));
}

// The single options, captions, range labels and limits of a model.
void CFrmSetTermView::ApplyModelDetails(const ModelLayout& layout)
{
    for (const int id : layout.disabledOptions)
        EnableDlgItem(this, id, false);
    for (const int id : layout.hiddenOptions)
        ShowDlgItem(this, id, false);
    SetDlgItemString(this, 1583, layout.ct1CaptionString);
    SetDlgItemString(this, 1591, layout.rateCaptionString);
    SetRangeLabels(layout.ranges);
    SetEditLimits(layout.limits);
    m_ct1Maximum = layout.ct1Maximum;
    SetDlgItemText(this, kFastSpeedRadio, QString::fromLatin1(kModelFastSpeedCaption));
}

void CFrmSetTermView::SetRangeLabels(std::span<const RangeLabel> ranges)
{
    for (const RangeLabel& range : ranges)
        SetDlgItemTextFrom(this, range.label, [range] {
            return QLatin1String(range.prefix) + LoadResString(kRangeMarkString) + QLatin1String(range.suffix);
        });
}

// The captions, range labels and limits of a QZ5P page.
void CFrmSetTermView::ApplyQZ5PPageDetails(int page)
{
    const Qz5pPageLayout& layout = Qz5pPageLayoutOf(page);
    // A zero string, limit or caption means that the page has none of its own, and the one set by
    // an earlier layout stays.
    if (layout.ct1CaptionString)
        SetDlgItemString(this, 1583, layout.ct1CaptionString);
    if (layout.rateCaptionString)
        SetDlgItemString(this, 1591, layout.rateCaptionString);
    SetRangeLabels(layout.ranges);
    SetEditLimits(layout.limits);
    if (layout.ct1Maximum)
        m_ct1Maximum = layout.ct1Maximum;
    if (layout.fastSpeedCaption)
        SetDlgItemText(this, kFastSpeedRadio, QString::fromLatin1(layout.fastSpeedCaption));
}

void CFrmSetTermView::SetEditLimits(std::span<const EditLimit> limits)
{
    // setMaxLength also cuts a longer text that already stands in the edit; ids without an edit
    // are passed over.
    for (const EditLimit& limit : limits)
        if (auto* edit = GetDlgItemAs<QLineEdit>(this, limit.edit))
            edit->setMaxLength(limit.characters);
}

// A choice that the new layout greys out is replaced: the CT type by 5 A,
// the pulse output by 0.001 kWh; the pulse output is taken again in any case.
void CFrmSetTermView::RepairChoices()
{
    // When EnableSettingGroup greys 1667, the 1 A choice, while it is checked, 1667 is cleared,
    // 1668 is checked and OnRadioClicked handles it like a click by the user. One hit is enough,
    // as the radios form one choice.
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
    // If the first pulse radio is the fallback and is greyed too, OnPulseUnitRadio takes the check
    // back and stores an empty value.
    CheckDlgButton(this, candidate, true);
    OnPulseUnitRadio(candidate);
}

void CFrmSetTermView::LayoutQZ5P()
{
    // May put m_unit back to 0 when no unit is selected, so it precedes the page layout, which
    // treats unit 0 as the main unit.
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
    // Set after the loop, because enabling a group could switch such single controls on again.
    EnableDlgItem(this, Id::kDemandRadio, false);
    for (const int id : Qz5pPageLayoutOf(m_currentTab).greyedRateRows)
        EnableDlgItem(this, id, false);
}

void CFrmSetTermView::EnableGroupsForUnit(int unit)
{
    // The unit becomes the current one before the states are worked out from it; passing m_unit
    // itself just refreshes them.
    m_unit = unit;
    ApplyQZ5PStates(false);
}

void CFrmSetTermView::LayoutQZ5PTab(int page)
{
    if (page < 0 || page >= kQZ5PPages)
        return;
    m_currentTab = page;
    ApplyQZ5PStates(true);
    // The strip must be visible before the two relayouts below, which test it: on page 2 with the
    // strip still hidden they would show the rate and preset groups.
    ShowDlgItem(this, Id::kTabs, true);
    ShowDlgItem(this, Id::kTabBack, false);
    const bool shared = m_applyMode != ApplyMode::OneStation;
    RelayoutRateGroups(shared);
    RelayoutPresetGroups(shared);
    // A second pass sets the enabled states again but not the visibility, so the groups that the
    // relayouts just showed stay shown.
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
    // Without the tab strip the groups are allowed in any case; with it, pages 0 and 1 have them.
    // Where allowed, group 9 shows for one station and group 21 for shared settings; page 2 shows
    // neither.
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
    SetDlgItemString(this, Id::kTransferAll, kShowAllText + mode);
    // The unit kind keeps its caption of mode 0, since it is read in both modes.
    for (int index = 0; index < Id::kViewIndices; ++index)
        if (index != Id::kUnitKindIndex || mode == 0)
            SetDlgItemString(this, Id::ControlsOf(index).button, kShowText + mode);
    // Which groups are greyed depends on the mode, so the form of one station is laid out anew.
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
            m_tabs->addTab(QString());
        NameQZ5PTabs();
    }
    const QWidget* box = GetDlgItem(this, Id::kApplyBox);
    // QRect::bottom() is the last row inside the box: with y 10 and height 40 it is 49, so the
    // strip starts at 49 + 1 + 1 = 51.
    const int top = box ? box->geometry().bottom() + 1 + kTabGap : m_tabs->y();
    m_tabs->setGeometry(m_tabs->x(), top, m_tabs->width(), m_tabs->sizeHint().height());
    SetDlgItemText(this, Id::kTabBack, QString());
    ShowDlgItem(this, Id::kTabBack, false);
}

void CFrmSetTermView::NameQZ5PTabs()
{
    for (int page = 0; page < m_tabs->count() && page < kQZ5PPages; ++page)
        m_tabs->setTabText(page, LoadResString(kFirstTabText + page).left(kTabTextLimit));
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

// --- The unit selector and the front panel ----------------------------------------------------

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
    // Needs the old m_unit, so it must run before m_unit is set to 0.
    m_itemText.KeepOnlyUnit(m_unit);
    SelectComboItem(this, Id::kUnitCombo, 0);
    m_unit = 0;
}

void CFrmSetTermView::PlaceFrontPanel()
{
    QWidget* panel = m_panel.GetControl();
    if (!panel)
        return;
    // Giving a widget a new parent hides it in Qt, so after that the panel appears through show()
    // below, for one station and once the form is initialized.
    panel->setParent(this);
    panel->setGeometry(m_panelRect.translated(m_scroller->Offset()));
    panel->raise();
    if (m_applyMode == ApplyMode::OneStation && m_initialized)
        panel->show();
}
