#include "settings/CFrmSetTermView.h"

#include "platform/DialogResources.h"
#include "settings/ChannelInputPreview.h"
#include "settings/ItemPreview.h"
#include "settings/RadioGroups.h"
#include "settings/RateCalendarPreview.h"
#include "settings/SetTermForm.h"
#include "settings/SettingValueText.h"

#include <algorithm>

using namespace SetTermForm;

namespace {

constexpr int kLastGeneralIndex = 28;
constexpr int kUnitSlots = StationRecord::kUnits;
constexpr int kBytePair = 256;

} // namespace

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

// --- The QZ5P channel inputs and the demand alarm inputs -------------------------------------

void CFrmSetTermView::OnCtTypeRadio(int id)
{
    OnRadioClicked(id);
}

void CFrmSetTermView::OnScalingSetFocus(int id)
{
    ShowChannelFocus(id);
}

void CFrmSetTermView::OnPrescaleSetFocus(int id)
{
    ShowChannelFocus(id);
}

void CFrmSetTermView::OnDemandSetFocus(int id)
{
    ShowChannelFocus(id);
}

void CFrmSetTermView::OnAnalogEditChange(int id)
{
    PreviewChannelEdit(id);
}

void CFrmSetTermView::OnPulseEditChange(int id)
{
    PreviewChannelEdit(id);
}

void CFrmSetTermView::OnDemandEditChange(int id)
{
    PreviewChannelEdit(id);
}
