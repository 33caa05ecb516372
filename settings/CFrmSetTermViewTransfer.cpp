/*
 * Runs the reads and writes of settings between the form and the meters and shows what comes back.
 * A transfer button takes a snapshot of the form, asks before a write, checks the links and hands
 * a list of steps to m_transfer. When the steps end, OnTransferFinished reports failures and runs
 * a follow-up left in m_afterTransfer. Values take a second path: StoreItemValue puts them in
 * m_itemText, and OnEngineUpdate has ShowItemValue describe one and ApplyDisplay put it on the
 * controls and the panel. One transfer runs at a time, so the buttons are disabled meanwhile.
 */
#include "settings/CFrmSetTermView.h"

#include "comm/ShowCommError.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/SettingRequests.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/MsgBoxTypes.h"
#include "settings/MissedItemsText.h"
#include "settings/SetTermForm.h"
#include "settings/SettingLinks.h"
#include "settings/SettingValueText.h"
#include "settings/TransferPlan.h"

#include <QAbstractButton>
#include <QLabel>
#include <algorithm>

using namespace SetTermForm;

namespace {

constexpr int kNotRegisteredText = 3604;
constexpr int kNoGroupText = 3606;       // "局番%02dはグループ設定されていません。"
constexpr int kConfirmItem = 3607;
constexpr int kConfirmAll = 3608;
constexpr int kConfirmOtherModel = 3618;
constexpr int kConfirmProject = 3619;
constexpr int kBroadcastText = 20501;

} // namespace

// --- Transfers -----------------------------------------------------------------------------------------

void CFrmSetTermView::OnItemButton(int id)
{
    const int index = Id::ViewIndexOfButton(id);
    if (index >= 0)
        TransferItem(index);
}

// Copies what a plan needs, so that the steps are built from the form as it stood when the button
// was pressed, even if a question or a read comes in between.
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
    // No selection (-1) counts as the main unit, 0.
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
        // isHidden() asks whether the control itself was hidden, so it can count as usable even
        // while the whole form is off screen.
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
        // Station 7 becomes "07" and takes the place of the literal %02d in the message.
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
    // The lambda holds its own copy of the form, because with a loaded project ConfirmThen runs it
    // from OnTransferFinished, after this method has returned.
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
    // BeginTransfer checks this too, but the panel mode below must not change while a transfer
    // runs.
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
        // The lock covers just the preparation of the shared model and is released before
        // NoStationSelected can open its message box.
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
    // The read below puts the meter's type into m_projectStationType, so the project's own is kept
    // here and restored afterwards.
    int projectType = 0;
    {
        const auto lock = m_app.LockModel();
        projectType = m_app.m_projectStationType;
    }
    // Set before the transfer starts, so it is in place however soon that ends. If the project is
    // a QZ5P and the meter reports a QZ6D, the question is kConfirmOtherModel; if both are QZ5P it
    // is kConfirmProject. A read that does not end as Done restores the project type, asks nothing
    // and writes nothing.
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
    // Disabled first, since the end of the transfer enables them again.
    SetTransferButtonsEnabled(false);
    m_transfer.Start(std::move(steps));
}

void CFrmSetTermView::OnTransferFinished(CSettingTransfer::Outcome outcome)
{
    // Enabled before the messages and the follow-up; a follow-up that starts a transfer disables
    // them again.
    SetTransferButtonsEnabled(true);
    // Every item not written or not read is named; a read of the meter's
    // model or units that brought nothing, with nothing else to name, is
    // the meter that did not answer.
    const QString told =
        TransferOutcomeText(m_transfer, outcome, [this](int index, int item) { return ItemName(index, item); });
    if (!told.isEmpty())
        LocalizedMessageBox(MB_OK | MB_ICONSTOP, told);
    if (m_transfer.BroadcastSent() && m_context.showStatus)
        m_context.showStatus(LoadResString(kBroadcastText));
    // The follow-up is taken out before it runs, because it can start another transfer, whose end
    // must not run it a second time.
    if (auto after = std::exchange(m_afterTransfer, nullptr))
        after(outcome);
}

// An item as the form names it: the title of its group; an item of no
// group by its code.
QString CFrmSetTermView::ItemName(int index, int item) const
{
    const QString title = index >= 0 ? GetDlgItemText(this, Id::ControlsOf(index).groupBox).trimmed() : QString();
    return title.isEmpty() ? QString::number(item) : title;
}

// While a transfer runs, the buttons that would start another stay
// disabled; the layouts leave them so.
void CFrmSetTermView::SetTransferButtonsEnabled(bool enabled)
{
    EnableDlgItem(this, Id::kTransferAll, enabled);
    for (int index = 0; index < Id::kViewIndices; ++index) {
        const int id = Id::ControlsOf(index).button;
        const QWidget* box = GetDlgItem(this, Id::ControlsOf(index).groupBox);
        // A button without a group box depends on the transfer alone; otherwise a greyed group
        // keeps its button disabled when the transfer ends.
        EnableDlgItem(this, id, enabled && (!box || box->isEnabled()));
    }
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

// --- Read-back display --------------------------------------------------------------------------------

long CFrmSetTermView::OnSetTermResult(quintptr wParam, qintptr /*lParam*/)
{
    const int code = static_cast<int>(wParam);
    // These two reads bring no item to display; ConfirmThen, for one, takes the model from
    // m_projectStationType.
    if (code != SettingItem::Read_expansion_config && code != SettingItem::Read_model_code)
        ShowItemValue(code);
    return 0;
}

void CFrmSetTermView::ShowItemValue(int code)
{
    m_panel.SetOnline(true);
    // A QZ5P keeps one row per unit; the other models use row 0.
    const int row = ShowsQZ5P() ? m_unit : 0;
    const QString entry = m_itemText.At(row, code).trimmed();
    // The trimmed text is stored back, so later uses of the table get it without blanks around it.
    m_itemText.Set(row, code, entry);
    ItemDisplayInput input;
    input.code = code;
    input.entry = entry;
    input.face = static_cast<int>(m_panel.GetVeltraType());
    input.qz5p = ShowsQZ5P();
    input.unit = m_unit;
    {
        // The calendar texts are copied under the lock, which ends before the display is worked
        // out and applied, as OnRadioClicked may take the lock again.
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
    // Old choices go before the new one is set, and the click is handled after that, because
    // OnRadioClicked looks for the radio that is checked.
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
        // Reads the edit after the texts above were written, so the panel gets the new value.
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
        // A label fills its background with the Window colour when this is on.
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        // The labels follow the kinds in order from PowerB: a kind of PowerB + 2 marks the third
        // label.
        const bool selected = m_display.unitKind == UnitKind::PowerB + i;
        palette.setColor(QPalette::Window, selected ? QColor(255, 255, 0) : this->palette().color(QPalette::Button));
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
        label->update();
    }
}
